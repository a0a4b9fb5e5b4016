// Encoding detection: byte order marks, declarations as browsers find them, UTF-8, and
// letter statistics for the 8-bit Cyrillic code pages.
#include "encoding.h"
#include "encodingstats.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#ifdef TAGLOOM_HAVE_UCHARDET
#include <uchardet/uchardet.h>
#endif

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace encoding {

namespace {

using encoding_stats::kClasses;

// Bytes are handled as unsigned here because plain char may be signed: 0xE0 would then be negative
// and tests such as b >= 0x80 would fail.
inline const unsigned char *ubytes(QByteArrayView v)
{
    return reinterpret_cast<const unsigned char *>(v.data());
}

// ---- The HTML prescan ----

bool isSpace(unsigned char c)
{
    return c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D || c == 0x20;
}

bool isAsciiAlpha(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

unsigned char lower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 0x20) : c;
}

// Only the input is lower-cased, so word must be given in lower case. The length is checked first,
// so nothing at or past end is read.
bool startsWithNoCase(const unsigned char *p, const unsigned char *end, const char *word)
{
    const size_t len = std::strlen(word);
    if (size_t(end - p) < len)
        return false;
    for (size_t i = 0; i < len; ++i)
        if (lower(p[i]) != static_cast<unsigned char>(word[i]))
            return false;
    return true;
}

// A label found by the prescan, resolved; a declared UTF-16 in these ASCII-compatible
// bytes means UTF-8.
std::optional<Encoding> resolveDeclared(QByteArrayView label)
{
    if (QByteArrayView(label).trimmed().compare("x-user-defined", Qt::CaseInsensitive) == 0)
        return Encoding(Encoding::Windows1252);
    std::optional<Encoding> e = Encoding::fromLabel(label);
    // The declaration was itself read one byte a character, which text in UTF-16 would not allow.
    if (e && e->isUtf16())
        return Encoding(Encoding::Utf8);
    return e;
}

// One attribute as getAttribute() leaves it: name and value both lower-cased, so callers compare
// them with plain ==. The value is empty when the attribute has none.
struct Attribute {
    QByteArray name;
    QByteArray value;
};

// "Get an attribute": false when there is none (at '>' or the end of the input).
bool getAttribute(const unsigned char *&p, const unsigned char *end, Attribute &attr)
{
    // The caller passes the same Attribute again and again, so what the last call left must go
    // first.
    attr.name.clear();
    attr.value.clear();
    while (p < end && (isSpace(*p) || *p == '/'))
        ++p;
    // p stays on the '>': prescanMeta() steps over it itself.
    if (p >= end || *p == '>')
        return false;
    // The name.
    for (;;) {
        if (p >= end)
            return false;
        const unsigned char c = *p;
        // An '=' ends the name only once there is a name. As the first character it belongs to it:
        // "=a=b" gives the name "=a" and the value "b".
        if (c == '=' && !attr.name.isEmpty()) {
            ++p;
            goto value;
        }
        if (isSpace(c))
            break;
        // An attribute without a value. The '/' or '>' is not consumed; the next call skips the
        // one and stops at the other. At least one character of name has been read by now, so a
        // caller's loop moves on with each success.
        if (c == '/' || c == '>')
            return true;
        attr.name.append(char(lower(c)));
        ++p;
    }
    // Spaces may stand between the name and its '=', so "charset = x" is one attribute. If
    // something else follows them, the name had no value and p is already at the next attribute.
    while (p < end && isSpace(*p))
        ++p;
    if (p >= end)
        return false;
    if (*p != '=')
        return true;
    ++p;
value:
    while (p < end && isSpace(*p))
        ++p;
    if (p >= end)
        return false;
    // Inside quotes only the same quote ends the value, so '>' and spaces are part of it. A value
    // still open at the end of the input is no attribute at all.
    if (*p == '"' || *p == '\'') {
        const unsigned char quote = *p++;
        for (;;) {
            if (p >= end)
                return false;
            if (*p == quote) {
                ++p;
                return true;
            }
            attr.value.append(char(lower(*p++)));
        }
    }
    // "charset=>" is an attribute with an empty value; the '>' is left to end the tag.
    if (*p == '>')
        return true;
    attr.value.append(char(lower(*p++)));
    for (;;) {
        if (p >= end)
            return false;
        if (isSpace(*p) || *p == '>')
            return true;
        attr.value.append(char(lower(*p++)));
    }
}

// "Extracting a character encoding from a meta element" (the content attribute).
std::optional<QByteArray> charsetFromContent(const QByteArray &s)
{
    // Expects s in lower case, as getAttribute() makes it. In "text/html; charset=koi8-r" the word
    // is found at 11, the '=' at 18, and the label runs from 19 to the end: "koi8-r".
    qsizetype pos = 0;
    const qsizetype n = s.size();
    for (;;) {
        const qsizetype at = s.indexOf("charset", pos);
        if (at < 0)
            return std::nullopt;
        pos = at + 7;
        while (pos < n && isSpace(static_cast<unsigned char>(s[pos])))
            ++pos;
        // This "charset" was just a word in the text; the search goes on behind it for one
        // followed by '='.
        if (pos >= n || s[pos] != '=')
            continue;
        ++pos;
        while (pos < n && isSpace(static_cast<unsigned char>(s[pos])))
            ++pos;
        if (pos >= n)
            return std::nullopt;
        if (s[pos] == '"' || s[pos] == '\'') {
            const qsizetype close = s.indexOf(s[pos], pos + 1);
            // An opening quote without its partner gives no label, rather than the rest of the
            // string.
            if (close < 0)
                return std::nullopt;
            return s.mid(pos + 1, close - pos - 1);
        }
        qsizetype e = pos;
        while (e < n && !isSpace(static_cast<unsigned char>(s[e])) && s[e] != ';')
            ++e;
        return s.mid(pos, e - pos);
    }
}

// ---- UTF-8 validity on a sample ----

constexpr quint64 kHighBits = 0x8080808080808080ULL;

// Returns the first byte of 0x80 or above, or end when there is none. The wide loops stop before
// the block that holds such a byte, and the byte loop at the bottom finds its exact place.
const unsigned char *skipAscii(const unsigned char *p, const unsigned char *end)
{
#ifdef __SSE2__
    while (end - p >= 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 48));
        // The four vectors are ORed, then the mask collects the top bit of each byte: it is
        // nonzero when at least one of the 64 bytes is not ASCII.
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))))
            break;
        p += 64;
    }
