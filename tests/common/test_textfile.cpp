/*
 * Checks that the textfile functions store and return exactly the bytes given, and that a save
 * which cannot finish leaves the old file as it was. init() makes a new temporary folder before
 * each test function and each data row, so no row depends on another. Most write tests plant an
 * old file through testenv, save over it, then compare the content, the mode and the list of names
 * left in the folder. The tests that fill the disk run the save in a forked child under a file
 * size limit and get the verdict back as its exit status.
 */
#include "common/textfile.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// lstat() does not follow a symlink, so a link reports its own type and mode. The value holds the
// file type bits as well as the permissions; 0 means that the path could not be examined.
mode_t modeOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode;
}

// Everything in a folder but the names given: a failed save must leave no stray file.
QStringList entriesBut(const QString &dir, const QStringList &known)
{
    // Hidden is needed to see a temporary file whose name begins with a dot, and System to see
    // FIFOs and device nodes, which QDir otherwise leaves out.
    QStringList out = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                          | QDir::NoDotAndDotDot);
    // A known name that is not in the folder is simply passed over, so a test may list a name that
    // only some of its rows create.
    for (const QString &k : known)
        out.removeAll(k);
    return out;
}
} // namespace

// QTest runs each private slot as a test; a slot whose name ends in _data only supplies the rows
// for the slot without that ending.
class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writeTextBytes_data();
    void writeTextBytes();
    void writeTextRefusesUnencodable_data();
    void writeTextRefusesUnencodable();
    void writeReplacesAndKeepsPermissions_data();
    void writeReplacesAndKeepsPermissions();
    void writeThroughSymlinkKeepsLink();
    void writeKeepsOwner();
    void writeRefusesIrregularTarget_data();
    void writeRefusesIrregularTarget();
    void writeFailsCleanly_data();
    void writeFailsCleanly();
    void fullDiskLeavesOldFile_data();
    void fullDiskLeavesOldFile();
    void writeBlocksGivesTheBytes_data();
    void writeBlocksGivesTheBytes();
    void writeBlocksStopLeavesOldFile_data();
    void writeBlocksStopLeavesOldFile();
    void writeBlocksRefusedTargetAsksFirst();

    void readRoundTrip_data();
    void readRoundTrip();
    void readRefuses_data();
    void readRefuses();
    void readRefusesTooLarge();
    void openRegularFile_data();
    void openRegularFile();

private:
    // Assigning a new folder in init() destroys the previous QTemporaryDir, which deletes its
    // folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestTextFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // When init() fails, QTest does not run the test function, so no test goes on with an unusable
    // folder.
    QVERIFY(m_dir->isValid());
}

void TestTextFile::writeTextBytes_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QByteArray>("bytes");
    // With crlf set, one CR LF is added after the text, and that holds for an empty text too: the
    // empty-crlf row expects two bytes, the empty-bare row none.
    QTest::newRow("abc-crlf") << "windows-1251"
                              << "abc" << true << QByteArray("abc\r\n");
    QTest::newRow("abc-bare") << "windows-1251"
                              << "abc" << false << QByteArray("abc");
    QTest::newRow("empty-crlf") << "windows-1251"
                                << "" << true << QByteArray("\r\n");
    QTest::newRow("empty-bare") << "windows-1251"
                                << "" << false << QByteArray();
    // Line ends inside the text are not unified: CR LF, a lone LF and a lone CR all go out as they
    // came.
    QTest::newRow("line-ends-kept") << "windows-1251"
                                    << "a\r\nb\nc\r" << false << QByteArray("a\r\nb\nc\r");
    // The same two letters, U+0416 and U+0451, are C6 B8 in windows-1251 and F6 A3 in KOI8-R, so
    // these two rows show that the page passed in is the one used.
    QTest::newRow("cyrillic-1251")
        << "windows-1251" << QStringLiteral("\u0416\u0451") << true << QByteArray("\xC6\xB8\r\n");
    QTest::newRow("cyrillic-koi8")
        << "koi8-r" << QStringLiteral("\u0416\u0451") << false << QByteArray("\xF6\xA3");
    // The explicit length is needed: built from the bare literal, the QByteArray would end at the
    // NUL and expect only "a".
    QTest::newRow("nul-and-1a") << "windows-1251" << QStringLiteral("a") + QChar(0) + QChar(0x1A)
                                << false << QByteArray("a\0\x1A", 3);
    // 0x98 has no character assigned in windows-1251. It is paired with U+0098, so that a page
    // holding this byte can still be saved.
    QTest::newRow("c1-controls") << "windows-1251" << QStringLiteral("\u0098") << false
                                 << QByteArray("\x98");
}

