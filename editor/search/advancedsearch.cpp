/*
 * Finds and replaces text with one prepared search. The Searcher's constructor turns the search
 * text into a compiled regular expression, a case-folded string or an exact string, and the
 * searching methods give an empty result, or the text unchanged, when that failed. Plain searches
 * over a QString go through plainHits, except backward ones, which scan from the end themselves;
 * regular expressions go through Qt's match iterator over the full text, so that lookarounds see
 * what lies outside the range. Replacements for regular expressions are first parsed into pieces,
 * which are kept for the next call with the same text. A separate route replaces directly in UTF-8
 * bytes.
 */
#include "advancedsearch.h"

#include "textsearch.h"

#include <QCoreApplication>
#include <QByteArrayMatcher>
#include <QStringMatcher>

namespace {

// Units folded and searched at a time, so a search near the caret folds little.
constexpr qsizetype kPiece = qsizetype(1) << 15;

// A cut between the halves of a surrogate pair moves past the pair.
qsizetype cutAt(const QString &s, qsizetype at)
{
    // With a pair in units 9 and 10, a cut at 10 becomes 11, while cuts at 9 or 11 stay. Folding
    // half a pair would treat it as a character of its own.
    if (at > 0 && at < s.size() && s.at(at).isLowSurrogate() && s.at(at - 1).isHighSurrogate())
        ++at;
    return at;
}

// The word characters of whole-word matching, as the pattern's lookarounds spell them.
const QString kNotAfterWord = QStringLiteral("(?<![\\p{L}\\p{N}_])");
// Lookarounds consume nothing, so adding them leaves the start and length of a match unchanged.
const QString kNotBeforeWord = QStringLiteral("(?![\\p{L}\\p{N}_])");

} // namespace

