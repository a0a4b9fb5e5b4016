// The charset tables: the reader, the first-match mapping, the shipped files and the
// two menu commands with their faults.
#include "common/piecesink.h"
#include "common/utf8text.h"
#include "search/charsettable.h"
#include "search/searchcommands.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/codepage.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The page in which the tests read and write table files, and in which converted text is turned
// back into bytes. The pointer from byName is used unchecked, so the name must be one that
// CodePage knows.
const CodePage &cp1251()
{
    return *CodePage::byName(QStringLiteral("windows-1251"));
}

// The 64 letters in table order: А..Я, then а..я (no Ё, ё).
QString russianLetters()
{
    QString s;
    // The range runs from U+0410 to U+044F without a gap. Ё (U+0401) and ё (U+0451) lie just
    // outside it on either side.
    for (char16_t c = 0x0410; c < 0x0450; ++c)
        s += QChar(c);
    return s;
}

// The path rests on an environment variable that the test run must set. If it is missing the path
// starts at "/data/charsets/", and the check in initTestCase stops the run.
QString sourceTable(const QString &name)
{
    return QString::fromLocal8Bit(qgetenv("TAGLOOM_SOURCE_DIR")) + QStringLiteral("/data/charsets/")
         + name;
}

// A table of 64 lines "x=x" over distinct unused characters, with some lines replaced.
QStringList neutralLines()
{
    QStringList lines;
    // Each line maps a character to itself, so it has no effect of its own. A test swaps in its
    // own lines and knows that any change comes from them, while the table still has the full
    // number of lines.
    for (int i = 0; i < CharsetTable::kLines; ++i) {
        const QChar c(0x2460 + i); // circled digits: never in the test texts
        lines << QString(c) + QLatin1Char('=') + c;
    }
    return lines;
}

// Each line gets its CR LF, the last one included, so 63 lines give 63 line ends and an empty list
// gives no bytes. Windows-1251 has no place for the circled digits of neutralLines(), so tests on
// these bytes rest on the number of lines and on the "=" signs.
QByteArray joinCrLf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += cp1251().encode(l) + "\r\n";
    return bytes;
}

// A rejected table comes back as its error text in angle brackets. The comparison in the test then
// fails with the reason in view, instead of with an empty result.
QString convertWith(const QStringList &lines, const QString &text)
{
    CharsetTable table;
    const auto r = CharsetTable::fromLines(lines, QStringLiteral("t"), table);
    if (!r.ok)
        return QStringLiteral("<%1>").arg(r.error);
    return CharsetMapping(table).apply(text);
}

} // namespace

// Checks the conversion in layers: CharsetTable reading lines or files, CharsetMapping applying a
// table to text or to UTF-8, and the two menu commands that do both on the document. The text
// route serves as the reference for the other two.
class TestCharset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The reader and the mapping.
    void tableLinesSplitAtEquals_data();
    void tableLinesSplitAtEquals();
    void mappingTakesFirstLineThatChanges_data();
    void mappingTakesFirstLineThatChanges();
    void linesAfter64HaveNoEffect();
    void utf8RouteMatchesTheTextRoute_data();
    void utf8RouteMatchesTheTextRoute();
    void readerRejectsBadTables_data();
    void readerRejectsBadTables();
    void everyLineEndReadsTheSameTable_data();
    void everyLineEndReadsTheSameTable();

    // The shipped tables.
    void shippedTablesHave64CrLfLines_data();
    void shippedTablesHave64CrLfLines();
    void winkoiGivesKoi8rBytes();
    void koiwinReadsKoi8rTextShownAs1251();
    void roundTripReturnsSameText_data();
    void roundTripReturnsSameText();

    // The menu commands.
    void menuConvertsWholeTextAsOneEdit();
    void emptyDocumentStillReadsTable();
    void faultyTableLeavesDocumentAndNamesFile_data();
    void faultyTableLeavesDocumentAndNamesFile();
    void runningConversionBlocksEditsAndSecondRun();
    void conversionStopsWhenTheTextChangesUnderIt();

private:
    void installShippedTables();

    QTemporaryDir m_home;
    // Stands for the program folder and is new for each test and data row, so a table written by
    // one test does not reach the next.
    std::unique_ptr<QTemporaryDir> m_app;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<SettingsStore> m_settings;
    // Declared last, so that it is destroyed before the dialogs, the settings and the folder it
    // was built with.
    std::unique_ptr<Editor> m_editor;
};

void TestCharset::initTestCase()
{
    QVERIFY(m_home.isValid());
    testenv::isolateSettings(m_home);
    // A failure here skips all the tests, which is clearer than having each one fail on a table it
    // cannot find.
    QVERIFY(QFile::exists(sourceTable(QStringLiteral("koiwin"))));
}