#endif
    while (end - p >= 32) {
        quint64 w[4];
        // memcpy reads the words at whatever alignment p has; a cast to quint64 * would not be
        // allowed to.
        std::memcpy(w, p, 32);
        if ((w[0] | w[1] | w[2] | w[3]) & kHighBits)
            break;
        p += 32;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// Valid UTF-8 on [from, to), where 'to' moves on past the continuation bytes of a
// sequence it would cut.
bool validRange(const unsigned char *from, const unsigned char *to, const unsigned char *end)
{
    // A UTF-8 sequence has at most three continuation bytes, so three steps are enough to finish
    // one that began before 'to'. Without this a sound text would look broken wherever the sample
    // happens to end.
    for (int i = 0; i < 3 && to < end && (*to & 0xC0) == 0x80; ++i)
        ++to;
    return isValidUtf8(QByteArrayView(from, to - from));
}

// Sizes of the two stretches sampleUtf8() checks in a long input: 2 MiB from the first non-ASCII
// byte on, and the last 256 KiB.
constexpr qsizetype kUtf8Head = qsizetype(2) << 20;
constexpr qsizetype kUtf8Tail = qsizetype(256) << 10;

// Pure ASCII leaves both defaults: valid, but without a non-ASCII character. detectEncoding()
// needs the two apart, since ASCII confirms a declared UTF-8 but is no sign of UTF-8 by itself.
struct Utf8Sample {
    bool valid = true;
    bool nonAscii = false;
};

// Checks the stretch after the first non-ASCII byte and the end of the input.
Utf8Sample sampleUtf8(QByteArrayView bytes)
{
    Utf8Sample r;
    const unsigned char *s = ubytes(bytes);
    const unsigned char *end = s + bytes.size();
    const unsigned char *first = skipAscii(s, end);
    if (first == end)
        return r;
    r.nonAscii = true;
    // Up to 2.25 MiB is checked whole. Beyond that the head and the tail cannot overlap, and the
    // bytes between them are not looked at.
    if (end - first <= kUtf8Head + kUtf8Tail) {
        r.valid = validRange(first, end, end);
        return r;
    }
    r.valid = validRange(first, first + kUtf8Head, end);
    if (r.valid) {
        const unsigned char *tail = end - kUtf8Tail;
        // The tail may start in the middle of a character. Up to three continuation bytes are
        // passed over so that its rest is not counted as an error.
        for (int i = 0; i < 3 && (*tail & 0xC0) == 0x80; ++i)
            ++tail;
        r.valid = validRange(tail, end, end);
    }
    return r;
}

// ---- Letter statistics ----

struct Classified {
    // For one code page, indexed by byte: the class of the character the byte decodes to, and
    // whether that is a capital.
    unsigned char cls[256];
    unsigned char upper[256];
};

// The class of a character, with upper set from the table. ASCII is answered without the table and
// always gets upper 0, capital Latin letters too. A character the table lacks is kOdd. charClasses
// must stay sorted by ch, or the binary search misses entries.
unsigned char classOf(char16_t u, unsigned char &upper)
{
    upper = 0;
    if (u < 0x80) {
        return isAsciiAlpha(static_cast<unsigned char>(u)) ? encoding_stats::kLatin
                                                           : encoding_stats::kSeparator;
    }
    const auto *b = encoding_stats::charClasses;
    const auto *e = b + encoding_stats::charClassCount;
    const auto *it = std::lower_bound(b, e, u, [](const encoding_stats::CharClass &c, char16_t v) {
        return c.ch < v;
    });
    if (it == e || it->ch != u)
        return encoding_stats::kOdd;
    upper = it->upper;
    return it->cls;
}

// The tables are built on the first call and kept; initialising a function's static is thread-safe
// in C++11 and later. Page i is entry i of Encoding::cyrillicCodePages(), and
// guessCyrillicCodePage() uses its winning index in that list again, so the order must be the same
// in both and the list must hold six pages.
const std::array<Classified, 6> &classifiedPages()
{
    static const std::array<Classified, 6> pages = [] {
        std::array<Classified, 6> p{};
        const QList<Encoding> list = Encoding::cyrillicCodePages();
        for (int i = 0; i < 6; ++i)
            for (int b = 0; b < 256; ++b)
                p[i].cls[b] = classOf(list[i].decodeByte(static_cast<unsigned char>(b)),
                                      p[i].upper[b]);
        return p;
    }();
    return pages;
}

// Relies on the order of the class constants: the letters lie together from kFirstLetter up to,
// but not including, kOpenQuote.
bool isLetterClass(unsigned char c)
{
    return c >= encoding_stats::kFirstLetter && c < encoding_stats::kOpenQuote;
}

// The statistics stop at whichever comes first: 4096 non-ASCII bytes or 256 KiB of text. The
// second limit bounds the work on text that is nearly all ASCII.
constexpr int kSampleHighBytes = 4096;
constexpr qsizetype kSampleSpan = qsizetype(256) << 10;
// Below this mean log-probability per non-ASCII byte, no code page fits.
constexpr float kFitThreshold = -5.0f;
// The part of the non-ASCII bytes that must be letters in the winning code page.
constexpr float kMinLetterShare = 0.6f;

/** Letters where Windows-1251 and Mac Cyrillic part: a capital that starts a word and goes
 *  on in small letters (0xE0..0xFE in both) sits at 0xC0..0xDF in Windows-1251, where Mac
 *  Cyrillic has signs (and "я" at 0xDF), and at 0x80..0x9F in Mac Cyrillic; "я" after a small letter is 0xFF
 *  in Windows-1251 and 0xDF in Mac Cyrillic. */
struct CapitalEvidence {
    int windows = 0;
    int mac = 0;
};

// Counts over [p, stop); s is the start of the whole text, so the byte before p can be looked at
// too. After a space, 0xCF 0xF0 counts for Windows-1251 and 0x8F 0xF0 for Mac Cyrillic: both are
// the same capital and small letter, each in its own code page.
CapitalEvidence capitalEvidence(const unsigned char *s, const unsigned char *p,
                                const unsigned char *stop)
{
    CapitalEvidence e;
    auto isSmall = [](unsigned char c) { return c >= 0xE0 && c <= 0xFE; };
    for (; p < stop; ++p) {
        const unsigned char b = *p;
        if (b < 0x80)
            continue;
        const unsigned char prev = p > s ? p[-1] : ' ';
        const bool next = p + 1 < stop && isSmall(p[1]);
        // Only an ASCII byte that is no letter opens a word here. A non-ASCII sign, such as a
        // typographic quote, does not, because its meaning depends on the very code page in
        // question.
        const bool wordStart = prev < 0x80 && !isAsciiAlpha(prev);
        if (wordStart && next) {
            // 0xDF passed over: a word may start with Mac Cyrillic's small "я" there.
            if (b >= 0xC0 && b <= 0xDE)
                ++e.windows;
            else if (b <= 0x9F)
                ++e.mac;
        } else if (isSmall(prev)) {
            if (b == 0xFF)
                ++e.windows;
            else if (b == 0xDF)
                ++e.mac;
        }
    }
    return e;
}

} // namespace

