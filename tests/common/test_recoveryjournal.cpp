/*
 * Drives the recovery journal from its timing rules up to a whole document that is edited, saved,
 * held and adopted. Each test gets a fresh temporary folder from init(), and the helpers at the
 * top supply sample journals, stamps of ended processes, a hand-moved clock and a plain replay to
 * compare with. Most document tests take the same path: hand over a text or a snapshot function,
 * record edits, ask for a write, wait until the writer thread is idle, then read the file back.
 * That wait matters, because writes happen on another thread and the file may not be there before
 * it.
 */
#include "common/recoveryjournal.h"
#include "support/testenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace recovery;

namespace {

/** A clock and the one timer of a scheduler, moved by hand. */
struct FakeTime {
    // Milliseconds on a made-up clock that only runTo() moves, so the timing tests run at once and
    // give the same numbers each time.
    qint64 now = 0;
    qint64 due = -1; // when the armed timer runs out; -1: not armed
    QList<qint64> writes;
    // The scheduler gets its clock, its timer and its write action as three functions. A negative
    // delay stops the timer; any other is turned into an absolute time, so a delay of 2000 asked
    // for at 1500 gives due = 3500. A write only notes the moment it happened.
    JournalScheduler scheduler{[this] { return now; },
                               [this](qint64 delay) { due = delay < 0 ? -1 : now + delay; },
                               [this] { writes << now; }};

    /** Lets time run to t, firing the timer whenever it runs out on the way. */
    void runTo(qint64 t)
    {
        // A loop and not a single check, since timerFired() may arm the timer again for a moment
        // that still lies before t. The timer is disarmed before the call, as clearing it
        // afterwards would wipe out that new arming.
        while (due >= 0 && due <= t) {
            now = due;
            due = -1;
            scheduler.timerFired();
        }
        now = t;
    }
};

// Uses lstat, so a symbolic link is reported as a link and not as the folder it points to. A path
// that can't be examined gives 0, which matches none of the modes the tests expect and isn't a
// directory either.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// A process that has ended: its stamp names no running process.
ProcessStamp deadProcess()
{
    // The child leaves through _exit, which skips the exit handlers and destructors it inherited
    // from the test process. waitpid then collects it, so the pid no longer belongs to a zombie
    // when the stamp is used.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    // Starts from this process's own stamp and swaps only the pid, so the boot still matches and
    // the pid is what makes isAlive() say no.
    ProcessStamp s = ProcessStamp::current();
    s.pid = pid;
    return s;
}

// The text mixes CRLF, a lone LF, a lone CR, a NUL byte and two-byte letters, so any line end
// conversion, C string handling or decoding on the way changes it. It is 31 bytes long. The time
// has 123 ms in it, which shows whether fractions of a second survive.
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

// Position and length count bytes of the UTF-8 text, not characters, and refer to the text as the
// edits before this one left it.
TextEdit edit(qint64 pos, qint64 deleted, const QByteArray &inserted = QByteArray())
{
    TextEdit e;
    e.pos = pos;
    e.deleted = deleted;
    e.inserted = inserted;
    return e;
}

// The reference: each edit as a plain replace, in order.
QByteArray replayed(QByteArray text, const QList<TextEdit> &edits)
{
    // Order matters: an insert at 0 shifts the position of everything a later edit names.
    // QByteArray::replace works on raw bytes, so an edit may split a letter in two.
    for (const TextEdit &e : edits)
        text.replace(qsizetype(e.pos), qsizetype(e.deleted), e.inserted);
    return text;
}

// A missing file and an empty one both come back as empty bytes.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether the journal file holds edits appended after its whole text.
bool hasEditBatch(const QString &path)
{
    // The first blank line ends the header, and the length field says how many text bytes follow,
    // so a batch is looked for right behind them and not searched for in the text, which could
    // hold the same word. With "\nlength 10\n" found at 100, the digits start at 108, the line
    // ends at 110 and two characters are read as the number.
    const QByteArray bytes = fileBytes(path);
    const qsizetype at = bytes.indexOf("\nlength ");
    const qsizetype body = bytes.indexOf("\n\n");
    if (!bytes.startsWith("tagloom-recovery 2\n") || at < 0 || body < 0)
        return false;
    const qsizetype end = bytes.indexOf('\n', at + 1);
    const qint64 length = bytes.mid(at + 8, end - at - 8).toLongLong();
    return bytes.mid(body + 2 + length).startsWith("edits ");
}

} // namespace

// Lets a list of edits be a column of a data table, whose values are fetched by their registered
// type.
Q_DECLARE_METATYPE(QList<recovery::TextEdit>)

class TestRecoveryJournal : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot before each test function and before each row of a data-driven one,
    // so rows don't see each other's journals.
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
    void endedButUncollectedProcessHasEnded();
    void writerKeepsLatestAndDiscardRemoves();
    void documentJournalFollowsTheDocument();
    void editsBeforeTheFirstWriteReachIt_data();
    void editsBeforeTheFirstWriteReachIt();

    void editLogReplaysExactly_data();
    void editLogReplaysExactly();
    void editLogFallsBackToWholeText_data();
    void editLogFallsBackToWholeText();
    void editBatchCutShortOrDamaged_data();
    void editBatchCutShortOrDamaged();
    void hugeTextIsSnapshotOnceThenFollowed();
    void hugeTextIsCopiedInSlices_data();
    void hugeTextIsCopiedInSlices();
    void heldJournalWaitsForTheRelease();

    void headerKeepsFormatAndIdentity_data();
    void headerKeepsFormatAndIdentity();
    void journalOfAnEarlierVersionStillReads();
    void sameFileUnderAnotherSpellingIsFound_data();
    void sameFileUnderAnotherSpellingIsFound();
    void oversizedJournalIsRefusedFromItsHeader_data();
    void oversizedJournalIsRefusedFromItsHeader();
    void adoptedJournalsGoOnlyAfterAGoodWrite();

private:
    // Owns the temporary folder and deletes it with its contents when replaced or destroyed.
    // folder() lies three levels below it and doesn't exist at first, so a test that needs it has
    // to create it or let a write do so.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->filePath(QStringLiteral("state/tagloom/recovery")); }
};

