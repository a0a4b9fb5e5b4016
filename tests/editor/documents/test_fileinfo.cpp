// The File Info report: attribute texts, counts and the report on the document's file.
#include "documents/documents.h"
#include "documents/fileinfo.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

// Checks the file report at two levels: the functions of fileinfo are called directly with bits,
// texts and paths, and the finished message is compared after ShowFileInfo() or the menu item has
// run on a document. Messages land in m_dialogs and stay there, so the cases that open a file
// clear it before they ask for the report. Date, size and attributes are expected from the file on
// disk, while the counts come from the text in the field. init() opens a fresh editor before each
// data row and cleanup() closes it; the settings folder is shared by the whole class.
class TestFileInfo : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void attributesText_data();
    void attributesText();
    void counts_data();
    void counts();
    void fileAttributesOnLinux_data();
    void fileAttributesOnLinux();

    void reportOnOpenedDocument();
    void unsavedChangesCountTextButReportDisk();
    void deletedFileGivesErrorMessage();
    void nothingAfterNew();

private:
    QString path(const QString &name) const { return m_files->path() + QLatin1Char('/') + name; }

    QTemporaryDir m_config;
};

void TestFileInfo::initTestCase()
{
    // The settings are moved to this folder before the first editor opens, so a run neither reads
    // nor changes the user's own.
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestFileInfo::init()
{
    QVERIFY(openFreshEditor());
}

void TestFileInfo::cleanup()
{
    closeEditor();
}

// The numbers are sums of single marks: 1 read-only, 2 hidden, 4 system, 32 archive. So 33 is 32 +
// 1 and gives "Read-only, Archive", with the lower mark named first.
void TestFileInfo::attributesText_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "None";
    QTest::newRow("1") << 1 << "Read-only";
    QTest::newRow("2") << 2 << "Hidden";
    QTest::newRow("3") << 3 << "Read-only, Hidden";
    QTest::newRow("4") << 4 << "System";
    QTest::newRow("5") << 5 << "Read-only, System";
    QTest::newRow("6") << 6 << "Hidden, System";
    QTest::newRow("32") << 32 << "Archive";
    QTest::newRow("33") << 33 << "Read-only, Archive";
    QTest::newRow("34") << 34 << "Hidden, Archive";
    QTest::newRow("36") << 36 << "System, Archive";
    // The text is looked up for whole values and not put together bit by bit. 7 is 1 + 2 + 4,
    // three known marks, and still gives an empty string, as do values with other bits such as 16.
    for (int n : {7, 8, 16, 35, 37, 38, 39, 64, 128})
        QTest::newRow(qPrintable(QStringLiteral("%1-not-in-table").arg(n))) << n << QString();
}

void TestFileInfo::attributesText()
{
    QFETCH(int, bits);
    QFETCH(QString, text);
    QCOMPARE(fileinfo::FileAttributesText(bits), text);
}

// Paragraphs are the CR LF pairs plus one; words are the blanks and CR LF pairs plus one. "a
// b\r\nc\r\n" has two pairs and one blank, which makes 3 and 4. Nothing is merged or trimmed, so
// two blanks in a row count twice. Empty text is the exception, with 0 for both.
void TestFileInfo::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<int>("words");
    QTest::newRow("a-b-crlf-c") << QStringLiteral("a b\r\nc") << 2 << 3;
    QTest::newRow("ends-in-crlf") << QStringLiteral("a b\r\nc\r\n") << 3 << 4;
    QTest::newRow("empty") << QString() << 0 << 0;
    QTest::newRow("two-blanks-two-breaks") << QStringLiteral("a  b") << 1 << 3;
    QTest::newRow("lone-lf-is-no-break") << QStringLiteral("a\nb") << 1 << 1;
    QTest::newRow("lone-cr-is-no-break") << QStringLiteral("a\rb") << 1 << 1;
    QTest::newRow("only-crlf") << QStringLiteral("\r\n") << 2 << 2;
}

void TestFileInfo::counts()
{
    QFETCH(QString, text);
    QFETCH(int, paragraphs);
    QFETCH(int, words);
    // QCOMPARE wants the same type on both sides, hence the conversion from the int columns.
    QCOMPARE(fileinfo::paragraphCount(text), qsizetype(paragraphs));
    QCOMPARE(fileinfo::wordCount(text), qsizetype(words));
}

void TestFileInfo::fileAttributesOnLinux_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "page.htm" << 0644 << "None";
    QTest::newRow("read-only") << "page.htm" << 0444 << "Read-only";
    // In 0464 the group may write but the owner may not, and the file still counts as read-only:
    // the owner's bit decides.
    QTest::newRow("owner-cannot-write") << "page.htm" << 0464 << "Read-only";
    // On Linux a file is hidden by the leading dot of its name, so this row changes the name and
    // not the mode.
    QTest::newRow("hidden") << ".page.htm" << 0644 << "Hidden";
    QTest::newRow("read-only-hidden") << ".page.htm" << 0400 << "Read-only, Hidden";
}

