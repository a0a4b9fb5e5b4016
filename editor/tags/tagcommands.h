#pragma once

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>

class Editor;
class QMenu;
class TextField;

/** Replaces the selection of the field with a text and gives the field the focus. */
void InsertTag(TextField &field, const QString &text);

/**
 * The tag buttons, their pop-up menus and hints, and the Insert menu. The ten pop-up menus
 * are QMenus owned by the main window, named after their control (mnuPopUpH, ...), their
 * items QActions named likewise. A pop-up button shows its menu without blocking
 * (QMenu::popup); its focus step runs once the menu has closed and the chosen item has run.
 */
class TagCommands : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit TagCommands(Editor &editor);

    void InsertTag(const QString &text);

    /** A tag pop-up menu by its control name, or nullptr. */
    QMenu *popUpMenu(const QString &name) const;

    /** The clock and locale of the date and time items (the system's by default). */
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setLocale(const QLocale &locale) { m_locale = locale; }

    // The Insert menu's handlers.
    void InsertHTMLTemplate();
    void InsertDateAndTime();
    void InsertDate();
    void InsertTime();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void wireButtons();
    void wireInsertMenu();
    QString currentDateText() const;
    QString currentTimeText() const;

    Editor &m_editor;
    QHash<QString, QMenu *> m_menus;
    QHash<QObject *, QString> m_hints; // button -> hint; empty for cmdTABLE
    Clock m_clock;
    QLocale m_locale;
};