namespace advancedsearch {

// One stretch of a parsed replacement: fixed text when group is -1, otherwise the number 0 to 9 of
// the capture to insert, with literal unused.
struct Searcher::Piece {
    QString literal;
    int group = -1; // a group's capture instead of the literal
};

bool isWordCharacter(char32_t cp)
{
    return cp == U'_' || QChar::isLetterOrNumber(cp);
}

// Prepares the search once for all later calls. m_valid is set only at the very end, so each early
// return leaves the Searcher invalid; an empty search text does so without an error message.
Searcher::Searcher(const QString &what, const Options &options, const QLocale &locale)
    : m_what(what), m_options(options), m_locale(locale)
{
    if (what.isEmpty())
        return;
    if (options.regex) {
        QRegularExpression::PatternOptions po = QRegularExpression::UseUnicodePropertiesOption
                                              | QRegularExpression::MultilineOption;
        if (!options.matchCase)
            po |= QRegularExpression::CaseInsensitiveOption;
        // The user's pattern alone first, so an error's offset is an offset into it.
        const QRegularExpression check(what, po);
        // Checking the bare pattern also rejects one that only the wrapping would complete:
        // "a)|(b" is invalid, yet inside (?:...) it would compile.
        if (!check.isValid()) {
            m_error = QCoreApplication::translate("AdvancedSearch",
                                                  "Invalid regular expression at offset %1: %2")
                          .arg(check.patternErrorOffset())
                          .arg(check.errorString());
            return;
        }
        // The group is non-capturing so that \1 still means the user's first group, and it keeps
        // alternatives together: without it, "cat|dog" would have the left test on cat only and
        // the right one on dog only.
        QString pattern = what;
        if (options.wholeWord)
            pattern = kNotAfterWord + QStringLiteral("(?:") + what + QStringLiteral(")")
                    + kNotBeforeWord;
        // Line ends as the document has them: CR, LF or CR LF.
        m_re = QRegularExpression(QStringLiteral("(*ANYCRLF)") + pattern, po);
        // Wrapping can break a pattern that compiled alone, for example when an extended-mode
        // comment swallows the closing bracket. No offset is reported here, as it would count the
        // added prefix.
        if (!m_re.isValid()) {
            m_error = QCoreApplication::translate("AdvancedSearch",
                                                  "Invalid regular expression: %1")
                          .arg(m_re.errorString());
            return;
        }
        m_re.optimize();
    } else if (options.matchCase) {
        m_foldedWhat = what;
    } else {
        // m_folder exists only for plain searches that ignore case; the other methods test it to
        // decide whether the text must be folded too.
        m_folder = std::make_unique<CaseFolder>(locale);
        m_foldedWhat = m_folder->fold(what);
    }
    m_valid = true;
}

// Defined here because destroying the members needs the full types of Piece and CaseFolder, which
// the header only declares.
Searcher::~Searcher() = default;

// Looks at the neighbours in the full text, not the searched range, so a match at the edge of a
// range still fails if a letter lies just outside. The start and end of the text count as
// boundaries. Surrogate halves are joined first, since half a pair is never classed as a letter.
bool Searcher::wordBoundaries(const QString &text, qsizetype start, qsizetype end) const
{
    if (start > 0) {
        char32_t before = text.at(start - 1).unicode();
        if (QChar::isLowSurrogate(before) && start >= 2 && text.at(start - 2).isHighSurrogate())
            before = QChar::surrogateToUcs4(text.at(start - 2), text.at(start - 1));
        if (isWordCharacter(before))
            return false;
    }
    if (end < text.size()) {
        char32_t after = text.at(end).unicode();
        if (QChar::isHighSurrogate(after) && end + 1 < text.size()
            && text.at(end + 1).isLowSurrogate())
            after = QChar::surrogateToUcs4(text.at(end), text.at(end + 1));
        if (isWordCharacter(after))
            return false;
    }
    return true;
}

// Returns start offsets in ascending order without overlaps, or just the first one when all is
// false. Needs a non-empty search text. Offsets found in the folded copy are used in the original
// unchanged, which relies on folding one unit to one unit.
std::vector<qsizetype> Searcher::plainHits(const QString &text, qsizetype from, qsizetype to,
                                           bool all) const
{
    std::vector<qsizetype> hits;
    const qsizetype m = m_foldedWhat.size();
    const QStringMatcher matcher(m_foldedWhat, Qt::CaseSensitive);
    QString folded;
    qsizetype next = from; // searching resumes here
    // Each piece runs m - 1 units on, so a match that begins in it is seen whole.
    for (qsizetype start = from; start + m <= to;) {
        const qsizetype end = cutAt(text, qMin(to, start + kPiece));
        // With a five-unit search text the first piece covers starts 0 to 32767 but is folded up
        // to 32772, so a match at 32766 is seen whole.
        const qsizetype foldEnd = cutAt(text, qMin(to, end + m - 1));
        QStringView hay = QStringView(text).mid(start, foldEnd - start);
        if (m_folder) {
            folded.resize(hay.size());
            m_folder->foldInto(hay, reinterpret_cast<char16_t *>(folded.data()));
            hay = folded;
        }
        // A match may reach into the next piece, so next carries over: after one at 32766 of
        // length 5, the second piece is searched from 32771, not 32768.
        qsizetype i = matcher.indexIn(hay, qMax(next, start) - start);
        while (i >= 0 && start + i < end) {
            const qsizetype at = start + i;
            if (!m_options.wholeWord || wordBoundaries(text, at, at + m)) {
                hits.push_back(at);
                if (!all)
                    return hits;
                next = at + m;
                i = matcher.indexIn(hay, i + m);
            } else {
                // A rejected candidate moves the search on by one unit only, since a valid match
                // may overlap it: for "a-a" in "xa-a-a", the one at 1 fails because of the x, and
                // the one at 3 passes.
                next = at + 1;
                i = matcher.indexIn(hay, i + 1);
            }
        }
        start = end;
    }
    return hits;
}

Match Searcher::findForward(const QString &text, qsizetype from, qsizetype rangeEnd,
                            qsizetype skipEmptyAt) const
{
    if (!m_valid)
        return {};
    rangeEnd = qBound(qsizetype(0), rangeEnd, text.size());
    from = qBound(qsizetype(0), from, rangeEnd);
    if (!m_options.regex) {
        const std::vector<qsizetype> hits = plainHits(text, from, rangeEnd, false);
        if (hits.empty())
            return {};
        return {hits.front(), m_what.size()};
    }
    QRegularExpressionMatchIterator it = m_re.globalMatch(text, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype s = m.capturedStart();
        const qsizetype e = m.capturedEnd();
        // Matches arrive in order, so once one ends past the range the later ones cannot fit
        // either.
        if (e > rangeEnd)
            break;
        // Without this, a pattern such as ^ would find the same empty match again and the search
        // would never move on.
        if (s == e && s == skipEmptyAt)
            continue;
        return {s, e - s};
    }
    return {};
}

// Both offsets are clamped first, so the range is never reversed. The plain branch folds the whole
// stretch before the mark, unlike the forward search, which folds piece by piece.
Match Searcher::findBackward(const QString &text, qsizetype rangeStart, qsizetype before) const
{
    if (!m_valid)
        return {};
    before = qBound(qsizetype(0), before, text.size());
    rangeStart = qBound(qsizetype(0), rangeStart, before);
    if (!m_options.regex) {
        const qsizetype m = m_foldedWhat.size();
        QStringView hay = QStringView(text).mid(rangeStart, before - rangeStart);
        QString folded;
        if (m_folder) {
            folded = m_folder->fold(hay);
            hay = folded;
        }
        qsizetype i = hay.size() >= m ? hay.lastIndexOf(QStringView(m_foldedWhat), hay.size() - m)
                                      : -1;
        while (i >= 0) {
            if (!m_options.wholeWord || wordBoundaries(text, rangeStart + i, rangeStart + i + m))
                return {rangeStart + i, m};
            // Steps back one unit, so candidates overlapping a rejected one are still tried; at 0
            // it stops, because a negative start would make lastIndexOf count from the end.
            i = i > 0 ? hay.lastIndexOf(QStringView(m_foldedWhat), i - 1) : -1;
        }
        return {};
    }
    // Matches are only found forwards: the last one before the mark wins.
    Match last;
    QRegularExpressionMatchIterator it = m_re.globalMatch(text, rangeStart);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() >= before)
            break;
        if (m.capturedEnd() <= before)
            last = {m.capturedStart(), m.capturedLength()};
    }
    return last;
}

