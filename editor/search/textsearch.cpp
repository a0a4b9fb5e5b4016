#include "textsearch.h"

#include "common/piecesink.h"
#include "common/utf8text.h"

#include <QHash>
#include <QStringMatcher>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether n bytes are plain valid UTF-8 by the rules of utf8text::step(). Sixteen bytes at
// a time while they hold only ASCII and two-byte sequences (a Russian page is made of
// those): each continuation byte must follow a lead byte and each lead byte precede one.
// A block with anything else goes through step().
bool validUtf8(const unsigned char *p, qsizetype n)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i contAbove = _mm_set1_epi8(-64); // 0x80..0xBF are below -64 as signed
    const __m128i leadFrom = _mm_set1_epi8(-63);  // 0xC2..0xDF are -62..-33
    const __m128i leadTo = _mm_set1_epi8(-32);
    unsigned carry = 0; // the last byte looked at was a lead byte
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (high == 0 && carry == 0) {
            i += 16;
            continue;
        }
        const auto cont = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(contAbove, v)));
        const auto lead = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpgt_epi8(v, leadFrom), _mm_cmpgt_epi8(leadTo, v))));
        if ((high & ~(cont | lead)) == 0) {
            if (cont != (((lead << 1) | carry) & 0xFFFF))
                return false;
            carry = lead >> 15;
            i += 16;
            continue;
        }
        // Three- and four-byte sequences: from the start of the character the block is in.
        if (carry)
            --i;
        const qsizetype to = i + 16;
        while (i < to) {
            const utf8text::Step st = utf8text::step(p + i, n - i);
            if (!st.valid())
                return false;
            i += st.length;
        }
        carry = 0;
    }
    if (carry)
        --i;
#endif
    while (i < n) {
        const utf8text::Step st = utf8text::step(p + i, n - i);
        if (!st.valid())
            return false;
        i += st.length;
    }
    return true;
}

// The letters past ASCII that have a case: only those can fold to anything but themselves.
const std::vector<char16_t> &casedLetters()
{
    static const std::vector<char16_t> cased = [] {
        std::vector<char16_t> v;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            // QString's case changes include the special ones (U+0130 lowers to two units).
            const QString one = QString(QChar(char16_t(c)));
            if (one.toLower() != one || one.toUpper() != one || one.toCaseFolded() != one
                || QChar::toTitleCase(c) != c)
                v.push_back(char16_t(c));
        }
        return v;
    }();
    return cased;
}

// The characters past ASCII that fold to another unit below U+0800 under the folder's
// locale (the Kelvin sign to k, the long s to s, the dotted capital I to i, the capital
// Cyrillic letters to their small ones, the rounded ve to ve...), with that unit. The
// answer is kept per locale, as asking costs a millisecond or so.
std::vector<std::pair<char16_t, char16_t>> foldsBelow800(const CaseFolder &folder,
                                                         const QLocale &locale)
{
    static std::mutex lock;
    static QHash<QString, std::vector<std::pair<char16_t, char16_t>>> known;
    const std::vector<char16_t> &cased = casedLetters();
    const QString key = QStringLiteral("%1-%2-%3")
                            .arg(int(locale.language()))
                            .arg(int(locale.script()))
                            .arg(int(locale.territory()));
    const std::lock_guard<std::mutex> guard(lock);
    auto it = known.constFind(key);
    if (it == known.constEnd()) {
        std::vector<std::pair<char16_t, char16_t>> found;
        for (const char16_t c : cased) {
            const char16_t f = folder.fold(c);
            if (f < 0x800 && f != c)
                found.emplace_back(c, f);
        }
        it = known.insert(key, found);
    }
    return *it;
}

// Whether the valid UTF-8 holds a character of three or four bytes that is marked in
// marked (one flag per BMP unit). Such characters are rare in a page: the bytes that
// begin them are looked for sixteen at a time.
bool holdsMarkedLongCharacter(const unsigned char *p, qsizetype n, const std::vector<bool> &marked)
{
    qsizetype i = 0;
    while (i < n) {
#if defined(__SSE2__)
        if (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            // The bytes 0xE0 and above: those v where max(v, 0xE0) is v.
            const __m128i e0 = _mm_set1_epi8(static_cast<char>(0xE0));
            const auto lead = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, e0), v)));
            if (lead == 0) {
                i += 16;
                continue;
            }
            i += __builtin_ctz(lead);
        }
