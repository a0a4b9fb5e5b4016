/*
 * Checks the way of a file's bytes to text and back, from looking up an encoding's label to
 * converting whole files, with the demand throughout that bytes come back unchanged even when they
 * are invalid. A byte that does not decode becomes the character U+EF00 plus its value, and
 * encoding turns that character into the byte again. Detection goes by a byte order mark first,
 * then a declaration, then the content, with a given default last. Tables are compared with iconv
 * as an outside reference, and the direct UTF-8 route with one through UTF-16. The tests share
 * constant sentences and a few helpers but no changing state.
 */
#include "common/codepage.h"
#include "common/encoding.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

using encoding::How;

namespace {

// Sentences for detection rows (not the benchmark's).
const QString kRussianShort = QStringLiteral(
    "Съешь же ещё этих мягких французских булок, да выпей чаю.");
// Holds a CR LF in the middle, so line breaks pass through the conversions and the statistics
// along with the letters.
const QString kRussianLong = QStringLiteral(
    "Утром над рекой стоял густой туман, и рыбаки долго не решались выйти на лодках. "
    "Когда солнце поднялось выше, ветер разогнал белую пелену, и стало видно дальний берег. "
    "Старший из них, Николай Иванович, первым столкнул лодку в воду и махнул остальным рукой. "
    "К полудню улов оказался богатым: щуки, окуни и даже один большой сом, которого "
    "пришлось тащить вдвоём.\r\nВечером вся деревня собралась у костра слушать его рассказы.");
// Contains ґ, which KOI8-R, IBM866 and ISO-8859-5 lack. Rows for those code pages cannot use this
// sentence.
const QString kUkrainianShort = QStringLiteral(
    "Жовтий ґудзик їжака лежав біля ґанку, і всі дивилися.");
const QString kUkrainianLong = QStringLiteral(
    "Щороку наприкінці серпня у нашому селі збирають яблука, і кожна родина допомагає сусідам. "
    "Діти носять кошики, дорослі трясуть гілки, а бабусі варять повидло у великих мідних казанах. "
    "Увечері всі сідають за довгий стіл просто неба, їдять пироги й співають старих пісень. "
    "Мій дід завжди розповідає, як колись ці сади садив його батько, ще до війни.");
// Has і and ї but no ґ, and that is what lets ISO-8859-5 hold it.
const QString kUkrainianNoGhe = QStringLiteral(
    "Жовтий м'яч їжака лежав біля хати, і всі дивилися на нього.");
// Written with letters the Russian alphabet also has, so KOI8-R and IBM866 can hold it.
const QString kBulgarianShort = QStringLiteral(
    "Щъркелът кацна на комина и загледа двора с големи очи.");
const QString kBulgarianLong = QStringLiteral(
    "Всяка пролет баба ми засаждаше домати, чушки и краставици в малката градина зад къщата. "
    "Аз помагах да нося вода от кладенеца, а тя ми разказваше приказки за змейове и юнаци. "
    "Когато зеленчуците узрееха, правехме лютеница в голям меден котел на двора, "
    "и миризмата на печени чушки се носеше из цялата махала чак до късна вечер.");

// Encodes a sentence that must fit the encoding. A letter that does not fit ends the run at once,
// because a row built with a substitute in it would test something other than its name says.
QByteArray enc(Encoding e, const QString &text)
{
    // encode() reports the first character it cannot write through this pointer, and -1 when there
    // is none.
    qsizetype bad = -1;
    QByteArray b = e.encode(text, &bad);
    if (bad >= 0)
        qFatal("test text not encodable in %s at %lld", qPrintable(e.name()), qlonglong(bad));
    return b;
}

// Asks the same question as enc() without stopping, so that a table can leave out the pairs of
// text and encoding that do not fit.
bool encodable(Encoding e, const QString &text)
{
    qsizetype bad = -1;
    e.encode(text, &bad);
    return bad < 0;
}

// Windows-1252 and ISO-8859-1 are kept apart here, since iconv gives them different characters at
// 0x80 to 0x9F.
QByteArray iconvName(Encoding e)
{
    switch (e.id()) {
    case Encoding::Windows1251:
        return "CP1251";
    case Encoding::Koi8R:
        return "KOI8-R";
    case Encoding::Koi8U:
        return "KOI8-U";
    case Encoding::Ibm866:
        return "IBM866";
    case Encoding::Iso8859_5:
        return "ISO-8859-5";
    case Encoding::MacCyrillic:
        return "MAC-CYRILLIC";
    case Encoding::Windows1252:
        return "CP1252";
    case Encoding::Iso8859_1:
        return "ISO-8859-1";
    case Encoding::Utf16Le:
        return "UTF-16LE";
    case Encoding::Utf16Be:
        return "UTF-16BE";
    // Takes in the UTF-8 encodings, and with them any id not listed above. Such an encoding would
    // be compared with UTF-8, so it needs a case of its own before it is given to viaIconv.
    default:
        return "UTF-8";
    }
}

// iconv's conversion of the bytes to UTF-16LE, -c dropping what it cannot convert.
std::optional<QString> viaIconv(Encoding from, const QByteArray &bytes)
{
    QProcess p;
    // UTF-16LE is asked for by its full name because plain UTF-16 would put a byte order mark in
    // front of the output.
    p.start(QStringLiteral("/usr/bin/iconv"),
            {QStringLiteral("-c"), QStringLiteral("-f"), QString::fromLatin1(iconvName(from)),
             QStringLiteral("-t"), QStringLiteral("UTF-16LE")});
    // Nothing is returned when iconv cannot be started. The callers then skip their row and do not
    // fail it.
    if (!p.waitForStarted())
        return std::nullopt;
    p.write(bytes);
    // iconv reads until its input ends. Without closing the channel it would go on waiting, and
    // waitForFinished would run into its time limit.
    p.closeWriteChannel();
    p.waitForFinished();
    const QByteArray out = p.readAllStandardOutput();
    // Two output bytes make one QChar, which relies on a little-endian machine, as the output is
    // UTF-16LE. The QString constructor copies the characters, so the buffer may go when the
    // function returns.
    return QString(reinterpret_cast<const QChar *>(out.constData()), out.size() / 2);
}

} // namespace

// Has no members, so the tests can run singly or in any order. A slot ending in _data fills the
// table for the slot whose name it carries, and that slot then runs once for each row.
class TestEncoding : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void names();
    void everyByteRoundTrips_data();
    void everyByteRoundTrips();
    void tablesMatchIconv_data();
    void tablesMatchIconv();
    void validTextMatchesIconv_data();
    void validTextMatchesIconv();
    void invalidBytesSurvive_data();
    void invalidBytesSurvive();
    void randomBytesRoundTrip_data();
    void randomBytesRoundTrip();
    void unencodableIsReported_data();
    void unencodableIsReported();
    void bomLayer_data();
    void bomLayer();
    void prescan_data();
    void prescan();
    void prescanSurvivesNoise();
    void detect_data();
    void detect();
    void detectIsStatisticsForEveryCodePage_data();
    void detectIsStatisticsForEveryCodePage();
    void lineEnds_data();
    void lineEnds();
    void encodeFromFieldText_data();
    void encodeFromFieldText();
    void decodeInPieces_data();
    void decodeInPieces();
};

