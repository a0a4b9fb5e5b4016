#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CaseFolder;

/**
 * The searching behind Advanced Find & Replace: plain text or a regular expression, with
 * or without letter case, whole words only, forwards and backwards within a range of the
 * text. Offsets are UTF-16 units of the text.
 *
 * Plain text ignores letter case as Find does (textsearch's locale folding); a regular
 * expression is a QRegularExpression (Perl syntax, Unicode letter classes, ^ and $ at
 * every line end: CR, LF or CR LF). Whole word means that neither the character before
 * a match nor the one after it is a letter, a digit or '_'.
 *
 * In the replacement of a regular expression \1 to \9 stand for what the groups caught,
 * \0 for the whole match, \\ for one backslash and \n, \r, \t for a line feed, a carriage
 * return and a tab; any other backslash stays as typed. A plain replacement is used as
 * typed.
 */
namespace advancedsearch {

struct Options {
    bool matchCase = false;
    bool wholeWord = false;
    bool regex = false;
};

struct Match {
    qsizetype start = -1;
    qsizetype length = 0;
    bool found() const { return start >= 0; }
    qsizetype end() const { return start + length; }
};

struct ReplaceResult {
    QString text;
    qsizetype count = 0;
    qsizetype rangeEnd = 0; // where the range ends in the new text
};

class Searcher
{
public:
    Searcher(const QString &what, const Options &options, const QLocale &locale = QLocale());
    ~Searcher();
    Searcher(const Searcher &) = delete;
    Searcher &operator=(const Searcher &) = delete;

    /** False for an empty search text or a regular expression that does not compile. */
    bool isValid() const { return m_valid; }
    /** Why a regular expression does not compile, with the offset in the pattern. */
    QString errorMessage() const { return m_error; }

    /** The first match that starts at or after from and ends at or before rangeEnd. An
     *  empty match at skipEmptyAt is passed over (the one found last time). */
    Match findForward(const QString &text, qsizetype from, qsizetype rangeEnd,
                      qsizetype skipEmptyAt = -1) const;
    /** The last match that starts at or after rangeStart and before `before`, and ends at
     *  or before `before`. */
    Match findBackward(const QString &text, qsizetype rangeStart, qsizetype before) const;
    /** The replacement for the match that is exactly text[start, start + length), or a
     *  null string when that stretch is no match. */
    QString replacementAt(const QString &text, qsizetype start, qsizetype length,
                          const QString &with) const;
    /** Every non-empty match of the whole text, in order, scanning on after each one as
     *  replaceAll does (Find in Files lists them; one pass, not one search per match). */
    std::vector<Match> findAll(const QString &text) const;
    /** Every match in [rangeStart, rangeEnd) replaced, scanning on after each one, so
     *  matches never overlap and replacements are not searched again; built in one pass.
     *  progress (when given) hears now and then how far a regular expression's scan has
     *  come and answers whether to go on; stopped, nothing is replaced (count 0). */
    ReplaceResult
    replaceAll(const QString &text, const QString &with, qsizetype rangeStart, qsizetype rangeEnd,
               const std::function<bool(qint64 done, qint64 total)> &progress = {}) const;

    /** Every match in [rangeStart, rangeEnd) as Replace All takes them: scanning on after
     *  each one, so their number is replaceAll()'s count. progress (when given) hears how
     *  far the scan has come now and then and answers whether to go on; stopped, the
     *  matches so far are returned. */
    std::vector<Match>
    findAll(const QString &text, qsizetype rangeStart, qsizetype rangeEnd,
            const std::function<bool(qint64 done, qint64 total)> &progress = {}) const;

    /** Whether replaceAllUtf8 can do this search: plain text without whole words. */
    bool worksOnUtf8() const;
    /** Replace All over the whole text as UTF-8, for worksOnUtf8() searches: gives exactly
     *  replaceAll(decoded text, ...) encoded, without the text as a QString. */
    QByteArray replaceAllUtf8(QByteArrayView utf8, const QString &with,
                              qsizetype *count = nullptr) const;

private:
    struct Piece;
    bool wordBoundaries(const QString &text, qsizetype start, qsizetype end) const;
    /** Plain matches of the folded (or exact) search text in text[from, to). */
    std::vector<qsizetype> plainHits(const QString &text, qsizetype from, qsizetype to,
                                     bool all) const;
    QString expand(const QRegularExpressionMatch &m) const;
    void parseReplacement(const QString &with) const;

    QString m_what;
    Options m_options;
    QLocale m_locale;
    bool m_valid = false;
    QString m_error;
    QRegularExpression m_re;
    std::unique_ptr<CaseFolder> m_folder;
    QString m_foldedWhat;
    mutable QString m_parsedWith;
    mutable std::vector<Piece> m_pieces;
};

/** Case-sensitive Replace All over UTF-8 bytes (equal characters are equal bytes). */
QByteArray replaceAllExactUtf8(QByteArrayView utf8, const QString &what, const QString &with,
                               qsizetype *count = nullptr);

/** True for the characters whole-word matching treats as part of a word. */
bool isWordCharacter(char32_t cp);

} // namespace advancedsearch
