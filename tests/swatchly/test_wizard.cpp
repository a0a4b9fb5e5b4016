/*
 * Checks the colour wizard window by driving the real form through its menu actions and named
 * child widgets, while the file, colour and message dialogs are answered from queues in a
 * ScriptedDialogs object. init() builds a new form and clears the dialog log before each test
 * function or data row. Answers must be queued before the action is triggered, and a dialog that
 * finds its queue empty is cancelled. Results are read back from the page text, the clipboard, the
 * label palettes and the saved bytes, mostly against one constant start page. The temporary folder
 * lasts for the whole run, so a file saved by one test is still there for the next.
 */
#include "form2.h"
#include "wizardpage.h"

#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <memory>

using ColorResult = Dialogs::ColorResult;

namespace {
// The page of an untouched form. It has no line break after the closing tag: the clipboard gets
// exactly this text, while a saved file has one CR LF more, which the tests append themselves.
const QByteArray kStartPage = "<html>\r\n"
                              "<head>\r\n"
                              "<title></title>\r\n"
                              "</head>\r\n"
                              "<body bgcolor=#000000 text=#FFFF00 link=#80FF80 vlink=#00C000>\r\n"
                              "</body>\r\n"
                              "</html>";
}

/** The colour wizard: its page text, clipboard copy, saved file and colour choices. */
class TestWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QtTest pairs a slot ending in _data with the test of the same name: the first fills a table,
    // the second runs once for each row of it.
    void pageText_data();
    void pageText();
    void layout_data();
    void layout();
    void menus();
    void copyToClipboard();
    void saveWritesPagePlusCrLf();
    void saveInCodePage();
    void chooseColor_data();
    void chooseColor();
    void colorCancelFirstTimeIsBlack();
    void colorCancelKeepsLastChoice();
    void saveAsksBeforeReplacing_data();
    void saveAsksBeforeReplacing();
    void saveCancelWritesNothing();
    void declinedReplaceReturnsToTheFileDialog();
    void saveProposesLastName();
    void saveFailureIsSaidAloud();
    void unencodableTitleLeavesFileWhole();
    void closeBoxAnnouncesUnload();

