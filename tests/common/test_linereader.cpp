/*
 * Checks how bytes are cut into lines when CR LF, a lone CR and a lone LF each count as one break.
 * The same kinds of input go through LineReader from a buffer, a file and a device that trickles
 * out small pieces; readAllLines() gathers the result. It is compared with a table or with what
 * splitLines finds in the same text in memory, so the two implementations are held to the same
 * rules. Many inputs place a break right where one read ends and the next begins.
 */
#include "common/textfile.h"
#include "support/testenv.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A device that hands out at most `step` bytes per read, to put chunk ends anywhere.
class TrickleDevice : public QIODevice
{
public:
    TrickleDevice(const QByteArray &data, qint64 step) : m_data(data), m_step(step)
    {
        // Opens itself, so a test can hand the device straight to a reader.
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        // The smallest of the request, the step and what is left: with a step of 7 and 3 bytes
        // left, 3 are given.
        const qint64 n = qMin(qMin(max, m_step), qint64(m_data.size()) - m_pos);
        // Reports the end as -1, because 0 from a sequential device would mean only that nothing
        // is available for now.
        if (n <= 0)
            return -1;
        std::memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_step;
    qint64 m_pos = 0;
};

// Expects an open device and returns its lines as raw bytes without their breaks, so the code page
// given to the reader does not affect the comparison.
QList<QByteArray> readAllLines(QIODevice *device)
{
    textfile::LineReader reader(device, CodePage::system());
    QList<QByteArray> lines;
    QByteArray line;
    while (reader.readLineBytes(line))
        lines << line;
    return lines;
}

// Inputs that start with kChunk - 1 filler bytes put the next byte at offset 65535, the last of
// the first chunk. If the reader's size changes, this must follow, or those rows would pass
// without testing the edge.
const qsizetype kChunk = 1 << 16; // the reader's buffer size
} // namespace

class TestLineReader : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void loneLfEndsLine_data();
    void loneLfEndsLine();
    void loneLfEndsLineAnyChunking_data();
    void loneLfEndsLineAnyChunking();
    void anyChunking_data();
    void anyChunking();
    void decodesInCodePage();
    void fromFile();
    void bytesReadCountsBreaks();
};

void TestLineReader::lines_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<QByteArray>>("expected");
    using L = QList<QByteArray>;
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
    QTest::newRow("terminal-cr") << QByteArray("a\rb\r") << L{"a", "b"};
    QTest::newRow("lone-lf-ends-a-line") << QByteArray("a\nb\r\nc") << L{"a", "b", "c"};
    // A break ends a line but does not open another: one LF gives one empty line, and the empty
    // input gives none.
    QTest::newRow("only-lf-is-one-empty-line") << QByteArray("\n") << L{""};
    QTest::newRow("no-final-break") << QByteArray("a\r\nlast") << L{"a", "last"};
    QTest::newRow("empty") << QByteArray() << L{};
    QTest::newRow("one-crlf") << QByteArray("\r\n") << L{""};
    // Reads as CR LF, CR, CR LF: three breaks, so three empty lines.
    QTest::newRow("empty-lines") << QByteArray("\r\n\r\r\n") << L{"", "", ""};
    // Only CR followed by LF forms a pair; in the reverse order each ends a line of its own.
    QTest::newRow("lf-cr-is-two-breaks") << QByteArray("a\n\rb") << L{"a", "", "b"};
    QTest::newRow("cr-cr-lf") << QByteArray("a\r\r\nb") << L{"a", "", "b"};
    // The length is spelled out because a QByteArray made from a plain literal would stop at the
    // NUL.
    QTest::newRow("nul-inside") << QByteArray("a\0b\r\n", 5) << L{QByteArray("a\0b", 3)};
    // CR is the last byte of the first chunk and LF the first of the second. The reader must
    // remember the CR across the fill, or the LF would add an empty line.
    QByteArray boundary(kChunk - 1, 'x');
    boundary += "\r\nnext";
    QTest::newRow("crlf-split-at-chunk-end") << boundary << L{QByteArray(kChunk - 1, 'x'), "next"};
    // Here the byte after the CR is not an LF, so looking ahead for one must not swallow the "z".
    QByteArray loneAtEnd(kChunk - 1, 'y');
    loneAtEnd += "\rz";
    QTest::newRow("lone-cr-at-chunk-end") << loneAtEnd << L{QByteArray(kChunk - 1, 'y'), "z"};
    // The input is exactly one chunk long, so the search for an LF after the CR meets the end of
    // the data and must not yield an extra line.
    QByteArray crLast(kChunk - 1, 'w');
    crLast += '\r';
    QTest::newRow("cr-last-byte-at-chunk-end") << crLast << L{QByteArray(kChunk - 1, 'w')};
    // 327803 bytes without a break, so the line has to be pieced together from several fills.
    const QByteArray longLine(5 * kChunk + 123, 'L');
    QTest::newRow("long-line-many-chunks")
        << (QByteArray("first\r\n") + longLine + "\r\nafter") << L{"first", longLine, "after"};
}

