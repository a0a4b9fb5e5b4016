#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

/** The encoding of a text file: a value type naming one of the encodings the suite reads
 *  and writes, with lossless decoding and encoding.
 *
 *  Every byte string survives decode() then encode() unchanged, in every encoding:
 *  - 8-bit code pages map each of the 256 bytes to one character (undefined bytes to
 *    U+0080..U+009F) and back.
 *  - In UTF-8 and UTF-16, a byte that is not part of a valid sequence (a stray 0xFF, a
 *    truncated sequence, an overlong form, an encoded surrogate; an unpaired surrogate or
 *    a final odd byte in UTF-16) becomes an escape character U+EF00 + byte, from the
 *    private-use block U+EF00..U+EFFF; encode() writes an escape back as its byte. A
 *    real character of that block in the file is escaped too (each of its bytes), so the
 *    escapes never collide with text. Escapes are ordinary characters of the BMP, so they
 *    travel through UTF-8 (the text field) and UTF-16 (QString) alike.
 *  A character an encoding cannot hold (a lone surrogate, a letter missing from a code
 *  page, an escape of an ASCII byte in UTF-8, any escape in an 8-bit code page) is never
 *  dropped silently: encode() reports the first one and writes '?' in its place. */
class Encoding
{
public:
    enum Id : unsigned char {
        Utf8,
        Utf8Bom,
        Utf16Le,
        Utf16Be,
        Windows1251,
        Koi8R,
        Koi8U,
        Ibm866,
        Iso8859_5,
        MacCyrillic,
        Windows1252,
        Iso8859_1,
        /** One of the encodings beyond the suite's own tables, converted by iconv
         *  (availableEncodings()); which one, the value holds beside its id. */
        External,
    };
    /** How many encodings the suite converts with its own tables (Utf8 .. Iso8859_1). */
    static constexpr int kCount = Iso8859_1 + 1;

    /** First of the escape characters: byte b that cannot be decoded is U+EF00 + b. */
    static constexpr char16_t kEscapeBase = 0xEF00;
    static bool isEscape(char16_t c) { return (c & 0xFF00) == kEscapeBase; }

    constexpr Encoding(Id id = Windows1251) : m_id(id) {}
    constexpr Id id() const { return m_id; }
    friend constexpr bool operator==(Encoding a, Encoding b)
    {
        return a.m_id == b.m_id && a.m_external == b.m_external;
    }
    friend constexpr bool operator!=(Encoding a, Encoding b) { return !(a == b); }

    /** The suite's own encodings (Utf8 .. Iso8859_1). */
    static QList<Encoding> all();
    /** Every encoding offered here: the suite's own and each one this system's iconv
     *  converts both ways, in the order of the table. */
    static QList<Encoding> availableEncodings();
    /** Whether this is one of the encodings converted by iconv. */
    bool isExternal() const { return m_id == External; }
    /** Its group in the encoding chooser: "Unicode", "Cyrillic", "Western",
     *  "Central European", "Baltic", "Greek", "Turkish", "Hebrew", "Arabic", "Vietnamese",
     *  "Thai", "East Asian". */
    QString group() const;
    /** The 8-bit Cyrillic code pages that detection chooses among. */
    static QList<Encoding> cyrillicCodePages();

    /** Stable lower-case key for settings: "utf-8", "utf-8-bom", "utf-16le", "utf-16be",
     *  "windows-1251", "koi8-r", "koi8-u", "ibm866", "iso-8859-5", "x-mac-cyrillic",
     *  "windows-1252", "iso-8859-1". */
    QString name() const;
    /** Name for menus: "UTF-8", "UTF-8 with BOM", "UTF-16 LE", "Mac Cyrillic", ... */
    QString displayName() const;

    /** A label as the WHATWG Encoding Standard resolves it (ASCII case-insensitive,
     *  trimmed of ASCII whitespace): "cp1251", "koi8", "cyrillic", "utf8", "utf-16" ...
     *  "latin1", "iso-8859-1", "ascii" and "us-ascii" give windows-1252, as browsers do.
     *  nullopt for a label the suite does not know (or does not support). */
    static std::optional<Encoding> fromLabel(QByteArrayView label);
    static std::optional<Encoding> fromLabel(QStringView label);
    /** The user's explicit choice: one of the keys of name() (case-insensitive), so
     *  "iso-8859-1" is exact ISO-8859-1 here; else fromLabel(). */
    static std::optional<Encoding> byName(QStringView name);

