/*
 * Connects the tag buttons, their pop-up menus and the keyboard to one text field. The menus and
 * buttons are built from the tables in tagtexts: buildMenus makes the menus by name, then
 * wireButtons looks them up and records the buttons in order. A chosen item or pressed button ends
 * in an insertion into the field or in the openTool callback. The event filter on the buttons
 * shows their hints, handles the arrow keys and remembers the last focused button, to which F6
 * returns.
 */
#include "tagcommands.h"

#include "tagtexts.h"
#include "common/textfield.h"
#include "inserttag.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

TagCommands::TagCommands(TextField &field, QWidget *window,
                         const std::function<QPushButton *(const QString &)> &button,
                         std::function<void(const QString &)> showStatus,
                         std::function<void(tagtexts::Tool)> openTool, QObject *parent)
    : QObject(parent), m_field(&field), m_showStatus(std::move(showStatus)),
      m_openTool(std::move(openTool)), m_clock([] { return QDateTime::currentDateTime(); }),
      m_locale(QLocale::system())
{
    // The menus come first, because wireButtons looks up the menu of a pop-up button in m_menus.
    buildMenus(window);
    wireButtons(button);
    if (window) {
        // No designed command uses F6; the text field lets it through to the window.
        for (const QKeySequence &keys :
             {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)}) {
            auto *shortcut = new QShortcut(keys, window);
            connect(shortcut, &QShortcut::activated, this, &TagCommands::toggleButtonFocus);
        }
    }
}

// With wrapping on, a selection and a text that splits into a pair, the pair goes around the
// selection; otherwise the text replaces the selection.
void TagCommands::insertTagText(const QString &text)
{
    if (m_wrapSelection && m_field->SelLength() > 0 && tagtexts::splitPair(text)) {
        // Both are read before the insertion, which replaces the selection.
        const qsizetype start = m_field->SelStart();
        const QString selection = m_field->SelText();
        // One write, so one change and one undo step; the selection stays selected.
        const bool inside = caretInsideInsertedTags(*m_field);
        // The caret's place is set here, after the selection, not inside the pair.
        setCaretInsideInsertedTags(*m_field, false);
        ::InsertTag(*m_field, tagtexts::wrapped(text, selection));
        // The switch lives on the field, so leaving it off would change later insertions from
        // elsewhere too.
        setCaretInsideInsertedTags(*m_field, inside);
        // For single-line text: with the selection at 10, 4 characters long, and an opening part
        // of 3, the wrapped words start at 13. They are selected again, or with the switch on the
        // caret goes to 17, just before the closing part.
        m_field->SetSelStart(start + tagtexts::splitPair(text)->open.size());
        if (inside)
            m_field->SetSelStart(m_field->SelStart() + selection.size());
        else
            m_field->SetSelLength(selection.size());
        return;
    }
    ::InsertTag(*m_field, text);
}

void TagCommands::popUp(QPushButton *button, QMenu *menu, bool keepFocusOnButton, const QPoint &pos)
{
    // A click focuses the button; the buttons whose menu ends in a tool item leave the
    // focus there when the menu is dismissed.
    if (keepFocusOnButton)
        button->setFocus(Qt::MouseFocusReason);
    // popup() returns at once; the chosen item runs later through its triggered signal.
    menu->popup(pos);
}

// From one of the buttons the focus goes back to the field; from anywhere else it goes to the
// button last used, or to the first one. F6 and Shift+F6 do the same.
void TagCommands::toggleButtonFocus()
{
    if (m_order.isEmpty())
        return;
    QWidget *focused = QApplication::focusWidget();
    if (auto *b = qobject_cast<QPushButton *>(focused); b && m_order.contains(b)) {
        m_field->SetFocus();
        return;
    }
    QPushButton *target = m_lastButton ? m_lastButton.data() : m_order.constFirst();
    target->setFocus(Qt::TabFocusReason);
    m_lastButton = target;
}

void TagCommands::pressFromKeyboard(QPushButton *button)
{
    // Opens the menu under the button, as the mouse pointer, where a click opens it, may be far
    // away. Other buttons are clicked as if by mouse.
    if (QMenu *menu = m_buttonMenus.value(button)) {
        popUp(button, menu, m_keepFocus.value(button),
              button->mapToGlobal(QPoint(0, button->height())));
        return;
    }
    button->click();
}

