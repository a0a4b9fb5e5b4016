/*
 * Checks the single-byte code pages in both directions, from bytes to text and back, and the
 * choice of a page by name or by environment variable. The tables are tested by round trips over
 * the 256 byte values, by fixed byte and character pairs, and by texts a page cannot hold. The
 * direct route to UTF-8 is compared with the plain decoder, which serves as the reference. What
 * the program prints about an unknown page is seen by starting this same executable again: main()
 * then acts as a tiny program that prints the chosen page and leaves before any test runs.
 */
#include "common/codepage.h"

#include <QProcess>
#include <QSet>
#include <QTest>

// Qt Test calls the slot whose name ends in _data first and then runs its partner once for each
// row it made, so the column names there must match the QFETCH names.
class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void knownPages_data();
    void knownPages();
    void everyByteRoundTrips_data();
    void everyByteRoundTrips();
    void decodeToUtf8MatchesDecode_data();
    void decodeToUtf8MatchesDecode();
    void knownBytes_data();
    void knownBytes();
    void unencodableIsReported_data();
    void unencodableIsReported();
    void setting_data();
    void setting();
    void systemDefaultsTo1251();
    void systemReportsUnknownName_data();
    void systemReportsUnknownName();
};

void TestCodePage::knownPages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("windows-1251") << "windows-1251"
                                  << "windows-1251";
    QTest::newRow("windows-1252") << "windows-1252"
                                  << "windows-1252";
    QTest::newRow("koi8-r") << "koi8-r"
                            << "koi8-r";
    QTest::newRow("iso-8859-1") << "iso-8859-1"
                                << "iso-8859-1";
    QTest::newRow("upper-case") << "WINDOWS-1251"
                                << "windows-1251";
    QTest::newRow("blanks-around") << "  koi8-r \t"
                                   << "koi8-r";
    QTest::newRow("cp1251") << "cp1251"
                            << "windows-1251";
    QTest::newRow("latin1") << "latin1"
                            << "iso-8859-1";
}

// Lookup ignores case and blanks at the ends and accepts aliases, but the page found always
// answers with its canonical name: "cp1251" gives a page named "windows-1251".
void TestCodePage::knownPages()
{
    QFETCH(QString, name);
    QFETCH(QString, canonical);
    const CodePage *page = CodePage::byName(name);
    QVERIFY(page);
    QCOMPARE(page->name(), canonical);
    QVERIFY(CodePage::knownNames().contains(canonical));
}

// The rows come from knownNames(), so a page added to that list is tested without a change here.
void TestCodePage::everyByteRoundTrips_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &n : CodePage::knownNames())
        QTest::newRow(qPrintable(n)) << n;
}

void TestCodePage::everyByteRoundTrips()
{
    QFETCH(QString, name);
    const CodePage *page = CodePage::byName(name);
    QVERIFY(page);
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // One character for one byte is what lets text.at(b) below stand for the decoding of byte b.
    const QString text = page->decode(all);
    QCOMPARE(text.size(), 256);
    // One distinct character per byte, and back to the same byte.
    QSet<QChar> seen;
    // If two bytes gave the same character, encodeChar() could return just one of them and the
    // other would be lost on saving. Distinct characters rule that out, also for bytes the
    // standard tables leave undefined.
    for (int b = 0; b < 256; ++b) {
        QVERIFY2(!seen.contains(text.at(b)), qPrintable(QString::number(b, 16)));
        seen.insert(text.at(b));
        QCOMPARE(page->encodeChar(text.at(b)), b);
        QCOMPARE(page->decodeByte(uchar(b)), text.at(b));
    }
    // Starts at 0, a valid position, so the -1 below must have been written by encode().
    qsizetype bad = 0;
    QCOMPARE(page->encode(text, &bad), all);
    QCOMPARE(bad, qsizetype(-1));
    QVERIFY(page->canEncode(text));
    // The lower half is ASCII in every page.
    for (int b = 0; b < 0x80; ++b)
        QCOMPARE(text.at(b).unicode(), char16_t(b));
}