void TestEncoding::labels_data()
{
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QString>("expected"); // name(), empty for unknown
    QTest::newRow("cp1251") << QByteArray("cp1251") << "windows-1251";
    QTest::newRow("windows-1251") << QByteArray("windows-1251") << "windows-1251";
    QTest::newRow("x-cp1251") << QByteArray("x-cp1251") << "windows-1251";
    QTest::newRow("koi8-r") << QByteArray("koi8-r") << "koi8-r";
    QTest::newRow("koi8") << QByteArray("koi8") << "koi8-r";
    // The short old aliases must go on working, because labels come from files and not only from
    // this program.
    QTest::newRow("koi") << QByteArray("koi") << "koi8-r";
    QTest::newRow("cskoi8r") << QByteArray("cskoi8r") << "koi8-r";
    QTest::newRow("koi8-u") << QByteArray("koi8-u") << "koi8-u";
    // KOI8-RU counts as KOI8-U, so both labels share one table and one name.
    QTest::newRow("koi8-ru") << QByteArray("koi8-ru") << "koi8-u";
    QTest::newRow("ibm866") << QByteArray("ibm866") << "ibm866";
    QTest::newRow("866") << QByteArray("866") << "ibm866";
    QTest::newRow("cp866") << QByteArray("cp866") << "ibm866";
    QTest::newRow("iso-8859-5") << QByteArray("iso-8859-5") << "iso-8859-5";
    QTest::newRow("cyrillic") << QByteArray("cyrillic") << "iso-8859-5";
    QTest::newRow("x-mac-cyrillic") << QByteArray("x-mac-cyrillic") << "x-mac-cyrillic";
    QTest::newRow("x-mac-ukrainian") << QByteArray("x-mac-ukrainian") << "x-mac-cyrillic";
    QTest::newRow("utf8") << QByteArray("utf8") << "utf-8";
    QTest::newRow("unicode-1-1-utf-8") << QByteArray("unicode-1-1-utf-8") << "utf-8";
    QTest::newRow("utf-16le") << QByteArray("utf-16le") << "utf-16le";
    // Plain utf-16 means little-endian, the way browsers read the label.
    QTest::newRow("utf-16") << QByteArray("utf-16") << "utf-16le";
    QTest::newRow("utf-16be") << QByteArray("utf-16be") << "utf-16be";
    // Latin-1 and ASCII labels give windows-1252, as on the web. names() checks that exact
    // ISO-8859-1 can still be chosen by its own name.
    QTest::newRow("latin1-is-1252") << QByteArray("latin1") << "windows-1252";
    QTest::newRow("iso-8859-1-is-1252") << QByteArray("iso-8859-1") << "windows-1252";
    QTest::newRow("ascii-is-1252") << QByteArray("ascii") << "windows-1252";
    QTest::newRow("us-ascii-is-1252") << QByteArray("us-ascii") << "windows-1252";
    QTest::newRow("upper-case") << QByteArray("KOI8-R") << "koi8-r";
    // Space, tab, CR, LF and form feed are trimmed at both ends, and upper case is accepted.
    QTest::newRow("ascii-whitespace") << QByteArray(" \t\r\nWindows-1251\f ") << "windows-1251";
    // Trimming stops at the ends. A space inside makes the label unknown, so it is not repaired
    // into windows-1251.
    QTest::newRow("inner-space") << QByteArray("windows 1251") << "";
    QTest::newRow("unknown") << QByteArray("x-foo") << "";
    // The encodings iconv converts have their labels too.
    QTest::newRow("iconv-shift-jis") << QByteArray("shift_jis") << "shift_jis";
    QTest::newRow("unsupported") << QByteArray("x-user-defined-2") << "";
    QTest::newRow("empty") << QByteArray("") << "";
    // A zero width space follows the name. It is not ASCII whitespace, so it stays part of the
    // label and nothing matches.
    QTest::newRow("non-ascii") << QByteArray("koi8\xE2\x80\x8B") << "";
    QTest::newRow("nbsp-is-not-trimmed") << QByteArray("\xC2\xA0koi8") << "";
}

void TestEncoding::labels()
{
    QFETCH(QByteArray, label);
    QFETCH(QString, expected);
    const std::optional<Encoding> e = Encoding::fromLabel(QByteArrayView(label));
    // An unknown label gives no encoding, which is written here as an empty string so that one
    // column serves both outcomes.
    QCOMPARE(e ? e->name() : QString(), expected);
    // The overload for text must agree with the one for bytes, also on labels that are not ASCII.
    const std::optional<Encoding> fromString = Encoding::fromLabel(
        QStringView(QString::fromUtf8(label)));
    QCOMPARE(fromString ? fromString->name() : QString(), expected);
}

void TestEncoding::names()
{
    QSet<QString> seen;
    for (Encoding e : Encoding::all()) {
        // Names serve as keys for byName and as row names in the other tables, so no two encodings
        // may share one.
        QVERIFY(!seen.contains(e.name()));
        seen << e.name();
        QCOMPARE(Encoding::byName(e.name()), std::optional<Encoding>(e));
        // Looking a name up ignores case, and display names may differ from name() but may not be
        // empty.
        QCOMPARE(Encoding::byName(e.name().toUpper()), std::optional<Encoding>(e));
        QVERIFY(!e.displayName().isEmpty());
    }
    // The user's explicit ISO-8859-1 is the exact one; the label table's is windows-1252.
    QCOMPARE(Encoding::byName(u"iso-8859-1")->id(), Encoding::Iso8859_1);
    // latin1 is only a label and goes by the label table, whereas iso-8859-1 is also the name of
    // an encoding and is found as that first.
    QCOMPARE(Encoding::byName(u"latin1")->id(), Encoding::Windows1252);
    // utf-8-bom tells UTF-8 with a mark from UTF-8 without one. Blanks around the name do not
    // matter.
    QCOMPARE(Encoding::byName(u" utf-8-bom ")->id(), Encoding::Utf8Bom);
    QVERIFY(!Encoding::byName(u"nonsense"));
    // Files nothing else names are read in the suite's code page.
    QCOMPARE(encoding::defaultEncoding().name(), CodePage::system().name());
}

void TestEncoding::everyByteRoundTrips_data()
{
    QTest::addColumn<Encoding>("encoding");
    for (Encoding e : Encoding::all())
        if (e.isSingleByte())
            QTest::newRow(qPrintable(e.name())) << e;
}

void TestEncoding::everyByteRoundTrips()
{
    QFETCH(Encoding, encoding);
    // The array is left uninitialized because the loop below writes each of its 256 places.
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString text = encoding.decode(all);
    // One character for each byte, so positions in the text and in the bytes are the same.
    QCOMPARE(text.size(), 256);
    // All 256 characters differ. If two bytes gave the same character, encoding could not know
    // which of them to write back.
    QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
    // Starts at -2, a value encode() does not report, so the check for -1 also shows that the
    // position was written.
    qsizetype bad = -2;
    QCOMPARE(encoding.encode(text, &bad), all);
    QCOMPARE(bad, qsizetype(-1));
    const QByteArray utf8 = encoding.decodeToUtf8(all);
    // The direct route to UTF-8 must give the same as decoding to UTF-16 and converting that.
    QCOMPARE(utf8, text.toUtf8());
    QCOMPARE(encoding.encodeFromUtf8(utf8, &bad), all);
    QCOMPARE(bad, qsizetype(-1));
    // decodeByte looks up one byte at a time and has to agree with decoding the whole array.
    for (int b = 0; b < 256; ++b)
        QCOMPARE(encoding.decodeByte(uchar(b)), text.at(b).unicode());
}

void TestEncoding::tablesMatchIconv_data()
{
    everyByteRoundTrips_data();
}

// Every byte iconv defines decodes as iconv decodes it; the bytes it leaves undefined
// are the control characters U+0080..U+009F (or, for ISO-8859-1 and -5, those bytes'
// own C1 controls). Mac Cyrillic's 0xFF is the euro sign, as browsers have it.
void TestEncoding::tablesMatchIconv()
{
    QFETCH(Encoding, encoding);
    // A newline follows each byte. When iconv drops a byte it does not define, the empty line
    // keeps its place and the later bytes keep their index.
    QByteArray lines;
    for (int b = 0x80; b < 0x100; ++b) {
        lines.append(char(b));
        lines.append('\n');
    }
    const std::optional<QString> ref = viaIconv(encoding, lines);
    if (!ref)
        QSKIP("/usr/bin/iconv is not there");
    const QStringList refChars = ref->split(QLatin1Char('\n'));
    // The 128 bytes from 0x80 to 0xFF give 128 lines, and the last newline leaves one empty piece
    // after them, 129 in all.
    QCOMPARE(refChars.size(), 129);
    for (int b = 0x80; b < 0x100; ++b) {
        const QString &theirs = refChars.at(b - 0x80);
        const char16_t ours = encoding.decodeByte(uchar(b));
        if (encoding == Encoding::MacCyrillic && b == 0xFF) {
            QCOMPARE(ours, char16_t(0x20AC));
        } else if (theirs.isEmpty()) {
            // iconv has no character for this byte, so it must decode to the code point of the
            // same number. Windows-1251's 0x98, for example, becomes U+0098.
            QCOMPARE(ours, char16_t(b));
            // Such gaps are accepted only below 0xA0. One higher up would mean a real letter is
            // missing from iconv's answer.
            QVERIFY(b < 0xA0);
        } else {
            QCOMPARE(theirs.size(), 1);
            // Compared as hexadecimal strings, so a failed check prints code points that can be
            // looked up in a table.
            QCOMPARE(QString::number(ours, 16), QString::number(theirs.at(0).unicode(), 16));
        }
    }
}

