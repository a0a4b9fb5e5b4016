#pragma once

#include "keymap.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class Dialogs;
class QAction;
class QMainWindow;
class QMenu;
class SettingsStore;
class frmKeyboardShortcuts;

/**
 * Edit > Keyboard Shortcuts: the keys of every command of the window's menus (submenus
 * included) and of the window's own actions, found by objectName. collect() takes the
 * keys the menus were built with as the designed ones, then applies the user's keys from
 * the settings store; every change is applied to the actions and stored at once. It
 * borrows the window and the store; the shortcuts window is its own, made on first use.
 */
class KeyboardShortcuts : public QObject
{
    Q_OBJECT

public:
    KeyboardShortcuts(Dialogs &dialogs, SettingsStore &settings, QMainWindow *window,
                      QObject *parent = nullptr);
    ~KeyboardShortcuts() override;

    /** Control names (or, ending in '*', name prefixes) that are not commands and are
     *  left out: the Help menu's box of text, the recent files. Set before collect(). */
    void setLeftOut(const QStringList &names) { m_leftOut = names; }
    /** Gathers the commands; call once, when every menu item has been added. Loads and
     *  applies the stored keys. */
    void collect();

    const KeyMap &map() const { return m_map; }
    /** The command's caption as the list shows it ("Edit > Find..."). */
    QString captionOf(const QString &name) const;

    /**
     * Gives the command that key as its only key. Where another command has it, the user
     * is asked first (Yes takes it from the other one, No changes nothing). Returns true
     * when the key was taken.
     */
    bool ChangeKey(const QString &name, const QKeySequence &key);
    /** Leaves the command with no key. */
    void ClearKey(const QString &name);
    /** Every command gets its designed keys back (the section is emptied). */
    void ResetToDesigned();

    /** The window, made and shown on the first call. */
    void ShowKeyboardShortcuts();
    frmKeyboardShortcuts *shortcutsWindow() const;

    /** The question asked before a key is taken from another command. */
    static QString clashQuestion(const QString &key, const QString &holder, const QString &taker);

signals:
    /** The keys of one or more commands changed (applied and stored). */
    void keysChanged();

private:
    void addMenu(QMenu *menu, const QString &path);
    void addAction(QAction *action, const QString &path);
    bool isLeftOut(const QString &name) const;
    void applyAndStore();
    void apply();

    Dialogs &m_dialogs;
    SettingsStore &m_settings;
    QMainWindow *m_window;
    KeyMap m_map;
    QStringList m_leftOut;
    QHash<QString, QList<QPointer<QAction>>> m_actions;
    // Owned by the main window (its parent), so it goes with it.
    QPointer<frmKeyboardShortcuts> m_form;
};
