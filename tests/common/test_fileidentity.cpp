/*
 * Checks that an identity taken while a file is read can later tell whether its path still leads
 * to the same unaltered file. The table-driven test reads a small file directly or through a
 * symbolic link, disturbs it in one way, then compares the verdict of checkFileIdentity. Further
 * tests follow the identity through a save, a document with no earlier read and a failed read.
 * QtTest calls init() before each data row, so no row sees another's files.
 */
#include "common/fileidentity.h"
#include "common/textfile.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Lets the enum travel as a QVariant, which the test table's FileChange column needs.
Q_DECLARE_METATYPE(FileChange)

namespace {

// An old modification time, so that any later write or touch shows although the
// kernel's clock for file times is coarse.
bool ageFile(const QString &path)
{
    // The first entry is the access time, the second the modification time.
    const struct timespec times[2] = {{946684800, 123456789}, {946684800, 123456789}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW)
        == 0;
}

// Another program writing into the same file (same inode), as many bytes as there were.
bool secondWriter(const QString &path, const QByteArray &bytes)
{
    // Without O_TRUNC or O_CREAT the inode stays the same, and a missing file is an error instead
    // of being made.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close() comes first in the condition so that the descriptor is released even after a failed
    // or short write.
    return ::close(fd) == 0 && ok;
}

} // namespace

class TestFileIdentity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void changeSinceRead_data();
    void changeSinceRead();
    void ownSaveLeavesItUnchanged_data();
    void ownSaveLeavesItUnchanged();
    void neverReadDocument();
    void questionText();

private:
    // Assigning a new directory in init() destroys the previous one, which deletes its files too.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestFileIdentity::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileIdentity::changeSinceRead_data()
{
    // viaLink chooses the name the document is opened by; action must match a branch in
    // changeSinceRead(), since an unknown word would silently do nothing, as "none" does.
    QTest::addColumn<bool>("viaLink");
    QTest::addColumn<QString>("action");
    QTest::addColumn<FileChange>("expected");
    QTest::newRow("untouched") << false << "none" << FileChange::Unchanged;
    QTest::newRow("second-writer-same-size") << false << "write" << FileChange::Changed;
    QTest::newRow("grown") << false << "append" << FileChange::Changed;
    QTest::newRow("touched-same-size") << false << "touch" << FileChange::Changed;
    QTest::newRow("replaced-by-rename") << false << "rename" << FileChange::Replaced;
    QTest::newRow("symlink-swapped-in") << false << "link" << FileChange::BecameLink;
    QTest::newRow("deleted") << false << "delete" << FileChange::Deleted;
    QTest::newRow("link-untouched") << true << "none" << FileChange::Unchanged;
    QTest::newRow("link-target-written") << true << "write" << FileChange::Changed;
    QTest::newRow("link-retargeted") << true << "retarget" << FileChange::Replaced;
    // The two directions differ: a plain file that turns into a link is BecameLink, a link that
    // turns into a plain file is Replaced.
    QTest::newRow("link-made-plain-file") << true << "unlink-and-write" << FileChange::Replaced;
    QTest::newRow("link-target-deleted") << true << "delete-target" << FileChange::Deleted;
}