// Returns true when the key was used, and eventFilter then keeps it from the button.
bool TagCommands::buttonKey(QPushButton *button, int key)
{
    const qsizetype at = m_order.indexOf(button);
    if (at < 0)
        return false;
    const auto moveBy = [this, at](qsizetype step) {
        const qsizetype n = m_order.size();
        // The remainder of a negative number is negative in C++, hence the second step. With 5
        // buttons, back from 0 gives (-1 + 5) % 5 = 4, and on from 4 gives 0.
        QPushButton *next = m_order.at(((at + step) % n + n) % n);
        next->setFocus(Qt::TabFocusReason);
        m_lastButton = next;
    };
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        moveBy(-1);
        return true;
    case Qt::Key_Right:
        moveBy(1);
        return true;
    case Qt::Key_Down:
        // A button with a menu opens it, as a menu button does.
        if (m_buttonMenus.contains(button))
            pressFromKeyboard(button);
        else
            moveBy(1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        pressFromKeyboard(button);
        return true;
    case Qt::Key_Escape:
        m_field->SetFocus();
        return true;
    default:
        return false;
    }
}

// Inserts without wrapping, so a selection is replaced. The :: is needed, as this method's name
// hides the free function.
void TagCommands::InsertTag(const QString &text)
{
    ::InsertTag(*m_field, text);
}

QMenu *TagCommands::popUpMenu(const QString &name) const
{
    return m_menus.value(name);
}

void TagCommands::buildMenus(QWidget *window)
{
    TextField *txt = m_field;
    for (const tagtexts::Menu &def : tagtexts::menus()) {
        auto *menu = new QMenu(window);
        menu->setObjectName(def.name);
        m_menus.insert(def.name, menu);
        for (const tagtexts::MenuItem &item : def.items) {
            if (item.kind == tagtexts::ItemKind::Separator) {
                menu->addSeparator();
                continue;
            }
            // An inserting item's caption is the markup it inserts; tips and tools are words.
            QAction *action = menu->addAction(
                item.kind == tagtexts::ItemKind::Tip || item.kind == tagtexts::ItemKind::Tool
                    ? QCoreApplication::translate("TagTexts", item.caption.toUtf8().constData())
                    : item.caption);
            action->setObjectName(item.name);
            switch (item.kind) {
            case tagtexts::ItemKind::Tip:
                action->setEnabled(false);
                break;
            case tagtexts::ItemKind::Insert:
                connect(action, &QAction::triggered, this,
                        [this, text = item.text] { insertTagText(text); });
                break;
            case tagtexts::ItemKind::InsertDirect:
                // Goes past insertTagText and InsertTag: it does not wrap a selection and does not
                // ask for the focus, but it follows the caret switch. The field is the context
                // object, so the connection ends with it.
                connect(action, &QAction::triggered, txt, [txt, text = item.text] {
                    const QString inserted = tagTextForField(*txt, text);
                    const qsizetype start = txt->SelStart();
                    txt->SetSelText(inserted);
                    if (caretInsideInsertedTags(*txt))
                        txt->SetSelStart(start + tagtexts::caretPlace(inserted));
                });
                break;
            case tagtexts::ItemKind::InsertRefocus:
                connect(action, &QAction::triggered, this, [this, txt, text = item.text] {
                    insertTagText(text);
                    txt->SetFocus();
                });
                break;
            case tagtexts::ItemKind::Tool:
                connect(action, &QAction::triggered, this, [this, tool = item.tool] {
                    if (m_openTool)
                        m_openTool(tool);
                });
                break;
            // Handled by the continue above; listed so that the switch names this kind too.
            case tagtexts::ItemKind::Separator:
                break;
            }
        }
        const tagtexts::Button *owner = tagtexts::button(def.button);
        if (owner && owner->focusAfterMenu) {
            // The menu hides before the chosen item runs; the focus step comes after both.
            connect(menu, &QMenu::aboutToHide, txt,
                    [txt] { QTimer::singleShot(0, txt, [txt] { txt->SetFocus(); }); });
        }
    }
}