// Splits the replacement at group references: "a\1b" becomes "a", group 1, "b", and "\12" is group
// 1 followed by the digit 2. A final literal is always stored, so an empty m_pieces means nothing
// was parsed yet; comparing texts alone would mistake a first empty replacement for a parsed one.
void Searcher::parseReplacement(const QString &with) const
{
    if (!m_pieces.empty() && with == m_parsedWith)
        return;
    m_parsedWith = with;
    m_pieces.clear();
    QString literal;
    for (qsizetype i = 0; i < with.size(); ++i) {
        const QChar c = with.at(i);
        // A backslash at the very end has nothing to escape and stays as typed.
        if (c != u'\\' || i + 1 >= with.size()) {
            literal += c;
            continue;
        }
        const QChar n = with.at(i + 1);
        if (n >= u'0' && n <= u'9') {
            m_pieces.push_back({literal, -1});
            literal.clear();
            m_pieces.push_back({QString(), n.unicode() - '0'});
        } else if (n == u'\\') {
            literal += u'\\';
        } else if (n == u'n') {
            literal += u'\n';
        } else if (n == u'r') {
            literal += u'\r';
        } else if (n == u't') {
            literal += u'\t';
        } else {
            literal += c;
            literal += n;
        }
        ++i;
    }
    m_pieces.push_back({literal, -1});
}

QString Searcher::expand(const QRegularExpressionMatch &m) const
{
    QString out;
    for (const Piece &p : m_pieces) {
        // A group beyond the last one captured adds nothing, so a reference to a missing group
        // vanishes from the result.
        if (p.group < 0)
            out += p.literal;
        else if (p.group <= m.lastCapturedIndex())
            out += m.capturedView(p.group);
    }
    return out;
}