void TestEncoding::validTextMatchesIconv_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    // Combines letters of several alphabets, characters beyond 16 bits, a NUL and a U+FEFF inside
    // the text. The last must remain a character, since a mark means something only at the very
    // start.
    const QString mixed = kRussianLong + QStringLiteral(" \u00AB\u2014\u00BB ") + kUkrainianShort
                        + kBulgarianShort + QStringLiteral(" €, ✓, 😀, 𝄞, \u00E9t\u00E9, NUL:")
                        + QChar(0) + QStringLiteral(" \uFEFF end");
    QTest::newRow("utf-8") << Encoding(Encoding::Utf8) << mixed;
    QTest::newRow("utf-16le") << Encoding(Encoding::Utf16Le) << mixed;
    QTest::newRow("utf-16be") << Encoding(Encoding::Utf16Be) << mixed;
    QTest::newRow("windows-1251") << Encoding(Encoding::Windows1251)
                                  << kRussianLong + kUkrainianShort + kBulgarianLong;
    // No Ukrainian text here, as KOI8-R has neither і nor ґ.
    QTest::newRow("koi8-r") << Encoding(Encoding::Koi8R) << kRussianLong + kBulgarianLong;
    QTest::newRow("koi8-u") << Encoding(Encoding::Koi8U) << kUkrainianLong + kUkrainianShort;
    QTest::newRow("ibm866") << Encoding(Encoding::Ibm866) << kRussianLong + kBulgarianShort;
    // Takes the sentence without ґ, which this code page cannot write.
    QTest::newRow("iso-8859-5") << Encoding(Encoding::Iso8859_5) << kRussianShort + kUkrainianNoGhe;
    QTest::newRow("x-mac-cyrillic")
        << Encoding(Encoding::MacCyrillic) << kUkrainianLong + kRussianShort + kUkrainianShort;
}

void TestEncoding::validTextMatchesIconv()
{
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    // The bytes come from the code under test, but iconv then reads them independently, so an
    // error in the encoder shows up as a difference in the text.
    const QByteArray bytes = enc(encoding, text);
    const std::optional<QString> ref = viaIconv(encoding, bytes);
    if (!ref)
        QSKIP("/usr/bin/iconv is not there");
    QCOMPARE(encoding.decode(bytes), *ref);
    QCOMPARE(encoding.decodeToUtf8(bytes), ref->toUtf8());
    // Encoding iconv's text must give the starting bytes again, by way of UTF-16 here and by way
    // of UTF-8 in the next check.
    QCOMPARE(encoding.encode(*ref), bytes);
    QCOMPARE(encoding.encodeFromUtf8(ref->toUtf8()), bytes);
}

// Each invalid byte becomes its own character, U+EF00 plus the byte, so 0xFF reads as U+EFFF. The
// bytes of one broken sequence are not merged, which is what lets each of them be written back
// exactly.
void TestEncoding::invalidBytesSurvive_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text"); // what the bytes decode to
    const Encoding u8(Encoding::Utf8), le(Encoding::Utf16Le), be(Encoding::Utf16Be);
    // The literal is split before the b because a hexadecimal escape would take that letter in as
    // another digit.
    QTest::newRow("utf8-stray-ff") << u8
                                   << QByteArray("a\xFF"
                                                 "b")
                                   << QStringLiteral("a\uEFFFb");
    QTest::newRow("utf8-lone-continuation")
        << u8 << QByteArray("\x80x") << QStringLiteral("\uEF80x");
    // The complete П is kept, and only the lead byte cut off at the end is escaped.
    QTest::newRow("utf8-truncated-at-end")
        << u8 << QByteArray("\xD0\x9F\xD1") << QStringLiteral("П\uEFD1");
    // 0xE2 0x82 begins a three-byte character that the z breaks off. Both bytes are escaped, and
    // the z is read as itself.
    QTest::newRow("utf8-truncated-inside")
        << u8 << QByteArray("\xE2\x82z") << QStringLiteral("\uEFE2\uEF82z");
    // An overlong form of the slash. Reading it as a slash would write back one byte in place of
    // two.
    QTest::newRow("utf8-overlong")
        << u8 << QByteArray("\xC0\xAF") << QStringLiteral("\uEFC0\uEFAF");
    QTest::newRow("utf8-encoded-surrogate")
        << u8 << QByteArray("\xED\xA0\x80") << QStringLiteral("\uEFED\uEFA0\uEF80");
    QTest::newRow("utf8-above-10ffff")
        << u8 << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\uEFF4\uEF90\uEF80\uEF80");
    // These bytes are proper UTF-8 for U+EF80, a character of the escape block. Kept as that
    // character, they would be written back as the single byte 0x80, so they are escaped one by
    // one.
    QTest::newRow("utf8-real-escape-block-char")
        << u8 << QByteArray("\xEE\xBE\x80") << QStringLiteral("\uEFEE\uEFBE\uEF80");
    QTest::newRow("utf8-nul") << u8 << QByteArray("a\0b", 3)
                              << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    // At this level the mark is an ordinary character. Taking it off is the work of decodeFile,
    // and only for an encoding that has a mark.
    QTest::newRow("utf8-bom-kept-in-codec")
        << u8 << QByteArray("\xEF\xBB\xBFx") << QStringLiteral("\uFEFFx");
    QTest::newRow("utf8-cp1251-bytes")
        << u8 << QByteArray("\xCF\xF0\xE8") << QStringLiteral("\uEFCF\uEFF0\uEFE8");
    // Twenty-two valid bytes stand before the stray one, so the error comes after a longer run has
    // already been decoded.
    QTest::newRow("utf8-long-invalid-after-valid-blocks")
        << u8
        << QByteArray("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
                      "\xD0\xBC\xD0\xB8\xD1\x80\xD0\xB0 \xFF")
        << QStringLiteral("Привет мира \uEFFF");
    // The length is given because the data holds a NUL. The third byte has no partner and is
    // escaped alone as U+EF62.
    QTest::newRow("utf16le-odd-length") << le << QByteArray("a\0b", 3) << QStringLiteral("a\uEF62");
    // A high surrogate followed by an ordinary letter. Its two bytes are escaped in file order,
    // 0x3D before 0xD8.
    QTest::newRow("utf16le-lone-high") << le
                                       << QByteArray("\x3D\xD8"
                                                     "a\0",
                                                     4)
                                       << QStringLiteral("\uEF3D\uEFD8a");
    QTest::newRow("utf16le-lone-low")
        << le << QByteArray("\x00\xDC", 2) << QStringLiteral("\uEF00\uEFDC");
    // A low half before a high half makes no pair in either direction, so all four bytes are
    // escaped.
    QTest::newRow("utf16le-reversed-pair")
        << le << QByteArray("\x00\xDE\x3D\xD8", 4) << QStringLiteral("\uEF00\uEFDE\uEF3D\uEFD8");
    QTest::newRow("utf16le-pair") << le << QByteArray("\x3D\xD8\x00\xDE", 4) << QStringLiteral("😀");
    // The unit is U+EF41, a character of the escape block itself. As in UTF-8, it is split into
    // escapes of its bytes, 0x41 and 0xEF, so that it cannot be mistaken for an escape when
    // written.
    QTest::newRow("utf16le-escape-block-char")
        << le << QByteArray("\x41\xEF", 2) << QStringLiteral("\uEF41\uEFEF");
    QTest::newRow("utf16be-odd-length")
        << be << QByteArray("\0a\x04", 3) << QStringLiteral("a\uEF04");
    // In big-endian data the high byte comes first, so the escapes follow as 0xD8 and 0x3D.
    QTest::newRow("utf16be-lone-high-at-end")
        << be << QByteArray("\0a\xD8\x3D", 4) << QStringLiteral("a\uEFD8\uEF3D");
}

