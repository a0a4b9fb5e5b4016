// Check Page, the results pane, F8 and printing driven through CheckCommands on a real
// text field in a main window, with the designed undo records beside it.
#include "check/checkcommands.h"
#include "check/fieldprinter.h"
#include "check/resultspane.h"
#include "check/spellmarker.h"
#include "search/frmadvancedfind.h"
#include "shell/undoredo.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/testenv.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Drives CheckCommands the way a user would, through menu actions, shortcuts and rows of the
// results pane, and reads the outcome from the caret, the pane and the signals. Each test gets a
// new window, field, settings store and commands object from init(), with kPage as the text.
// Checks finish asynchronously, so a test sets a spy on the checked signal before starting one and
// waits on it. Printing and preview go through replaceable hooks, which keeps dialogs out of the
// run.
const QString kPage = QStringLiteral("<!DOCTYPE html>\r\n<html><head><title>t</title></head>\r\n"
                                     "<body>\r\n<p>Текст <b>жирный</p>\r\n"
                                     "<p>two <i>x</p>\r\n</body></html>\r\n");

} // namespace

// QtTest finds the tests by their being private slots; makeCommands() is an ordinary private
// method so that it is not run as one.
class TestCheckCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test, and before each row of a data-driven one, so a language set for one
    // row does not reach the next.
    void init();
    void cleanup();

    void menuItemsAsDesigned();
    void switchesAreRemembered();
    void checkListsProblemsAndPutsTheCaretOnTheFirst();
    void paneSpeaksTheInterfaceLanguage_data();
    void paneSpeaksTheInterfaceLanguage();
    void checkChangesNoByteAndLeavesUndo();
    void enterOnARowJumpsThere();
    void nextAndPreviousStepThroughAnyResults();
    void otherFilesAskToBeOpened();
    void findAllFillsThePane();
    void checkAsYouTypeRechecksAfterAPause();
    void largePageLeavesTheWindowAnswering();
    void longCheckShowsProgressAndCancels();
    void printsToPdfWithAHeader();
    void previewPaintsThePages();
    void cancelledPrintPrintsNothing();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QMainWindow> m_window;
    // The field and both menus belong to the window, so these pointers are valid only from init()
    // to cleanup().
    TextField *m_field = nullptr;
    QMenu *m_file = nullptr;
    QMenu *m_tools = nullptr;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<CheckCommands> m_commands;

    // Builds the commands over the present window and settings, and can be called again within a
    // test to imitate a restart of the program.
    void makeCommands()
    {
        // The old commands go first: plain assignment would build the new object while the old one
        // lives, with two sets of actions claiming F7 and F8 in one window.
        m_commands.reset();
        m_commands = std::make_unique<CheckCommands>(*m_window, *m_settings);
        // Without clearing, a second call would leave a second Exit item in the File menu.
        m_tools->clear();
        m_file->clear();
        m_commands->addToolsItems(m_tools);
        QAction *exit = m_file->addAction(QStringLiteral("E&xit"));
        // Exit has to exist already, since the print items are placed before it.
        m_commands->addPrintItems(m_file, exit);
        m_commands->setField(m_field);
    }
};

// Runs once, ahead of the first init(), which deletes the settings file; the isolation has to be
// in place by then.
void TestCheckCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    testenv::isolateSettings(m_dir);
}

void TestCheckCommands::init()
{
    // Removed before the store is made, so that a switch saved by one test is not found by the
    // next.
    QFile::remove(SettingsStore::filePath(QStringLiteral("Tagloom")));
    m_window = std::make_unique<QMainWindow>();
    m_field = new TextField(m_window.get());
    m_window->setCentralWidget(m_field);
    m_file = m_window->menuBar()->addMenu(QStringLiteral("&File"));
    m_tools = m_window->menuBar()->addMenu(QStringLiteral("&Tools"));
    m_settings = std::make_unique<SettingsStore>();
    makeCommands();
    m_field->SetText(kPage);
    m_window->resize(800, 600);
    m_window->show();
    // Shortcuts and focus need a window that is really on the screen, so the tests do not begin
    // until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_field->setFocus();
}

void TestCheckCommands::cleanup()
{
    // The commands were built on a reference to the window and must go before it does.
    m_commands.reset();
    m_window.reset();
}

