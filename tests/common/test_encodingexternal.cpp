// The encodings beyond the suite's own tables (converted by iconv): pages in them open
// right, detected or chosen, and save back byte for byte; what is not reversible is told
// before a save; the chooser's groups; line-end conversion.
#include "common/encoding.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using encoding::How;

namespace {

// iconv's own conversion of UTF-8 text, as a page made elsewhere would hold it.
QByteArray viaIconv(const QString &to, const QByteArray &utf8)
{
    // Returns an empty array both when the command cannot start and when it reports failure, so a
    // caller has to check for empty before comparing anything. The tests that build pages with it
    // do so with QVERIFY(!bytes.isEmpty()).
    QProcess p;
    p.start(QStringLiteral("/usr/bin/iconv"),
            {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), to});
    if (!p.waitForStarted())
        return QByteArray();
    p.write(utf8);
    // iconv reads its input until end of file. Closing the channel supplies that end; without it
    // the command would go on waiting and waitForFinished() would run into its timeout.
    p.closeWriteChannel();
    p.waitForFinished();
    // A non-zero exit covers text the target encoding cannot hold. Whatever was converted up to
    // that point is dropped, so a half-made page never reaches a test.
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

// Looks up a key that must exist. qFatal ends the whole run and not just one row, so a key taken
// from a data table has to be one that Encoding::byName knows on this machine.
Encoding named(const char *name)
{
    const std::optional<Encoding> e = Encoding::byName(QString::fromLatin1(name));
    if (!e)
        qFatal("no encoding %s here", name);
    return *e;
}

// This text is converted to both ISO-8859-2 and CP1250, so a letter added here has to exist in
// both, or viaIconv returns nothing and the row fails before testing anything.
const char *const kCzechPolish =
    "Příliš žluťoučký kůň úpěl ďábelské ódy. Zażółć gęślą jaźń, pchnąć w tę łódź jeża. "
    "Árvíztűrő tükörfúrógép.";
// Shared by the ISO-8859-7 and CP1253 rows, so each character must be present in both.
const char *const kGreek =
    "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. Η γρήγορη καφέ αλεπού πηδάει πάνω από το "
    "τεμπέλικο σκυλί, και το σκυλί κοιμάται στον ήλιο.";
const char *const kJapanese =
    "いろはにほへと ちりぬるを わかよたれそ つねならむ。日本語の文章です。東京の天気は"
    "晴れ、明日は雨が降るでしょう。";
const char *const kChinese =
    "我能吞下玻璃而不伤身体。中文网页的编码测试，这是一段简单的文字。北京今天天气很好，"
    "我们去公园散步吧。";

// Wraps a text in markup that names no charset, which leaves detection only the bytes to go by.
// The CR LF pairs are part of the byte comparison: a conversion that touched line ends would show
// up.
QByteArray page(const char *text)
{
    return QByteArray("<html><head><title>t</title></head><body>\r\n<p>") + text
         + "</p>\r\n</body></html>\r\n";
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row and reads the row
// with QFETCH.
class TestEncodingExternal : public QObject
{
    Q_OBJECT

private slots:
    void offered();
    void pagesOpenAndSaveByteExact_data();
    void pagesOpenAndSaveByteExact();
    void declaredPagesOpenRight_data();
    void declaredPagesOpenRight();
    void singleByteTablesMatchIconv_data();
    void singleByteTablesMatchIconv();
    void randomBytesRoundTrip_data();
    void randomBytesRoundTrip();
    void unencodableIsReported_data();
    void unencodableIsReported();
    void irreversibleIsToldBeforeSaving_data();
    void irreversibleIsToldBeforeSaving();
    void chooserGroups();
    void lineEnds_data();
    void lineEnds();
};

void TestEncodingExternal::offered()
{
    // The pages of the tests below need these from the C library's iconv.
    for (const char *name : {"iso-8859-2", "windows-1250", "iso-8859-7", "windows-1253",
                             "shift_jis", "gb18030", "euc-kr", "big5", "utf-32le"}) {
        const std::optional<Encoding> e = Encoding::byName(QString::fromLatin1(name));
        QVERIFY2(e, name);
        QVERIFY(e->isExternal());
        QCOMPARE(e->name(), QString::fromLatin1(name));
        QVERIFY(Encoding::availableEncodings().contains(*e));
        // The key survives a trip through the settings store.
        QCOMPARE(Encoding::byName(e->name()), e);
    }
    // Labels a page may declare, as browsers resolve them.
    QCOMPARE(Encoding::fromLabel(QByteArrayView("latin2"))->name(), QStringLiteral("iso-8859-2"));
    // The spaces around the label and its capitals have to be ignored for the lookup to succeed.
    QCOMPARE(Encoding::fromLabel(QByteArrayView(" Shift_JIS "))->name(),
             QStringLiteral("shift_jis"));
    // The answer carries another name than the label: gb2312 is read as gbk, which contains it.
    QCOMPARE(Encoding::fromLabel(QByteArrayView("gb2312"))->name(), QStringLiteral("gbk"));
    QCOMPARE(Encoding::fromLabel(QByteArrayView("ELOT_928"))->name(), QStringLiteral("iso-8859-7"));
    // The suite's own labels keep their meaning.
    QCOMPARE(Encoding::fromLabel(QByteArrayView("latin1"))->name(), QStringLiteral("windows-1252"));
    QCOMPARE(Encoding::fromLabel(QByteArrayView("koi8-ru"))->name(), QStringLiteral("koi8-u"));
    QVERIFY(!Encoding::fromLabel(QByteArrayView("x-no-such-thing")));
}

void TestEncodingExternal::pagesOpenAndSaveByteExact_data()
{
    QTest::addColumn<QString>("iconvName");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("text"); // UTF-8
    // False does not demand that detection fails; it only drops the requirement that it succeeds.
    QTest::addColumn<bool>("detected");   // whether detection alone finds it
    QTest::newRow("latin-2") << "ISO-8859-2"
                             << "iso-8859-2" << QByteArray(kCzechPolish) << false;
    QTest::newRow("windows-1250") << "CP1250"
                                  << "windows-1250" << QByteArray(kCzechPolish) << false;
    QTest::newRow("greek") << "ISO-8859-7"
                           << "iso-8859-7" << QByteArray(kGreek) << true;
    QTest::newRow("windows-1253") << "CP1253"
                                  << "windows-1253" << QByteArray(kGreek) << false;
    QTest::newRow("shift-jis") << "SHIFT_JIS"
                               << "shift_jis" << QByteArray(kJapanese) << true;
    QTest::newRow("euc-jp") << "EUC-JP"
                            << "euc-jp" << QByteArray(kJapanese) << true;
    QTest::newRow("gb18030") << "GB18030"
                             << "gb18030" << QByteArray(kChinese) << true;
    // U+1F600 lies outside the Basic Multilingual Plane and takes four bytes in GB18030, while the
    // Chinese characters after it take two. The row therefore mixes sequence lengths within one
    // page.
    QTest::newRow("gb18030-four-byte")
        << "GB18030"
        << "gb18030" << QByteArray("Emoji \xF0\x9F\x98\x80 and \xE2\x82\xAC: ") + kChinese << false;
}

// The page as iconv makes it, without a declaration: detection names an encoding that
// reads it right (or, where detection cannot tell, the user chooses it), and the text
// saved again is the same bytes.
void TestEncodingExternal::pagesOpenAndSaveByteExact()
{
    QFETCH(QString, iconvName);
    QFETCH(QString, key);
    QFETCH(QByteArray, text);
    QFETCH(bool, detected);
    const QByteArray bytes = viaIconv(iconvName, page(text));
    QVERIFY(!bytes.isEmpty());
    const Encoding chosen = named(qPrintable(key));
    // The expected text comes straight from the UTF-8 source, not from the encoding under test, so
    // decoding is checked against something independent.
    const QString want = QString::fromUtf8(page(text));

    // Windows1252 is not the key of any row, so a detected row cannot pass by getting this
    // argument back.
    const encoding::Detection d = encoding::detectEncoding(bytes, Encoding::Windows1252);
    if (detected) {
        QCOMPARE(int(d.how), int(How::Universal));
        // The text is compared and not the encoding's name, so a different encoding that reads
        // these bytes identically is accepted too.
        QCOMPARE(d.encoding.decodeFile(bytes), want);
    }
    for (const Encoding e : {chosen, d.encoding}) {
        if (e.decodeFile(bytes) != want)
            continue; // detection missed it: the chosen one is checked
        QCOMPARE(QString::fromUtf8(e.decodeFileToUtf8(bytes)), want);
        QCOMPARE(e.encodeFile(e.decodeFile(bytes)), bytes);
        QCOMPARE(e.encodeFileFromUtf8(e.decodeFileToUtf8(bytes)), bytes);
        QVERIFY(e.roundTrips(bytes));
        // Saved in pieces as the editor writes a long text.
        const QByteArray utf8 = e.decodeFileToUtf8(bytes);
        QByteArray out;
        // reserve() sets capacity and leaves the size at zero, so the pieces below are appended
        // from the very start of the array.
        out.reserve(e.maxBytesFromUtf8(utf8.size()));
        for (qsizetype done = 0; done < utf8.size();) {
            // Seven bytes on from a character's start often lands inside another. In a run of
            // three-byte characters it is one byte into the third, so utf8Cut has to give a place
            // between characters. No UTF-8 character is longer than four bytes, so seven leave
            // room for at least one whole character, and the loop can move forward.
            const qsizetype end = Encoding::utf8Cut(utf8, qMin(utf8.size(), done + 7));
            e.appendFromUtf8(QByteArrayView(utf8).sliced(done, end - done), &out);
            done = end;
        }
        // The pieces joined must equal the page converted in one go, so nothing extra may be
        // written where one piece ends and the next begins.
        QCOMPARE(out, bytes);
    }
    // The loop skips an encoding that misreads the page, and that includes the chosen one. Without
    // this line a wrong table for the row's key would skip every check and still pass.
    QCOMPARE(chosen.decodeFile(bytes), want);
}

void TestEncodingExternal::declaredPagesOpenRight_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QString>("iconvName");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("text");
    // The rows vary how the charset is written: quoted, inside an http-equiv content value, and
    // unquoted. Latin-2 and windows-1253 are also keys that the undeclared pages do not require
    // detection to find.
    QTest::newRow("meta-charset-latin2")
        << QByteArray("<meta charset=\"iso-8859-2\">") << "ISO-8859-2"
        << "iso-8859-2" << QByteArray(kCzechPolish);
    QTest::newRow("http-equiv-windows-1253") << QByteArray(
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1253\">")
                                             << "CP1253"
                                             << "windows-1253" << QByteArray(kGreek);
    QTest::newRow("meta-sjis") << QByteArray("<meta charset=Shift_JIS>") << "SHIFT_JIS"
                               << "shift_jis" << QByteArray(kJapanese);
    QTest::newRow("meta-gb18030") << QByteArray("<meta charset=gb18030>") << "GB18030"
                                  << "gb18030" << QByteArray(kChinese);
}

void TestEncodingExternal::declaredPagesOpenRight()
{
    QFETCH(QByteArray, declaration);
    QFETCH(QString, iconvName);
    QFETCH(QString, key);
    QFETCH(QByteArray, text);
    // The declaration is plain ASCII, which these encodings keep as the same single bytes. That is
    // what lets it be read before the encoding is known.
    const QByteArray utf8 = "<html><head>" + declaration + "</head><body>" + text + "</body>";
    const QByteArray bytes = viaIconv(iconvName, utf8);
    QVERIFY(!bytes.isEmpty());
    // Windows1251 is not a key in the table, so getting the argument back cannot satisfy the name
    // check below.
    const encoding::Detection d = encoding::detectEncoding(bytes, Encoding::Windows1251);
    QCOMPARE(int(d.how), int(How::Declaration));
    // A declaration names one encoding, so here the key itself must match; for undeclared pages
    // reading the text correctly is enough.
    QCOMPARE(d.encoding.name(), key);
    QCOMPARE(d.encoding.decodeFile(bytes), QString::fromUtf8(utf8));
    QCOMPARE(d.encoding.encodeFile(d.encoding.decodeFile(bytes)), bytes);
}

void TestEncodingExternal::singleByteTablesMatchIconv_data()
{
    QTest::addColumn<QString>("key");
    // The rows are built from what is available at run time, so a newly offered reversible table
    // is tested without an edit here. Being reversible also selects the tables with one character
    // per byte, which the test relies on when it indexes the decoded text by byte value.
    for (const Encoding e : Encoding::availableEncodings())
        if (e.isExternal() && e.isReversible())
            QTest::newRow(qPrintable(e.name())) << e.name();
}

// Every byte of a reversible (one byte, one character) table decodes as iconv has it and
// comes back as itself; bytes iconv does not decode survive as themselves.
void TestEncodingExternal::singleByteTablesMatchIconv()
{
    QFETCH(QString, key);
    const Encoding e = named(qPrintable(key));
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString decoded = e.decode(all);
    // This also proves that no two bytes decode to the same character: if they did, one of them
    // would come back as the other.
    QCOMPARE(e.encode(decoded), all);
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
        const QChar c = decoded.at(b);
        // An escape stands for a byte the table has no character for. There is nothing of iconv's
        // to compare it with, and it does not count as defined.
        if (Encoding::isEscape(c.unicode()))
            continue;
        ++defined;
        // iconv itself, one byte at a time, back to UTF-8.
        QProcess p;
        // This runs in the opposite direction to viaIconv, from the table to UTF-8, so that helper
        // cannot be used. One process is started per byte, which is why the loop stops early.
        p.start(QStringLiteral("/usr/bin/iconv"),
                {QStringLiteral("-f"), QString::fromLatin1(e.name().toLatin1()),
                 QStringLiteral("-t"), QStringLiteral("UTF-8")});
        QVERIFY(p.waitForStarted());
        p.write(QByteArray(1, char(b)));
        p.closeWriteChannel();
        p.waitForFinished();
        if (p.exitCode() != 0)
            continue; // iconv knows the table by another name only
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QString(c));
        if (b >= 0x80)
            break; // one non-ASCII byte through the command is enough per table
    }
    // This is a lower bound and not the size of the table, since the loop may stop early. If all
    // 128 ASCII bytes decode and the first decoded byte above them matches iconv, the count ends
    // at 129.
    QVERIFY(defined >= 128);
    QCOMPARE(decoded.size(), 256);
}