void TestCharset::init()
{
    m_app = std::make_unique<QTemporaryDir>();
    // The folder starts out empty. Tests that need tables call installShippedTables() or write
    // their own; the missing-file cases need no setup at all.
    QVERIFY(QDir(m_app->path()).mkdir(QStringLiteral("charsets")));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_settings = std::make_unique<SettingsStore>();
    m_editor = std::make_unique<Editor>(*m_dialogs, *m_settings, m_app->path());
}

void TestCharset::cleanup()
{
    // The editor must be gone before the next init() replaces the objects it was built with.
    m_editor.reset();
}

// Call it at most once in a test, because QFile::copy does not overwrite an existing file. A
// failed QVERIFY leaves only this helper: the test is marked as failed, but its caller carries on
// with the next line.
void TestCharset::installShippedTables()
{
    for (const char *name : {"koiwin", "winkoi"})
        QVERIFY(QFile::copy(sourceTable(QString::fromLatin1(name)),
                            m_editor->search()->charsetPath(QString::fromLatin1(name))));
}

void TestCharset::tableLinesSplitAtEquals_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("one-to-one") << "a=b"
                                << "a"
                                << "b";
    // Nothing is trimmed: the blanks on both sides of the "=" belong to the source and the target.
    QTest::newRow("blanks-kept") << " a = b "
                                 << " a "
                                 << " b ";
    // The second "=" ends the target, and what follows is dropped without an error.
    QTest::newRow("third-part-ignored") << "a=b=c"
                                        << "a"
                                        << "b";
    QTest::newRow("empty-target") << "a="
                                  << "a"
                                  << "";
    QTest::newRow("empty-source") << "=b"
                                  << ""
                                  << "b";
    QTest::newRow("longer-texts") << "ab=cd"
                                  << "ab"
                                  << "cd";
}

void TestCharset::tableLinesSplitAtEquals()
{
    QFETCH(QString, line);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QStringList lines = neutralLines();
    // Sources and targets are parallel lists, so the sixth line must appear at index 5 in both.
    lines[5] = line;
    CharsetTable table;
    QVERIFY(CharsetTable::fromLines(lines, QStringLiteral("t"), table).ok);
    QCOMPARE(table.sources.at(5), source);
    QCOMPARE(table.targets.at(5), target);
}

void TestCharset::mappingTakesFirstLineThatChanges_data()
{
    QTest::addColumn<QStringList>("replaced"); // "<line number>:<line>"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("identity-line-3-then-line-10") << QStringList{"3:a=a", "10:a=b"} << "aXa"
                                                  << "bXb";
    QTest::newRow("earliest-changing-line-wins") << QStringList{"2:a=b", "7:a=c"} << "a"
                                                 << "b";
    // Each character is looked up once. The "b" made from "a" stays "b", and only the "b" that was
    // in the text becomes "c".
    QTest::newRow("converted-not-looked-up-again") << QStringList{"1:a=b", "2:b=c"} << "ab"
                                                   << "bc";
    // This works only because results are not looked up again; replacing line by line over the
    // whole text would turn all four letters into "a".
    QTest::newRow("swap") << QStringList{"1:a=b", "2:b=a"} << "abba"
                          << "baab";
    QTest::newRow("case-matters") << QStringList{"1:a=b"} << "aA"
                                  << "bA";
    // The text is matched one character at a time, so a source of two characters has nothing it
    // could equal. The row with "a " below fails to match for the same reason.
    QTest::newRow("long-source-never-matches") << QStringList{"1:ab=x"} << "ab"
                                               << "ab";
    QTest::newRow("empty-source-never-matches") << QStringList{"1:=x"} << "ab"
                                                << "ab";
    QTest::newRow("blank-before-equals-belongs-to-source") << QStringList{"1:a =b"} << "a a "
                                                           << "a a ";
    QTest::newRow("target-of-two-characters") << QStringList{"1:a=xy"} << "aba"
                                              << "xybxy";
    QTest::newRow("empty-target-drops-character") << QStringList{"1:a="} << "abc"
                                                  << "bc";
    // Such a line can only come in through fromLines; in a table file the LF would end the line
    // before the "=". The CR stays, which shows that the pair is not treated as a unit.
    QTest::newRow("line-breaks-are-characters") << QStringList{"1:\n=|"} << "a\r\nb"
                                                << "a\r|b";
    QTest::newRow("empty-text") << QStringList{"1:a=b"} << ""
                                << "";
}

void TestCharset::mappingTakesFirstLineThatChanges()
{
    QFETCH(QStringList, replaced);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QStringList lines = neutralLines();
    for (const QString &r : replaced) {
        // The first colon ends the number, so the table line itself may contain more of them.
        // Numbers count from 1: "10:a=b" goes to index 9.
        const qsizetype colon = r.indexOf(QLatin1Char(':'));
        lines[r.left(colon).toInt() - 1] = r.mid(colon + 1);
    }
    QCOMPARE(convertWith(lines, text), expected);
}