void TestCheckCommands::menuItemsAsDesigned()
{
    QAction *check = m_commands->action(QStringLiteral("mnuToolsCheckPage"));
    QVERIFY(check);
    QCOMPARE(check->text(), QStringLiteral("Check &Page"));
    QCOMPARE(check->shortcut(), QKeySequence(Qt::Key_F7));
    QVERIFY(m_tools->actions().contains(check));
    QAction *asYouType = m_commands->action(QStringLiteral("mnuToolsCheckAsIType"));
    // Both as-you-type switches start off, because init() has removed the saved settings.
    QVERIFY(asYouType->isCheckable() && !asYouType->isChecked());
    QMenu *spelling = m_tools->findChild<QMenu *>(QStringLiteral("mnuToolsSpelling"));
    QVERIFY(spelling);
    QAction *spellAsYouType = m_commands->action(QStringLiteral("mnuToolsSpellingAsIType"));
    QCOMPARE(spellAsYouType->text(), QStringLiteral("Check Spelling as I Type"));
    QVERIFY(spellAsYouType->isCheckable() && !spellAsYouType->isChecked());
    QVERIFY(spelling->actions().contains(spellAsYouType));
    QCOMPARE(m_commands->action(QStringLiteral("mnuToolsSpellingCheck"))->text(),
             QStringLiteral("Check Spelling"));
    // The dictionaries are installed here: the menu has no "none installed" line.
    QVERIFY(!m_commands->action(QStringLiteral("mnuToolsSpellingNone")));

    QAction *print = m_commands->action(QStringLiteral("mnuFilePrint"));
    QCOMPARE(print->text(), QStringLiteral("&Print..."));
    QCOMPARE(print->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    // The whole File menu in order: print, preview, a separator, then the Exit item that was there
    // first.
    const QList<QAction *> file = m_file->actions();
    QCOMPARE(file.size(), 4);
    QCOMPARE(file[0], print);
    QCOMPARE(file[1], m_commands->action(QStringLiteral("mnuFilePrintPreview")));
    QVERIFY(file[2]->isSeparator());
    QCOMPARE(file[3]->text(), QStringLiteral("E&xit"));
    QCOMPARE(m_commands->action(QStringLiteral("mnuNextResult"))->shortcut(),
             QKeySequence(Qt::Key_F8));
    QCOMPARE(m_commands->action(QStringLiteral("mnuPreviousResult"))->shortcut(),
             QKeySequence(Qt::SHIFT | Qt::Key_F8));
    // The pane does not exist until it is first shown.
    QVERIFY(!m_commands->hasPane());
    QVERIFY(!m_window->findChild<ResultsPane *>());
}

// Turns both switches on, then rebuilds the store and the commands, so a switch found on
// afterwards must have come from what was saved.
void TestCheckCommands::switchesAreRemembered()
{
    m_commands->action(QStringLiteral("mnuToolsCheckAsIType"))->setChecked(true);
    m_commands->action(QStringLiteral("mnuToolsSpellingAsIType"))->setChecked(true);
    QCOMPARE(m_settings->ReadSetting(QStringLiteral("Tagloom"), QStringLiteral("Check"),
                                     QStringLiteral("CheckAsIType"), QString()),
             QStringLiteral("1"));
    // The store is replaced as well as the commands, so values held by the old object cannot make
    // the test pass.
    m_settings = std::make_unique<SettingsStore>();
    makeCommands();
    QVERIFY(m_commands->action(QStringLiteral("mnuToolsCheckAsIType"))->isChecked());
    QVERIFY(m_commands->action(QStringLiteral("mnuToolsSpellingAsIType"))->isChecked());
    QVERIFY(m_commands->spellMarker().asYouType());
}

void TestCheckCommands::checkListsProblemsAndPutsTheCaretOnTheFirst()
{
    QSignalSpy checked(m_commands.get(), &CheckCommands::checked);
    // The key goes to the window, not to a method, so this also proves that the F7 shortcut is
    // live.
    QTest::keyClick(m_window.get(), Qt::Key_F7);
    // The wait ends as soon as the signal comes; ten seconds is only the limit.
    QVERIFY(checked.wait(10000));
    // The unclosed <b> also runs on into the next paragraph, as tidy sees it.
    QCOMPARE(checked.at(0).at(0).toInt(), 3);
    ResultsPane *pane = m_window->findChild<ResultsPane *>();
    QVERIFY(pane && pane->isVisible());
    QCOMPARE(pane->entries().size(), 3);
    QCOMPARE(pane->entries()[0].line, 4);
    QCOMPARE(pane->entries()[0].column, 10); // <b> after "<p>Текст ": characters, not bytes
    QCOMPARE(pane->entries()[0].severity, QStringLiteral("Warning"));
    QCOMPARE(pane->entries()[2].line, 5);
    QCOMPARE(pane->entries()[2].column, 8);
    QCOMPARE(pane->lstResults->topLevelItemCount(), 3);
    QCOMPARE(pane->lstResults->topLevelItem(0)->text(2), QStringLiteral("4"));
    // The caret on the first problem, the focus still in the text.
    const qsizetype expected = kPage.indexOf(QStringLiteral("<b>"));
    QCOMPARE(m_field->SelStart(), expected);
    QCOMPARE(QApplication::focusWidget(), m_field);
    // The place is marked in the text.
    QVERIFY(m_field->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                   CheckCommands::kProblemIndicator,
                                   long(m_field->positionFromOffset(expected)))
            != 0);
}

