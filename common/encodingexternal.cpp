/*
 * Converts text between UTF-8 and the encodings of one fixed table by way of iconv. An index into
 * that table names the encoding in each call: find() gets one from a name, and isAvailable() opens
 * the iconv handles that the conversions then use directly. Decoding turns a byte it cannot
 * convert into a three-byte escape in the UTF-8, and encoding turns that escape back into the
 * byte. The handles are shared by the whole process, so a conversion holds its handle's lock from
 * start to end. isReversible() tests an encoding by running real conversions and remembers the
 * answer.
 */
#include "encodingexternal.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <mutex>

namespace encoding_external {

namespace {

using G = Group;

// What the chooser offers beyond the suite's own encodings: the text encodings of glibc's
// iconv that pages are written in. The labels are those of the WHATWG Encoding Standard
// (and common aliases), so that a page's declaration finds them.
constexpr Entry kTable[] = {
    {"utf-32le", "UTF-32LE", "UTF-32 LE", G::Unicode, ""},
    {"utf-32be", "UTF-32BE", "UTF-32 BE", G::Unicode, ""},
    {"koi8-ru", "KOI8-RU", "KOI8-RU", G::Cyrillic, ""},
    {"ibm855", "IBM855", "IBM855 (DOS)", G::Cyrillic, "cp855 855"},
    {"cp1125", "CP1125", QT_TRANSLATE_NOOP("Encoding", "CP1125 (DOS Ukrainian)"), G::Cyrillic,
     "ruscii"},
    {"iso-8859-15", "ISO-8859-15", QT_TRANSLATE_NOOP("Encoding", "ISO-8859-15 (Latin-9)"),
     G::Western, "csisolatin9 iso8859-15 iso885915 iso_8859-15 l9 latin9 latin-9"},
    {"iso-8859-3", "ISO-8859-3", QT_TRANSLATE_NOOP("Encoding", "ISO-8859-3 (Latin-3)"), G::Western,
     "csisolatin3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3"},
    {"iso-8859-14", "ISO-8859-14", QT_TRANSLATE_NOOP("Encoding", "ISO-8859-14 (Celtic)"),
     G::Western, "iso8859-14 iso885914 latin8"},
    {"macintosh", "MACINTOSH", QT_TRANSLATE_NOOP("Encoding", "Mac Roman"), G::Western,
     "csmacintosh mac x-mac-roman"},
    {"ibm437", "IBM437", "IBM437 (DOS US)", G::Western, "cp437 437"},
    {"ibm850", "IBM850", QT_TRANSLATE_NOOP("Encoding", "IBM850 (DOS Latin-1)"), G::Western,
     "cp850 850"},
    {"ibm858", "CP858", QT_TRANSLATE_NOOP("Encoding", "IBM858 (DOS Latin-1 with euro)"), G::Western,
     "cp858"},
    {"windows-1250", "CP1250", "Windows-1250", G::CentralEuropean, "cp1250 x-cp1250"},
    {"iso-8859-2", "ISO-8859-2", QT_TRANSLATE_NOOP("Encoding", "ISO-8859-2 (Latin-2)"),
     G::CentralEuropean,
     "csisolatin2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2"},
    {"ibm852", "IBM852", QT_TRANSLATE_NOOP("Encoding", "IBM852 (DOS Latin-2)"), G::CentralEuropean,
     "cp852 852"},
    {"x-mac-ce", "MAC-CENTRALEUROPE", QT_TRANSLATE_NOOP("Encoding", "Mac Central European"),
     G::CentralEuropean, "x-mac-centraleurroman"},
    {"iso-8859-16", "ISO-8859-16", QT_TRANSLATE_NOOP("Encoding", "ISO-8859-16 (Latin-10)"),
     G::CentralEuropean, "iso8859-16 iso885916 latin10"},
    {"windows-1257", "CP1257", "Windows-1257", G::Baltic, "cp1257 x-cp1257"},
    {"iso-8859-4", "ISO-8859-4", QT_TRANSLATE_NOOP("Encoding", "ISO-8859-4 (Latin-4)"), G::Baltic,
     "csisolatin4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4"},
    {"iso-8859-13", "ISO-8859-13", QT_TRANSLATE_NOOP("Encoding", "ISO-8859-13 (Latin-7)"),
     G::Baltic, "iso8859-13 iso885913 latin7"},
    {"iso-8859-10", "ISO-8859-10", QT_TRANSLATE_NOOP("Encoding", "ISO-8859-10 (Nordic)"), G::Baltic,
     "csisolatin6 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    {"ibm775", "IBM775", QT_TRANSLATE_NOOP("Encoding", "IBM775 (DOS Baltic)"), G::Baltic,
     "cp775 775"},
    {"windows-1253", "CP1253", "Windows-1253", G::Greek, "cp1253 x-cp1253"},
    {"iso-8859-7", "ISO-8859-7", "ISO-8859-7", G::Greek,
     "csisolatingreek ecma-118 elot_928 greek greek8 iso-ir-126 iso8859-7 iso88597 "
     "iso_8859-7 iso_8859-7:1987 sun_eu_greek"},
    {"ibm737", "CP737", QT_TRANSLATE_NOOP("Encoding", "IBM737 (DOS Greek)"), G::Greek, "cp737 737"},
    {"ibm869", "IBM869", QT_TRANSLATE_NOOP("Encoding", "IBM869 (DOS Greek 2)"), G::Greek,
     "cp869 869"},
    {"windows-1254", "CP1254", "Windows-1254", G::Turkish, "cp1254 x-cp1254"},
    {"iso-8859-9", "ISO-8859-9", QT_TRANSLATE_NOOP("Encoding", "ISO-8859-9 (Latin-5)"), G::Turkish,
     "csisolatin5 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 latin5"},
    {"ibm857", "IBM857", QT_TRANSLATE_NOOP("Encoding", "IBM857 (DOS Turkish)"), G::Turkish,
     "cp857 857"},
    {"windows-1255", "CP1255", "Windows-1255", G::Hebrew, "cp1255 x-cp1255"},
    {"iso-8859-8", "ISO-8859-8", "ISO-8859-8", G::Hebrew,
     "csiso88598e csisolatinhebrew hebrew iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
     "iso_8859-8 iso_8859-8:1988 visual iso-8859-8-i csiso88598i logical"},
    {"ibm862", "IBM862", QT_TRANSLATE_NOOP("Encoding", "IBM862 (DOS Hebrew)"), G::Hebrew,
     "cp862 862"},
    {"windows-1256", "CP1256", "Windows-1256", G::Arabic, "cp1256 x-cp1256"},
    {"iso-8859-6", "ISO-8859-6", "ISO-8859-6", G::Arabic,
     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6-e "
     "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987"},
    {"ibm864", "IBM864", QT_TRANSLATE_NOOP("Encoding", "IBM864 (DOS Arabic)"), G::Arabic,
     "cp864 864"},
    {"windows-1258", "CP1258", "Windows-1258", G::Vietnamese, "cp1258 x-cp1258"},
    {"tcvn", "TCVN5712-1", "TCVN 5712", G::Vietnamese, "tcvn5712-1 tcvn-5712"},
    {"windows-874", "CP874", "Windows-874", G::Thai,
     "dos-874 iso-8859-11 iso8859-11 iso885911 cp874"},
    {"tis-620", "TIS-620", "TIS-620", G::Thai, "tis620"},
    {"shift_jis", "SHIFT_JIS", "Shift_JIS", G::EastAsian,
     "csshiftjis ms_kanji sjis x-sjis shift-jis"},
    {"windows-31j", "CP932", "Windows-31J (CP932)", G::EastAsian, "ms932 cp932"},
    {"euc-jp", "EUC-JP", "EUC-JP", G::EastAsian, "cseucpkdfmtjapanese x-euc-jp"},
    {"iso-2022-jp", "ISO-2022-JP", "ISO-2022-JP", G::EastAsian, "csiso2022jp"},
    {"gbk", "GBK", "GBK", G::EastAsian,
     "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 iso-ir-58 x-gbk cp936 "
     "windows-936"},
    {"gb18030", "GB18030", "GB18030", G::EastAsian, ""},
    {"big5", "BIG5", "Big5", G::EastAsian, "cn-big5 csbig5 x-x-big5"},
    {"big5-hkscs", "BIG5-HKSCS", "Big5-HKSCS", G::EastAsian, ""},
    {"euc-kr", "EUC-KR", "EUC-KR", G::EastAsian,
     "cseuckr csksc56011987 iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
     "ksc_5601"},
    {"windows-949", "CP949", "Windows-949 (UHC)", G::EastAsian, "cp949 uhc"},
    {"iso-2022-kr", "ISO-2022-KR", "ISO-2022-KR", G::EastAsian, "csiso2022kr"},
    {"euc-tw", "EUC-TW", "EUC-TW", G::EastAsian, ""},
};
// Also sizes the handle arrays and the cache in isReversible(), so a new table entry needs no
// other edit here.
constexpr int kSize = int(sizeof kTable / sizeof kTable[0]);

// Compares a with the first len bytes of b, which need not end there: find() passes pointers into
// the middle of a label list. Only A to Z are folded, so the locale plays no part.
bool sameNoCase(QByteArrayView a, const char *b, size_t len)
{
    // Keeps the loop inside a, and keeps "latin" from matching "latin2".
    if (size_t(a.size()) != len)
        return false;
    for (size_t i = 0; i < len; ++i) {
        char x = a[qsizetype(i)], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool matches(QByteArrayView name, const char *word)
{
    return sameNoCase(name, word, std::strlen(word));
}

/** One conversion handle per direction and entry, opened on first use; iconv handles keep
 *  state, so each use locks its handle. */
struct Handle {
    std::once_flag opened;
    // The value iconv_open returns on failure, so valid() gives the same answer for a failed open
    // as for none.
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    std::mutex lock;
};

struct Handles {
    std::array<Handle, kSize> decoders;
    std::array<Handle, kSize> encoders;
};

// Built on the first call, which C++ makes safe between threads; the handles stay open until the
// process ends.
Handles &handles()
{
    static Handles h;
    return h;
}

// A failed open is not tried again, as call_once counts it as done. The names count only on the
// first call for a handle, so each handle must keep to one pair.
iconv_t open(Handle &h, const char *to, const char *from)
{
    std::call_once(h.opened, [&] { h.cd = iconv_open(to, from); });
    return h.cd;
}

// Does not check index; isAvailable() tests the range before it comes here.
iconv_t decoder(int index)
{
    return open(handles().decoders[size_t(index)], "UTF-8", kTable[index].iconv);
}

iconv_t encoder(int index)
{
    return open(handles().encoders[size_t(index)], kTable[index].iconv, "UTF-8");
}

bool valid(iconv_t cd)
{
    return cd != reinterpret_cast<iconv_t>(-1);
}

// Writes U+EF00 + b as UTF-8. For b = 0xE9 the top two bits are 3, giving 0xBF, and the low six
// are 0x29, giving 0xA9: EE BF A9, which is U+EFE9.
void appendEscape(QByteArray &out, unsigned char b)
{
    out.append(char(0xEE));
    out.append(char(0xBC | (b >> 6)));
    out.append(char(0x80 | (b & 0x3F)));
}

// i must be below n, since s[i] is read before the bounds test. Second bytes 0xBC to 0xBF span
// exactly U+EF00 to U+EFFF, 64 characters each.
bool isEscapeAt(const unsigned char *s, qsizetype i, qsizetype n)
{
    return s[i] == 0xEE && i + 2 < n && s[i + 1] >= 0xBC && s[i + 1] <= 0xBF
        && (s[i + 2] & 0xC0) == 0x80;
}

bool hasEscapeBlock(QByteArrayView utf8)
{
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    // Stepping by single bytes cannot hit the middle of a character: in UTF-8, 0xEE only ever
    // leads a sequence.
    for (qsizetype i = 0; i + 2 < utf8.size(); ++i)
        if (isEscapeAt(s, i, utf8.size()))
            return true;
    return false;
}

// Runs the decoder over the bytes; invalid or cut-off sequences become escapes.
QByteArray decodeRun(iconv_t cd, QByteArrayView bytes)
{
    QByteArray out;
    // Three bytes for each input byte is what a run of nothing but escapes takes; 10 bytes of
    // input get 46. Anything longer goes through grow().
    out.resize(bytes.size() * 3 + 16);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *o = out.data();
    size_t oLeft = size_t(out.size());
    // Back to the initial state, as the previous use may have stopped in the middle of a shift
    // sequence.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    auto grow = [&] {
        // resize() may move the buffer, so the write position is kept as an offset and o is set
        // anew.
        const qsizetype used = o - out.data();
        out.resize(out.size() * 2 + 16);
        o = out.data() + used;
        oLeft = size_t(out.size() - used);
    };
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &oLeft) != size_t(-1))
            break;
        // iconv has already moved in and o past what it converted, so the next round goes on from
        // there.
        if (errno == E2BIG) {
            grow();
            continue;
        }
        // EILSEQ or EINVAL: the byte at 'in' starts no character; it stays as itself.
        if (oLeft < 3)
            grow();
        const auto b = static_cast<unsigned char>(*in);
        o[0] = char(0xEE);
        o[1] = char(0xBC | (b >> 6));
        o[2] = char(0x80 | (b & 0x3F));
        o += 3;
        oLeft -= 3;
        // Only one byte is given up, and iconv tries again at the next, so a broken lead byte does
        // not take the valid text after it along.
        ++in;
        --inLeft;
    }
    // With no input, iconv writes out what it still holds back, such as a letter waiting for an
    // accent to join. Without this the last character could be lost.
    while (iconv(cd, nullptr, nullptr, &o, &oLeft) == size_t(-1) && errno == E2BIG)
        grow();
    out.truncate(o - out.data());
    return out;
}