#endif
        if (p[i] >= 0xE0) {
            const utf8text::Step st = utf8text::step(p + i, n - i);
            if (st.length == 3 && marked[st.code])
                return true;
            i += qMax(1, st.length);
        } else {
            ++i;
        }
    }
    return false;
}

/** Finds the folded ASCII search text in raw UTF-8 through a byte fold table. Bytes past
 *  ASCII fold to 0xFF, which no search byte is, so a hit lies on ASCII characters only. */
class AsciiFoldMatcher
{
public:
    AsciiFoldMatcher(const unsigned char (&fold)[256], QByteArrayView folded)
        : m_fold(fold), m_needle(folded)
    {
        const auto first = static_cast<unsigned char>(folded.front());
        int found = 0;
        for (int b = 0; b < 0x80 && found < 2; ++b) {
            if (fold[b] == first)
                m_first[found++] = static_cast<unsigned char>(b);
        }
        if (found == 1)
            m_first[1] = m_first[0];
    }

    /** The first hit that lies within p[0, n) and starts in [from, startLimit), or -1;
     *  *length receives its length in bytes. */
    qsizetype indexIn(const unsigned char *p, qsizetype n, qsizetype from, qsizetype startLimit,
                      qsizetype *length) const
    {
        const qsizetype m = m_needle.size();
        *length = m;
        const qsizetype last = qMin(n - m, startLimit - 1); // the last start a hit can have
        qsizetype i = from;
#if defined(__SSE2__)
        const __m128i a = _mm_set1_epi8(static_cast<char>(m_first[0]));
        const __m128i b = _mm_set1_epi8(static_cast<char>(m_first[1]));
        while (i + 16 <= last + 1) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            auto mask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b))));
            while (mask) {
                const qsizetype at = i + __builtin_ctz(mask);
                if (matchesAt(p + at))
                    return at;
                mask &= mask - 1;
            }
            i += 16;
        }
#endif
        for (; i <= last; ++i) {
            if ((p[i] == m_first[0] || p[i] == m_first[1]) && matchesAt(p + i))
                return i;
        }
        return -1;
    }

private:
    bool matchesAt(const unsigned char *at) const
    {
        const auto *q = reinterpret_cast<const unsigned char *>(m_needle.data());
        for (qsizetype k = 1; k < m_needle.size(); ++k) {
            if (m_fold[at[k]] != q[k])
                return false;
        }
        return true;
    }

    const unsigned char (&m_fold)[256];
    QByteArrayView m_needle;
    unsigned char m_first[2] = {0, 0};
};

/** Finds a search text whose folded units are all below U+0800 in raw valid UTF-8 that
 *  holds no longer character folding into it: each character of a hit is one or two bytes,
 *  folded on the way. Candidates are found by the last byte of the first character's forms
 *  (for a Cyrillic letter, its second byte), sixteen bytes at a time. */
class TwoByteFoldMatcher
{
public:
    TwoByteFoldMatcher(const CaseFolder &folder, const std::vector<char16_t> &folded)
        : m_folder(folder), m_needle(folded)
    {
        const auto formOf = [](char16_t c) {
            QByteArray b;
            if (c < 0x80) {
                b.append(char(c));
            } else {
                b.append(char(0xC0 | (c >> 6)));
                b.append(char(0x80 | (c & 0x3F)));
            }
            return b;
        };
        const char16_t first = folded.front();
        const auto consider = [&](char16_t c) {
            if (c < 0x800 && m_folder.fold(c) == first && !m_forms.contains(formOf(c)))
                m_forms.append(formOf(c));
        };
        for (char16_t c = 0; c < 0x80; ++c)
            consider(c);
        consider(first);
        for (const char16_t c : casedLetters()) {
            if (c >= 0x800)
                break;
            consider(c);
        }
        for (const QByteArray &f : std::as_const(m_forms)) {
            const auto last = static_cast<unsigned char>(f.back());
            if (std::find(m_keys.begin(), m_keys.end(), last) == m_keys.end())
                m_keys.push_back(last);
        }
    }

    /** Whether the first character has few enough forms to be looked for this way. */
    bool usable() const { return !m_forms.isEmpty() && m_keys.size() <= 4; }

