// The one writer against what a user's disk can throw at it: a folder that takes no new
// file, a full disk, a device or FIFO for a target, a link swapped in after the open, a
// file-size limit. Each time the old bytes stay, and the message names the file and why.
#include "faultsupport.h"

#include "common/fileidentity.h"
#include "common/textfile.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using faults::becomePlainUser;
using faults::giveToPlainUser;
using faults::plainGid;
using faults::plainUid;
using faults::setMode;

// Calls textfile::writeBytes on targets prepared to make it fail or take an unusual route, then
// compares bytes, inode, owner, mode and folder listing with what was there before. Cases that
// need dropped rights or a file-size limit run in a child process, which returns a report that the
// parent verifies; the link and event-order tests call the writer directly. init() gives every row
// a new folder, and cleanup() reopens one that a row has closed.
struct stat statOf(const QString &path)
{
    // Zero-filled, so a path that lstat cannot read gives mode 0 and inode 0 and not leftover
    // memory.
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// What the old file held: below the full-disk limit, so its backup still fits.
const QByteArray kOld("<p>old \xd0\xb0\xd0\xb1</p>\r\n<p>two</p>\r\n");
// kOld is 29 bytes, so a copy of it fits under 64, while the 1000 bytes and more written under
// this limit do not.
constexpr rlim_t kLimit = 64;

// Repeats a 17-byte line and cuts the result to the exact size: 5 gives "<p>ne", and 500 gives
// thirty lines, 510 bytes, cut by 10.
QByteArray newBytes(int size)
{
    QByteArray b;
    while (b.size() < size)
        b += "<p>new line</p>\r\n";
    return b.left(size);
}

} // namespace

Q_DECLARE_METATYPE(rlim_t)

class TestSafeWrite : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readOnlyFolder_data();
    void readOnlyFolder();
    void failuresKeepOldFile_data();
    void failuresKeepOldFile();
    void linkSwappedInIsRefused_data();
    void linkSwappedInIsRefused();
    void fileSizeSignal_data();
    void fileSizeSignal();
    void ownerAndModeSetBeforeRename_data();
    void ownerAndModeSetBeforeRename();

private:
    // Replaced in init(), which deletes the folder of the row before. That is why cleanup() must
    // have made a locked folder writable by then.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_locked; // a folder made read-only by a row
};

void TestSafeWrite::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The plain user of the permission rows must reach into it.
    QVERIFY(setMode(m_dir->path(), 0711));
    m_locked.clear();
}

void TestSafeWrite::cleanup()
{
    // Runs after failed rows too. An ordinary user cannot remove files from a folder without write
    // permission.
    if (!m_locked.isEmpty())
        setMode(m_locked, 0755);
}

void TestSafeWrite::readOnlyFolder_data()
{
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("size");
    QTest::addColumn<rlim_t>("limit");
    QTest::addColumn<bool>("backupPlace");
    QTest::addColumn<bool>("expectOk");
    QTest::addColumn<QString>("reason");
    QTest::newRow("writable-file-rewritten-in-place")
        << 0644 << 3000 << faults::kNoLimit << true << true << "";
    // Five bytes over 29: unless the file is also cut to length, the tail of the old text would
    // remain behind the new one.
    QTest::newRow("in-place-shorter-text") << 0600 << 5 << faults::kNoLimit << true << true << "";
    // The 29-byte backup fits under the limit but the 1000 new bytes do not, so the write breaks
    // off inside the user's own file and the old bytes have to be put back.
    QTest::newRow("in-place-disk-full-undone")
        << 0644 << 1000 << kLimit << true << false << "File too large";
    QTest::newRow("read-only-file")
        << 0444 << 100 << faults::kNoLimit << true << false << "Permission denied";
    // Here the backup folder would lie inside the read-only folder and cannot be created. The page
    // itself is writable, yet it must not be touched without a backup.
    QTest::newRow("no-place-for-backup")
        << 0644 << 100 << faults::kNoLimit << false << false << "no backup";
}

