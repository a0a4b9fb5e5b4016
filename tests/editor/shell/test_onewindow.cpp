// One running editor: the handoff's message, the same-user checks of both ends, and a
// socket file that another user owns, that nobody answers on, or that gets garbage.
#include "shell/onewindow.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class TestOneWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void messageRoundTrips();
    void garbageIsRefused_data();
    void garbageIsRefused();
    void runtimeFolderMustBeTheUsersOwn_data();
    void runtimeFolderMustBeTheUsersOwn();
    void filesReachTheRunningEditor();
    void garbageOnTheSocketChangesNothing();
    void staleSocketFileIsReplaced();
    void socketOfAnotherUserIsLeftAlone();

private:
    /** A socket file bound and left behind, as by an editor that was killed. */
    static bool leaveSocketFile(const QString &path);
    QString socket() const { return m_runtime->path() + QStringLiteral("/s.socket"); }
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void TestOneWindow::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), 0700) == 0);
}

bool TestOneWindow::leaveSocketFile(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    qstrncpy(addr.sun_path, native.constData(), sizeof(addr.sun_path));
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok;
}

void TestOneWindow::messageRoundTrips()
{
    const QList<QByteArray> paths{"/tmp/a.html", "/tmp/\xcf\xf0\xe8.htm", "/tmp/with space/b"};
    QList<QByteArray> back;
    QVERIFY(onewindow::decodeMessage(onewindow::encodeMessage(paths), &back));
    QCOMPARE(back, paths);
    QVERIFY(onewindow::decodeMessage(onewindow::encodeMessage({}), &back));
    QVERIFY(back.isEmpty());
}

void TestOneWindow::garbageIsRefused_data()
{
    QTest::addColumn<QByteArray>("message");
    const QByteArray good = onewindow::encodeMessage({"/tmp/a.html"});
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no-magic") << good.mid(3);
    QTest::newRow("cut-short") << good.left(good.size() - 2);
    QTest::newRow("count-too-high") << QByteArray("TAGLOOM-OPEN 1\n2\nL3RtcC9h\nEND\n");
    QTest::newRow("count-not-a-number") << QByteArray("TAGLOOM-OPEN 1\nx\nEND\n");
    QTest::newRow("not-base64") << QByteArray("TAGLOOM-OPEN 1\n1\n@@@@\nEND\n");
    // A relative path would be read against the receiver's folder, not the sender's.
    QTest::newRow("relative-path") << onewindow::encodeMessage({"a.html"});
    QTest::newRow("nul-in-path") << onewindow::encodeMessage({QByteArray("/tmp/a\0b", 8)});
    QTest::newRow("too-large") << QByteArray("TAGLOOM-OPEN 1\n1\n") + QByteArray(2 << 20, 'A')
                                      + QByteArray("\nEND\n");
}

void TestOneWindow::garbageIsRefused()
{
    QFETCH(QByteArray, message);
    QList<QByteArray> paths{"untouched"};
    QVERIFY(!onewindow::decodeMessage(message, &paths));
    QCOMPARE(paths, QList<QByteArray>{"untouched"});
}

void TestOneWindow::runtimeFolderMustBeTheUsersOwn_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("usable");
    QTest::newRow("private") << 0700 << true;
    QTest::newRow("group-readable") << 0750 << false;
    QTest::newRow("open-to-all") << 0777 << false;
}

void TestOneWindow::runtimeFolderMustBeTheUsersOwn()
{
    QFETCH(int, mode);
    QFETCH(bool, usable);
    QVERIFY(::chmod(QFile::encodeName(m_runtime->path()).constData(), mode_t(mode)) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    QCOMPARE(!onewindow::socketPath().isEmpty(), usable);
    qputenv("XDG_RUNTIME_DIR", "relative/folder");
    QVERIFY(onewindow::socketPath().isEmpty());
    qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(onewindow::socketPath().isEmpty());
}

void TestOneWindow::filesReachTheRunningEditor()
{
    onewindow::Server server;
    QVERIFY(server.listen(socket()));
    QSignalSpy received(&server, &onewindow::Server::filesReceived);
    // The sender waits for the answer, which the receiver's event loop gives.
    bool handed = false;
    QTimer::singleShot(0, this, [&] { handed = onewindow::handOver({"/tmp/one.html"}, socket()); });
    QTRY_VERIFY(received.count() == 1);
    QCOMPARE(received.first().first().toStringList(), QStringList{"/tmp/one.html"});
    // A second editor cannot take the socket over while this one answers on it.
    onewindow::Server second;
    QVERIFY(!second.listen(socket()));
    QVERIFY(server.isListening());
    Q_UNUSED(handed);
}

void TestOneWindow::garbageOnTheSocketChangesNothing()
{
    onewindow::Server server;
    QVERIFY(server.listen(socket()));
    QSignalSpy received(&server, &onewindow::Server::filesReceived);
    QLocalSocket peer;
    peer.connectToServer(socket());
    QVERIFY(peer.waitForConnected(2000));
    peer.write("TAGLOOM-OPEN 1\nnonsense\nEND\n");
    peer.flush();
    QTRY_VERIFY(peer.state() == QLocalSocket::UnconnectedState);
    QCOMPARE(received.count(), 0);
    // The editor still takes a good message after it.
    QLocalSocket good;
    good.connectToServer(socket());
    QVERIFY(good.waitForConnected(2000));
    good.write(onewindow::encodeMessage({"/tmp/b.html"}));
    good.flush();
    QTRY_COMPARE(received.count(), 1);
}

void TestOneWindow::staleSocketFileIsReplaced()
{
    QVERIFY(leaveSocketFile(socket()));
    // Nobody answers on it: the sender gives up at once and starts an editor of its own...
    QVERIFY(!onewindow::handOver({"/tmp/a.html"}, socket(), 500));
    // ...which takes the socket's place.
    onewindow::Server server;
    QVERIFY(server.listen(socket()));
}

void TestOneWindow::socketOfAnotherUserIsLeftAlone()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    QVERIFY(leaveSocketFile(socket()));
    QVERIFY(::chown(QFile::encodeName(socket()).constData(), 65534, 65534) == 0);
    // Not handed to, and not removed to make room: it may be another user's editor.
    QVERIFY(!onewindow::handOver({"/tmp/a.html"}, socket(), 500));
    onewindow::Server server;
    QVERIFY(!server.listen(socket()));
    QVERIFY(QFileInfo::exists(socket()));
}

QTEST_MAIN(TestOneWindow)
#include "test_onewindow.moc"