void TestCheckCommands::paneSpeaksTheInterfaceLanguage_data()
{
    QTest::addColumn<int>("russian"); // -1: left as the interface (no catalogue here)
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("message");

    QTest::newRow("as-the-interface") << -1 << "Warning"
                                      << "missing </b> before </p>";
    QTest::newRow("english") << 0 << "Warning"
                             << "missing </b> before </p>";
    QTest::newRow("russian") << 1 << QStringLiteral("Предупреждение")
                             << QStringLiteral("нет </b> перед </p>");
}

// Checks the same page under each language setting and compares the first entry both in the pane's
// data and in the row drawn from it.
void TestCheckCommands::paneSpeaksTheInterfaceLanguage()
{
    QFETCH(int, russian);
    QFETCH(QString, severity);
    QFETCH(QString, message);
    // The row with -1 makes no call at all, so it tests the default and not an explicit choice of
    // English.
    if (russian >= 0)
        m_commands->setRussianMessages(russian == 1);
    QSignalSpy checked(m_commands.get(), &CheckCommands::checked);
    m_commands->CheckPage();
    QVERIFY(checked.wait(10000));
    ResultsPane *pane = m_window->findChild<ResultsPane *>();
    QVERIFY(pane && !pane->entries().isEmpty());
    QCOMPARE(pane->entries()[0].severity, severity);
    QCOMPARE(pane->entries()[0].text, message);
    QCOMPARE(pane->lstResults->topLevelItem(0)->text(4), message);
    // The problems keep tidy's English and key whatever the pane shows.
    QCOMPARE(m_commands->problems()[0].message, QStringLiteral("missing </b> before </p>"));
    QCOMPARE(m_commands->problems()[0].id, QStringLiteral("MISSING_ENDTAG_BEFORE"));
}

// Records the text and the undo state after one edit, runs a check, and expects all of it
// unchanged.
void TestCheckCommands::checkChangesNoByteAndLeavesUndo()
{
    QAction undoItem;
    QAction redoItem;
    // The two actions are declared first so that they outlive the undo object holding their
    // addresses.
    UndoRedo undo(*m_field, &undoItem, &redoItem, nullptr);
    connect(m_field, &TextField::changed, &undo, &UndoRedo::RecordUndo);
    m_field->SetSelStart(0);
    m_field->SetSelText(QStringLiteral("<!-- typed -->"));
    const QByteArray before = m_field->TextUtf8();
    const QString previous = undo.previousText();
    const quint64 changes = undo.changeCount();
    // Set up after the typing, so that it counts only changes made by the check.
    QSignalSpy changed(m_field, &TextField::changed);
    QSignalSpy checked(m_commands.get(), &CheckCommands::checked);
    m_commands->CheckPage();
    QVERIFY(checked.wait(10000));
    QCOMPARE(m_field->TextUtf8(), before);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(undo.changeCount(), changes);
    QCOMPARE(undo.previousText(), previous);
    QVERIFY(undoItem.isEnabled());
    // One Undo still takes back the typing, and only that.
    undo.UndoChange();
    QCOMPARE(m_field->Text(), kPage);
}