void TestEncoding::invalidBytesSurvive()
{
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(encoding.decode(bytes), text);
    qsizetype bad = -2;
    // Takes the text from the table and not the decoder's own output, so encoding is tested by
    // itself.
    QCOMPARE(encoding.encode(text, &bad), bytes);
    QCOMPARE(bad, qsizetype(-1));
    // The escapes travel through the text field's UTF-8 unchanged.
    const QByteArray utf8 = encoding.decodeToUtf8(bytes);
    QCOMPARE(utf8, text.toUtf8());
    // Escapes are ordinary characters in UTF-8, three bytes each, so the converted text is valid
    // even where the file was not.
    QVERIFY(encoding::isValidUtf8(utf8));
    QCOMPARE(encoding.encodeFromUtf8(utf8, &bad), bytes);
    QCOMPARE(bad, qsizetype(-1));
}

void TestEncoding::randomBytesRoundTrip_data()
{
    QTest::addColumn<Encoding>("encoding");
    for (Encoding e : Encoding::all())
        QTest::newRow(qPrintable(e.name())) << e;
}

// Any byte string at all comes back: random ones, weighted towards the bytes that make
// and break UTF-8 and UTF-16 sequences.
void TestEncoding::randomBytesRoundTrip()
{
    QFETCH(Encoding, encoding);
    // A fixed seed gives the same strings in each run, so a failure can be repeated.
    QRandomGenerator rng(42);
    static const unsigned char interesting[] = {0x00, 0x0A, 0x0D, 0x3D, 0x41, 0x7F, 0x80,
                                                0x8F, 0xA0, 0xBC, 0xBF, 0xC0, 0xC2, 0xD0,
                                                0xD1, 0xD8, 0xDC, 0xDF, 0xE0, 0xED, 0xEE,
                                                0xEF, 0xF0, 0xF4, 0xF5, 0xFE, 0xFF};
    for (int round = 0; round < 3000; ++round) {
        // The first 2000 rounds have 0 to 39 bytes, where the ends of the data matter most, and
        // the last 1000 have up to 299. Length 0 tests empty input.
        const int len = int(rng.bounded(round < 2000 ? 40 : 300));
        QByteArray b(len, Qt::Uninitialized);
        // About one byte in three comes from the list above and the others from the whole range.
        // Purely even noise would seldom build a sequence that is nearly right.
        for (int i = 0; i < len; ++i)
            b[i] = char(rng.bounded(3) == 0 ? interesting[rng.bounded(int(sizeof interesting))]
                                            : rng.bounded(256));
        const QString text = encoding.decode(b);
        qsizetype bad = -2;
        const QByteArray back = encoding.encode(text, &bad);
        // Checked by hand, so that the failure message can show the whole input in hexadecimal.
        if (back != b || bad != -1)
            QFAIL(qPrintable(QStringLiteral("lost bytes: %1").arg(QString::fromLatin1(b.toHex()))));
        const QByteArray utf8 = encoding.decodeToUtf8(b);
        QCOMPARE(utf8, text.toUtf8());
        QCOMPARE(encoding.encodeFromUtf8(utf8), b);
        // The file layer, with the encoding detection would give it.
        const Encoding detected = encoding::detectEncoding(b, Encoding::Windows1251).encoding;
        QCOMPARE(detected.encodeFile(detected.decodeFile(b)), b);
        QCOMPARE(detected.encodeFileFromUtf8(detected.decodeFileToUtf8(b)), b);
    }
}

void TestEncoding::unencodableIsReported_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    // The two columns count in different units. In "дім" the і is character 1, but byte 2 of the
    // UTF-8, because д takes two bytes.
    QTest::addColumn<qsizetype>("position");     // UTF-16 offset
    QTest::addColumn<qsizetype>("utf8Position"); // byte offset in the text's UTF-8
    QTest::newRow("cyrillic-in-1252") << Encoding(Encoding::Windows1252) << QStringLiteral("ab я")
                                      << qsizetype(3) << qsizetype(3);
    // The very first character fails, so position 0 has to count as a failure and only a negative
    // value as success.
    QTest::newRow("ghe-upturn-in-koi8-r")
        << Encoding(Encoding::Koi8R) << QStringLiteral("ґанок") << qsizetype(0) << qsizetype(0);
    QTest::newRow("i-in-ibm866") << Encoding(Encoding::Ibm866) << QStringLiteral("дім і сад")
                                 << qsizetype(1) << qsizetype(2);
    QTest::newRow("euro-in-iso-8859-5")
        << Encoding(Encoding::Iso8859_5) << QStringLiteral("5 €") << qsizetype(2) << qsizetype(2);
    // Three characters come before the emoji, two of them Cyrillic letters of two bytes and one a
    // blank, which makes byte offset 5.
    QTest::newRow("emoji-in-1251") << Encoding(Encoding::Windows1251) << QStringLiteral("да 😀")
                                   << qsizetype(3) << qsizetype(5);
    // An 8-bit code page has a character for each byte and so does not produce escapes when
    // decoding. An escape found in its text is an unknown character like others.
    QTest::newRow("escape-in-1251") << Encoding(Encoding::Windows1251) << QStringLiteral("x\uEFFF")
                                    << qsizetype(1) << qsizetype(1);
    // Bytes below 0x80 are always valid in UTF-8, so decoding does not give an escape for 0x41.
    // Writing one as a plain A would read back as different text, and it is reported.
    QTest::newRow("ascii-escape-in-utf8")
        << Encoding(Encoding::Utf8) << QStringLiteral("ok\uEF41") << qsizetype(2) << qsizetype(2);
    // A position with -1 beside it marks a text that cannot be given as UTF-8. The test leaves the
    // second half out for such a row.
    QTest::newRow("lone-surrogate-in-utf8")
        << Encoding(Encoding::Utf8) << QString(QStringLiteral("ab") + QChar(0xD800)) << qsizetype(2)
        << qsizetype(-1);
    QTest::newRow("lone-surrogate-in-utf16")
        << Encoding(Encoding::Utf16Le) << QString(QChar(0xDC00) + QStringLiteral("z"))
        << qsizetype(0) << qsizetype(-1);
    QTest::newRow("all-fine") << Encoding(Encoding::Koi8U) << QStringLiteral("Ґава їсть")
                              << qsizetype(-1) << qsizetype(-1);
}

void TestEncoding::unencodableIsReported()
{
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, utf8Position);
    qsizetype bad = -2;
    const QByteArray bytes = encoding.encode(text, &bad);
    QCOMPARE(bad, position);
    // The character that cannot be written is replaced by a question mark, and encoding goes on
    // with the rest.
    if (position >= 0)
        QVERIFY(bytes.contains('?'));
    // Rows where all is well have -1 in both columns and must still pass here, which is what the
    // second condition is for.
    if (utf8Position >= 0 || position < 0) {
        // A lone surrogate has no UTF-8: that row's text cannot reach the field's bytes.
        QCOMPARE(encoding.encodeFromUtf8(text.toUtf8(), &bad), bytes);
        QCOMPARE(bad, utf8Position);
    }
}