void TestTextFile::writeTextBytes()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    QFETCH(bool, crlf);
    QFETCH(QByteArray, bytes);
    const QString file = path(QStringLiteral("out.htm"));
    const textfile::WriteResult w = textfile::writeText(file, text, crlf, *CodePage::byName(page));
    QVERIFY2(w.ok, qPrintable(w.error));
    QCOMPARE(testenv::readAll(file), bytes);
    // Reading back with the same page closes the circle. An added line end is now part of the
    // file, so "abc" written with crlf comes back as "abc\r\n".
    const textfile::TextResult r = textfile::readText(file, *CodePage::byName(page));
    QVERIFY(r.ok);
    QCOMPARE(r.text, crlf ? text + QStringLiteral("\r\n") : text);
}

void TestTextFile::writeTextRefusesUnencodable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("cjk") << QStringLiteral("ab\u4E2D") << "U+4E2D at position 2";
    // The emoji takes two UTF-16 units in a QString, yet the message has to name the one code
    // point, not a surrogate. Positions count from 0.
    QTest::newRow("emoji") << QStringLiteral("\U0001F600") << "U+1F600 at position 0";
    QTest::newRow("latin-in-1251") << QStringLiteral("x\u00E9") << "U+00E9 at position 1";
}

void TestTextFile::writeTextRefusesUnencodable()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    const QString file = path(QStringLiteral("keep.htm"));
    // An old file is planted first, so the test can tell a refusal made before the target is
    // touched from one made after it was emptied.
    QVERIFY(testenv::writeAll(file, "old"));
    const textfile::WriteResult w =
        textfile::writeText(file, text, true, *CodePage::byName(QStringLiteral("windows-1251")));
    QVERIFY(!w.ok);
    QVERIFY2(w.error.contains(named), qPrintable(w.error));
    QVERIFY2(w.error.contains(QLatin1String("windows-1251")), qPrintable(w.error));
    QCOMPARE(testenv::readAll(file), QByteArray("old"));
    QCOMPARE(entriesBut(m_dir->path(), {QStringLiteral("keep.htm")}), QStringList());
}

void TestTextFile::writeReplacesAndKeepsPermissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0644") << 0644;
    QTest::newRow("0600") << 0600;
    QTest::newRow("0755-script") << 0755;
    QTest::newRow("0444-read-only") << 0444;
    // The bits above 0777 are not carried over to the new content: a file at 04755 is expected at
    // 0755 after the save.
    QTest::newRow("setuid-dropped") << 04755;
}

void TestTextFile::writeReplacesAndKeepsPermissions()
{
    QFETCH(int, mode);
    const QString file = path(QStringLiteral("page.htm"));
    // The old content is longer than the new one, so a save that overwrote the start without
    // cutting off the rest would show in the comparison.
    QVERIFY(testenv::writeAll(file, "a much longer old content than the new one"));
    // chmod() sets the mode exactly, whereas a mode given at creation would be reduced by the
    // umask.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
    const textfile::WriteResult w = textfile::writeBytes(file, "new");
    if (mode == 0444 && ::geteuid() != 0) {
        // Without root a read-only file is not replaced, and stays as it was.
        QVERIFY(!w.ok);
        return;
    }
    QVERIFY2(w.ok, qPrintable(w.error));
    QCOMPARE(testenv::readAll(file), QByteArray("new"));
    // The left side is masked with 07777, not 0777, so that a surviving setuid bit would make the
    // comparison fail.
    QCOMPARE(int(modeOf(file) & 07777), mode & 0777);
    QCOMPARE(entriesBut(m_dir->path(), {QStringLiteral("page.htm")}), QStringList());
}

void TestTextFile::writeThroughSymlinkKeepsLink()
{
    const QString target = path(QStringLiteral("real.htm"));
    const QString link = path(QStringLiteral("link.htm"));
    QVERIFY(testenv::writeAll(target, "old"));
    QVERIFY(QFile::link(target, link));
    const textfile::WriteResult w = textfile::writeBytes(link, "new");
    QVERIFY2(w.ok, qPrintable(w.error));
    // Renaming a new file over the link's own name would turn the link into a regular file and
    // leave real.htm with "old"; this check and the next catch both halves of that.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(testenv::readAll(target), QByteArray("new"));
}