    qsizetype indexIn(const unsigned char *p, qsizetype n, qsizetype from, qsizetype startLimit,
                      qsizetype *length) const
    {
        // A hit starting before startLimit ends its first character at most a byte later.
        const qsizetype endLimit = qMin(n, startLimit + 1);
        qsizetype e = from;
#if defined(__SSE2__)
        __m128i keys[4];
        for (size_t k = 0; k < 4; ++k)
            keys[k] = _mm_set1_epi8(static_cast<char>(m_keys[qMin(k, m_keys.size() - 1)]));
        while (e + 16 <= endLimit) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + e));
            const __m128i any =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, keys[0]), _mm_cmpeq_epi8(v, keys[1])),
                             _mm_or_si128(_mm_cmpeq_epi8(v, keys[2]), _mm_cmpeq_epi8(v, keys[3])));
            for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(any)); mask;
                 mask &= mask - 1) {
                const qsizetype start = matchEndingAt(p, n, from, e + __builtin_ctz(mask), length);
                if (start >= 0 && start < startLimit)
                    return start;
            }
            e += 16;
        }
#endif
        for (; e < endLimit; ++e) {
            if (std::find(m_keys.begin(), m_keys.end(), p[e]) == m_keys.end())
                continue;
            const qsizetype start = matchEndingAt(p, n, from, e, length);
            if (start >= 0 && start < startLimit)
                return start;
        }
        return -1;
    }

private:
    // The start of a hit whose first character ends at byte e, or -1.
    qsizetype matchEndingAt(const unsigned char *p, qsizetype n, qsizetype from, qsizetype e,
                            qsizetype *length) const
    {
        for (const QByteArray &f : m_forms) {
            const qsizetype start = e - f.size() + 1;
            // A form is one or two bytes; its last byte is the one found.
            if (start < from || (f.size() == 2 && p[start] != static_cast<unsigned char>(f[0]))
                || p[e] != static_cast<unsigned char>(f.back()))
                continue;
            qsizetype j = e + 1;
            size_t k = 1;
            for (; k < m_needle.size(); ++k) {
                if (j >= n)
                    break;
                const unsigned char b = p[j];
                char16_t u = 0;
                if (b < 0x80) {
                    u = m_folder.fold(char16_t(b));
                    j += 1;
                } else if (b >= 0xC2 && b < 0xE0 && j + 1 < n) {
                    u = m_folder.fold(char16_t(((b & 0x1F) << 6) | (p[j + 1] & 0x3F)));
                    j += 2;
                } else {
                    break; // a longer character folds into no unit of the search text here
                }
                if (u != m_needle[k])
                    break;
            }
            if (k == m_needle.size()) {
                *length = j - start;
                return start;
            }
        }
        return -1;
    }

    const CaseFolder &m_folder;
    const std::vector<char16_t> &m_needle;
    QList<QByteArray> m_forms;
    std::vector<unsigned char> m_keys;
};

// Calls onHit(hit, length) for each hit a matcher finds in valid UTF-8, in order; progress
// is heard of every megabyte. False when progress said stop.
template <typename Matcher, typename OnHit>
bool scanHits(QByteArrayView utf8, const Matcher &matcher, const OnHit &onHit,
              const std::function<bool(qint64, qint64)> &progress)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    constexpr qsizetype kPieceBytes = qsizetype(1) << 20;
    qsizetype from = 0;
    for (qsizetype start = 0; start < n; start += kPieceBytes) {
        const qsizetype limit = qMin(n, start + kPieceBytes);
        qsizetype length = 0;
        for (qsizetype hit = matcher.indexIn(p, n, qMax(from, start), limit, &length); hit >= 0;
             hit = matcher.indexIn(p, n, from, limit, &length)) {
            onHit(hit, length);
            from = hit + length;
        }
        if (progress && !progress(limit, n))
            return false;
    }
    return true;
}

// Replace All of the hits a matcher finds in valid UTF-8, into out (nothing at all when
// there is none). The number of hits, or -1 when progress said stop.
template <typename Matcher>
qsizetype replaceHitsInto(QByteArrayView utf8, const Matcher &matcher, const QByteArray &withUtf8,
                          PieceSink &out, const std::function<bool(qint64, qint64)> &progress)
{
    const char *p = utf8.data();
    qsizetype copied = 0;
    qsizetype count = 0;
    const bool done = scanHits(
        utf8, matcher,
        [&](qsizetype hit, qsizetype length) {
            out.append(p + copied, hit - copied);
            out.append(withUtf8);
            copied = hit + length;
            ++count;
        },
        progress);
    if (!done)
        return -1;
    if (count > 0)
        out.append(p + copied, utf8.size() - copied);
    return count;
}