void TestEncoding::bomLayer_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("utf8-bom") << Encoding(Encoding::Utf8Bom)
                              << QByteArray("\xEF\xBB\xBF\xD0\xB4\xD0\xB0") << QStringLiteral("да");
    // After the UTF-8 mark, 0xFF 0xFE is content and not a second mark. Both bytes come out as
    // escapes.
    QTest::newRow("utf8-bom-then-invalid")
        << Encoding(Encoding::Utf8Bom) << QByteArray("\xEF\xBB\xBF\xFF\xFE")
        << QStringLiteral("\uEFFF\uEFFE");
    // Only one mark is taken off. The second stays in the text as U+FEFF and is written after the
    // one that encodeFile adds.
    QTest::newRow("utf8-bom-twice")
        << Encoding(Encoding::Utf8Bom) << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF")
        << QStringLiteral("\uFEFF");
    QTest::newRow("utf16le-bom") << Encoding(Encoding::Utf16Le)
                                 << QByteArray("\xFF\xFE\x34\x04\x30\x04", 6)
                                 << QStringLiteral("да");
    QTest::newRow("utf16be-bom") << Encoding(Encoding::Utf16Be)
                                 << QByteArray("\xFE\xFF\x04\x34\x04\x30", 6)
                                 << QStringLiteral("да");
    // One byte is left after the mark, half a unit, and it is escaped as U+EF61.
    QTest::newRow("utf16le-bom-odd") << Encoding(Encoding::Utf16Le)
                                     << QByteArray("\xFF\xFE"
                                                   "a",
                                                   3)
                                     << QStringLiteral("\uEF61");
    // Plain UTF-8 has no mark of its own, so the three bytes stay as a character and are saved
    // again as such.
    QTest::newRow("plain-utf8-keeps-bom-as-text")
        << Encoding(Encoding::Utf8) << QByteArray("\xEF\xBB\xBFz") << QStringLiteral("\uFEFFz");
}

void TestEncoding::bomLayer()
{
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(encoding.decodeFile(bytes), text);
    QCOMPARE(encoding.encodeFile(text), bytes);
    QCOMPARE(encoding.decodeFileToUtf8(bytes), text.toUtf8());
    QCOMPARE(encoding.encodeFileFromUtf8(text.toUtf8()), bytes);
    const encoding::Detection d = encoding::detectEncoding(bytes, Encoding::Windows1251);
    // Detection would call the plain UTF-8 row utf-8-bom, since its bytes begin with the mark.
    // That row therefore takes no part in this check.
    if (encoding != Encoding::Utf8) {
        QCOMPARE(d.encoding, encoding);
        QCOMPARE(d.how, How::Bom);
    }
}

void TestEncoding::prescan_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // name(), empty for none
    QTest::newRow("meta-charset") << QByteArray("<html><head><meta charset=\"koi8-r\">")
                                  << "koi8-r";
    QTest::newRow("meta-charset-unquoted") << QByteArray("<meta charset=cp866>") << "ibm866";
    QTest::newRow("meta-charset-single-quotes-upper")
        << QByteArray("<META CHARSET='Windows-1251'>") << "windows-1251";
    // Blanks are allowed around the equals sign and inside the quotes. The label lookup trims the
    // latter.
    QTest::newRow("meta-charset-spaces")
        << QByteArray("<meta  charset = \" koi8-u \" >") << "koi8-u";
    // A slash separates the tag name from an attribute just as a blank does.
    QTest::newRow("meta-slash") << QByteArray("<meta/charset=iso-8859-5>") << "iso-8859-5";
    QTest::newRow("http-equiv") << QByteArray(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">")
                                << "koi8-r";
    // The attributes may come in either order, so the charset found in content has to be kept
    // until the whole tag is read. The label may also stand in quotes inside the value.
    QTest::newRow("http-equiv-after-content")
        << QByteArray("<meta content='text/html;charset=\"cp1251\"' http-equiv=content-type>")
        << "windows-1251";
    // A charset inside content counts only together with http-equiv=content-type. Otherwise a page
    // description could set the encoding.
    QTest::newRow("content-without-pragma")
        << QByteArray("<meta name=x content=\"text/html; charset=koi8-r\">") << "";
    QTest::newRow("content-charset-no-equals")
        << QByteArray("<meta http-equiv=content-type content=\"charset koi8-r\">") << "";
    // When an attribute is repeated the first one stands, as in HTML parsing.
    QTest::newRow("first-attribute-wins")
        << QByteArray("<meta charset=koi8-r charset=cp1251>") << "koi8-r";
    QTest::newRow("in-comment") << QByteArray("<!-- <meta charset=koi8-r> --><meta charset=ibm866>")
                                << "ibm866";
    // <!--> is a complete comment in HTML, so the meta tag after it counts.
    QTest::newRow("short-comment") << QByteArray("<!--><meta charset=koi8-u>") << "koi8-u";
    // Quoted values are read as a whole, so markup inside them is not taken for a tag.
    QTest::newRow("inside-attribute-value")
        << QByteArray("<div title=\"<meta charset=koi8-r>\"></div>") << "";
    QTest::newRow("after-other-tags")
        << QByteArray("<!DOCTYPE html><html lang=ru><head><title>x</title><meta charset=utf-8>")
        << "utf-8";
    QTest::newRow("metacharset-is-no-meta") << QByteArray("<metacharset=koi8-r>") << "";
    // The prescan reads the tag as ASCII bytes, which it could not do in UTF-16. Such a label is
    // therefore taken to mean UTF-8.
    QTest::newRow("utf-16-means-utf-8") << QByteArray("<meta charset=utf-16le>") << "utf-8";
    QTest::newRow("x-user-defined")
        << QByteArray("<meta charset=x-user-defined>") << "windows-1252";
    // An unknown label does not end the search, and a later tag may still answer.
    QTest::newRow("unknown-then-known")
        << QByteArray("<meta charset=x-foo><meta charset=koi8-r>") << "koi8-r";
    QTest::newRow("processing-instruction")
        << QByteArray("<?php echo 1 ?><meta charset=cp866>") << "ibm866";
    QTest::newRow("unterminated-comment") << QByteArray("<!-- <meta charset=koi8-r>") << "";
    // The scan covers the first 1024 bytes, and here the tag begins at 1100.
    QTest::newRow("after-1024-bytes") << QByteArray(1100, ' ') + "<meta charset=koi8-r>"
                                      << "";
    // The tag is 21 bytes long and ends at 1021, three bytes inside the limit.
    QTest::newRow("just-within-1024-bytes") << QByteArray(1000, ' ') + "<meta charset=koi8-r>"
                                            << "koi8-r";
}

void TestEncoding::prescan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // The bytes go in without a default encoding, so an empty expectation means that the prescan
    // itself found nothing.
    const std::optional<Encoding> e = encoding::prescanMeta(bytes);
    QCOMPARE(e ? e->name() : QString(), expected);
}

// Random markup made of the pieces the prescan reacts to: it ends, and any answer it
// gives is a declared label.
void TestEncoding::prescanSurvivesNoise()
{
    static const char *pieces[] = {
        "<meta",  "<META", " ",       "/",          "charset",      "=",          "\"",
        "'",      ">",     "<!--",    "-->",        "--",           "<?",         "<!",
        "</",     "<a",    "content", "http-equiv", "content-type", "text/html;", "koi8-r",
        "utf-16", "x-foo", "<?xml",   "encoding",   "@charset \"",  "\";",        "\t",
        "\xD0",   "\xFF",  ";"};
    QRandomGenerator rng(3);
    for (int round = 0; round < 20000; ++round) {
        QByteArray b;
        // Between 1 and 59 pieces, since the upper bound is left out.
        const int count = int(rng.bounded(1, 60));
        for (int i = 0; i < count; ++i)
            b += pieces[rng.bounded(int(sizeof pieces / sizeof *pieces))];
        // About one string in ten gets up to 1099 blanks in front, so that tags also fall across
        // the 1024-byte limit.
        if (rng.bounded(10) == 0)
            b = QByteArray(int(rng.bounded(1100)), ' ') + b;
        const std::optional<Encoding> e = encoding::declaredEncoding(b);
        // Of the pieces, only koi8-r and utf-16 are labels the table knows. An answer for a string
        // with neither in it would have been made up.
        if (e && !b.contains("koi8-r") && !b.contains("utf-16"))
            QFAIL(b.constData());
        // The result does not matter here. The call only has to come to an end on broken markup.
        encoding::detectEncoding(b, Encoding::Windows1251);
    }
}