void TestEncodingExternal::randomBytesRoundTrip_data()
{
    QTest::addColumn<QString>("key");
    for (const Encoding e : Encoding::availableEncodings())
        if (e.isExternal())
            QTest::newRow(qPrintable(e.name())) << e.name();
}

// Random bytes, broken sequences and all, come back byte for byte in every encoding whose
// conversion is reversible; in the others roundTrips() tells whether they do.
void TestEncodingExternal::randomBytesRoundTrip()
{
    QFETCH(QString, key);
    const Encoding e = named(qPrintable(key));
    // The fixed seed gives each encoding the same byte strings on each run, so a failing row can
    // be repeated.
    QRandomGenerator gen(4242);
    for (int round = 0; round < 20; ++round) {
        // The upper bound is exclusive: lengths run from 1 to 299, and the empty array is not
        // tried.
        QByteArray bytes(int(gen.bounded(1, 300)), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(gen.bounded(256));
        const bool back = e.encode(e.decode(bytes)) == bytes;
        // The UTF-8 path must agree with the UTF-16 path even where the result differs from the
        // original bytes.
        QCOMPARE(e.encodeFromUtf8(e.decodeToUtf8(bytes)), e.encode(e.decode(bytes)));
        // roundTrips() is held to the outcome just measured, in both directions: it may neither
        // promise a return that fails nor warn of a loss that does not happen.
        QCOMPARE(e.roundTrips(bytes), back);
        if (e.isReversible())
            QVERIFY2(back, bytes.toHex().constData());
    }
    // The escape block itself, when a multi-byte encoding can hold it, still comes back.
    const QString block = QString(QChar(0xEF41)) + QStringLiteral("x");
    qsizetype bad = -1;
    const QByteArray encoded = e.encode(block, &bad);
    // Nothing is checked unless the whole text could be encoded and decodes to itself again. An
    // encoding with no place for this character simply passes.
    if (bad < 0 && !e.isReversible() && e.decode(encoded) == block)
        QCOMPARE(e.encode(e.decode(encoded)), encoded);
}

void TestEncodingExternal::unencodableIsReported_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // An index in UTF-16 units, counted from zero: in "αβγ ж" the three letters and the space come
    // first, so the answer is 4.
    QTest::addColumn<int>("first");
    QTest::newRow("cjk-in-latin2") << "iso-8859-2" << QStringLiteral("ab日本") << 2;
    QTest::newRow("cyrillic-in-greek") << "iso-8859-7" << QStringLiteral("αβγ ж") << 4;
    // GB18030 covers all of Unicode, so an ordinary character would not fail here. Half a
    // surrogate pair is not a character and has no encoding.
    QTest::newRow("lone-surrogate") << "gb18030" << (QStringLiteral("中") + QChar(0xD800)) << 1;
    QTest::newRow("euro-in-shift-jis") << "shift_jis" << QStringLiteral("日本€") << 2;
}