void TestRecoveryJournal::init()
{
    // The assignment destroys the previous folder, and with it the files the last test left
    // behind.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Keys 100 ms apart for 1.5 s: one journal, 2 s after the last key.
void TestRecoveryJournal::burstWritesOnceAfterPause()
{
    // The keys fall at 0, 100 and so on up to 1500. Each one has to push the write back to 2 s
    // after itself, so no write comes during the burst and the only one is at 3500.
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
    // Keys fall on 0, 150, 300 and so on, and 15000 is one of them. runTo() fires the timer before
    // that key is reported, so the first write is expected at exactly 15000 and the key at the
    // same moment begins a new wait.
    FakeTime t;
    for (qint64 ms = 0; ms <= 60000; ms += 150) {
        t.runTo(ms);
        t.scheduler.textChanged();
    }
    t.runTo(70000);
    QVERIFY(t.writes.size() >= 4);
    QCOMPARE(t.writes.first(), qint64(15000));
    // Starts at 0, the time of the first key, so the wait before the first write is held to the
    // limit as well as the gaps between writes.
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
    // Cancelling has to forget when the unsaved change began, not just stop the timer. If the
    // change at 0 were still remembered, the key at 30000 would count as waiting far longer than
    // 15 s, and its write would come at once instead of at 32000.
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
    // The header is made of lines, so a path with a newline and a blank in it shows whether the
    // path is encoded before it is written. The last row is a document without a name.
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
    // The folder doesn't exist yet, so this write has to create it first.
    const FolderResult w = store.write(file, j);
    QVERIFY2(w.ok, qPrintable(w.error));
    QCOMPARE(int(modeOf(file) & 0777), 0600);
    const ReadResult r = store.read(file);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.journal.text, j.text);
    // Compared with bytes spelled out by hand too, so a mistake in sample() can't hide by being
    // equal on both sides. The length 31 is given because the text contains a NUL, where a plain C
    // string would end.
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
    // Each damaged row is made from one good journal by a single change, so the reason given in
    // the error can be tied to that change.
    const QByteArray good = encodeJournal(
        sample(QStringLiteral("/p.htm"), ProcessStamp::current()));
    // Turns the "n" of the closing "end" into "X". The length stays right, so only the checksum
    // can tell.
    QByteArray flipped = good;
    flipped[flipped.size() - 2] = 'X';
    QByteArray otherVersion = good;
    otherVersion.replace("tagloom-recovery 1\n", "tagloom-recovery 9\n");
    QByteArray noLength = good;
    noLength.replace("length ", "lenght ");
    QByteArray badLength = good;
    // Gives "length x31": the field is there but holds no number, which must be told apart from a
    // missing field.
    badLength.replace("length ", "length x");
    QTest::newRow("empty") << QByteArray() << "Not a recovery journal";
    QTest::newRow("foreign-file") << QByteArray("<html>\n\n</html>") << "Not a recovery journal";
    // Forty bytes stop inside the header, before the blank line that ends it, so the data isn't
    // taken for a journal at all.
    QTest::newRow("header-only-cut") << good.left(40) << "Not a recovery journal";
    // Leaves 26 of the 31 text bytes while the header still promises 31. The next row goes the
    // other way, with four bytes more than promised.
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
    // A refused journal must not hand back part of its text, or a caller that looked only at the
    // text would offer it.
    QVERIFY(r.journal.text.isEmpty());
    // Through the store as well, as a file on disk.
    QVERIFY(QDir().mkpath(folder()));
    // Written straight to disk, past the store, because the store writes from a Journal and
    // couldn't produce these bytes.
    const QString file = QDir(folder()).filePath(QStringLiteral("damaged.journal"));
    QVERIFY(testenv::writeAll(file, bytes));
    QVERIFY(!JournalStore(folder()).read(file).ok);
}

void TestRecoveryJournal::folderIsPrivate()
{
    const FolderResult made = ensurePrivateFolder(folder());
    QVERIFY2(made.ok, qPrintable(made.error));
    // The mask 07777 takes in the set-user, set-group and sticky bits too, so the folder has to be
    // 0700 and nothing more.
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
    // Only the parent is created, which leaves the folder's own name free for the link.
    QVERIFY(QDir().mkpath(QFileInfo(folder()).path()));
    QVERIFY(QFile::link(elsewhere, folder()));
    const FolderResult r = ensurePrivateFolder(folder());
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(QLatin1String("not a private folder")), qPrintable(r.error));
    // The store has to make the same check by itself on a write, without ensurePrivateFolder()
    // being called first, and its error has to name the folder.
    const JournalStore store(folder());
    const Journal j = sample(QStringLiteral("/p.htm"), ProcessStamp::current());
    const FolderResult w = store.write(store.fileFor(j.documentPath, j.owner), j);
    QVERIFY(!w.ok);
    QVERIFY2(w.error.contains(folder()), qPrintable(w.error));
    // Hidden entries are listed as well, so a temporary file written through the link before the
    // refusal would show up here.
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestRecoveryJournal::folderOfAnotherUserIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("only root can make a folder that belongs to another user");
    QVERIFY(QDir().mkpath(folder()));
    // The number needs no account behind it. Root could still write to the folder, so the refusal
    // has to come from comparing owners and not from a failed access.
    QCOMPARE(::chown(QFile::encodeName(folder()).constData(), 12345, 12345), 0);
    QVERIFY(!ensurePrivateFolder(folder()).ok);
}

void TestRecoveryJournal::defaultFolderFollowsXdgState()
{
    // Kept so that the variable can be put back at the end, as it belongs to the whole process and
    // later tests would see the change.
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("xdg"))));
    QCOMPARE(defaultFolder(), m_dir->filePath(QStringLiteral("xdg/tagloom/recovery")));
    // The base directory convention requires an absolute path here, so a relative one is ignored
    // and the default below the home folder applies.
    qputenv("XDG_STATE_HOME", "relative/ignored");
    QCOMPARE(defaultFolder(), QDir::homePath() + QStringLiteral("/.local/state/tagloom/recovery"));
    qputenv("XDG_STATE_HOME", saved);
}

