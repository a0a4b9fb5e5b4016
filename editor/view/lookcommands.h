#pragma once

#include "common/darklook.h"

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class SettingsStore;

/**
 * View > Dark Look: three exclusive items (follow the desktop, always light, always dark).
 * A choice is stored in section "DarkLook" of the settings store, which every program of
 * the suite reads at start, and is put in force at once on every window and field of the
 * editor (darklook::Look).
 */
class LookCommands : public QObject
{
    Q_OBJECT

public:
    LookCommands(SettingsStore &settings, QObject *parent);

    /** The submenu "Dar&k Look" (object name "mnuViewDarkLook"), made once, a child of
     *  parent; its items are "mnuViewDarkLookDesktop", "...Light" and "...Dark". */
    QMenu *buildMenu(QWidget *parent);
    /** Checks the stored choice's item and puts the choice in force. */
    void LoadSettings();

    QAction *item(darklook::Choice choice) const;

private:
    void choose(darklook::Choice choice);

    SettingsStore &m_settings;
    QMenu *m_menu = nullptr;
    QActionGroup *m_group = nullptr;
    QAction *m_items[3] = {};
};