void TestFileInfo::fileAttributesOnLinux()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(QString, text);
    const QString p = path(name);
    QVERIFY(testenv::writeAll(p, "x"));
    // The mode is set after the content is written, since an ordinary user could not write to a
    // 0444 file afterwards. chmod() also sets the exact bits, whatever the umask is.
    QVERIFY(::chmod(QFile::encodeName(p).constData(), mode_t(mode)) == 0);
    // Read-only is the file's own mark, so it holds for root as well.
    QCOMPARE(fileinfo::FileAttributesText(fileinfo::fileAttributes(p)), text);
    // Giving the document a name is enough for the report; the file need not be opened.
    m_editor->documents()->setFileName(p);
    m_editor->fileInfo()->ShowFileInfo();
    QCOMPARE(m_dialogs.messages().size(), 1);
    // The line breaks on both sides pin down the whole line. Without the last one, "Read-only"
    // would also be found in "Read-only, Hidden".
    QVERIFY(m_dialogs.messages().first().contains(QStringLiteral("\r\nFile attributes: ") + text
                                                  + QStringLiteral("\r\n")));
    // A missing file gives -1, which keeps it apart from 0, a file without any marks.
    QCOMPARE(fileinfo::fileAttributes(path(QStringLiteral("absent"))), -1);
}

void TestFileInfo::reportOnOpenedDocument()
{
    const QString p = path(QStringLiteral("report.htm"));
    // Six bytes in all, CR and LF included, with one CR LF and one blank: hence size 6, 2
    // paragraphs and 3 words below.
    QVERIFY(testenv::writeAll(p, "a b\r\nc"));
    m_dialogs.files.enqueue(p);
    m_editor->documents()->OpenDocument();
    m_dialogs.clear();
    // Goes through the menu item, so its connection to the report is tested along with the text.
    m_editor->main()->menuItem(QStringLiteral("mnuFileInfo"))->trigger();
    const QFileInfo info(p);
    const QString expected =
        QStringLiteral("Last changed: ")
        + QLocale::system().toString(info.lastModified(), QLocale::ShortFormat)
        + QStringLiteral("\r\nFile size: 6 byte(s).\r\nFile attributes: None\r\n"
                         "Number of paragraphs: 2\r\nNumber of words (approx.): 3\r\n")
        // Last, the document's format: a plain ASCII file is in the default encoding.
        + QStringLiteral("Encoding: ") + encoding::defaultEncoding().displayName()
        + QStringLiteral(", line ends: CR LF\r\n");
    QCOMPARE(m_dialogs.messages(), QStringList{expected});
    QCOMPARE(m_dialogs.asked.first().buttons, Dialogs::Buttons::Ok);
    QCOMPARE(m_dialogs.asked.first().icon, Dialogs::Icon::None);
    QCOMPARE(m_dialogs.asked.first().title, QString());
}

void TestFileInfo::unsavedChangesCountTextButReportDisk()
{
    const QString p = path(QStringLiteral("disk.htm"));
    // The disk holds 10 bytes and a single word, the field will hold 13 letters and three words.
    // Each number in the report therefore shows which of the two it came from.
    QVERIFY(testenv::writeAll(p, "1234567890"));
    m_dialogs.files.enqueue(p);
    m_editor->documents()->OpenDocument();
    m_editor->main()->txtMain->SetText(QStringLiteral("one two three"));
    m_dialogs.clear();
    m_editor->fileInfo()->ShowFileInfo();
    // value(0) gives an empty string when no message came, so the checks below fail without
    // reading past the end of the list.
    const QString report = m_dialogs.messages().value(0);
    QVERIFY(report.contains(QStringLiteral("File size: 10 byte(s).\r\n")));
    QVERIFY(report.contains(QStringLiteral("Number of paragraphs: 1\r\n")));
    // Neither the file nor the text has a line break, and the report then names CR LF.
    QVERIFY2(report.endsWith(QStringLiteral("Number of words (approx.): 3\r\nEncoding: ")
                             + encoding::defaultEncoding().displayName()
                             + QStringLiteral(", line ends: CR LF\r\n")),
             qPrintable(report));
}

void TestFileInfo::deletedFileGivesErrorMessage()
{
    const QString p = path(QStringLiteral("gone.htm"));
    QVERIFY(testenv::writeAll(p, "x"));
    m_dialogs.files.enqueue(p);
    m_editor->documents()->OpenDocument();
    // The file goes only after it was opened, so the document still has a name and the report is
    // attempted.
    QVERIFY(QFile::remove(p));
    m_dialogs.clear();
    m_editor->fileInfo()->ShowFileInfo();
    QCOMPARE(m_dialogs.messages(),
             QStringList{
                 QStringLiteral("An error occured. Make sure that the necessary file exists.")});
    QCOMPARE(m_dialogs.asked.first().buttons, Dialogs::Buttons::Ok);
}

void TestFileInfo::nothingAfterNew()
{
    const QString p = path(QStringLiteral("n.htm"));
    QVERIFY(testenv::writeAll(p, "x"));
    m_dialogs.files.enqueue(p);
    m_editor->documents()->OpenDocument();
    // The text has not been changed since the open, so no save prompt gets in the way. The
    // document now has no file.
    m_editor->documents()->NewDocument();
    m_dialogs.clear();
    m_editor->main()->menuItem(QStringLiteral("mnuFileInfo"))->trigger();
    // Checks asked and not only messages(), so a dialog of another kind would be noticed too.
    QVERIFY(m_dialogs.asked.isEmpty());
}

QTEST_MAIN(TestFileInfo)
#include "test_fileinfo.moc"