void TestCharset::utf8RouteMatchesTheTextRoute_data()
{
    QTest::addColumn<QStringList>("replaced"); // "<line number>:<line>"; "shipped:<name>"
    QTest::addColumn<QByteArray>("utf8");
    // One text with characters of one, two, three and four UTF-8 bytes, a NUL, and all three kinds
    // of line end.
    const QString mixed = QStringLiteral("<p>Съешь ещё\r\nЁё \U0001F600 a\u20ACb") + QChar(0)
                        + QStringLiteral("\rZz\n");
    const QByteArray mixedUtf8 = mixed.toUtf8();
    // At least 200000 characters, and more bytes than that, so the rows built on it also come
    // under the check on yields in the test.
    QString big;
    while (big.size() < 200000)
        big += mixed;
    // The "shipped:" mark tells the test to read the named table from the source tree instead of
    // putting lines into the neutral one.
    auto tables = [](const char *name) {
        return QStringList{QStringLiteral("shipped:") + QLatin1String(name)};
    };
    QTest::newRow("winkoi-mixed") << tables("winkoi") << mixedUtf8;
    QTest::newRow("koiwin-mixed") << tables("koiwin") << mixedUtf8;
    QTest::newRow("winkoi-large") << tables("winkoi") << big.toUtf8();
    QTest::newRow("winkoi-empty") << tables("winkoi") << QByteArray();
    // One target keeps its size and the other grows from one byte to three, so the output can no
    // longer be written over the input place by place.
    QTest::newRow("ascii-changed") << QStringList{"1:a=b", "2:Z=\u20AC"} << mixedUtf8;
    QTest::newRow("to-ascii") << QStringList{"1:\u0451=e", "2:\u20AC=E"} << mixedUtf8;
    QTest::newRow("line-ends-changed") << QStringList{"1:\n=|", "2:\r=\u0436"} << mixedUtf8;
    QTest::newRow("nul-changed") << QStringList{QStringLiteral("1:") + QChar(0)
                                                + QStringLiteral("=0")}
                                 << mixedUtf8;
    // The QString route: a target of two characters, an empty target, a surrogate.
    QTest::newRow("two-character-target") << QStringList{"1:a=xy"} << mixedUtf8;
    QTest::newRow("empty-target") << QStringList{"1:\u0436="} << mixedUtf8;
    // U+D83D is the first half of the emoji in the mixed text. Tables work on UTF-16 units, so the
    // half alone is replaced, a result that the byte route has to match.
    QTest::newRow("surrogate-source")
        << QStringList{QStringLiteral("1:") + QChar(0xD83D) + QStringLiteral("=x")} << mixedUtf8;
    QTest::newRow("leading-bom") << tables("winkoi") << (QStringLiteral("\uFEFF") + mixed).toUtf8();
    QTest::newRow("bom-inside") << tables("winkoi") << (QStringLiteral("x\uFEFF") + mixed).toUtf8();
    // The next rows put a malformed sequence between two good copies of the text. The second copy
    // shows whether the conversion goes on as the text route does once the input has stopped being
    // valid. C0 80 is a NUL spelled with one byte too many.
    QTest::newRow("overlong-form")
        << tables("winkoi") << mixedUtf8 + QByteArray("\xC0\x80") + mixedUtf8;
    QTest::newRow("stray-continuation")
        << tables("winkoi") << mixedUtf8 + QByteArray("\x80") + mixedUtf8;
    // These three bytes would spell U+D800, a lone surrogate, which UTF-8 does not allow.
    QTest::newRow("encoded-surrogate")
        << tables("winkoi") << mixedUtf8 + QByteArray("\xED\xA0\x80") + mixedUtf8;
    // The four bytes would spell U+110000, one past the last code point.
    QTest::newRow("past-unicode") << tables("winkoi")
                                  << mixedUtf8 + QByteArray("\xF4\x90\x80\x80") + mixedUtf8;
    // The literal is split after \xE0 because "a" and "b" are hex digits as well: written in one
    // piece, they would be read as part of the escape.
    QTest::newRow("lead-without-continuation") << tables("winkoi")
                                               << mixedUtf8
                                                      + QByteArray("\xE0"
                                                                   "ab")
                                                      + mixedUtf8;
    // D0 opens a two-byte letter and the text ends before its second byte.
    QTest::newRow("truncated-utf8") << tables("winkoi") << mixedUtf8 + QByteArray("\xD0");
    // The byte routes' edges: ASCII runs of 16 read at once, two-byte letters through the
    // small table, a result that grows past the room the text had.
    const QByteArray ascii40(40, 'q');
    // Forty is two runs of 16 and 8 more, so the letters begin in the middle of a third run and
    // not on its border.
    QTest::newRow("ascii-run-then-letter")
        << tables("winkoi") << ascii40 + QStringLiteral("Жж").toUtf8() + ascii40;
    QTest::newRow("letter-at-the-very-end")
        << tables("winkoi") << ascii40 + QStringLiteral("я").toUtf8();
    QTest::newRow("ascii-run-to-the-end")
        << tables("winkoi") << QStringLiteral("я").toUtf8() + ascii40;
    // The byte after D0 is a "q" and not a continuation, so the lead byte is malformed although
    // more input follows.
    QTest::newRow("two-byte-lead-at-the-end-of-a-run")
        << tables("winkoi") << ascii40 + QByteArray("\xD0") + ascii40;
    // C1 BF is a two-byte spelling of 7F. It has the shape of a two-byte letter and must not be
    // looked up as one.
    QTest::newRow("c1-lead-after-a-run") << tables("winkoi") << ascii40 + QByteArray("\xC1\xBF");
    // The 80 letters "q" take three bytes each instead of one, which adds 160 bytes to the text.
    QTest::newRow("ascii-grows-to-three-bytes")
        << QStringList{"1:q=\u20AC"} << ascii40 + mixedUtf8 + ascii40;
    QTest::newRow("letter-grows-to-three-bytes")
        << QStringList{"1:\u0436=\u20AC", "2:\u0451=\u0436"} << big.toUtf8();
    QTest::newRow("three-byte-shrinks-to-ascii") << QStringList{"1:\u20AC=e"} << big.toUtf8();
}