// A folder that takes no new file, holding a file the user may write: the file is
// rewritten in place, with a backup kept until the new bytes are safely down.
void TestSafeWrite::readOnlyFolder()
{
    QFETCH(int, fileMode);
    QFETCH(int, size);
    QFETCH(rlim_t, limit);
    QFETCH(bool, backupPlace);
    QFETCH(bool, expectOk);
    QFETCH(QString, reason);
    const QString folder = m_dir->filePath(QStringLiteral("site"));
    const QString page = folder + QStringLiteral("/page.htm");
    const QString backups = backupPlace ? m_dir->filePath(QStringLiteral("backups"))
                                        : folder + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(testenv::writeAll(page, kOld));
    QVERIFY(setMode(page, mode_t(fileMode)));
    QVERIFY(giveToPlainUser(folder));
    QVERIFY(giveToPlainUser(page));
    if (backupPlace) {
        QVERIFY(QDir().mkpath(backups));
        QVERIFY(setMode(backups, 0700));
        QVERIFY(giveToPlainUser(backups));
    }
    // The folder is closed only after the page is made and handed over. The state in before is
    // read later still, so it already holds the final owner and mode.
    QVERIFY(setMode(folder, 0555));
    m_locked = folder;
    const struct stat before = statOf(page);
    const QByteArray bytes = newBytes(size);

    const faults::ChildResult r = faults::runInChild(
        [&] {
            // Root passes over permission bits, so without this step the folder would accept new
            // files and the in-place route would not be tested. A non-empty answer is returned as
            // the child's report.
            QString dropped = becomePlainUser();
            if (!dropped.isEmpty())
                return dropped;
            faults::Checks c;
            bool backupSeen = false;
            textfile::WriteOptions options;
            options.backupFolder = backups;
            // The backup can be examined only from this callback: by the time writeBytes returns
            // it is expected to be gone, after success and after an undone failure alike.
            options.backupMade = [&](const QString &backup) {
                backupSeen = true;
                c.check(testenv::readAll(backup) == kOld, QStringLiteral("the backup differs"));
                // The page may be 0644, but its copy must be readable by its owner alone.
                c.check((statOf(backup).st_mode & 0777) == 0600, QStringLiteral("backup not 0600"));
            };
            const textfile::WriteResult w = textfile::writeBytes(page, bytes, options);
            c.check(w.ok == expectOk, QStringLiteral("ok is %1: %2").arg(w.ok).arg(w.message));
            if (expectOk) {
                c.check(w.wroteInPlace, QStringLiteral("not written in place"));
                c.check(backupSeen, QStringLiteral("no backup before the write"));
                // The identity must describe the file as now written, so its size is that of the
                // new bytes, 5 in the shorter-text row.
                c.check(w.identity.valid && w.identity.size == bytes.size(),
                        QStringLiteral("no identity of the written file"));
            } else {
                c.check(w.message.startsWith(QStringLiteral("Could not save ") + page
                                             + QStringLiteral(": ")),
                        QStringLiteral("message: ") + w.message);
                c.check(w.message.contains(reason), QStringLiteral("no reason: ") + w.message);
                c.check(!w.error.isEmpty(), QStringLiteral("no error"));
                c.check(!w.backupKept, QStringLiteral("backup kept although the undo worked"));
            }
            if (!w.backupPath.isEmpty())
                c.check(!QFileInfo::exists(w.backupPath), QStringLiteral("backup left behind"));
            return c.report();
        },
        limit);
    QVERIFY2(r.ok, qPrintable(r.report));
    QCOMPARE(testenv::readAll(page), expectOk ? bytes : kOld);
    const struct stat after = statOf(page);
    // Replacing the file by a rename would give it another inode. The same number shows that the
    // old file was rewritten, or left alone.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(int(after.st_mode & 07777), fileMode);
    // Neither a temporary file nor a backup may stay beside the page.
    QCOMPARE(faults::entries(folder), QStringList{QStringLiteral("page.htm")});
    if (backupPlace)
        QCOMPARE(faults::entries(backups), QStringList());
}

void TestSafeWrite::failuresKeepOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<rlim_t>("limit");
    QTest::addColumn<QString>("reason");
    // Every row tries to write 100000 bytes. This one and the next differ in how much fits before
    // the failure: 64 bytes or 4096.
    QTest::newRow("disk-full-small-write") << "page.htm" << kLimit << "File too large";
    QTest::newRow("disk-full-large-write") << "page.htm" << rlim_t(4096) << "File too large";
    // A write to /dev/full would fail with "No space left on device". The expected reason is
    // another one, so the refusal has to come from the kind of target.
    QTest::newRow("dev-full-is-a-device")
        << "/dev/full" << faults::kNoLimit << "Not a regular file";
    QTest::newRow("fifo") << "fifo" << faults::kNoLimit << "Not a regular file";
    // The writer must not create the missing folders; the listing taken before and after would
    // show them.
    QTest::newRow("missing-folder")
        << "no/such/page.htm" << faults::kNoLimit << "No such file or directory";
}