void TestRecoveryJournal::questions()
{
    // Given in local time, so the expected text is the same in every time zone. The hour 9 and
    // minute 5 show that both are padded to two digits.
    const QDateTime when(QDate(2026, 12, 22), QTime(9, 5), Qt::LocalTime);
    QCOMPARE(restoreQuestion(QStringLiteral("/home/u/page.htm"), when),
             QStringLiteral(
                 "Tagloom was closed on 2026-12-22 09:05 before the changes to "
                 "/home/u/page.htm were saved. Do you want to restore the unsaved text?"));
    // An empty path selects the wording for a document that has never had a name.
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
    // Keeps a pid that is running now but under another boot. A pid alone proves nothing after a
    // restart, since the number may have been given to another process.
    ProcessStamp otherBoot = alive;
    otherBoot.boot = "ffffffff";
    QVERIFY(!otherBoot.isAlive());

    // Five journals are laid down: the page by a live and an ended owner, the unnamed document by
    // a live owner and one from another boot, and another page by an ended owner. Each search may
    // return only the one that fits both its document and an ended owner.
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
    // The renamed file carries the page's hash and an owner that has ended, in its name and in its
    // header, so the path stored inside is what rules it out.
    QCOMPARE(store.findForPath(page), QStringList{store.fileFor(page, dead)});
}

void TestRecoveryJournal::writerKeepsLatestAndDiscardRemoves()
{
    const JournalStore store(folder());
    const QString file = store.fileFor(QStringLiteral("/p.htm"), ProcessStamp::current());
    Journal j = sample(QStringLiteral("/p.htm"), ProcessStamp::current());
    {
        JournalWriter writer(store);
        // Counts finished writes. The writer may skip texts that newer ones have overtaken, so
        // anything from 1 to 50 is right as long as the last text wins.
        QSignalSpy spy(&writer, &JournalWriter::written);
        // The work is done away from the thread that hands it over.
        QThread *doneIn = nullptr;
        // A direct connection runs the lambda in the thread that emits the signal. With a queued
        // one it would run in the writer object's own thread and tell nothing about where the work
        // was done.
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
        // The write may be waiting, running or finished when the discard arrives. In each case the
        // file must be gone at the end, or a saved document would be offered for recovery.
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
    // Taken before the document gets a name, because journalFile() follows the path and gives
    // another file afterwards.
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
    // journalFile() is asked again here and gives the file for the named page.
    const ReadResult named = store.read(journal.journalFile());
    QVERIFY2(named.ok, qPrintable(named.error));
    QCOMPARE(named.journal.documentPath, page);
    QCOMPARE(named.journal.text, QByteArray("second"));

    journal.discard(); // saved
    journal.writer().waitForIdle();
    QVERIFY(!QFileInfo::exists(journal.journalFile()));
    // Hidden files count too, so no leftover from writing may remain once the document is saved.
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestRecoveryJournal::editsBeforeTheFirstWriteReachIt_data()
{
    // Steps: "r:<text>" resets the text, "e:<pos>:<deleted>:<inserted>" is an edit, "d" a
    // discard (a save or an open), "w" a write. The writer starts only with the first write.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("journalled");
    // The discard removes the journal but not the text being followed: the insert at 3 still lands
    // behind "abc".
    QTest::newRow("opened, discarded, typed")
        << QStringList{"r:abc", "d", "e:3:0:d", "w"} << QByteArray("abcd");
    // The second reset replaces the empty text. Inserting "x" at 3 gives "<p>x", and replacing one
    // byte at 0 then gives "[p>x".
    QTest::newRow("new, opened, typed")
        << QStringList{"r:", "d", "r:<p>", "d", "e:3:0:x", "e:0:1:[", "w"} << QByteArray("[p>x");
    // The edit before the save has to count although it was never journalled: "1abc" is the text
    // when the second edit replaces its first byte by "2".
    QTest::newRow("typed, saved, typed")
        << QStringList{"r:abc", "e:0:0:1", "d", "e:0:1:2", "w"} << QByteArray("2abc");
    // The discard removed the file, so there is nothing to append the "!" to and the whole text
    // has to be written again.
    QTest::newRow("written, saved, typed")
        << QStringList{"r:abc", "w", "d", "e:3:0:!", "w"} << QByteArray("abc!");
}

void TestRecoveryJournal::editsBeforeTheFirstWriteReachIt()
{
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, journalled);
    const JournalStore store(folder());
    // Without a snapshot function, the journal can get the text only from resetText() and the
    // recorded edits, so a lost edit can't be covered up by a fresh copy.
    DocumentJournal journal(store, nullptr);
    journal.setDocumentPath(m_dir->filePath(QStringLiteral("page.htm")));
    // Stays true from the first write on: a later discard doesn't stop a writer thread that has
    // started.
    bool written = false;
    for (const QString &step : std::as_const(steps)) {
        // The colon separates the fields, so the texts in the table can't contain one.
        const QStringList f = step.split(QLatin1Char(':'));
        if (f.at(0) == QLatin1String("r")) {
            journal.resetText(f.at(1).toUtf8());
        } else if (f.at(0) == QLatin1String("e")) {
            const QByteArray inserted = f.at(3).toUtf8();
            journal.recordEdit(f.at(1).toLongLong(), f.at(2).toLongLong(), inserted.constData(),
                               inserted.size());
        } else if (f.at(0) == QLatin1String("d")) {
            journal.discard();
        } else {
            journal.writeNow();
            written = true;
        }
        // A document that was never journalled keeps no writer thread.
        QCOMPARE(journal.writer().hasStarted(), written);
    }
    journal.writer().waitForIdle();
    const ReadResult r = store.read(journal.journalFile());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.journal.text, journalled);
}

// An editor killed while its parent has not collected it yet is a zombie: it runs no
// more, so the next start offers its journal.
void TestRecoveryJournal::endedButUncollectedProcessHasEnded()
{
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        ::pause();
        ::_exit(0);
    }
    // The stamp is taken while the child sleeps in pause(), so it describes a real running process
    // and not a made-up one.
    const ProcessStamp s = ProcessStamp::of(pid);
    QVERIFY(s.isAlive());
    QCOMPARE(::kill(pid, SIGKILL), 0);
    siginfo_t info;
    // WNOWAIT waits for the end but leaves the zombie in place. Its pid still exists then, so
    // isAlive() has to look at the state of the process and not just at whether the pid is known.
    QCOMPARE(::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT), 0); // ended, not collected
    QVERIFY(!s.isAlive());
    QCOMPARE(::waitpid(pid, nullptr, 0), pid);
    QVERIFY(!s.isAlive());
}

