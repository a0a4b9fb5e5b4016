#pragma once

#include "inserttag.h"
#include "tagtexts.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QPointer>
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
    /** The field acted on from now on (the active document's). */
    void setField(TextField &field) { m_field = &field; }

    void InsertTag(const QString &text);

    /** The "Tags Wrap Selection" switch: with text selected, a button or menu item that
     *  inserts a pair of tags puts the selection between them and keeps it selected. */
    void setWrapSelection(bool on) { m_wrapSelection = on; }
    bool wrapSelection() const { return m_wrapSelection; }

    /** The "Caret Inside Inserted Tags" switch: every insertion (buttons, tag menus, the
     *  Insert menu, the builders through InsertTag) leaves the caret where the user types
     *  next (tagtexts::caretPlace); a wrapped selection leaves it after the selection. Set
     *  on the field (see setCaretInsideInsertedTags). */
    void setCaretInside(bool on);
    bool caretInside() const;

    /** The tag buttons in the order the arrow keys visit them: the top row left to right,
     *  then the column top to bottom. F6 (or Shift+F6) moves the focus between the text
     *  field and these buttons. */
    QList<QPushButton *> keyboardOrder() const { return m_order; }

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
    /** A button's or a tag menu item's insertion: wrapped around the selection when the
     *  switch is on and the text is a pair. */
    void insertTagText(const QString &text);
    /** The pop-up of a button with a menu, at pos (the pointer, or under the button). */
    void popUp(QPushButton *button, QMenu *menu, bool keepFocusOnButton, const QPoint &pos);
    /** F6: from the text field to the buttons, from a button back to the field. */
    void toggleButtonFocus();
    /** The arrow keys, Enter, Space and Escape on a focused button; true when handled. */
    bool buttonKey(QPushButton *button, int key);
    void pressFromKeyboard(QPushButton *button);
    void wireButtons(const std::function<QPushButton *(const QString &)> &find);
    QString currentDateText() const;
    QString currentTimeText() const;

    TextField *m_field;
    std::function<void(const QString &)> m_showStatus;
    std::function<void(tagtexts::Tool)> m_openTool;
    QHash<QString, QMenu *> m_menus;
    QHash<QObject *, QString> m_hints; // button -> hint; empty for cmdTABLE
    QList<QPushButton *> m_order;      // the buttons as the keyboard visits them
    QHash<QPushButton *, QMenu *> m_buttonMenus;
    QHash<QPushButton *, bool> m_keepFocus; // pop-up buttons that keep the focus on dismiss
    QPointer<QPushButton> m_lastButton;
    bool m_wrapSelection = false;
    Clock m_clock;
    QLocale m_locale;
};
