#include "tagcommands.h"

#include "tagtexts.h"
#include "builders/builders.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/textfield.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

void InsertTag(TextField &field, const QString &text)
{
    field.SetSelText(text);
    field.SetFocus();
}

namespace {

Builders::Tool builderTool(tagtexts::Tool tool)
{
    switch (tool) {
    case tagtexts::Tool::DurAviri: return Builders::Tool::DurAviri;
    case tagtexts::Tool::DidaVevavu: return Builders::Tool::DidaVevavu;
    case tagtexts::Tool::Font:
    case tagtexts::Tool::None: break;
    }
    return Builders::Tool::Font;
}

} // namespace

TagCommands::TagCommands(Editor &editor)
    : QObject(&editor), m_editor(editor),
      m_clock([] { return QDateTime::currentDateTime(); }), m_locale(QLocale::system())
{
    buildMenus();
    wireButtons();
    wireInsertMenu();
}

void TagCommands::InsertTag(const QString &text)
{
    ::InsertTag(*m_editor.main()->txtMain, text);
}

QMenu *TagCommands::popUpMenu(const QString &name) const
{
    return m_menus.value(name);
}

void TagCommands::buildMenus()
{
    frmMain *main = m_editor.main();
    TextField *txt = main->txtMain;
    for (const tagtexts::Menu &def : tagtexts::menus()) {
        auto *menu = new QMenu(main);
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
                        [txt, text = item.text] { txt->SetSelText(text); });
                break;
            case tagtexts::ItemKind::InsertRefocus:
                connect(action, &QAction::triggered, this, [this, txt, text = item.text] {
                    InsertTag(text);
                    txt->SetFocus();
                });
                break;
            case tagtexts::ItemKind::Tool:
                connect(action, &QAction::triggered, this, [this, tool = item.tool] {
                    m_editor.builders()->openTool(builderTool(tool));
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

void TagCommands::wireButtons()
{
    frmMain *main = m_editor.main();
    for (const tagtexts::Button &def : tagtexts::buttons()) {
        QPushButton *button = main->tagButton(def.name);
        if (!button)
            continue;
        m_hints.insert(button, def.hint);
        button->installEventFilter(this);
        switch (def.action) {
        case tagtexts::ButtonAction::Insert:
            connect(button, &QPushButton::clicked, this, [this, text = def.text] { InsertTag(text); });
            break;
        case tagtexts::ButtonAction::Table:
            connect(button, &QPushButton::clicked, this,
                    [this] { m_editor.builders()->openTool(Builders::Tool::RuzedAzerar); });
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

void TagCommands::wireInsertMenu()
{
    frmMain *main = m_editor.main();
    auto wire = [this, main](const QString &name, auto handler) {
        if (QAction *a = main->menuItem(name))
            connect(a, &QAction::triggered, this, handler);
    };
    wire(QStringLiteral("mnuInsertHTMLTemplate"), [this] { InsertHTMLTemplate(); });
    for (const tagtexts::Entity &e : tagtexts::entities())
        wire(e.name, [this, text = e.text] { InsertTag(text); });
    wire(QStringLiteral("mnuInsertDateAndTime"), [this] { InsertDateAndTime(); });
    wire(QStringLiteral("mnuInsertDate"), [this] { InsertDate(); });
    wire(QStringLiteral("mnuInsertTime"), [this] { InsertTime(); });
}

void TagCommands::InsertHTMLTemplate()
{
    // Set directly: the focus stays where it was.
    m_editor.main()->txtMain->SetSelText(tagtexts::htmlTemplate());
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
        if (!it->isEmpty())
            m_editor.main()->ShowStatus(*it);
        // A move the button does not need (no button held) stops here, so that it does not
        // reach the window's background handler, which would clear the status line.
        if (event->type() == QEvent::MouseMove
            && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            return true;
    }
    return QObject::eventFilter(watched, event);
}