    bool isUtf8() const { return m_id == Utf8 || m_id == Utf8Bom; }
    bool isUtf16() const { return m_id == Utf16Le || m_id == Utf16Be; }
    /** One of the suite's own 8-bit code pages. */
    bool isSingleByte() const { return m_id >= Windows1251 && m_id <= Iso8859_1; }
    /** The byte order mark the file layer writes (UTF-8 with BOM, UTF-16): else empty. */
    QByteArray bom() const;

    /** The codec: no byte order mark is stripped or added (a BOM in the bytes decodes to
     *  U+FEFF like any character). encode(decode(b)) == b for every byte string b. */
    QString decode(QByteArrayView bytes) const;
    QByteArray encode(QStringView text, qsizetype *firstUnencodable = nullptr) const;

    /** The same as decode(), straight to UTF-8 (for the text field). Valid UTF-8 without
     *  characters to escape comes back as the same, shared, QByteArray without a copy. */
    QByteArray decodeToUtf8(const QByteArray &bytes) const;
    /** A place at or a few bytes before want (0 <= want <= bytes.size()) where a file's
     *  bytes may be cut for decoding in pieces: decodeToUtf8() of the pieces, joined, is
     *  decodeToUtf8() of the whole (the first piece of a file through decodeFileToUtf8(),
     *  and cut after its byte order mark). Any place in an 8-bit code page; in UTF-8 none
     *  inside a sequence; in UTF-16 an even one, not inside a surrogate pair; the end. 0
     *  only when want is under four bytes. */
    qsizetype decodeCut(QByteArrayView bytes, qsizetype want) const;
    /** The same as encode(QString::fromUtf8(utf8)), without a QString in between; valid
     *  UTF-8 without escapes comes back shared. *firstUnencodable is a byte offset into
     *  utf8 here. Bytes of utf8 that are not valid UTF-8 are written as they are in UTF-8
     *  and reported in the other encodings. */
    QByteArray encodeFromUtf8(const QByteArray &utf8, qsizetype *firstUnencodable = nullptr) const;

    /** The most bytes encodeFromUtf8() makes of utf8Bytes bytes: as many in UTF-8 and the
     *  8-bit code pages, twice as many in UTF-16. */
    qsizetype maxBytesFromUtf8(qsizetype utf8Bytes) const;
    /** Appends encodeFromUtf8(utf8) to *out; with room for maxBytesFromUtf8(utf8.size())
     *  more bytes reserved in out, nothing is reallocated. A long text may go in pieces cut
     *  with utf8Cut(): the pieces give the same bytes as the whole. *firstUnencodable is
     *  set only while it is negative (start it at -1), to offset plus the byte offset in
     *  utf8: pass the place of the piece in the whole text. */
    void appendFromUtf8(QByteArrayView utf8, QByteArray *out, qsizetype *firstUnencodable = nullptr,
                        qsizetype offset = 0) const;
    /** A place at or up to three bytes before want (0 <= want <= utf8.size()) where no
     *  UTF-8 character is cut in two. */
    static qsizetype utf8Cut(QByteArrayView utf8, qsizetype want);

    /** The file layer: decode() of the bytes after this encoding's byte order mark when
     *  the bytes start with it, and encode() with the mark written first. Together with
     *  detectEncoding(), which answers a BOM encoding exactly when the mark is there,
     *  every file comes back byte for byte. */
    QString decodeFile(QByteArrayView bytes) const;
    QByteArray encodeFile(QStringView text, qsizetype *firstUnencodable = nullptr) const;
    QByteArray decodeFileToUtf8(const QByteArray &bytes) const;
    QByteArray encodeFileFromUtf8(const QByteArray &utf8,
                                  qsizetype *firstUnencodable = nullptr) const;
    /** encodeFileFromUtf8() of utf8 followed by tail (a final line break): the mark, the
     *  text and the tail go into one buffer, sized once. */
    QByteArray encodeFileFromUtf8(QByteArrayView utf8, QByteArrayView tail,
                                  qsizetype *firstUnencodable = nullptr) const;

    /** The character one byte decodes to in an 8-bit code page (0 for the others). */
    char16_t decodeByte(unsigned char byte) const;

    /** Whether every byte string comes back from decode() then encode(): the suite's own
     *  encodings and the external ones of one byte a character, each byte a character of
     *  its own. For the others (Shift_JIS, where some characters have two byte forms; the
     *  stateful ISO-2022 ones) ask roundTrips() about the file's bytes. */
    bool isReversible() const;
    /** Whether these bytes (a file as read, with its byte order mark) come back unchanged
     *  from decodeFile() then encodeFile(): what a save of the unedited text would write.
     *  Before saving in an encoding that is not isReversible(), a caller holding the
     *  bytes it read can warn when this is false. */
    bool roundTrips(QByteArrayView fileBytes) const;

private:
    constexpr Encoding(Id id, unsigned short external) : m_id(id), m_external(external) {}
    static std::optional<Encoding> external(QByteArrayView name);

