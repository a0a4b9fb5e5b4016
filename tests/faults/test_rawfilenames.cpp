// Pages named in an old code page (Windows-1251 or KOI8-R bytes, not UTF-8) open from the
// command line, save back under the very same name and stay in the recent list: the
// bytes on disk and the name in the folder are compared.
#include "documents/documents.h"
#include "documents/recentfiles.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/nativepath.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Works on raw bytes through POSIX calls, so no QString conversion can alter the name. A short
// write counts as failure.
bool writeRaw(const QByteArray &path, const QByteArray &bytes, mode_t mode = 0644)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close() comes first so that the descriptor is released even when the write fell short.
    return ::close(fd) == 0 && ok;
}

// A file that cannot be opened yields a marker text, so the comparison fails with a readable value
// instead of an empty one.
QByteArray readRaw(const QByteArray &path)
{
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "<cannot open>";
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, n);
    ::close(fd);
    return out;
}

/** The names in a folder as bytes, sorted. */
QList<QByteArray> listRaw(const QByteArray &dir)
{
    QList<QByteArray> names;
    if (DIR *d = ::opendir(dir.constData())) {
        while (dirent *e = ::readdir(d)) {
            // Copies the name, because a later readdir() may overwrite the entry.
            const QByteArray n(e->d_name);
            if (n != "." && n != "..")
                names << n;
        }
        ::closedir(d);
    }
    // readdir() gives no fixed order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

class TestRawFileNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openAndSaveKeepName_data();
    void openAndSaveKeepName();

private:
    // Outlives the single rows, so the settings folder stays in place for all of them, while each
    // row makes its own folder for pages.
    QTemporaryDir m_home;
};

void TestRawFileNames::initTestCase()
{
    QVERIFY(m_home.isValid());
    testenv::isolateSettings(m_home);
    qputenv("TAGLOOM_CODEPAGE", "windows-1251");
}

// No name here is valid UTF-8. The last row puts such a name under a folder that is valid UTF-8,
// so no single decoding as UTF-8 fits the whole path. An empty folder puts the page straight into
// the temporary folder.
void TestRawFileNames::openAndSaveKeepName_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("windows-1251-name")
        << QByteArray() << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2.htm");
    QTest::newRow("koi8-r-folder-and-name")
        << QByteArray("\xf3\xc1\xca\xd4") << QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4.html");
    QTest::newRow("utf-8-folder-1251-name") << QByteArray("\xd0\xa1\xd0\xb0\xd0\xb9\xd1\x82")
                                            << QByteArray("\xc3\xeb\xe0\xe2\xed\xe0\xff.htm");
}

void TestRawFileNames::openAndSaveKeepName()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QByteArray dir = QFile::encodeName(tmp.path());
    if (!folder.isEmpty()) {
        dir += '/' + folder;
        QVERIFY(::mkdir(dir.constData(), 0755) == 0);
    }
    const QByteArray path = dir + '/' + name;
    // Cyrillic content in Windows-1251: "<p>Мир</p>".
    QVERIFY(writeRaw(path, "<p>\xcc\xe8\xf0</p>", 0640));

    ScriptedDialogs dialogs;
    SettingsStore store;
    Editor editor(dialogs, store, tmp.path());
    const QString given = nativepath::fromNative(path);
    editor.documents()->OpenCommandLineFile(given);
    QCOMPARE(editor.main()->txtMain->Text(), QString::fromUtf8("<p>\xd0\x9c\xd0\xb8\xd1\x80</p>"));
    // Compared as bytes: a lossy conversion in either direction would show here.
    QCOMPARE(nativepath::toNative(editor.documents()->fileName()), path);
    QVERIFY(dialogs.asked.isEmpty());
    QVERIFY(editor.recent()->entries().contains(given));
    QAction *first = editor.recent()->item(0);
    QVERIFY(first);
    QVERIFY2(first->isVisible(), "the recent list shows the file");

    editor.main()->txtMain->SetText(QString::fromUtf8("<p>\xd0\x9c\xd0\xb8\xd1\x80!</p>"));
    QVERIFY(editor.documents()->SaveDocument());
    QVERIFY(!editor.documents()->lastWriteFailed());
    // Each Cyrillic letter, two bytes in the UTF-8 literal above, is saved as one: 11 bytes of
    // text, then CR LF because the text has no break of its own, 13 in all.
    QCOMPARE(readRaw(path), QByteArray("<p>\xcc\xe8\xf0!</p>\r\n"));
    // The same name, nothing beside it: no U+FFFD twin, no temporary file left.
    QCOMPARE(listRaw(dir), QList<QByteArray>{name});
    struct stat st;
    QVERIFY(::stat(path.constData(), &st) == 0);
    // The mask drops the file type bits. 0640 differs from writeRaw's default 0644, so a save that
    // reset the mode to that would be noticed.
    QCOMPARE(int(st.st_mode & 0777), 0640);
}

QTEST_MAIN(TestRawFileNames)
#include "test_rawfilenames.moc"