// Activates the third row from the keyboard and expects the caret on its problem and the focus
// back in the text.
void TestCheckCommands::enterOnARowJumpsThere()
{
    QSignalSpy checked(m_commands.get(), &CheckCommands::checked);
    m_commands->CheckPage();
    QVERIFY(checked.wait(10000));
    ResultsPane *pane = m_commands->pane();
    // The check itself has moved the caret to the first problem; going back to 0 makes the jump
    // plain to see.
    m_field->SetSelStart(0);
    pane->lstResults->setFocus();
    pane->lstResults->setCurrentItem(pane->lstResults->topLevelItem(2));
    QTest::keyClick(pane->lstResults, Qt::Key_Return);
    QCOMPARE(m_field->SelStart(), kPage.indexOf(QStringLiteral("<i>")));
    QCOMPARE(pane->currentIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), m_field);
}

// Fills the pane with made-up entries, without any check, to show that F8 works on whatever the
// pane lists. Their file name is empty, which is taken as the page in the field.
void TestCheckCommands::nextAndPreviousStepThroughAnyResults()
{
    m_commands->showResults(QStringLiteral("Find All: 3 hits"),
                            {{QString(), QString(), 1, 3, QStringLiteral("a")},
                             {QString(), QString(), 4, 1, QStringLiteral("b")},
                             {QString(), QString(), 5, 4, QStringLiteral("c")}});
    ResultsPane *pane = m_commands->pane();
    QVERIFY(pane->isVisible());
    QSignalSpy jumps(pane, &ResultsPane::jump);
    // Turns the caret's character offset into a byte position for Scintilla, then its zero-based
    // line into the one-based number that the entries use.
    auto caretLine = [this] {
        return int(m_field->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                          long(m_field->positionFromOffset(m_field->SelStart()))))
             + 1;
    };
    // Nothing is current in a newly filled list, so the first F8 goes to entry 0 and does not skip
    // it.
    QTest::keyClick(m_window.get(), Qt::Key_F8);
    QCOMPARE(pane->currentIndex(), 0);
    QCOMPARE(caretLine(), 1);
    QCOMPARE(m_field->SelStart(), 2);
    QTest::keyClick(m_window.get(), Qt::Key_F8);
    QTest::keyClick(m_window.get(), Qt::Key_F8);
    QCOMPARE(pane->currentIndex(), 2);
    QCOMPARE(caretLine(), 5);
    QTest::keyClick(m_window.get(), Qt::Key_F8); // past the end: the first again
    QCOMPARE(pane->currentIndex(), 0);
    QTest::keyClick(m_window.get(), Qt::Key_F8, Qt::ShiftModifier); // before the first: the last
    QCOMPARE(pane->currentIndex(), 2);
    // Five key presses gave the indexes 0, 1, 2, 0, 2; the two that wrap round are jumps like the
    // others.
    QCOMPARE(jumps.size(), 5);
    // A column past the end of its line stops at the line's end.
    m_commands->goTo(1, 500);
    QCOMPARE(m_field->SelStart(), kPage.indexOf(u'\r'));
}

// An entry for the file in the field moves the caret; an entry for a different file only emits
// openRequested with its path and line.
void TestCheckCommands::otherFilesAskToBeOpened()
{
    // Tells the commands which file the field holds, which is what the entries' names are compared
    // with.
    m_commands->setFileName(QStringLiteral("/site/index.html"));
    m_commands->showResults(
        QStringLiteral("Find in Files"),
        {{QString(), QStringLiteral("/site/index.html"), 2, 1, QStringLiteral("x")},
         {QString(), QStringLiteral("/site/b.html"), 7, 3, QStringLiteral("y")}});
    ResultsPane *pane = m_commands->pane();
    // Several files: the rows are grouped under their files.
    QCOMPARE(pane->lstResults->topLevelItemCount(), 2);
    QCOMPARE(pane->lstResults->topLevelItem(1)->child(0)->text(1), QStringLiteral("/site/b.html"));
    QSignalSpy open(m_commands.get(), &CheckCommands::openRequested);
    // The argument is the index of an entry, not of a top-level row: here the top-level rows are
    // the files.
    pane->activate(1);
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.at(0).at(0).toString(), QStringLiteral("/site/b.html"));
    QCOMPARE(open.at(0).at(1).toInt(), 7);
    pane->activate(0);
    QCOMPARE(open.size(), 1);
    QCOMPARE(m_field->SelStart(), kPage.indexOf(QStringLiteral("<html>")));
}

