// The main window: controls and menus as designed, status line, change handling, Enter
// with a modifier, the context menu, the resize rules and the close handling.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/frmsplashscreen.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "common/twips.h"
#include "documents/documents.h"
#include "documents/recentfiles.h"
#include "support/editortestbase.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using Kind = ScriptedDialogs::Kind;
using Answer = Dialogs::Answer;

namespace {

// Records the order in which windows are asked to close.
class CloseRecorder : public QObject
{
public:
    // Object names in the order the Close events came in, so a watched window needs a name before
    // it closes.
    QStringList closed;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            closed << watched->objectName();
        // The event goes on to the window, so watching does not keep it from closing.
        return false;
    }
};

// One line per visible menu entry: "name|caption|shortcut", "-" for a separator.
QStringList describe(const QMenu *menu)
{
    // The result follows the menu's own order, and callers compare the whole list. An item that is
    // added, moved or renamed therefore shows up as a difference.
    QStringList out;
    for (QAction *a : menu->actions()) {
        // Hidden entries leave no trace, so two separators can come out side by side, as they do
        // in the File row of menuBar_data().
        if (!a->isVisible())
            continue;
        if (a->isSeparator()) {
            out << QStringLiteral("-");
            continue;
        }
        // The caption keeps its ampersands, and an item without a shortcut ends in a bare bar, as
        // in "mnuFileExit|E&xit|". PortableText keeps key names such as "Ctrl" the same whatever
        // the language of the desktop.
        out << a->objectName() + QLatin1Char('|') + a->text() + QLatin1Char('|')
                   + a->shortcut().toString(QKeySequence::PortableText);
    }
    return out;
}

} // namespace

// Runs the main window inside a whole editor. The base class supplies m_editor, m_files and
// m_dialogs; init() opens a new editor before each test and each data row, and cleanup() closes
// it. Dialogs are answered from queues in m_dialogs, so a test must enqueue its answers before the
// call that asks. Tests with a _data() partner run once for each row of its table.
class TestFrmMain : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captionAndControls_data();
    void captionAndControls();
    void tagButtonsCaptionsAndFonts();
    void textFieldAsDesigned();
    void menuBar_data();
    void menuBar();
    void helpBoxLinesAreDisabled();
    void contextMenuItems();

    void timerRunsAtStartAndFirstTickStopsIt();
    void statusClearsAtNextTick();
    void statusDoesNotRestartARunningTimer();
    void fileMenuShowsFileOperations();
    void mouseOverBareSurfaceClearsStatus();

    void changeHandling_data();
    void changeHandling();
    void changeHandlingOrderBeforeRecordUndo();
    void typingRunsChangeHandling();

    void enterWithModifierInsertsBr_data();
    void enterWithModifierInsertsBr();
    void rightClickShowsContextMenuKeepingSelection();
    void menuKeysShowContextMenuAtCaret_data();
    void menuKeysShowContextMenuAtCaret();
    void selectAll_data();
    void selectAll();

    void layoutForOuterSize_data();
    void layoutForOuterSize();
    void realResizeSnapsToMinimum();
    void realResizeMovesColumnAndNothingOverlaps_data();
    void realResizeMovesColumnAndNothingOverlaps();
    void minimisedChangesNothing();

    void closePrompt_data();
    void closePrompt();
    void closeWithYesSavesToKnownFile();
    void closeWithYesAndFailedWriteStaysOpen();
    void unchangedDocumentClosesWithoutAsking();
    void newOnNonEmptyDocumentThenCloseAsks();
    void exitClosesLikeTheCloseBox();
    void closeStoresRecentList();
    void closeWithEmptyRecentListStoresNothing();
    void closeClosesOtherWindowsNewestFirst();
    void sessionEnd_data();
    void sessionEnd();

private:
    // Looked up on each call and not kept, because every test and every row has a new editor and
    // so a new window.
    frmMain *main() const { return m_editor->main(); }
    TextField *field() const { return m_editor->main()->txtMain; }
    QWidget *client() const { return m_editor->main()->centralWidget(); }
    // Tests that depend on real geometry, focus or mouse and key events call this first, since a
    // window that is not yet exposed may not have its final layout.
    void showMain()
    {
        main()->show();
        QVERIFY(QTest::qWaitForWindowExposed(main()));
    }

    // One folder serves the whole run. It belongs to the test object, so it outlasts each editor
    // opened by init().
    QTemporaryDir m_config;
};

