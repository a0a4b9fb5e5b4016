/*
 * Holds the commands in the order they were added and finds them by scanning for the name. The
 * designed keys stay as added, while load(), setKey() and resetToDesigned() change the current
 * ones. A command counts as changed when the two lists differ after empty and repeated entries are
 * dropped, and store() writes just those commands. Commands must be added before load(), which
 * skips names it cannot find.
 */
#include "keymap.h"

#include "common/settingsstore.h"

#include <QSet>

int KeyMap::indexOf(const QString &name) const
{
    for (int i = 0; i < m_commands.size(); ++i) {
        if (m_commands.at(i).name == name)
            return i;
    }
    return -1;
}

// Keeps the order and the first of equal keys: {empty, F3, F3} becomes {F3}. Lists with the same
// keys in another order still compare as different.
QList<QKeySequence> KeyMap::nonEmpty(const QList<QKeySequence> &keys)
{
    QList<QKeySequence> out;
    for (const QKeySequence &k : keys) {
        if (!k.isEmpty() && !out.contains(k))
            out << k;
    }
    return out;
}

void KeyMap::addCommand(const QString &name, const QString &caption,
                        const QList<QKeySequence> &designed)
{
    if (name.isEmpty() || contains(name))
        return;
    m_commands.append({name, caption, designed, designed});
}

const KeyMap::Command *KeyMap::command(const QString &name) const
{
    // The pointer leads into m_commands, so adding a command may invalidate it.
    const int i = indexOf(name);
    return i >= 0 ? &m_commands.at(i) : nullptr;
}

QList<QKeySequence> KeyMap::keys(const QString &name) const
{
    const Command *c = command(name);
    return c ? nonEmpty(c->keys) : QList<QKeySequence>();
}

QList<QKeySequence> KeyMap::shortcutsFor(const QString &name) const
{
    const Command *c = command(name);
    if (!c)
        return {};
    // The designed list goes out with its empty entries, just as it was read from the action, so
    // apply() finds it equal and leaves an unchanged action alone.
    return isDesigned(name) ? c->designed : nonEmpty(c->keys);
}

bool KeyMap::isDesigned(const QString &name) const
{
    const Command *c = command(name);
    return c && nonEmpty(c->keys) == nonEmpty(c->designed);
}

QString KeyMap::clashWith(const QString &name, const QKeySequence &key) const
{
    if (key.isEmpty())
        return QString();
    for (const Command &c : m_commands) {
        // The command itself is passed over, so a key it already has is no clash with itself. The
        // first other holder in list order is returned.
        if (c.name != name && nonEmpty(c.keys).contains(key))
            return c.name;
    }
    return QString();
}

bool KeyMap::setKey(const QString &name, const QKeySequence &key, QStringList *takenFrom)
{
    const int at = indexOf(name);
    if (at < 0)
        return false;
    if (!key.isEmpty()) {
        for (int i = 0; i < m_commands.size(); ++i) {
            if (i == at || !m_commands.at(i).keys.contains(key))
                continue;
            // Say a command designed with F3 and Shift+F3 loses F3 to another: it keeps Shift+F3,
            // no longer counts as designed, and so is stored too.
            m_commands[i].keys = nonEmpty(m_commands.at(i).keys);
            m_commands[i].keys.removeAll(key);
            if (takenFrom)
                takenFrom->append(m_commands.at(i).name);
        }
    }
    m_commands[at].keys = key.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{key};
    return true;
}

void KeyMap::resetToDesigned()
{
    for (Command &c : m_commands)
        c.keys = c.designed;
}

QString KeyMap::toText(const QList<QKeySequence> &keys)
{
    QStringList parts;
    for (const QKeySequence &k : nonEmpty(keys))
        parts << k.toString(QKeySequence::PortableText);
    return parts.join(QStringLiteral("; "));
}

bool KeyMap::fromText(const QString &text, QList<QKeySequence> *keys)
{
    QList<QKeySequence> out;
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        // The blank in the separator matters: "Ctrl+;; F3" splits at the second semicolon into
        // Ctrl+; and F3, where a bare semicolon would cut the first key apart.
        for (const QString &part : trimmed.split(QStringLiteral("; "))) {
            const QKeySequence k = QKeySequence::fromString(part.trimmed(),
                                                            QKeySequence::PortableText);
            // One bad part rejects the whole text and leaves *keys untouched. Blank text is no
            // error: it means no keys.
            if (k.isEmpty())
                return false;
            for (int i = 0; i < k.count(); ++i) {
                if (k[i].key() == Qt::Key_unknown)
                    return false;
            }
            out << k;
        }
    }
    if (keys)
        *keys = nonEmpty(out);
    return true;
}

QString KeyMap::displayText(const QList<QKeySequence> &keys)
{
    QStringList parts;
    for (const QKeySequence &k : nonEmpty(keys))
        parts << k.toString(QKeySequence::NativeText);
    return parts.join(QStringLiteral(", "));
}

void KeyMap::load(const SettingsStore &store)
{
    const QList<SettingsStore::Row> rows = store.ReadSection(QString::fromLatin1(kApplication),
                                                             QString::fromLatin1(kSection));
    QSet<QString> stored;
    QList<QKeySequence> storedKeys;
    for (const SettingsStore::Row &row : rows) {
        const int at = indexOf(row.first);
        QList<QKeySequence> keys;
        if (at < 0 || !fromText(row.second, &keys))
            continue;
        m_commands[at].keys = keys;
        stored.insert(row.first);
        storedKeys << keys;
    }
    // A key the user gave one command is no longer another's designed key.
    for (Command &c : m_commands) {
        // If a row gives F3 to one command, another that was designed with F3 and has no row loses
        // it here. This needs a second pass, since the row may belong to a command further down
        // the list.
        if (stored.contains(c.name))
            continue;
        QList<QKeySequence> kept;
        bool lost = false;
        for (const QKeySequence &k : std::as_const(c.keys)) {
            if (!k.isEmpty() && storedKeys.contains(k))
                lost = true;
            else
                kept << k;
        }
        if (lost)
            c.keys = nonEmpty(kept);
    }
}

void KeyMap::store(SettingsStore &store) const
{
    const QString app = QString::fromLatin1(kApplication);
    const QString section = QString::fromLatin1(kSection);
    QList<SettingsStore::Row> rows;
    for (const Command &c : m_commands) {
        if (!isDesigned(c.name))
            rows.append({c.name, toText(c.keys)});
    }
    // Deleted first, because a command back on its designed keys gets no new row and its old one
    // would otherwise stay.
    store.DeleteSection(app, section);
    if (!rows.isEmpty())
        store.WriteSettings(app, section, rows);
}
