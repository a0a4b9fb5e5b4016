#include "textsearch.h"

#include "common/utf8text.h"

#include <QStringMatcher>

#include <algorithm>

#include <vector>

CaseFolder::CaseFolder(const QLocale &locale) : m_locale(locale), m_map(new char16_t[0x10000]())
{
    // ASCII up front (Turkish lowers I to a dotless i, so even these ask the locale).
    // 0 folds to itself: its entry stays 0, which doubles as the "not computed" marker.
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

qsizetype CaseFolder::foldUtf8(const unsigned char *p, qsizetype n, char16_t *dst,
                               quint32 *byteAt) const
{
    // The table is read through a local pointer (fold() fills entries but never moves it),
    // which keeps this loop's registers free.
    const char16_t *map = m_map.get();
    const auto foldUnit = [this, map](char16_t c) {
        const char16_t f = map[c];
        return f ? f : fold(c);
    };
    qsizetype u = 0;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            // Every ASCII unit is in the table (NUL as 0, its own fold).
            dst[u] = map[c];
            byteAt[u++] = quint32(i++);
        } else {
            const utf8text::Step s = utf8text::step(p + i, n - i);
            if (!s.valid())
                return -1;
            if (s.length < 4) {
                dst[u] = foldUnit(char16_t(s.code));
                byteAt[u++] = quint32(i);
            } else {
                // As in foldInto: a pair folds as one code point and stays supplementary.
                char32_t folded = QChar::toCaseFolded(s.code);
                if (!QChar::requiresSurrogates(folded))
                    folded = s.code;
                dst[u] = QChar::highSurrogate(folded);
                dst[u + 1] = QChar::lowSurrogate(folded);
                byteAt[u] = byteAt[u + 1] = quint32(i);
                u += 2;
            }
            i += s.length;
        }
    }
    return u;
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

// Cut back to the start of a UTF-8 character (at most three bytes).
qsizetype leadAtOrBefore(const unsigned char *p, qsizetype n, qsizetype at)
{
    qsizetype i = at;
    while (i > 0 && i < n && at - i < 3 && utf8text::isContinuation(p[i]))
        --i;
    return i;
}

} // namespace

namespace textsearch {

bool hasLoneSurrogate(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        else if (s.at(i).isSurrogate())
            return true;
    }
    return false;
}

QByteArray ReplaceAllUtf8(QByteArrayView utf8, const QString &what, const QString &with,
                          const QLocale &locale, qsizetype *hits)
{
    const auto textRoute = [&] {
        return ReplaceAllText(utf8text::decode(utf8), what, with, locale, hits).toUtf8();
    };
    if (hits)
        *hits = 0;
    if (what.isEmpty())
        return utf8.toByteArray();
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    if (hasLoneSurrogate(what) || hasLoneSurrogate(with))
        return textRoute();

    const CaseFolder folder(locale);
    const QString foldedWhat = folder.fold(what);
    const QStringMatcher matcher(foldedWhat, Qt::CaseSensitive);
    const QByteArray withUtf8 = with.toUtf8();
    const qsizetype m = what.size();
    // A piece of bytes is decoded and folded at a time, and runs on far enough (4 bytes per
    // unit at most) for an occurrence that begins in it to be seen whole. Cuts fall on
    // character starts, so no surrogate pair is split.
    constexpr qsizetype kPieceBytes = qsizetype(1) << 16;
    const qsizetype overhang = 4 * m + 4;
    std::vector<char16_t> units(kPieceBytes + overhang + 1);
    std::vector<quint32> byteAt(kPieceBytes + overhang + 1);
    QByteArray out;
    qsizetype count = 0;
    qsizetype copied = 0; // the bytes before this are in out (or were an occurrence)
    for (qsizetype start = 0; start < n;) {
        const qsizetype end = leadAtOrBefore(p, n, qMin(n, start + kPieceBytes));
        const qsizetype runEnd = leadAtOrBefore(p, n, qMin(n, end + overhang));
        const qsizetype pieceUnits = folder.foldUtf8(p + start, end - start, units.data(),
                                                     byteAt.data());
        const qsizetype moreUnits = pieceUnits < 0 ? -1
                                                   : folder.foldUtf8(p + end, runEnd - end,
                                                                     units.data() + pieceUnits,
                                                                     byteAt.data() + pieceUnits);
        if (moreUnits < 0)
            return textRoute();
        const qsizetype runUnits = pieceUnits + moreUnits;
        for (qsizetype u = pieceUnits; u < runUnits; ++u)
            byteAt[u] += quint32(end - start);
        byteAt[runUnits] = quint32(runEnd - start);
        const QStringView run(units.data(), runUnits);

        // An occurrence may have run on into this piece.
        qsizetype from = 0;
        if (copied > start)
            from = std::lower_bound(byteAt.begin(), byteAt.begin() + runUnits,
                                    quint32(copied - start))
                 - byteAt.begin();
        qsizetype hit = matcher.indexIn(run, from);
        while (hit >= 0 && hit < pieceUnits) {
            if (count == 0)
                out.reserve(n);
            out.append(reinterpret_cast<const char *>(p) + copied, start + byteAt[hit] - copied);
            out.append(withUtf8);
            ++count;
            copied = start + byteAt[hit + m];
            hit = matcher.indexIn(run, hit + m);
        }
        start = end;
    }
    if (count == 0)
        return utf8.toByteArray();
    out.append(reinterpret_cast<const char *>(p) + copied, n - copied);
    if (hits)
        *hits = count;
    return out;
}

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