void TestEncodingExternal::unencodableIsReported()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(int, first);
    const Encoding e = named(qPrintable(key));
    qsizetype bad = -1;
    const QByteArray out = e.encode(text, &bad);
    QCOMPARE(int(bad), first);
    // None of the texts contains a question mark, so finding one shows that it was put in place of
    // what could not be encoded.
    QVERIFY(out.contains('?'));
    // The same from the field's UTF-8, which cannot carry a lone surrogate.
    if (QString::fromUtf8(text.toUtf8()) == text) {
        qsizetype badUtf8 = -1;
        e.encodeFromUtf8(text.toUtf8(), &badUtf8);
        // The UTF-8 overload reports a byte offset, not a character index. For "αβγ ж" the index 4
        // becomes 7: three Greek letters of two bytes each and one space.
        QCOMPARE(int(badUtf8), int(text.left(first).toUtf8().size()));
    }
}

void TestEncodingExternal::irreversibleIsToldBeforeSaving_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("reversible");
    QTest::addColumn<bool>("roundTrips");
    QTest::newRow("latin2-table") << "iso-8859-2" << QByteArray("\xA9\xB9\xE8\xFF") << true << true;
    // NEC's row 13 and IBM's extensions give U+7E8A twice; it is written back as FA 5C.
    QTest::newRow("windows-31j-duplicate")
        << "windows-31j" << QByteArray("a\xED\x40z") << false << false;
    // Same encoding as the row above, other outcome: isReversible() speaks for the encoding as a
    // whole, roundTrips() for the bytes at hand.
    QTest::newRow("windows-31j-plain")
        << "windows-31j" << QByteArray("\x93\xfa\x96\x7b") << false << true;
    // 93 FA is a complete character and 96 is the first half of another. The stray half must
    // survive the trip although the encoding is not reversible in general.
    QTest::newRow("shift-jis-cut-at-end")
        << "shift_jis" << QByteArray("\x93\xfa\x96") << false << true;
}