void TestEncoding::detect_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("defaultEncoding");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<How>("how");
    // The defaults vary from row to row. Where statistics should decide, most rows pass one that
    // differs from the expected answer, so falling back to the default cannot look like success.
    const Encoding cp1251(Encoding::Windows1251), koi(Encoding::Koi8R),
        w1252(Encoding::Windows1252);
    // Russian text in Windows-1251, also put behind declarations that say something else, to show
    // which of the two decides.
    const QByteArray ru1251 = enc(cp1251, kRussianLong);
    const QByteArray head = "<html><head>";
    QTest::newRow("bom-utf8") << QByteArray("\xEF\xBB\xBFhello") << cp1251 << "utf-8-bom"
                              << How::Bom;
    QTest::newRow("bom-utf16le") << QByteArray("\xFF\xFEh\0", 4) << cp1251 << "utf-16le"
                                 << How::Bom;
    QTest::newRow("bom-utf16be") << QByteArray("\xFE\xFF\0h", 4) << cp1251 << "utf-16be"
                                 << How::Bom;
    QTest::newRow("bom-beats-declaration")
        << QByteArray("\xEF\xBB\xBF<meta charset=koi8-r>") << cp1251 << "utf-8-bom" << How::Bom;
    // The declaration wins although the text is Windows-1251. For an 8-bit code page there are no
    // invalid bytes that could contradict it.
    QTest::newRow("declared-koi8-r")
        << head + "<meta charset=koi8-r>" + ru1251 << cp1251 << "koi8-r" << How::Declaration;
    QTest::newRow("declared-http-equiv")
        << head + "<meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">"
               + ru1251
        << koi << "windows-1251" << How::Declaration;
    QTest::newRow("declared-utf8-valid") << head + "<meta charset=utf-8>" + kRussianShort.toUtf8()
                                         << cp1251 << "utf-8" << How::Declaration;
    // Pure ASCII would otherwise get the default. The declaration settles it, and letters typed
    // later are saved as UTF-8.
    QTest::newRow("declared-utf8-ascii")
        << head + "<meta charset=utf-8>hello" << cp1251 << "utf-8" << How::Declaration;
    // UTF-8 can be disproved: the bytes are not valid UTF-8, so the declaration is dropped and the
    // statistics decide.
    QTest::newRow("declared-utf8-but-cp1251")
        << head + "<meta charset=utf-8>" + ru1251 << w1252 << "windows-1251" << How::Statistics;
    QTest::newRow("declared-utf16-is-utf8")
        << head + "<meta charset=utf-16>" + kRussianShort.toUtf8() << cp1251 << "utf-8"
        << How::Declaration;
    QTest::newRow("unknown-label")
        << head + "<meta charset=x-foo>" + ru1251 << w1252 << "windows-1251" << How::Statistics;
    QTest::newRow("declaration-after-1024")
        << head + QByteArray(1100, ' ') + "<meta charset=koi8-r>" + ru1251 << w1252
        << "windows-1251" << How::Statistics;
    QTest::newRow("xml-declaration")
        << QByteArray("<?xml version=\"1.0\" encoding=\"KOI8-R\"?><r>") + ru1251 << cp1251
        << "koi8-r" << How::Declaration;
    QTest::newRow("xml-declaration-single-quotes")
        << QByteArray("<?xml version='1.0' encoding = 'cp866'?>") << cp1251 << "ibm866"
        << How::Declaration;
    // An XML declaration counts only from the first byte, and a single blank before it is enough
    // to make it ordinary text.
    QTest::newRow("xml-declaration-not-at-start")
        << QByteArray(" <?xml version=\"1.0\" encoding=\"koi8-r\"?>") + ru1251 << w1252
        << "windows-1251" << How::Statistics;
    QTest::newRow("css-charset") << QByteArray("@charset \"koi8-u\";\nbody { color: red }")
                                 << cp1251 << "koi8-u" << How::Declaration;
    // The rule must begin at the first byte. Since the rest is ASCII, nothing else speaks and the
    // default is used.
    QTest::newRow("css-charset-not-at-start")
        << QByteArray("\n@charset \"koi8-u\";") << cp1251 << "windows-1251" << How::Default;
    // Only the form with double quotes counts, as in CSS.
    QTest::newRow("css-charset-single-quotes")
        << QByteArray("@charset 'koi8-u';") << koi << "koi8-r" << How::Default;
    QTest::newRow("valid-utf8") << kRussianShort.toUtf8() << cp1251 << "utf-8" << How::ValidUtf8;
    // One valid character of several bytes in otherwise plain ASCII is enough to decide for UTF-8.
    QTest::newRow("valid-utf8-one-char")
        << QByteArray("price: 5 \xE2\x82\xAC") << cp1251 << "utf-8" << How::ValidUtf8;
    QTest::newRow("ascii-default-1251")
        << QByteArray("<p>plain</p>") << cp1251 << "windows-1251" << How::Default;
    QTest::newRow("ascii-default-koi8")
        << QByteArray("<p>plain</p>") << koi << "koi8-r" << How::Default;
    // An empty file gets the default, so that what is typed into it is saved in the suite's code
    // page.
    QTest::newRow("empty") << QByteArray() << koi << "koi8-r" << How::Default;
    // Accented Latin letters must not be taken for Cyrillic. The expected reason is Universal,
    // which tells this result from the default even though both name windows-1252 here.
    QTest::newRow("latin1-french-is-universal")
        << enc(w1252, QStringLiteral("L'été dernier, nous sommes allés à la mer près de Bordeaux ; "
                                     "c'était très agréable, même sous la pluie."))
        << w1252 << "windows-1252" << How::Universal;
    QTest::newRow("latin1-german-is-universal") << enc(
        w1252,
        QStringLiteral(
            "Über die Brücke gehen wir morgen früh zum Bäcker und kaufen süße Brötchen für alle."))
                                                << w1252 << "windows-1252" << How::Universal;
    // A few words of Windows-1251 without a declaration: capitals at 0xC0..0xDF that start
    // words (signs in Mac Cyrillic) are Windows-1251's evidence.
    QTest::newRow("cp1251-one-title")
        << enc(cp1251, QStringLiteral("Заголовок")) << w1252 << "windows-1251" << How::Statistics;
    QTest::newRow("cp1251-snippet-lines")
        << enc(cp1251, QStringLiteral("Заголовок\r\n<тег>\r\nКод €\r\n")) << w1252 << "windows-1251"
        << How::Statistics;
    // Mac Cyrillic still wins where its own capitals (0x80..0x9F) say so.
    QTest::newRow("mac-capitals-win")
        << enc(Encoding(Encoding::MacCyrillic), QStringLiteral("Заголовок. Москва и Киев, «Дом»."))
        << w1252 << "x-mac-cyrillic" << How::Statistics;
    // The Windows-1251 part makes the whole file invalid as UTF-8, so one code page is chosen for
    // all of it. The UTF-8 part then shows as wrong letters, but its bytes are still kept.
    QTest::newRow("mixed-utf8-and-cp1251")
        << kRussianShort.toUtf8() + "\r\n" + ru1251 << w1252 << "windows-1251" << How::Statistics;
}

void TestEncoding::detect()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, defaultEncoding);
    QFETCH(QString, expected);
    QFETCH(How, how);
    const encoding::Detection d = encoding::detectEncoding(bytes, defaultEncoding);
    QCOMPARE(d.encoding.name(), expected);
    // The reason is compared as well as the name, since a right answer may be reached by the wrong
    // step. The cast lets a failure print both values as numbers.
    QCOMPARE(int(d.how), int(how));
    // And the file comes back byte for byte.
    QCOMPARE(d.encoding.encodeFile(d.encoding.decodeFile(bytes)), bytes);
    QCOMPARE(d.encoding.encodeFileFromUtf8(d.encoding.decodeFileToUtf8(bytes)), bytes);
}

void TestEncoding::detectIsStatisticsForEveryCodePage_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    const struct {
        const char *name;
        QString text;
    } texts[] = {{"ru-short", kRussianShort},          {"ru-long", kRussianLong},
                 {"uk-short", kUkrainianShort},        {"uk-long", kUkrainianLong},
                 {"uk-short-no-ghe", kUkrainianNoGhe}, {"bg-short", kBulgarianShort},
                 {"bg-long", kBulgarianLong}};
    // Each code page is paired with each text it can hold. The Ukrainian sentence with ґ, for
    // example, gets no row for KOI8-R.
    for (Encoding e : Encoding::cyrillicCodePages())
        for (const auto &t : texts)
            if (encodable(e, t.text))
                QTest::newRow(qPrintable(e.name() + QLatin1Char('-') + QLatin1String(t.name)))
                    << e << t.text;
}