// The same into one buffer of its final size, or into `into` when given (the result is
// then empty). Empty (with *hits -1) when progress said stop.
template <typename Matcher>
QByteArray replaceHits(QByteArrayView utf8, const Matcher &matcher, qsizetype shortestHit,
                       const QString &with, qsizetype *hits,
                       const std::function<bool(qint64, qint64)> &progress, PieceSink *into)
{
    const qsizetype n = utf8.size();
    const QByteArray withUtf8 = with.toUtf8();
    const qsizetype w = withUtf8.size();
    const auto gaveUp = [hits] {
        if (hits)
            *hits = -1;
        return QByteArray();
    };
    if (into) {
        const qsizetype count = replaceHitsInto(utf8, matcher, withUtf8, *into, progress);
        if (hits)
            *hits = count;
        return QByteArray();
    }
    // A replacement no longer than the shortest hit fits in n bytes; a longer one is
    // measured first.
    qsizetype size = n;
    if (w > shortestHit) {
        qsizetype count = 0;
        const bool done = scanHits(
            utf8, matcher,
            [&](qsizetype, qsizetype length) {
                ++count;
                size += w - length;
            },
            progress);
        if (!done)
            return gaveUp();
        if (count == 0)
            return utf8.toByteArray();
        size = qMax(size, n);
    }
    PieceSink out(size);
    const qsizetype count = replaceHitsInto(utf8, matcher, withUtf8, out, progress);
    if (count < 0)
        return gaveUp();
    if (count == 0)
        return utf8.toByteArray();
    if (hits)
        *hits = count;
    return out.takeWhole();
}

} // namespace