// The "undefined" rows fix the rule for bytes without a character in their page: they decode to
// the code point of the same value, as 0x98 gives U+0098 in windows-1251. That keeps such bytes
// intact through decoding and encoding.
void TestCodePage::knownBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("unicode");
    QTest::newRow("1251-capital-a") << "windows-1251" << 0xC0 << 0x0410;
    QTest::newRow("1251-small-ya") << "windows-1251" << 0xFF << 0x044F;
    QTest::newRow("1251-yo") << "windows-1251" << 0xA8 << 0x0401;
    QTest::newRow("1251-numero") << "windows-1251" << 0xB9 << 0x2116;
    QTest::newRow("1251-euro") << "windows-1251" << 0x88 << 0x20AC;
    QTest::newRow("1251-undefined-98") << "windows-1251" << 0x98 << 0x0098;
    QTest::newRow("1252-euro") << "windows-1252" << 0x80 << 0x20AC;
    QTest::newRow("1252-undefined-81") << "windows-1252" << 0x81 << 0x0081;
    QTest::newRow("1252-undefined-9d") << "windows-1252" << 0x9D << 0x009D;
    QTest::newRow("1252-e-acute") << "windows-1252" << 0xE9 << 0x00E9;
    QTest::newRow("koi8-capital-a") << "koi8-r" << 0xE1 << 0x0410;
    QTest::newRow("koi8-small-a") << "koi8-r" << 0xC1 << 0x0430;
    QTest::newRow("koi8-box") << "koi8-r" << 0x80 << 0x2500;
    QTest::newRow("latin1-c1") << "iso-8859-1" << 0x85 << 0x0085;
    QTest::newRow("latin1-y-diaeresis") << "iso-8859-1" << 0xFF << 0x00FF;
}

void TestCodePage::knownBytes()
{
    QFETCH(QString, name);
    QFETCH(int, byte);
    QFETCH(int, unicode);
    const CodePage *page = CodePage::byName(name);
    QVERIFY(page);
    QCOMPARE(int(page->decodeByte(uchar(byte)).unicode()), unicode);
    QCOMPARE(page->encodeChar(QChar(char16_t(unicode))), byte);
}

// A character the page lacks becomes "?", and encoding goes on. In the first row the text is a, b,
// U+4E2D, c, U+4E2D: the bytes are "ab?c?" and the reported position is 2, the first of the two
// failures. Positions count UTF-16 units from 0, and -1 means that everything fitted.
void TestCodePage::unencodableIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("firstBad");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cjk-in-1251") << "windows-1251" << QStringLiteral("ab\u4E2Dc\u4E2D")
                                 << qsizetype(2) << QByteArray("ab?c?");
    QTest::newRow("cyrillic-in-1252")
        << "windows-1252" << QStringLiteral("x\u0416") << qsizetype(1) << QByteArray("x?");
    QTest::newRow("euro-in-latin1")
        << "iso-8859-1" << QStringLiteral("\u20AC") << qsizetype(0) << QByteArray("?");
    // A code point the page leaves undefined is not the byte that decodes to something else.
    QTest::newRow("c1-81-in-1251")
        << "windows-1251" << QStringLiteral("\u0081") << qsizetype(0) << QByteArray("?");
    // U+1F600 is held as two surrogates in a QString. Neither can be encoded, so one visible
    // character gives two question marks.
    QTest::newRow("non-bmp-two-units")
        << "koi8-r" << QStringLiteral("a\U0001F600") << qsizetype(1) << QByteArray("a??");
    QTest::newRow("all-fine") << "koi8-r" << QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442")
                              << qsizetype(-1) << QByteArray("\xF0\xD2\xC9\xD7\xC5\xD4");
}

void TestCodePage::unencodableIsReported()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(qsizetype, firstBad);
    QFETCH(QByteArray, bytes);
    const CodePage *page = CodePage::byName(name);
    QVERIFY(page);
    // No row expects 42, so a position that encode() left untouched would show up, in the row that
    // succeeds as well.
    qsizetype bad = 42;
    QCOMPARE(page->encode(text, &bad), bytes);
    QCOMPARE(bad, firstBad);
    QCOMPARE(page->canEncode(text), firstBad < 0);
}

// An unset or blank value means the default page and no warning. A name that cannot be found gives
// the default as well, but with a warning. UTF-8 counts as unknown here.
void TestCodePage::setting_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("warns");
    QTest::newRow("unset") << QByteArray() << "windows-1251" << false;
    QTest::newRow("blank") << QByteArray("  ") << "windows-1251" << false;
    QTest::newRow("koi8-r") << QByteArray("koi8-r") << "koi8-r" << false;
    QTest::newRow("windows-1252") << QByteArray("Windows-1252") << "windows-1252" << false;
    QTest::newRow("iso-8859-1") << QByteArray("iso-8859-1") << "iso-8859-1" << false;
    QTest::newRow("unknown") << QByteArray("utf-8") << "windows-1251" << true;
    QTest::newRow("garbage") << QByteArray("no such page") << "windows-1251" << true;
}

