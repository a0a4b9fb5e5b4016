#include "common/recoveryjournal.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace recovery;

namespace {

/** A clock and the one timer of a scheduler, moved by hand. */
struct FakeTime {
    qint64 now = 0;
    qint64 due = -1; // when the armed timer runs out; -1: not armed
    QList<qint64> writes;
    JournalScheduler scheduler{[this] { return now; },
                               [this](qint64 delay) { due = delay < 0 ? -1 : now + delay; },
                               [this] { writes << now; }};

    /** Lets time run to t, firing the timer whenever it runs out on the way. */
    void runTo(qint64 t)
    {
        while (due >= 0 && due <= t) {
            now = due;
            due = -1;
            scheduler.timerFired();
        }
        now = t;
    }
};

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// A process that has ended: its stamp names no running process.
ProcessStamp deadProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    ProcessStamp s = ProcessStamp::current();
    s.pid = pid;
    return s;
}

Journal sample(const QString &path, const ProcessStamp &owner)
{
    Journal j;
    j.documentPath = path;
    j.encoding = "windows-1251";
    j.written = QDateTime::fromMSecsSinceEpoch(1766400000123, Qt::UTC);
    j.owner = owner;
    j.text =
        QStringLiteral("<p>\u041f\u0440\u0438\u0432\u0435\u0442</p>\r\nLF\nCR\r\u0000end").toUtf8();
    return j;
}

} // namespace

class TestRecoveryJournal : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void burstWritesOnceAfterPause();
    void continuousTypingWritesEveryMaxWait();
    void cancelDropsPendingWrite();

    void roundTripKeepsBytes_data();
    void roundTripKeepsBytes();
    void refusesDamagedJournal_data();
    void refusesDamagedJournal();

    void folderIsPrivate();
    void plantedLinkInPlaceOfFolderIsRefused();
    void folderOfAnotherUserIsRefused();
    void defaultFolderFollowsXdgState();
    void questions();

    void findsJournalsOfEndedProcessesOnly();
    void writerKeepsLatestAndDiscardRemoves();
    void documentJournalFollowsTheDocument();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->filePath(QStringLiteral("state/tagloom/recovery")); }
};

void TestRecoveryJournal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Keys 100 ms apart for 1.5 s: one journal, 2 s after the last key.
void TestRecoveryJournal::burstWritesOnceAfterPause()
{
    FakeTime t;
    for (int i = 0; i < 16; ++i) {
        t.runTo(qint64(i) * 100);
        t.scheduler.textChanged();
    }
    t.runTo(10000);
    QCOMPARE(t.writes, QList<qint64>{1500 + 2000});
    QVERIFY(!t.scheduler.pending());
}

// A key every 150 ms for a minute never pauses 2 s: a journal at least every 15 s anyway.
void TestRecoveryJournal::continuousTypingWritesEveryMaxWait()
{
    FakeTime t;
    for (qint64 ms = 0; ms <= 60000; ms += 150) {
        t.runTo(ms);
        t.scheduler.textChanged();
    }
    t.runTo(70000);
    QVERIFY(t.writes.size() >= 4);
    QCOMPARE(t.writes.first(), qint64(15000));
    qint64 last = 0;
    for (qint64 w : t.writes) {
        QVERIFY2(w - last <= 15000, qPrintable(QStringLiteral("gap before %1").arg(w)));
        last = w;
    }
    // The last keys are journalled too, 2 s after typing stopped.
    QCOMPARE(t.writes.last(), qint64(60000 + 2000));
}

void TestRecoveryJournal::cancelDropsPendingWrite()
{
    FakeTime t;
    t.scheduler.textChanged();
    t.runTo(1000);
    t.scheduler.cancel(); // saved
    QCOMPARE(t.due, qint64(-1));
    t.runTo(30000);
    QVERIFY(t.writes.isEmpty());
    t.scheduler.textChanged();
    t.runTo(40000);
    QCOMPARE(t.writes, QList<qint64>{32000});
}

void TestRecoveryJournal::roundTripKeepsBytes_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("named-cyrillic") << QStringLiteral("/home/u/\u0441\u0430\u0439\u0442/index.htm");
    QTest::newRow("name-with-newline-and-blank") << QStringLiteral("/tmp/a b\nc.htm");
    QTest::newRow("unnamed") << QString();
}