void TestLineReader::lines()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<QByteArray>, expected);
    // QBuffer works on the array it points to rather than a copy, so input has to outlive it.
    QBuffer buffer(&input);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(readAllLines(&buffer), expected);
    // splitLines keeps the same rules for text in memory.
    const CodePage &page = *CodePage::byName(QStringLiteral("windows-1251"));
    // Decoding line by line and splitting the decoded whole must agree; a single-byte page such as
    // this one keeps CR and LF as they are.
    QStringList want;
    for (const QByteArray &l : expected)
        want << page.decode(l);
    QCOMPARE(textfile::splitLines(page.decode(input)), want);
}

void TestLineReader::loneLfEndsLine_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<QByteArray>>("expected");
    using L = QList<QByteArray>;
    QTest::newRow("lf-lines") << QByteArray("a\nb\nc\n") << L{"a", "b", "c"};
    QTest::newRow("lf-no-final-break") << QByteArray("a\nb") << L{"a", "b"};
    QTest::newRow("only-lf") << QByteArray("\n") << L{""};
    QTest::newRow("empty-lf-lines") << QByteArray("\n\n\nx") << L{"", "", "", "x"};
    QTest::newRow("crlf-unchanged") << QByteArray("a\r\nb\r\n") << L{"a", "b"};
    QTest::newRow("cr-unchanged") << QByteArray("a\rb\r") << L{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\nb\r\nc\rd") << L{"a", "b", "c", "d"};
    QTest::newRow("lf-cr-is-two-breaks") << QByteArray("a\n\rb") << L{"a", "", "b"};
    QTest::newRow("cr-cr-lf") << QByteArray("a\r\r\nb") << L{"a", "", "b"};
    QTest::newRow("nul-inside") << QByteArray("a\0b\n", 4) << L{QByteArray("a\0b", 3)};
    QByteArray crlfAtEdge(kChunk - 1, 'x');
    crlfAtEdge += "\r\nnext\n";
    QTest::newRow("crlf-split-at-chunk-end")
        << crlfAtEdge << L{QByteArray(kChunk - 1, 'x'), "next"};
    QByteArray lfAtEdge(kChunk - 1, 'y');
    lfAtEdge += "\nz";
    QTest::newRow("lf-at-chunk-end") << lfAtEdge << L{QByteArray(kChunk - 1, 'y'), "z"};
    // Many CR lines before the first LF, over several fills: each CR still ends its line
    // and the LF far ahead ends the one it closes.
    QByteArray crThenLf;
    L crLines;
    // 120000 bytes of CR lines put the first LF at offset 120001, in the second chunk. Offset
    // 65535 holds an "a", so one "ab" is itself split between two fills.
    for (int i = 0; i < 40000; ++i) {
        crThenLf += "ab\r";
        crLines << "ab";
    }
    crThenLf += "c\nd\r\ne";
    crLines << "c"
            << "d"
            << "e";
    QTest::newRow("cr-lines-then-one-lf-across-fills") << crThenLf << crLines;
}

// The same lines from a device and from splitLines; CR LF and a lone CR end lines as ever.
void TestLineReader::loneLfEndsLine()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<QByteArray>, expected);
    QBuffer buffer(&input);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(readAllLines(&buffer), expected);
    QStringList want;
    // Latin-1 turns each byte into one character, so the expected bytes can be compared with
    // splitLines, NUL included.
    for (const QByteArray &l : expected)
        want << QString::fromLatin1(l);
    QCOMPARE(textfile::splitLines(QString::fromLatin1(input)), want);
}

void TestLineReader::loneLfEndsLineAnyChunking_data()
{
    // Borrows the other test's step column, so both run with the same piece sizes.
    anyChunking_data();
}