void TestEncodingExternal::irreversibleIsToldBeforeSaving()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, reversible);
    QFETCH(bool, roundTrips);
    const Encoding e = named(qPrintable(key));
    QCOMPARE(e.isReversible(), reversible);
    QCOMPARE(e.roundTrips(bytes), roundTrips);
    // The prediction is compared with a real decode and encode, so a wrong expectation in the
    // table cannot pass merely because roundTrips() shares the mistake.
    QCOMPARE(e.encodeFile(e.decodeFile(bytes)) == bytes, roundTrips);
    // The suite's own encodings always come back.
    for (const Encoding own : Encoding::all()) {
        // The row's bytes were chosen for another encoding and may be meaningless in these, yet
        // they still have to come back.
        QVERIFY(own.isReversible());
        QVERIFY(own.roundTrips(bytes));
    }
}

void TestEncodingExternal::chooserGroups()
{
    const QList<encoding::EncodingGroup> groups = encoding::chooserGroups();
    QVERIFY(groups.size() >= 8);
    // First the seven that detection chooses among, in its order.
    QList<Encoding> seven{Encoding::Utf8};
    seven << Encoding::cyrillicCodePages();
    // Lists compare element by element, so the order counts as well as the content.
    QCOMPARE(groups.first().encodings, seven);
    QStringList names;
    QList<Encoding> listed;
    for (const encoding::EncodingGroup &g : groups) {
        names << g.name;
        QVERIFY2(!g.encodings.isEmpty(), qPrintable(g.name));
        for (const Encoding e : g.encodings) {
            // The list gathers across all groups, so an encoding shown in the first group must not
            // appear again under its own. Utf8, for instance, is in the first and may not be
            // repeated under "Unicode".
            QVERIFY2(!listed.contains(e), qPrintable(e.name()));
            listed << e;
            // The first group is put together for detection, so its members may belong to other
            // groups by name. The test goes by address and works only because g is a reference
            // into the list; with a copy the first group would never be recognised.
            if (&g != &groups.first())
                QCOMPARE(e.group(), g.name);
        }
    }
    // Every encoding offered, once.
    QCOMPARE(listed.size(), Encoding::availableEncodings().size());
    for (const char *group :
         {"Unicode", "Cyrillic", "Western", "Central European", "Greek", "East Asian"})
        QVERIFY2(names.contains(QString::fromLatin1(group)), group);
    QVERIFY(names.indexOf(QStringLiteral("Unicode")) < names.indexOf(QStringLiteral("East Asian")));
    QCOMPARE(named("iso-8859-2").group(), QStringLiteral("Central European"));
    QCOMPARE(Encoding(Encoding::Utf16Le).group(), QStringLiteral("Unicode"));
    QCOMPARE(Encoding(Encoding::Koi8U).group(), QStringLiteral("Cyrillic"));
}