void TestRecoveryJournal::roundTripKeepsBytes()
{
    QFETCH(QString, path);
    const JournalStore store(folder());
    const Journal j = sample(path, ProcessStamp::current());
    const QString file = store.fileFor(path, j.owner);
    const FolderResult w = store.write(file, j);
    QVERIFY2(w.ok, qPrintable(w.error));
    QCOMPARE(int(modeOf(file) & 0777), 0600);
    const ReadResult r = store.read(file);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.journal.text, j.text);
    QCOMPARE(r.journal.text,
             QByteArray("<p>\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82</p>\r\nLF\nCR\r\0end",
                        31));
    QCOMPARE(r.journal.documentPath, path);
    QCOMPARE(r.journal.encoding, QByteArray("windows-1251"));
    QCOMPARE(r.journal.written, j.written);
    QVERIFY(r.journal.owner == j.owner);
    QVERIFY(store.remove(file));
    QVERIFY(!QFileInfo::exists(file));
}

void TestRecoveryJournal::refusesDamagedJournal_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray good = encodeJournal(
        sample(QStringLiteral("/p.htm"), ProcessStamp::current()));
    QByteArray flipped = good;
    flipped[flipped.size() - 2] = 'X';
    QByteArray otherVersion = good;
    otherVersion.replace("tagloom-recovery 1\n", "tagloom-recovery 9\n");
    QByteArray noLength = good;
    noLength.replace("length ", "lenght ");
    QByteArray badLength = good;
    badLength.replace("length ", "length x");
    QTest::newRow("empty") << QByteArray() << "Not a recovery journal";
    QTest::newRow("foreign-file") << QByteArray("<html>\n\n</html>") << "Not a recovery journal";
    QTest::newRow("header-only-cut") << good.left(40) << "Not a recovery journal";
    QTest::newRow("text-cut-short") << good.left(good.size() - 5) << "cut short";
    QTest::newRow("bytes-past-end") << good + "more"
                                    << "past its end";
    QTest::newRow("byte-changed") << flipped << "checksum";
    QTest::newRow("other-version") << otherVersion << "format version";
    QTest::newRow("no-length") << noLength << "incomplete";
    QTest::newRow("length-not-a-number") << badLength << "not a number";
    QTest::newRow("binary-noise") << QByteArray(5000, '\xff') << "Not a recovery journal";
}

void TestRecoveryJournal::refusesDamagedJournal()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const ReadResult r = decodeJournal(bytes);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(reason), qPrintable(r.error));
    QVERIFY(r.journal.text.isEmpty());
    // Through the store as well, as a file on disk.
    QVERIFY(QDir().mkpath(folder()));
    const QString file = QDir(folder()).filePath(QStringLiteral("damaged.journal"));
    QVERIFY(testenv::writeAll(file, bytes));
    QVERIFY(!JournalStore(folder()).read(file).ok);
}

void TestRecoveryJournal::folderIsPrivate()
{
    const FolderResult made = ensurePrivateFolder(folder());
    QVERIFY2(made.ok, qPrintable(made.error));
    QCOMPARE(int(modeOf(folder()) & 07777), 0700);
    QVERIFY(S_ISDIR(modeOf(folder())));
    // A folder opened up by hand is narrowed again.
    QCOMPARE(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    QVERIFY(ensurePrivateFolder(folder()).ok);
    QCOMPARE(int(modeOf(folder()) & 07777), 0700);
}

void TestRecoveryJournal::plantedLinkInPlaceOfFolderIsRefused()
{
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir().mkpath(QFileInfo(folder()).path()));
    QVERIFY(QFile::link(elsewhere, folder()));
    const FolderResult r = ensurePrivateFolder(folder());
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QLatin1String("not a private folder")), qPrintable(r.error));
    const JournalStore store(folder());
    const Journal j = sample(QStringLiteral("/p.htm"), ProcessStamp::current());
    const FolderResult w = store.write(store.fileFor(j.documentPath, j.owner), j);
    QVERIFY(!w.ok);
    QVERIFY2(w.error.contains(folder()), qPrintable(w.error));
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestRecoveryJournal::folderOfAnotherUserIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("only root can make a folder that belongs to another user");
    QVERIFY(QDir().mkpath(folder()));
    QCOMPARE(::chown(QFile::encodeName(folder()).constData(), 12345, 12345), 0);
    QVERIFY(!ensurePrivateFolder(folder()).ok);
}

void TestRecoveryJournal::defaultFolderFollowsXdgState()
{
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("xdg"))));
    QCOMPARE(defaultFolder(), m_dir->filePath(QStringLiteral("xdg/tagloom/recovery")));
    qputenv("XDG_STATE_HOME", "relative/ignored");
    QCOMPARE(defaultFolder(), QDir::homePath() + QStringLiteral("/.local/state/tagloom/recovery"));
    qputenv("XDG_STATE_HOME", saved);
}