// Root saving someone else's page leaves it theirs.
void TestTextFile::writeKeepsOwner()
{
    if (::geteuid() != 0)
        QSKIP("only root can hand a file to another owner");
    const QString file = path(QStringLiteral("theirs.htm"));
    QVERIFY(testenv::writeAll(file, "old"));
    // The ids need no accounts behind them: root may set any number.
    QCOMPARE(::chown(QFile::encodeName(file).constData(), 12345, 23456), 0);
    QVERIFY(textfile::writeBytes(file, "new").ok);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(int(st.st_uid), 12345);
    QCOMPARE(int(st.st_gid), 23456);
    QCOMPARE(testenv::readAll(file), QByteArray("new"));
}

void TestTextFile::writeRefusesIrregularTarget_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("char-device") << "device";
    QTest::newRow("directory") << "directory";
    QTest::newRow("symlink-to-directory") << "dirlink";
}

void TestTextFile::writeRefusesIrregularTarget()
{
    QFETCH(QString, kind);
    const QString target = path(QStringLiteral("target"));
    const QByteArray native = QFile::encodeName(target);
    // Each branch makes a target of another type at the same path. The device and directory cases
    // matter most for root, whom permissions alone would not stop.
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
    } else if (kind == QLatin1String("device")) {
        // A private copy of /dev/null: a wrong save would replace only this one.
        if (::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("cannot make a device node here (needs root)");
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(target));
    } else {
        // Only this row creates real-dir. The target itself is a link, so the save has to look at
        // what the link leads to in order to refuse it.
        QVERIFY(QDir().mkdir(path(QStringLiteral("real-dir"))));
        QVERIFY(QFile::link(path(QStringLiteral("real-dir")), target));
    }
    // Since modeOf() looks at the path itself, an equal value afterwards shows that the target
    // still has its type as well as its permissions.
    const mode_t before = modeOf(target);
    const textfile::WriteResult w = textfile::writeBytes(target, "data");
    QVERIFY(!w.ok);
    QVERIFY(!w.error.isEmpty());
    QCOMPARE(modeOf(target), before);
    QCOMPARE(entriesBut(m_dir->path(), {QStringLiteral("target"), QStringLiteral("real-dir")}),
             QStringList());
    // Reading one is refused too, without blocking on the FIFO.
    const textfile::ReadResult r = textfile::readBytes(target);
    QVERIFY(!r.ok);
}

void TestTextFile::writeFailsCleanly_data()
{
    QTest::addColumn<QString>("name");
    // plain.txt is a regular file used here as if it were a folder, so the path cannot be
    // resolved.
    QTest::newRow("under-a-regular-file") << "plain.txt/page.htm";
    QTest::newRow("missing-folder") << "no/such/folder/page.htm";
    QTest::newRow("empty-name") << "";
}

void TestTextFile::writeFailsCleanly()
{
    QFETCH(QString, name);
    QVERIFY(testenv::writeAll(path(QStringLiteral("plain.txt")), "plain"));
    // The empty name goes in as it is, because path() would turn it into the path of the temporary
    // folder.
    const textfile::WriteResult w = textfile::writeBytes(name.isEmpty() ? QString() : path(name),
                                                         "data");
    QVERIFY(!w.ok);
    QVERIFY(!w.error.isEmpty());
    QCOMPARE(testenv::readAll(path(QStringLiteral("plain.txt"))), QByteArray("plain"));
    // This also fails if the save created the missing folders on its way: "no" would then be
    // listed.
    QCOMPARE(entriesBut(m_dir->path(), {QStringLiteral("plain.txt")}), QStringList());
}

void TestTextFile::fullDiskLeavesOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    // Small writes stay in a buffer until the file is closed; large ones go straight out.
    QTest::newRow("small-buffered-write") << 1000 << 64;
    // Here 64 of the 65 bytes fit, so only the last one fails. A writer that did not check for a
    // short write would lose it unnoticed.
    QTest::newRow("one-byte-over") << 65 << 64;
    QTest::newRow("large-write") << (1 << 20) << 4096;
}