// Runs a real Find All and expects its hits in the same pane, where F8 steps through them. There
// is no wait: the pane is filled by the time FindAll() returns.
void TestCheckCommands::findAllFillsThePane()
{
    frmAdvancedFind find(*m_window, *m_field);
    m_commands->connectAdvancedFind(&find);
    find.txtFindWhat->setText(QStringLiteral("<p>"));
    QCOMPARE(find.FindAll(), qsizetype(2));
    ResultsPane *pane = m_commands->pane();
    QVERIFY(pane->isVisible());
    QCOMPARE(pane->title(), QStringLiteral("Find All: 2 hits"));
    QCOMPARE(pane->entries().size(), 2);
    QCOMPARE(pane->entries()[1].line, 5);
    // A hit shows its whole line without the line end.
    QCOMPARE(pane->entries()[1].text, QStringLiteral("<p>two <i>x</p>"));
    QTest::keyClick(m_window.get(), Qt::Key_F8);
    // The second F8 reaches the second hit, which is also the last <p> of the page.
    QTest::keyClick(m_window.get(), Qt::Key_F8);
    QCOMPARE(m_field->SelStart(), kPage.lastIndexOf(QStringLiteral("<p>")));
}

// Types once with the switch off and once with it on; only the second may lead to a check.
void TestCheckCommands::checkAsYouTypeRechecksAfterAPause()
{
    QSignalSpy checked(m_commands.get(), &CheckCommands::checked);
    m_field->SetSelStart(0);
    m_field->SetSelText(QStringLiteral(" "));
    // Waits 300 ms beyond the delay, so a re-check started by mistake would have had time to
    // begin.
    QTest::qWait(CheckCommands::kRecheckDelayMs + 300);
    QCOMPARE(checked.size(), 0); // off at first
    m_commands->action(QStringLiteral("mnuToolsCheckAsIType"))->setChecked(true);
    m_field->SetSelText(QStringLiteral(" "));
    QVERIFY(checked.wait(CheckCommands::kRecheckDelayMs + 5000));
    // The leading spaces add no problem, so the count is the same 3 as for kPage.
    QCOMPARE(checked.at(0).at(0).toInt(), 3);
    // A re-check does not pull the caret away from where the typing is.
    QCOMPARE(m_field->SelStart(), 2);
}

// Checks a page of over ten million characters, about 180,000 rows, and counts timer ticks to see
// that events are still handled meanwhile.
void TestCheckCommands::largePageLeavesTheWindowAnswering()
{
    QString big = QStringLiteral("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n");
    const QString row = QStringLiteral(
        "<p>Some text of a row, <b>bold</b> and <i>italic</i>.</p>\n");
    while (big.size() < 10 * 1024 * 1024)
        big += row;
    big += QStringLiteral("<p><b>unclosed</p>\n</body></html>\n");
    m_field->SetText(big);
    QSignalSpy checked(m_commands.get(), &CheckCommands::checked);
    // Events go on being handled while tidy reads the page on its worker.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    // The ticks can be delivered only while the event loop runs, which in this test is inside the
    // wait below.
    ticker.start(10);
    m_commands->CheckPage();
    // Still checking right after the call: CheckPage() returns before the result is there.
    QVERIFY(m_commands->isChecking());
    QVERIFY(checked.wait(120000));
    QVERIFY2(ticks > 1, "the event loop stood still during the check");
    // One problem, where the unclosed <b> in kPage leads to more: no paragraph follows this one
    // for it to run on into.
    QCOMPARE(checked.at(0).at(0).toInt(), 1);
    QCOMPARE(m_commands->problems()[0].id, QStringLiteral("MISSING_ENDTAG_BEFORE"));
}

