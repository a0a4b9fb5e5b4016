/*
 * Converts text between the bytes of a file and two in-memory forms, UTF-16 and UTF-8. The public
 * methods of Encoding branch by kind: UTF-8, UTF-16, an 8-bit page from singleByte(), or an entry
 * of encoding_external. The built-in UTF decoders keep a byte they cannot read as an escape,
 * U+EF00 plus the byte, and the UTF encoders write that byte again. The built-in encoders put '?'
 * for what they cannot write and report the first such position through noteBad(). The File
 * methods add or strip the byte order mark around this, and the functions at the end deal with
 * line ends and the chooser's list.
 */
#include "encoding.h"
#include "codepage.h"
#include "codepagetables.h"
#include "encodingexternal.h"
#include "encodingtables.h"
#include "utf8text.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <sys/mman.h>

namespace {

// One 8-bit code page: the 256 characters, their UTF-8, and the way back.
struct SingleByte {
    char16_t toUnicode[256];
    unsigned char utf8[256][4]; // padded to 4 so a decode copies one word per byte
    unsigned char utf8Length[256];
    int maxUtf8Length = 1; // of any byte's character
    // Byte of each BMP character; 0 means none (U+0000 is byte 0).
    std::unique_ptr<unsigned char[]> fromUnicode;
    // Byte of each two-byte UTF-8 sequence, at ((lead & 0x3F) << 8) | second byte, for a
    // lead of 0xC0 or more; -1 for none (no such sequence, or no byte for its character).
    std::unique_ptr<short[]> fromPair;