// A disk that fills up mid-write, made with a file size limit in a child process: the old
// file stays byte for byte, and the failure is reported.
void TestTextFile::fullDiskLeavesOldFile()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    const QString file = path(QStringLiteral("doc.htm"));
    const QByteArray old("old contents\r\nsecond line\r\n");
    QVERIFY(testenv::writeAll(file, old));
    const QByteArray big(size, 'x');
    // The limit applies to the whole process, and a lowered hard limit cannot be raised again
    // without privilege, so it is set in a child that ends right after the save.
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored because its default action kills the process. With it ignored, a
        // write beyond the limit fails with an error that the save can report.
        const struct rlimit fsize = {rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &fsize);
        // The exit status carries the verdict: 1 if the save claimed success, 2 if it failed
        // without a message, 0 if it failed with one. _exit() is used so that the child neither
        // goes on with the remaining tests nor flushes output buffers copied from the parent.
        const textfile::WriteResult w = textfile::writeBytes(file, big);
        ::_exit(w.ok ? 1 : w.error.isEmpty() ? 2 : 0);
    }
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    // False if a signal ended the child, in which case the exit status would mean nothing.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(testenv::readAll(file), old);
    QCOMPARE(entriesBut(m_dir->path(), {QStringLiteral("doc.htm")}), QStringList());
}

namespace {
// A source handing out the given blocks one by one; failAt stops it at that block.
textfile::BlockSource blocksOf(const QList<QByteArray> &blocks, int failAt = -1,
                               int *calls = nullptr)
{
    // The position is held through a shared pointer so that copies of the returned source go on
    // from one another; the lambda also could not change an int captured by value.
    auto at = std::make_shared<int>(0);
    return [blocks, failAt, at, calls](QByteArray *block, QString *reason) {
        if (calls)
            ++*calls;
        const int i = (*at)++;
        // Tested before a block is handed out, so failAt 0 stops the source with nothing
        // delivered, and failAt 5 after blocks 0 to 4.
        if (i == failAt) {
            *reason = QStringLiteral("stopped here");
            return false;
        }
        // Past the last block the call still succeeds but appends nothing, which marks the end of
        // the source. Three blocks therefore take four calls.
        if (i < blocks.size())
            block->append(blocks.at(i));
        return true;
    };
}
} // namespace

void TestTextFile::writeBlocksGivesTheBytes_data()
{
    QTest::addColumn<QList<QByteArray>>("blocks");
    QTest::addColumn<bool>("exists");
    QTest::newRow("nothing") << QList<QByteArray>() << true;
    QTest::newRow("one-block-new-file") << QList<QByteArray>{"one\r\n"} << false;
    // More blocks than the writer has buffers, of uneven sizes, so buffers go round.
    QList<QByteArray> many;
    // The sizes run from 1 byte to 560009 (1 + 8 * 70001), and each block has a letter of its own,
    // so a buffer written twice, left out or out of order changes the result.
    for (int i = 0; i < 9; ++i)
        many << QByteArray(1 + i * 70001, char('a' + i));
    QTest::newRow("many-uneven-blocks") << many << true;
    QTest::newRow("over-a-megabyte-each")
        << QList<QByteArray>{QByteArray(3 << 20, '\xE0'), QByteArray(5 << 20, '\r'),
                             QByteArray("end")}
        << true;
}

void TestTextFile::writeBlocksGivesTheBytes()
{
    QFETCH(QList<QByteArray>, blocks);
    QFETCH(bool, exists);
    const QString file = path(QStringLiteral("doc.htm"));
    if (exists) {
        QVERIFY(testenv::writeAll(file, "old contents, longer than some new ones\r\n"));
        // Read and write for the owner plus read for the group is 0640, the mode expected of the
        // file after the save.
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ReadGroup));
    }
    QList<qint64> progress;
    textfile::WriteOptions options;
    options.progress = [&progress](qint64 done, qint64) { progress << done; };
    bool asked = false;
    // The last argument is asked whether the file may be replaced. Recording the call shows that
    // the question is put even when nothing stands at the target yet.
    const textfile::WriteResult w = textfile::writeBlocks(file, blocksOf(blocks), options, [&] {
        asked = true;
        return true;
    });
    QVERIFY2(w.ok, qPrintable(w.message));
    QVERIFY(asked);
    QByteArray all;
    for (const QByteArray &b : blocks)
        all += b;
    QCOMPARE(testenv::readAll(file), all);
    QVERIFY(w.identity.valid);
    if (exists)
        QCOMPARE(modeOf(file) & 0777, mode_t(0640));
    QCOMPARE(entriesBut(m_dir->path(), {QStringLiteral("doc.htm")}), QStringList());
    // Progress may repeat a value but not go back. With fewer than two reports there is nothing to
    // compare.
    for (qsizetype i = 1; i < progress.size(); ++i)
        QVERIFY(progress.at(i) >= progress.at(i - 1));
}