private:
    // Searches all descendants of the form by object name and ends the run when there is none of
    // type T, so callers use the result without a null check. A control of another type under that
    // name counts as missing.
    template <typename T> T *child(const char *name)
    {
        T *w = m_form->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // The command runs inside this call, dialogs included, so scripted answers have to be queued
    // first.
    void trigger(const char *action) { child<QAction>(action)->trigger(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    // Declared after m_dialogs, so that the form is destroyed before the dialogs it was built
    // with.
    std::unique_ptr<Form2> m_form;
};

void TestWizard::initTestCase()
{
    testenv::isolateSettings(m_settings);
    // A value inherited from the shell could change the bytes that saveInCodePage expects, or make
    // the title in unencodableTitleLeavesFileWhole encodable.
    qunsetenv("TAGLOOM_CODEPAGE"); // the default code page, Windows-1251
    QVERIFY(m_dir.isValid());
}

void TestWizard::init()
{
    // Without this, count() and asked would still include the dialogs of the previous test, and
    // the indexes used below would be off.
    m_dialogs.clear();
    m_form = std::make_unique<Form2>(m_dialogs);
    // closeBoxAnnouncesUnload closes the form. With the attribute set, Qt would delete it then and
    // the unique_ptr would delete it a second time.
    m_form->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestWizard::cleanup()
{
    // Otherwise init() would build the next form while the old one still existed, since the
    // assignment there deletes the old form last.
    m_form.reset();
}

void TestWizard::pageText_data()
{
    QTest::addColumn<quint32>("bg");
    QTest::addColumn<quint32>("text");
    QTest::addColumn<quint32>("link");
    QTest::addColumn<quint32>("vlink");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    // Supplies the colours a row does not care about. These defaults have to agree with the digits
    // written out in kStartPage.
    const wizardpage::PageColors start;
    QTest::newRow("start") << start.background << start.text << start.link << start.vlink << ""
                           << QString::fromLatin1(kStartPage);
    // Puts a title and a body line into the fixed frame of the page. The title goes in as given,
    // so the rows spell out the exact text they expect.
    const auto page = [](const QString &title, const QString &body) {
        return "<html>\r\n<head>\r\n<title>" + title + "</title>\r\n</head>\r\n" + body
             + "\r\n</body>\r\n</html>";
    };
    // Red is the low byte of a colour value: 0x05 means red 5, green 0, blue 0, written as #050000
    // with its leading zeros.
    QTest::newRow("bgcolor-050000")
        << quint32(0x05) << start.text << start.link << start.vlink << ""
        << page("", "<body bgcolor=#050000 text=#FFFF00 link=#80FF80 vlink=#00C000>");
    // The bytes come out in reverse order: 0x563412 has 0x12 as red, 0x34 as green and 0x56 as
    // blue, hence #123456, and 0xFF0000 is pure blue, #0000FF.
    QTest::newRow("blue-first-in-value")
        << quint32(0xFF0000) << quint32(0x563412) << quint32(0xFFFFFF) << quint32(0) << ""
        << page("", "<body bgcolor=#0000FF text=#123456 link=#FFFFFF vlink=#000000>");
    // This row and the next expect the title exactly as typed, with no characters turned into
    // entities.
    QTest::newRow("title-with-markup")
        << start.background << start.text << start.link << start.vlink << "a < b & \"c\""
        << page("a < b & \"c\"", "<body bgcolor=#000000 text=#FFFF00 link=#80FF80 vlink=#00C000>");
    QTest::newRow("title-closing-tag")
        << start.background << start.text << start.link << start.vlink << "</title>x"
        << page("</title>x", "<body bgcolor=#000000 text=#FFFF00 link=#80FF80 vlink=#00C000>");
}

// Calls the page builder directly, so a failure here points at the text itself and not at the form
// or its menus.
void TestWizard::pageText()
{
    QFETCH(quint32, bg);
    QFETCH(quint32, text);
    QFETCH(quint32, link);
    QFETCH(quint32, vlink);
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QCOMPARE(wizardpage::buildPageText({bg, text, link, vlink}, title), expected);
}

// Places are relative to the parent widget. Text1 is a line edit, so its caption column is not
// compared: layout() reads captions from labels only.
void TestWizard::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Label1") << "Label1" << QRect(8, 8, 225, 161) << "";
    QTest::newRow("Label2") << "Label2" << QRect(24, 24, 193, 33) << "Simple Text";
    QTest::newRow("Label3") << "Label3" << QRect(80, 72, 89, 25) << "Link";
    QTest::newRow("Label4") << "Label4" << QRect(40, 120, 161, 41) << "Visited link";
    QTest::newRow("Label5") << "Label5" << QRect(8, 176, 65, 17) << "Page title:";
    QTest::newRow("Text1") << "Text1" << QRect(72, 176, 161, 19) << "";
}

void TestWizard::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Color Wizard"));
    QCOMPARE(m_form->centralWidget()->size(), QSize(241, 198));
    // Equal limits mean that the user cannot resize the window.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    // Looked up as a plain QWidget because the rows mix labels and a line edit. child() would end
    // the whole run on a missing name, while this fails just one row.
    auto *w = m_form->findChild<QWidget *>(name);
    QVERIFY(w);
    QCOMPARE(w->geometry(), place);
    if (auto *l = qobject_cast<QLabel *>(w))
        QCOMPARE(l->text(), caption);
}

void TestWizard::menus()
{
    const QList<QAction *> top = m_form->menuBar()->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top.at(0)->text(), QStringLiteral("File"));
    QCOMPARE(top.at(1)->text(), QStringLiteral("Color"));
    QStringList file, color;
    // Each entry becomes "text/objectName", with "-" as the text of a separator, so one list
    // comparison covers order, captions and the names that trigger() relies on.
    for (QAction *a : top.at(0)->menu()->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : a->text()) + "/" + a->objectName();
    for (QAction *a : top.at(1)->menu()->actions())
        color << a->text() + "/" + a->objectName();
    QCOMPARE(file, QStringList({"Save.../mnuSave", "Copy to clipboard/mnuBuffer", "-/Sep",
                                "Exit/mnuExit"}));
    QCOMPARE(color, QStringList({"Background/mnuFon", "Text/mnuText", "Link/mnuLink",
                                 "Visited link/mnuVlink"}));
}