// The slow way for text holding characters of the escape block: character by character,
// so that such a character is escaped byte by byte.
QByteArray decodeEach(iconv_t cd, QByteArrayView bytes)
{
    QByteArray out;
    qsizetype i = 0;
    while (i < bytes.size()) {
        // Looks for the shortest prefix that decodes. In UTF-32LE, 41 00 00 00 gives escapes at
        // lengths 1 to 3 and "A" at length 4.
        qsizetype len = 1;
        QByteArray one;
        for (; len <= 4 && i + len <= bytes.size(); ++len) {
            one = decodeRun(cd, bytes.sliced(i, len));
            if (!one.startsWith("\xEE\xBC") && !one.startsWith("\xEE\xBD")
                && !one.startsWith("\xEE\xBE") && !one.startsWith("\xEE\xBF"))
                break;
            // A lone escape of the first byte: try a longer sequence.
            if (len < 4 && i + len < bytes.size())
                continue;
            break;
        }
        if (len > 4 || i + len > bytes.size())
            len = qMin<qsizetype>(4, bytes.size() - i);
        // The source bytes are escaped, not the decoded character. UTF-32LE 10 EF 00 00 decodes to
        // U+EF10, which the encoder would take for the byte 0x10; as four escapes it comes back as
        // the same four bytes.
        if (hasEscapeBlock(one)) {
            for (qsizetype k = 0; k < len; ++k)
                appendEscape(out, static_cast<unsigned char>(bytes[i + k]));
        } else {
            out.append(one);
        }
        i += len;
    }
    return out;
}

