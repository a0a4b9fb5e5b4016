// The pipe between the editor and the quick preview helper: what each line means, paths
// that must survive the trip, and lines that arrive in pieces.
#include "previewchannel.h"

#include <QtTest>

using previewchannel::LineBuffer;
using previewchannel::Message;

// The builders return a whole line with its LF, LineBuffer cuts a stream at the LFs, and parse
// takes one line without its LF. The tests therefore chop the last byte of a built command before
// they parse it, just as the buffer would.
class TestPreviewChannel : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void showCommandCarriesAnyPath_data();
    void showCommandCarriesAnyPath();
    void showWithFolder_data();
    void showWithFolder();
    void showCommandCarriesAnyFolder_data();
    void showCommandCarriesAnyFolder();
    void linesArriveInAnyPieces();
    void updateCommand_data();
    void updateCommand();
    void overlongLineIsDroppedAndTheNextKept();
};

void TestPreviewChannel::parse_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    const int show = int(Message::Kind::Show), refresh = int(Message::Kind::Refresh),
              unknown = int(Message::Kind::Unknown);
    QTest::newRow("refresh") << QByteArray("refresh") << refresh << QString();
    // A line that ended in CR LF still has its CR after the cut at LF, and parse has to drop it.
    QTest::newRow("refresh-crlf") << QByteArray("refresh\r") << refresh << QString();
    QTest::newRow("show") << QByteArray("show file:///tmp/p.html") << show
                          << QStringLiteral("/tmp/p.html");
    QTest::newRow("show-encoded-blank")
        << QByteArray("show file:///tmp/a%20b.html") << show << QStringLiteral("/tmp/a b.html");
    QTest::newRow("show-web-address")
        << QByteArray("show http://example.org/") << unknown << QString();
    QTest::newRow("show-nothing") << QByteArray("show ") << unknown << QString();
    QTest::newRow("show-no-path") << QByteArray("show file://") << unknown << QString();
    // Without a slash at the start the path would depend on the helper's working folder, so it is
    // refused.
    QTest::newRow("show-relative-path")
        << QByteArray("show file:page.html") << unknown << QString();
    // A host other than the local one makes it a network address, even though the scheme is file.
    QTest::newRow("show-other-host")
        << QByteArray("show file://server/share/p.html") << unknown << QString();
    QTest::newRow("show-slashes") << QByteArray("show file:////////p.html") << unknown << QString();
    QTest::newRow("empty") << QByteArray() << unknown << QString();
    QTest::newRow("upper-case-word")
        << QByteArray("SHOW file:///tmp/p.html") << unknown << QString();
    // The word has to match as a whole; a line that merely starts with it means nothing.
    QTest::newRow("longer-word") << QByteArray("refreshed") << unknown << QString();
    // The length is given because the first byte is NUL, and without it the line would be empty.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe", 3) << unknown << QString();
}

void TestPreviewChannel::parse()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kind);
    QFETCH(QString, path);
    const Message m = previewchannel::parse(line);
    QCOMPARE(int(m.kind), kind);
    // Other kinds have no path to compare, so for them the kind alone is checked.
    if (m.kind == Message::Kind::Show)
        QCOMPARE(m.url.toLocalFile(), path);
}

void TestPreviewChannel::showCommandCarriesAnyPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << QStringLiteral("/tmp/tagloom-1000/Tagloom.tmp.html");
    QTest::newRow("blanks-and-quotes") << QStringLiteral("/tmp/my \"pages\" 'x'/Tagloom.tmp.html");
    QTest::newRow("cyrillic-greek") << QStringLiteral("/tmp/Страницы αβγ/Tagloom.tmp.html");
    // Left as they are, "#" and "?" would end the path, and "%41" would come back as "A". The
    // command has to encode them, the percent sign included.
    QTest::newRow("url-signs") << QStringLiteral("/tmp/a#b?c%41&d;e/Tagloom.tmp.html");
    QTest::newRow("line-end-in-name") << QStringLiteral("/tmp/a\nshow file:///etc/x/p.html");
    QTest::newRow("carriage-return") << QStringLiteral("/tmp/a\r/p.html");
}

void TestPreviewChannel::showCommandCarriesAnyPath()
{
    QFETCH(QString, path);
    const QByteArray command = previewchannel::showCommand(path);
    QVERIFY(command.endsWith('\n'));
    // One line whatever the name holds: a line end in a name cannot start a second command.
    QCOMPARE(command.count('\n'), 1);
    // A CR at the end of a line is dropped by parse, so a CR that belongs to a name has to travel
    // encoded.
    QVERIFY(!command.contains('\r'));
    const Message m = previewchannel::parse(command.chopped(1));
    QCOMPARE(int(m.kind), int(Message::Kind::Show));
    QCOMPARE(m.url.toLocalFile(), path);
}

