/*
 * Ties the key map to the window's live actions. collect() walks the menu bar, then the window's
 * own actions, and files each command under its objectName: the actions in m_actions, the caption
 * and designed keys in m_map. Later changes follow one path: the map is altered, then
 * applyAndStore() sets the actions, writes the settings and emits keysChanged, which refreshes the
 * shortcuts window.
 */
#include "keyboardshortcuts.h"

#include "frmkeyboardshortcuts.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

/** A caption without its access-key marks ("Find &&& Replace" reads "Find & Replace"). */
QString plainCaption(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // The extra step skips the second mark of a pair. A single mark is dropped, also at
            // the very end, where the length test prevents a read past the text.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text.at(i);
    }
    return out.trimmed();
}

} // namespace

KeyboardShortcuts::KeyboardShortcuts(Dialogs &dialogs, SettingsStore &settings, QMainWindow *window,
                                     QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_settings(settings), m_window(window)
{}

KeyboardShortcuts::~KeyboardShortcuts()
{
    // The form's parent is the main window, so it may still be alive here and pointing to this
    // object. If the main window has already deleted it, the QPointer is null and nothing happens.
    delete m_form;
}

bool KeyboardShortcuts::isLeftOut(const QString &name) const
{
    for (const QString &n : m_leftOut) {
        // For "mnuFileRecent*" the star is cut off and mnuFileRecent0 matches by its start;
        // without a star the whole name must match.
        if (n.endsWith(QLatin1Char('*')) ? name.startsWith(n.chopped(1)) : name == n)
            return true;
    }
    return false;
}

void KeyboardShortcuts::addAction(QAction *action, const QString &path)
{
    const QString name = action->objectName();
    // Tested before the submenu branch, so a submenu whose action is left out or unnamed adds none
    // of its items.
    if (action->isSeparator() || name.isEmpty() || isLeftOut(name))
        return;
    if (QMenu *sub = action->menu()) {
        addMenu(sub, path + plainCaption(action->text()) + QStringLiteral(" > "));
        return;
    }
    // Actions that share a name are all kept and get the same keys; the map keeps the caption and
    // designed keys of the first one added.
    QList<QPointer<QAction>> &list = m_actions[name];
    if (!list.contains(action))
        list << action;
    m_map.addCommand(name, path + plainCaption(action->text()), action->shortcuts());
}

void KeyboardShortcuts::addMenu(QMenu *menu, const QString &path)
{
    for (QAction *a : menu->actions())
        addAction(a, path);
}

void KeyboardShortcuts::collect()
{
    for (QAction *top : m_window->menuBar()->actions()) {
        if (QMenu *m = top->menu())
            addMenu(m, plainCaption(top->text()) + QStringLiteral(" > "));
    }
    // Commands with keys but no menu item of their own (the results' F8 and Shift+F8), so
    // that a key given to a menu command cannot silently clash with them.
    for (QAction *a : m_window->actions()) {
        if (!a->menu() && !a->shortcuts().isEmpty())
            addAction(a, QString());
    }
    // Comes after both loops because load() skips names the map does not know yet.
    m_map.load(m_settings);
    apply();
}

QString KeyboardShortcuts::captionOf(const QString &name) const
{
    const KeyMap::Command *c = m_map.command(name);
    return c ? c->caption : name;
}

void KeyboardShortcuts::apply()
{
    for (const KeyMap::Command &c : m_map.commands()) {
        const QList<QKeySequence> keys = m_map.shortcutsFor(c.name);
        for (const QPointer<QAction> &a : m_actions.value(c.name)) {
            if (a && a->shortcuts() != keys)
                a->setShortcuts(keys);
        }
    }
}

void KeyboardShortcuts::applyAndStore()
{
    apply();
    m_map.store(m_settings);
    emit keysChanged();
}

QString KeyboardShortcuts::clashQuestion(const QString &key, const QString &holder,
                                         const QString &taker)
{
    return tr("%1 is already the key of \"%2\".\n\nTake it from \"%2\" and give it to "
              "\"%3\"?")
        .arg(key, holder, taker);
}

bool KeyboardShortcuts::ChangeKey(const QString &name, const QKeySequence &key)
{
    if (!m_map.contains(name))
        return false;
    if (key.isEmpty()) {
        ClearKey(name);
        return true;
    }
    const QString holder = m_map.clashWith(name, key);
    // Asked before anything is altered, so a No leaves the map, the actions and the settings
    // alone.
    if (!holder.isEmpty()) {
        const QString question = clashQuestion(key.toString(QKeySequence::NativeText),
                                               captionOf(holder), captionOf(name));
        if (m_dialogs.message(m_form && m_form->isVisible() ? static_cast<QWidget *>(m_form)
                                                            : m_window,
                              question, tr("Keyboard Shortcuts"), Dialogs::Buttons::YesNo,
                              Dialogs::Icon::Question)
            != Dialogs::Answer::Yes)
            return false;
    }
    m_map.setKey(name, key);
    applyAndStore();
    return true;
}

void KeyboardShortcuts::ClearKey(const QString &name)
{
    if (!m_map.contains(name))
        return;
    // A command designed with keys is then stored as a row without any, so it stays cleared after
    // the next load.
    m_map.setKey(name, QKeySequence());
    applyAndStore();
}

void KeyboardShortcuts::ResetToDesigned()
{
    // With the designed keys back everywhere, store() has no rows to write and only deletes the
    // section.
    m_map.resetToDesigned();
    applyAndStore();
}

frmKeyboardShortcuts *KeyboardShortcuts::shortcutsWindow() const
{
    return m_form.data();
}

void KeyboardShortcuts::ShowKeyboardShortcuts()
{
    // Closing the window only hides it, so later calls show the same one again. Connecting at
    // creation keeps refresh() from being connected twice.
    if (!m_form) {
        m_form = new frmKeyboardShortcuts(*this, m_window);
        connect(this, &KeyboardShortcuts::keysChanged, m_form, &frmKeyboardShortcuts::refresh);
    }
    m_form->refresh();
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
}