// The page and the FIFO are made for every row, whatever the target, so the same checks afterwards
// also show that a failed write did not touch its neighbours.
void TestSafeWrite::failuresKeepOldFile()
{
    QFETCH(QString, target);
    QFETCH(rlim_t, limit);
    QFETCH(QString, reason);
    const QString page = m_dir->filePath(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(page, kOld));
    QCOMPARE(::mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("fifo"))).constData(), 0644),
             0);
    // filePath() takes only relative names, so the device path is used as it is.
    const QString path = target.startsWith(QLatin1Char('/')) ? target : m_dir->filePath(target);
    const QStringList before = faults::entries(m_dir->path());
    const faults::ChildResult r = faults::runInChild(
        [&] {
            faults::Checks c;
            const textfile::WriteResult w = textfile::writeBytes(path, newBytes(100000));
            c.check(!w.ok, QStringLiteral("the write reported success"));
            c.check(w.message == QStringLiteral("Could not save %1: %2").arg(path, w.error),
                    QStringLiteral("message: ") + w.message);
            c.check(w.error.contains(reason), QStringLiteral("reason: ") + w.error);
            return c.report();
        },
        limit, 20000);
    QVERIFY2(r.ok, qPrintable(r.report));
    QCOMPARE(testenv::readAll(page), kOld);
    QCOMPARE(faults::entries(m_dir->path()), before);
    QVERIFY(S_ISFIFO(statOf(m_dir->filePath(QStringLiteral("fifo"))).st_mode));
}

// In the first row a plain file is opened and a link takes its place. In the second the name was a
// link from the start and later leads to another file, so being a link is not enough to tell them
// apart.
void TestSafeWrite::linkSwappedInIsRefused_data()
{
    QTest::addColumn<bool>("openedViaLink");
    QTest::newRow("plain-file-became-link") << false;
    QTest::newRow("link-points-elsewhere") << true;
}

// A link put in the file's place after it was read (someone sharing the folder) must not
// turn the save into a write of the link's target.
void TestSafeWrite::linkSwappedInIsRefused()
{
    QFETCH(bool, openedViaLink);
    const QString page = m_dir->filePath(QStringLiteral("page.htm"));
    const QString real = m_dir->filePath(QStringLiteral("real.htm"));
    const QString victim = m_dir->filePath(QStringLiteral("victim.htm"));
    QVERIFY(testenv::writeAll(openedViaLink ? real : page, kOld));
    QVERIFY(testenv::writeAll(victim, "precious"));
    if (openedViaLink)
        QVERIFY(QFile::link(real, page));
    FileIdentity id;
    // The identity is taken while the name still leads to the old file; the swap follows. It is
    // this record that lets the writer notice the change.
    QVERIFY(textfile::readBytesWithIdentity(page, &id).ok);
    QVERIFY(QFile::remove(page));
    QVERIFY(QFile::link(victim, page));
    QCOMPARE(checkFileIdentity(id, page),
             openedViaLink ? FileChange::Replaced : FileChange::BecameLink);

    textfile::WriteOptions options;
    // Only a pointer is handed over, so id has to live until writeBytes returns.
    options.openedAs = &id;
    const textfile::WriteResult w = textfile::writeBytes(page, "overwritten", options);
    QVERIFY(!w.ok);
    QVERIFY2(w.message.startsWith(QStringLiteral("Could not save %1: ").arg(page)),
             qPrintable(w.message));
    QVERIFY2(w.error.contains(QLatin1String("symbolic link")), qPrintable(w.error));
    QCOMPARE(testenv::readAll(victim), QByteArray("precious"));
    // The refusal must also leave the link in place and not put a regular file there.
    QVERIFY(QFileInfo(page).isSymLink());
    if (openedViaLink)
        QCOMPARE(testenv::readAll(real), kOld);
    // Without the identity the writer follows the link as it always did.
    QVERIFY(textfile::writeBytes(page, "through").ok);
    QCOMPARE(testenv::readAll(victim), QByteArray("through"));
}

