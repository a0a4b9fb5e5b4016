/*
 * Joins the lines of a page into one long line, from memory buffers and from files on disk, and
 * checks the bytes, the line count and the status that come back. Tests with several cases take
 * their rows from a data table: source bytes or sizes, settings and what is expected. The callback
 * given to a run is its turn: it gets the number of lines done so far and returns false to stop
 * the run. Where the spacing of turns matters, a fake clock replaces the real one, so the result
 * does not depend on the machine's speed.
 */
#include "linejoiner.h"

#include "support/testenv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using Status = leanpage::JoinRun::Status;

namespace {
/** A clock that moves on by a fixed step each time it is read, and remembers the reads. */
struct FakeClock {
    qint64 now = 0;
    qint64 step = 1;
    qint64 reads = 0;
    leanpage::JoinRun::Clock clock()
    {
        // The lambda keeps a pointer to this object, so the FakeClock must outlive the run that
        // was given the clock and must not be copied or moved in between.
        return [this] {
            ++reads;
            // The time is taken before the step is added: with a step of 10 the reads give 0, 10
            // and 20, and after the third read now is already 30.
            const qint64 t = now;
            now += step;
            return t;
        };
    }
};

QByteArray repeated(const QByteArray &line, int times)
{
    QByteArray out;
    // One allocation up front, since the largest case appends 100000 times.
    out.reserve(line.size() * times);
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}
} // namespace

// Qt Test runs each private slot as a test. One with a twin ending in _data runs once for each row
// of that twin, with a fresh set of values from QFETCH.
class TestJoinRun : public QObject
{
    Q_OBJECT

private slots:
    void join_data();
    void join();
    void joinWithLoneLfEndingLines_data();
    void joinWithLoneLfEndingLines();
    void utf16FileIsJoinedInItsEncoding_data();
    void utf16FileIsJoinedInItsEncoding();
    void unreadable_data();
    void unreadable();
    void readErrorGivesNoPart();
    void cancelMidRun_data();
    void cancelMidRun();
    void spaceChangesAtATurn();
    void yieldPacing_data();
    void yieldPacing();
};

void TestJoinRun::join_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("space");
    QTest::addColumn<QByteArray>("joined");
    QTest::addColumn<qint64>("lines");

    QTest::newRow("crlf") << QByteArray("a\r\nb\r\nc\r\n") << false << QByteArray("abc")
                          << qint64(3);
    QTest::newRow("crlf-space-per-break")
        << QByteArray("a\r\nb\r\nc\r\n") << true << QByteArray("a b c ") << qint64(3);
    QTest::newRow("lone-cr") << QByteArray("a\rb\r") << false << QByteArray("ab") << qint64(2);
    QTest::newRow("lf-ends-a-line")
        << QByteArray("a\nb\nc\n") << false << QByteArray("abc") << qint64(3);
    // LF CR is not a pair: LF ends "a", CR ends an empty line and "b" is the third line. With a
    // space after each line that makes "a ", " " and "b ".
    QTest::newRow("lf-cr-is-two-breaks")
        << QByteArray("a\n\rb") << true << QByteArray("a  b ") << qint64(3);
    // No bytes means no line at all, so even with the space setting on nothing is added.
    QTest::newRow("empty-file") << QByteArray() << true << QByteArray() << qint64(0);
    QTest::newRow("no-final-break")
        << QByteArray("a\r\nb") << false << QByteArray("ab") << qint64(2);
    // The last line counts although no break ends it, and it gets its space like the others.
    QTest::newRow("no-final-break-space")
        << QByteArray("a\r\nb") << true << QByteArray("a b ") << qint64(2);
    // The five bytes read as CR LF, CR, CR LF: three empty lines, hence three spaces.
    QTest::newRow("only-breaks") << QByteArray("\r\n\r\r\n") << true << QByteArray("   ")
                                 << qint64(3);
    // The lengths are given because a byte array made from a bare literal would stop at the NUL
    // byte.
    QTest::newRow("code-page-bytes-and-nul") << QByteArray("\xcf\xf0\x00\r\n\x98\xff", 7) << false
                                             << QByteArray("\xcf\xf0\x00\x98\xff", 5) << qint64(2);
    // The reader fills 64 KiB at a time: a CR LF split across two fills is one break.
    QTest::newRow("crlf-across-a-fill") << QByteArray((1 << 16) - 1, 'x') + "\r\ny" << false
                                        << QByteArray((1 << 16) - 1, 'x') + "y" << qint64(2);
    // Here 65535 letters and the CR fill the first 64 KiB exactly. Whether the CR stands alone
    // shows only in the next fill, whose first byte is "y" and must not be lost.
    QTest::newRow("lone-cr-last-of-a-fill") << QByteArray((1 << 16) - 1, 'x') + "\ry" << true
                                            << QByteArray((1 << 16) - 1, 'x') + " y " << qint64(2);
    QTest::newRow("many-lines") << repeated("<p>line</p>\r\n", 5000) << false
                                << repeated("<p>line</p>", 5000) << qint64(5000);
}