std::optional<Encoding> prescanMeta(QByteArrayView bytes)
{
    const unsigned char *p = ubytes(bytes);
    // All reading below stops at this end, so a tag that crosses the first 1024 bytes is seen only
    // up to there.
    const unsigned char *end = p + qMin<qsizetype>(bytes.size(), 1024);
    Attribute attr;
    while (p < end) {
        if (startsWithNoCase(p, end, "<!--")) {
            // To the '>' of the first "-->" after "<!".
            const unsigned char *q = p + 2;
            // The search starts at the comment's own dashes, so "<!-->" is already a whole
            // comment.
            while (q + 2 < end && !(q[0] == '-' && q[1] == '-' && q[2] == '>'))
                ++q;
            if (q + 2 >= end)
                return std::nullopt;
            p = q + 3;
            continue;
        }
        // The character after the name is tested so that a longer name, "<metadata" for one, is
        // not taken for a meta.
        if (startsWithNoCase(p, end, "<meta") && p + 5 < end && (isSpace(p[5]) || p[5] == '/')) {
            p += 5;
            QList<QByteArray> seen;
            bool gotPragma = false;
            int needPragma = -1; // unknown, false, true
            std::optional<QByteArray> charset;
            while (getAttribute(p, end, attr)) {
                // Of attributes with the same name the first counts.
                if (seen.contains(attr.name))
                    continue;
                seen << attr.name;
                if (attr.name == "http-equiv") {
                    if (attr.value == "content-type")
                        gotPragma = true;
                } else if (attr.name == "content") {
                    // A content attribute gives a charset only while there is none, whereas a
                    // charset attribute below replaces one from content. So charset wins in
                    // whichever order the two stand.
                    if (!charset) {
                        if (std::optional<QByteArray> c = charsetFromContent(attr.value)) {
                            charset = c;
                            needPragma = 1;
                        }
                    }
                } else if (attr.name == "charset") {
                    charset = attr.value;
                    needPragma = 0;
                }
            }
            // A label from content counts only with http-equiv="content-type" in the same tag; one
            // from a charset attribute needs nothing more. This waits for the end of the tag
            // because http-equiv may come after content.
            if (needPragma < 0 || (needPragma == 1 && !gotPragma) || !charset)
                continue;
            // An unknown label does not end the scan: a later meta may still declare a known one.
            if (std::optional<Encoding> e = resolveDeclared(*charset))
                return e;
            continue;
        }
        if (*p == '<' && p + 1 < end
            && (isAsciiAlpha(p[1]) || (p[1] == '/' && p + 2 < end && isAsciiAlpha(p[2])))) {
            // Any other tag: past its name and attributes.
            while (p < end && !isSpace(*p) && *p != '>')
                ++p;
            // The attributes are read, not searched for '>', because a quoted value may hold one,
            // or even the text of a meta: title="<meta charset=koi8-r>" must not count.
            while (getAttribute(p, end, attr)) {
            }
            if (p < end)
                ++p;
            continue;
        }
        if (startsWithNoCase(p, end, "<!") || startsWithNoCase(p, end, "</")
            || startsWithNoCase(p, end, "<?")) {
            // Doctypes, processing instructions and "</" without a letter after it end at the next
            // '>'. An XML declaration is passed over here too; xmlDeclaration() reads it.
            const void *gt = std::memchr(p + 2, '>', size_t(end - p - 2));
            if (!gt)
                return std::nullopt;
            p = static_cast<const unsigned char *>(gt) + 1;
            continue;
        }
        ++p;
    }
    return std::nullopt;
}