void TestTextFile::writeBlocksStopLeavesOldFile_data()
{
    QTest::addColumn<int>("failAt");   // the block at which the source stops, or -1
    QTest::addColumn<bool>("replace"); // mayReplace's answer
    QTest::addColumn<int>("limit");    // a file size limit, or 0
    // These rows stop the write at different stages: before the first block, after five blocks (10
    // MiB), after all eight, and by the size limit. The 3 MiB limit lets the first 2 MiB block
    // through and cuts the second in half.
    QTest::newRow("source-stops-at-once") << 0 << true << 0;
    QTest::newRow("source-stops-after-blocks-went-out") << 5 << true << 0;
    QTest::newRow("declined-after-every-byte") << -1 << false << 0;
    QTest::newRow("disk-fills-in-the-second-block") << -1 << true << (3 << 20);
}

// Whatever stops a write made block by block, the old file stays byte for byte and no
// temporary file is left.
void TestTextFile::writeBlocksStopLeavesOldFile()
{
    QFETCH(int, failAt);
    QFETCH(bool, replace);
    QFETCH(int, limit);
    const QString file = path(QStringLiteral("doc.htm"));
    const QByteArray old("old contents\r\nsecond line\r\n");
    QVERIFY(testenv::writeAll(file, old));
    QList<QByteArray> blocks;
    for (int i = 0; i < 8; ++i)
        blocks << QByteArray(2 << 20, char('0' + i));
    // Used by the child and by the parent's own branch alike. Each call builds a new source, which
    // starts at block 0.
    const auto write = [&] {
        return textfile::writeBlocks(file, blocksOf(blocks, failAt), textfile::WriteOptions(),
                                     [replace] { return replace; });
    };
    if (limit > 0) {
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit fsize = {rlim_t(limit), rlim_t(limit)};
            ::setrlimit(RLIMIT_FSIZE, &fsize);
            // Status 2 here also covers a failure marked as declined: a full disk must not look
            // like a "no" from mayReplace.
            const textfile::WriteResult w = write();
            ::_exit(w.ok ? 1 : w.error.isEmpty() || w.declined ? 2 : 0);
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    } else {
        const textfile::WriteResult w = write();
        QVERIFY(!w.ok);
        // Only a "no" from mayReplace counts as declined; a source that stops is an ordinary
        // failure.
        QCOMPARE(w.declined, !replace);
        if (replace) {
            // error holds the source's reason word for word, while message is the text that also
            // names the file.
            QCOMPARE(w.error, QStringLiteral("stopped here"));
            QVERIFY(w.message.contains(file));
        } else {
            // A declined write has no message, since the caller gave the refusal itself.
            QVERIFY(w.message.isEmpty());
        }
    }
    QCOMPARE(testenv::readAll(file), old);
    QCOMPARE(entriesBut(m_dir->path(), {QStringLiteral("doc.htm")}), QStringList());
}

// A target refused before any byte is written: the source still runs to its end and the
// question is asked before the refusal is reported, as when the bytes were made first.
void TestTextFile::writeBlocksRefusedTargetAsksFirst()
{
    const QString folder = path(QStringLiteral("folder.htm"));
    QVERIFY(QDir().mkpath(folder));
    int calls = 0;
    QStringList order;
    const textfile::WriteResult w = textfile::writeBlocks(
        folder, blocksOf({"a", "b", "c"}, -1, &calls), textfile::WriteOptions(), [&] {
            order << QStringLiteral("asked after %1 calls").arg(calls);
            return true;
        });
    QVERIFY(!w.ok);
    QVERIFY(!w.declined);
    QCOMPARE(w.error, QStringLiteral("Not a regular file"));
    // Three blocks and the call that finds no more make four. A smaller number would mean that the
    // source was cut short once the target was refused.
    QCOMPARE(order, QStringList{QStringLiteral("asked after 4 calls")});
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(entriesBut(m_dir->path(), {QStringLiteral("folder.htm")}), QStringList());
}