void TestLineReader::loneLfEndsLineAnyChunking()
{
    QFETCH(qint64, step);
    QByteArray data("one\r\ntwo\rthree\nfour\n\r\n\r\r\n");
    // The run of 70000 is longer than a chunk. After its LF, the CR pairs with the first of the
    // three LFs, which leaves three empty lines before "end".
    data += QByteArray(70000, 'm') + "\n" + "\r" + QByteArray(3, '\n') + "end";
    TrickleDevice device(data, step);
    const QList<QByteArray> got = readAllLines(&device);
    const QStringList want = textfile::splitLines(QString::fromLatin1(data));
    // A failed QCOMPARE leaves the function, so the loop below cannot index past the end of want.
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QCOMPARE(QString::fromLatin1(got.at(i)), want.at(i));
}

void TestLineReader::anyChunking_data()
{
    QTest::addColumn<qint64>("step");
    // Step 1 makes CR and LF arrive in separate reads; the last three steps lie just below, at and
    // just above the chunk size.
    for (qint64 step : {1, 2, 3, 7, 64, 65535, 65536, 65537})
        QTest::newRow(qPrintable(QStringLiteral("step-%1").arg(step))) << step;
}

// However the device splits its data, the lines are those splitLines finds.
void TestLineReader::anyChunking()
{
    QFETCH(qint64, step);
    QByteArray data("one\r\ntwo\rthree\nstill three\r\n\r\n\r\r");
    data += QByteArray(70000, 'm') + "\r\n" + "\r" + QByteArray(3, '\n') + "end";
    TrickleDevice device(data, step);
    const QList<QByteArray> got = readAllLines(&device);
    const QStringList want = textfile::splitLines(QString::fromLatin1(data));
    QCOMPARE(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QCOMPARE(QString::fromLatin1(got.at(i)), want.at(i));
}

void TestLineReader::decodesInCodePage()
{
    // The same word twice, first in windows-1251 and then in koi8-r, so each reader gets one line
    // that is right for its page.
    QByteArray data("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xF0\xD2\xC9\xD7\xC5\xD4");
    QBuffer a(&data);
    QVERIFY(a.open(QIODevice::ReadOnly));
    textfile::LineReader cp1251(&a, *CodePage::byName(QStringLiteral("windows-1251")));
    QString line;
    QVERIFY(cp1251.readLine(line));
    QCOMPARE(line, QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442"));
    // A second buffer starts again at the first byte; the first reader has already drawn data from
    // the other one.
    QBuffer b(&data);
    QVERIFY(b.open(QIODevice::ReadOnly));
    textfile::LineReader koi(&b, *CodePage::byName(QStringLiteral("koi8-r")));
    // This line is in the other encoding and is read only to get past it.
    QVERIFY(koi.readLine(line));
    QVERIFY(koi.readLine(line));
    QCOMPARE(line, QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442"));
    QVERIFY(!koi.readLine(line));
    QVERIFY(koi.atEnd());
}

void TestLineReader::fromFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray data;
    for (int i = 0; i < 30000; ++i)
        data += "line " + QByteArray::number(i) + (i % 3 == 0 ? "\r" : "\r\n");
    QVERIFY(testenv::writeAll(dir.filePath(QStringLiteral("f.txt")), data));
    QFile f(dir.filePath(QStringLiteral("f.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = readAllLines(&f);
    QCOMPARE(lines.size(), 30000);
    QCOMPARE(lines.first(), QByteArray("line 0"));
    QCOMPARE(lines.last(), QByteArray("line 29999"));
}

void TestLineReader::bytesReadCountsBreaks()
{
    QByteArray data("ab\r\ncd\re");
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    textfile::LineReader reader(&buffer);
    QByteArray line;
    QVERIFY(reader.readLineBytes(line));
    // Counts the bytes of the lines handed out, breaks included, not what was fetched from the
    // device: "ab" and CR LF make 4, though all 8 bytes fit in one fill.
    QCOMPARE(reader.bytesRead(), qint64(4));
    QVERIFY(reader.readLineBytes(line));
    // "cd" and its lone CR add 3; the "e" looked at after the CR is not counted yet.
    QCOMPARE(reader.bytesRead(), qint64(7));
    QVERIFY(reader.readLineBytes(line));
    QCOMPARE(reader.bytesRead(), qint64(8));
    QVERIFY(!reader.readLineBytes(line));
}

QTEST_APPLESS_MAIN(TestLineReader)
#include "test_linereader.moc"