    // upper must point to 128 characters, those of bytes 0x80 to 0xFF; the lower half of a page is
    // taken to be ASCII.
    explicit SingleByte(const char16_t *upper)
        : fromUnicode(new unsigned char[0x10000]()), fromPair(new short[0x4000])
    {
        // 0x4000 slots are 64 lead values times 256 second bytes, so two bytes taken from anywhere
        // give an index inside the array, and those that form no letter of this page read -1.
        std::fill(fromPair.get(), fromPair.get() + 0x4000, short(-1));
        for (int b = 0; b < 256; ++b) {
            const char16_t u = b < 0x80 ? char16_t(b) : upper[b - 0x80];
            toUnicode[b] = u;
            // Should two bytes of a page share a character, the higher byte wins; the loop that
            // fills fromPair runs in the same order, so both ways back agree.
            fromUnicode[u] = static_cast<unsigned char>(b);
            std::memset(utf8[b], 0, 4);
            if (u < 0x80) {
                utf8[b][0] = static_cast<unsigned char>(u);
                utf8Length[b] = 1;
            } else if (u < 0x800) {
                utf8[b][0] = static_cast<unsigned char>(0xC0 | (u >> 6));
                utf8[b][1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
                utf8Length[b] = 2;
            } else {
                // Three bytes are the most a table entry can need, since a char16_t ends at
                // U+FFFF. U+2014 becomes E2 80 94.
                utf8[b][0] = static_cast<unsigned char>(0xE0 | (u >> 12));
                utf8[b][1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
                utf8[b][2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
                utf8Length[b] = 3;
            }
            maxUtf8Length = std::max(maxUtf8Length, int(utf8Length[b]));
        }
        // In windows-1251 byte 0xC0 is U+0410, in UTF-8 D0 90; its slot is ((0xD0 & 0x3F) << 8) |
        // 0x90 = 0x1090, which then holds 0xC0.
        for (int b = 0; b < 256; ++b)
            if (utf8Length[b] == 2)
                fromPair[((utf8[b][0] & 0x3F) << 8) | utf8[b][1]] = short(b);
    }
    // The byte for a BMP character, or -1.
    int byteFor(char16_t u) const
    {
        const unsigned char b = fromUnicode[u];
        return (b != 0 || u == 0) ? b : -1;
    }
};

// The name must match exactly, case included; an unknown name gives null. It is called while
// singleByte() builds its pages, so the linear search costs nothing later.
const char16_t *suiteTable(const char *name)
{
    for (int i = 0; i < codepage_tables::count; ++i)
        if (std::strcmp(codepage_tables::all[i].name, name) == 0)
            return codepage_tables::all[i].upper;
    return nullptr;
}

// All pages are built together on the first call and live until the program ends, so the pointer
// may be kept. An id without an 8-bit page (UTF-8, UTF-16) gives null. The id is used as an index
// without a check, so callers have to rule out external encodings first.
const SingleByte *singleByte(Encoding::Id id)
{
    static const std::array<std::unique_ptr<SingleByte>, Encoding::kCount> pages = [] {
        std::array<std::unique_ptr<SingleByte>, Encoding::kCount> p;
        p[Encoding::Windows1251] = std::make_unique<SingleByte>(suiteTable("windows-1251"));
        p[Encoding::Koi8R] = std::make_unique<SingleByte>(suiteTable("koi8-r"));
        p[Encoding::Windows1252] = std::make_unique<SingleByte>(suiteTable("windows-1252"));
        p[Encoding::Iso8859_1] = std::make_unique<SingleByte>(suiteTable("iso-8859-1"));
        p[Encoding::Koi8U] = std::make_unique<SingleByte>(encoding_tables::koi8_u);
        p[Encoding::Ibm866] = std::make_unique<SingleByte>(encoding_tables::ibm866);
        p[Encoding::Iso8859_5] = std::make_unique<SingleByte>(encoding_tables::iso_8859_5);
        p[Encoding::MacCyrillic] = std::make_unique<SingleByte>(encoding_tables::mac_cyrillic);
        return p;
    }();
    return pages[id].get();
}

struct Names {
    const char *key;
    const char *display;
};
// Indexed by Encoding::Id: the rows must stay in the order of its enumerators. The key is what
// name() returns and byName() looks for; the display text is the source string handed to the
// translator.
constexpr Names kNames[Encoding::kCount] = {
    {"utf-8", "UTF-8"},
    {"utf-8-bom", QT_TRANSLATE_NOOP("Encoding", "UTF-8 with BOM")},
    {"utf-16le", "UTF-16 LE"},
    {"utf-16be", "UTF-16 BE"},
    {"windows-1251", "Windows-1251"},
    {"koi8-r", "KOI8-R"},
    {"koi8-u", "KOI8-U"},
    {"ibm866", "IBM866 (DOS)"},
    {"iso-8859-5", "ISO-8859-5"},
    {"x-mac-cyrillic", QT_TRANSLATE_NOOP("Encoding", "Mac Cyrillic")},
    {"windows-1252", "Windows-1252"},
    {"iso-8859-1", "ISO-8859-1"},
};

// The WHATWG label table, for the encodings the suite supports.
struct Label {
    const char *label;
    Encoding::Id id;
};
// fromLabel() lower-cases its input and compares with strcmp(), so an entry with a capital letter
// would never match. Labels such as "iso-8859-1" and "ascii" lead to Windows-1252 here, as the web
// standard has it, and not to Iso8859_1.
constexpr Label kLabels[] = {
    {"unicode-1-1-utf-8", Encoding::Utf8},
    {"unicode11utf8", Encoding::Utf8},
    {"unicode20utf8", Encoding::Utf8},
    {"utf-8", Encoding::Utf8},
    {"utf8", Encoding::Utf8},
    {"x-unicode20utf8", Encoding::Utf8},
    {"866", Encoding::Ibm866},
    {"cp866", Encoding::Ibm866},
    {"csibm866", Encoding::Ibm866},
    {"ibm866", Encoding::Ibm866},
    {"csisolatincyrillic", Encoding::Iso8859_5},
    {"cyrillic", Encoding::Iso8859_5},
    {"iso-8859-5", Encoding::Iso8859_5},
    {"iso-ir-144", Encoding::Iso8859_5},
    {"iso8859-5", Encoding::Iso8859_5},
    {"iso88595", Encoding::Iso8859_5},
    {"iso_8859-5", Encoding::Iso8859_5},
    {"iso_8859-5:1988", Encoding::Iso8859_5},
    {"cskoi8r", Encoding::Koi8R},
    {"koi", Encoding::Koi8R},
    {"koi8", Encoding::Koi8R},
    {"koi8-r", Encoding::Koi8R},
    {"koi8_r", Encoding::Koi8R},
    {"koi8-ru", Encoding::Koi8U},
    {"koi8-u", Encoding::Koi8U},
    {"cp1251", Encoding::Windows1251},
    {"windows-1251", Encoding::Windows1251},
    {"x-cp1251", Encoding::Windows1251},
    {"ansi_x3.4-1968", Encoding::Windows1252},
    {"ascii", Encoding::Windows1252},
    {"cp1252", Encoding::Windows1252},
    {"cp819", Encoding::Windows1252},
    {"csisolatin1", Encoding::Windows1252},
    {"ibm819", Encoding::Windows1252},
    {"iso-8859-1", Encoding::Windows1252},
    {"iso-ir-100", Encoding::Windows1252},
    {"iso8859-1", Encoding::Windows1252},
    {"iso88591", Encoding::Windows1252},
    {"iso_8859-1", Encoding::Windows1252},
    {"iso_8859-1:1987", Encoding::Windows1252},
    {"l1", Encoding::Windows1252},
    {"latin1", Encoding::Windows1252},
    {"us-ascii", Encoding::Windows1252},
    {"windows-1252", Encoding::Windows1252},
    {"x-cp1252", Encoding::Windows1252},
    {"x-mac-cyrillic", Encoding::MacCyrillic},
    {"x-mac-ukrainian", Encoding::MacCyrillic},
    {"unicodefffe", Encoding::Utf16Be},
    {"utf-16be", Encoding::Utf16Be},
    {"csunicode", Encoding::Utf16Le},
    {"iso-10646-ucs-2", Encoding::Utf16Le},
    {"ucs-2", Encoding::Utf16Le},
    {"unicode", Encoding::Utf16Le},
    {"unicodefeff", Encoding::Utf16Le},
    {"utf-16", Encoding::Utf16Le},
    {"utf-16le", Encoding::Utf16Le},
};

bool isAsciiWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Trimmed, ASCII-lower-cased label; false when it cannot be one (too long, not ASCII).
bool normaliseLabel(QByteArrayView label, char *out, qsizetype cap, qsizetype &len)
{
    qsizetype b = 0, e = label.size();
    while (b < e && isAsciiWhitespace(label[b]))
        ++b;
    while (e > b && isAsciiWhitespace(label[e - 1]))
        --e;
    // The result and its closing zero must both fit, so a buffer of 32 takes labels of up to 31
    // characters. An empty or all-blank label fails too.
    if (e - b >= cap || e == b)
        return false;
    for (qsizetype i = b; i < e; ++i) {
        char c = label[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        out[i - b] = c;
    }
    len = e - b;
    // The zero is for the strcmp() in fromLabel(); len does not count it.
    out[len] = 0;
    return true;
}

// ---- UTF-8 ----

// Length of the valid sequence at p (1..4), or 0 when the byte at p starts none.
inline int utf8Sequence(const unsigned char *p, const unsigned char *end, char32_t &cp)
{
    // The caller guarantees p < end. cp is set only when the result is not 0.
    const unsigned char b0 = p[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    const qsizetype left = end - p;
    auto cont = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    // C0 and C1 are no leads: they could only spell ASCII characters in two bytes. D0 90 gives
    // (0x10 << 6) | 0x10 = U+0410.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (left < 2 || !cont(p[1]))
            return 0;
        cp = (char32_t(b0 & 0x1F) << 6) | (p[1] & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3)
            return 0;
        const unsigned char b1 = p[1];
        // After E0 a second byte below A0 would spell a character under U+0800, which has a
        // shorter form; after ED one above 9F would give a surrogate, D800 to DFFF.
        const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
        if (b1 < lo || b1 > hi || !cont(p[2]))
            return 0;
        cp = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | (p[2] & 0x3F);
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4)
            return 0;
        const unsigned char b1 = p[1];
        // After F0 the lower limit of 90 keeps out characters under U+10000, which have shorter
        // forms; after F4 the upper limit of 8F keeps the result within U+10FFFF.
        const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
        if (b1 < lo || b1 > hi || !cont(p[2]) || !cont(p[3]))
            return 0;
        cp = (char32_t(b0 & 0x07) << 18) | (char32_t(b1 & 0x3F) << 12)
           | (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
        return 4;
    }
    // Reached by a stray continuation byte (80 to BF), by C0 and C1, and by F5 to FF.
    return 0;
}

// The top bit of each of eight bytes: a word that shares no bit with it is all ASCII.
constexpr quint64 kHighBits = 0x8080808080808080ULL;

// A large buffer about to be filled is taken in huge pages where the system offers them:
// a few faults instead of one per 4 KB page.
void adviseHugePages(void *data, qsizetype size)
{
#ifdef MADV_HUGEPAGE
    // Huge pages of 2 MB are assumed, and a buffer under 8 MB is left alone.
    constexpr quintptr kHuge = quintptr(2) << 20;
    if (size < qsizetype(4 * kHuge))
        return;
    // The start is rounded up and the end down, so that the advice covers whole huge pages inside
    // the buffer and no neighbour's memory. A buffer of 9 MB that begins at 3 MB gives 4 MB to 12
    // MB.
    const quintptr from = (reinterpret_cast<quintptr>(data) + kHuge - 1) & ~(kHuge - 1);
    const quintptr to = (reinterpret_cast<quintptr>(data) + quintptr(size)) & ~(kHuge - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

// Bytes of ASCII from p on (a multiple of 16 where SSE2 is there, else of 8).
inline qsizetype asciiRun(const unsigned char *p, const unsigned char *end)
{
    // Whole blocks alone count: of 20 ASCII bytes the SSE2 loop reports 16, and of 10 it reports
    // 0. A result of 0 therefore does not mean that p holds a high byte, and callers must take the
    // remaining bytes one by one.
    const unsigned char *q = p;
#ifdef __SSE2__
    while (end - q >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        if (_mm_movemask_epi8(v))
            break;
        q += 16;
    }
#else
    while (end - q >= 8) {
        quint64 w;
        std::memcpy(&w, q, 8);
        if (w & kHighBits)
            break;
        q += 8;
    }
#endif
    return q - p;
}

#ifdef __SSE2__
// Stores the sixteen bytes at p to d (room for sixteen) and moves both past the ASCII
// before the first high byte among them; true when all sixteen were ASCII.
inline bool copyAsciiBlock(const unsigned char *&p, unsigned char *&d)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const unsigned high = unsigned(_mm_movemask_epi8(v));
    // The whole block is stored, high bytes included. Those land past the new d, where the next
    // output overwrites them or the final truncate cuts them off.
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), v);
    // __builtin_ctz is undefined for 0, hence the test. For "abc" followed by D0 the lowest set
    // bit is 3, so both pointers move by 3 and the result is false.
    const int ascii = high ? __builtin_ctz(high) : 16;
    d += ascii;
    p += ascii;
    return ascii == 16;
}
#endif

// Widens n ASCII bytes to UTF-16.
inline void widenAscii(const unsigned char *s, qsizetype n, char16_t *d)
{
    qsizetype i = 0;
#ifdef __SSE2__
    // Interleaving with zero bytes turns each ASCII byte into a little-endian unit: sixteen bytes
    // become two stores of eight units.
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    // Takes the last units that fill no block, or everything where SSE2 is missing.
    for (; i < n; ++i)
        d[i] = s[i];
}

// Offset of the first byte of an invalid sequence, or -1.
qsizetype firstInvalidUtf8(const unsigned char *s, qsizetype n)
{
    const unsigned char *p = s;
    const unsigned char *end = s + n;
#ifdef __SSE2__
    const __m128i c2 = _mm_set1_epi8(char(0xC2));
    const __m128i span = _mm_set1_epi8(0x1D);
    const __m128i topBits = _mm_set1_epi8(char(0xC0));
    const __m128i contBits = _mm_set1_epi8(char(0x80));
#endif
    while (p < end) {
#ifdef __SSE2__
        // Blocks of sixteen bytes of ASCII and two-byte sequences (Cyrillic, Latin-1) are
        // checked at once: every byte >= 0x80 is a lead C2..DF or a continuation, and
        // each continuation follows a lead.
        unsigned carry = 0; // a lead ended the previous block
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const unsigned high = unsigned(_mm_movemask_epi8(v));
            if (!high && !carry) {
                p += 16;
                continue;
            }
            // The subtraction wraps, so x is at most 1D exactly for bytes C2 to DF; the unsigned
            // minimum with 1D then equals x for those leads and for no other byte.
            const __m128i x = _mm_sub_epi8(v, c2);
            const unsigned lead = unsigned(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, span), x)));
            const unsigned cont = unsigned(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, topBits), contBits)));
            // The first test finds high bytes that are neither kind, such as a three-byte lead.
            // The second wants a continuation right after each lead and nowhere else: for 'a' D0
            // 90 'b' lead is 0b0010 and cont 0b0100, which is lead shifted by one.
            if ((lead | cont) != high || (((lead << 1) | carry) & 0xFFFF) != cont)
                break;
            // A lead in the last byte of a block has its continuation in the next one. Bit 15 goes
            // over as bit 0 of the next expected mask; the mask 0xFFFF above drops it from this
            // one.
            carry = lead >> 15;
            p += 16;
        }
        if (carry)
            --p; // back to the lead, for the exact check below