// Over UTF-8 the conversion gives, byte for byte, what the QString route gives.
void TestCharset::utf8RouteMatchesTheTextRoute()
{
    QFETCH(QStringList, replaced);
    QFETCH(QByteArray, utf8);
    CharsetTable table;
    // The mark is eight characters long, and mid(8) leaves the name of the table.
    if (replaced.first().startsWith(QLatin1String("shipped:"))) {
        QVERIFY(CharsetTable::read(sourceTable(replaced.first().mid(8)), table, cp1251()).ok);
    } else {
        QStringList lines = neutralLines();
        for (const QString &r : replaced) {
            const qsizetype colon = r.indexOf(QLatin1Char(':'));
            lines[r.left(colon).toInt() - 1] = r.mid(colon + 1);
        }
        QVERIFY(CharsetTable::fromLines(lines, QStringLiteral("t"), table).ok);
    }
    const CharsetMapping mapping(table);
    int yields = 0;
    const QByteArray bytes = mapping.applyUtf8(utf8, [&yields] { ++yields; });
    // The reference result: decode, convert as a QString, encode again. Malformed input is judged
    // by the same path, so the test itself does not fix what a bad byte turns into.
    const QByteArray expected = mapping.apply(utf8text::decode(utf8)).toUtf8();
    QCOMPARE(bytes, expected);
    // A long text lets the window repaint now and then on this route too.
    QVERIFY(utf8.size() < 100000 || yields > 1);
    // In pieces, as the menu command writes the field: the same bytes, also where the
    // input stops being valid UTF-8 halfway (the rest takes the text route).
    QByteArray joined;
    PieceSink sink([&joined](QByteArrayView piece) { joined += piece; });
    // The callback answers true each time to let the run go on, and the call must then report that
    // it got to the end.
    QVERIFY(mapping.applyUtf8Into(utf8, sink, [] { return true; }));
    QCOMPARE(joined, expected);
}

void TestCharset::linesAfter64HaveNoEffect()
{
    QStringList lines = neutralLines();
    // Inside the first 64 lines the first of these would change "abc" and the other two would make
    // the reader reject the table. The reader must therefore neither use nor check them.
    lines << QStringLiteral("a=b") << QStringLiteral("no equals sign here") << QString();
    const QString path = m_app->path() + QStringLiteral("/long");
    QVERIFY(testenv::writeAll(path, joinCrLf(lines)));
    CharsetTable table;
    QVERIFY(CharsetTable::read(path, table, cp1251()).ok);
    QCOMPARE(table.sources.size(), 64);
    QCOMPARE(CharsetMapping(table).apply(QStringLiteral("abc")), QStringLiteral("abc"));
}