void TestRecoveryJournal::editLogReplaysExactly_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QList<TextEdit>>("edits");
    QTest::addColumn<int>("writeEvery"); // a journal write after every so many edits
    // Byte positions: "<p>" is 0 to 2, the six letters 3 to 14, "</p>" 15 to 18, and the first
    // line end 19 and 20.
    const QByteArray cyr = QStringLiteral("<p>\u041f\u0440\u0438\u0432\u0435\u0442</p>\r\n"
                                          "\u043c\u0438\u0440\r\nend")
                               .toUtf8();
    const QByteArray mir = QStringLiteral("\u043c").toUtf8(); // 2 bytes
    // "<p>" is 3 bytes, each letter 2: the letter at byte 5 is the second one.
    QTest::newRow("typing-cyrillic-letter-by-letter")
        << cyr << QList<TextEdit>{edit(3, 0, mir), edit(5, 0, mir), edit(7, 0, "x")} << 1;
    QTest::newRow("delete-across-crlf") << cyr << QList<TextEdit>{edit(15, 4)} << 1;
    QTest::newRow("backspace-over-crlf-then-letter")
        << cyr << QList<TextEdit>{edit(17, 2), edit(15, 2), edit(15, 0, "\r\n")} << 1;
    // Removes the letter at 5, then the one at 3, and types two new ones at 3. With a write after
    // every second edit, the third is written because it is the last.
    QTest::newRow("delete-multibyte-letters-and-retype")
        << cyr << QList<TextEdit>{edit(5, 2), edit(3, 2), edit(3, 0, mir + mir)} << 2;
    QTest::newRow("selection-replaced")
        << cyr << QList<TextEdit>{edit(0, 15), edit(0, 0, "<b>\xd0\xb0</b>")} << 1;
    // The two inserts leave 0xC3 and 0x80 side by side, which together are one valid letter though
    // neither is on its own. The journal must treat edits as bytes and not try to decode each one.
    QTest::newRow("invalid-bytes-and-nul-kept")
        << QByteArray("a\xff\xfe\0b", 5)
        << QList<TextEdit>{edit(1, 1), edit(3, 0, QByteArray("\0\xc3", 2)), edit(5, 0, "\x80")}
        << 1;
    QTest::newRow("unnamed-from-empty")
        << QByteArray() << QList<TextEdit>{edit(0, 0, "new\r\n"), edit(5, 0, mir), edit(0, 1)} << 1;
    QList<TextEdit> many;
    // Each round inserts a two-byte letter at i and then deletes its second byte, leaving half a
    // letter behind. The 80 edits add 40 such bytes in front of the text. Written after every 7
    // edits, that makes 11 writes and a last one for the remaining 3.
    for (int i = 0; i < 40; ++i)
        many << edit(i, 0, mir) << edit(i + 1, 1);
    QTest::newRow("many-writes-one-after-another") << cyr << many << 7;
    QTest::newRow("all-in-one-write") << cyr << many << 10000;
}

void TestRecoveryJournal::editLogReplaysExactly()
{
    QFETCH(QByteArray, base);
    QFETCH(QList<TextEdit>, edits);
    QFETCH(int, writeEvery);
    const JournalStore store(folder());
    DocumentJournal journal(store, nullptr);
    journal.setDocumentPath(QStringLiteral("/site/page.htm"));
    journal.resetText(base);
    journal.writeNow(); // the whole text first; the edits are appended to it
    journal.writer().waitForIdle();
    QList<TextEdit> done;
    for (const TextEdit &e : edits) {
        journal.recordEdit(e.pos, e.deleted, e.inserted.constData(), e.inserted.size());
        done << e;
        // The last edit is always written, even if the count doesn't divide evenly, so an interval
        // of 10000 means a single write holding all 80 edits.
        if (done.size() % writeEvery == 0 || done.size() == edits.size()) {
            journal.writeNow();
            journal.writer().waitForIdle();
            const ReadResult r = store.read(journal.journalFile());
            QVERIFY2(r.ok, qPrintable(r.error));
            // Checked after every write and not only at the end, so a wrong batch is caught before
            // a later one can hide it.
            QCOMPARE(r.journal.text, replayed(base, done));
            QCOMPARE(r.journal.documentPath, QStringLiteral("/site/page.htm"));
        }
    }
    // Without this the test would also pass if every write stored the whole text anew.
    QVERIFY(hasEditBatch(journal.journalFile()));
    QCOMPARE(int(modeOf(journal.journalFile()) & 0777), 0600);
    QCOMPARE(int(modeOf(folder()) & 0777), 0700);
    // The same replay as a plain function.
    QByteArray text = base;
    QVERIFY(applyEdits(&text, edits));
    QCOMPARE(text, replayed(base, edits));
}

void TestRecoveryJournal::editLogFallsBackToWholeText_data()
{
    QTest::addColumn<QString>("fallBack");
    QTest::newRow("whole-text-replaced") << QStringLiteral("replaced");
    QTest::newRow("edit-log-past-its-bound") << QStringLiteral("bound");
    QTest::newRow("journal-file-removed-meanwhile") << QStringLiteral("removed");
    QTest::newRow("journal-file-replaced-meanwhile") << QStringLiteral("replaced-file");
}