void TestWizard::copyToClipboard()
{
    // A known text goes in first, so the check cannot pass on a page that an earlier test left on
    // the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    trigger("mnuBuffer");
    const QString copied = QGuiApplication::clipboard()->text();
    QCOMPARE(copied, QString::fromLatin1(kStartPage));
    QVERIFY(copied.endsWith(QLatin1String("</html>")));
}

void TestWizard::saveWritesPagePlusCrLf()
{
    // The name has to be new in the shared folder: an existing file would bring up the replace
    // question and the message count would not be 0.
    const QString file = path("page.htm");
    m_dialogs.files.enqueue(file);
    trigger("mnuSave");
    QCOMPARE(testenv::readAll(file), kStartPage + "\r\n");
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::Message), 0); // new file: no question
}

void TestWizard::saveInCodePage()
{
    child<QLineEdit>("Text1")->setText(QString::fromUtf8("Цвет <1>"));
    const QString file = path("cyrillic.htm");
    m_dialogs.files.enqueue(file);
    trigger("mnuSave");
    const QByteArray bytes = testenv::readAll(file);
    // Windows-1251 has one byte for each letter: D6 E2 E5 F2 are the four letters of the word,
    // which would take eight bytes in UTF-8. The space after \xF2 also ends the escape, which
    // would take in any hex digits that followed.
    QVERIFY(bytes.contains("<title>\xD6\xE2\xE5\xF2 <1></title>\r\n"));
    QVERIFY(bytes.endsWith("</html>\r\n"));
}

// Each row changes one colour and leaves the other three at their start values, so a menu item
// that wrote to the wrong attribute would show up in line5.
void TestWizard::chooseColor_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<QString>("line5");
    QTest::newRow("background-050000")
        << "mnuFon" << QColor(5, 0, 0)
        << "<body bgcolor=#050000 text=#FFFF00 link=#80FF80 vlink=#00C000>";
    QTest::newRow("text") << "mnuText" << QColor(18, 52, 86)
                          << "<body bgcolor=#000000 text=#123456 link=#80FF80 vlink=#00C000>";
    QTest::newRow("link") << "mnuLink" << QColor(255, 255, 255)
                          << "<body bgcolor=#000000 text=#FFFF00 link=#FFFFFF vlink=#00C000>";
    QTest::newRow("vlink") << "mnuVlink" << QColor(0, 0, 255)
                           << "<body bgcolor=#000000 text=#FFFF00 link=#80FF80 vlink=#0000FF>";
}