void TestCharset::readerRejectsBadTables_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty-file") << QByteArray() << "has 0 lines";
    QTest::newRow("63-lines") << joinCrLf(neutralLines().mid(0, 63)) << "has 63 lines";
    QStringList noEq = neutralLines();
    noEq[9] = QStringLiteral("ab");
    QTest::newRow("line-10-without-equals") << joinCrLf(noEq) << "Line 10 ";
    QStringList blank = neutralLines();
    // An empty last line still has its CR LF, so the count of 64 is met and the fault found is the
    // missing "=".
    blank[63] = QString();
    QTest::newRow("blank-line-64") << joinCrLf(blank) << "Line 64 ";
    // A lone LF ends a line: 63 LF lines are counted as 63.
    QTest::newRow("lf-only-63-lines")
        << joinCrLf(neutralLines().mid(0, 63)).replace("\r\n", "\n") << "has 63 lines";
}

void TestCharset::readerRejectsBadTables()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = m_app->path() + QStringLiteral("/bad");
    QVERIFY(testenv::writeAll(path, bytes));
    CharsetTable table;
    const auto r = CharsetTable::read(path, table, cp1251());
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(reason), qPrintable(r.error));
    // The message has to name the file as well, since this text is what the user gets to see from
    // the menu command.
    QVERIFY2(r.error.contains(path), qPrintable(r.error));
    // A rejected table stays empty, so a caller does not end up with half of the lines.
    QVERIFY(table.sources.isEmpty());
}

void TestCharset::everyLineEndReadsTheSameTable_data()
{
    QTest::addColumn<QString>("name"); // a shipped table, or "" for the neutral one
    QTest::addColumn<QByteArray>("lineEnd");
    for (const char *name : {"", "koiwin", "winkoi"}) {
        const QString n = QString::fromLatin1(name);
        const QString row = n.isEmpty() ? QStringLiteral("neutral") : n;
        QTest::newRow(qPrintable(row + QStringLiteral("-lf-only"))) << n << QByteArray("\n");
        QTest::newRow(qPrintable(row + QStringLiteral("-lone-cr"))) << n << QByteArray("\r");
        QTest::newRow(qPrintable(row + QStringLiteral("-mixed"))) << n << QByteArray("mixed");
    }
}

// A table file whose lines end in LF (or CR, or a mix) reads as the CR LF one does.
void TestCharset::everyLineEndReadsTheSameTable()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, lineEnd);
    // The CR LF form is the starting point, and the other forms are made from it below.
    const QByteArray crlf = name.isEmpty() ? joinCrLf(neutralLines())
                                           : testenv::readAll(sourceTable(name));
    const QString crlfPath = m_app->path() + QStringLiteral("/crlf");
    QVERIFY(testenv::writeAll(crlfPath, crlf));
    CharsetTable want;
    QVERIFY(CharsetTable::read(crlfPath, want, cp1251()).ok);
    QCOMPARE(want.sources.size(), CharsetTable::kLines);

    QByteArray other;
    // Splitting at LF leaves a CR at the end of each line and an empty piece after the last LF.
    // The loop stops before that piece, and chopped(1) removes the CR.
    const QList<QByteArray> lines = crlf.split('\n');
    const QByteArray ends[] = {"\n", "\r", "\r\n"};
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        other += lines.at(i).chopped(1) + (lineEnd == "mixed" ? ends[i % 3] : lineEnd);
    const QString path = m_app->path() + QStringLiteral("/other");
    QVERIFY(testenv::writeAll(path, other));
    CharsetTable got;
    const auto r = CharsetTable::read(path, got, cp1251());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(got.sources, want.sources);
    QCOMPARE(got.targets, want.targets);
}

void TestCharset::shippedTablesHave64CrLfLines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sourcePage");
    QTest::addColumn<QString>("targetPage");
    QTest::newRow("koiwin") << "koiwin"
                            << "koi8-r"
                            << "windows-1251";
    QTest::newRow("winkoi") << "winkoi"
                            << "windows-1251"
                            << "koi8-r";
}

void TestCharset::shippedTablesHave64CrLfLines()
{
    QFETCH(QString, name);
    QFETCH(QString, sourcePage);
    QFETCH(QString, targetPage);
    const QByteArray bytes = testenv::readAll(sourceTable(name));
    const QString letters = russianLetters();
    QByteArray expected;
    for (QChar letter : letters) {
        // The expected file is built from the code pages, in letter order. For koiwin the first
        // line is E1 = C0, the letter А in KOI8-R and in Windows-1251. Each line takes 5 bytes,
        // which makes 320 for the whole file.
        expected += char(CodePage::byName(sourcePage)->encodeChar(letter));
        expected += '=';
        expected += char(CodePage::byName(targetPage)->encodeChar(letter));
        expected += "\r\n";
    }
    QCOMPARE(bytes, expected);
    // The build puts the same files beside the program.
    const QString built = testenv::binDir() + QStringLiteral("/charsets/") + name;
    // A tree without the built copy is no failure; if the copy is there, it must match byte for
    // byte.
    if (QFile::exists(built))
        QCOMPARE(testenv::readAll(built), bytes);
}