    Id m_id;
    unsigned short m_external = 0; // the iconv table's entry, for External
};

namespace encoding {

/** The encoding of a file nothing else tells: the suite's code page (TAGLOOM_CODEPAGE,
 *  else Windows-1251), see CodePage::system(). */
Encoding defaultEncoding();

/** How detectEncoding() decided. */
enum class How { Bom, Declaration, ValidUtf8, Statistics, Default, Universal };

struct Detection {
    Encoding encoding;
    How how = How::Default;
};

/** The encoding of a file's bytes, as the first of these answers:
 *  1. a byte order mark (UTF-8, UTF-16 LE, UTF-16 BE);
 *  2. a declaration, found as browsers find it: the HTML prescan of the first 1024
 *     bytes (<meta charset>, <meta http-equiv content>), an XML declaration at the
 *     start, a CSS @charset at the very start; a declared UTF-16 means UTF-8 there;
 *     a label the suite does not know, or a declared UTF-8 the bytes are not, is passed
 *     over;
 *  3. valid UTF-8 with at least one non-ASCII character;
 *  4. the 8-bit Cyrillic code page whose letters and letter pairs look most like
 *     Russian, Ukrainian or Bulgarian text;
 *  5. where the text is not Cyrillic, uchardet's answer when it names an encoding
 *     offered here (How::Universal; only in a build with uchardet);
 *  6. defaultEncoding (pure ASCII, or nothing fits).
 *  Large inputs are sampled: the UTF-8 check reads about the first and last few hundred
 *  kilobytes after the first non-ASCII byte, the statistics the first few thousand
 *  non-ASCII bytes. */
Detection detectEncoding(QByteArrayView bytes, Encoding defaultEncoding);

/** The declaration step alone (2. above); nullopt when there is none that counts. */
std::optional<Encoding> declaredEncoding(QByteArrayView bytes);
/** The HTML prescan alone: the label of the first <meta> that declares one, resolved.
 *  nullopt when no meta declares a known encoding in the first 1024 bytes. */
std::optional<Encoding> prescanMeta(QByteArrayView bytes);
/** The statistics step alone (4. above): the best code page, or nullopt when the text
 *  has no non-ASCII bytes or none of the code pages fits. */
std::optional<Encoding> guessCyrillicCodePage(QByteArrayView bytes);

/** uchardet's answer alone (5. above), when it names an encoding offered here; nullopt
 *  without one, or in a build without uchardet. */
std::optional<Encoding> universalGuess(QByteArrayView bytes);

/** Whether the bytes are valid UTF-8 (RFC 3629: no overlong forms, no surrogates,
 *  nothing above U+10FFFF). */
bool isValidUtf8(QByteArrayView bytes);

enum class LineEnd { CrLf, Lf, Cr };
/** The most frequent line break (CR LF on a tie with the others, LF before CR); CR LF for
 *  a text without one. Counts within the first maxBytes bytes. */
LineEnd detectLineEnd(QByteArrayView bytes, qsizetype maxBytes = qsizetype(1) << 20);
LineEnd detectLineEnd(QStringView text, qsizetype maxUnits = qsizetype(1) << 20);
/** "\r\n", "\n" or "\r". */
QByteArray lineEndBytes(LineEnd end);

/** The text with every line break (CR LF, a lone CR, a lone LF) made the given one. */
QString convertLineEnds(QStringView text, LineEnd end);
/** The same over UTF-8 bytes (the text field's text). */
QByteArray convertLineEnds(QByteArrayView utf8, LineEnd end);
/** How many line breaks of each kind the text holds. */
struct LineEndCounts {
    qsizetype crLf = 0;
    qsizetype lf = 0;
    qsizetype cr = 0;
};
LineEndCounts countLineEnds(QByteArrayView utf8);

/** The groups of the encoding chooser: first the encodings detection chooses among (UTF-8
 *  and the six 8-bit Cyrillic code pages), then every other encoding offered here by its
 *  group (Unicode, Cyrillic, Western, Central European, Baltic, Greek, Turkish, Hebrew,
 *  Arabic, Vietnamese, Thai, East Asian), each encoding once. */
struct EncodingGroup {
    QString name;
    QList<Encoding> encodings;
};
QList<EncodingGroup> chooserGroups();

} // namespace encoding