void TestWizard::chooseColor()
{
    QFETCH(QString, item);
    QFETCH(QColor, chosen);
    QFETCH(QString, line5);
    m_dialogs.colors.enqueue(ColorResult{true, chosen});
    // The byte array is a temporary that lives until the end of this statement, so the pointer
    // stays valid while the action runs.
    trigger(item.toLatin1().constData());
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::Color), 1);
    QVERIFY(m_dialogs.asked.constFirst().fullOpen);
    // Index 4 is the body line, after the html, head, title and closing head lines.
    QCOMPARE(m_form->pageText().split("\r\n").at(4), line5);
    // The preview shows the colour.
    if (item == "mnuFon")
        QCOMPARE(child<QLabel>("Label1")->palette().color(QPalette::Window), chosen);
    else {
        // The background is the fill colour of Label1, but the other three choices colour the text
        // of their own label, hence the different palette role.
        const char *label = item == "mnuText" ? "Label2" : item == "mnuLink" ? "Label3" : "Label4";
        QCOMPARE(child<QLabel>(label)->palette().color(QPalette::WindowText), chosen);
    }
    // A saved page carries it too.
    const QString file = path("chosen-" + item + ".htm");
    // The item's name is part of the file name, so each row writes a new file and no replace
    // question comes up.
    m_dialogs.files.enqueue(file);
    trigger("mnuSave");
    QVERIFY(testenv::readAll(file).contains(line5.toLatin1() + "\r\n"));
}

// Cancelling still changes the colour: the text goes from the start value #FFFF00 to black,
// because the last choice is applied and black stands in while there is none.
void TestWizard::colorCancelFirstTimeIsBlack()
{
    trigger("mnuText"); // the scripted dialog cancels
    QCOMPARE(m_dialogs.asked.constFirst().initial, QColor(Qt::black));
    QCOMPARE(child<QLabel>("Label2")->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(m_form->pageText().contains(QLatin1String(" text=#000000 ")));
}

// The last choice belongs to the form and not to a menu item: 18, 52, 86 picked for the background
// is 12, 34, 56 in hex, and the cancelled dialog gives the same #123456 to visited links.
void TestWizard::colorCancelKeepsLastChoice()
{
    m_dialogs.colors.enqueue(ColorResult{true, QColor(18, 52, 86)});
    trigger("mnuFon");
    trigger("mnuVlink"); // cancelled: the last colour chosen in the dialog
    QVERIFY(m_form->pageText().contains(QLatin1String("bgcolor=#123456 ")));
    QVERIFY(m_form->pageText().contains(QLatin1String(" vlink=#123456>")));
}

void TestWizard::saveAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("declined") << int(Dialogs::Answer::No) << false;
    QTest::newRow("accepted") << int(Dialogs::Answer::Yes) << true;
}

void TestWizard::saveAsksBeforeReplacing()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    // The answer's number in the name gives each row a file of its own.
    const QString file = path(QStringLiteral("existing-%1.htm").arg(answer));
    const QByteArray old = "old content\r\n";
    QVERIFY(testenv::writeAll(file, old));
    m_dialogs.files.enqueue(file);
    m_dialogs.answers.enqueue(Dialogs::Answer(answer));
    trigger("mnuSave");
    // The log holds the save dialog at 0 and the question at 1. After No, a second save dialog
    // follows at 2, finds no name queued and cancels, so there is still just one question.
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::Message), 1);
    // (After No the file dialog comes back, so the question is not the last thing asked.)
    const ScriptedDialogs::Asked &q = m_dialogs.asked.at(1);
    QCOMPARE(q.kind, ScriptedDialogs::Kind::Message);
    QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
    QVERIFY(q.text.contains(file));
    QCOMPARE(testenv::readAll(file), replaced ? kStartPage + "\r\n" : old);
    QVERIFY(m_form->isVisible());
}

void TestWizard::declinedReplaceReturnsToTheFileDialog()
{
    const QString file = path(QStringLiteral("taken.htm"));
    const QString other = path(QStringLiteral("other.htm"));
    const QByteArray old = "old content\r\n";
    QVERIFY(testenv::writeAll(file, old));
    // No, then another name in the dialog that comes back: the page goes there.
    m_dialogs.files.enqueue(file);
    m_dialogs.files.enqueue(other);
    m_dialogs.answers.enqueue(Dialogs::Answer::No);
    trigger("mnuSave");
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::SaveFile), 2);
    // The log reads save dialog, question, save dialog, and the last of these opens with the name
    // that was just declined.
    QCOMPARE(m_dialogs.asked.at(2).file.startName, file);
    QCOMPARE(testenv::readAll(file), old);
    QCOMPARE(testenv::readAll(other), kStartPage + "\r\n");
    // No, then Cancel: nothing is written, and the next save proposes the last saved name.
    m_dialogs.clear();
    m_dialogs.files.enqueue(file);
    m_dialogs.answers.enqueue(Dialogs::Answer::No);
    // One name is queued, so the save dialog that comes back after No is cancelled.
    trigger("mnuSave");
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::SaveFile), 2);
    QCOMPARE(testenv::readAll(file), old);
    trigger("mnuSave");
    QCOMPARE(m_dialogs.asked.last().file.startName, other);
    QVERIFY(m_form->isVisible());
}