#endif
        // Sequence by sequence through a stretch the blocks could not take.
        const unsigned char *stop = end - p > 32 ? p + 32 : end;
        while (p < stop) {
            char32_t cp;
            const int len = utf8Sequence(p, end, cp);
            // The offset is that of the sequence's first byte, also when a later byte of it is
            // wrong or missing.
            if (len == 0)
                return p - s;
            p += len;
        }
    }
    return -1;
}

// Whether valid UTF-8 holds a character of the escape block (EE BC..BF xx).
bool hasEscapeBlock(const unsigned char *s, qsizetype n)
{
    // In valid UTF-8 EE occurs as a lead byte alone, so memchr() cannot hit the middle of a
    // character. EE followed by BC to BF spells U+EF00 to U+EFFF, the range of the escapes.
    const unsigned char *p = s;
    const unsigned char *end = s + n;
    while (p < end) {
        const void *hit = std::memchr(p, 0xEE, size_t(end - p));
        if (!hit)
            return false;
        p = static_cast<const unsigned char *>(hit);
        if (end - p >= 2 && p[1] >= 0xBC && p[1] <= 0xBF)
            return true;
        ++p;
    }
    return false;
}

// Writes the three UTF-8 bytes of the escape for one byte and returns the new end. Byte 98 becomes
// EE BE 98, which is U+EF98.
inline unsigned char *putEscapeUtf8(unsigned char *d, unsigned char byte)
{
    d[0] = 0xEE;
    d[1] = static_cast<unsigned char>(0xBC | (byte >> 6));
    d[2] = static_cast<unsigned char>(0x80 | (byte & 0x3F));
    return d + 3;
}