QString Searcher::replacementAt(const QString &text, qsizetype start, qsizetype length,
                                const QString &with) const
{
    if (!m_valid || start < 0 || length < 0 || start + length > text.size())
        return QString();
    if (!m_options.regex) {
        if (length != m_what.size())
            return QString();
        const std::vector<qsizetype> hits = plainHits(text, start, start + length, false);
        // Null is reserved for "no match", so an empty replacement is returned as an empty but
        // non-null string.
        return hits.empty() ? QString() : (with.isNull() ? QStringLiteral("") : with);
    }
    // Matching anchored in the full text, not in a cut-out copy, lets lookarounds judge the same
    // surroundings as the original search did.
    const QRegularExpressionMatch m = m_re.match(text, start, QRegularExpression::NormalMatch,
                                                 QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch() || m.capturedStart() != start || m.capturedLength() != length)
        return QString();
    parseReplacement(with);
    const QString out = expand(m);
    return out.isNull() ? QStringLiteral("") : out;
}

std::vector<Match> Searcher::findAll(const QString &text) const
{
    std::vector<Match> out;
    if (!m_valid)
        return out;
    if (!m_options.regex) {
        for (const qsizetype at : plainHits(text, 0, text.size(), true))
            out.push_back({at, m_what.size()});
        return out;
    }
    QRegularExpressionMatchIterator it = m_re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Empty matches are dropped: x* in "abxx" yields only the match at 2 of length 2.
        if (m.capturedLength() > 0)
            out.push_back({m.capturedStart(), m.capturedLength()});
    }
    return out;
}

ReplaceResult Searcher::replaceAll(const QString &text, const QString &with, qsizetype rangeStart,
                                   qsizetype rangeEnd,
                                   const std::function<bool(qint64, qint64)> &progress) const
{
    ReplaceResult result;
    rangeEnd = qBound(qsizetype(0), rangeEnd, text.size());
    rangeStart = qBound(qsizetype(0), rangeStart, rangeEnd);
    result.rangeEnd = rangeEnd;
    if (!m_valid) {
        result.text = text;
        return result;
    }
    QString out;
    qsizetype copied = 0; // the text before this is in out (or was a match)
    qsizetype count = 0;
    if (!m_options.regex) {
        const qsizetype m = m_what.size();
        for (const qsizetype at : plainHits(text, rangeStart, rangeEnd, true)) {
            if (count++ == 0)
                out.reserve(text.size());
            out.append(QStringView(text).mid(copied, at - copied));
            out.append(with);
            copied = at + m;
        }
    } else {
        parseReplacement(with);
        QRegularExpressionMatchIterator it = m_re.globalMatch(text, rangeStart);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedEnd() > rangeEnd)
                break;
            if (count++ == 0)
                out.reserve(text.size());
            out.append(QStringView(text).mid(copied, m.capturedStart() - copied));
            for (const Piece &p : m_pieces) {
                if (p.group < 0)
                    out.append(p.literal);
                else if (p.group <= m.lastCapturedIndex())
                    out.append(m.capturedView(p.group));
            }
            copied = m.capturedEnd();
            if (progress && (count & 1023) == 0
                && !progress(m.capturedEnd() - rangeStart, rangeEnd - rangeStart)) {
                // The count has not been stored yet, so a stopped run returns the original text
                // with count 0 and the original range end.
                result.text = text;
                return result;
            }
        }
    }
    result.count = count;
    if (count == 0) {
        result.text = text;
        return result;
    }
    // Must be computed before the tail is appended. Replacing X by 12 in "aXbXc" within [0, 3)
    // gives out "a12" and copied 2, so the range ends at 3 + (3 - 2) = 4, just after "a12b".
    result.rangeEnd = out.size() + (rangeEnd - copied);
    out.append(QStringView(text).mid(copied));
    result.text = std::move(out);
    return result;
}