void TestPreviewChannel::showWithFolder_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("folder");
    QTest::newRow("no-folder") << QByteArray("show file:///tmp/p.html") << true << QString();
    QTest::newRow("folder") << QByteArray("show file:///tmp/p.html file:///home/u/site") << true
                            << QStringLiteral("/home/u/site");
    // Both fields are percent-encoded UTF-8: %20 is a blank and %D0%81 is the one letter Ё.
    QTest::newRow("folder-encoded") << QByteArray("show file:///tmp/p.html file:///a%20b/%D0%81")
                                    << true << QStringLiteral("/a b/Ё");
    QTest::newRow("folder-backslash")
        << QByteArray("show file:///tmp/p.html file:///s\\") << false << QString();
    // The CR belongs to the end of the line and not to the folder's name.
    QTest::newRow("folder-crlf-end")
        << QByteArray("show file:///tmp/p.html file:///s\r") << true << QStringLiteral("/s");
    // A folder that is not a local absolute path refuses the whole line: the page would
    // otherwise take its files from somewhere the editor never named.
    QTest::newRow("folder-web") << QByteArray("show file:///tmp/p.html http://example.org/")
                                << false << QString();
    QTest::newRow("folder-relative")
        << QByteArray("show file:///tmp/p.html file:site") << false << QString();
    QTest::newRow("folder-other-host")
        << QByteArray("show file:///tmp/p.html file://server/s") << false << QString();
    // The blank opens a second field, and an empty field is refused. It does not count as no
    // folder, which is a line without that blank.
    QTest::newRow("folder-empty-field")
        << QByteArray("show file:///tmp/p.html ") << false << QString();
    // Two blanks make an empty field between them, so the folder is not found one field further
    // on.
    QTest::newRow("two-blanks") << QByteArray("show file:///tmp/p.html  file:///s") << false
                                << QString();
    QTest::newRow("three-fields") << QByteArray("show file:///tmp/p.html file:///s file:///t")
                                  << false << QString();
    // A good folder does not make up for a bad page address.
    QTest::newRow("bad-page-good-folder")
        << QByteArray("show http://x/ file:///s") << false << QString();
}

void TestPreviewChannel::showWithFolder()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, shown);
    QFETCH(QString, folder);
    const Message m = previewchannel::parse(line);
    QCOMPARE(m.kind == Message::Kind::Show, shown);
    if (shown) {
        QCOMPARE(m.url.toLocalFile(), QStringLiteral("/tmp/p.html"));
        // An empty base is how a message says that no folder was named.
        QCOMPARE(m.base.isEmpty(), folder.isEmpty());
        if (!folder.isEmpty())
            QCOMPARE(m.base.toLocalFile(), folder);
    }
}

void TestPreviewChannel::showCommandCarriesAnyFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("none") << QString();
    QTest::newRow("root") << QStringLiteral("/");
    QTest::newRow("plain") << QStringLiteral("/home/u/site");
    QTest::newRow("blanks") << QStringLiteral("/home/u/my site/a b");
    QTest::newRow("cyrillic") << QStringLiteral("/home/u/Сайт");
    QTest::newRow("url-signs") << QStringLiteral("/a#b?c%41&d;e");
    QTest::newRow("line-end-in-name") << QStringLiteral("/tmp/a\nshow file:///etc/x");
}

void TestPreviewChannel::showCommandCarriesAnyFolder()
{
    QFETCH(QString, folder);
    // The page has a blank of its own. As a blank separates the two fields, it must arrive
    // encoded, or the rest of the path would be read as the folder.
    const QString page = QStringLiteral("/tmp/tagloom 1/Tagloom.tmp.html");
    const QByteArray command = previewchannel::showCommand(page, folder);
    QCOMPARE(command.count('\n'), 1);
    QVERIFY(command.endsWith('\n'));
    const Message m = previewchannel::parse(command.chopped(1));
    QCOMPARE(int(m.kind), int(Message::Kind::Show));
    QCOMPARE(m.url.toLocalFile(), page);
    // With no folder the base is an empty URL and its local path an empty string, so this holds
    // for the "none" row too.
    QCOMPARE(m.base.toLocalFile(), folder);
    // Without a folder the line is the one older helpers know.
    if (folder.isEmpty())
        QCOMPARE(command, previewchannel::showCommand(page));
}