void TestRecoveryJournal::questions()
{
    const QDateTime when(QDate(2026, 12, 22), QTime(9, 5), Qt::LocalTime);
    QCOMPARE(restoreQuestion(QStringLiteral("/home/u/page.htm"), when),
             QStringLiteral(
                 "Tagloom was closed on 2026-12-22 09:05 before the changes to "
                 "/home/u/page.htm were saved. Do you want to restore the unsaved text?"));
    QCOMPARE(restoreQuestion(QString(), when),
             QStringLiteral("Tagloom was closed on 2026-12-22 09:05 before a new document was "
                            "saved. Do you want to restore the unsaved text?"));
}

void TestRecoveryJournal::findsJournalsOfEndedProcessesOnly()
{
    const JournalStore store(folder());
    const QString page = m_dir->filePath(QStringLiteral("page.htm"));
    const ProcessStamp alive = ProcessStamp::current();
    QVERIFY(alive.isAlive());
    const ProcessStamp dead = deadProcess();
    QVERIFY(!dead.isAlive());
    ProcessStamp otherBoot = alive;
    otherBoot.boot = "ffffffff";
    QVERIFY(!otherBoot.isAlive());

    QVERIFY(store.write(store.fileFor(page, alive), sample(page, alive)).ok);
    QVERIFY(store.write(store.fileFor(page, dead), sample(page, dead)).ok);
    QVERIFY(store.write(store.fileFor(QString(), alive), sample(QString(), alive)).ok);
    QVERIFY(store.write(store.fileFor(QString(), otherBoot), sample(QString(), otherBoot)).ok);
    const QString otherPage = m_dir->filePath(QStringLiteral("other.htm"));
    QVERIFY(store.write(store.fileFor(otherPage, dead), sample(otherPage, dead)).ok);

    QCOMPARE(store.findForPath(page), QStringList{store.fileFor(page, dead)});
    QCOMPARE(store.findUnnamed(), QStringList{store.fileFor(QString(), otherBoot)});
    QCOMPARE(store.findForPath(m_dir->filePath(QStringLiteral("none.htm"))), QStringList());
    // A journal planted under the page's hash but naming another path is not offered.
    QVERIFY(QFile::rename(store.fileFor(otherPage, dead), store.fileFor(page, otherBoot)));
    QCOMPARE(store.findForPath(page), QStringList{store.fileFor(page, dead)});
}

void TestRecoveryJournal::writerKeepsLatestAndDiscardRemoves()
{
    const JournalStore store(folder());
    const QString file = store.fileFor(QStringLiteral("/p.htm"), ProcessStamp::current());
    Journal j = sample(QStringLiteral("/p.htm"), ProcessStamp::current());
    {
        JournalWriter writer(store);
        QSignalSpy spy(&writer, &JournalWriter::written);
        // The work is done away from the thread that hands it over.
        QThread *doneIn = nullptr;
        connect(
            &writer, &JournalWriter::written, &writer,
            [&doneIn] { doneIn = QThread::currentThread(); }, Qt::DirectConnection);
        for (int i = 0; i < 50; ++i) {
            j.text = QByteArray("version ") + QByteArray::number(i);
            writer.submit(file, j);
        }
        writer.waitForIdle();
        QVERIFY(!spy.isEmpty());
        QVERIFY(spy.size() <= 50);
        QCOMPARE(store.read(file).journal.text, QByteArray("version 49"));
        QVERIFY(doneIn != nullptr);
        QVERIFY(doneIn != QThread::currentThread());
        writer.submit(file, j);
        writer.discard(file);
        writer.waitForIdle();
        QVERIFY(!QFileInfo::exists(file));
        // Handed over and left at once: the destructor still finishes the write.
        j.text = "last words";
        writer.submit(file, j);
    }
    QCOMPARE(store.read(file).journal.text, QByteArray("last words"));
}

void TestRecoveryJournal::documentJournalFollowsTheDocument()
{
    const JournalStore store(folder());
    QByteArray text = "first";
    DocumentJournal journal(store, [&text] { return text; });
    const QString unnamed = journal.journalFile();
    journal.writeNow();
    journal.writer().waitForIdle();
    QCOMPARE(store.read(unnamed).journal.text, QByteArray("first"));

    // Save As under a name: the unnamed journal goes, the text is journalled under the name.
    const QString page = m_dir->filePath(QStringLiteral("page.htm"));
    journal.setDocumentPath(page);
    text = "second";
    journal.writeNow();
    journal.writer().waitForIdle();
    QVERIFY(!QFileInfo::exists(unnamed));
    const ReadResult named = store.read(journal.journalFile());
    QVERIFY2(named.ok, qPrintable(named.error));
    QCOMPARE(named.journal.documentPath, page);
    QCOMPARE(named.journal.text, QByteArray("second"));

    journal.discard(); // saved
    journal.writer().waitForIdle();
    QVERIFY(!QFileInfo::exists(journal.journalFile()));
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TestRecoveryJournal)
#include "test_recoveryjournal.moc"