namespace {

// <?xml ... encoding="label" ... ?> at the very start.
std::optional<Encoding> xmlDeclaration(QByteArrayView bytes)
{
    // Matched exactly, in lower case and from the first byte on: a space before it is enough for
    // it not to count.
    if (!bytes.startsWith("<?xml"))
        return std::nullopt;
    const QByteArrayView head = bytes.first(qMin<qsizetype>(bytes.size(), 1024));
    const qsizetype close = head.indexOf(QByteArrayView("?>"));
    if (close < 0)
        return std::nullopt;
    // Only the part before "?>" is searched, so the word "encoding" in the document itself is
    // never taken for the declaration's.
    const QByteArrayView decl = head.first(close);
    qsizetype pos = decl.indexOf(QByteArrayView("encoding"));
    if (pos < 0)
        return std::nullopt;
    pos += 8;
    while (pos < decl.size() && static_cast<unsigned char>(decl[pos]) <= 0x20)
        ++pos;
    if (pos >= decl.size() || decl[pos] != '=')
        return std::nullopt;
    ++pos;
    while (pos < decl.size() && static_cast<unsigned char>(decl[pos]) <= 0x20)
        ++pos;
    if (pos >= decl.size() || (decl[pos] != '"' && decl[pos] != '\''))
        return std::nullopt;
    const char quote = decl[pos++];
    const qsizetype endQuote = decl.indexOf(quote, pos);
    if (endQuote < 0)
        return std::nullopt;
    const QByteArrayView label = decl.sliced(pos, endQuote - pos);
    // A space or control character inside the quotes makes the label invalid as a whole; it is not
    // trimmed.
    for (char c : label)
        if (static_cast<unsigned char>(c) <= 0x20)
            return std::nullopt;
    return resolveDeclared(label);
}

// @charset "label"; at the very start of a stylesheet.
std::optional<Encoding> cssCharset(QByteArrayView bytes)
{
    // The ten bytes must match exactly, with one space and a double quote; the label starts at
    // offset 10.
    if (!bytes.startsWith("@charset \""))
        return std::nullopt;
    const QByteArrayView head = bytes.first(qMin<qsizetype>(bytes.size(), 1024));
    const qsizetype close = head.indexOf(QByteArrayView("\";"), 10);
    if (close < 0)
        return std::nullopt;
    const QByteArrayView label = head.sliced(10, close - 10);
    // The search above looks for a quote directly followed by ';', so it can run past an earlier
    // closing quote. A quote within the label shows that it did.
    if (label.contains('"'))
        return std::nullopt;
    return resolveDeclared(label);
}

} // namespace