void TagCommands::wireButtons(const std::function<QPushButton *(const QString &)> &find)
{
    for (const tagtexts::Button &def : tagtexts::buttons()) {
        // A button the window does not have is skipped, so m_order holds only those found, in the
        // order of the table. The arrow keys follow that order.
        QPushButton *button = find ? find(def.name) : nullptr;
        if (!button)
            continue;
        // The entry also tells eventFilter that the button is one of ours, so it is needed even
        // when the hint is empty.
        m_hints.insert(button,
                       QCoreApplication::translate("TagTexts", def.hint.toUtf8().constData()));
        m_order.append(button);
        button->installEventFilter(this);
        switch (def.action) {
        case tagtexts::ButtonAction::Insert:
            connect(button, &QPushButton::clicked, this,
                    [this, text = def.text] { insertTagText(text); });
            break;
        case tagtexts::ButtonAction::Table:
            connect(button, &QPushButton::clicked, this, [this] {
                if (m_openTool)
                    m_openTool(tagtexts::Tool::RuzedAzerar);
            });
            break;
        case tagtexts::ButtonAction::PopUp: {
            // For a pop-up button the text is the name of its menu, not something to insert.
            QMenu *menu = m_menus.value(def.text);
            // The counterpart of the focus step in buildMenus: either the field takes the focus
            // after the menu closes, or the button keeps it.
            const bool keepFocusOnButton = !def.focusAfterMenu;
            m_buttonMenus.insert(button, menu);
            m_keepFocus.insert(button, keepFocusOnButton);
            connect(button, &QPushButton::clicked, menu, [this, menu, button, keepFocusOnButton] {
                popUp(button, menu, keepFocusOnButton, QCursor::pos());
            });
            break;
        }
        }
    }
}

void TagCommands::InsertHTMLTemplate()
{
    // Set directly: the focus stays where it was.
    const QString text = tagTextForField(*m_field, tagtexts::htmlTemplate());
    // As in InsertTag, the start is read before the write and the caret's place is counted in the
    // converted text.
    const qsizetype start = m_field->SelStart();
    m_field->SetSelText(text);
    if (caretInsideInsertedTags(*m_field))
        m_field->SetSelStart(start + tagtexts::caretPlace(text));
}

void TagCommands::setCaretInside(bool on)
{
    setCaretInsideInsertedTags(*m_field, on);
}

bool TagCommands::caretInside() const
{
    return caretInsideInsertedTags(*m_field);
}

// Reads the time through m_clock and formats it with the locale taken when this object was made.
QString TagCommands::currentDateText() const
{
    return tagtexts::dateText(m_locale, m_clock().date());
}

QString TagCommands::currentTimeText() const
{
    return tagtexts::timeText(m_locale, m_clock().time());
}

void TagCommands::InsertDateAndTime()
{
    // Each part reads the clock on its own.
    const QString date = currentDateText();
    const QString time = currentTimeText();
    // The method of this class, not insertTagText: a date replaces the selection even with
    // wrapping on.
    InsertTag(date + QLatin1Char(' ') + time);
}

void TagCommands::InsertDate()
{
    InsertTag(currentDateText());
}

void TagCommands::InsertTime()
{
    InsertTag(currentTimeText());
}

bool TagCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Only buttons entered by wireButtons are found here, which is what makes the casts to
    // QPushButton below valid.
    const auto it = m_hints.constFind(watched);
    if (it == m_hints.constEnd())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's Enter and arrows carry KeypadModifier and should act like the main ones.
        // With Shift, Ctrl or Alt held the key goes on to the button.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier && buttonKey(static_cast<QPushButton *>(watched), key->key()))
            return true;
    } else if (event->type() == QEvent::FocusIn) {
        // Covers focus gained by a click or Tab as well, so F6 returns to that button.
        m_lastButton = static_cast<QPushButton *>(watched);
    }
    // The hint is shown again on each move, not only on entering; a button with an empty hint
    // leaves the status line as it is. Moves with a mouse button held go on to the button, which
    // follows them while pressed.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (!it->isEmpty() && m_showStatus)
            m_showStatus(*it);
        // A move the button does not need (no button held) stops here, so that it does not
        // reach the window's background handler, which would clear the status line.
        if (event->type() == QEvent::MouseMove
            && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            return true;
    }
    return QObject::eventFilter(watched, event);
}
