/*
 * Answers whether a word is right and what could replace it, from Hunspell dictionaries, a
 * personal list and a set of ignored words. setPageLanguage() only chooses dictionary names;
 * load() opens them when a word is first checked, looked up for suggestions or added. isCorrect()
 * asks the two word sets first and the dictionaries last, and caches only what the dictionaries
 * said. A change of the chosen names drops the dictionaries and that cache but keeps both word
 * sets.
 */
#include "speller.h"

#include "common/textfile.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// One Cyrillic letter is enough, so a word of mixed scripts counts as Cyrillic.
bool hasCyrillic(const QString &word)
{
    for (QChar c : word)
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    return false;
}

QStringList defaultWanted()
{
    return {QStringLiteral("ru_RU"), QStringLiteral("en_US")};
}

} // namespace

Speller::Speller(const QStringList &dictionaryDirs, const QString &personalPath)
    : m_dirs(dictionaryDirs), m_personalPath(personalPath), m_wanted(defaultWanted())
{}

// Defined here, where Hunspell is a complete type, because unique_ptr needs that to delete it.
Speller::~Speller() = default;

QStringList Speller::defaultDictionaryDirs()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts")};
}

QString Speller::defaultPersonalPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
         + QStringLiteral("/tagloom/words.txt");
}

// The first directory in m_dirs that has the file wins; an empty string means none has it.
QString Speller::findFile(const QString &name, const QString &suffix) const
{
    for (const QString &dir : m_dirs) {
        const QString path = dir + u'/' + name + suffix;
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QStringList Speller::availableDictionaries() const
{
    QStringList found;
    for (const QString &dir : m_dirs) {
        const QStringList affs = QDir(dir).entryList({QStringLiteral("*.aff")}, QDir::Files);
        for (const QString &aff : affs) {
            // Cuts off ".aff": "en_US.aff" becomes "en_US".
            const QString name = aff.chopped(4);
            if (!found.contains(name)
                && QFileInfo(dir + u'/' + name + QStringLiteral(".dic")).isFile())
                found << name;
        }
    }
    found.sort();
    return found;
}

// Adds at most one dictionary, the first match in sorted order that is not a default. For "de"
// with de_AT and de_DE installed the list becomes de_AT, ru_RU, en_US.
void Speller::setPageLanguage(const QString &language)
{
    QStringList wanted = defaultWanted();
    if (!language.isEmpty()) {
        const QString prefix = language.toLower() + u'_';
        for (const QString &name : availableDictionaries())
            if (name.toLower().startsWith(prefix) && !wanted.contains(name)) {
                wanted.prepend(name);
                break;
            }
    }
    // SpellMarker calls this before each marking, so an unchanged choice must not cost a reload.
    if (wanted == m_wanted)
        return;
    m_wanted = wanted;
    m_loaded = false;
    m_dictionaries.clear();
    m_cache.clear();
}

QStringList Speller::activeDictionaries() const
{
    QStringList names;
    for (const QString &name : m_wanted)
        if (!findFile(name, QStringLiteral(".aff")).isEmpty()
            && !findFile(name, QStringLiteral(".dic")).isEmpty())
            names << name;
    return names;
}

void Speller::load()
{
    if (m_loaded)
        return;
    // Set even if no dictionary turns up, so the disk is not searched again for every word. One
    // installed later is noticed only after the choice of names changes.
    m_loaded = true;
    for (const QString &name : activeDictionaries()) {
        const QByteArray aff = QFile::encodeName(findFile(name, QStringLiteral(".aff")));
        const QByteArray dic = QFile::encodeName(findFile(name, QStringLiteral(".dic")));
        Dictionary d;
        d.name = name;
        d.hunspell = std::make_unique<Hunspell>(aff.constData(), dic.constData());
        d.cyrillic = name.startsWith(QLatin1String("ru")) || name.startsWith(QLatin1String("uk"))
                  || name.startsWith(QLatin1String("bg")) || name.startsWith(QLatin1String("be"));
        m_dictionaries.push_back(std::move(d));
    }
    // load() runs again after a change of language; a list already in memory is not read twice.
    if (m_personal.isEmpty() && !m_personalPath.isEmpty()) {
        const textfile::ReadResult r = textfile::readBytes(m_personalPath);
        if (r.ok)
            for (const QByteArray &line : r.bytes.split('\n')) {
                const QString w = QString::fromUtf8(line.trimmed());
                if (!w.isEmpty())
                    m_personal.insert(w);
            }
    }
}

bool Speller::isCorrect(const QString &word)
{
    if (m_personal.contains(word) || m_ignored.contains(word))
        return true;
    // The personal list may have been read just now, hence the second look at it below.
    load();
    if (m_personal.contains(word))
        return true;
    if (m_dictionaries.empty())
        return true;
    // Holds dictionary answers only, so ignore() need not touch it: the ignored words are asked
    // before this point.
    const auto cached = m_cache.constFind(word);
    if (cached != m_cache.constEnd())
        return *cached;
    // Dictionaries of UTF-8 (all of Debian's Russian and English ones) take the word as is.
    const std::string utf8 = word.toStdString();
    bool right = false;
    for (Dictionary &d : m_dictionaries)
        if (d.hunspell->spell(utf8)) {
            right = true;
            break;
        }
    // Keeps memory bounded by dropping the whole cache; the words are simply looked up again.
    if (m_cache.size() > 100000)
        m_cache.clear();
    m_cache.insert(word, right);
    return right;
}

QStringList Speller::suggestions(const QString &word, int max)
{
    load();
    QStringList out;
    const bool cyrillic = hasCyrillic(word);
    const std::string utf8 = word.toStdString();
    // The dictionaries of the word's own script first.
    for (int pass = 0; pass < 2; ++pass)
        for (Dictionary &d : m_dictionaries) {
            // Pass 0 takes dictionaries whose script matches the word, pass 1 the others. For a
            // Cyrillic word ru_RU is asked in pass 0 and en_US in pass 1.
            if ((d.cyrillic == cyrillic) != (pass == 0))
                continue;
            for (const std::string &s : d.hunspell->suggest(utf8)) {
                const QString q = QString::fromStdString(s);
                if (!out.contains(q))
                    out << q;
                if (out.size() >= max)
                    return out;
            }
        }
    return out;
}

bool Speller::addToPersonal(const QString &word)
{
    // The file is rewritten whole from m_personal, so the words already in it must be read first
    // or they would be lost.
    load();
    m_personal.insert(word);
    m_cache.remove(word);
    QStringList words(m_personal.begin(), m_personal.end());
    // A QSet has no fixed order; sorting keeps the file's order the same from one write to the
    // next.
    words.sort();
    QDir().mkpath(QFileInfo(m_personalPath).absolutePath());
    const textfile::WriteResult r = textfile::writeBytes(m_personalPath,
                                                         words.join(u'\n').toUtf8() + '\n');
    m_error = r.ok ? QString() : r.error;
    return r.ok;
}

void Speller::ignore(const QString &word)
{
    m_ignored.insert(word);
}