std::optional<Encoding> declaredEncoding(QByteArrayView bytes)
{
    // The order decides between two declarations: a meta in the first 1024 bytes goes before the
    // XML declaration.
    if (std::optional<Encoding> e = cssCharset(bytes))
        return e;
    if (std::optional<Encoding> e = prescanMeta(bytes))
        return e;
    return xmlDeclaration(bytes);
}

// Reads the same bytes through all six code pages at once and adds up, for each page and language,
// log-probabilities of neighbouring character classes and of letter case. The page with the
// highest sum wins if it also passes the two thresholds.
std::optional<Encoding> guessCyrillicCodePage(QByteArrayView bytes)
{
    const unsigned char *s = ubytes(bytes);
    const unsigned char *end = s + bytes.size();
    const unsigned char *first = skipAscii(s, end);
    if (first == end)
        return std::nullopt;
    // A little context before the first non-ASCII byte: the word it starts in.
    const unsigned char *p = first - qMin<qsizetype>(first - s, 16);
    const unsigned char *stop = p + qMin<qsizetype>(end - p, kSampleSpan);

    const auto &pages = classifiedPages();
    using encoding_stats::models;
    // score[e][l] is the sum for code page e and language l; letters[e] counts the non-ASCII bytes
    // that are letters in page e.
    float score[6][encoding_stats::kLanguages] = {};
    int letters[6] = {};
    unsigned char prevCls[6];
    unsigned char prevCase[6] = {};
    bool sentenceStart[6];
    std::fill(std::begin(prevCls), std::end(prevCls), encoding_stats::kSeparator);
    // A sentence is taken to start here only when the sample begins at the very start of the text;
    // otherwise the 16 bytes of context may begin in mid-sentence.
    std::fill(std::begin(sentenceStart), std::end(sentenceStart), p == s);
    bool prevHigh = false;
    int high = 0;
    for (; p < stop && high < kSampleHighBytes; ++p) {
        const unsigned char b = *p;
        const bool isHigh = b >= 0x80;
        const bool sentenceEnd = b == '.' || b == '!' || b == '?';
        high += isHigh;
        for (int e = 0; e < 6; ++e) {
            const unsigned char cls = pages[e].cls[b];
            sentenceStart[e] = sentenceStart[e] || sentenceEnd;
            // A run of separators counts as one, so indentation and digits add nothing.
            // sentenceStart stays set across it, which carries it from a full stop over the spaces
            // to the next word.
            if (cls == encoding_stats::kSeparator && prevCls[e] == encoding_stats::kSeparator)
                continue;
            const bool letter = isLetterClass(cls);
            // Only pairs with a non-ASCII byte are scored. ASCII reads the same in all six pages,
            // so other pairs could not tell them apart and would only shift the mean.
            if (isHigh || prevHigh) {
                // Row of the letterCase table: 0 after a character that is no letter, 1 after a
                // small letter, 2 after a capital, 3 at the start of a sentence.
                const int state = sentenceStart[e] ? 3 : prevCase[e];
                for (int l = 0; l < encoding_stats::kLanguages; ++l) {
                    float v = models[l].pair[prevCls[e]][cls];
                    if (letter)
                        v += models[l].letterCase[state][pages[e].upper[b]];
                    score[e][l] += v;
                }
                letters[e] += letter && isHigh;
            }
            prevCls[e] = cls;
            prevCase[e] = letter ? (pages[e].upper[b] ? 2 : 1) : 0;
            if (cls != encoding_stats::kSeparator)
                sentenceStart[e] = false;
        }
        prevHigh = isHigh;
    }
    int best = -1;
    float bestScore = 0;
    for (int e = 0; e < 6; ++e) {
        // A page is judged by its best language alone; which language that was is not reported.
        const float top = *std::max_element(std::begin(score[e]), std::end(score[e]));
        if (best < 0 || top > bestScore) {
            best = e;
            bestScore = top;
        }
    }
    // Both tests are relative to the number of non-ASCII bytes. With 100 of them, 70 letters and a
    // sum of -400 (mean -4) pass; 50 letters, or a sum of -600 (mean -6), give no answer.
    if (high == 0 || letters[best] < kMinLetterShare * high || bestScore / high < kFitThreshold)
        return std::nullopt;
    const Encoding guess = Encoding::cyrillicCodePages()[best];
    // Mac Cyrillic is rare on the web: it wins over Windows-1251 only where its capitals
    // outweigh Windows-1251's, so a short text of a few words is not taken for it.
    if (guess == Encoding::MacCyrillic) {
        // Starts at the first non-ASCII byte, as ASCII gives no evidence, and runs to the end of
        // the 256 KiB span even where the scoring stopped earlier at its 4096 bytes. Equal counts
        // leave the statistics' answer as it is.
        const CapitalEvidence e = capitalEvidence(s, first, stop);
        if (e.windows > e.mac)
            return Encoding(Encoding::Windows1251);
    }
    return guess;
}