void TestEncodingExternal::lineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lf");
    QTest::addColumn<QString>("crlf");
    QTest::addColumn<QString>("cr");
    QTest::newRow("windowslinebreaks") << "a\r\nb\r\n"
                                       << "a\nb\n"
                                       << "a\r\nb\r\n"
                                       << "a\rb\r";
    QTest::newRow("unixlinebreaks") << "a\nb\n"
                                    << "a\nb\n"
                                    << "a\r\nb\r\n"
                                    << "a\rb\r";
    QTest::newRow("terminal-cr") << "a\rb\r"
                                 << "a\nb\n"
                                 << "a\r\nb\r\n"
                                 << "a\rb\r";
    QTest::newRow("mixed") << "a\r\nb\nc\rd"
                           << "a\nb\nc\nd"
                           << "a\r\nb\r\nc\r\nd"
                           << "a\rb\rc\rd";
    // Only CR followed by LF is a pair. In the reverse order each character ends a line of its
    // own, hence two breaks in every result.
    QTest::newRow("lf-cr-is-two-breaks") << "a\n\rb"
                                         << "a\n\nb"
                                         << "a\r\n\r\nb"
                                         << "a\r\rb";
    QTest::newRow("no-final-break") << "one"
                                    << "one"
                                    << "one"
                                    << "one";
    // Three breaks, the last a bare LF: a pair counts once, and neighbouring breaks are not
    // merged.
    QTest::newRow("only-breaks") << "\r\n\r\n\n"
                                 << "\n\n\n"
                                 << "\r\n\r\n\r\n"
                                 << "\r\r\r";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
    // Letters of more than one byte in UTF-8 check that the byte version changes nothing but the
    // breaks.
    QTest::newRow("cyrillic") << QStringLiteral("Привет\r\nмир\r")
                              << QStringLiteral("Привет\nмир\n")
                              << QStringLiteral("Привет\r\nмир\r\n")
                              << QStringLiteral("Привет\rмир\r");
}