void TestRecoveryJournal::editLogFallsBackToWholeText()
{
    QFETCH(QString, fallBack);
    const JournalStore store(folder());
    DocumentJournal journal(store, nullptr);
    // One line of the text below is 15 bytes, so 400 of them make 6000. The limit on the edit log
    // is set low enough for a few thousand bytes of edits to pass it.
    journal.setEditLogLimit(4096);
    QByteArray text = QByteArray("<p>\xd0\x9f\xd1\x80\xd0\xb8</p>\r\n").repeated(400);
    journal.resetText(text);
    journal.writeNow();
    journal.writer().waitForIdle();
    journal.recordEdit(3, 0, "ab", 2);
    text.insert(3, "ab");
    journal.writeNow();
    journal.writer().waitForIdle();
    const QString file = journal.journalFile();
    // The fallback can only be seen if edits were being appended before it.
    QVERIFY(hasEditBatch(file));

    if (fallBack == QLatin1String("replaced")) {
        text = QByteArray("\xd0\x9d\xd0\xbe\xd0\xb2\xd1\x8b\xd0\xb9\r\n").repeated(50);
        journal.resetText(text);
    } else if (fallBack == QLatin1String("bound")) {
        // Adds 200 times 40, which is 8000 bytes of inserts and well past the 4096 allowed, so the
        // text has to be written whole.
        for (int i = 0; i < 200; ++i) {
            journal.recordEdit(0, 0, "0123456789012345678901234567890123456789", 40);
            text.prepend("0123456789012345678901234567890123456789");
        }
    } else {
        if (fallBack == QLatin1String("removed")) {
            QVERIFY(QFile::remove(file));
        } else {
            // Puts a good journal with another text under the same name. Appending to it would
            // give a file that reads well but holds the wrong text, so finding a file there isn't
            // enough.
            Journal other;
            other.text = "someone else's";
            QVERIFY(store.write(file, other).ok);
        }
        // One deleted byte is small enough to be appended, so only the state of the file can force
        // a whole write here.
        journal.recordEdit(0, 1, nullptr, 0);
        text.remove(0, 1);
    }
    journal.writeNow();
    journal.writer().waitForIdle();
    // Written whole, with nothing appended (yet): the text as it stands.
    QVERIFY(!hasEditBatch(file));
    const ReadResult r = store.read(file);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.journal.text, text);
    // Later edits are appended to it again.
    journal.recordEdit(0, 0, "z", 1);
    journal.writeNow();
    journal.writer().waitForIdle();
    QVERIFY(hasEditBatch(file));
    // The variable was not changed for the last edit, so the "z" is added to the expected text
    // here.
    QCOMPARE(store.read(file).journal.text, "z" + text);
}

// A text past the keep limit is not held from its open on: the first journal takes one
// snapshot, later ones append the edits to it.
void TestRecoveryJournal::hugeTextIsSnapshotOnceThenFollowed()
{
    const JournalStore store(folder());
    QByteArray text = QByteArray("<p>\xd0\x9f\xd1\x80\xd0\xb8</p>\r\n").repeated(100);
    int snapshots = 0;
    DocumentJournal journal(store, [&] {
        ++snapshots;
        return text;
    });
    // The text is 1500 bytes, above this limit, so resetText() doesn't keep it and the first write
    // has to call the snapshot function.
    journal.setKeepLimit(1000);
    journal.setDocumentPath(QStringLiteral("/site/huge.htm"));
    journal.resetText(text);
    journal.recordEdit(0, 0, "ab", 2); // before any journal: in the snapshot already
    text.prepend("ab");
    journal.writeNow();
    journal.writer().waitForIdle();
    QCOMPARE(snapshots, 1);
    QCOMPARE(store.read(journal.journalFile()).journal.text, text);
    // After "ab<p>" the first letter takes bytes 5 and 6, and this replaces it by another letter
    // of two bytes. The snapshot count must stay at 1, which shows that the edit was appended and
    // the text not fetched again.
    journal.recordEdit(5, 2, "\xd0\xb0", 2);
    text.replace(5, 2, "\xd0\xb0");
    journal.writeNow();
    journal.writer().waitForIdle();
    QCOMPARE(snapshots, 1);
    QVERIFY(hasEditBatch(journal.journalFile()));
    QCOMPARE(store.read(journal.journalFile()).journal.text, text);
    // A text within the limit is kept as it is handed over: no snapshot at all.
    text = "short";
    // Five bytes are within the limit, so the text is held from here on and the count stays where
    // it was.
    journal.resetText(text);
    journal.writeNow();
    journal.writer().waitForIdle();
    QCOMPARE(snapshots, 1);
    QCOMPARE(store.read(journal.journalFile()).journal.text, QByteArray("short"));
}

// While the text is being written anew in pieces it is neither the old nor the new text:
// a journal that falls due then is written once the write is over.
void TestRecoveryJournal::hugeTextIsCopiedInSlices_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("written"); // the journal is written once the copy is whole
    QTest::newRow("nothing") << QStringLiteral("nothing") << true;
    QTest::newRow("insert-in-the-part-copied") << QStringLiteral("insert-before") << true;
    QTest::newRow("delete-across-the-part-copied") << QStringLiteral("delete-across") << true;
    QTest::newRow("insert-after-the-part-copied") << QStringLiteral("insert-after") << true;
    QTest::newRow("text-grows-past-its-first-size") << QStringLiteral("grow") << true;
    QTest::newRow("held-for-a-rewrite") << QStringLiteral("hold") << false;
    QTest::newRow("saved-meanwhile") << QStringLiteral("discard") << false;
    QTest::newRow("journal-asked-at-once") << QStringLiteral("write-now") << true;
}