void TestJoinRun::joinWithLoneLfEndingLines_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("space");
    QTest::addColumn<QByteArray>("joined");
    QTest::addColumn<qint64>("lines");
    QTest::newRow("lf-lines") << QByteArray("a\nb\nc\n") << false << QByteArray("abc") << qint64(3);
    QTest::newRow("lf-lines-space")
        << QByteArray("a\nb\nc") << true << QByteArray("a b c ") << qint64(3);
    // Of the 14 bytes only the two LF bytes go; the six letters of two bytes each come through
    // unchanged.
    QTest::newRow("utf-8-bytes-kept")
        << QByteArray("\xd0\x9f\xd1\x80\xd0\xb8\n\xd0\xbc\xd0\xb8\xd1\x80\n") << false
        << QByteArray("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb8\xd1\x80") << qint64(2);
    QTest::newRow("crlf-unchanged")
        << QByteArray("a\r\nb\r\n") << false << QByteArray("ab") << qint64(2);
    QTest::newRow("lf-cr-two-breaks")
        << QByteArray("a\n\rb") << true << QByteArray("a  b ") << qint64(3);
}

void TestJoinRun::joinWithLoneLfEndingLines()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, space);
    QFETCH(QByteArray, joined);
    QFETCH(qint64, lines);
    // QBuffer works on the array it is pointed at, so source has to live as long as the buffer.
    QBuffer buffer(&source);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    leanpage::JoinRun run;
    run.setSpaceForBreak(space);
    // The callback is empty, so the run gets no turns and must still reach the end of the source.
    const leanpage::JoinRun::Result r = run.join(&buffer, source.size(), {});
    QCOMPARE(r.status, leanpage::JoinRun::Status::Joined);
    QCOMPARE(r.joined, joined);
    QCOMPARE(r.lines, lines);
}

void TestJoinRun::utf16FileIsJoinedInItsEncoding_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("space");
    QTest::newRow("utf-16le") << int(Encoding::Utf16Le) << false;
    QTest::newRow("utf-16be-space") << int(Encoding::Utf16Be) << true;
}

void TestJoinRun::utf16FileIsJoinedInItsEncoding()
{
    QFETCH(int, encoding);
    QFETCH(bool, space);
    const Encoding e{Encoding::Id(encoding)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    // Two CR LF pairs and a lone CR at the end make three lines. The first break splits a word, so
    // the space setting shows in the middle of it.
    QVERIFY(testenv::writeAll(path, e.encodeFile(u"<p>При\r\nвет</p>\r\n<i>x</i>\r")));
    leanpage::JoinRun run;
    run.setSpaceForBreak(space);
    const leanpage::JoinRun::Result r = run.joinFile(path);
    QCOMPARE(r.status, leanpage::JoinRun::Status::Joined);
    QCOMPARE(r.lines, qint64(3));
    QVERIFY(r.utf16 && *r.utf16 == e);
    const QString out = dir.filePath(QStringLiteral("out.htm"));
    // The encoding found while reading has to be handed on to the write; the joined bytes alone do
    // not say which one it was.
    QVERIFY(leanpage::writeJoined(out, r.joined, r.utf16).ok);
    const QString joined = space ? QStringLiteral("<p>При вет</p> <i>x</i> ")
                                 : QStringLiteral("<p>Привет</p><i>x</i>");
    // The closing CR LF is encoded along with the text, so the file is in one encoding to its last
    // byte.
    QCOMPARE(testenv::readAll(out), e.encodeFile(joined + QStringLiteral("\r\n")));
}

void TestJoinRun::join()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, space);
    QFETCH(QByteArray, joined);
    QFETCH(qint64, lines);

    // From memory, with the steady clock and a turn on every line.
    QBuffer buffer(&source);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    leanpage::JoinRun run;
    run.setSpaceForBreak(space);
    run.setYieldInterval(0);
    qint64 turns = 0;
    // Returning false stops the run, so a wrong count shows up below as a status other than
    // Joined. For three lines the calls get 0, 1 and 2.
    const leanpage::JoinRun::Result r = run.join(&buffer, source.size(), [&](qint64 n) {
        // Every turn comes before a line, and knows how many are done.
        if (n != turns)
            return false;
        ++turns;
        return true;
    });
    QCOMPARE(r.status, Status::Joined);
    QCOMPARE(r.joined, joined);
    QCOMPARE(r.lines, lines);
    // One turn for each line and none after the last; an empty source gives none.
    QCOMPARE(turns, lines);

    // From a file on disk, as Optimize reads it, without a yield.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(path, source));
    // A new run, so the interval of 0 set above does not carry over to the file case.
    leanpage::JoinRun spaced;
    spaced.setSpaceForBreak(space);
    const leanpage::JoinRun::Result g = spaced.joinFile(path);
    QCOMPARE(g.status, Status::Joined);
    QCOMPARE(g.joined, joined);
    QCOMPARE(g.lines, lines);
    // The joined text and CR LF are what is written.
    const QString out = dir.filePath(QStringLiteral("out.htm"));
    QVERIFY(leanpage::writeJoined(out, g.joined).ok);
    QCOMPARE(testenv::readAll(out), joined + "\r\n");
}