namespace {
// Fewer non-ASCII bytes than this tell uchardet too little: a word or two of Cyrillic in a
// snippet would come out as Windows-1252.
constexpr int kUniversalMinHighBytes = 8;

// Whether at least count non-ASCII bytes lie in the first 256 KiB, the stretch universalGuess()
// passes on. count must be 1 or more: it is counted down and compared with 0.
bool hasHighBytes(QByteArrayView bytes, int count)
{
    const QByteArrayView sample = bytes.first(qMin(bytes.size(), kSampleSpan));
    for (char c : sample)
        if (static_cast<unsigned char>(c) >= 0x80 && --count == 0)
            return true;
    return false;
}
} // namespace

std::optional<Encoding> universalGuess(QByteArrayView bytes)
{
#ifdef TAGLOOM_HAVE_UCHARDET
    // The first 256 KiB tell as much as the whole.
    const QByteArrayView sample = bytes.first(qMin(bytes.size(), kSampleSpan));
    // The detector is a C handle; the deleter frees it on every way out of the function.
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(
        uchardet_new(), uchardet_delete);
    if (!detector
        || uchardet_handle_data(detector.get(), sample.data(), size_t(sample.size())) != 0)
        return std::nullopt;
    // Tells uchardet that the input is complete; it settles its answer here, so this must come
    // before the charset is asked for.
    uchardet_data_end(detector.get());
    const char *name = uchardet_get_charset(detector.get());
    // An empty name is uchardet's way of saying it found nothing.
    if (!name || !*name)
        return std::nullopt;
    const QByteArrayView label(name);
    // uchardet names ISO-8859-1 for Latin text that browsers read as Windows-1252.
    if (std::optional<Encoding> e = Encoding::fromLabel(label))
        return e;
    return Encoding::byName(QString::fromLatin1(name));
#else
    Q_UNUSED(bytes);
    return std::nullopt;
#endif
}