void TestCharset::winkoiGivesKoi8rBytes()
{
    CharsetTable table;
    QVERIFY(CharsetTable::read(sourceTable(QStringLiteral("winkoi")), table, cp1251()).ok);
    const CharsetMapping mapping(table);
    const CodePage &koi = *CodePage::byName(QStringLiteral("koi8-r"));
    for (QChar letter : russianLetters()) {
        // The mapping gives the character whose Windows-1251 byte is the wanted KOI8-R byte. "А"
        // becomes "б", which is saved as E1, and E1 is А in KOI8-R.
        const QByteArray saved = cp1251().encode(mapping.apply(QString(letter)));
        QCOMPARE(saved.size(), 1);
        // Without the cast to uchar a byte such as E1 could come out negative and not equal the
        // code from encodeChar.
        QCOMPARE(int(uchar(saved.at(0))), koi.encodeChar(letter));
    }
    // Spot checks against the published code page.
    QCOMPARE(cp1251().encode(mapping.apply(QStringLiteral("АЯая"))),
             QByteArray("\xE1\xF1\xC1\xD1"));
}

void TestCharset::koiwinReadsKoi8rTextShownAs1251()
{
    CharsetTable table;
    QVERIFY(CharsetTable::read(sourceTable(QStringLiteral("koiwin")), table, cp1251()).ok);
    const QString russian = QStringLiteral(
        "Съешь же ещё этих мягких французских булок, да выпей чаю.");
    const QByteArray koiBytes = CodePage::byName(QStringLiteral("koi8-r"))->encode(russian);
    // This is KOI8-R text opened with the wrong page. The first letter, С, is byte F3 and shows as
    // "у"; the table has to lead it back to С.
    const QString shownAs1251 = cp1251().decode(koiBytes);
    // ё is not in the tables: it passes as the character its KOI8-R byte shows in 1251.
    QString expected = russian;
    expected.replace(QStringLiteral("ё"), cp1251().decode(QByteArray("\xA3")));
    QCOMPARE(CharsetMapping(table).apply(shownAs1251), expected);
}

void TestCharset::roundTripReturnsSameText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("all-letters") << russianLetters();
    QTest::newRow("mixed-page") << QStringLiteral(
        "<p>ПРИВЕТ, Мир! Ёлка и ёж: 2024 год.</p>\r\nLatin text 0123456789 "
        ".,;:!?-()[]{}<>\"'&=+*/\\\r\nЩука\r\n");
    QTest::newRow("no-russian") << QStringLiteral("plain ascii only\r\n");
}

void TestCharset::roundTripReturnsSameText()
{
    QFETCH(QString, text);
    CharsetTable winkoi, koiwin;
    QVERIFY(CharsetTable::read(sourceTable(QStringLiteral("winkoi")), winkoi, cp1251()).ok);
    QVERIFY(CharsetTable::read(sourceTable(QStringLiteral("koiwin")), koiwin, cp1251()).ok);
    const QString there = CharsetMapping(winkoi).apply(text);
    // Each target in the shipped tables is a single character, so the length is kept. The loop at
    // the end relies on this when it compares both texts at the same index.
    QCOMPARE(there.size(), text.size());
    QCOMPARE(CharsetMapping(koiwin).apply(there), text);
    // The other direction is checked too: the two tables are full inverses, so it does not matter
    // which conversion comes first.
    QCOMPARE(CharsetMapping(winkoi).apply(CharsetMapping(koiwin).apply(text)), text);
    // Ё, ё and everything that is not a Russian letter stay where they are.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!russianLetters().contains(text.at(i)))
            QCOMPARE(there.at(i), text.at(i));
}

void TestCharset::menuConvertsWholeTextAsOneEdit()
{
    installShippedTables();
    frmMain *main = m_editor->main();
    const QString text = QStringLiteral("Привет, Ёж!\r\nABC");
    main->txtMain->SetText(text);
    main->text_is_changed = false;
    // Set up after SetText, so that only edits made by the command are counted.
    QSignalSpy changes(main->txtMain, &TextField::changed);

    main->menuItem(QStringLiteral("mnuOtherConvertCharsetWinKoi"))->trigger();
    const QString koi = main->txtMain->Text();
    // Saved in Windows-1251, the Russian letters are KOI8-R bytes; all else stays.
    QByteArray expected;
    // Built letter by letter from the code pages and not from the table, so an error in the
    // mapping cannot hide in the expected bytes. Ё is not among the 64 letters and takes the
    // Windows-1251 branch.
    for (QChar c : text)
        expected += char(russianLetters().contains(c)
                             ? CodePage::byName(QStringLiteral("koi8-r"))->encodeChar(c)
                             : cp1251().encodeChar(c));
    QCOMPARE(cp1251().encode(koi), expected);
    QCOMPARE(changes.size(), 1);
    QVERIFY(main->text_is_changed);
    QVERIFY(m_dialogs->asked.isEmpty());

    // One Undo gives back the text from before the conversion.
    main->menuItem(QStringLiteral("mnuEditUndo"))->trigger();
    QCOMPARE(main->txtMain->Text(), text);
    // Redo brings the converted text back, which the KoiWin command below needs as its input.
    main->menuItem(QStringLiteral("mnuEditRedo"))->trigger();

    main->menuItem(QStringLiteral("mnuOtherConvertCharsetKoiWin"))->trigger();
    QCOMPARE(main->txtMain->Text(), text);
    // The wait cursor and the read-only state that go with a run must both be gone once it is
    // over.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!main->txtMain->isReadOnly());
}