// The first journal of a text not kept is copied a slice per turn of the event loop, so
// the interface keeps answering: every edit meanwhile is in the journal, and a hold or a
// save stops the copy without a journal of a half-changed text.
void TestRecoveryJournal::hugeTextIsCopiedInSlices()
{
    // Names the one thing done while the copy is half finished; the checks after it are shared by
    // all rows.
    QFETCH(QString, meanwhile);
    QFETCH(bool, written);
    const JournalStore store(folder());
    QByteArray text;
    // Each line is 15 bytes, so the text has 3000, far more than the first few slices of 256
    // cover.
    for (int i = 0; i < 200; ++i)
        text += "<p>" + QByteArray::number(i).rightJustified(4, '0') + "\xd0\x9f</p>\r\n";
    // Counts calls for the whole text at once. The sliced copy must not use that way, so the count
    // stays 0 unless a journal is demanded at once.
    int snapshots = 0;
    DocumentJournal journal(store, [&] {
        ++snapshots;
        return text;
    });
    journal.setKeepLimit(1000);
    journal.setSlicedSnapshot([&] { return qint64(text.size()); },
                              [&](qint64 from, qint64 n, char *into) {
                                  // The text may shrink between two slices, so a range past its
                                  // end is refused instead of being read beyond the buffer.
                                  if (from + n > text.size())
                                      return false;
                                  std::memcpy(into, text.constData() + from, size_t(n));
                                  return true;
                              },
                              256);
    journal.setDocumentPath(QStringLiteral("/site/huge.htm"));
    // Tells the journal that it holds no text, so the write that falls due has to fetch it through
    // the slices.
    journal.forgetText();
    journal.textChanged();
    journal.writeDue();
    QVERIFY(journal.snapshotInProgress());
    // A few slices in: about 768 of the text's bytes are copied.
    QCoreApplication::processEvents();
    // Each turn of the event loop copies one more slice, so two turns after the one taken at the
    // start make three times 256 bytes.
    QCoreApplication::processEvents();
    QVERIFY(journal.snapshotInProgress());
    // Keeps the journal and the document in step: both get the same edit, and textChanged()
    // reports the change as an editor would. It hides the free function of the same name inside
    // this test.
    const auto edit = [&](qint64 pos, qint64 deleted, const QByteArray &inserted) {
        journal.recordEdit(pos, deleted, inserted.constData(), inserted.size());
        text.replace(qsizetype(pos), qsizetype(deleted), inserted);
        journal.textChanged();
    };
    // Position 10 lies in the part already copied, so the copy itself has to take the insert. The
    // deletion from 500 to 1400 runs across the border at 768: part of it is in the copy and the
    // rest isn't yet. The insert near the end touches only bytes still to come.
    if (meanwhile == QLatin1String("insert-before")) {
        edit(10, 0, "\xd0\xb0typed");
    } else if (meanwhile == QLatin1String("delete-across")) {
        edit(500, 900, QByteArray());
    } else if (meanwhile == QLatin1String("insert-after")) {
        edit(text.size() - 5, 0, "late");
    } else if (meanwhile == QLatin1String("grow")) {
        // Doubles the text to 6000 bytes, so a copy that stopped at the size first asked for would
        // miss the second half.
        edit(text.size(), 0, QByteArray(3000, 'g'));
    } else if (meanwhile == QLatin1String("hold")) {
        // The text is changed without a recorded edit after the hold, as in a rewrite. A slice
        // read now would mix old and new bytes, so the copy has to be given up.
        journal.hold(true);
        text = "half written";
    } else if (meanwhile == QLatin1String("discard")) {
        journal.discard();
    } else if (meanwhile == QLatin1String("write-now")) {
        // Can't wait for more slices, so the copy is dropped and the text is taken whole through
        // the snapshot function. That is why one snapshot is expected for this row alone.
        journal.writeNow();
        QVERIFY(!journal.snapshotInProgress());
    }
    // Keeps turning the event loop while it waits, which the remaining slices need in order to
    // run.
    QTRY_VERIFY(!journal.snapshotInProgress());
    journal.writer().waitForIdle();
    const QString file = journal.journalFile();
    QCOMPARE(QFileInfo::exists(file), written);
    QCOMPARE(snapshots, meanwhile == QLatin1String("write-now") ? 1 : 0);
    if (written)
        QCOMPARE(store.read(file).journal.text, text);
    if (meanwhile == QLatin1String("hold")) {
        // The write that fell due comes once the text is whole again.
        text = "whole again";
        // Released only after the text is complete, since a write may be taken from it from this
        // moment on.
        journal.hold(false);
        QVERIFY(journal.writePending());
        journal.writeNow();
        journal.writer().waitForIdle();
        QCOMPARE(store.read(file).journal.text, QByteArray("whole again"));
    }
    if (written) {
        // Followed by its edits from here on, not copied again.
        edit(0, 0, "z");
        // A new copy would be in progress right after this call, as it was the first time. That
        // none is shows that the edit is added to the text already journalled.
        journal.writeDue();
        QVERIFY(!journal.snapshotInProgress());
        journal.writer().waitForIdle();
        QCOMPARE(store.read(file).journal.text, text);
    }
}

void TestRecoveryJournal::heldJournalWaitsForTheRelease()
{
    const JournalStore store(folder());
    QByteArray text = "half written";
    int snapshots = 0;
    DocumentJournal journal(store, [&] {
        ++snapshots;
        return text;
    });
    // Even a direct request to write has to respect the hold: the snapshot function isn't called
    // and no file appears.
    journal.hold(true);
    journal.writeNow();
    journal.writer().waitForIdle();
    QCOMPARE(snapshots, 0);
    QVERIFY(!QFileInfo::exists(journal.journalFile()));
    // A request made under the hold is remembered but not reported as pending, as it can't be
    // carried out yet. The release turns it into a pending write.
    QVERIFY(!journal.writePending());
    text = "whole";
    journal.hold(false);
    QVERIFY(journal.writePending());
    journal.writeNow();
    journal.writer().waitForIdle();
    QCOMPARE(snapshots, 1);
    QCOMPARE(store.read(journal.journalFile()).journal.text, QByteArray("whole"));
}

void TestRecoveryJournal::editBatchCutShortOrDamaged_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("readable");
    // A batch cut short is the write a crash interrupted: the text before it stands.
    QTest::newRow("last-batch-cut-short") << QStringLiteral("cut-payload") << true;
    QTest::newRow("last-batch-header-cut") << QStringLiteral("cut-header") << true;
    QTest::newRow("byte-changed-in-batch") << QStringLiteral("flip") << false;
    QTest::newRow("batch-header-garbled") << QStringLiteral("garble") << false;
    QTest::newRow("edit-outside-the-text") << QStringLiteral("outside") << false;
}