Detection detectEncoding(QByteArrayView bytes, Encoding defaultEncoding)
{
    // A mark goes before everything else, even a declaration that says otherwise.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {Encoding::Utf8Bom, How::Bom};
    if (bytes.startsWith("\xFF\xFE"))
        return {Encoding::Utf16Le, How::Bom};
    if (bytes.startsWith("\xFE\xFF"))
        return {Encoding::Utf16Be, How::Bom};

    // Filled at most once: the sample taken to check a declared UTF-8 is used again for the steps
    // below.
    std::optional<Utf8Sample> utf8;
    if (std::optional<Encoding> declared = declaredEncoding(bytes)) {
        // A declared encoding other than UTF-8 is taken at its word, without a look at the text.
        // UTF-8 can be checked, and when the check fails the declaration is dropped and detection
        // goes on.
        if (!declared->isUtf8())
            return {*declared, How::Declaration};
        utf8 = sampleUtf8(bytes);
        if (utf8->valid)
            return {*declared, How::Declaration};
    }
    if (!utf8)
        utf8 = sampleUtf8(bytes);
    if (utf8->valid && utf8->nonAscii)
        return {Encoding::Utf8, How::ValidUtf8};
    // Pure ASCII skips both guesses and gets the default, since it holds nothing to tell the
    // encodings apart.
    if (utf8->nonAscii) {
        if (std::optional<Encoding> guess = guessCyrillicCodePage(bytes))
            return {*guess, How::Statistics};
        // Not Cyrillic: uchardet knows the other scripts, given a few letters to go on.
        // Its UTF-8 is passed over (the bytes are not valid UTF-8, checked above), and so
        // is a Cyrillic code page: the statistics above found none fits.
        if (hasHighBytes(bytes, kUniversalMinHighBytes)) {
            if (std::optional<Encoding> guess = universalGuess(bytes)) {
                if (!guess->isUtf8() && !Encoding::cyrillicCodePages().contains(*guess))
                    return {*guess, How::Universal};
            }
        }
    }
    // Reached by ASCII text without a declaration that counts, and by text for which each of the
    // guesses above failed or was passed over.
    return {defaultEncoding, How::Default};
}

} // namespace encoding