// Qt Test calls this once, before the first init(), so the settings are redirected before any
// editor exists that could read or write them.
void TestFrmMain::initTestCase()
{
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestFrmMain::init()
{
    QVERIFY(openFreshEditor());
}

void TestFrmMain::cleanup()
{
    closeEditor();
}

// Each row gives a control's object name and its place. The row name repeats the object name, so a
// failure says which control is wrong.
void TestFrmMain::captionAndControls_data()
{
    // Places in twips once the window has its smallest outer size (9960 x 7710).
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twipsRect");
    // The sizes follow from the resize rules: 9960 - 1000 = 8960 wide and 7710 - 1550 = 6160 high.
    QTest::newRow("txtMain") << "txtMain" << QRect(0, 480, 8960, 6160);
    // Both status labels stand 985 twips above the outer height: 7710 - 985 = 6725.
    QTest::newRow("Label1") << "Label1" << QRect(0, 6725, 6735, 255);
    QTest::newRow("Label2") << "Label2" << QRect(6960, 6725, 1935, 255);
    QTest::newRow("cmdA") << "cmdA" << QRect(0, 0, 495, 375);
    QTest::newRow("cmdB") << "cmdB" << QRect(600, 0, 495, 375);
    QTest::newRow("cmdBIG") << "cmdBIG" << QRect(1200, 0, 615, 375);
    QTest::newRow("cmdBR") << "cmdBR" << QRect(1920, 0, 615, 375);
    QTest::newRow("cmdCENTER") << "cmdCENTER" << QRect(2640, 0, 855, 375);
    QTest::newRow("cmdDIV") << "cmdDIV" << QRect(3600, 0, 735, 375);
    QTest::newRow("cmdFONT") << "cmdFONT" << QRect(4440, 0, 735, 375);
    QTest::newRow("cmdH") << "cmdH" << QRect(5280, 0, 615, 375);
    QTest::newRow("cmdHR") << "cmdHR" << QRect(6000, 0, 615, 375);
    QTest::newRow("cmdI") << "cmdI" << QRect(6720, 0, 495, 375);
    QTest::newRow("cmdIMG") << "cmdIMG" << QRect(7320, 0, 735, 375);
    QTest::newRow("cmdLI") << "cmdLI" << QRect(8160, 0, 735, 375);
    // At the smallest width the column below shares this x, as 9960 - 960 = 9000. When the window
    // grows, the column moves and this button stays.
    QTest::newRow("cmdMETA") << "cmdMETA" << QRect(9000, 0, 735, 375);
    // Listed from top to bottom; the loop derives each place from the position in this list.
    const char *column[] = {"cmdOL",  "cmdP",   "cmdPRE",   "cmdSMALL", "cmdSTRIKE",
                            "cmdSUB", "cmdSUP", "cmdTABLE", "cmdTD",    "cmdTR",
                            "cmdTH",  "cmdU",   "cmdUL"};
    // The column starts level with the text field. A step of 480 twips is 32 pixels: a button of
    // 25 and a gap of 7. The thirteenth button lands at 480 + 12 * 480 = 6240.
    int top = 480;
    for (const char *n : column) {
        QTest::newRow(n) << QString::fromLatin1(n) << QRect(9000, top, 735, 375);
        top += 480;
    }
}

void TestFrmMain::captionAndControls()
{
    QFETCH(QString, name);
    QFETCH(QRect, twipsRect);
    showMain();
    QCOMPARE(main()->windowTitle(), QStringLiteral("Tagloom"));
    // At 15 twips to the pixel, the division compares whole pixels, here 664 by 514, and lets a
    // remainder of less than one pixel pass.
    QCOMPARE(main()->outerSizeTwips().width() / 15, 9960 / 15);
    QCOMPARE(main()->outerSizeTwips().height() / 15, 7710 / 15);
    QWidget *w = client()->findChild<QWidget *>(name);
    QVERIFY(w);
    // The expected place is turned into pixels before comparing. For cmdB, 600, 0, 495, 375 in
    // twips becomes 40, 0, 33, 25.
    QCOMPARE(w->geometry(),
             twips::rect(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
}

void TestFrmMain::tagButtonsCaptionsAndFonts()
{
    // Parallel to the captions below: entry i of one list belongs to entry i of the other, so both
    // must change together. The order also decides which font is expected.
    const QStringList names = {"cmdA",    "cmdB",   "cmdBIG",   "cmdBR",  "cmdCENTER", "cmdDIV",
                               "cmdFONT", "cmdH",   "cmdHR",    "cmdI",   "cmdIMG",    "cmdLI",
                               "cmdMETA", "cmdOL",  "cmdP",     "cmdPRE", "cmdSMALL",  "cmdSTRIKE",
                               "cmdSUB",  "cmdSUP", "cmdTABLE", "cmdTD",  "cmdTR",     "cmdTH",
                               "cmdU",    "cmdUL"};
    const QStringList captions = {"<a>",    "<b>",   "<big>",   "<br>",  "<center>", "<div>",
                                  "<font>", "<Hn>",  "<hr>",    "<i>",   "<img>",    "<li>",
                                  "<meta>", "<ol>",  "<p>",     "<pre>", "<small>",  "<strike>",
                                  "<sub>",  "<sup>", "<table>", "<td>",  "<tr>",     "<th>",
                                  "<u>",    "<ul>"};
    for (int i = 0; i < names.size(); ++i) {
        QPushButton *b = main()->tagButton(names.at(i));
        QVERIFY2(b, qPrintable(names.at(i)));
        QCOMPARE(b->text(), captions.at(i));
        QCOMPARE(b->font().pointSizeF(), 8.25);
        // cmdA to cmdIMG name Tahoma; the rest use the default face.
        const bool tahoma = i <= names.indexOf(QStringLiteral("cmdIMG"));
        // Checked in both directions: a button up to cmdIMG without Tahoma fails, and so does a
        // later one with it. cmdIMG has index 10, so the first eleven buttons must have the font.
        QCOMPARE(b->font().family() == QLatin1String("Tahoma"), tahoma);
    }
    // The resize code moves exactly the buttons in this list, so its size and both its ends are
    // pinned down here.
    QCOMPARE(main()->columnButtons().size(), 13);
    QCOMPARE(main()->columnButtons().first()->objectName(), QStringLiteral("cmdOL"));
    QCOMPARE(main()->columnButtons().last()->objectName(), QStringLiteral("cmdUL"));
}

void TestFrmMain::textFieldAsDesigned()
{
    QCOMPARE(field()->objectName(), QStringLiteral("txtMain"));
    QCOMPARE(field()->BackColor(), quint32(0xFFFFFF));
    QCOMPARE(field()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(field()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(field()->font().pointSizeF(), 9.75);
    QCOMPARE(main()->Label1->text(), QString());
    // There is no number yet: the size is filled in by the change handling, which has not run in a
    // fresh editor.
    QCOMPARE(main()->Label2->text(), QStringLiteral("File size:"));
    QVERIFY(!main()->text_is_changed);
    QCOMPARE(main()->Label1->frameShape(), QFrame::Panel);
    QCOMPARE(main()->Label2->frameShape(), QFrame::Panel);
}

// Items are written in the format of describe(): object name, caption and shortcut between bars,
// with "-" for a separator. Each row is the complete visible menu in order, so a new menu item
// needs an entry here at its exact place.
void TestFrmMain::menuBar_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("items");
    // The two separators in a row after the encoding items are intended: describe() leaves out
    // whatever is hidden between them.
    QTest::newRow("File") << "mnuFile"
                          << "&File"
                          << QStringList{"mnuFileNew|&New|Ctrl+N", "mnuFileOpen|&Open...|Ctrl+O",
                                         "-", "mnuFileSave|Save|Ctrl+S",
                                         "mnuFileSaveAs|Save &As...|",
                                         // Additions, right after Save As.
                                         "mnuFileReopenEncoding|Reopen with En&coding...|",
                                         "mnuFileSaveEncoding|Save with Encodin&g...|", "-", "-",
                                         "mnuFileInfo|File Info|", "-", "mnuFileExit|E&xit|",
                                         // Additions at the end: several documents.
                                         "-", "mnuFileNewTab|New &Tab|Ctrl+T",
                                         "mnuFileOpenInNewTab|Open in New Ta&b...|Ctrl+Shift+O",
                                         "mnuFileSaveAll|Save A&ll|Ctrl+Shift+S",
                                         "mnuFileCloseTab|Clos&e Tab|Ctrl+W",
                                         "mnuFileOpenInTabs|Open &Files in New Tabs|",
                                         "mnuFileLineEndsAction|L&ine Ends|", "-",
                                         "mnuFilePrint|&Print...|Ctrl+Shift+P",
                                         "mnuFilePrintPreview|Print Pre&view|",
                                         "mnuFileOpenFolder|Open Folder...|"};
    // A doubled ampersand in a caption shows as one plain ampersand, while a single one marks the
    // access key. "Find && Replace" is thus read as "Find & Replace".
    QTest::newRow("Edit")
        << "mnuEdit"
        << "&Edit"
        << QStringList{"mnuEditUndo|Undo|Ctrl+Z", "mnuEditRedo|Redo|", "-", "mnuEditCut|Cut|Ctrl+X",
                       "mnuEditCopy|Copy|Ctrl+C", "mnuEditPaste|Paste|Ctrl+V", "-",
                       "mnuEditSelectAll|Select All|Ctrl+A", "-", "mnuEditFind|Find...|F3",
                       "mnuEditFindReplace|Find && Replace|Ctrl+F3", "-",
                       "mnuEditPreferences|Preferences...|Ctrl+P",
                       // Additions, after a separator at the end.
                       "-", "mnuEditManyUndo|Many &Undo Levels|",
                       "mnuEditTagsWrap|Tags &Wrap Selection|",
                       "mnuEditAdvancedFind|&Advanced Find && Replace...|Ctrl+Shift+F",
                       "mnuEditCharsToEntities|Characters to &Entities|",
                       "mnuEditEntitiesToChars|E&ntities to Characters|",
                       // HTML assistance, after them.
                       "mnuEditHtmlAssistAction|&HTML Assistance|",
                       "mnuEditGoToMatchingTag|Go to &Matching Tag|Ctrl+J",
                       "mnuEditSelectElement|Select E&lement|Ctrl+Shift+J", "-",
                       "mnuEditFindInFiles|Find in Files...|Ctrl+Shift+H",
                       // The keys of every command, last.
                       "-", "mnuEditKeyboardShortcuts|&Keyboard Shortcuts...|"};
    // These captions show the entity itself: "&&quot;" appears in the menu as "&quot;".
    QTest::newRow("Insert") << "mnuInsert"
                            << "&Insert"
                            << QStringList{"mnuInsertHTMLTemplate|HTML template|Ctrl+H",
                                           "-",
                                           "mnuInsertQuot|&&quot;|Ctrl+Q",
                                           "mnuInsertLt|&&lt;|Ctrl+L",
                                           "mnuInsertNdash|&&ndash;|Ctrl+D",
                                           "mnuInsertAmpersand|&&amp;|Ctrl+U",
                                           "-",
                                           "mnuInsertDateAndTime|Date && Time|",
                                           "mnuInsertDate|Date Only|",
                                           "mnuInsertTime|Time only|"};
    QTest::newRow("Tools")
        << "mnuTools"
        << "&Tools"
        << QStringList{"mnuToolsFont|Font|", "mnuToolsDurAviri|DurAviri|",
                       "mnuToolsDidaVevavu|DidaVevavu|", "mnuToolsRuzedAzerar|RuzedAzerar|", "-",
                       "mnuToolsSwatchly|Swatchly|", "mnuToolsStylewright|Stylewright|",
                       "mnuToolsLeanpage|Leanpage|", "mnuToolsGlyphbox|Glyphbox|",
                       "mnuToolsSnipforge|Snipforge|",
                       // Additions: checking the page.
                       "-", "mnuToolsCheckPage|Check &Page|F7",
                       "mnuToolsCheckAsIType|Check as I &Type|",
                       "mnuToolsSpellingAction|&Spelling|", "mnuToolsCheckLinks|Check Links|"};
    // A submenu counts as one entry here, under the name of its action ending in "Action". Its
    // contents are checked by the rows for the submenus themselves, Case and Charset.
    QTest::newRow("Other") << "mnuFunctions"
                           << "&Other"
                           << QStringList{"mnuFunctionsCaseAction|Case|",
                                          "mnuOtherConvertCharsetAction|Convert Charset|"};
    QTest::newRow("Case")
        << "mnuFunctionsCase"
        << "Case"
        << QStringList{"mnuFunctionsCaseTransformUpperCase|Transform to uppercase|",
                       "mnuFunctionsCaseTransformLowerCase|Transform to lowercase|", "-",
                       "mnuFunctionsCaseRandom|Random|"};
    QTest::newRow("Charset")
        << "mnuOtherConvertCharset"
        << "Convert Charset"
        << QStringList{"mnuOtherConvertCharsetWinKoi|Windows-1251 --> KOI-8R|",
                       "mnuOtherConvertCharsetKoiWin|KOI8-R --> Windows-1251|"};
    QTest::newRow("Preview") << "mnuPreview"
                             << "&Preview"
                             << QStringList{"mnuPreviewIE|IE|", "mnuPreviewOpera|Opera|",
                                            "mnuPreviewMozilla|Mozilla|", "-",
                                            "mnuPreviewQuick|Quick Preview|F12"};
    // The box drawn in this menu uses bars of its own, so they stand beside the separators of
    // describe(). In "mnuHelp1|| Comments,     ||" the second bar opens the caption, the third
    // closes it, and the last one ends an empty shortcut.
    QTest::newRow("Help") << "mnuHelp"
                          << "&Help"
                          << QStringList{QStringLiteral("mnuHelp0|/") + QString(9, QLatin1Char('~'))
                                             + QStringLiteral("\\|"),
                                         "mnuHelp1|| Comments,     ||",
                                         "mnuHelp2|| questions,      ||",
                                         "mnuHelp3|| suggestions?  ||",
                                         "mnuHelp4|| Send them to ||",
                                         "mnuHelp6|| tagloom@example.org  ||",
                                         QStringLiteral("mnuHelpDontremember|\\")
                                             + QString(11, QLatin1Char('_'))
                                             + QStringLiteral(" /|"),
                                         "mnuHelpAbout|About|F1",
                                         // Added beside About.
                                         "mnuHelpGuide|Guide|"};
}

// The lookup is by object name, which also reaches the submenus that do not stand in the menu bar.
void TestFrmMain::menuBar()
{
    QFETCH(QString, menu);
    QFETCH(QString, caption);
    QFETCH(QStringList, items);
    QMenu *m = main()->menu(menu);
    QVERIFY(m);
    QCOMPARE(m->title(), caption);
    QCOMPARE(describe(m), items);
}

void TestFrmMain::helpBoxLinesAreDisabled()
{
    QStringList titles;
    for (QAction *a : main()->menuBar()->actions())
        titles << a->text();
    // The designed menus, in their order; "&View" is the one addition between them.
    titles.removeOne(QStringLiteral("&View"));
    QCOMPARE(titles,
             QStringList({"&File", "&Edit", "&Insert", "&Tools", "&Other", "&Preview", "&Help"}));
    for (const char *n : {"mnuHelp0", "mnuHelp1", "mnuHelp2", "mnuHelp3", "mnuHelp4", "mnuHelp6",
                          "mnuHelpDontremember"})
        QVERIFY2(!main()->menuItem(QString::fromLatin1(n))->isEnabled(), n);
    QVERIFY(main()->menuItem(QStringLiteral("mnuHelpAbout"))->isEnabled());
    // A fresh document has no step to take back or repeat.
    QVERIFY(!main()->menuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
    QVERIFY(!main()->menuItem(QStringLiteral("mnuEditRedo"))->isEnabled());
}

void TestFrmMain::contextMenuItems()
{
    // The trailing bars are empty: the pop-up's entries show no shortcuts, although the Edit menu
    // has Ctrl+X, Ctrl+C and Ctrl+V for the same captions.
    QCOMPARE(describe(main()->mnuPopUpTXTMAIN),
             QStringList({"mnuPopUpTXTMAINCut|Cut|", "mnuPopUpTXTMAINCopy|Copy|",
                          "mnuPopUpTXTMAINPaste|Paste|", "-", "mnuPopUpTXTMAINSave|Save|", "-",
                          "mnuPopUpTXTMAINQuickPreview|Quick Preview|"}));
    // A pop-up only: not part of the menu bar.
    QVERIFY(!main()->menuBar()->actions().contains(main()->mnuPopUpTXTMAIN->menuAction()));
}

// Runs without showing the window, so the timer must be started when the editor is made and not
// when the window appears.
void TestFrmMain::timerRunsAtStartAndFirstTickStopsIt()
{
    QVERIFY(main()->Timer1->isActive());
    QCOMPARE(main()->Timer1->interval(), 1000);
    // The spy has to be connected before the wait, or a tick that came first would go unseen.
    QSignalSpy ticks(main()->Timer1, &QTimer::timeout);
    // The limit is three times the interval of 1000 ms, which leaves room for a slow machine.
    // wait() returns as soon as the tick arrives.
    QVERIFY(ticks.wait(3000));
    QCOMPARE(main()->Label1->text(), QString());
    QVERIFY(!main()->Timer1->isActive());
}

void TestFrmMain::statusClearsAtNextTick()
{
    // The timer that runs from the start has to finish first. Otherwise its tick could clear the
    // text early, and the test would not show that ShowStatus() starts the timer itself.
    QTRY_VERIFY_WITH_TIMEOUT(!main()->Timer1->isActive(), 3000);
    main()->ShowStatus(QStringLiteral("Inserts a horizontal line"));
    QCOMPARE(main()->Label1->text(), QStringLiteral("Inserts a horizontal line"));
    QVERIFY(main()->Timer1->isActive());
    QSignalSpy ticks(main()->Timer1, &QTimer::timeout);
    QVERIFY(ticks.wait(3000));
    QCOMPARE(main()->Label1->text(), QString());
    QVERIFY(!main()->Timer1->isActive());
}

void TestFrmMain::statusDoesNotRestartARunningTimer()
{
    // Waiting for the idle timer makes the first ShowStatus() start a full interval, so the
    // remaining time read next belongs to that start.
    QTRY_VERIFY_WITH_TIMEOUT(!main()->Timer1->isActive(), 3000);
    main()->ShowStatus(QStringLiteral("first"));
    const int before = main()->Timer1->remainingTime();
    // About 300 of the 1000 ms pass here. If the second text restarted the timer, the remaining
    // time would be back near 1000 and no longer below the value read before.
    QTest::qWait(300);
    main()->ShowStatus(QStringLiteral("second"));
    // Still counting down to the same tick, not a fresh second.
    QVERIFY(main()->Timer1->remainingTime() < before);
    QCOMPARE(main()->Label1->text(), QStringLiteral("second"));
}

void TestFrmMain::fileMenuShowsFileOperations()
{
    showMain();
    QMenu *file = main()->menu(QStringLiteral("mnuFile"));
    // Raises the signal by name without opening the menu, which checks the connection by itself.
    // The hint must be in place as soon as the call returns.
    QMetaObject::invokeMethod(file, "aboutToShow");
    QCOMPARE(main()->Label1->text(), QStringLiteral("File operations"));
    QVERIFY(main()->Timer1->isActive());
    // Opening it for real does the same.
    main()->ShowStatus(QString());
    // Unlike exec(), popup() returns at once, so the test can read the status line while the menu
    // is open and then hide it.
    file->popup(main()->mapToGlobal(QPoint(0, 0)));
    QCOMPARE(main()->Label1->text(), QStringLiteral("File operations"));
    file->hide();
}

void TestFrmMain::mouseOverBareSurfaceClearsStatus()
{
    showMain();
    // Over a label or the text field the window's own handling does not run; over a
    // button the button's own hint may replace the text, but it is not cleared.
    for (QWidget *w : {static_cast<QWidget *>(main()->Label2), static_cast<QWidget *>(field()),
                       static_cast<QWidget *>(main()->tagButton(QStringLiteral("cmdB")))}) {
        // Set again for each widget, because the button's own hint may have replaced the text in
        // an earlier round.
        main()->ShowStatus(QStringLiteral("hint"));
        // The move goes to the client area with a point that lies over the control, given in the
        // client's coordinates.
        QTest::mouseMove(client(), w->geometry().center());
        QVERIFY2(!main()->Label1->text().isEmpty(), qPrintable(w->objectName()));
        if (w != main()->tagButton(QStringLiteral("cmdB")))
            QCOMPARE(main()->Label1->text(), QStringLiteral("hint"));
    }
    // A move that a control passed up to the window (buttons ignore plain moves) names a
    // point over that control: it is not the window's own.
    for (QWidget *w : {static_cast<QWidget *>(main()->tagButton(QStringLiteral("cmdUL"))),
                       static_cast<QWidget *>(main()->Label1)}) {
        main()->ShowStatus(QStringLiteral("hint"));
        const QPointF at = w->geometry().center();
        // Built by hand to imitate an event that a control ignored and passed to its parent: the
        // receiver is the client area, but the point still lies over the control.
        QMouseEvent passedUp(QEvent::MouseMove, at, client()->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
        // Delivered straight to the client area and handled before the call returns, so no control
        // gets a chance to take the event first.
        QApplication::sendEvent(client(), &passedUp);
        QCOMPARE(main()->Label1->text(), QStringLiteral("hint"));
    }
    // Between cmdA and cmdB there is only the window.
    const QPoint bare((495 + 600) / 2 / 15, 10);
    // The point is (495 + 600) / 2 / 15 = 36 in whole pixels, between the end of cmdA at 33 and
    // the start of cmdB at 40. The check guards the test itself: a control placed there would make
    // the next lines meaningless.
    QCOMPARE(client()->childAt(bare), nullptr);
    main()->ShowStatus(QStringLiteral("hint"));
    QTest::mouseMove(client(), bare);
    QCOMPARE(main()->Label1->text(), QString());
}

void TestFrmMain::changeHandling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sizeLine");
    QTest::newRow("three-characters") << "abc"
                                      << "File size: 3 bytes.";
    // Counts UTF-16 units although the line says bytes: three here, where UTF-8 would need 2 + 3 +
    // 1 = 6.
    QTest::newRow("characters-not-bytes")
        << QStringLiteral("\u0436\u20acx") << "File size: 3 bytes.";
    QTest::newRow("cr-lf-counts-two") << "a\r\nb"
                                      << "File size: 4 bytes.";
    // Setting an empty text must run the change handling as well: the line gains its number and
    // the document counts as changed.
    QTest::newRow("emptied") << ""
                             << "File size: 0 bytes.";
    // Serves the width check at the end of changeHandling(), where a long number has to fit the
    // label.
    QTest::newRow("eight-digits") << QString(12345678, QLatin1Char('a'))
                                  << "File size: 12345678 bytes.";
}

void TestFrmMain::changeHandling()
{
    QFETCH(QString, text);
    QFETCH(QString, sizeLine);
    field()->SetText(text);
    QCOMPARE(main()->Label2->text(), sizeLine);
    QVERIFY(main()->text_is_changed);
    // The whole line shows within the label's design width.
    const QLabel *label = main()->Label2;
    // Measured against the area inside the label's frame, which is narrower than the label itself.
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(sizeLine)
            <= label->contentsRect().width());
}

void TestFrmMain::changeHandlingOrderBeforeRecordUndo()
{
    // Whoever listens to textChanged (the undo records) sees the size line and flag done.
    QStringList seen;
    // The lambda runs while the signal is being sent, so it records the label and the flag exactly
    // as a listener finds them. Updating either one after the signal would leave an old value in
    // the list.
    connect(main(), &frmMain::textChanged, this, [&] {
        seen << main()->Label2->text() + (main()->text_is_changed ? "|changed" : "|unchanged");
    });
    field()->SetText(QStringLiteral("ab"));
    field()->SetSelStart(2);
    field()->SetSelText(QStringLiteral("c"));
    // Two entries mean that SetText() and SetSelText() signal once each, and that moving the caret
    // with SetSelStart() signals nothing.
    QCOMPARE(seen, QStringList({"File size: 2 bytes.|changed", "File size: 3 bytes.|changed"}));
}

void TestFrmMain::typingRunsChangeHandling()
{
    showMain();
    int changes = 0;
    connect(main(), &frmMain::textChanged, this, [&] { ++changes; });
    // The field gets the focus before keys are sent, as it would have when a user types.
    field()->SetFocus();
    QTest::keyClicks(field(), QStringLiteral("abc"));
    QCOMPARE(field()->Text(), QStringLiteral("abc"));
    QCOMPARE(main()->Label2->text(), QStringLiteral("File size: 3 bytes."));
    QVERIFY(main()->text_is_changed);
    // One change for each typed character. Gathering several keys into one signal would alter what
    // the listeners, such as the undo records, get to see.
    QCOMPARE(changes, 3);
    // A key that changes nothing runs no change handling.
    QTest::keyClick(field(), Qt::Key_Left);
    QCOMPARE(changes, 3);
}

void TestFrmMain::enterWithModifierInsertsBr_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("expected");
    // "ab|cd" with the caret after "ab"; a selection of one covers "c".
    QTest::newRow("shift") << int(Qt::ShiftModifier) << int(Qt::Key_Return) << 0 << "ab<br>\r\ncd";
    QTest::newRow("ctrl") << int(Qt::ControlModifier) << int(Qt::Key_Return) << 0 << "ab<br>\r\ncd";
    QTest::newRow("alt") << int(Qt::AltModifier) << int(Qt::Key_Return) << 0 << "ab<br>\r\ncd";
    QTest::newRow("ctrl-shift") << int(Qt::ControlModifier | Qt::ShiftModifier)
                                << int(Qt::Key_Return) << 0 << "ab<br>\r\ncd";
    // The keypad's Enter has its own key code and brings KeypadModifier along with Shift, so it
    // needs a row beside Key_Return.
    QTest::newRow("keypad-enter-shift")
        << int(Qt::ShiftModifier | Qt::KeypadModifier) << int(Qt::Key_Enter) << 0 << "ab<br>\r\ncd";
    // Without a modifier only the line break goes in, which shows that the tag comes from the
    // modifier and not from the key.
    QTest::newRow("plain-enter") << int(Qt::NoModifier) << int(Qt::Key_Return) << 0 << "ab\r\ncd";
    // The selected "c" is replaced by the tag and the line break, just as typing over a selection
    // would do.
    QTest::newRow("shift-over-selection")
        << int(Qt::ShiftModifier) << int(Qt::Key_Return) << 1 << "ab<br>\r\nd";
    QTest::newRow("plain-over-selection")
        << int(Qt::NoModifier) << int(Qt::Key_Return) << 1 << "ab\r\nd";
}

// The same steps serve every row; only the key, the modifiers and the selected length differ.
void TestFrmMain::enterWithModifierInsertsBr()
{
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(int, selLength);
    QFETCH(QString, expected);
    showMain();
    field()->SetText(QStringLiteral("abcd"));
    field()->SetSelStart(2);
    field()->SetSelLength(selLength);
    field()->SetFocus();
    QTest::keyClick(field(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(field()->Text(), expected);
    // The caret stands after the line break.
    QCOMPARE(field()->SelStart(), expected.indexOf(QLatin1String("\r\n")) + 2);
    // The insertion goes through the change handling too: "ab<br>\r\ncd" has 2 + 4 + 2 + 2 = 10
    // characters, and the line must say 10.
    QCOMPARE(main()->Label2->text(), QStringLiteral("File size: %1 bytes.").arg(expected.size()));
}

void TestFrmMain::rightClickShowsContextMenuKeepingSelection()
{
    showMain();
    field()->SetText(QStringLiteral("one two three\r\nfour"));
    // Offset 4 and length 3 select "two", and the text is checked again after the click.
    field()->SetSelStart(4);
    field()->SetSelLength(3);
    QMenu *menu = main()->mnuPopUpTXTMAIN;
    QVERIFY(!menu->isVisible());
    // Far from the selection, on the second line.
    const QPoint at(30, 25);
    // Sent to the viewport, the part of the scroll area that receives mouse events; the point is
    // in its coordinates.
    QTest::mouseClick(field()->viewport(), Qt::RightButton, {}, at);
    // Polls for the menu, since it need not be open by the time the click returns.
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(menu->defaultAction());
    QCOMPARE(menu->defaultAction()->objectName(), QStringLiteral("mnuPopUpTXTMAINCopy"));
    QCOMPARE(field()->SelStart(), 4);
    QCOMPARE(field()->SelText(), QStringLiteral("two"));
    // A menu opened with the mouse belongs at the click itself, unlike one opened by key, which
    // goes to the caret.
    QCOMPARE(menu->pos(), field()->viewport()->mapToGlobal(at));
    menu->hide();

    // The left button shows no menu.
    QTest::mouseClick(field()->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!menu->isVisible());
}

void TestFrmMain::menuKeysShowContextMenuAtCaret_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selLength");
    // "" no menu, else the objectName of the menu that opens.
    QTest::addColumn<QString>("menu");
    // The character whose left edge the menu opens at (-1: none expected).
    QTest::addColumn<int>("menuAt");
    // Offsets count CR and LF as one each: "one" is 0 to 2, "two" 4 to 6, "three" 9 to 13 and
    // "four" 15 to 18.
    const QString plain = QStringLiteral("one two\r\nthree four");
    QTest::newRow("menu-key") << int(Qt::Key_Menu) << 0 << plain << 13 << 0 << "mnuPopUpTXTMAIN"
                              << 13;
    // The selection covers 9 to 15 and its end, where the menu is expected, is 16, inside "four".
    QTest::newRow("shift-f10-selection-kept")
        << int(Qt::Key_F10) << int(Qt::ShiftModifier) << plain << 9 << 7 << "mnuPopUpTXTMAIN" << 16;
    // The caret at 3 stands right behind "one", so the menu belongs to the last letter of that
    // word at 2 and not to the space at 3.
    QTest::newRow("menu-key-right-after-a-word")
        << int(Qt::Key_Menu) << 0 << plain << 3 << 0 << "mnuPopUpTXTMAIN" << 2;
    // F10 opens the context menu only together with Shift.
    QTest::newRow("f10-alone") << int(Qt::Key_F10) << 0 << plain << 3 << 0 << "" << -1;
    // The menu key opens nothing when Ctrl is held.
    QTest::newRow("ctrl-menu-key")
        << int(Qt::Key_Menu) << int(Qt::ControlModifier) << plain << 3 << 0 << "" << -1;
    // The misspelt word takes up 5 to 11. A caret at 8 is inside it, and one at 12 is right behind
    // it, which must still count as being on the word and gives 11.
    const QString misspelt = QStringLiteral("<p>I recieve it.</p>");
    QTest::newRow("menu-key-inside-misspelt-word")
        << int(Qt::Key_Menu) << 0 << misspelt << 8 << 0 << "mnuPopUpSpelling" << 8;
    QTest::newRow("shift-f10-after-misspelt-word")
        << int(Qt::Key_F10) << int(Qt::ShiftModifier) << misspelt << 12 << 0 << "mnuPopUpSpelling"
        << 11;
}

void TestFrmMain::menuKeysShowContextMenuAtCaret()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selLength);
    QFETCH(QString, menu);
    QFETCH(int, menuAt);
    showMain();
    field()->SetText(text);
    if (menu == QLatin1String("mnuPopUpSpelling")) {
        QAction *spell = main()->findChild<QAction *>(QStringLiteral("mnuToolsSpellingCheck"));
        QVERIFY(spell);
        // The disabled item is taken as a sign that there is no dictionary. Without one no
        // suggestions can come, so the row is skipped and not failed.
        if (!spell->isEnabled())
            QSKIP("no English dictionary on this machine");
        // Runs after the text is set and before the key is sent, because the suggestions menu is
        // expected only when the spelling check is in use.
        spell->trigger();
    }
    field()->SetSelStart(caret);
    field()->SetSelLength(selLength);
    field()->SetFocus();
    QMenu *contextMenu = main()->mnuPopUpTXTMAIN;
    QTest::keyClick(field(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QMenu *shown = nullptr;
    // Searches all menus of the window instead of asking a particular one, so the wrong menu
    // opening is noticed too, also in the rows that expect none.
    for (QMenu *m : main()->findChildren<QMenu *>())
        if (m->isVisible())
            shown = m;
    // Rows without a menu end here, as there is no place or entry left to compare.
    if (menu.isEmpty()) {
        QVERIFY(!shown);
        return;
    }
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), menu);
    // Nothing typed, the selection as it was.
    QCOMPARE(field()->Text(), text);
    QCOMPARE(field()->SelStart(), caret);
    QCOMPARE(field()->SelLength(), selLength);
    // At the character meant, half way down its line.
    const long pos = long(field()->positionFromOffset(menuAt));
    // Both coordinates are relative to the viewport, which is why the result is mapped from there
    // to the screen below.
    const int x = int(field()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
    const int y = int(field()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
    const int height = int(field()->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    QCOMPARE(shown->pos(), field()->viewport()->mapToGlobal(QPoint(x + 1, y + height / 2)));
    if (shown == contextMenu) {
        QCOMPARE(contextMenu->defaultAction()->objectName(), QStringLiteral("mnuPopUpTXTMAINCopy"));
    } else {
        // The suggestions come first.
        QVERIFY(!shown->actions().isEmpty());
        // The first entry must be the likeliest correction, so that it is the nearest one to the
        // caret.
        QCOMPARE(shown->actions().first()->text(), QStringLiteral("receive"));
    }
    shown->hide();
}

void TestFrmMain::selectAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty-selects-nothing") << "";
    QTest::newRow("two-lines") << "<p>\r\nx";
    // Two characters that take 2 + 3 = 5 bytes in UTF-8. A selection length given in bytes would
    // fail here.
    QTest::newRow("non-ascii") << QStringLiteral("\u0436\u20ac");
}

void TestFrmMain::selectAll()
{
    QFETCH(QString, text);
    if (!text.isEmpty())
        field()->SetText(text);
    // SetText() has set the flag, so it is cleared here. Only then does the last check prove that
    // selecting is not taken for a change.
    main()->text_is_changed = false;
    // Starting from the middle, for example 3 in the six characters of "<p>\r\nx", keeps the start
    // at 0 from being right by accident.
    field()->SetSelStart(text.size() / 2);
    QAction *all = main()->menuItem(QStringLiteral("mnuEditSelectAll"));
    QCOMPARE(all->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    // Goes through the menu item, so the wiring of the command is tested along with the selection.
    all->trigger();
    QCOMPARE(field()->SelStart(), 0);
    QCOMPARE(field()->SelLength(), text.size());
    QCOMPARE(field()->SelText(), text);
    QCOMPARE(field()->Text(), text);
    QVERIFY(!main()->text_is_changed);
}

// The outer size is what the layout is asked for, and the effective one is what it must use after
// raising each side to its minimum.
void TestFrmMain::layoutForOuterSize_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("effective"); // after the snap to the smallest size
    QTest::newRow("smallest") << QSize(9960, 7710) << QSize(9960, 7710);
    QTest::newRow("larger") << QSize(15000, 10500) << QSize(15000, 10500);
    QTest::newRow("wider-only") << QSize(12000, 7710) << QSize(12000, 7710);
    QTest::newRow("too-small-both") << QSize(5000, 5000) << QSize(9960, 7710);
    // One pixel, or 15 twips, too narrow. Only the width is raised and the height of 9000 is kept,
    // so the two sides snap independently.
    QTest::newRow("too-narrow") << QSize(9945, 9000) << QSize(9960, 9000);
    QTest::newRow("too-low") << QSize(11000, 7000) << QSize(11000, 7710);
}

void TestFrmMain::layoutForOuterSize()
{
    QFETCH(QSize, outer);
    QFETCH(QSize, effective);
    showMain();
    // Called directly with a size in twips, so the arithmetic is tested apart from the real size
    // the window system grants.
    main()->layoutForOuterSize(outer.width(), outer.height());
    const int w = effective.width();
    const int h = effective.height();
    // The column keeps a distance of 960 from the outer right edge. An outer width of 15000 gives
    // 14040 twips, which is 936 pixels.
    for (QPushButton *b : main()->columnButtons())
        QCOMPARE(b->x(), twips::toPixels(w - 960));
    // cmdMETA stays in the top row.
    QCOMPARE(main()->tagButton(QStringLiteral("cmdMETA"))->pos(), QPoint(600, 0));
    QCOMPARE(field()->geometry(),
             QRect(0, 32, twips::toPixels(w - 1000), twips::toPixels(h - 1550)));
    // Only the height moves the labels; x, width and height stay as designed. 6735 by 255 twips is
    // 449 by 17 pixels, and the second label's 6960 and 1935 become 464 and 129.
    QCOMPARE(main()->Label1->geometry(), QRect(0, twips::toPixels(h - 985), 449, 17));
    QCOMPARE(main()->Label2->geometry(), QRect(464, twips::toPixels(h - 985), 129, 17));
    // The window itself is never below the smallest outer size.
    QVERIFY(main()->outerSizeTwips().width() >= 9960 - 14);
    QVERIFY(main()->outerSizeTwips().height() >= 7710 - 14);
}

void TestFrmMain::realResizeSnapsToMinimum()
{
    showMain();
    // These are pixels, far below the smallest outer size of 664 by 514.
    main()->resize(200, 150);
    // Lets pending resize events reach the window before its size is read.
    QCoreApplication::processEvents();
    QVERIFY(main()->outerSizeTwips().width() >= 9960 - 14);
    QVERIFY(main()->outerSizeTwips().height() >= 7710 - 14);
    // At the smallest width the column stands under cmdMETA.
    for (QPushButton *b : main()->columnButtons())
        QCOMPARE(b->x(), 600);
}

void TestFrmMain::realResizeMovesColumnAndNothingOverlaps_data()
{
    QTest::addColumn<QSize>("size");
    // Pixels without the window frame, as QWidget::resize() takes them. The outer size the layout
    // works from comes on top of that and depends on the platform.
    QTest::newRow("smallest") << QSize(656, 500);
    QTest::newRow("wide") << QSize(1000, 500);
    QTest::newRow("big") << QSize(1200, 900);
}

void TestFrmMain::realResizeMovesColumnAndNothingOverlaps()
{
    QFETCH(QSize, size);
    showMain();
    main()->resize(size);
    QCoreApplication::processEvents();
    const QSize c = client()->size();
    // The expected places are worked out from the outer size the window really has, not from the
    // one requested, so frames of any thickness give a valid result.
    const QSize outer = main()->outerSizeTwips();
    for (QPushButton *b : main()->columnButtons()) {
        QCOMPARE(b->x(), twips::toPixels(outer.width() - 960));
        // The column stands at the client area's right edge, inside it.
        QVERIFY(b->geometry().right() < c.width());
        // Together with the check before it, this pins the column to the edge from both sides.
        // QRect::right() is the last pixel inside the button, so a difference of 10 leaves 9
        // pixels free.
        QVERIFY(c.width() - b->geometry().right() <= 10);
        // The field ends 1000 twips before the outer edge and the column starts 960 before it, so
        // the gap is only 40 twips, less than three pixels.
        QVERIFY(!b->geometry().intersects(field()->geometry()));
    }
    QCOMPARE(field()->width(), twips::toPixels(outer.width() - 1000));
    QCOMPARE(field()->height(), twips::toPixels(outer.height() - 1550));
    // The status lines stand under the text field, inside the client area.
    for (QLabel *l : {main()->Label1, main()->Label2}) {
        // The field ends at 480 + height - 1550, or 1070 above the outer height, and the labels
        // start at 985 above it. That leaves 85 twips between them.
        QVERIFY(l->y() > field()->geometry().bottom());
        QVERIFY(l->geometry().bottom() < c.height());
        // Keeps the labels near the bottom edge: at most 5 free pixels remain below them.
        QVERIFY(c.height() - l->geometry().bottom() <= 6);
    }
    QVERIFY(!main()->Label1->geometry().intersects(main()->Label2->geometry()));
}

// A minimised window can still be given a new size. The layout must ignore it until the window is
// back, and then use the size it has.
void TestFrmMain::minimisedChangesNothing()
{
    showMain();
    const QRect before = field()->geometry();
    main()->showMinimized();
    QCoreApplication::processEvents();
    // Depends on the window system: where the request has no effect, the rest would test an
    // ordinary resize.
    if (!main()->isMinimized())
        QSKIP("this platform does not minimise windows");
    main()->resize(1100, 900);
    QCoreApplication::processEvents();
    QCOMPARE(field()->geometry(), before);
    // Back from minimised, the new size takes effect.
    main()->showNormal();
    QCoreApplication::processEvents();
    QCOMPARE(field()->width(), twips::toPixels(main()->outerSizeTwips().width() - 1000));
}

void TestFrmMain::closePrompt_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("saveDialogs");
    // Yes on a document without a name leads to the save dialog. Cancelling that dialog does not
    // stop the closing, whereas a failed write does, as closeWithYesAndFailedWriteStaysOpen()
    // shows.
    QTest::newRow("yes-no-file-name-shows-save-dialog-then-closes")
        << int(Answer::Yes) << true << 1;
    QTest::newRow("no-closes-without-saving") << int(Answer::No) << true << 0;
    QTest::newRow("cancel-stays") << int(Answer::Cancel) << false << 0;
}

void TestFrmMain::closePrompt()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(int, saveDialogs);
    showMain();
    field()->SetText(QStringLiteral("<p>draft</p>"));
    // Both queues are filled before close(), because the dialogs are answered during that call.
    m_dialogs.answers.enqueue(Answer(answer));
    m_dialogs.files.enqueue(QString()); // the save dialog, if shown, is cancelled

    QCOMPARE(main()->close(), closes);
    // One question and no more, also in the row where the save dialog is cancelled.
    QCOMPARE(m_dialogs.count(Kind::Message), 1);
    const ScriptedDialogs::Asked &a = m_dialogs.asked.first();
    QCOMPARE(a.text, QStringLiteral("Save document?"));
    QCOMPARE(a.title, QStringLiteral("Document Not Saved"));
    QCOMPARE(a.buttons, Dialogs::Buttons::YesNoCancel);
    QCOMPARE(a.icon, Dialogs::Icon::None);
    QCOMPARE(m_dialogs.count(Kind::SaveFile), saveDialogs);
    QCOMPARE(main()->isVisible(), !closes);
    QCOMPARE(field()->Text(), QStringLiteral("<p>draft</p>"));
    // Holds for every answer: none of the rows writes the document, so it still counts as changed
    // even after the window has closed.
    QVERIFY(main()->text_is_changed);
}

void TestFrmMain::closeWithYesSavesToKnownFile()
{
    showMain();
    const QString path = m_files->filePath(QStringLiteral("page.htm"));
    // With a file name known, Yes can write without asking for one, hence no save dialog further
    // down.
    m_editor->documents()->setFileName(path);
    field()->SetText(QStringLiteral("abc"));
    m_dialogs.answers.enqueue(Answer::Yes);
    QVERIFY(main()->close());
    QCOMPARE(m_dialogs.count(Kind::SaveFile), 0);
    // The file ends in CR LF although the text does not: saving adds the final line break.
    QCOMPARE(testenv::readAll(path), QByteArray("abc\r\n"));
}

void TestFrmMain::closeWithYesAndFailedWriteStaysOpen()
{
    showMain();
    // The folder does not exist, so opening the file for writing fails without any change to
    // permissions.
    const QString path = m_files->filePath(QStringLiteral("missing-folder/page.htm"));
    m_editor->documents()->setFileName(path);
    field()->SetText(QStringLiteral("keep me"));
    m_dialogs.answers.enqueue(Answer::Yes);
    QVERIFY(!main()->close());
    QVERIFY(main()->isVisible());
    QCOMPARE(field()->Text(), QStringLiteral("keep me"));
    QVERIFY(main()->text_is_changed);
    QVERIFY(!QFile::exists(path));
    // The failed write names the file and the reason, then the window says it stays open.
    QCOMPARE(m_dialogs.messages().size(), 3);
    QCOMPARE(m_dialogs.messages().first(), QStringLiteral("Save document?"));
    QVERIFY(m_dialogs.messages().at(1).startsWith(QStringLiteral("Could not save ") + path
                                                  + QStringLiteral(": ")));
    QCOMPARE(m_dialogs.messages().last(), frmMain::saveFailedOnCloseText());
    QCOMPARE(m_dialogs.asked.last().icon, Dialogs::Icon::Warning);
    // Nothing was stored or closed meanwhile; No then closes.
    m_dialogs.answers.enqueue(Answer::No);
    QVERIFY(main()->close());
}

void TestFrmMain::unchangedDocumentClosesWithoutAsking()
{
    showMain();
    // A fresh document has its changed flag unset, so not a single dialog may appear.
    QVERIFY(main()->close());
    QCOMPARE(m_dialogs.asked.size(), 0);
    // Shown again and changed, the next close asks as the first would have.
    showMain();
    field()->SetText(QStringLiteral("x"));
    m_dialogs.answers.enqueue(Answer::Cancel);
    QVERIFY(!main()->close());
    // One message in all: the first close left none behind, and the second asked once.
    QCOMPARE(m_dialogs.messages(), QStringList({"Save document?"}));
}

void TestFrmMain::newOnNonEmptyDocumentThenCloseAsks()
{
    showMain();
    field()->SetText(QStringLiteral("text"));
    main()->text_is_changed = false; // as if just saved
    // Emptying the field is a change like any other, so the new document starts out marked as
    // changed although its text is empty.
    m_editor->documents()->NewDocument();
    QCOMPARE(field()->Text(), QString());
    QVERIFY(main()->text_is_changed);
    // Drops whatever was asked on the way to the new document, so the list below holds only the
    // question from close().
    m_dialogs.clear();
    m_dialogs.answers.enqueue(Answer::Cancel);
    QVERIFY(!main()->close());
    QCOMPARE(m_dialogs.messages(), QStringList({"Save document?"}));
}

// Uses the same window twice: Cancel must leave it open and in a state in which the menu item
// works again, and No must then close it.
void TestFrmMain::exitClosesLikeTheCloseBox()
{
    showMain();
    field()->SetText(QStringLiteral("x"));
    QAction *exit = main()->menuItem(QStringLiteral("mnuFileExit"));
    m_dialogs.answers.enqueue(Answer::Cancel);
    exit->trigger();
    QVERIFY(main()->isVisible());
    QCOMPARE(m_dialogs.messages(), QStringList({"Save document?"}));
    m_dialogs.answers.enqueue(Answer::No);
    exit->trigger();
    QVERIFY(!main()->isVisible());
}

void TestFrmMain::closeStoresRecentList()
{
    showMain();
    const QString a = m_files->filePath(QStringLiteral("a.htm"));
    const QString b = m_files->filePath(QStringLiteral("b b.htm"));
    // Adding b after a puts b in front, so the stored list has b under "0" and a under "1".
    m_editor->recent()->AddRecentFile(a);
    m_editor->recent()->AddRecentFile(b);
    QVERIFY(main()->close());
    // A second store object reads what close() has written instead of anything the editor still
    // holds in memory.
    SettingsStore fresh;
    // The "*" is the value returned when the entry is missing. It is no possible path here, so a
    // missing entry cannot pass for a stored one.
    QCOMPARE(fresh.ReadSetting("Tagloom", "Menu", "0", "*"), b);
    QCOMPARE(fresh.ReadSetting("Tagloom", "Menu", "1", "*"), a);
    QCOMPARE(fresh.ReadSection("Tagloom", "Menu").size(), 2);
}

void TestFrmMain::closeWithEmptyRecentListStoresNothing()
{
    showMain();
    // Shown on purpose, so that closing the main window has another window to take down and the
    // final loop can catch one left open.
    m_editor->splash()->show();
    QVERIFY(main()->close());
    SettingsStore fresh;
    QCOMPARE(fresh.ReadSetting("Tagloom", "Menu", "0", "*"), QStringLiteral("*"));
    // The program still ends: no window of it is left shown.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

// The windows are shown in the order splash, older, newer, and must be asked to close in reverse.
// They cover three kinds of ownership: one of the editor's own, one without a parent and one owned
// by the main window.
void TestFrmMain::closeClosesOtherWindowsNewestFirst()
{
    showMain();
    CloseRecorder recorder;
    m_editor->splash()->show();
    m_editor->splash()->installEventFilter(&recorder);
    auto *older = new QWidget;
    older->setObjectName(QStringLiteral("older"));
    // This window has no parent, so it has to delete itself when closed; nothing else here does
    // it.
    older->setAttribute(Qt::WA_DeleteOnClose);
    older->show();
    auto *newer = new QWidget(main(), Qt::Window); // a window owned by the main window
    newer->setObjectName(QStringLiteral("newer"));
    newer->show();
    older->installEventFilter(&recorder);
    newer->installEventFilter(&recorder);
    // Becomes null when the window is deleted, so the test can ask about it without touching a
    // dead object.
    QPointer<QWidget> olderGuard(older);

    QVERIFY(main()->close());
    // The main window carries no filter and so is missing from the list; only the order of the
    // others counts.
    QCOMPARE(recorder.closed, QStringList({"newer", "older", "frmSplashScreen"}));
    QVERIFY(!m_editor->splash()->isVisible());
    QVERIFY(!newer->isVisible());
    // Closing only schedules the deletion, which happens once the event loop runs, so the check
    // polls. The other two windows do not delete themselves and can be asked directly above.
    QTRY_VERIFY(olderGuard.isNull()); // it deletes itself on close
}

void TestFrmMain::sessionEnd_data()
{
    QTest::addColumn<bool>("interaction");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("prompts");
    QTest::newRow("asks-and-cancel-keeps-session") << true << int(Answer::Cancel) << false << 1;
    QTest::newRow("asks-and-no-closes") << true << int(Answer::No) << true << 1;
    // The queued Cancel is bait: if the window asked after all, it would stay open and both the
    // result and the number of prompts would be wrong.
    QTest::newRow("no-interaction-closes-without-asking")
        << false << int(Answer::Cancel) << true << 0;
}

void TestFrmMain::sessionEnd()
{
    QFETCH(bool, interaction);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(int, prompts);
    showMain();
    const QString a = m_files->filePath(QStringLiteral("a.htm"));
    m_editor->recent()->AddRecentFile(a);
    field()->SetText(QStringLiteral("x"));
    m_dialogs.answers.enqueue(Answer(answer));
    // The argument says whether the user may be asked. The result tells the caller whether the
    // window has closed.
    QCOMPARE(main()->closeForSessionEnd(interaction), closes);
    QCOMPARE(m_dialogs.count(Kind::Message), prompts);
    QCOMPARE(main()->isVisible(), !closes);
    SettingsStore fresh;
    // The recent list is stored only when the close goes through. After Cancel the entry is still
    // missing and the default "*" comes back.
    QCOMPARE(fresh.ReadSetting("Tagloom", "Menu", "0", "*"), closes ? a : QStringLiteral("*"));
    // Afterwards a normal close asks again.
    if (!closes) {
        m_dialogs.answers.enqueue(Answer::No);
        QVERIFY(main()->close());
        // The earlier prompts stay in the count, so for the Cancel row this must come to 1 + 1 =
        // 2. Being asked again shows that the session end left no lasting effect on normal
        // closing.
        QCOMPARE(m_dialogs.count(Kind::Message), prompts + 1);
    }
}

// Makes the application object that widgets need and runs all the tests of the class in one
// process.
QTEST_MAIN(TestFrmMain)
#include "test_frmmain.moc"
