#include "textsearch.h"

#include <QStringMatcher>

#include <vector>

CaseFolder::CaseFolder(const QLocale &locale)
    : m_locale(locale), m_map(new char16_t[0x10000]())
{
    // ASCII up front (Turkish lowers I to a dotless i, so even these ask the locale).
    // 0 folds to itself; it doubles as the "not computed" marker and is never looked up.
    for (char16_t c = 1; c < 0x80; ++c)
        m_map[c] = computeFold(c);
}

CaseFolder::~CaseFolder() = default;

char16_t CaseFolder::computeFold(char16_t c) const
{
    const QChar ch(c);
    if (ch.isSurrogate())
        return c;
    const QString lowered = m_locale.toLower(QString(ch));
    // A lower case longer than one unit (U+0130 becomes i plus a combining dot) keeps its
    // base letter, so the folded text stays as long as the original.
    QChar low = ch.toLower();
    if (lowered.size() == 1 || (lowered.size() > 1 && !lowered.at(0).isSurrogate()))
        low = lowered.at(0);
    return low.toCaseFolded().unicode();
}

char16_t CaseFolder::fold(char16_t c) const
{
    if (c == 0)
        return 0;
    char16_t f = m_map[c];
    if (f == 0) {
        f = computeFold(c);
        // Never store the marker, nor a surrogate: those must reach the pair check.
        if (f == 0 || QChar::isSurrogate(c))
            return f;
        m_map[c] = f;
    }
    return f;
}

void CaseFolder::foldInto(QStringView text, char16_t *dst) const
{
    const qsizetype n = text.size();
    const char16_t *src = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        // Every unit seen before, other than NUL and surrogates, is in the table.
        if (const char16_t f = m_map[c]) {
            dst[i] = f;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            // A pair folds as one code point; folding never leaves the supplementary planes.
            const char32_t cp = QChar::surrogateToUcs4(c, src[i + 1]);
            char32_t folded = QChar::toCaseFolded(cp);
            if (!QChar::requiresSurrogates(folded))
                folded = cp;
            dst[i] = QChar::highSurrogate(folded);
            dst[i + 1] = QChar::lowSurrogate(folded);
            ++i;
        } else {
            dst[i] = fold(c);
        }
    }
}

QString CaseFolder::fold(QStringView text) const
{
    QString out(text.size(), Qt::Uninitialized);
    foldInto(text, reinterpret_cast<char16_t *>(out.data()));
    return out;
}

namespace {

// Units folded and searched at a time: the folded piece stays in the cache.
constexpr qsizetype kPiece = qsizetype(1) << 15;

// A cut between the halves of a surrogate pair moves past the pair, which folds as one.
qsizetype cutAt(const char16_t *s, qsizetype n, qsizetype at)
{
    if (at > 0 && at < n && QChar::isLowSurrogate(s[at]) && QChar::isHighSurrogate(s[at - 1]))
        ++at;
    return at;
}

} // namespace

namespace textsearch {

QString ReplaceAllText(const QString &text, const QString &what, const QString &with,
                       const QLocale &locale, qsizetype *hits)
{
    if (hits)
        *hits = 0;
    if (what.isEmpty() || text.size() < what.size())
        return text;
    const CaseFolder folder(locale);
    const QString foldedWhat = folder.fold(what);
    const QStringMatcher matcher(foldedWhat, Qt::CaseSensitive);
    const qsizetype n = text.size();
    const qsizetype m = what.size();
    const auto *src = reinterpret_cast<const char16_t *>(text.utf16());

    // The text is folded a piece at a time; each piece runs m - 1 units into the next, so
    // an occurrence that begins in it is seen whole. Folding a piece gives the same units
    // as folding the whole text, since no cut falls inside a surrogate pair.
    std::vector<char16_t> folded(kPiece + m + 1);
    QString out;
    qsizetype count = 0;
    qsizetype pos = 0; // the text before pos is in out (or skipped as an occurrence)
    for (qsizetype start = 0; start + m <= n;) {
        const qsizetype end = cutAt(src, n, qMin(n, start + kPiece));
        const qsizetype foldEnd = cutAt(src, n, qMin(n, end + m - 1));
        folder.foldInto(QStringView(src + start, foldEnd - start), folded.data());
        const QStringView piece(folded.data(), foldEnd - start);
        qsizetype hit = matcher.indexIn(piece, qMax(pos, start) - start);
        while (hit >= 0 && start + hit < end) {
            if (count == 0)
                out.reserve(n);
            out.append(QStringView(src + pos, start + hit - pos));
            out.append(with);
            ++count;
            pos = start + hit + m;
            hit = matcher.indexIn(piece, hit + m);
        }
        start = end;
    }
    if (count == 0)
        return text;
    out.append(QStringView(src + pos, n - pos));
    if (hits)
        *hits = count;
    return out;
}

} // namespace textsearch
