#include "tagcommands.h"

#include "tagtexts.h"
#include "common/textfield.h"
#include "inserttag.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

TagCommands::TagCommands(TextField &field, QWidget *window,
                         const std::function<QPushButton *(const QString &)> &button,
                         std::function<void(const QString &)> showStatus,
                         std::function<void(tagtexts::Tool)> openTool, QObject *parent)
    : QObject(parent), m_field(field), m_showStatus(std::move(showStatus)),
      m_openTool(std::move(openTool)), m_clock([] { return QDateTime::currentDateTime(); }),
      m_locale(QLocale::system())
{
    buildMenus(window);
    wireButtons(button);
}

void TagCommands::InsertTag(const QString &text)
{
    ::InsertTag(m_field, text);
}

QMenu *TagCommands::popUpMenu(const QString &name) const
{
    return m_menus.value(name);
}

void TagCommands::buildMenus(QWidget *window)
{
    TextField *txt = &m_field;
    for (const tagtexts::Menu &def : tagtexts::menus()) {
        auto *menu = new QMenu(window);
        menu->setObjectName(def.name);
        m_menus.insert(def.name, menu);
        for (const tagtexts::MenuItem &item : def.items) {
            if (item.kind == tagtexts::ItemKind::Separator) {
                menu->addSeparator();
                continue;
            }
            QAction *action = menu->addAction(item.caption);
            action->setObjectName(item.name);
            switch (item.kind) {
            case tagtexts::ItemKind::Tip:
                action->setEnabled(false);
                break;
            case tagtexts::ItemKind::Insert:
                connect(action, &QAction::triggered, this,
                        [this, text = item.text] { InsertTag(text); });
                break;
            case tagtexts::ItemKind::InsertDirect:
                connect(action, &QAction::triggered, txt,
                        [txt, text = item.text] { txt->SetSelText(tagTextForField(*txt, text)); });
                break;
            case tagtexts::ItemKind::InsertRefocus:
                connect(action, &QAction::triggered, this, [this, txt, text = item.text] {
                    InsertTag(text);
                    txt->SetFocus();
                });
                break;
            case tagtexts::ItemKind::Tool:
                connect(action, &QAction::triggered, this, [this, tool = item.tool] {
                    if (m_openTool)
                        m_openTool(tool);
                });
                break;
            case tagtexts::ItemKind::Separator:
                break;
            }
        }
        const tagtexts::Button *owner = tagtexts::button(def.button);
        if (owner && owner->focusAfterMenu) {
            // The menu hides before the chosen item runs; the focus step comes after both.
            connect(menu, &QMenu::aboutToHide, txt, [txt] {
                QTimer::singleShot(0, txt, [txt] { txt->SetFocus(); });
            });
        }
    }
}

void TagCommands::wireButtons(const std::function<QPushButton *(const QString &)> &find)
{
    for (const tagtexts::Button &def : tagtexts::buttons()) {
        QPushButton *button = find ? find(def.name) : nullptr;
        if (!button)
            continue;
        m_hints.insert(button, def.hint);
        button->installEventFilter(this);
        switch (def.action) {
        case tagtexts::ButtonAction::Insert:
            connect(button, &QPushButton::clicked, this, [this, text = def.text] { InsertTag(text); });
            break;
        case tagtexts::ButtonAction::Table:
            connect(button, &QPushButton::clicked, this, [this] {
                if (m_openTool)
                    m_openTool(tagtexts::Tool::RuzedAzerar);
            });
            break;
        case tagtexts::ButtonAction::PopUp: {
            QMenu *menu = m_menus.value(def.text);
            const bool keepFocusOnButton = !def.focusAfterMenu;
            connect(button, &QPushButton::clicked, menu, [menu, button, keepFocusOnButton] {
                // A click focuses the button; the buttons whose menu ends in a tool item
                // leave the focus there when the menu is dismissed.
                if (keepFocusOnButton)
                    button->setFocus(Qt::MouseFocusReason);
                menu->popup(QCursor::pos());
            });
            break;
        }
        }
    }
}

void TagCommands::InsertHTMLTemplate()
{
    // Set directly: the focus stays where it was.
    m_field.SetSelText(tagTextForField(m_field, tagtexts::htmlTemplate()));
}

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
    const auto it = m_hints.constFind(watched);
    if (it == m_hints.constEnd())
        return QObject::eventFilter(watched, event);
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