void TestRecoveryJournal::editBatchCutShortOrDamaged()
{
    QFETCH(QString, damage);
    QFETCH(bool, readable);
    Journal j = sample(QStringLiteral("/p.htm"), ProcessStamp::current());
    const QByteArray first = j.text;
    const QDateTime later = j.written.addSecs(15);
    // A first text with one complete batch, dated 5 s later. It is the state that has to survive
    // when only the second batch, dated 15 s later, is cut short.
    const QByteArray one = encodeJournal(j, kEditLogVersion)
                         + encodeEditBatch({edit(0, 3, "<b>")}, j.written.addSecs(5));
    QList<TextEdit> last{edit(0, 0, "\xd0\xb0\r\n")};
    // The first batch replaces three bytes by three, so the text is still 31 bytes long. An insert
    // at 31 would append to it, while 32 lies outside.
    if (damage == QLatin1String("outside"))
        last = {edit(first.size() + 1, 0, "x")};
    QByteArray bytes = one + encodeEditBatch(last, later);
    // Decoded before the damage is done, to show that the same bytes read well when complete. In
    // the row with the edit outside the text this fails too, so the result is checked only for the
    // readable rows.
    const ReadResult whole = decodeJournal(bytes);
    // The two cuts leave a file that simply ends too early, once in the payload and once ten bytes
    // into the batch header. The other two changes keep the length, so the batch is complete but
    // wrong, and that refuses the journal as a whole.
    if (damage == QLatin1String("cut-payload"))
        bytes.chop(2);
    else if (damage == QLatin1String("cut-header"))
        bytes.truncate(one.size() + 10);
    else if (damage == QLatin1String("flip"))
        bytes[bytes.size() - 1] = 'X';
    else if (damage == QLatin1String("garble"))
        bytes.replace(one.size(), 5, "edit5");
    const ReadResult r = decodeJournal(bytes);
    QCOMPARE(r.ok, readable);
    if (!readable) {
        QVERIFY2(r.error.contains(QLatin1String("edits")), qPrintable(r.error));
        // The first text was undamaged, yet it isn't returned: a caller gets no older text in
        // place of one that can't be trusted.
        QVERIFY(r.journal.text.isEmpty());
        return;
    }
    QVERIFY2(whole.ok, qPrintable(whole.error));
    QCOMPARE(whole.journal.text, "\xd0\xb0\r\n<b>" + first.mid(3));
    QCOMPARE(whole.journal.written, later);
    QCOMPARE(r.journal.text, "<b>" + first.mid(3));
    // The time goes with the text returned, so it is that of the last complete batch, not of the
    // one that was lost.
    QCOMPARE(r.journal.written, j.written.addSecs(5));
}

void TestRecoveryJournal::headerKeepsFormatAndIdentity_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("identity");
    QTest::newRow("koi8-r-lf-with-identity")
        << QByteArray("koi8-r") << QByteArray("lf") << true << true;
    QTest::newRow("utf-16be-cr-unmodified")
        << QByteArray("utf-16be") << QByteArray("cr") << false << true;
    QTest::newRow("unnamed-without-identity")
        << QByteArray() << QByteArray("crlf") << true << false;
}

void TestRecoveryJournal::headerKeepsFormatAndIdentity()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, modified);
    QFETCH(bool, identity);
    Journal j = sample(QStringLiteral("/site/page.htm"), ProcessStamp::current());
    j.encoding = encoding;
    j.lineEnd = lineEnd;
    j.modified = modified;
    // The inode needs more than 32 bits, and the nanoseconds are the largest value that still fits
    // below a second, so a field kept too narrow shows up.
    if (identity) {
        j.identity.valid = true;
        j.identity.device = 0xFD01;
        j.identity.inode = 1234567890123ULL;
        j.identity.size = 77;
        j.identity.mtimeSeconds = 1766400000;
        j.identity.mtimeNanoseconds = 999999999;
    }
    // Both formats share these header fields, so each has to bring them back. Without an identity
    // the comparisons below run on the default values, which must come back unchanged.
    for (const int version : {kFormatVersion, kEditLogVersion}) {
        const ReadResult r = decodeJournal(encodeJournal(j, version));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.journal.encoding, encoding);
        QCOMPARE(r.journal.lineEnd, lineEnd);
        QCOMPARE(r.journal.modified, modified);
        QCOMPARE(r.journal.identity.valid, identity);
        QCOMPARE(r.journal.identity.device, j.identity.device);
        QCOMPARE(r.journal.identity.inode, j.identity.inode);
        QCOMPARE(r.journal.identity.size, j.identity.size);
        QCOMPARE(r.journal.identity.mtimeSeconds, j.identity.mtimeSeconds);
        QCOMPARE(r.journal.identity.mtimeNanoseconds, j.identity.mtimeNanoseconds);
        QCOMPARE(r.journal.text, j.text);
    }
}

void TestRecoveryJournal::journalOfAnEarlierVersionStillReads()
{
    // As the editor before the format and identity were kept wrote it.
    const QByteArray text = "old text\r\n";
    // Put together by hand and not by encodeJournal(), so it stays as it is when the encoder
    // changes. The length 10 counts the eight characters of the text and its CRLF.
    const QByteArray bytes = "tagloom-recovery 1\npath " + QByteArray("/p.htm").toHex()
                           + "\nencoding " + QByteArray("koi8-r").toHex()
                           + "\nwritten 2026-01-01T10:00:00.000Z\nowner "
                           + ProcessStamp::current().text().toLatin1() + "\nlength 10\nsha256 "
                           + QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex()
                           + "\n\n" + text;
    const ReadResult r = decodeJournal(bytes);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.journal.text, text);
    QCOMPARE(r.journal.encoding, QByteArray("koi8-r"));
    // Fields that the header lacks get defaults: no line end, no identity, and a text that counts
    // as modified.
    QVERIFY(r.journal.lineEnd.isEmpty());
    QVERIFY(r.journal.modified);
    QVERIFY(!r.journal.identity.valid);
}

void TestRecoveryJournal::sameFileUnderAnotherSpellingIsFound_data()
{
    QTest::addColumn<QString>("spelling");  // relative to the temporary folder
    QTest::addColumn<bool>("underOldName"); // written under a name from another spelling's hash
    QTest::newRow("symlinked-folder") << QStringLiteral("link/page.htm") << false;
    QTest::newRow("dotdot") << QStringLiteral("site/sub/../page.htm") << false;
    // What a bind mount gives: a path that is neither the same text nor a link to it, found
    // by device and inode alone.
    QTest::newRow("other-name-same-inode") << QStringLiteral("hardlink.htm") << true;
}