void TestJoinRun::unreadable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("device") << "device";
}

// Opening a FIFO that has no writer blocks, and /dev/zero has no end. The run therefore has to
// turn such paths down by their kind before it reads, or this test would not finish.
void TestJoinRun::unreadable()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("source"));
    // No branch takes "missing": nothing is created, so the path in the new folder does not exist.
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/zero");
    leanpage::JoinRun run;
    run.setYieldInterval(0);
    bool yielded = false;
    // The assignment records the call and also returns true. With an interval of 0 a turn comes
    // before the first line, so yielded staying false shows that no line was reached.
    const leanpage::JoinRun::Result r = run.joinFile(path, [&](qint64) { return yielded = true; });
    QCOMPARE(r.status, Status::Unreadable);
    QCOMPARE(r.lines, qint64(0));
    QVERIFY(r.joined.isEmpty());
    QVERIFY(!yielded);
}

void TestJoinRun::readErrorGivesNoPart()
{
    // /proc/self/mem is a regular file whose first page cannot be read: the read fails
    // with EIO, which the line reader alone would take for the end of the file.
    QFile mem(QStringLiteral("/proc/self/mem"));
    if (!mem.open(QIODevice::ReadOnly))
        QSKIP("/proc/self/mem cannot be opened here");
    leanpage::JoinRun run;
    const leanpage::JoinRun::Result r = run.join(&mem, 0);
    // Unreadable is for a path that is turned down at the start; here the device is open and the
    // failure comes while reading, which has its own status.
    QCOMPARE(r.status, Status::ReadFailed);
    QVERIFY(r.joined.isEmpty());
}

void TestJoinRun::cancelMidRun_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("cancelAtTurn"); // 1-based
    // Stops before the first line, so the count of lines done is 0.
    QTest::newRow("first-turn") << 0 << 1;
    QTest::newRow("every-line-third-turn") << 0 << 3;
    // The clock moves 10 ms a read, so an interval of 16 needs two steps (20 ms) before a turn is
    // due. The 20000 lines leave room for many more turns than the two used here.
    QTest::newRow("time-sliced-second-turn") << 16 << 2;
}

void TestJoinRun::cancelMidRun()
{
    QFETCH(int, interval);
    QFETCH(int, cancelAtTurn);
    QByteArray source = repeated("<td>cell</td>\r\n", 20000);
    QBuffer buffer(&source);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    FakeClock fake;
    fake.step = 10;
    leanpage::JoinRun run;
    run.setYieldInterval(interval);
    run.setClock(fake.clock());
    int turns = 0;
    // Not a possible count: if the callback never ran, the comparison with r.lines fails.
    qint64 linesAtCancel = -1;
    const leanpage::JoinRun::Result r = run.join(&buffer, source.size(), [&](qint64 n) {
        ++turns;
        if (turns < cancelAtTurn)
            return true;
        linesAtCancel = n;
        return false;
    });
    QCOMPARE(r.status, Status::Cancelled);
    // No turn after the one that said stop, and nothing joined is handed out.
    QCOMPARE(turns, cancelAtTurn);
    // The count is the one the stopping turn was told, so no further line was joined after it.
    QCOMPARE(r.lines, linesAtCancel);
    QVERIFY(r.lines < 20000);
    QVERIFY(r.joined.isEmpty());
}

void TestJoinRun::spaceChangesAtATurn()
{
    // Optimize reads its check box at every turn: a change applies from the next line on.
    QByteArray source("a\r\nb\r\nc\r\nd\r\n");
    QBuffer buffer(&source);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    leanpage::JoinRun run;
    run.setYieldInterval(0);
    // The callback changes the very run that is calling it. Turn 0 sets no space, giving "a";
    // turns 1 and 2 set it, giving "b " and "c "; turn 3 clears it, giving "d".
    const leanpage::JoinRun::Result r = run.join(&buffer, source.size(), [&](qint64 n) {
        run.setSpaceForBreak(n == 1 || n == 2);
        return true;
    });
    QCOMPARE(r.status, Status::Joined);
    QCOMPARE(r.joined, QByteArray("ab c d"));
}