void TestCharset::emptyDocumentStillReadsTable()
{
    frmMain *main = m_editor->main();
    QSignalSpy changes(main->txtMain, &TextField::changed);
    // Without a table even the empty document reports the missing file.
    main->menuItem(QStringLiteral("mnuOtherConvertCharsetKoiWin"))->trigger();
    QCOMPARE(m_dialogs->messages().size(), 1);
    QCOMPARE(changes.size(), 0);

    installShippedTables();
    main->menuItem(QStringLiteral("mnuOtherConvertCharsetKoiWin"))->trigger();
    QCOMPARE(main->txtMain->Text(), QString());
    // The conversion writes its result even when there is nothing to convert, so the field reports
    // one change although the text is empty before and after.
    QCOMPARE(changes.size(), 1);
    // Still the one message from the first attempt; the second run adds none.
    QCOMPARE(m_dialogs->messages().size(), 1);
}

void TestCharset::faultyTableLeavesDocumentAndNamesFile_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("asFolder");
    QStringList noEq = neutralLines();
    noEq[0] = QStringLiteral("\xE1\xC0"); // the two bytes without "="
    // Empty bytes without the folder flag mean that the test creates nothing at the path.
    QTest::newRow("missing-winkoi") << "mnuOtherConvertCharsetWinKoi"
                                    << "winkoi" << QByteArray() << false;
    // The path exists but cannot be read as a file, so checking for existence alone would not
    // catch this case.
    QTest::newRow("folder-in-place-of-koiwin") << "mnuOtherConvertCharsetKoiWin"
                                               << "koiwin" << QByteArray() << true;
    QTest::newRow("63-lines") << "mnuOtherConvertCharsetWinKoi"
                              << "winkoi" << joinCrLf(neutralLines().mid(0, 63)) << false;
    QTest::newRow("line-without-equals") << "mnuOtherConvertCharsetKoiWin"
                                         << "koiwin" << joinCrLf(noEq) << false;
}

void TestCharset::faultyTableLeavesDocumentAndNamesFile()
{
    QFETCH(QString, item);
    QFETCH(QString, table);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, asFolder);
    const QString path = m_editor->search()->charsetPath(table);
    // Tables are looked up in the "charsets" folder below the path given to the Editor, and their
    // names have no extension.
    QCOMPARE(path, m_app->path() + QStringLiteral("/charsets/") + table);
    if (asFolder)
        QVERIFY(QDir().mkpath(path));
    else if (!bytes.isEmpty())
        QVERIFY(testenv::writeAll(path, bytes));

    frmMain *main = m_editor->main();
    const QString text = QStringLiteral("Текст\r\nText");
    main->txtMain->SetText(text);
    // A caret away from the start shows that the failed command did not write the text back, which
    // could have moved it.
    main->txtMain->SetSelStart(3);
    main->text_is_changed = false;
    QSignalSpy changes(main->txtMain, &TextField::changed);

    main->menuItem(item)->trigger();
    QCOMPARE(main->txtMain->Text(), text);
    QCOMPARE(changes.size(), 0);
    QVERIFY(!main->text_is_changed);
    QCOMPARE(main->txtMain->SelStart(), qsizetype(3));
    QCOMPARE(m_dialogs->messages().size(), 1);
    // The size check above returns on an empty list, so constFirst() has an element to read.
    QVERIFY2(m_dialogs->messages().constFirst().contains(path),
             qPrintable(m_dialogs->messages().constFirst()));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!main->txtMain->isReadOnly());
    // After a fault the command must be ready for another try, for instance once the user has
    // repaired the table.
    QVERIFY(main->menuItem(item)->isEnabled());
}