QString decodeUtf8Escaping(const unsigned char *s, qsizetype n)
{
    // n units are enough: an invalid byte gives one, two bytes give one, three give one or three
    // escapes, and four give a surrogate pair.
    QString out(n, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    const unsigned char *p = s;
    const unsigned char *end = s + n;
    while (p < end) {
        if (const qsizetype run = asciiRun(p, end)) {
            widenAscii(p, run, d);
            p += run;
            d += run;
            continue;
        }
        const unsigned char b0 = *p;
        // ASCII too close to the next high byte, or to the end, for asciiRun() to count it.
        if (b0 < 0x80) {
            *d++ = b0;
            ++p;
            continue;
        }
        // The unsigned subtraction takes in exactly the leads C2 to DF: bytes 80 to C1 wrap round
        // to large values and fail the test.
        if (unsigned(b0 - 0xC2) < 0x1E && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *d++ = char16_t(((b0 & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
            continue;
        }
        char32_t cp;
        const int len = utf8Sequence(p, end, cp);
        // One byte is used up, not the whole broken sequence, so that the next byte gets its own
        // chance as a start: E2 41 becomes U+EFE2 and 'A'.
        if (len == 0) {
            *d++ = char16_t(Encoding::kEscapeBase | *p++);
        } else if (len == 3 && Encoding::isEscape(char16_t(cp))) {
            // A character of the escape range that is really in the file is escaped byte by byte;
            // left as it is, it would be saved as a single byte. EE BE 98 becomes U+EFEE U+EFBE
            // U+EF98 and is saved as the same three bytes.
            for (int i = 0; i < 3; ++i)
                *d++ = char16_t(Encoding::kEscapeBase | p[i]);
            p += 3;
        } else if (cp >= 0x10000) {
            *d++ = QChar::highSurrogate(cp);
            *d++ = QChar::lowSurrogate(cp);
            p += len;
        } else {
            *d++ = char16_t(cp);
            p += len;
        }
    }
    out.truncate(d - reinterpret_cast<char16_t *>(out.data()));
    return out;
}

QByteArray utf8ToUtf8Escaping(const unsigned char *s, qsizetype n)
{
    // The worst case is a text in which each byte needs an escape of three bytes.
    QByteArray out(3 * n, Qt::Uninitialized);
    auto *d = reinterpret_cast<unsigned char *>(out.data());
    const unsigned char *p = s;
    const unsigned char *end = s + n;
    while (p < end) {
        char32_t cp;
        const int len = utf8Sequence(p, end, cp);
        if (len == 0) {
            // As in decodeUtf8Escaping(), one invalid byte is escaped and reading goes on with the
            // next; the two must treat bytes alike, or the UTF-16 and UTF-8 forms of a file would
            // differ.
            d = putEscapeUtf8(d, *p++);
        } else if (len == 3 && Encoding::isEscape(char16_t(cp))) {
            // The same splitting of a real U+EFxx as in decodeUtf8Escaping(): three bytes in, nine
            // out, which fits the room taken above.
            for (int i = 0; i < 3; ++i)
                d = putEscapeUtf8(d, p[i]);
            p += 3;
        } else {
            std::memcpy(d, p, size_t(len));
            d += len;
            p += len;
        }
    }
    out.truncate(d - reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

inline void noteBad(qsizetype *first, qsizetype pos)
{
    // Records a position only while *first is negative, so whoever starts a conversion must set it
    // to -1. A null pointer means that nobody asks.
    if (first && *first < 0)
        *first = pos;
}

// Whether UTF-16 text holds a surrogate or an escape (anything beyond a plain copy).
bool hasSpecialUnits(const char16_t *s, qsizetype n)
{
    qsizetype i = 0;
#ifdef __SSE2__
    // A unit masked with F800 equals D800 for all surrogates, D800 to DFFF; masked with FF00 it
    // equals EF00 for all escapes.
    const __m128i surrogateMask = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    const __m128i escapeMask = _mm_set1_epi16(short(0xFF00));
    const __m128i escape = _mm_set1_epi16(short(0xEF00));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i hit = _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(v, surrogateMask),
                                                         surrogate),
                                         _mm_cmpeq_epi16(_mm_and_si128(v, escapeMask), escape));
        if (_mm_movemask_epi8(hit))
            return true;
    }
#endif
    unsigned acc = 0;
    for (; i < n; ++i) {
        const char16_t u = s[i];
        acc |= unsigned((u & 0xF800) == 0xD800) | unsigned((u & 0xFF00) == 0xEF00);
    }
    return acc != 0;
}

QByteArray encodeUtf8Special(const char16_t *s, qsizetype n, qsizetype *first)
{
    // Three bytes per unit is the most: a surrogate pair takes four bytes for its two units, and
    // an escape gives one.
    QByteArray out(3 * n, Qt::Uninitialized);
    auto *d = reinterpret_cast<unsigned char *>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            *d++ = static_cast<unsigned char>(u);
        } else if (u < 0x800) {
            *d++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            *d++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else if (Encoding::isEscape(u)) {
            // The low half of an escape is the file's byte, written here without any UTF-8 form of
            // its own.
            const unsigned char b = u & 0xFF;
            if (b >= 0x80) {
                *d++ = b;
            } else {
                // An ASCII byte is never an invalid one: this escape came from elsewhere.
                noteBad(first, i);
                *d++ = '?';
            }
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            // D83D DE00 is U+1F600 and comes out as F0 9F 98 80.
            const char32_t cp = QChar::surrogateToUcs4(u, s[i + 1]);
            *d++ = static_cast<unsigned char>(0xF0 | (cp >> 18));
            *d++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
            *d++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            *d++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            // A surrogate without its partner has no UTF-8 form; it counts as one character that
            // cannot be written.
            noteBad(first, i);
            *d++ = '?';
        } else {
            *d++ = static_cast<unsigned char>(0xE0 | (u >> 12));
            *d++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *d++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        }
    }
    out.truncate(d - reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

// ---- UTF-16 ----

inline char16_t unitAt(const unsigned char *p, bool bigEndian)
{
    // Put together from single bytes, so p may be at an odd address and the machine's byte order
    // does not matter.
    return bigEndian ? char16_t((p[0] << 8) | p[1]) : char16_t(p[0] | (p[1] << 8));
}

QString decodeUtf16(const unsigned char *s, qsizetype n, bool bigEndian)
{
    const qsizetype units = n / 2;
    const bool hostOrder = bigEndian == (Q_BYTE_ORDER == Q_BIG_ENDIAN);
    // A file in the machine's own byte order is copied as a whole; the copy is kept when it holds
    // no surrogate and no character of the escape range. Otherwise the loop below starts again
    // from the bytes.
    if (hostOrder && n % 2 == 0) {
        QString out(units, Qt::Uninitialized);
        std::memcpy(out.data(), s, size_t(units) * 2);
        const char16_t *u = reinterpret_cast<const char16_t *>(out.constData());
        if (!hasSpecialUnits(u, units))
            return out;
    }
    // Each unit gives one character, or two escapes; a final odd byte one escape.
    QString out(2 * units + 1, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned char *p = s + 2 * i;
        const char16_t u = unitAt(p, bigEndian);
        // A proper pair is kept. A lone surrogate or a real U+EFxx becomes two escapes in file
        // order: the little-endian bytes 00 D8 on their own give U+EF00 U+EFD8. Here, unlike in
        // UTF-8, the escaped byte may be below 0x80.
        if (QChar::isHighSurrogate(u) && i + 1 < units
            && QChar::isLowSurrogate(unitAt(p + 2, bigEndian))) {
            *d++ = u;
            *d++ = unitAt(p + 2, bigEndian);
            ++i;
        } else if (QChar::isSurrogate(u) || Encoding::isEscape(u)) {
            *d++ = char16_t(Encoding::kEscapeBase | p[0]);
            *d++ = char16_t(Encoding::kEscapeBase | p[1]);
        } else {
            *d++ = u;
        }
    }
    // The odd last byte belongs to no unit; escaped, it comes back as the one byte it was.
    if (n % 2)
        *d++ = char16_t(Encoding::kEscapeBase | s[n - 1]);
    out.truncate(d - reinterpret_cast<char16_t *>(out.data()));
    return out;
}

QByteArray encodeUtf16(const char16_t *s, qsizetype n, bool bigEndian, qsizetype *first)
{
    const bool hostOrder = bigEndian == (Q_BYTE_ORDER == Q_BIG_ENDIAN);
    // With no surrogates and no escapes the units in memory already are the file's bytes.
    if (hostOrder && !hasSpecialUnits(s, n))
        return QByteArray(reinterpret_cast<const char *>(s), n * 2);
    QByteArray out(2 * n, Qt::Uninitialized);
    auto *d = reinterpret_cast<unsigned char *>(out.data());
    auto put = [&](char16_t u) {
        if (bigEndian) {
            *d++ = static_cast<unsigned char>(u >> 8);
            *d++ = static_cast<unsigned char>(u);
        } else {
            *d++ = static_cast<unsigned char>(u);
            *d++ = static_cast<unsigned char>(u >> 8);
        }
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        // An escape is one byte, half a unit. decodeUtf16() makes them in pairs except for a final
        // odd byte, and that keeps the units that follow on even offsets.
        if (Encoding::isEscape(u)) {
            *d++ = static_cast<unsigned char>(u & 0xFF);
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            // Both halves go out and the index moves past the low one, so that it is not met again
            // as a lone surrogate.
            put(u);
            put(s[++i]);
        } else if (QChar::isSurrogate(u)) {
            noteBad(first, i);
            put(u'?');
        } else {
            put(u);
        }
    }
    out.truncate(d - reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

// ---- 8-bit ----

QString decodeSingle(const SingleByte &page, const unsigned char *s, qsizetype n)
{
    // One unit per byte, straight from the table: every byte has an entry, so this cannot fail and
    // makes no escapes.
    QString out(n, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < n; ++i)
        d[i] = page.toUnicode[s[i]];
    return out;
}

QByteArray decodeSingleToUtf8(const SingleByte &page, const unsigned char *s, qsizetype n)
{
    // asciiRun() skips the whole blocks quickly and all_of() looks at what is left; in a file with
    // a high byte it stops at the first one.
    const unsigned char *rest = s + asciiRun(s, s + n);
    if (std::all_of(rest, s + n, [](unsigned char c) { return c < 0x80; }))
        return QByteArray(reinterpret_cast<const char *>(s), n); // pure ASCII
    // One pass into room for the longest outcome: pages never touched take no memory.
    // Sixteen bytes of slack let a block of ASCII be stored whole.
    QByteArray out(n * page.maxUtf8Length + 16, Qt::Uninitialized);
    adviseHugePages(out.data(), out.size());
    auto *d = reinterpret_cast<unsigned char *>(out.data());
    const unsigned char *p = s;
    const unsigned char *end = s + n;
    while (p < end) {
#ifdef __SSE2__
        // The ASCII before the first high byte goes with one store of the block.
        if (end - p >= 16 && copyAsciiBlock(p, d))
            continue;
#endif
        // A run of letters, each its whole padded sequence.
        while (p < end && *p >= 0x80) {
            // Copying a fixed four bytes avoids a branch on the length. At most three of them
            // count; the zeros behind are overwritten by the next character or cut off at the end.
            std::memcpy(d, page.utf8[*p], 4);
            d += page.utf8Length[*p];
            ++p;
        }
        if (p < end && *p < 0x80)
            *d++ = *p++;
    }
    out.truncate(d - reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

QByteArray encodeSingle(const SingleByte &page, const char16_t *s, qsizetype n, qsizetype *first)
{
    // A unit gives at most one byte, so n bytes are enough.
    QByteArray out(n, Qt::Uninitialized);
    auto *d = reinterpret_cast<unsigned char *>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            *d++ = static_cast<unsigned char>(u);
            continue;
        }
        // Characters from U+0080 up are looked up, and U+0000 has already passed as ASCII. Escapes
        // get no special treatment here: they are characters like others, since decodeSingle()
        // never makes them.
        const int b = page.byteFor(u);
        if (b >= 0) {
            *d++ = static_cast<unsigned char>(b);
            continue;
        }
        noteBad(first, i);
        *d++ = '?'; // one per character, also for a surrogate pair
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
            ++i;
    }
    out.truncate(d - reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

// The 8-bit encoding of the UTF-8 text [s, s + n) at d (room for n bytes); returns the
// end. Offsets for *first count from base.
unsigned char *singleFromUtf8(const SingleByte &page, const unsigned char *s, qsizetype n,
                              unsigned char *d, qsizetype *first, qsizetype base)
{
    const unsigned char *p = s;
    const unsigned char *end = s + n;
    while (p < end) {
#ifdef __SSE2__
        // Each byte in gives at most one out, so a block of sixteen may be stored whole
        // while sixteen are left to read.
        if (end - p >= 16 && copyAsciiBlock(p, d))
            continue;
#endif
        // Two-byte letters (Cyrillic, Latin-1) and the ASCII between them, one look-up each
        // and no branch on which of the two comes next (words are short: such a branch
        // would be guessed wrong at every space). A few dozen, then ASCII blocks again.
        for (const unsigned char *stop = p + qMin<qsizetype>(end - p - 1, 48); p < stop;) {
            // Both lookups are made for ASCII too, where the result is ignored; the index cannot
            // leave the table. The loop ends one byte before end so that p[1] can be read.
            const unsigned b0 = p[0];
            const short letter = page.fromPair[((b0 & 0x3F) << 8) | p[1]];
            const bool ascii = b0 < 0x80;
            // Bytes 80 to BF share their low six bits with leads and must be ruled out by value.
            // Leads from E0 up fall on slots 20 to 3F, which the constructor leaves at -1, so
            // longer sequences end the loop as well.
            if (!ascii && (b0 < 0xC0 || letter < 0))
                break;
            *d++ = static_cast<unsigned char>(ascii ? int(b0) : int(letter));
            p += ascii ? 1 : 2;
        }
        // Otherwise p is at the last byte, at a sequence the quick loop does not take, or just at
        // the end of its stretch of about 48 bytes; the code below then takes one character and
        // the blocks are tried again.
        if (p == end)
            break;
        const unsigned char b0 = *p;
        if (b0 < 0x80) {
            *d++ = b0;
            ++p;
            continue;
        }
        char32_t cp;
        const int len = utf8Sequence(p, end, cp);
        // Each invalid byte gives one '?', and its position is a byte offset into the UTF-8 text,
        // not a count of characters.
        if (len == 0) {
            noteBad(first, base + (p - s));
            *d++ = '?';
            ++p;
            continue;
        }
        // The table covers the BMP alone, so anything from U+10000 up has no byte; the cast would
        // otherwise cut it down to some other character.
        const int b = cp < 0x10000 ? page.byteFor(char16_t(cp)) : -1;
        if (b < 0) {
            noteBad(first, base + (p - s));
            *d++ = '?';
        } else {
            *d++ = static_cast<unsigned char>(b);
        }
        p += len;
    }
    return d;
}

QByteArray encodeSingleFromUtf8(const SingleByte &page, const unsigned char *s, qsizetype n,
                                qsizetype *first)
{
    // A character takes at least one byte of UTF-8 and gives exactly one byte here, so the output
    // is never longer than the input.
    QByteArray out(n, Qt::Uninitialized);
    adviseHugePages(out.data(), n);
    auto *d = reinterpret_cast<unsigned char *>(out.data());
    d = singleFromUtf8(page, s, n, d, first, 0);
    out.truncate(d - reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

// UTF-8 text as the file's UTF-8 at d (room for n bytes): escapes become their bytes again,
// everything else is copied as it is.
unsigned char *utf8FromUtf8(const unsigned char *s, qsizetype n, unsigned char *d, qsizetype *first,
                            qsizetype base)
{
    const unsigned char *p = s;
    const unsigned char *end = s + n;
    while (p < end) {
        // EE leads every escape, so memchr() finds the next candidate and the stretch before it is
        // copied whole.
        const void *hit = std::memchr(p, 0xEE, size_t(end - p));
        const unsigned char *lead = hit ? static_cast<const unsigned char *>(hit) : end;
        std::memcpy(d, p, size_t(lead - p));
        d += lead - p;
        p = lead;
        if (p == end)
            break;
        // Two bits come from the second byte and six from the third: EE BE 98 gives (2 << 6) |
        // 0x18 = 0x98. An EE that begins no escape is copied alone, and the bytes after it follow
        // with the next stretch.
        if (end - p >= 3 && p[1] >= 0xBC && p[1] <= 0xBF && (p[2] & 0xC0) == 0x80) {
            const unsigned char b = static_cast<unsigned char>(((p[1] & 3) << 6) | (p[2] & 0x3F));
            if (b >= 0x80) {
                *d++ = b;
            } else {
                // The UTF-8 decoders escape single bytes from 0x80 up, so an escape of an ASCII
                // byte is no byte of a UTF-8 file and is reported instead of written.
                noteBad(first, base + (p - s));
                *d++ = '?';
            }
            p += 3;
        } else {
            *d++ = *p++;
        }
    }
    return d;
}

// Valid UTF-8 as UTF-16 at d (room for 2 n bytes); an escape becomes its one byte.
template <bool BigEndian>
unsigned char *utf16FromValidUtf8(const unsigned char *s, qsizetype n, unsigned char *d)
{
    // The byte order is a template parameter, so it is settled when compiling and not tested for
    // each character. Room of 2 n is enough: one, two or three bytes give two, and four give four.
    auto put = [&d](char32_t u) {
        if (BigEndian) {
            d[0] = static_cast<unsigned char>(u >> 8);
            d[1] = static_cast<unsigned char>(u);
        } else {
            d[0] = static_cast<unsigned char>(u);
            d[1] = static_cast<unsigned char>(u >> 8);
        }
        d += 2;
    };
    const unsigned char *p = s;
    const unsigned char *end = s + n;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
#endif
    while (p < end) {
        if (*p < 0x80) {
#ifdef __SSE2__
            if (const qsizetype run = asciiRun(p, end)) {
                // With SSE2 the run is a multiple of sixteen, so the loop reads no byte beyond it;
                // each block gives 32 bytes of output.
                for (qsizetype i = 0; i < run; i += 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
                    // The order of the operands decides the byte order: with zero first, the empty
                    // high byte comes first, as big-endian wants it.
                    const __m128i lo = BigEndian ? _mm_unpacklo_epi8(zero, v)
                                                 : _mm_unpacklo_epi8(v, zero);
                    const __m128i hi = BigEndian ? _mm_unpackhi_epi8(zero, v)
                                                 : _mm_unpackhi_epi8(v, zero);
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 2 * i), lo);
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(d + 2 * i + 16), hi);
                }
                p += run;
                d += 2 * run;
                continue;
            }
#endif
            put(*p++);
            continue;
        }
        char32_t cp = 0;
        const int len = utf8Sequence(p, end, cp);
        // This needs valid input: a length of 0 would leave p where it is and the loop would never
        // end. appendFromUtf8() checks with firstInvalidUtf8() before it calls.
        p += len;
        if (len == 3 && Encoding::isEscape(char16_t(cp))) {
            *d++ = static_cast<unsigned char>(cp & 0xFF);
        } else if (cp >= 0x10000) {
            put(QChar::highSurrogate(cp));
            put(QChar::lowSurrogate(cp));
        } else {
            put(cp);
        }
    }
    return d;
}

inline const unsigned char *ubytes(QByteArrayView v)
{
    return reinterpret_cast<const unsigned char *>(v.data());
}

} // namespace

QList<Encoding> Encoding::all()
{
    // The built-in encodings in the order of their ids, the external ones left out.
    QList<Encoding> list;
    for (int i = 0; i < kCount; ++i)
        list << Encoding(Id(i));
    return list;
}

QList<Encoding> Encoding::availableEncodings()
{
    QList<Encoding> list = all();
    // An external encoding is known by its index in the external table; entries that isAvailable()
    // refuses are passed over.
    for (int i = 0; i < encoding_external::tableSize(); ++i)
        if (encoding_external::isAvailable(i))
            list << Encoding(External, static_cast<unsigned short>(i));
    return list;
}

std::optional<Encoding> Encoding::external(QByteArrayView name)
{
    const int index = encoding_external::find(name);
    if (index < 0)
        return std::nullopt;
    return Encoding(External, static_cast<unsigned short>(index));
}

QString Encoding::group() const
{
    // Indexed by encoding_external::Group, so the order must follow that enumeration. The English
    // name is returned on purpose untranslated: chooserGroups() groups and sorts by it and
    // translates afterwards.
    static const char *const kGroups[encoding_external::kGroupCount] = {
        QT_TRANSLATE_NOOP("Encoding", "Unicode"), QT_TRANSLATE_NOOP("Encoding", "Cyrillic"),
        QT_TRANSLATE_NOOP("Encoding", "Western"), QT_TRANSLATE_NOOP("Encoding", "Central European"),
        QT_TRANSLATE_NOOP("Encoding", "Baltic"),  QT_TRANSLATE_NOOP("Encoding", "Greek"),
        QT_TRANSLATE_NOOP("Encoding", "Turkish"), QT_TRANSLATE_NOOP("Encoding", "Hebrew"),
        QT_TRANSLATE_NOOP("Encoding", "Arabic"),  QT_TRANSLATE_NOOP("Encoding", "Vietnamese"),
        QT_TRANSLATE_NOOP("Encoding", "Thai"),    QT_TRANSLATE_NOOP("Encoding", "East Asian")};
    if (isExternal())
        return QString::fromLatin1(kGroups[int(encoding_external::entry(m_external).group)]);
    if (isUtf8() || isUtf16())
        return QString::fromLatin1(kGroups[int(encoding_external::Group::Unicode)]);
    if (m_id == Windows1252 || m_id == Iso8859_1)
        return QString::fromLatin1(kGroups[int(encoding_external::Group::Western)]);
    // What is left are the Cyrillic pages. A new built-in encoding of another group needs a test
    // of its own above.
    return QString::fromLatin1(kGroups[int(encoding_external::Group::Cyrillic)]);
}

bool Encoding::isReversible() const
{
    return !isExternal() || encoding_external::isReversible(m_external);
}

bool Encoding::roundTrips(QByteArrayView fileBytes) const
{
    // The built-in encodings are answered without a test. For an external one the whole content is
    // decoded and encoded again, so the cost grows with the file.
    if (!isExternal())
        return true;
    const QByteArray bytes = fileBytes.toByteArray();
    return encodeFileFromUtf8(decodeFileToUtf8(bytes)) == bytes;
}

QList<Encoding> Encoding::cyrillicCodePages()
{
    return {Windows1251, Koi8R, Koi8U, Ibm866, Iso8859_5, MacCyrillic};
}

QString Encoding::name() const
{
    if (isExternal())
        return QString::fromLatin1(encoding_external::entry(m_external).key);
    return QString::fromLatin1(kNames[m_id].key);
}

QString Encoding::displayName() const
{
    // The names with words in them ("UTF-8 with BOM", "Mac Roman") are in the interface's
    // language; the others come back as they are.
    const char *display = isExternal() ? encoding_external::entry(m_external).display
                                       : kNames[m_id].display;
    return QCoreApplication::translate("Encoding", display);
}

std::optional<Encoding> Encoding::fromLabel(QByteArrayView label)
{
    // Room for 31 characters and the closing zero; a longer label is refused before either table
    // is searched.
    char buf[32];
    qsizetype len = 0;
    if (!normaliseLabel(label, buf, sizeof buf, len))
        return std::nullopt;
    for (const Label &l : kLabels)
        if (std::strcmp(l.label, buf) == 0)
            return Encoding(l.id);
    // The external table is asked last and with the normalised label, so a label in kLabels always
    // wins over an external entry of the same name.
    return external(QByteArrayView(buf, len));
}

std::optional<Encoding> Encoding::fromLabel(QStringView label)
{
    // The length, blanks included, is limited before the text is copied. Other than ASCII must be
    // refused here, because toLatin1() would replace what it cannot hold with another character.
    if (label.size() > 64)
        return std::nullopt;
    for (QChar c : label)
        if (c.unicode() >= 0x80)
            return std::nullopt;
    return fromLabel(QByteArrayView(label.toLatin1()));
}

std::optional<Encoding> Encoding::byName(QStringView name)
{
    // The order of the three searches matters: own keys, then external names, then web labels.
    // "iso-8859-1" is a key and gives Iso8859_1 here, while fromLabel() gives Windows1252 for the
    // same word.
    const QString wanted = name.trimmed().toString().toLower();
    for (int i = 0; i < kCount; ++i)
        if (wanted == QLatin1String(kNames[i].key))
            return Encoding(Id(i));
    if (wanted.size() <= 64) {
        const QByteArray latin = wanted.toLatin1();
        if (std::optional<Encoding> e = external(latin))
            return e;
    }
    return fromLabel(name);
}

QByteArray Encoding::bom() const
{
    // Utf8 and Utf8Bom differ in this mark alone. Both UTF-16 encodings have one, so the File
    // methods that encode write it even for a file that came without.
    switch (m_id) {
    case Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3);
    case Utf16Le:
        return QByteArray("\xFF\xFE", 2);
    case Utf16Be:
        return QByteArray("\xFE\xFF", 2);
    default:
        return QByteArray();
    }
}

char16_t Encoding::decodeByte(unsigned char byte) const
{
    const SingleByte *page = isSingleByte() ? singleByte(m_id) : nullptr;
    // 0 stands for "no 8-bit page", but is also the right answer for byte 0; a caller who must
    // tell them apart has to ask isSingleByte() first.
    return page ? page->toUnicode[byte] : 0;
}

QString Encoding::decode(QByteArrayView bytes) const
{
    const unsigned char *s = ubytes(bytes);
    const qsizetype n = bytes.size();
    if (n == 0)
        return QString();
    if (isUtf8())
        return decodeUtf8Escaping(s, n); // one pass: checks, escapes and keeps a U+FEFF
    // No decoder here strips a byte order mark: it stays as U+FEFF. Taking it off is the task of
    // decodeFile().
    if (isUtf16())
        return decodeUtf16(s, n, m_id == Utf16Be);
    if (isExternal())
        return utf8text::decode(encoding_external::decodeToUtf8(m_external, bytes));
    return decodeSingle(*singleByte(m_id), s, n);
}

QByteArray Encoding::encode(QStringView text, qsizetype *firstUnencodable) const
{
    // Reset before the early return, so that an empty text also reports that nothing failed.
    if (firstUnencodable)
        *firstUnencodable = -1;
    const char16_t *s = text.utf16();
    const qsizetype n = text.size();
    if (n == 0)
        return QByteArray();
    if (isUtf8()) {
        // toUtf8() will do when there are no escapes and no surrogates at all. It would write an
        // escape as a three-byte character and not as the file's byte.
        if (!hasSpecialUnits(s, n))
            return text.toUtf8();
        return encodeUtf8Special(s, n, firstUnencodable);
    }
    if (isUtf16())
        return encodeUtf16(s, n, m_id == Utf16Be, firstUnencodable);
    if (isExternal()) {
        // Through UTF-8; a lone surrogate (which UTF-8 cannot carry) is reported first.
        qsizetype lone = -1;
        // toUtf8() puts a substitute for a lone surrogate, which the external encoder may accept
        // without complaint, so the search has to be made on the UTF-16 text.
        for (qsizetype i = 0; i < n && lone < 0; ++i) {
            if (QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
                ++i;
            else if (QChar::isSurrogate(s[i]))
                lone = i;
        }
        qsizetype bad = -1;
        const QByteArray utf8 = text.toUtf8();
        QByteArray out = encoding_external::encodeFromUtf8(m_external, utf8, &bad);
        if (firstUnencodable) {
            // The encoder reports a byte offset, the caller wants UTF-16 units: the length of the
            // decoded prefix gives it. If the second character of "д€" fails, bad is 2, the prefix
            // is one unit long and the position becomes 1. The earlier of the two finds is then
            // reported.
            if (bad >= 0)
                bad = QString::fromUtf8(utf8.constData(), bad).size();
            *firstUnencodable = lone >= 0 && (bad < 0 || lone < bad) ? lone : bad;
        }
        return out;
    }
    return encodeSingle(*singleByte(m_id), s, n, firstUnencodable);
}

QByteArray Encoding::decodeToUtf8(const QByteArray &bytes) const
{
    const unsigned char *s = ubytes(bytes);
    const qsizetype n = bytes.size();
    if (isUtf8()) {
        // Valid text without characters of the escape range is handed back as the same shared
        // array, with no copy. Such a character has to be escaped although the text is valid.
        if (firstInvalidUtf8(s, n) < 0 && !hasEscapeBlock(s, n))
            return bytes;
        return utf8ToUtf8Escaping(s, n);
    }
    if (isUtf16())
        return decode(bytes).toUtf8(); // escapes and pairs only: nothing Qt would replace
    // What becomes of bytes the external encoding cannot read is settled in there; the escapes of
    // this file are not applied to them here.
    if (isExternal())
        return encoding_external::decodeToUtf8(m_external, bytes);
    return decodeSingleToUtf8(*singleByte(m_id), s, n);
}

QByteArray Encoding::encodeFromUtf8(const QByteArray &utf8, qsizetype *firstUnencodable) const
{
    if (firstUnencodable)
        *firstUnencodable = -1;
    const unsigned char *s = ubytes(utf8);
    const qsizetype n = utf8.size();
    if (isUtf8()) {
        // Nothing to turn back, so the array is returned as it is. The text is not checked for
        // validity on this path.
        if (!hasEscapeBlock(s, n))
            return utf8;
        QByteArray out(n, Qt::Uninitialized);
        auto *d = reinterpret_cast<unsigned char *>(out.data());
        // The same rules as utf8FromUtf8(), which appendFromUtf8() uses: a change to one must be
        // made in the other, or the two ways of saving would write different files.
        for (qsizetype i = 0; i < n;) {
            if (s[i] == 0xEE && i + 2 < n && s[i + 1] >= 0xBC && s[i + 1] <= 0xBF
                && (s[i + 2] & 0xC0) == 0x80) {
                const unsigned char b = static_cast<unsigned char>(((s[i + 1] & 3) << 6)
                                                                   | (s[i + 2] & 0x3F));
                if (b >= 0x80) {
                    *d++ = b;
                } else {
                    noteBad(firstUnencodable, i);
                    *d++ = '?';
                }
                i += 3;
            } else {
                *d++ = s[i++];
            }
        }
        out.truncate(d - reinterpret_cast<unsigned char *>(out.data()));
        return out;
    }
    if (isUtf16()) {
        const qsizetype bad = firstInvalidUtf8(s, n);
        // The position is a byte offset into the UTF-8 text. The call to encode() below is given
        // no pointer, because it would reset this one and count in UTF-16 units.
        if (bad >= 0)
            noteBad(firstUnencodable, bad);
        // Valid UTF-8 holds no lone surrogate, so UTF-16 can take every character; the
        // decoding keeps a U+FEFF at the start.
        return encode(utf8text::decode(utf8));
    }
    if (isExternal())
        return encoding_external::encodeFromUtf8(m_external, utf8, firstUnencodable);
    return encodeSingleFromUtf8(*singleByte(m_id), s, n, firstUnencodable);
}

qsizetype Encoding::maxBytesFromUtf8(qsizetype utf8Bytes) const
{
    // An upper bound that appendFromUtf8() and encodeFileFromUtf8() use to take room. For UTF-16
    // the worst case is ASCII, one byte to two; for UTF-8 and the 8-bit pages the output is never
    // longer than the input.
    if (isExternal())
        return 4 * utf8Bytes + 16; // UTF-32 or a stateful encoding's shifts
    return isUtf16() ? 2 * utf8Bytes : utf8Bytes;
}

void Encoding::appendFromUtf8(QByteArrayView utf8, QByteArray *out, qsizetype *firstUnencodable,
                              qsizetype offset) const
{
    // Unlike encodeFromUtf8(), this does not reset *firstUnencodable: the caller sets it to -1
    // once and may then append several pieces. offset is added to the positions found, so that
    // they count from the start of the whole text. A piece must not end inside a character, since
    // each is converted on its own.
    const unsigned char *s = ubytes(utf8);
    const qsizetype n = utf8.size();
    if (n == 0)
        return;
    if (isExternal()) {
        out->append(encoding_external::encodeFromUtf8(m_external, utf8, firstUnencodable, offset));
        return;
    }
    const qsizetype at = out->size();
    // utf16FromValidUtf8() relies on valid input, so the check has to come first.
    if (isUtf16() && firstInvalidUtf8(s, n) >= 0) {
        // Bytes that are no UTF-8 fail the save anyway; the slow way reports them.
        qsizetype bad = -1;
        out->append(encodeFromUtf8(utf8.toByteArray(), &bad));
        if (bad >= 0)
            noteBad(firstUnencodable, offset + bad);
        return;
    }
    // The array grows to the largest possible size and is cut to the true end below. The pointer
    // is taken after resize(), which may move the data.
    out->resize(at + maxBytesFromUtf8(n));
    auto *d = reinterpret_cast<unsigned char *>(out->data()) + at;
    adviseHugePages(d, maxBytesFromUtf8(n));
    unsigned char *e;
    if (isUtf8())
        e = utf8FromUtf8(s, n, d, firstUnencodable, offset);
    else if (m_id == Utf16Le)
        e = utf16FromValidUtf8<false>(s, n, d);
    else if (m_id == Utf16Be)
        e = utf16FromValidUtf8<true>(s, n, d);
    else
        e = singleFromUtf8(*singleByte(m_id), s, n, d, firstUnencodable, offset);
    out->truncate(e - reinterpret_cast<unsigned char *>(out->data()));
}

qsizetype Encoding::utf8Cut(QByteArrayView utf8, qsizetype want)
{
    // Nothing to look for at the ends: a negative want becomes 0 and one beyond the text its size.
    // Between them, D0 90 D0 91 with want 3 steps back from 91 to the lead D0 and gives 2.
    if (want <= 0 || want >= utf8.size())
        return qBound(qsizetype(0), want, utf8.size());
    // A byte that continues no sequence starts one (or stands alone): cut before it.
    for (qsizetype cut = want; cut > 0 && want - cut <= 3; --cut)
        if ((static_cast<unsigned char>(utf8[cut]) & 0xC0) != 0x80)
            return cut;
    // Four continuation bytes in a row up to want: no sequence (at most four bytes, its
    // lead first) can hold the byte at want and one before it.
    return want - 3 <= 0 ? 0 : want;
}

qsizetype Encoding::decodeCut(QByteArrayView bytes, qsizetype want) const
{
    // Finds a place at or before want where the bytes can be split so that both parts decode as
    // they would together.
    if (want >= bytes.size())
        return bytes.size();
    if (isUtf8())
        return utf8Cut(bytes, want); // an invalid sequence is cut short at the same byte
    if (isExternal()) {
        if (isReversible())
            return want; // one byte, one character
        // Four bytes make one character, so the offset goes down to a multiple of four: 1027
        // becomes 1024.
        if (m_external == encoding_external::find("utf-32le")
            || m_external == encoding_external::find("utf-32be"))
            return want & ~qsizetype(3);
        // Several bytes a character, maybe with shifts: after a line feed, where every
        // one of them is back in its first state.
        const qsizetype from = qMax<qsizetype>(0, want - 4096);
        const qsizetype lf = bytes.sliced(from, want - from).lastIndexOf('\n');
        return lf < 0 ? 0 : from + lf + 1;
    }
    // With an 8-bit page each byte is a character of its own, and any offset will do.
    if (!isUtf16())
        return want;
    // First down to a whole unit, then back over a high surrogate whose partner would lie in the
    // next part: want 7 becomes 6, and if bytes 4 and 5 are D83D the cut is at 4.
    qsizetype cut = want & ~qsizetype(1);
    if (cut >= 2 && cut < bytes.size()) {
        const char16_t before = unitAt(ubytes(bytes) + cut - 2, m_id == Utf16Be);
        if (QChar::isHighSurrogate(before))
            cut -= 2;
    }
    return cut;
}

QByteArray Encoding::encodeFileFromUtf8(QByteArrayView utf8, QByteArrayView tail,
                                        qsizetype *firstUnencodable) const
{
    if (firstUnencodable)
        *firstUnencodable = -1;
    const QByteArray mark = bom();
    QByteArray out;
    // Room for the worst case of both parts is taken at once, so that the appends need not move
    // what is already written.
    out.reserve(mark.size() + maxBytesFromUtf8(utf8.size()) + maxBytesFromUtf8(tail.size()));
    out.append(mark);
    appendFromUtf8(utf8, &out, firstUnencodable, 0);
    // Positions in the tail count on from the first part: with 100 bytes before it, byte 5 of the
    // tail is reported as 105. The first part must end at the end of a character.
    appendFromUtf8(tail, &out, firstUnencodable, utf8.size());
    return out;
}

namespace {
bool startsWithBom(Encoding e, QByteArrayView bytes)
{
    const QByteArray mark = e.bom();
    // Every array starts with an empty one, so encodings without a mark have to be ruled out.
    return !mark.isEmpty() && bytes.startsWith(mark);
}
} // namespace

QString Encoding::decodeFile(QByteArrayView bytes) const
{
    // One mark is taken off, and it has to be this encoding's own. Plain Utf8 has none, so a mark
    // in such a file stays in the text as U+FEFF and is saved again with it.
    if (startsWithBom(*this, bytes))
        return decode(bytes.sliced(bom().size()));
    return decode(bytes);
}

QByteArray Encoding::encodeFile(QStringView text, qsizetype *firstUnencodable) const
{
    const QByteArray mark = bom();
    if (mark.isEmpty())
        return encode(text, firstUnencodable);
    // The position reported counts in the text and does not include the mark.
    return mark + encode(text, firstUnencodable);
}

QByteArray Encoding::decodeFileToUtf8(const QByteArray &bytes) const
{
    if (startsWithBom(*this, bytes)) {
        const qsizetype skip = bom().size();
        // Of the encodings with a mark, Utf8Bom can stay in UTF-8, where clean text needs no
        // conversion; the two UTF-16 ones go through a QString.
        if (isUtf8()) {
            const QByteArray body = bytes.sliced(skip);
            return decodeToUtf8(body);
        }
        return decode(QByteArrayView(bytes).sliced(skip)).toUtf8();
    }
    return decodeToUtf8(bytes);
}

QByteArray Encoding::encodeFileFromUtf8(const QByteArray &utf8, qsizetype *firstUnencodable) const
{
    const QByteArray mark = bom();
    if (mark.isEmpty())
        return encodeFromUtf8(utf8, firstUnencodable);
    return mark + encodeFromUtf8(utf8, firstUnencodable);
}

namespace encoding {

Encoding defaultEncoding()
{
    // The system's code page may have a name that byName() does not know; Windows-1251 then stands
    // in.
    const std::optional<Encoding> e = Encoding::byName(CodePage::system().name());
    return e ? *e : Encoding(Encoding::Windows1251);
}

bool isValidUtf8(QByteArrayView bytes)
{
    // Empty input counts as valid, and so do characters of the escape range: the question is the
    // form of the bytes and not whether decoding would escape them.
    return firstInvalidUtf8(ubytes(bytes), bytes.size()) < 0;
}

QByteArray lineEndBytes(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        return QByteArrayLiteral("\r\n");
    case LineEnd::Lf:
        return QByteArrayLiteral("\n");
    case LineEnd::Cr:
        return QByteArrayLiteral("\r");
    }
    return QByteArrayLiteral("\r\n");
}

namespace {
template <typename Unit, typename Out>
void convertLineEndsTo(const Unit *s, qsizetype n, LineEnd end, Out &out)
{
    // The break is the first breakLength units of this array: both for CR LF, otherwise the first
    // alone, which is LF or CR. The characters go through char16_t because Unit may be QChar as
    // well as char.
    const Unit breaks[2] = {end == LineEnd::Lf ? Unit(char16_t('\n')) : Unit(char16_t('\r')),
                            Unit(char16_t('\n'))};
    const qsizetype breakLength = end == LineEnd::CrLf ? 2 : 1;
    // A guess that leaves room for one added character in sixteen; append() grows the array when a
    // text has more breaks.
    out.reserve(n + n / 16);
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] != Unit(char16_t('\r')) && s[i] != Unit(char16_t('\n')))
            continue;
        out.append(s + from, i - from);
        out.append(breaks, breakLength);
        // CR LF is one break, so its LF is skipped: "a\r\nb\rc" converted to LF gives "a\nb\nc".
        if (s[i] == Unit(char16_t('\r')) && i + 1 < n && s[i + 1] == Unit(char16_t('\n')))
            ++i;
        from = i + 1;
    }
    // The rest after the last break, or the whole text when there is none.
    out.append(s + from, n - from);
}
} // namespace

QString convertLineEnds(QStringView text, LineEnd end)
{
    QString out;
    convertLineEndsTo(reinterpret_cast<const QChar *>(text.utf16()), text.size(), end, out);
    return out;
}

// Searching byte by byte is right for UTF-8, where CR and LF never occur inside a longer sequence.
QByteArray convertLineEnds(QByteArrayView utf8, LineEnd end)
{
    QByteArray out;
    convertLineEndsTo(utf8.data(), utf8.size(), end, out);
    return out;
}

LineEndCounts countLineEnds(QByteArrayView utf8)
{
    LineEndCounts c;
    const char *s = utf8.data();
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == '\n') {
            ++c.lf;
        } else if (s[i] == '\r') {
            // A CR LF pair is counted once, under crLf, and adds nothing to cr or lf.
            if (i + 1 < n && s[i + 1] == '\n') {
                ++c.crLf;
                ++i;
            } else {
                ++c.cr;
            }
        }
    }
    return c;
}

QList<EncodingGroup> chooserGroups()
{
    QList<EncodingGroup> groups;
    // The first group holds UTF-8 and the Cyrillic code pages. They are left out of their own
    // groups below, so no encoding is offered twice.
    QList<Encoding> detected{Encoding::Utf8};
    detected << Encoding::cyrillicCodePages();
    groups << EncodingGroup{QString::fromLatin1(QT_TRANSLATE_NOOP("Encoding", "Detected")),
                            detected};
    for (const Encoding e : Encoding::availableEncodings()) {
        if (detected.contains(e))
            continue;
        const QString name = e.group();
        // The search begins after "Detected", which is always there, so begin() + 1 is valid. The
        // names compared are still the English ones from group().
        auto it = std::find_if(groups.begin() + 1, groups.end(),
                               [&](const EncodingGroup &g) { return g.name == name; });
        if (it == groups.end())
            groups << EncodingGroup{name, {e}};
        else
            it->encodings << e;
    }
    // Each group in the table's order of groups, after the detected ones.
    static const QStringList kOrder = {
        QStringLiteral("Unicode"), QStringLiteral("Cyrillic"),
        QStringLiteral("Western"), QStringLiteral("Central European"),
        QStringLiteral("Baltic"),  QStringLiteral("Greek"),
        QStringLiteral("Turkish"), QStringLiteral("Hebrew"),
        QStringLiteral("Arabic"),  QStringLiteral("Vietnamese"),
        QStringLiteral("Thai"),    QStringLiteral("East Asian")};
    std::stable_sort(groups.begin() + 1, groups.end(),
                     [](const EncodingGroup &a, const EncodingGroup &b) {
                         // kOrder must hold the names of group() letter for letter: a name it
                         // lacks has index -1 and would sort before all the others.
                         return kOrder.indexOf(a.name) < kOrder.indexOf(b.name);
                     });
    // The headings in the interface's language, once sorted by their English names.
    for (EncodingGroup &g : groups)
        g.name = QCoreApplication::translate("Encoding", g.name.toLatin1().constData());
    return groups;
}

namespace {
template <typename Unit> LineEnd countLineEnds(const Unit *s, qsizetype n)
{
    qsizetype crlf = 0, lf = 0, cr = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == Unit('\n')) {
            ++lf;
        } else if (s[i] == Unit('\r')) {
            if (i + 1 < n && s[i + 1] == Unit('\n')) {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        }
    }
    // A tie goes to CR LF first and then to LF, so a text without any line end gives CR LF, and
    // three LF against three CR give LF.
    if (crlf >= lf && crlf >= cr)
        return LineEnd::CrLf;
    return lf >= cr ? LineEnd::Lf : LineEnd::Cr;
}
} // namespace

LineEnd detectLineEnd(QByteArrayView bytes, qsizetype maxBytes)
{
    // Only the first maxBytes count, which bounds the work on a large file. A limit that falls
    // between CR and LF counts that pair as a single CR.
    return countLineEnds(bytes.data(), qMin(bytes.size(), maxBytes));
}

LineEnd detectLineEnd(QStringView text, qsizetype maxUnits)
{
    // The same vote over UTF-16 units, with the limit in units and not in bytes.
    return countLineEnds(text.utf16(), qMin(text.size(), maxUnits));
}

} // namespace encoding