void TestJoinRun::yieldPacing_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("interval"); // ms between turns
    QTest::addColumn<qint64>("step");  // ms the fake clock moves per read
    // Short lines: the clock is read every 256 lines.
    QTest::newRow("short-lines") << QByteArray("x\r\n") << 100000 << 16 << qint64(1);
    // Four steps of 5 ms make 20, the first sum to reach the interval of 16.
    QTest::newRow("short-lines-slow-clock")
        << QByteArray("<p>a</p>\r\n") << 50000 << 16 << qint64(5);
    // One step equals the interval, so a single read is enough to make a turn due: the densest
    // pacing of these rows.
    QTest::newRow("clock-past-interval-each-read") << QByteArray("ab\r") << 30000 << 4 << qint64(4);
    // Long lines: the clock is read every 64 KiB, so a turn comes within few lines.
    QTest::newRow("long-lines") << QByteArray(100000, 'y') + "\r\n" << 100 << 16 << qint64(3);
    // A clock that stands still never gives a turn.
    QTest::newRow("clock-stands-still") << QByteArray("x\r\n") << 100000 << 16 << qint64(0);
}

void TestJoinRun::yieldPacing()
{
    QFETCH(QByteArray, line);
    QFETCH(int, count);
    QFETCH(int, interval);
    QFETCH(qint64, step);
    QByteArray source = repeated(line, count);
    QBuffer buffer(&source);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    FakeClock fake;
    fake.step = step;
    leanpage::JoinRun run;
    run.setYieldInterval(interval);
    run.setClock(fake.clock());
    QList<qint64> turnTimes, turnLines;
    const leanpage::JoinRun::Result r = run.join(&buffer, source.size(), [&](qint64 n) {
        // Reading the field directly neither moves the clock nor counts as a read. The value is
        // one step ahead of the time the run last got.
        turnTimes << fake.now;
        turnLines << n;
        return true;
    });
    QCOMPARE(r.status, Status::Joined);
    QCOMPARE(r.lines, qint64(count));

    // The clock is read at the checks and once after each turn, never once per line.
    const qint64 checks = count / leanpage::JoinRun::kLinesPerClockCheck
                        + source.size() / leanpage::JoinRun::kBytesPerClockCheck + 1;
    // For 100000 lines of 3 bytes the checks come to 390 by lines, 4 by bytes and 1 to spare, 395
    // in all; each turn may add one read and the start one more.
    QVERIFY2(fake.reads <= checks + turnTimes.size() + 1,
             qPrintable(QStringLiteral("%1 clock reads for %2 lines").arg(fake.reads).arg(count)));

    // Turns are at least the interval apart on the clock, and come before lines still to read.
    qint64 previous = 0;
    for (int i = 0; i < turnTimes.size(); ++i) {
        QVERIFY2(turnTimes.at(i) - previous >= interval,
                 qPrintable(QStringLiteral("turn %1 at %2 ms, previous at %3 ms")
                                .arg(i)
                                .arg(turnTimes.at(i))
                                .arg(previous)));
        previous = turnTimes.at(i);
        // A count of 0 would mean a turn before the first line, which suits an interval of 0 but
        // not these rows.
        QVERIFY(turnLines.at(i) > 0 && turnLines.at(i) < count);
        if (i > 0)
            QVERIFY(turnLines.at(i) > turnLines.at(i - 1));
    }
    // A clock that stands still has to leave here: the bound below divides by step.
    if (step == 0) {
        QVERIFY(turnTimes.isEmpty());
        return;
    }
    // And they do come: between two turns at most as many checks as the interval needs.
    const qint64 checksPerTurn = (interval + step - 1) / step + 1;
    // Lines between two checks: 256, or as many as fill 64 KiB if that is fewer. Lines of 3 bytes
    // give min(256, 21846) = 256; lines of 100002 bytes give 1. With a step of 3 ms and an
    // interval of 16 a turn may take 6 + 1 = 7 checks, so the long lines allow at most 7 lines
    // between turns.
    const qint64 linesPerCheck = qMax<qint64>(
        1, qMin<qint64>(leanpage::JoinRun::kLinesPerClockCheck,
                        (leanpage::JoinRun::kBytesPerClockCheck + line.size() - 1) / line.size()));
    QVERIFY(!turnTimes.isEmpty());
    qint64 last = 0;
    for (qint64 n : std::as_const(turnLines)) {
        QVERIFY2(n - last <= checksPerTurn * linesPerCheck,
                 qPrintable(QStringLiteral("%1 lines without a turn").arg(n - last)));
        last = n;
    }
    // The stretch after the last turn keeps to the same bound, so turns do not dry up towards the
    // end.
    QVERIFY(count - last <= checksPerTurn * linesPerCheck);
}

QTEST_APPLESS_MAIN(TestJoinRun)
#include "test_joinrun.moc"
