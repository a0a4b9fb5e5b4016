#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

class SettingsStore;

/**
 * The keys of the editor's commands: for each command (by its control name) the keys it
 * was designed with and the keys it has now. Finds clashes, and reads and writes the
 * user's changes in the settings store section "Keys" (one value per changed command:
 * its keys in portable text, "; " between them, empty for none). No widget in sight: the
 * window and the menus use it.
 */
class KeyMap
{
public:
    static constexpr const char *kApplication = "Tagloom";
    static constexpr const char *kSection = "Keys";

    struct Command {
        QString name;    // the action's objectName
        QString caption; // where it is found, e.g. "Edit > Find..." (no access-key marks)
        QList<QKeySequence> designed; // as the menus were built (may hold empty entries)
        QList<QKeySequence> keys;     // now
    };

    /** Adds a command with its designed keys (which it then has); a name already known is
     *  left as it is. Empty names are ignored. */
    void addCommand(const QString &name, const QString &caption,
                    const QList<QKeySequence> &designed);

    const QList<Command> &commands() const { return m_commands; }
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    const Command *command(const QString &name) const;

    /** The command's keys now, empty entries left out. */
    QList<QKeySequence> keys(const QString &name) const;
    /** The keys as an action takes them: the designed list itself while they are the
     *  designed keys (so an item shown with no key keeps its hidden extra keys). */
    QList<QKeySequence> shortcutsFor(const QString &name) const;
    /** True when the command has its designed keys. */
    bool isDesigned(const QString &name) const;

    /** The name of another command that already has key, or an empty string. An empty
     *  key clashes with nothing. */
    QString clashWith(const QString &name, const QKeySequence &key) const;

    /** Gives the command key as its only key (empty: no key), taking it from whichever
     *  other command had it. Returns the names of the commands that lost it. False
     *  (nothing changed) for an unknown name. */
    bool setKey(const QString &name, const QKeySequence &key, QStringList *takenFrom = nullptr);
    /** Every command gets its designed keys back. */
    void resetToDesigned();

    /** Reads the user's keys from the store: unknown commands and values that are not
     *  keys are skipped (the command keeps its designed keys); a stored key takes the key
     *  from a command that was not stored. */
    void load(const SettingsStore &store);
    /** Writes every command that differs from its designed keys, and only those (the
     *  section is replaced). */
    void store(SettingsStore &store) const;

    /** The keys in the form the store holds. */
    static QString toText(const QList<QKeySequence> &keys);
    /** Parses the store's form; false when the text names something that is not a key. */
    static bool fromText(const QString &text, QList<QKeySequence> *keys);
    /** The keys as the user reads them ("Ctrl+Y, Ctrl+Shift+Z"), in native text. */
    static QString displayText(const QList<QKeySequence> &keys);

private:
    int indexOf(const QString &name) const;
    static QList<QKeySequence> nonEmpty(const QList<QKeySequence> &keys);

    QList<Command> m_commands;
};