namespace textsearch {

namespace {

// The fast routes, into one buffer or (into given) in pieces.
std::optional<QByteArray> asciiFolded(QByteArrayView utf8, const QString &what, const QString &with,
                                      const QLocale &locale, qsizetype *hits,
                                      const std::function<bool(qint64, qint64)> &progress,
                                      PieceSink *into)
{
    if (hits)
        *hits = 0;
    if (what.isEmpty() || hasLoneSurrogate(with))
        return std::nullopt;
    const CaseFolder folder(locale);
    QByteArray folded(what.size(), Qt::Uninitialized);
    bool needleBytes[128] = {};
    for (qsizetype k = 0; k < what.size(); ++k) {
        const char16_t f = folder.fold(what.at(k).unicode());
        if (f >= 0x80)
            return std::nullopt;
        folded[k] = static_cast<char>(f);
        needleBytes[f] = true;
    }
    unsigned char fold[256];
    for (int b = 0; b < 256; ++b) {
        const char16_t f = b < 0x80 ? folder.fold(char16_t(b)) : 0xFF;
        fold[b] = f < 0x80 ? static_cast<unsigned char>(f) : 0xFF;
    }
    if (!validUtf8(reinterpret_cast<const unsigned char *>(utf8.data()), utf8.size()))
        return std::nullopt;
    // A character past ASCII that folds into the search text would be a hit of other
    // byte lengths: such a text takes the general route.
    for (const auto &[c, f] : foldsBelow800(folder, locale)) {
        if (f < 0x80 && needleBytes[f] && utf8.indexOf(QString(QChar(c)).toUtf8()) >= 0)
            return std::nullopt;
    }

    const AsciiFoldMatcher matcher(fold, folded);
    return replaceHits(utf8, matcher, folded.size(), with, hits, progress, into);
}

std::optional<QByteArray> twoByteFolded(QByteArrayView utf8, const QString &what,
                                        const QString &with, const QLocale &locale, qsizetype *hits,
                                        const std::function<bool(qint64, qint64)> &progress,
                                        PieceSink *into)
{
    if (hits)
        *hits = 0;
    if (what.isEmpty() || hasLoneSurrogate(with))
        return std::nullopt;
    const CaseFolder folder(locale);
    std::vector<char16_t> folded(size_t(what.size()));
    std::vector<bool> inNeedle(0x800);
    for (qsizetype k = 0; k < what.size(); ++k) {
        const char16_t f = folder.fold(what.at(k).unicode());
        if (f >= 0x800)
            return std::nullopt;
        folded[size_t(k)] = f;
        inNeedle[f] = true;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    if (!validUtf8(p, utf8.size()))
        return std::nullopt;
    // A character of three bytes that folds into the search text would be a hit of other
    // byte lengths: such a text takes the general route.
    std::vector<bool> marked(0x10000);
    bool anyMarked = false;
    for (const auto &[c, f] : foldsBelow800(folder, locale)) {
        if (c >= 0x800 && inNeedle[f]) {
            marked[c] = true;
            anyMarked = true;
        }
    }
    if (anyMarked && holdsMarkedLongCharacter(p, utf8.size(), marked))
        return std::nullopt;
    const TwoByteFoldMatcher matcher(folder, folded);
    if (!matcher.usable())
        return std::nullopt;
    return replaceHits(utf8, matcher, what.size(), with, hits, progress, into);
}

} // namespace

std::optional<QByteArray> ReplaceAllAsciiFolded(QByteArrayView utf8, const QString &what,
                                                const QString &with, const QLocale &locale,
                                                qsizetype *hits,
                                                const std::function<bool(qint64, qint64)> &progress)
{
    return asciiFolded(utf8, what, with, locale, hits, progress, nullptr);
}

std::optional<QByteArray>
ReplaceAllTwoByteFolded(QByteArrayView utf8, const QString &what, const QString &with,
                        const QLocale &locale, qsizetype *hits,
                        const std::function<bool(qint64, qint64)> &progress)
{
    return twoByteFolded(utf8, what, with, locale, hits, progress, nullptr);
}

void prepareFolding(const QLocale &locale)
{
    foldsBelow800(CaseFolder(locale), locale);
}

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

namespace {

// ReplaceAllUtf8, into one buffer or (into given) in pieces: the result is then empty, and
// nothing reaches into when there is no occurrence.
QByteArray replaceAllUtf8(QByteArrayView utf8, const QString &what, const QString &with,
                          const QLocale &locale, qsizetype *hits,
                          const std::function<bool(qint64, qint64)> &progress, PieceSink *into)
{
    if (std::optional<QByteArray> fast = asciiFolded(utf8, what, with, locale, hits, progress,
                                                     into))
        return *std::move(fast);
    if (std::optional<QByteArray> fast = twoByteFolded(utf8, what, with, locale, hits, progress,
                                                       into))
        return *std::move(fast);
    const auto textRoute = [&] {
        QByteArray out = ReplaceAllText(utf8text::decode(utf8), what, with, locale, hits).toUtf8();
        if (!into)
            return out;
        if (hits && *hits > 0)
            into->append(out);
        return QByteArray();
    };
    if (hits)
        *hits = 0;
    if (what.isEmpty())
        return into ? QByteArray() : utf8.toByteArray();
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    // In pieces nothing can be taken back: bytes that are not valid UTF-8 are found first.
    if (hasLoneSurrogate(what) || hasLoneSurrogate(with) || (into && !validUtf8(p, n)))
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
    std::optional<PieceSink> own;
    PieceSink *out = into;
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
            if (!out)
                out = &own.emplace(n);
            out->append(reinterpret_cast<const char *>(p) + copied, start + byteAt[hit] - copied);
            out->append(withUtf8);
            ++count;
            copied = start + byteAt[hit + m];
            hit = matcher.indexIn(run, hit + m);
        }
        start = end;
        if (progress && !progress(start, n)) {
            if (hits)
                *hits = -1;
            return QByteArray();
        }
    }
    if (count == 0)
        return into ? QByteArray() : utf8.toByteArray();
    out->append(reinterpret_cast<const char *>(p) + copied, n - copied);
    if (hits)
        *hits = count;
    return into ? QByteArray() : own->takeWhole();
}

} // namespace

QByteArray ReplaceAllUtf8(QByteArrayView utf8, const QString &what, const QString &with,
                          const QLocale &locale, qsizetype *hits,
                          const std::function<bool(qint64, qint64)> &progress)
{
    return replaceAllUtf8(utf8, what, with, locale, hits, progress, nullptr);
}

qsizetype ReplaceAllUtf8Into(QByteArrayView utf8, const QString &what, const QString &with,
                             const QLocale &locale, PieceSink &into,
                             const std::function<bool(qint64, qint64)> &progress)
{
    qsizetype hits = 0;
    replaceAllUtf8(utf8, what, with, locale, &hits, progress, &into);
    into.finish();
    return hits;
}

bool OccursInUtf8(QByteArrayView utf8, const QString &what, const QLocale &locale)
{
    // A Replace All into a sink that keeps nothing: the first occurrence puts bytes in it
    // (the replacement is one byte), and the next progress report stops the run.
    PieceSink probe([](QByteArrayView) {});
    qsizetype hits = 0;
    replaceAllUtf8(
        utf8, what, QStringLiteral(" "), locale, &hits,
        [&probe](qint64, qint64) { return probe.size() == 0; }, &probe);
    return hits != 0 || probe.size() > 0;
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