// How far the encoder skips over a character it cannot write, judged by the lead byte alone. A
// stray continuation byte (0x80 to 0xBF) counts as 1, so the skip ends at the next possible start.
int utf8Length(unsigned char lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

} // namespace

int tableSize()
{
    return kSize;
}

// index must be from 0 to tableSize() - 1; it is not checked. The reference is to the constant
// table and stays valid.
const Entry &entry(int index)
{
    return kTable[index];
}

// The range test must come first, as decoder() and encoder() index arrays. The first call for an
// entry also opens its handles.
bool isAvailable(int index)
{
    return index >= 0 && index < kSize && valid(decoder(index)) && valid(encoder(index));
}

int find(QByteArrayView name)
{
    const QByteArrayView wanted = name.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < kSize; ++i) {
        const Entry &e = kTable[i];
        bool hit = matches(wanted, e.key) || matches(wanted, e.iconv);
        // Walks the blank-separated list in place; an empty list ends at once on its terminator.
        for (const char *p = e.labels; !hit && *p;) {
            const char *end = std::strchr(p, ' ');
            const size_t len = end ? size_t(end - p) : std::strlen(p);
            hit = sameNoCase(wanted, p, len);
            p += len;
            while (*p == ' ')
                ++p;
        }
        // The first matching entry decides: if iconv lacks it, later entries are not tried.
        if (hit)
            return isAvailable(i) ? i : -1;
    }
    return -1;
}