void TestWizard::saveCancelWritesNothing()
{
    trigger("mnuSave"); // the scripted dialog cancels
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::SaveFile), 1);
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::Message), 0);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).filter("cancel"),
             QStringList());
}

void TestWizard::saveProposesLastName()
{
    const QString file = path("named.htm");
    m_dialogs.files.enqueue(file);
    trigger("mnuSave");
    trigger("mnuSave"); // cancelled
    trigger("mnuSave");
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::SaveFile), 3);
    // The first dialog has no name to propose. After the save, the second and third both offer it,
    // so the cancelled second dialog did not make the form forget it.
    QCOMPARE(m_dialogs.asked.at(0).file.startName, QString());
    QCOMPARE(m_dialogs.asked.at(0).file.filters, QStringList());
    QCOMPARE(m_dialogs.asked.at(1).file.startName, file);
    QCOMPARE(m_dialogs.asked.at(2).file.startName, file);
}

void TestWizard::saveFailureIsSaidAloud()
{
    // The missing folder makes the write fail, and as the file itself does not exist either, no
    // replace question comes up: the failure is the only message.
    const QString file = path("no-such-folder/page.htm");
    m_dialogs.files.enqueue(file);
    trigger("mnuSave");
    // The failure names the file and the reason.
    QCOMPARE(m_dialogs.messages(),
             QStringList{QStringLiteral("Could not save %1: No such file or directory").arg(file)});
    QCOMPARE(m_dialogs.asked.last().icon, Dialogs::Icon::Warning);
    QVERIFY(!QFile::exists(file));
    QVERIFY(m_form->isVisible());
    // The wizard goes on as before.
    trigger("mnuBuffer");
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(kStartPage));
}

void TestWizard::unencodableTitleLeavesFileWhole()
{
    // A title the code page cannot hold fails the write; the old file stays as it was.
    const QString file = path("whole.htm");
    const QByteArray old = "keep me\r\n";
    QVERIFY(testenv::writeAll(file, old));
    // A Chinese character, which has no place in Windows-1251.
    child<QLineEdit>("Text1")->setText(QString::fromUtf8("\u4E2D"));
    m_dialogs.files.enqueue(file);
    m_dialogs.answers.enqueue(Dialogs::Answer::Yes);
    trigger("mnuSave");
    // The replace question, then the failure naming the character.
    QCOMPARE(m_dialogs.count(ScriptedDialogs::Kind::Message), 2);
    QVERIFY(m_dialogs.messages().last().startsWith(QStringLiteral("Could not save ") + file));
    // The user agreed to the replacement and yet the old bytes must remain, so a save may not
    // empty the file before the whole page has been encoded.
    QCOMPARE(testenv::readAll(file), old);
}

void TestWizard::closeBoxAnnouncesUnload()
{
    QSignalSpy unloaded(m_form.get(), &Form2::unloaded);
    // close() returns true only if the form accepts the close event. The form still exists
    // afterwards, so the spy can be read.
    QVERIFY(m_form->close());
    QCOMPARE(unloaded.count(), 1);
}

// Makes the application object that widgets need before the tests run. The moc file is included
// below because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestWizard)
#include "test_wizard.moc"