void TestFileIdentity::changeSinceRead()
{
    QFETCH(bool, viaLink);
    QFETCH(QString, action);
    QFETCH(FileChange, expected);
    const QString real = path(QStringLiteral("page.htm"));
    const QString other = path(QStringLiteral("other.htm"));
    const QString opened = viaLink ? path(QStringLiteral("link.htm")) : real;
    const QByteArray bytes("<p>old</p>\r\n");
    QVERIFY(testenv::writeAll(real, bytes));
    QVERIFY(testenv::writeAll(other, "<p>other</p>\r\n"));
    // Must come before the read, so that the identity records the old time and a later touch
    // differs from it.
    QVERIFY(ageFile(real));
    if (viaLink)
        QVERIFY(QFile::link(real, opened));

    FileIdentity id;
    const textfile::ReadResult r = textfile::readBytesWithIdentity(opened, &id);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.bytes, bytes);
    QVERIFY(id.valid);
    // wasLink describes the name that was opened, while size belongs to the file it leads to: 12
    // bytes here, with or without the link.
    QCOMPARE(id.wasLink, viaLink);
    QCOMPARE(id.size, qint64(bytes.size()));

    if (action == QLatin1String("write")) {
        QVERIFY(secondWriter(real, "<p>new</p>\r\n\r\n"));
    } else if (action == QLatin1String("append")) {
        // The QFile is buffered; leaving this branch closes it, so the four bytes reach the disk
        // before the check below.
        QFile f(real);
        QVERIFY(f.open(QIODevice::Append));
        QCOMPARE(f.write("more"), qint64(4));
    } else if (action == QLatin1String("touch")) {
        // A null times pointer sets both times to now. Contents, size and inode stay, so the times
        // alone must give the change away.
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(real).constData(), nullptr, 0), 0);
    } else if (action == QLatin1String("rename")) {
        // The new file holds the same bytes, so comparing contents or size would miss the swap.
        QVERIFY(testenv::writeAll(path(QStringLiteral("fresh.tmp")), bytes));
        QCOMPARE(::rename(QFile::encodeName(path(QStringLiteral("fresh.tmp"))).constData(),
                          QFile::encodeName(real).constData()),
                 0);
    } else if (action == QLatin1String("link")) {
        // The name has to be free first, because QFile::link does not overwrite an existing file.
        QVERIFY(QFile::remove(real));
        QVERIFY(QFile::link(other, real));
    } else if (action == QLatin1String("delete")) {
        QVERIFY(QFile::remove(real));
    } else if (action == QLatin1String("retarget")) {
        // Removing a link leaves its target alone: page.htm still exists, but the opened name now
        // leads to other.htm.
        QVERIFY(QFile::remove(opened));
        QVERIFY(QFile::link(other, opened));
    } else if (action == QLatin1String("unlink-and-write")) {
        QVERIFY(QFile::remove(opened));
        QVERIFY(testenv::writeAll(opened, bytes));
    } else if (action == QLatin1String("delete-target")) {
        // The link itself remains and dangles; that counts as Deleted, as if the plain file had
        // gone.
        QVERIFY(QFile::remove(real));
    }
    QCOMPARE(checkFileIdentity(id, opened), expected);
}

void TestFileIdentity::ownSaveLeavesItUnchanged_data()
{
    QTest::addColumn<bool>("viaLink");
    QTest::newRow("plain") << false;
    QTest::newRow("through-link") << true;
}

// The identity a save hands back is the file it wrote: the next save does not ask.
void TestFileIdentity::ownSaveLeavesItUnchanged()
{
    QFETCH(bool, viaLink);
    const QString real = path(QStringLiteral("page.htm"));
    const QString opened = viaLink ? path(QStringLiteral("link.htm")) : real;
    QVERIFY(testenv::writeAll(real, "old"));
    if (viaLink)
        QVERIFY(QFile::link(real, opened));
    FileIdentity id;
    QVERIFY(textfile::readBytesWithIdentity(opened, &id).ok);
    textfile::WriteOptions options;
    // Hands the save the identity from the read, as an editor would when saving a document it had
    // opened.
    options.openedAs = &id;
    const textfile::WriteResult w = textfile::writeBytes(opened, "new text", options);
    QVERIFY2(w.ok, qPrintable(w.message));
    QCOMPARE(checkFileIdentity(w.identity, opened), FileChange::Unchanged);
    // Saving through a link must leave the name a link, not put a plain file in its place.
    QCOMPARE(w.identity.wasLink, viaLink);
    QCOMPARE(w.identity.size, qint64(8));
    // The identity from before the save is stale now, so a caller has to go on with w.identity or
    // its own save would look like someone else's.
    QCOMPARE(checkFileIdentity(id, opened), FileChange::Replaced);
}

// A document that was never read has nothing to protect until a file appears at its name.
void TestFileIdentity::neverReadDocument()
{
    const QString file = path(QStringLiteral("new.htm"));
    QCOMPARE(checkFileIdentity(FileIdentity(), file), FileChange::Unchanged);
    QVERIFY(testenv::writeAll(file, "someone else's"));
    QCOMPARE(checkFileIdentity(FileIdentity(), file), FileChange::Replaced);
    // A failed read must not leave an identity that passes for a real one.
    FileIdentity none;
    QVERIFY(!textfile::readBytesWithIdentity(path(QStringLiteral("missing.htm")), &none).ok);
    QVERIFY(!none.valid);
}

void TestFileIdentity::questionText()
{
    // Pins the exact wording, so a change to the constant has to be made here as well.
    QCOMPARE(QString::fromLatin1(kChangedOnDiskQuestion),
             QStringLiteral("The file was changed on disk since it was opened. Overwrite it?"));
}

QTEST_APPLESS_MAIN(TestFileIdentity)
#include "test_fileidentity.moc"
