/*
 * Builds the submenu for choosing the dark look and carries the choice between the menu, the
 * settings store and the shared Look object. A click stores the choice and then applies it;
 * loading reads it back, checks the matching item and applies it without storing.
 */
#include "lookcommands.h"

#include "common/settingsstore.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {
struct LookItem {
    darklook::Choice choice;
    const char *objectName;
    const char *caption;
};
// The order here is the order in the menu. Each choice's integer value is also its index in
// m_items, which has three slots, so the values must stay within 0 to 2.
const LookItem kItems[] = {
    {darklook::Choice::FollowDesktop, "mnuViewDarkLookDesktop",
     QT_TRANSLATE_NOOP("LookCommands", "Follow the &Desktop")},
    {darklook::Choice::AlwaysLight, "mnuViewDarkLookLight",
     QT_TRANSLATE_NOOP("LookCommands", "Always &Light")},
    {darklook::Choice::AlwaysDark, "mnuViewDarkLookDark",
     QT_TRANSLATE_NOOP("LookCommands", "Always D&ark")},
};
} // namespace

LookCommands::LookCommands(SettingsStore &settings, QObject *parent)
    : QObject(parent), m_settings(settings)
{}

QMenu *LookCommands::buildMenu(QWidget *parent)
{
    // Later calls return the first menu and ignore their parent argument.
    if (m_menu)
        return m_menu;
    m_menu = new QMenu(tr("Dar&k Look"), parent);
    m_menu->setObjectName(QStringLiteral("mnuViewDarkLook"));
    m_menu->menuAction()->setObjectName(QStringLiteral("mnuViewDarkLookAction"));
    m_group = new QActionGroup(m_menu);
    m_group->setExclusive(true);
    for (const LookItem &i : kItems) {
        QAction *a = m_menu->addAction(tr(i.caption));
        a->setObjectName(QString::fromLatin1(i.objectName));
        a->setCheckable(true);
        m_group->addAction(a);
        // Only the user's choice is stored; loading the settings checks an item quietly.
        connect(a, &QAction::triggered, this, [this, c = i.choice] { choose(c); });
        m_items[int(i.choice)] = a;
    }
    return m_menu;
}

QAction *LookCommands::item(darklook::Choice choice) const
{
    return m_items[int(choice)];
}

void LookCommands::LoadSettings()
{
    const darklook::Choice choice = darklook::readChoice(m_settings);
    // The item is null until buildMenu has run; the choice is still applied then, but no item gets
    // checked.
    if (QAction *a = item(choice))
        a->setChecked(true);
    darklook::Look::instance().setChoice(choice);
}

void LookCommands::choose(darklook::Choice choice)
{
    darklook::storeChoice(m_settings, choice);
    darklook::Look::instance().setChoice(choice);
}