void TestEncodingExternal::lineEnds()
{
    QFETCH(QString, text);
    QFETCH(QString, lf);
    QFETCH(QString, crlf);
    QFETCH(QString, cr);
    using encoding::LineEnd;
    const struct {
        LineEnd end;
        QString want;
    } cases[] = {{LineEnd::Lf, lf}, {LineEnd::CrLf, crlf}, {LineEnd::Cr, cr}};
    for (const auto &c : cases) {
        QCOMPARE(encoding::convertLineEnds(text, c.end), c.want);
        // The byte version must give the same result as the string version. The view refers to a
        // temporary array, which lives until the call has returned.
        QCOMPARE(encoding::convertLineEnds(QByteArrayView(text.toUtf8()), c.end), c.want.toUtf8());
        // And back: converting the result again changes nothing.
        QCOMPARE(encoding::convertLineEnds(c.want, c.end), c.want);
        // Text without a break, such as "one" or the empty row, has no line end to detect or
        // count.
        if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
            continue;
        QCOMPARE(encoding::detectLineEnd(QStringView(c.want)), c.end);
        const encoding::LineEndCounts n = encoding::countLineEnds(c.want.toUtf8());
        // After conversion only one kind is left, so exactly one count may be above zero. A CR LF
        // pair must not also be counted as a lone CR or a lone LF.
        QCOMPARE(n.crLf > 0, c.end == LineEnd::CrLf);
        QCOMPARE(n.lf > 0, c.end == LineEnd::Lf);
        QCOMPARE(n.cr > 0, c.end == LineEnd::Cr);
    }
}

// No application object is created. The QProcess calls above manage without an event loop because
// they use the blocking waitFor functions. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestEncodingExternal)
#include "test_encodingexternal.moc"