// Texts in every 8-bit Cyrillic code page that can hold them, with no declaration:
// the detected code page reads them back as the same text (KOI8-R and KOI8-U, or
// Windows-1251 and Mac Cyrillic, agree on many texts, and either answer is right then).
void TestEncoding::detectIsStatisticsForEveryCodePage()
{
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    // The text is tried bare and inside a paragraph tag, because Latin markup around the letters
    // must not change the verdict.
    for (const QByteArray &wrap : {QByteArray(), QByteArray("<p>")}) {
        const QByteArray bytes = wrap + enc(encoding, text) + (wrap.isEmpty() ? "" : "</p>");
        // The default is no Cyrillic code page, so it could not read the text correctly if the
        // statistics gave no answer.
        const encoding::Detection d = encoding::detectEncoding(bytes, Encoding::Windows1252);
        QCOMPARE(int(d.how), int(How::Statistics));
        // Compares the decoded text and not the name of the encoding, which allows either of two
        // code pages that agree on all the letters used.
        QCOMPARE(d.encoding.decode(bytes), encoding.decode(bytes));
        QCOMPARE(d.encoding.encodeFile(d.encoding.decodeFile(bytes)), bytes);
    }
}

void TestEncoding::lineEnds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\nc") << int(encoding::LineEnd::CrLf);
    QTest::newRow("lf") << QByteArray("a\nb\nc\n") << int(encoding::LineEnd::Lf);
    QTest::newRow("cr") << QByteArray("a\rb\rc") << int(encoding::LineEnd::Cr);
    // One CR LF, two LF and one CR. The pair is counted once as CR LF and not again as its halves,
    // so LF leads with two.
    QTest::newRow("mixed-mostly-lf") << QByteArray("a\r\nb\nc\nd\re") << int(encoding::LineEnd::Lf);
    QTest::newRow("mixed-mostly-crlf")
        << QByteArray("a\r\nb\r\nc\nd\r") << int(encoding::LineEnd::CrLf);
    // With no break to count, the answer is CR LF, the same as for empty text.
    QTest::newRow("none") << QByteArray("no breaks here") << int(encoding::LineEnd::CrLf);
    QTest::newRow("empty") << QByteArray() << int(encoding::LineEnd::CrLf);
    QTest::newRow("terminal-cr") << QByteArray("one line\r") << int(encoding::LineEnd::Cr);
    QTest::newRow("terminal-lf") << QByteArray("one line\n") << int(encoding::LineEnd::Lf);
    // LF followed by CR is two separate breaks, one of each kind, and on a tie LF goes before CR.
    QTest::newRow("lf-cr-is-two") << QByteArray("a\n\rb") << int(encoding::LineEnd::Lf);
    // On a tie CR LF goes before LF. Together with the last row, this makes the order CR LF, LF,
    // CR.
    QTest::newRow("tie-crlf-lf") << QByteArray("a\r\nb\nc") << int(encoding::LineEnd::CrLf);
    QTest::newRow("tie-lf-cr") << QByteArray("a\rb\nc") << int(encoding::LineEnd::Lf);
}

void TestEncoding::lineEnds()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    QCOMPARE(int(encoding::detectLineEnd(text)), expected);
    // The overload for text must count as the one for bytes does. The rows are ASCII, so reading
    // them as Latin-1 changes nothing.
    QCOMPARE(int(encoding::detectLineEnd(QStringView(QString::fromLatin1(text)))), expected);
    const QByteArray end = encoding::lineEndBytes(encoding::LineEnd(expected));
    QVERIFY(end == "\r\n" || end == "\n" || end == "\r");
}

void TestEncoding::encodeFromFieldText_data()
{
    QTest::addColumn<QByteArray>("utf8"); // the field's text
    // Passed separately from the text, so a save can add its last line break without copying the
    // whole field first.
    QTest::addColumn<QByteArray>("tail"); // the final break a save adds
    QTest::addColumn<bool>("validUtf8");

    const QByteArray zhe = QStringLiteral("ж").toUtf8();
    const QByteArray russian = kRussianShort.toUtf8();
    QTest::newRow("empty") << QByteArray() << QByteArray() << true;
    // The tail must be written even when there is no text before it.
    QTest::newRow("empty-with-break") << QByteArray() << QByteArray("\r\n") << true;
    QTest::newRow("one-ascii-byte") << QByteArray("a") << QByteArray("\n") << true;
    QTest::newRow("one-letter") << zhe << QByteArray() << true;
    // ASCII runs ending at a letter on each side of the 8- and 16-byte blocks.
    for (int run : {7, 8, 9, 15, 16, 17, 31, 32, 33})
        QTest::newRow(qPrintable(QStringLiteral("ascii-%1-then-letter").arg(run)))
            << QByteArray(run, 'x') + zhe + QByteArray(run, 'y') << QByteArray("\r\n") << true;
    QTest::newRow("markup-and-prose")
        << ("<p class=\"text\">" + russian + "</p>\r\n<p>" + russian + "</p>") << QByteArray("\r\n")
        << true;
    QTest::newRow("crlf-pairs") << QByteArray("a\r\nb\r\n\r\n") + zhe + "\r\n"
                                << QByteArray() << true;
    // The text ends in a CR. Nothing may be held back in the hope of an LF that does not come.
    QTest::newRow("ends-in-lone-cr") << zhe + "\r" << QByteArray() << true;
    QTest::newRow("three-byte-letters")
        << QStringLiteral("€ № ‰ — “х” … ™ ґ").toUtf8() << QByteArray("\n") << true;
    QTest::newRow("outside-the-bmp")
        << QStringLiteral("a\U0001F600b ж \U00010348").toUtf8() << QByteArray() << true;
    QTest::newRow("unmappable-cjk") << QStringLiteral("ж中文ж").toUtf8() << QByteArray() << true;
    // Escapes as the field holds them: U+EF00 + byte, three UTF-8 bytes each.
    QTest::newRow("escapes-of-high-bytes")
        << QStringLiteral("a\uEF80\uEFFFж\uEFC3\uEFBF").toUtf8() << QByteArray("\r\n") << true;
    // This character is an escape for UTF-16, where a lone byte 0x41 can occur, but not for UTF-8.
    // One row thus gives different results depending on the encoding.
    QTest::newRow("escape-of-ascii")
        << QStringLiteral("ab\uEF41c").toUtf8() << QByteArray() << true;
    // The escape's three bytes are the very last, after 20 bytes of ASCII, so reading it must not
    // run past the end.
    QTest::newRow("escape-last") << QByteArray(20, 'x') + QStringLiteral("\uEFFE").toUtf8()
                                 << QByteArray() << true;
    // Both characters begin with the byte 0xEE, as the escapes U+EF00 to U+EFFF do. The lead byte
    // alone therefore does not show an escape, and the second byte has to be looked at.
    QTest::newRow("ee-lead-not-escape")
        << QStringLiteral("\uE000\uEE80x").toUtf8() << QByteArray() << true;
    // A U+FEFF typed in the field is text. It must be kept beside any mark the encoding adds
    // itself.
    QTest::newRow("bom-character-first")
        << QStringLiteral("\uFEFFж").toUtf8() << QByteArray() << true;
    QTest::newRow("nul-bytes") << QByteArray("a\0b\0", 4) + zhe << QByteArray() << true;
    QTest::newRow("invalid-stray-continuation") << QByteArray("ab\x80"
                                                              "cd")
                                                << QByteArray() << false;
    QTest::newRow("invalid-continuations-after-a-letter") << QByteArray("ab\xC5\xBD\xBD\xBD\xBD\xBD"
                                                                        "cd")
                                                          << QByteArray() << false;
    // The text stops after the first byte of a two-byte letter, which must be noticed without
    // reading a following byte.
    QTest::newRow("invalid-last-byte-a-lead")
        << QByteArray(17, 'x') + "\xD0" << QByteArray() << false;
}