// Cancels a check of a large page through the button of its progress dialog and expects neither a
// result nor a pane.
void TestCheckCommands::longCheckShowsProgressAndCancels()
{
    QString big = QStringLiteral("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n");
    const QString row = QStringLiteral(
        "<p>Some text of a row, <b>bold</b> and <i>italic</i>.</p>\n");
    while (big.size() < 10 * 1024 * 1024)
        big += row;
    big += QStringLiteral("<p><b>unclosed</p>\n</body></html>\n");
    m_field->SetText(big);
    QSignalSpy checked(m_commands.get(), &CheckCommands::checked);
    // No delay before the dialog, so that its appearing does not depend on how fast the machine
    // is.
    m_commands->setProgressDelay(0);
    m_commands->CheckPage();
    // A check that takes a while shows its progress with a Cancel, and the text keeps the focus.
    QProgressDialog *progress = nullptr;
    // The pointer is assigned within the condition, because the dialog may not exist at first and
    // has to be looked up again at each try.
    QTRY_VERIFY_WITH_TIMEOUT((progress = m_window->findChild<QProgressDialog *>(
                                  QStringLiteral("dlgCheckProgress")))
                                 && progress->isVisible(),
                             20000);
    QCOMPARE(QApplication::focusWidget(), m_field);
    QVERIFY(m_commands->isChecking());
    QPushButton *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    cancel->click();
    // Cancelling takes effect within the click; no event needs to be handled first.
    QVERIFY(!m_commands->isChecking());
    QTest::qWait(3000); // longer than the check: its result must not come
    QCOMPARE(checked.size(), 0);
    QVERIFY(!m_commands->hasPane());
}

// Prints through the shortcut into a PDF and checks the file, then the header text by itself.
void TestCheckCommands::printsToPdfWithAHeader()
{
    const QString pdf = m_dir.filePath(QStringLiteral("page.pdf"));
    m_commands->setFileName(QStringLiteral("/site/index.html"));
    int asked = 0;
    // Stands in for the print dialog: it sets up the printer it is given, and returning true lets
    // the printing go ahead.
    m_commands->setAskPrinter([&](QPrinter &printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(asked, 1);
    // Read without waiting, since the printing is finished when the key press has been handled.
    const QByteArray bytes = testenv::readAll(pdf);
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.contains("/Type /Page") || bytes.contains("/Type/Page"));
    FieldPrinter printer;
    printer.setDocumentName(QStringLiteral("/site/index.html"));
    // The header has the file's name without its folder.
    QCOMPARE(printer.headerText(2), QStringLiteral("index.html - page 2"));
    // Printing leaves the text as it was.
    QCOMPARE(m_field->Text(), kPage);
}

void TestCheckCommands::previewPaintsThePages()
{
    const QString pdf = m_dir.filePath(QStringLiteral("preview.pdf"));
    int pages = 0;
    // The preview hook gets the printer and a paint function. Calling that function at once, as
    // here, paints every page into the PDF with no preview window.
    m_commands->setShowPreview(
        [&](QPrinter &printer, const std::function<void(QPrinter *)> &paint) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            paint(&printer);
            // The cast is unchecked and relies on the commands passing a FieldPrinter. The count
            // is taken inside the hook, while the printer is sure to exist.
            pages = static_cast<FieldPrinter &>(printer).pagesPrinted();
        });
    QString longText;
    // 400 lines are more than one page holds, so a count of 1 would mean that painting stopped at
    // the first page break.
    for (int i = 0; i < 400; ++i)
        longText += QStringLiteral("<p>line %1</p>\n").arg(i);
    m_field->SetText(longText);
    m_commands->action(QStringLiteral("mnuFilePrintPreview"))->trigger();
    QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
    QVERIFY(testenv::readAll(pdf).startsWith("%PDF"));
}

// The hook prepares the printer fully and then returns false, as when a dialog is cancelled.
void TestCheckCommands::cancelledPrintPrintsNothing()
{
    const QString pdf = m_dir.filePath(QStringLiteral("cancelled.pdf"));
    m_commands->setAskPrinter([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The file is named even so: had printing gone ahead, it would exist and the test would
        // fail.
        printer.setOutputFileName(pdf);
        return false;
    });
    m_commands->Print();
    QVERIFY(!QFile::exists(pdf));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestCheckCommands)
#include "test_checkcommands.moc"