void TestRecoveryJournal::sameFileUnderAnotherSpellingIsFound()
{
    QFETCH(QString, spelling);
    QFETCH(bool, underOldName);
    const QString site = m_dir->filePath(QStringLiteral("site"));
    // The subfolder has to exist, or the path that goes through it and back up would lead nowhere.
    QVERIFY(QDir().mkpath(site + QStringLiteral("/sub")));
    const QString page = site + QStringLiteral("/page.htm");
    QVERIFY(testenv::writeAll(page, "on disk"));
    QVERIFY(QFile::link(site, m_dir->filePath(QStringLiteral("link"))));
    QVERIFY(::link(QFile::encodeName(page).constData(),
                   QFile::encodeName(m_dir->filePath(QStringLiteral("hardlink.htm"))).constData())
            == 0);
    const QString other = m_dir->filePath(spelling);
    const JournalStore store(folder());
    QVERIFY(ensurePrivateFolder(folder()).ok);
    // The owner has ended, so the journal may be offered at all. sample() fills in no file
    // identity.
    Journal j = sample(other, deadProcess());
    QString file = store.fileFor(other, j.owner);
    // The hash in this name belongs to neither spelling, so the search can't rely on file names
    // alone and has to look at the file that the journal's own path leads to.
    if (underOldName)
        file = QDir(folder()).filePath(
            QStringLiteral("named-0123456789abcdef-%1.journal").arg(j.owner.text()));
    QVERIFY(store.write(file, j).ok);
    QCOMPARE(store.findForPath(page), QStringList{file});
    // Another file is not offered it.
    QVERIFY(testenv::writeAll(site + QStringLiteral("/other.htm"), "x"));
    QCOMPARE(store.findForPath(site + QStringLiteral("/other.htm")), QStringList());
}

void TestRecoveryJournal::oversizedJournalIsRefusedFromItsHeader_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<qint64>("extra"); // bytes past what the header allows
    QTest::addColumn<bool>("damaged");
    // A journal with only its text has one exact size, so a single byte more is already too much.
    // One with an edit log may grow, which is why that row goes far beyond.
    QTest::newRow("whole-text-exact") << kFormatVersion << qint64(0) << false;
    QTest::newRow("whole-text-one-byte-more") << kFormatVersion << qint64(1) << true;
    QTest::newRow("edit-log-900-mb") << kEditLogVersion << qint64(900) * 1024 * 1024 << true;
}

void TestRecoveryJournal::oversizedJournalIsRefusedFromItsHeader()
{
    QFETCH(int, version);
    QFETCH(qint64, extra);
    QFETCH(bool, damaged);
    const JournalStore store(folder());
    QVERIFY(ensurePrivateFolder(folder()).ok);
    const Journal j = sample(QString(), deadProcess());
    const QString file = store.fileFor(QString(), j.owner);
    QVERIFY(store.write(file, j, version).ok);
    const qint64 size = QFileInfo(file).size();
    // Growing a file this way leaves a hole instead of written data on common file systems, so the
    // 900 MB row needs neither the time nor the space.
    QVERIFY(::truncate(QFile::encodeName(file).constData(), off_t(size + extra)) == 0);
    // Reading the header alone has to give the same verdict as reading the whole file, so a huge
    // file is recognised without loading it.
    const ReadResult head = store.readHeader(file);
    QCOMPARE(head.ok, !damaged);
    QCOMPARE(head.damaged, damaged);
    const ReadResult whole = store.read(file);
    QCOMPARE(whole.ok, !damaged);
    QCOMPARE(whole.damaged, damaged);
    if (!damaged) {
        QCOMPARE(whole.journal.text, j.text);
        return;
    }
    QVERIFY2(whole.error.contains(QLatin1String("larger")), qPrintable(whole.error));
    // Set aside: out of the folder's list for good, kept for a look by hand.
    const QString aside = store.setAside(file);
    QCOMPARE(aside,
             QDir(folder()).filePath(QStringLiteral("damaged/") + QFileInfo(file).fileName()));
    QVERIFY(!QFileInfo::exists(file));
    // The file is moved as it is, without being cut to the size its header allows.
    QCOMPARE(QFileInfo(aside).size(), size + extra);
    QCOMPARE(modeOf(QFileInfo(aside).path()) & 0777, mode_t(0700));
    // The owner has ended and the document has no name, so this search would offer the journal if
    // it were still in the folder.
    QCOMPARE(store.findUnnamed(), QStringList());
}

void TestRecoveryJournal::adoptedJournalsGoOnlyAfterAGoodWrite()
{
    const JournalStore store(folder());
    QVERIFY(ensurePrivateFolder(folder()).ok);
    const Journal left = sample(QString(), deadProcess());
    const QString old = store.fileFor(QString(), left.owner);
    QVERIFY(store.write(old, left).ok);
    {
        // The write fails (a file stands where the journal's folder should be): the old
        // journal stays, the only copy of the text.
        const QString blocked = m_dir->filePath(QStringLiteral("blocked"));
        QVERIFY(testenv::writeAll(blocked, "a file"));
        DocumentJournal journal(JournalStore(blocked), [] { return QByteArray("restored"); });
        // The second argument of the signal tells whether the write succeeded and the third holds
        // the error text.
        QSignalSpy wrote(&journal.writer(), &JournalWriter::wrote);
        journal.adopt({old});
        journal.writeNow();
        journal.writer().waitForIdle();
        QTRY_COMPARE(wrote.size(), 1);
        QCOMPARE(wrote.first().at(1).toBool(), false);
        QVERIFY2(wrote.first().at(2).toString().contains(QLatin1String("is not a folder")),
                 qPrintable(wrote.first().at(2).toString()));
        QVERIFY(QFileInfo::exists(old));
        // Still listed as adopted after the failure, so a later write that succeeds can remove it.
        QCOMPARE(journal.adopted(), QStringList{old});
    }
    {
        DocumentJournal journal(store, [] { return QByteArray("restored"); });
        journal.adopt({old});
        journal.writeNow();
        journal.writer().waitForIdle();
        QVERIFY(!QFileInfo::exists(old));
        QCOMPARE(store.read(journal.journalFile()).journal.text, QByteArray("restored"));
        // The writer has removed the old file by the time it is idle, but the list is cleared in
        // this thread, which may take a turn of the event loop.
        QTRY_VERIFY(journal.adopted().isEmpty());
        // Removes this document's own journal, so the next block starts without one.
        journal.discard();
        journal.writer().waitForIdle();
    }
    {
        // Let go (saved, or closed with No): the adopted journal goes with the own one.
        QVERIFY(store.write(old, left).ok);
        // Nothing is written in this block, so the discard by itself has to remove the adopted
        // file.
        DocumentJournal journal(store, [] { return QByteArray("restored"); });
        journal.adopt({old});
        journal.discard();
        journal.writer().waitForIdle();
        QVERIFY(!QFileInfo::exists(old));
    }
}

// Runs the tests with a core application: they need an event loop for slices and signals between
// threads, but no display.
QTEST_GUILESS_MAIN(TestRecoveryJournal)
#include "test_recoveryjournal.moc"