void TestEncoding::encodeFromFieldText()
{
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, tail);
    QFETCH(bool, validUtf8);
    for (const Encoding e : Encoding::all()) {
        // The independent way: through UTF-16 text, the mark and the tail added after.
        qsizetype refBad = -1;
        // By default the decoder drops a leading U+FEFF. The flag keeps it, without which the row
        // that starts with this character would have a wrong reference.
        QStringDecoder toUtf16(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QString utf16 = toUtf16(utf8 + tail);
        const QByteArray reference = e.bom() + e.encode(utf16, &refBad);
        // Starts at 7, so a call that leaves the position unwritten would show as a failure in
        // rows where all is well.
        qsizetype bad = 7;
        const QByteArray whole = e.encodeFileFromUtf8(QByteArrayView(utf8), QByteArrayView(tail),
                                                      &bad);
        if (validUtf8) {
            QVERIFY2(whole == reference, qPrintable(e.name()));
            // Only whether something failed is compared. One position counts UTF-16 units and the
            // other UTF-8 bytes, so the numbers themselves may differ.
            QCOMPARE(bad >= 0, refBad >= 0);
        } else {
            // UTF-8 writes such bytes as they are; every other encoding refuses them.
            QVERIFY2(e.isUtf8() ? bad < 0 : bad >= 0, qPrintable(e.name()));
        }
        // maxBytesFromUtf8 has to be a true upper limit, because the buffer for the pieces below
        // is reserved by it.
        QVERIFY(whole.size() <= e.bom().size() + e.maxBytesFromUtf8(utf8.size() + tail.size()));
        QCOMPARE(whole, e.encodeFileFromUtf8(utf8 + tail));

        // Cut anywhere, the pieces give the same bytes and the same first place.
        for (qsizetype want = 0; want <= utf8.size(); ++want) {
            // utf8Cut moves a wanted position back to the start of a character. A character has at
            // most four bytes, so it goes back three at most. In a row that begins with the
            // two-byte ж, a want of 1 has to become 0.
            const qsizetype cut = Encoding::utf8Cut(utf8, want);
            QVERIFY(cut <= want && want - cut <= 3);
            // appendFromUtf8 adds converted text only, so the mark has to be put in first, and
            // once for all the pieces.
            QByteArray pieces = e.bom();
            pieces.reserve(pieces.size() + e.maxBytesFromUtf8(utf8.size() + tail.size()));
            // Taken after reserve(), so it is the address of the full-sized buffer. A different
            // address at the end would mean that the buffer had grown and been copied.
            const char *before = pieces.constData();
            qsizetype pieceBad = -1;
            // The last argument is where the piece begins in the whole text, so a position
            // reported from a later piece still counts from the start of the text.
            e.appendFromUtf8(QByteArrayView(utf8).first(cut), &pieces, &pieceBad, 0);
            e.appendFromUtf8(QByteArrayView(utf8).sliced(cut), &pieces, &pieceBad, cut);
            // The tail begins where the text ends, hence the offset utf8.size().
            e.appendFromUtf8(QByteArrayView(tail), &pieces, &pieceBad, utf8.size());
            QVERIFY2(pieces == whole,
                     qPrintable(QStringLiteral("%1 cut at %2").arg(e.name()).arg(cut)));
            // pieceBad goes through all three calls. It must hold the first failure, so a later
            // piece may not overwrite what an earlier one reported.
            QCOMPARE(pieceBad, bad);
            if (validUtf8)
                QVERIFY2(pieces.constData() == before, "sized once, never moved");
        }
    }
}

void TestEncoding::decodeInPieces_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    // A fixed seed, so the noise rows hold the same bytes in each run.
    QRandomGenerator random(20261222);
    QByteArray noise(300, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random.bounded(256));
    const QByteArray russian = kRussianShort.toUtf8();
    for (const Encoding e : Encoding::all()) {
        const QByteArray name = e.name().toLatin1();
        QTest::newRow(qPrintable(name + "-noise")) << int(e.id()) << noise;
        // Encodings that cannot write Russian put substitutes here. That does no harm, as the test
        // only compares two ways of reading the same bytes.
        QTest::newRow(qPrintable(name + "-text")) << int(e.id()) << e.encodeFile(kRussianLong);
    }
    // Complete characters alternate with sequences broken off after two or three bytes, a coded
    // surrogate and a character of the escape block. Cuts thus fall inside both valid and invalid
    // sequences.
    QTest::newRow("utf-8-cut-sequences") << int(Encoding::Utf8)
                                         << QByteArray("ab\xE2\x82\xAC\xE2\x82"
                                                       "A\xF0\x9F\x98\x80\xF0\x9F\x98\xED\xBC\x80")
                                                + russian + QByteArray("\xEE\xBC\x81\xEE\xBC\xD0");
    QTest::newRow("utf-8-stray-continuations-after-a-letter")
        << int(Encoding::Utf8) << QByteArray("\0\x9E\xC5\xBD\xBD\xBD\xBD\xBD\xE2\x82\xAC");
    // In order: the mark, a letter, a pair, a lone high half, a pair, a lone low half, a letter
    // and a high half at the end. The length is given because the data holds NUL bytes.
    QTest::newRow("utf-16le-pairs-and-lone-halves")
        << int(Encoding::Utf16Le)
        << QByteArray("\xFF\xFE"
                      "a\0\x3D\xD8\x00\xDE\x3D\xD8\x3D\xD8\x00\xDE\x00\xDEz\0\x3D\xD8",
                      20);
    // Fifteen bytes, so the last has no partner. Before it stand a lone high half between two
    // pairs and a unit from the escape block.
    QTest::newRow("utf-16be-pairs-and-odd-byte")
        << int(Encoding::Utf16Be)
        << QByteArray("\0a\xD8\x3D\xDE\x00\xD8\x3D\xD8\x3D\xDE\x00\xEF\x01\xD8", 15);
}

void TestEncoding::decodeInPieces()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    const Encoding e{Encoding::Id(id)};
    // Decoding in one go is the reference. However the bytes are cut, the joined pieces must equal
    // it.
    const QByteArray whole = e.decodeFileToUtf8(bytes);
    for (qsizetype want = 0; want <= bytes.size(); ++want) {
        const qsizetype cut = e.decodeCut(bytes, want);
        // decodeCut moves the wanted end back so that no character is split. Three bytes are
        // enough for the longest, a UTF-8 sequence or a UTF-16 pair of four bytes.
        QVERIFY(cut <= want && want - cut <= 3);
        // From four bytes on there is always something to decode. The block loop below depends on
        // this to move forward.
        if (want >= 4)
            QVERIFY(cut > 0);
        // decodeFileToUtf8 looks for the mark only in the piece it is given, so a cut inside the
        // mark would leave it unrecognized. For an encoding without a mark its size is 0, and no
        // cut is left out.
        if (bytes.startsWith(e.bom()) && cut < e.bom().size())
            continue; // the first piece holds the whole mark
        // Only the first piece goes through the file function. The rest is decoded plainly, so a
        // U+FEFF at its start remains text.
        const QByteArray pieces = e.decodeFileToUtf8(bytes.first(cut))
                                + e.decodeToUtf8(bytes.sliced(cut));
        QVERIFY2(pieces == whole, qPrintable(QStringLiteral("cut at %1").arg(cut)));
    }
    // In blocks of a few bytes, as a reader of a large file goes.
    for (qsizetype block : {4, 5, 7}) {
        QByteArray joined;
        qsizetype done = 0;
        while (done < bytes.size()) {
            // The cut is a position in the whole array and not in the block. With done at 8 and
            // blocks of 4 it asks for 12 and may get 9 to 12. qMin keeps the last request within
            // the data.
            const qsizetype end = e.decodeCut(bytes, qMin(bytes.size(), done + block));
            // Fails the test if a cut makes no progress, where the loop would otherwise run
            // forever.
            QVERIFY(end > done);
            const QByteArray piece = bytes.sliced(done, end - done);
            // The first block has at least four bytes asked for, so it can hold the whole mark,
            // which is three bytes in UTF-8.
            joined += done == 0 ? e.decodeFileToUtf8(piece) : e.decodeToUtf8(piece);
            done = end;
        }
        QCOMPARE(joined, whole);
    }
}

// No application object is created. The tests use no widgets, and QProcess in viaIconv is driven
// by its blocking wait calls, which need no event loop.
QTEST_APPLESS_MAIN(TestEncoding)
#include "test_encoding.moc"