void TestCodePage::setting()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, page);
    QFETCH(bool, warns);
    // Filled beforehand, so the rows without a warning also prove that fromSetting() empties the
    // string instead of leaving old text in it.
    QString warning = QStringLiteral("stale");
    QCOMPARE(CodePage::fromSetting(value, &warning).name(), page);
    QCOMPARE(!warning.isEmpty(), warns);
    if (warns) {
        // The warning has to name the value refused, the page used in its place and a page that
        // could have been chosen.
        QVERIFY2(warning.contains(QString::fromLocal8Bit(value)), qPrintable(warning));
        QVERIFY2(warning.contains(QLatin1String("windows-1251")), qPrintable(warning));
        QVERIFY2(warning.contains(QLatin1String("koi8-r")), qPrintable(warning));
    }
}

void TestCodePage::systemDefaultsTo1251()
{
    // A variable set by whoever runs the tests would rightly change the answer, so the default
    // can't be checked then.
    if (qEnvironmentVariableIsSet("TAGLOOM_CODEPAGE"))
        QSKIP("TAGLOOM_CODEPAGE is set for this run");
    QCOMPARE(CodePage::system().name(), QStringLiteral("windows-1251"));
}

// A child run of this test, with the variable set, shows what the program itself prints.
void TestCodePage::systemReportsUnknownName_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("warns");
    QTest::newRow("unknown") << "klingon-1"
                             << "windows-1251" << true;
    QTest::newRow("koi8-r") << "koi8-r"
                            << "koi8-r" << false;
}

// The child takes the short way through main(), so its standard output holds just the page name
// and its standard error just what system() reports. The parent compares both with the row.
void TestCodePage::systemReportsUnknownName()
{
    QFETCH(QString, value);
    QFETCH(QString, page);
    QFETCH(bool, warns);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAGLOOM_CODEPAGE"), value);
    // Sends the child into the short branch of main(). Without it the child would run the whole
    // test, reach this case and start children of its own.
    env.insert(QStringLiteral("TAGLOOM_CODEPAGE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    // Also false when the child could not be started, so the exit code below belongs to a real
    // run.
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), page);
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(err.contains(QLatin1String("Unknown code page \"") + value + QLatin1Char('"')), warns);
    // Reported once, however often the page is asked for.
    QCOMPARE(err.count(QLatin1String("Unknown code page")), warns ? 1 : 0);
}

void TestCodePage::decodeToUtf8MatchesDecode_data()
{
    QTest::addColumn<QString>("page");
    for (const QString &name : CodePage::knownNames())
        QTest::newRow(qPrintable(name)) << name;
}

void TestCodePage::decodeToUtf8MatchesDecode()
{
    QFETCH(QString, page);
    const CodePage *cp = CodePage::byName(page);
    QVERIFY(cp);
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    all.append(all); // twice, and an empty text
    // decode() followed by toUtf8() is the reference that the direct conversion must equal byte
    // for byte.
    QCOMPARE(cp->decodeToUtf8(all), cp->decode(all).toUtf8());
    QCOMPARE(cp->decodeToUtf8(QByteArray()), QByteArray());

    // ASCII runs of every length between high bytes, cut at every start and end, so runs
    // that are copied word by word meet high bytes and the text's end at every place.
    QByteArray mixed;
    // The run lengths go from 0 to 18 and start again, so at k = 19 two high bytes stand side by
    // side. Steps of 37 modulo 128 give 0x80, 0xA5, 0xCA, 0xEF, 0x94 and so on, without a repeat
    // in 60 rounds.
    for (int k = 0; k < 60; ++k) {
        mixed.append(QByteArray(k % 19, char('a' + k % 26)));
        mixed.append(char(0x80 + (k * 37) % 128));
    }
    // Dropping 0 to 16 bytes at either end passes through every alignment of an 8-byte word twice.
    // The mixed text is 576 bytes long, so the shortest piece still has 544.
    for (qsizetype from = 0; from < 17; ++from) {
        for (qsizetype cut = 0; cut < 17; ++cut) {
            const QByteArray piece = mixed.mid(from, mixed.size() - from - cut);
            QCOMPARE(cp->decodeToUtf8(piece), cp->decode(piece).toUtf8());
        }
    }
}

// Written out instead of using QTEST_MAIN because the child branch has to come before the
// application object and the test run.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("TAGLOOM_CODEPAGE_CHILD")) {
        // Asked here and again in the next line on purpose: the parent counts the warnings and
        // expects one from the two calls.
        CodePage::system();
        std::printf("%s\n", qPrintable(CodePage::system().name()));
        return 0;
    }
    // The parent needs an application object for applicationFilePath(), which tells it what to
    // start as its child.
    QCoreApplication app(argc, argv);
    TestCodePage t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_codepage.moc"