std::vector<Match> Searcher::findAll(const QString &text, qsizetype rangeStart, qsizetype rangeEnd,
                                     const std::function<bool(qint64, qint64)> &progress) const
{
    std::vector<Match> found;
    rangeEnd = qBound(qsizetype(0), rangeEnd, text.size());
    rangeStart = qBound(qsizetype(0), rangeStart, rangeEnd);
    if (!m_valid)
        return found;
    if (!m_options.regex) {
        // Plain hits come a piece at a time, so progress is told between pieces.
        constexpr qsizetype kStep = qsizetype(4) << 20;
        qsizetype from = rangeStart;
        while (from < rangeEnd) {
            const qsizetype to = qMin(rangeEnd, from + kStep);
            // A match may run past the piece: search up to its length beyond, and take
            // only the hits that start in the piece.
            const qsizetype searchTo = qMin(rangeEnd,
                                            to + qMax(m_what.size(), m_foldedWhat.size()) - 1);
            for (const qsizetype at : plainHits(text, from, searchTo, true)) {
                if (at >= to)
                    break;
                found.push_back({at, m_what.size()});
            }
            // Resumes after the last match if it crosses the piece's edge, as a single pass would;
            // otherwise its tail could be matched again.
            from = found.empty() || found.back().end() <= to ? to : found.back().end();
            if (progress && !progress(from - rangeStart, rangeEnd - rangeStart))
                break;
        }
        return found;
    }
    QRegularExpressionMatchIterator it = m_re.globalMatch(text, rangeStart);
    qsizetype n = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedEnd() > rangeEnd)
            break;
        // Empty matches are kept here, unlike in the other findAll, because replaceAll counts them
        // too.
        found.push_back({m.capturedStart(), m.capturedLength()});
        if (progress && (++n & 1023) == 0
            && !progress(m.capturedEnd() - rangeStart, rangeEnd - rangeStart))
            break;
    }
    return found;
}

// Whole words need decoded neighbours and QRegularExpression needs a QString, so both are
// excluded.
bool Searcher::worksOnUtf8() const
{
    return m_valid && !m_options.regex && !m_options.wholeWord;
}

QByteArray Searcher::replaceAllUtf8(QByteArrayView utf8, const QString &with,
                                    qsizetype *count) const
{
    if (count)
        *count = 0;
    if (!worksOnUtf8())
        return utf8.toByteArray();
    // Given the check above, a folder means the search ignores case; without one the bytes can be
    // compared exactly.
    if (m_folder)
        return textsearch::ReplaceAllUtf8(utf8, m_what, with, m_locale, count);
    return replaceAllExactUtf8(utf8, m_what, with, count);
}

QByteArray replaceAllExactUtf8(QByteArrayView utf8, const QString &what, const QString &with,
                               qsizetype *count)
{
    if (count)
        *count = 0;
    if (what.isEmpty())
        return utf8.toByteArray();
    if (textsearch::hasLoneSurrogate(what) || textsearch::hasLoneSurrogate(with)) {
        // Half a pair has no UTF-8 of its own: the text route keeps it exact.
        QString text = QString::fromUtf8(utf8);
        const qsizetype hits = text.count(what, Qt::CaseSensitive);
        if (count)
            *count = hits;
        return hits ? text.replace(what, with, Qt::CaseSensitive).toUtf8() : utf8.toByteArray();
    }
    // A valid UTF-8 sequence cannot begin inside another character, so byte hits fall on character
    // boundaries and nothing needs decoding.
    const QByteArray whatUtf8 = what.toUtf8();
    const QByteArray withUtf8 = with.toUtf8();
    const QByteArrayMatcher matcher(whatUtf8);
    const char *p = utf8.data();
    const qsizetype n = utf8.size();
    QByteArray out;
    qsizetype copied = 0;
    qsizetype hits = 0;
    for (qsizetype at = matcher.indexIn(p, n, 0); at >= 0;
         at = matcher.indexIn(p, n, at + whatUtf8.size())) {
        if (hits++ == 0)
            out.reserve(n);
        out.append(p + copied, at - copied);
        out.append(withUtf8);
        copied = at + whatUtf8.size();
    }
    if (count)
        *count = hits;
    if (hits == 0)
        return utf8.toByteArray();
    // Adds the rest after the last hit; the loop only copies what lies before each one.
    out.append(p + copied, n - copied);
    return out;
}

} // namespace advancedsearch