void TestPreviewChannel::linesArriveInAnyPieces()
{
    // Besides the two known words the stream has an empty line and one that means nothing: the
    // buffer only cuts and must hand on both.
    const QByteArray stream = previewchannel::showCommand(QStringLiteral("/tmp/Ё ё/p.html"))
                            + "refresh\n\nnoise\n" + previewchannel::refreshEvent();
    // The last LF is taken off first, because split would otherwise report an empty line after it.
    const QList<QByteArray> expected = stream.chopped(1).split('\n');
    // Two cuts make three pieces. The first cut falls at each position in turn, the second moves
    // on from it by 7 bytes at a time to keep the number of runs down; pieces may be empty.
    for (qsizetype a = 0; a <= stream.size(); ++a) {
        for (qsizetype b = a; b <= stream.size(); b += 7) {
            LineBuffer buffer;
            QList<QByteArray> got;
            QByteArray line;
            for (const QByteArray &piece : {stream.left(a), stream.mid(a, b - a), stream.mid(b)}) {
                buffer.append(piece);
                // One piece can complete several lines, so the buffer is drained until it has no
                // whole line left; the rest waits for the next piece.
                while (buffer.takeLine(&line))
                    got << line;
            }
            QCOMPARE(got, expected);
        }
    }
    // A line without its end is held back until the end comes.
    LineBuffer buffer;
    QByteArray line;
    buffer.append("refre");
    QVERIFY(!buffer.takeLine(&line));
    buffer.append("sh\n");
    QVERIFY(buffer.takeLine(&line));
    QCOMPARE(line, QByteArray("refresh"));
}

// No line is taken until everything has been appended, so the buffer has to drop the long line on
// its own and keep the one that was complete before it.
void TestPreviewChannel::overlongLineIsDroppedAndTheNextKept()
{
    LineBuffer buffer;
    buffer.append("refresh\n");
    const QByteArray chunk(65536, 'x');
    // The loop still runs when sent equals the limit, so the total always ends above maxLineBytes.
    for (qsizetype sent = 0; sent <= LineBuffer::maxLineBytes; sent += chunk.size())
        buffer.append(chunk);
    // These x bytes still belong to the long line, which ends only at the LF. Had the buffer
    // forgotten that it was dropping one, they would come out as a line.
    buffer.append(chunk + "\nrefresh\n");
    QByteArray line;
    QVERIFY(buffer.takeLine(&line));
    QCOMPARE(line, QByteArray("refresh"));
    QVERIFY(buffer.takeLine(&line));
    QCOMPARE(line, QByteArray("refresh"));
    // The dropped line leaves no trace, not even an empty line.
    QVERIFY(!buffer.takeLine(&line));
}

void TestPreviewChannel::updateCommand_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    const int update = int(Message::Kind::Update), unknown = int(Message::Kind::Unknown);
    // Built rows go through updateCommand and back through parse, so both sides must agree on the
    // format. The rows typed by hand carry an LF as well, because the test chops one byte from
    // each.
    QTest::newRow("built") << previewchannel::updateCommand(QStringLiteral("/tmp/a b/p.html"))
                           << update << "/tmp/a b/p.html" << QString();
    QTest::newRow("built-with-folder")
        << previewchannel::updateCommand(QStringLiteral("/tmp/p.html"),
                                         QStringLiteral("/home/u/Сайт"))
        << update << "/tmp/p.html"
        << "/home/u/Сайт";
    QTest::newRow("web-address") << QByteArray("update http://example.org/\n") << unknown
                                 << QString() << QString();
    QTest::newRow("no-path") << QByteArray("update \n") << unknown << QString() << QString();
    // Unlike "refresh", this word means nothing without a page.
    QTest::newRow("word-only") << QByteArray("update\n") << unknown << QString() << QString();
}

void TestPreviewChannel::updateCommand()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QVERIFY(line.endsWith('\n'));
    const Message m = previewchannel::parse(line.chopped(1));
    QCOMPARE(int(m.kind), kind);
    if (m.kind == Message::Kind::Update) {
        QCOMPARE(m.url.toLocalFile(), path);
        // A missing folder is compared as an empty string, which equals the null string in the
        // table.
        QCOMPARE(m.base.isEmpty() ? QString() : m.base.toLocalFile(), folder);
    }
}

QTEST_APPLESS_MAIN(TestPreviewChannel)
#include "test_previewchannel.moc"