QByteArray decodeToUtf8(int index, QByteArrayView bytes)
{
    // An unavailable encoding gives the same empty result as empty input, so a caller that must
    // tell them apart asks isAvailable() first.
    if (bytes.isEmpty() || !isAvailable(index))
        return QByteArray();
    // The handle's cd can be read directly because isAvailable() has just opened it.
    Handle &h = handles().decoders[size_t(index)];
    const std::lock_guard<std::mutex> guard(h.lock);
    QByteArray out = decodeRun(h.cd, bytes);
    // Escapes made above are fine; a character of the block decoded from the text is not.
    if (hasEscapeBlock(out)) {
        // hasEscapeBlock() cannot tell the two kinds apart, so a single undecodable byte is enough
        // to send the whole text this way. The lock is still held, and std::mutex is not
        // recursive: nothing called from here may take it again.
        const QByteArray each = decodeEach(h.cd, bytes);
        return each;
    }
    return out;
}

QByteArray encodeFromUtf8(int index, QByteArrayView utf8, qsizetype *firstBad, qsizetype offset)
{
    if (utf8.isEmpty() || !isAvailable(index))
        return QByteArray();
    Handle &h = handles().encoders[size_t(index)];
    const std::lock_guard<std::mutex> guard(h.lock);
    iconv_t cd = h.cd;
    // Keeps only the first position. offset lets a caller pass a text in parts: a bad character at
    // byte 5 of a part that starts at 1000 is noted as 1005.
    auto noteBad = [&](qsizetype at) {
        if (firstBad && *firstBad < 0)
            *firstBad = offset + at;
    };
    // What '?' is in this encoding (not 0x3F in UTF-32).
    QByteArray question;
    {
        char q = '?';
        char *in = &q;
        size_t inLeft = 1;
        char buf[16];
        char *o = buf;
        size_t oLeft = sizeof buf;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // In UTF-32LE this gives 3F 00 00 00. If the conversion fails, question stays empty and
        // the characters it stands for are dropped.
        if (iconv(cd, &in, &inLeft, &o, &oLeft) != size_t(-1))
            iconv(cd, nullptr, nullptr, &o, &oLeft);
        question = QByteArray(buf, o - buf);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    QByteArray out;
    // Four bytes of output for each byte of input is what ASCII takes in UTF-32.
    out.resize(n * 4 + 16);
    char *o = out.data();
    size_t oLeft = size_t(out.size());
    auto ensure = [&](size_t room) {
        if (oLeft >= room)
            return;
        const qsizetype used = o - out.data();
        // Always grows by at least room, so one call is enough.
        out.resize(out.size() * 2 + qsizetype(room));
        o = out.data() + used;
        oLeft = size_t(out.size() - used);
    };
    auto put = [&](QByteArrayView b) {
        ensure(size_t(b.size()));
        std::memcpy(o, b.data(), size_t(b.size()));
        o += b.size();
        oLeft -= size_t(b.size());
    };
    qsizetype i = 0;
    while (i < n) {
        if (isEscapeAt(s, i, n)) {
            // Back to the initial shift state first: the byte stands outside any sequence.
            ensure(16);
            iconv(cd, nullptr, nullptr, &o, &oLeft);
            // The reverse of appendEscape(): EE BF A9 gives (3 << 6) | 0x29 = 0xE9. The byte goes
            // out directly, without passing through iconv.
            const char b = char(((s[i + 1] & 3) << 6) | (s[i + 2] & 0x3F));
            put(QByteArrayView(&b, 1));
            i += 3;
            continue;
        }
        // iconv gets only the text up to the next escape; it would otherwise convert the escape as
        // an ordinary character.
        qsizetype run = i;
        while (run < n && !isEscapeAt(s, run, n))
            ++run;
        char *in = const_cast<char *>(utf8.data()) + i;
        size_t inLeft = size_t(run - i);
        while (inLeft > 0) {
            if (iconv(cd, &in, &inLeft, &o, &oLeft) != size_t(-1))
                break;
            if (errno == E2BIG) {
                // Asks for more than is left, which forces ensure() to grow; a fixed amount might
                // already be there, and the loop would never end.
                ensure(oLeft + 64);
                continue;
            }
            // A character the encoding lacks, or bytes that are no UTF-8.
            const qsizetype at = in - utf8.data();
            noteBad(at);
            put(question);
            // Limited to the run, since a sequence cut off at its end has fewer bytes than its
            // lead byte promises.
            const qsizetype skip = qMin<qsizetype>(qsizetype(inLeft),
                                                   utf8Length(static_cast<unsigned char>(*in)));
            in += skip;
            inLeft -= size_t(skip);
        }
        i = run;
    }
    // Some encodings, such as ISO-2022-JP, must end in their initial shift state; this writes the
    // sequence that returns to it.
    ensure(16);
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.truncate(o - out.data());
    return out;
}

bool isReversible(int index)
{
    // -1 is not tested yet, 0 no, 1 yes. The test converts over 128 KB, so it runs once for each
    // encoding.
    static std::array<int, kSize> known = [] {
        std::array<int, kSize> k;
        k.fill(-1);
        return k;
    }();
    static std::mutex lock;
    // Held through the whole test, during which the conversions take their handle locks. The
    // conversions never take this one, so the order cannot turn round.
    const std::lock_guard<std::mutex> guard(lock);
    if (index < 0 || index >= kSize)
        return false;
    if (known[size_t(index)] >= 0)
        return known[size_t(index)] == 1;
    bool ok = isAvailable(index);
    QList<QByteArray> seen;
    int undecoded = 0;
    for (int b = 0; ok && b < 256; ++b) {
        const char byte = char(b);
        const QByteArray utf8 = decodeToUtf8(index, QByteArrayView(&byte, 1));
        // One byte, one character of its own (a byte that does not decode is an escape,
        // which comes back as itself).
        qsizetype bad = -1;
        // bad tells a real '?' (0x3F) from one put in for a character the encoding lacks; seen
        // catches two bytes that decode to the same character.
        ok = !utf8.isEmpty() && !seen.contains(utf8)
          && encodeFromUtf8(index, utf8, &bad) == QByteArrayView(&byte, 1) && bad < 0;
        seen << utf8;
        // Many bytes that decode to nothing alone are the lead bytes of longer sequences:
        // such an encoding is not one of single bytes, and no table is known to be safe.
        undecoded += utf8.startsWith("\xEE\xBC") || utf8.startsWith("\xEE\xBD")
                  || utf8.startsWith("\xEE\xBE") || utf8.startsWith("\xEE\xBF");
        // The 33rd byte that decodes to nothing ends the loop with false, even though each came
        // back correctly as an escape.
        ok = ok && undecoded <= 32;
    }
    // Some tables join a letter and a following accent into one character (TCVN,
    // Windows-1258, Windows-1255): every pair of bytes must come back as well.
    if (ok) {
        // The loop above cannot see such joining, as it converts each byte alone. Here all 65,536
        // pairs go through as one string of 131,072 bytes.
        QByteArray pairs;
        pairs.reserve(2 * 256 * 256);
        for (int b = 0; b < 256; ++b) {
            for (int c = 0; c < 256; ++c) {
                pairs.append(char(b));
                pairs.append(char(c));
            }
        }
        ok = encodeFromUtf8(index, decodeToUtf8(index, pairs)) == pairs;
    }
    // An encoding iconv lacks is remembered as 0 too.
    known[size_t(index)] = ok ? 1 : 0;
    return ok;
}

} // namespace encoding_external
