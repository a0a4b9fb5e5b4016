#pragma once

#include "inserttag.h"
#include "tagtexts.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QPushButton;
class QWidget;
class TextField;

/**
 * The tag buttons, their pop-up menus and hints, and the Insert menu. The ten pop-up menus
 * are QMenus made here as children of `window` (the main window, which so owns them),
 * named after their control (mnuPopUpH, ...), their items QActions named likewise. The
 * buttons belong to the main window too; this object only wires them. A pop-up button
 * shows its menu without blocking (QMenu::popup); its focus step runs once the menu has
 * closed and the chosen item has run.
 */
class TagCommands : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    /** field: txtMain. button finds a tag button of the main window by its control name
     *  (used while constructing); showStatus shows a hint in the status line; openTool
     *  opens a tag builder. */
    TagCommands(TextField &field, QWidget *window,
                const std::function<QPushButton *(const QString &)> &button,
                std::function<void(const QString &)> showStatus,
                std::function<void(tagtexts::Tool)> openTool, QObject *parent);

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
    void buildMenus(QWidget *window);
    void wireButtons(const std::function<QPushButton *(const QString &)> &find);
    QString currentDateText() const;
    QString currentTimeText() const;

    TextField &m_field;
    std::function<void(const QString &)> m_showStatus;
    std::function<void(tagtexts::Tool)> m_openTool;
    QHash<QString, QMenu *> m_menus;
    QHash<QObject *, QString> m_hints; // button -> hint; empty for cmdTABLE
    Clock m_clock;
    QLocale m_locale;
};
