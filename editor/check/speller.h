#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Hunspell;

/**
 * Hunspell with the dictionaries Debian installs (/usr/share/hunspell/<lang>.aff and
 * .dic), Russian and English by default, and the user's personal word list. A word is
 * right when any of the loaded dictionaries knows it, so a page mixing Russian and
 * English is checked as it is; suggestions come from the dictionaries of the word's
 * script first. Without any dictionary every word counts as right.
 */
class Speller
{
public:
    /** dictionaryDirs: where to look for <lang>.aff/.dic; personalPath: the word list
     *  (one word per line, UTF-8), which need not exist yet. */
    explicit Speller(const QStringList &dictionaryDirs = defaultDictionaryDirs(),
                     const QString &personalPath = defaultPersonalPath());
    ~Speller();
    Speller(const Speller &) = delete;
    Speller &operator=(const Speller &) = delete;

    static QStringList defaultDictionaryDirs();
    /** $XDG_DATA_HOME/tagloom/words.txt */
    static QString defaultPersonalPath();

    /** The dictionaries found, by name ("en_US", "ru_RU"). */
    QStringList availableDictionaries() const;
    bool hasDictionaries() const { return !availableDictionaries().isEmpty(); }

    /** Which dictionaries to use: ru_RU and en_US, and the one of the page's language
     *  (two letters, "de") when it is installed. Loading happens at the first check. */
    void setPageLanguage(const QString &language);
    QStringList activeDictionaries() const;

    bool isCorrect(const QString &word);
    QStringList suggestions(const QString &word, int max = 8);
    /** Adds the word to the personal list on disk and to this run; false when the list
     *  cannot be written (the word is still accepted in this run). */
    bool addToPersonal(const QString &word);
    /** Accepts the word for this run only. */
    void ignore(const QString &word);
    QString personalPath() const { return m_personalPath; }
    /** The error of the last failed write of the personal list. */
    QString lastError() const { return m_error; }

private:
    struct Dictionary {
        QString name;
        std::unique_ptr<Hunspell> hunspell;
        bool cyrillic = false;
    };
    void load();
    QString findFile(const QString &name, const QString &suffix) const;

    QStringList m_dirs;
    QString m_personalPath;
    QStringList m_wanted;
    bool m_loaded = false;
    std::vector<Dictionary> m_dictionaries;
    QSet<QString> m_personal;
    QSet<QString> m_ignored;
    QHash<QString, bool> m_cache;
    QString m_error;
};