void TestSafeWrite::fileSizeSignal_data()
{
    QTest::addColumn<bool>("ignored");
    QTest::newRow("ignored-write-fails-plainly") << true;
    QTest::newRow("default-signal-ends-the-program") << false;
}

// Past a file-size limit the kernel sends SIGXFSZ, which ends the program unless ignored.
void TestSafeWrite::fileSizeSignal()
{
    QFETCH(bool, ignored);
    const QString page = m_dir->filePath(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(page, kOld));
    const faults::ChildResult r = faults::runInChild(
        [&] {
            // A child inherits signal settings, so the default is restored first. The outcome then
            // depends only on whether ignoreFileSizeSignal() is called.
            std::signal(SIGXFSZ, SIG_DFL);
            if (ignored)
                textfile::ignoreFileSizeSignal();
            const textfile::WriteResult w = textfile::writeBytes(page, newBytes(10000));
            // With the signal ignored, the write returns an error and the report is empty. With
            // the default the process dies inside writeBytes and this line is not reached.
            return w.ok ? QStringLiteral("the write reported success") : QString();
        },
        kLimit);
    if (ignored)
        QVERIFY2(r.ok, qPrintable(r.report));
    else
        QCOMPARE(r.report, QStringLiteral("crashed with signal %1").arg(SIGXFSZ));
    // Holds in both rows: even a process killed in the middle of the write leaves the page as it
    // was.
    QCOMPARE(testenv::readAll(page), kOld);
}

void TestSafeWrite::ownerAndModeSetBeforeRename_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::newRow("0640") << 0640 << false;
    QTest::newRow("0600-private") << 0600 << false;
    QTest::newRow("0644-of-another-user") << 0644 << true;
}

// The folder's change events show the order: the new file gets its owner and mode while
// it still has its temporary name, and nothing changes the file under its own name after
// the rename (a window in which a private page would stand readable, or root's save
// would stand as root's).
void TestSafeWrite::ownerAndModeSetBeforeRename()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    // Giving a file to another user takes root's rights, so the row is skipped for others.
    if (otherOwner && ::geteuid() != 0)
        QSKIP("only root can keep another user's ownership");
    const QString page = m_dir->filePath(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(page, kOld));
    QVERIFY(setMode(page, mode_t(mode)));
    if (otherOwner)
        QVERIFY(giveToPlainUser(page));
    const struct stat before = statOf(page);

    // Non-blocking, so the read loop below ends when the queue is empty and does not wait for
    // more. The watch starts after the page's mode and owner are set, which keeps those changes
    // out of the events.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(m_dir->path()).constData(),
                                IN_ATTRIB | IN_MOVED_TO)
            >= 0);
    const textfile::WriteResult w = textfile::writeBytes(page, newBytes(500));
    QVERIFY2(w.ok, qPrintable(w.message));

    QStringList events;
    // The kernel writes inotify_event records into this buffer, so it must be aligned for that
    // type before the cast below.
    char buf[8192] __attribute__((aligned(__alignof__(struct inotify_event))));
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
        for (char *p = buf; p < buf + n;) {
            const auto *e = reinterpret_cast<const struct inotify_event *>(p);
            const QString name = e->len ? QFile::decodeName(e->name) : QString();
            const bool temp = name != QLatin1String("page.htm");
            events << QStringLiteral("%1:%2").arg((e->mask & IN_MOVED_TO) ? "move" : "attrib",
                                                  temp ? "temp" : "page");
            // Records vary in length: the header is followed by len bytes of padded name, and both
            // must be skipped to reach the next one.
            p += sizeof(struct inotify_event) + e->len;
        }
    }
    ::close(watch);
    // A run in the right order reads like "attrib:temp move:page". This check also makes sure that
    // the list is not empty before last() is called.
    QVERIFY2(events.contains(QStringLiteral("attrib:temp")), qPrintable(events.join(' ')));
    QVERIFY2(!events.contains(QStringLiteral("attrib:page")), qPrintable(events.join(' ')));
    QCOMPARE(events.last(), QStringLiteral("move:page"));
    const struct stat after = statOf(page);
    QCOMPARE(int(after.st_mode & 07777), mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(testenv::readAll(page), newBytes(500));
}

// The writer needs no windows, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestSafeWrite)
#include "test_safewrite.moc"