void TestTextFile::readRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // The lambda is called on the spot to build a row with each byte value from 0 to 255, among
    // them NUL, CR, LF and 0x98.
    QTest::newRow("all-bytes") << [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
        return b;
    }();
    QTest::newRow("over-64k") << QByteArray(200000, '\xE0');
}

void TestTextFile::readRoundTrip()
{
    QFETCH(QByteArray, bytes);
    const QString file = path(QStringLiteral("in.htm"));
    QVERIFY(textfile::writeBytes(file, bytes).ok);
    const textfile::ReadResult r = textfile::readBytes(file);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.bytes, bytes);
    const CodePage &page = *CodePage::byName(QStringLiteral("windows-1251"));
    const textfile::TextResult t = textfile::readText(file, page);
    QVERIFY(t.ok);
    // In a single-byte page each byte becomes one QChar, so equal sizes show that no line end was
    // converted and no byte dropped.
    QCOMPARE(t.text.size(), bytes.size());
    QCOMPARE(page.encode(t.text), bytes);
}

void TestTextFile::readRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "missing.htm";
    // Joined to the temporary folder, "." names the folder itself.
    QTest::newRow("directory") << ".";
}

void TestTextFile::readRefuses()
{
    QFETCH(QString, name);
    const textfile::ReadResult r = textfile::readBytes(path(name));
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(r.bytes.isEmpty());
    QVERIFY(!textfile::readText(path(name)).ok);
}

void TestTextFile::readRefusesTooLarge()
{
    const QString file = path(QStringLiteral("big.htm"));
    QVERIFY(testenv::writeAll(file, QByteArray(1001, 'a')));
    // The limit is inclusive: 1001 bytes pass with a limit of 1001 and are refused with 1000.
    QVERIFY(textfile::readBytes(file, 1001).ok);
    const textfile::ReadResult r = textfile::readBytes(file, 1000);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
}

void TestTextFile::openRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes"); // what the file holds, when it is one
    QTest::addColumn<qint64>("maxSize");
    QTest::addColumn<bool>("opens");
    QTest::newRow("regular") << "file" << QByteArray("a\r\nb") << textfile::kMaxFileSize << true;
    QTest::newRow("empty") << "file" << QByteArray() << textfile::kMaxFileSize << true;
    QTest::newRow("at-the-limit") << "file" << QByteArray(100, 'x') << qint64(100) << true;
    QTest::newRow("over-the-limit") << "file" << QByteArray(101, 'x') << qint64(100) << false;
    QTest::newRow("missing") << "missing" << QByteArray() << textfile::kMaxFileSize << false;
    QTest::newRow("directory") << "directory" << QByteArray() << textfile::kMaxFileSize << false;
    QTest::newRow("fifo-without-writer")
        << "fifo" << QByteArray() << textfile::kMaxFileSize << false;
    QTest::newRow("device") << "device" << QByteArray() << textfile::kMaxFileSize << false;
}

void TestTextFile::openRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, maxSize);
    QFETCH(bool, opens);
    // For the kind "missing" none of the branches below applies, so nothing is created at this
    // path.
    QString file = path(QStringLiteral("page.htm"));
    if (kind == QLatin1String("file"))
        QVERIFY(testenv::writeAll(file, bytes));
    else if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(file));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        file = QStringLiteral("/dev/null");

    // A FIFO with no writer would block a plain open for good: this must return at once.
    QFile f;
    const textfile::OpenResult r = textfile::openRegularFile(f, file, maxSize);
    QCOMPARE(r.ok, opens);
    // On refusal the caller's QFile has to be left closed, not opened and then reported as an
    // error.
    QCOMPARE(f.isOpen(), opens);
    // The whole-file read refuses exactly the same files, for the same reason.
    const textfile::ReadResult whole = textfile::readBytes(file, maxSize);
    QCOMPARE(whole.ok, opens);
    QCOMPARE(whole.error, r.error);
    if (opens) {
        QCOMPARE(r.size, qint64(bytes.size()));
        QVERIFY(f.isReadable() && !f.isWritable());
        // Reading everything from here also shows that the file is handed over positioned at its
        // start.
        QCOMPARE(f.readAll(), bytes);
        QCOMPARE(whole.bytes, bytes);
    } else {
        QVERIFY(!r.error.isEmpty());
    }
}

QTEST_APPLESS_MAIN(TestTextFile)
#include "test_textfile.moc"