void TestCharset::runningConversionBlocksEditsAndSecondRun()
{
    installShippedTables();
    SearchCommands *search = m_editor->search();
    search->setYieldIntervalMs(0); // yield after every slice of the text
    frmMain *main = m_editor->main();
    // 300000 characters, enough for the run to be cut into several slices.
    const QString text = QStringLiteral("абв").repeated(100000);
    main->txtMain->SetText(text);
    main->txtMain->SetSelStart(0);
    QSignalSpy changes(main->txtMain, &TextField::changed);

    int yields = 0;
    // The flags start as true and are combined with &= on each tick, so one bad tick is enough to
    // turn a flag false for good.
    bool busy = true, readOnly = true, itemsOff = true, running = true, secondRefused = true;
    auto *probe = new QTimer(this);
    probe->setInterval(0);
    // trigger() below returns only when the conversion is over, so these ticks come from the event
    // loop that the command lets in between slices. That makes the lambda a view into the running
    // conversion.
    connect(probe, &QTimer::timeout, this, [&] {
        ++yields;
        running &= search->isConverting();
        busy &= QApplication::overrideCursor()
             && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        readOnly &= main->txtMain->isReadOnly();
        itemsOff &= !main->menuItem(QStringLiteral("mnuOtherConvertCharsetKoiWin"))->isEnabled()
                 && !main->menuItem(QStringLiteral("mnuOtherConvertCharsetWinKoi"))->isEnabled();
        // Called directly, past the disabled menu items: the command itself has to refuse a second
        // run and return false.
        secondRefused &= !search->ConvertCharset(search->charsetPath(QStringLiteral("koiwin")));
        // A disabled QAction ignores trigger(), so no second conversion may start this way either.
        main->menuItem(QStringLiteral("mnuOtherConvertCharsetKoiWin"))->trigger();
        // A key that reaches the field meanwhile must not change the document.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        // sendEvent hands the key straight to the field without going through the event queue, so
        // holding back user input during the run would not be enough to stop it.
        QCoreApplication::sendEvent(main->txtMain, &press);
    });
    probe->start();
    main->menuItem(QStringLiteral("mnuOtherConvertCharsetWinKoi"))->trigger();
    // Stopped before the first check. The lambda refers to local variables and the timer belongs
    // to the test object, so a check that returned early with the timer running would leave it
    // using variables that are gone.
    probe->stop();

    // Without a single tick the flags below would still be true and prove nothing.
    QVERIFY(yields > 0);
    QVERIFY(running);
    QVERIFY(busy);
    QVERIFY(readOnly);
    QVERIFY(itemsOff);
    QVERIFY(secondRefused);
    // One edit in all: neither the keys nor the refused runs added another.
    QCOMPARE(changes.size(), 1);
    CharsetTable winkoi;
    QVERIFY(CharsetTable::read(search->charsetPath(QStringLiteral("winkoi")), winkoi, cp1251()).ok);
    // The expected text comes from the same table in one go, without yields, so slicing the text
    // must not change the result.
    QCOMPARE(main->txtMain->Text(), CharsetMapping(winkoi).apply(text));
    QVERIFY(m_dialogs->asked.isEmpty());
    QVERIFY(!search->isConverting());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!main->txtMain->isReadOnly());
    QVERIFY(main->menuItem(QStringLiteral("mnuOtherConvertCharsetKoiWin"))->isEnabled());
}

void TestCharset::conversionStopsWhenTheTextChangesUnderIt()
{
    installShippedTables();
    SearchCommands *search = m_editor->search();
    // With no wait between yields, the timer gets its turn while the conversion is still under
    // way.
    search->setYieldIntervalMs(0);
    frmMain *main = m_editor->main();
    main->txtMain->SetText(QStringLiteral("абв").repeated(100000));
    int ticks = 0;
    QTimer other;
    other.setInterval(0);
    // Something that writes the text while the run lets the event loop in, as a reload would.
    connect(&other, &QTimer::timeout, this, [&] {
        // Only the first tick writes; later ones are merely counted, so the text has a single
        // known value at the end.
        if (ticks++ == 0)
            main->txtMain->SetText(QStringLiteral("written meanwhile"));
    });
    other.start();
    main->menuItem(QStringLiteral("mnuOtherConvertCharsetWinKoi"))->trigger();
    other.stop();
    QVERIFY(ticks > 0);
    // The newer text wins: the run drops its own result, because that was made from text no longer
    // in the field.
    QCOMPARE(main->txtMain->Text(), QStringLiteral("written meanwhile"));
    // Stopping for this reason is not reported as an error.
    QVERIFY(m_dialogs->messages().isEmpty());
    // A run that is given up has to restore the same state as one that finishes.
    QVERIFY(!search->isConverting());
    QVERIFY(!main->txtMain->isReadOnly());
    QVERIFY(!QApplication::overrideCursor());
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code is included
// below and not built on its own.
QTEST_MAIN(TestCharset)
#include "test_charset.moc"
