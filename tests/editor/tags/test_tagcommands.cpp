// The tag buttons, their pop-up menus and hints, and the Insert menu, on the real window.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/undoredo.h"
#include "tags/tagcommands.h"
#include "tags/tagtexts.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Sixteen characters that all differ, so a text inserted one place off, or a character lost or
// doubled, changes the compared result.
const QString kStart = QStringLiteral("0123456789abcdef");
// Falls between '9' and 'a': kStart.left(10) is "0123456789" and kStart.mid(10) is "abcdef". Being
// neither at the start nor at the end, it tells an insertion at the caret from one that is put in
// front or appended.
constexpr int kCaret = 10;

// How a row reaches its text.
enum class Via { Button, PopUpItem, InsertItem };

} // namespace

// Lets Via travel through a QVariant, which addColumn<Via> and QFETCH need. The macro specialises
// a Qt template, so it has to stand at global scope, outside the namespace that holds the enum.
Q_DECLARE_METATYPE(Via)

class TestTagCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before everything else, and init() and cleanup() around each data
    // row, so no row sees the text, flags or status line of the row before.
    void initTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the suffix. Qt
    // Test pairs them by name, so both have to be renamed together.
    void everyInsertionPutsItsTextAtTheCaret_data();
    void everyInsertionPutsItsTextAtTheCaret();
    void insertionReplacesTheSelection();
    void insertionIsOneUndoableChange();
    void popUpMenusHoldExactlyTheirItems_data();
    void popUpMenusHoldExactlyTheirItems();
    void tipItemsCannotBeChosen();
    void dismissedMenuInsertsNothingAndFollowsFocusRule_data();
    void dismissedMenuInsertsNothingAndFollowsFocusRule();
    void toolItemsOpenTheirDialogAndInsertNothing_data();
    void toolItemsOpenTheirDialogAndInsertNothing();
    void tableButtonOpensTableBuilderAndInsertsNothing();

    void hintShowsOnMouseOverAndClearsWithinASecond_data();
    void hintShowsOnMouseOverAndClearsWithinASecond();
    void hintIsGoneWithinASecondAtRest();
    void tableButtonLeavesStatusLineAsItWas();

    void templateIntoEmptyDocumentLeavesFocusAlone();
    void templateReplacesSelectionKeepingTheRest();
    void insertMenuKeys_data();
    void insertMenuKeys();
    void dateAndTimeUseLocaleAndReadClockPerPart_data();
    void dateAndTimeUseLocaleAndReadClockPerPart();

private:
    // Valid only between init() and cleanup(), as m_editor is null outside them. Tests ask again
    // each time instead of keeping the pointer, because every row has a new window.
    frmMain *main() const { return m_editor->main(); }
    TextField *txt() const { return m_editor->main()->txtMain; }
    /** The focus widget once the main window is active again. The offscreen platform
     *  leaves no window active after a pop-up menu closes; a window manager would give
     *  the activation back to the main window, so the test does that. */
    QWidget *focused() const;
    /** A visible or hidden top-level window by its objectName, or nullptr. */
    static QWidget *topLevel(const QString &name);
    /** Clicks the button, waits for its menu and chooses the item with the keyboard. */
    void chooseFromMenu(const QString &button, const QString &item);
    // Puts the document in a known state with the focus away from it. A selLength of 0 leaves a
    // bare caret.
    void prepare(const QString &text, int caret, int selLength = 0);
    /** A mouse move over a point of a widget, delivered through the window as the window
     *  system delivers it (so it propagates to the window if no one takes it). */
    void hover(QWidget *widget, QPoint offset = QPoint());

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    SettingsStore m_settings;
    // Declared after the directory, the dialogs and the settings it is built from, so it is
    // destroyed before them even if cleanup() has not run.
    std::unique_ptr<Editor> m_editor;
    // The last point hover() moved to, in main window coordinates. init() does not reset it, so
    // the comparison in hover() also covers the point where the previous row left the pointer.
    QPoint m_lastHover;
};

// A failure here makes Qt Test skip all the tests. The directory is checked first, since the
// settings are then redirected into it.
void TestTagCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    testenv::isolateSettings(m_dir);
}

// Builds a fresh Editor for each row. If the window does not become active the row is not run, as
// the focus checks mean nothing in an inactive window.
void TestTagCommands::init()
{
    m_dialogs.clear();
    m_editor = std::make_unique<Editor>(m_dialogs, m_settings, m_dir.path());
    main()->show();
    QVERIFY(QTest::qWaitForWindowActive(main()));
}

// Destroys the Editor here and not by the assignment in init(), where make_unique would build the
// new one while the old one still existed.
void TestTagCommands::cleanup()
{
    m_editor.reset();
}

// Returns nullptr if the window cannot be activated in time, so a comparison with an expected
// widget fails instead of hanging. Inside QTRY_COMPARE it is called anew on each poll, which also
// retries the activation.
QWidget *TestTagCommands::focused() const
{
    if (!main()->isActiveWindow()) {
        main()->activateWindow();
        if (!QTest::qWaitForWindowActive(main()))
            return nullptr;
    }
    return QApplication::focusWidget();
}

QWidget *TestTagCommands::topLevel(const QString &name)
{
    // Hidden windows are in this list too, so finding a window does not prove that it is open;
    // callers check isVisible() separately.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// The offset counts from the widget's centre. The point is mapped to the main window because the
// event goes to that window's handle, not to the widget. For a repeated point such as (40, 20) the
// pointer first goes to (41, 20) and then back, giving two moves.
void TestTagCommands::hover(QWidget *widget, QPoint offset)
{
    const QPoint pos = widget->mapTo(main(), widget->rect().center() + offset);
    // A move to where the pointer already is would not be delivered.
    if (pos == m_lastHover)
        QTest::mouseMove(main()->windowHandle(), pos + QPoint(1, 0));
    QTest::mouseMove(main()->windowHandle(), pos);
    m_lastHover = pos;
}

// The text goes in first because the caret and selection are positions within it. Tests that watch
// text_is_changed clear it after this call, so that the flag tells only of the action under test.
void TestTagCommands::prepare(const QString &text, int caret, int selLength)
{
    txt()->SetText(text);
    txt()->SetSelStart(caret);
    if (selLength)
        txt()->SetSelLength(selLength);
    // Start with the focus elsewhere, so that moving it to txtMain shows.
    main()->tagButton(QStringLiteral("cmdTABLE"))->setFocus();
    // Proves the starting point: if the focus were already in txtMain, the later focus checks
    // would pass without any move. A failure returns from this helper only, not from the test that
    // called it.
    QCOMPARE(focused(), main()->tagButton(QStringLiteral("cmdTABLE")));
}

// Goes from the button's name to its definition, whose text is the name of the menu, then opens
// that menu with a real click and picks the item by its objectName. A failed check ends only this
// helper, so a caller that must not go on has to ask QTest::currentTestFailed().
void TestTagCommands::chooseFromMenu(const QString &button, const QString &item)
{
    const tagtexts::Button *def = tagtexts::button(button);
    QVERIFY(def);
    QMenu *menu = m_editor->tags()->popUpMenu(def->text);
    QVERIFY(menu);
    // The menu the tag commands hand out and the one found by name under the main window must be
    // the same object, because other tests here use the second way.
    QCOMPARE(main()->findChild<QMenu *>(def->text), menu);
    QTest::mouseClick(main()->tagButton(button), Qt::LeftButton);
    // Runs the event loop until the menu shows. The steps below need control back while the menu
    // is still open.
    QTRY_VERIFY(menu->isVisible());
    QAction *action = menu->findChild<QAction *>(item);
    QVERIFY2(action, qPrintable(item));
    // Return triggers the highlighted item, so the wanted one is highlighted first.
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    // Lets work queued by the closing menu run before the caller looks at the text, the focus or a
    // tool window.
    QCoreApplication::processEvents();
}

// Each row is named after its control, so a failure names the button or item. The column that does
// not apply stays empty: control for plain buttons, button for Insert menu items.
void TestTagCommands::everyInsertionPutsItsTextAtTheCaret_data()
{
    QTest::addColumn<Via>("via");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("inserted");

    auto button = [](const char *name, const char *text) {
        QTest::newRow(name) << Via::Button << QString::fromLatin1(name) << QString()
                            << QString::fromLatin1(text);
    };
    button("cmdB", "<b></b>");
    button("cmdBIG", "<big></big>");
    button("cmdCENTER", "<center></center>");
    button("cmdI", "<i></i>");
    button("cmdLI", "<li></li>");
    button("cmdPRE", "<pre></pre>");
    button("cmdSMALL", "<small></small>");
    button("cmdSTRIKE", "<strike></strike>");
    button("cmdSUB", "<sub></sub>");
    button("cmdSUP", "<sup></sup>");
    button("cmdTD", "<td></td>");
    button("cmdTR", "<tr></tr>");
    button("cmdTH", "<th></th>");
    button("cmdU", "<u></u>");
    button("cmdUL", "<ul></ul>");

    // Both names are needed here: the button opens the menu, and the item is then looked up inside
    // it.
    auto item = [](const char *buttonName, const char *name, const char *text) {
        QTest::newRow(name) << Via::PopUpItem << QString::fromLatin1(buttonName)
                            << QString::fromLatin1(name) << QString::fromLatin1(text);
    };
    item("cmdH", "mnuPopUpH1", "<h1></h1>");
    item("cmdH", "mnuPopUpH2", "<h2></h2>");
    item("cmdH", "mnuPopUpH3", "<h3></h3>");
    item("cmdH", "mnuPopUpH4", "<h4></h4>");
    item("cmdH", "mnuPopUpH5", "<h5></h5>");
    item("cmdH", "mnuPopUpH6", "<h6></h6>");
    item("cmdA", "mnupopUpAHref", "<a href=\"\"></a>");
    item("cmdA", "mnupopUpAHrefTarget", "<a href=\"\" target=\"\"></a>");
    item("cmdA", "mnuPopUpAName", "<a name=\"\"></a>");
    item("cmdBR", "mnuPopUpBrbr", "<br>");
    item("cmdBR", "mnuPopUpBRbrClearAll", "<br clear=\"all\">");
    item("cmdBR", "mnuPopUpBRbrClearLeft", "<br clear=\"left\">");
    item("cmdBR", "mnuPopUpBrbrClearRight", "<br clear=\"right\">");
    item("cmdDIV", "mnuPopUpDIVLeft", "<div align=\"left\"></div>");
    item("cmdDIV", "mnuPopUpDIVCenter", "<div align=\"center\"></div>");
    item("cmdDIV", "mnuPopUpDIVRight", "<div align=\"right\"></div>");
    item("cmdDIV", "mnuPopUpDIVJustify", "<div align=\"justify\"></div>");
    item("cmdFONT", "mnuPopUpFONTColor", "<font color=\"\"></font>");
    item("cmdFONT", "mnuPopUpFONTFace", "<font face=\"\"></font>");
    item("cmdFONT", "mnuPopUpFONTSize", "<font size=\"\"></font>");
    item("cmdFONT", "mnuPopUpFONTColorFaceSize", "<font color=\"\" face=\"\" size=\"\"></font>");
    item("cmdHR", "mnuPopUpHRhr", "<hr>");
    item("cmdHR", "mnuPopUpHRNoshade", "<hr noshade>");
    item("cmdHR", "mnuPopUpHRIEMUSTDIE", "<hr noshade color=\"\">");
    item("cmdIMG", "mnuPopUpIMGWithParams", "<img src=\"\" width=\"\" height=\"\" alt=\"\">");
    item("cmdMETA", "mnuPopUpKeywords", "<meta name=\"keywords\" content=\"\">");
    item("cmdMETA", "mnuPopUpMETADescription", "<meta name=\"description\" content=\"\">");
    item("cmdMETA", "mnuPopUpMETARobots", "<meta name=\"robots\" content=\"\">");
    // The blank after "charset=" belongs to the inserted text, and the comparison is exact.
    item("cmdMETA", "mnuPopUpMETAContentType",
         "<meta http-equiv=\"content-type\" content=\"text/html; charset= \">");
    item("cmdMETA", "mnuPopUpMETARefresh", "<meta http-equiv=\"refresh\" content=\"\">");
    item("cmdMETA", "mnuPopUpMETAPragma", "<meta http-equiv=\"pragma\" content=\"no-cache\">");
    // The inserted text has the closing tag although the caption of this item shows only "<ol>";
    // the two are checked by different tests.
    item("cmdOL", "mnuPopUpOL1", "<ol></ol>");
    item("cmdOL", "mnuPopUpOLI", "<ol type=\"I\"></ol>");
    item("cmdOL", "mnuPopUpOLABig", "<ol type=\"A\"></ol>");
    item("cmdOL", "mnuPopUpOLAsmall", "<ol type=\"a\"></ol>");
    item("cmdP", "MnuPopUpPPP", "<p></p>");
    item("cmdP", "mnuPopUpPPcenter", "<p align=\"center\"></p>");
    item("cmdP", "mnuPopUpPPright", "<p align=\"right\"></p>");
    item("cmdP", "mnuPopUpPPjustify", "<p align=\"justify\"></p>");

    // These items have no button. The test triggers their action directly, without opening the
    // menu.
    auto insert = [](const char *name, const char *text) {
        QTest::newRow(name) << Via::InsertItem << QString() << QString::fromLatin1(name)
                            << QString::fromLatin1(text);
    };
    insert("mnuInsertQuot", "&quot;");
    insert("mnuInsertLt", "&lt;");
    insert("mnuInsertNdash", "&ndash;");
    insert("mnuInsertAmpersand", "&amp;");
}

// One body serves all three routes, so text, caret, focus and changed flag obey the same rule
// whichever way the insertion was asked for.
void TestTagCommands::everyInsertionPutsItsTextAtTheCaret()
{
    QFETCH(Via, via);
    QFETCH(QString, button);
    QFETCH(QString, control);
    QFETCH(QString, inserted);

    prepare(kStart, kCaret);
    main()->text_is_changed = false;
    switch (via) {
    case Via::Button:
        QTest::mouseClick(main()->tagButton(button), Qt::LeftButton);
        break;
    case Via::PopUpItem:
        chooseFromMenu(button, control);
        // The checks in chooseFromMenu() return only from that helper. Without this the
        // comparisons below would run after a failed choice and add misleading failures.
        if (QTest::currentTestFailed())
            return;
        break;
    case Via::InsertItem:
        main()->menuItem(control)->trigger();
        break;
    }
    // For cmdB the result is "0123456789<b></b>abcdef" and the caret is at 10 + 7 = 17, behind the
    // closing tag and not between the tags.
    QCOMPARE(txt()->Text(), kStart.left(kCaret) + inserted + kStart.mid(kCaret));
    QCOMPARE(txt()->SelStart(), kCaret + inserted.size());
    QCOMPARE(txt()->SelLength(), 0);
    // Polled, since the focus may arrive only after more events have run, above all when a menu
    // has just closed. prepare() left it on cmdTABLE, so finding it in txtMain proves a move.
    QTRY_COMPARE(focused(), static_cast<QWidget *>(txt()));
    QVERIFY(main()->text_is_changed);
}

// Start 4 and length 5 cover "two t", across a word boundary. Those five characters go, "hree"
// stays, and the caret ends at 4 + 7 = 11 with nothing selected.
void TestTagCommands::insertionReplacesTheSelection()
{
    prepare(QStringLiteral("one two three"), 4, 5); // "two t"
    QCOMPARE(txt()->SelText(), QStringLiteral("two t"));
    QTest::mouseClick(main()->tagButton(QStringLiteral("cmdU")), Qt::LeftButton);
    QCOMPARE(txt()->Text(), QStringLiteral("one <u></u>hree"));
    QCOMPARE(txt()->SelStart(), 11);
    QCOMPARE(txt()->SelLength(), 0);
}

// The selection "ab" is replaced, so the change both removes and adds text. If these were recorded
// as two steps, a single undo would leave "0123456789cdef" and the last comparison would fail.
void TestTagCommands::insertionIsOneUndoableChange()
{
    prepare(kStart, kCaret, 2);
    chooseFromMenu(QStringLiteral("cmdOL"), QStringLiteral("mnuPopUpOLABig"));
    QCOMPARE(txt()->Text(), QStringLiteral("0123456789<ol type=\"A\"></ol>cdef"));
    QVERIFY(main()->menuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
    m_editor->undo()->UndoChange();
    QCOMPARE(txt()->Text(), kStart);
}

// Each row lists a whole menu in display order, so adding, removing, moving or renaming an item
// means changing its row here.
void TestTagCommands::popUpMenusHoldExactlyTheirItems_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    // name|caption for insert and tool items, name|caption|tip for tips, "-" for separators.
    QTest::newRow("mnuPopUpH") << "mnuPopUpH"
                               << QStringList{"mnuPopUpH1|<h1></h1>",
                                              "mnuPopUpH2|<h2></h2>",
                                              "mnuPopUpH3|<h3></h3>",
                                              "mnuPopUpH4|<h4></h4>",
                                              "mnuPopUpH5|<h5></h5>",
                                              "mnuPopUpH6|<h6></h6>",
                                              "-",
                                              "mnuPopUpHtip1|H1 - the biggest,|tip",
                                              "mnuPopUpHtip2|H6 - the smallest|tip"};
    // Names are matched with regard to case, both for the menu and for its items, so the uneven
    // spelling in these rows has to be kept as it is in the program.
    QTest::newRow("mnupopUpA") << "mnupopUpA"
                               << QStringList{"mnupopUpAHref|<a href=\"\"></a>",
                                              "mnupopUpAHrefTarget|<a href=\"\" target=\"\"></a>",
                                              "mnuPopUpAName|<a name=\"\"></a>"};
    QTest::newRow("mnuPopUpBr") << "mnuPopUpBr"
                                << QStringList{"mnuPopUpBrbr|<br>",
                                               "mnuPopUpBRbrClearAll|<br clear=\"all\">",
                                               "mnuPopUpBRbrClearLeft|<br clear=\"left\">",
                                               "mnuPopUpBrbrClearRight|<br clear=\"right\">",
                                               "-",
                                               "mnuBRTip1|To insert <br>,|tip",
                                               "mnuBRTip2|press Shift+Enter|tip"};
    QTest::newRow("mnuPopUpDIV") << "mnuPopUpDIV"
                                 << QStringList{"mnuPopUpDIVLeft|<div align=\"left\"></div>",
                                                "mnuPopUpDIVCenter|<div align=\"center\"></div>",
                                                "mnuPopUpDIVRight|<div align=\"right\"></div>",
                                                "mnuPopUpDIVJustify|<div align=\"justify\"></div>"};
    // The tool item has no "|tip" part because it is enabled and can be chosen, unlike the
    // disabled hint lines in other menus.
    QTest::newRow("mnuPopUpFont")
        << "mnuPopUpFont"
        << QStringList{"mnuPopUpFONTColor|<font color=\"\"></font>",
                       "mnuPopUpFONTFace|<font face=\"\"></font>",
                       "mnuPopUpFONTSize|<font size=\"\"></font>",
                       "mnuPopUpFONTColorFaceSize|<font color=\"\" face=\"\" size=\"\"></font>",
                       "-",
                       "mnuPopUpFontTool|Start Font Tool"};
    QTest::newRow("mnuPopUpHR") << "mnuPopUpHR"
                                << QStringList{"mnuPopUpHRhr|<hr>",
                                               "mnuPopUpHRNoshade|<hr noshade>",
                                               "mnuPopUpHRIEMUSTDIE|<hr noshade color=\"\">",
                                               "-",
                                               "mnuPopUpHRTip0|Line color is supported by|tip",
                                               "mnuPopUpHRTip1|Internet Explorer only.|tip"};
    QTest::newRow("mnuPopUpIMG")
        << "mnuPopUpIMG"
        << QStringList{"mnuPopUpIMGWithParams|<img src=\"\" width=\"\" height=\"\" alt=\"\">", "-",
                       "mnuPopUpIMGTool|Start DurAviri Tool"};
    QTest::newRow("mnuPopUpMETA")
        << "mnuPopUpMETA"
        << QStringList{"mnuPopUpKeywords|<meta name=\"keywords\" content=\"\">",
                       "mnuPopUpMETADescription|<meta name=\"description\" content=\"\">",
                       "mnuPopUpMETARobots|<meta name=\"robots\" content=\"\">", "-",
                       // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one item in two pieces
                       "mnuPopUpMETAContentType|<meta http-equiv=\"content-type\" "
                       "content=\"text/html; charset= \">",
                       "mnuPopUpMETARefresh|<meta http-equiv=\"refresh\" content=\"\">",
                       "mnuPopUpMETAPragma|<meta http-equiv=\"pragma\" content=\"no-cache\">", "-",
                       "mnuPopUpMETAMMTool|Start DidaVevavu Tool"};
    // These captions show the opening tag alone, while choosing the items inserts the pair, as in
    // "<ol></ol>" for mnuPopUpOL1.
    QTest::newRow("mnuPopUpOL") << "mnuPopUpOL"
                                << QStringList{"mnuPopUpOL1|<ol>", "mnuPopUpOLI|<ol type=\"I\">",
                                               "mnuPopUpOLABig|<ol type=\"A\">",
                                               "mnuPopUpOLAsmall|<ol type=\"a\">"};
    QTest::newRow("mnuPopUpP") << "mnuPopUpP"
                               << QStringList{"MnuPopUpPPP|<p></p>", "-",
                                              "mnuPopUpPPcenter|<p align=\"center\"></p>",
                                              "mnuPopUpPPright|<p align=\"right\"></p>",
                                              "mnuPopUpPPjustify|<p align=\"justify\"></p>"};
}

// Turns the menu's actions into the row format of the data table and compares the two lists whole,
// so a missing, extra or misplaced item fails as surely as a wrong caption.
void TestTagCommands::popUpMenusHoldExactlyTheirItems()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    QMenu *m = main()->findChild<QMenu *>(menu);
    QVERIFY(m);
    // The menus exist from the start and are hidden until their button is clicked, so the contents
    // can be read without opening them.
    QVERIFY(!m->isVisible());
    QStringList actual;
    for (QAction *a : m->actions()) {
        // A separator is recorded by its position only; its objectName and text are not looked at.
        if (a->isSeparator()) {
            actual << QStringLiteral("-");
            continue;
        }
        QString row = a->objectName() + QLatin1Char('|') + a->text();
        // Being disabled is what marks a tip. A tip that became enabled would lose this suffix and
        // no longer match its row.
        if (!a->isEnabled())
            row += QStringLiteral("|tip");
        actual << row;
    }
    QCOMPARE(actual, items);
}

// Uses a real click on the tip's rectangle, because calling trigger() would not show how the open
// menu treats a disabled item.
void TestTagCommands::tipItemsCannotBeChosen()
{
    prepare(kStart, kCaret);
    QMenu *menu = main()->findChild<QMenu *>(QStringLiteral("mnuPopUpHR"));
    QAction *tip = menu->findChild<QAction *>(QStringLiteral("mnuPopUpHRTip0"));
    QVERIFY(tip && !tip->isEnabled());
    QTest::mouseClick(main()->tagButton(QStringLiteral("cmdHR")), Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    // Clicking the tip neither inserts nor closes the menu.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(tip).center());
    // Gives a wrongly queued insertion or closing the chance to happen before the two checks
    // below.
    QCoreApplication::processEvents();
    QCOMPARE(txt()->Text(), kStart);
    QVERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // Checked again because an insertion could also be set off by the menu's closing.
    QCOMPARE(txt()->Text(), kStart);
}

// The menus of the first group hold only insertions and tips, and dismissing them sends the focus
// to the text. The three of the second group also have a tool item, and there the focus stays on
// the button.
void TestTagCommands::dismissedMenuInsertsNothingAndFollowsFocusRule_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("focusToText");
    for (const char *b : {"cmdA", "cmdBR", "cmdDIV", "cmdH", "cmdHR", "cmdOL", "cmdP"})
        QTest::newRow(b) << QString::fromLatin1(b) << true;
    for (const char *b : {"cmdFONT", "cmdIMG", "cmdMETA"})
        QTest::newRow(b) << QString::fromLatin1(b) << false;
}

// Escape closes the menu with no item chosen. Neither the text nor the changed flag may be
// touched, even though the focus may move.
void TestTagCommands::dismissedMenuInsertsNothingAndFollowsFocusRule()
{
    QFETCH(QString, button);
    QFETCH(bool, focusToText);
    prepare(kStart, kCaret);
    main()->text_is_changed = false;
    QMenu *menu = m_editor->tags()->popUpMenu(tagtexts::button(button)->text);
    QPushButton *b = main()->tagButton(button);
    QTest::mouseClick(b, Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(txt()->Text(), kStart);
    QVERIFY(!main()->text_is_changed);
    // In both cases the expected widget differs from cmdTABLE, where prepare() put the focus, so a
    // focus that never moved fails too.
    if (focusToText)
        QTRY_COMPARE(focused(), static_cast<QWidget *>(txt()));
    else
        QTRY_COMPARE(focused(), static_cast<QWidget *>(b));
}

// The window column holds the objectName by which topLevel() finds the tool's window.
void TestTagCommands::toolItemsOpenTheirDialogAndInsertNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::newRow("font") << "cmdFONT"
                          << "mnuPopUpFontTool"
                          << "frmFontTool";
    QTest::newRow("duraviri") << "cmdIMG"
                              << "mnuPopUpIMGTool"
                              << "frmDurAviriTool";
    QTest::newRow("didavevavu") << "cmdMETA"
                                << "mnuPopUpMETAMMTool"
                                << "frmDidaVevavuTool";
}

// Follows the same route as an insertion but expects the document and its changed flag to stay as
// they were, with a window opening instead.
void TestTagCommands::toolItemsOpenTheirDialogAndInsertNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, item);
    QFETCH(QString, window);
    prepare(kStart, kCaret);
    main()->text_is_changed = false;
    chooseFromMenu(button, item);
    QCOMPARE(txt()->Text(), kStart);
    QVERIFY(!main()->text_is_changed);
    // The tool's dialog is open, modeless.
    QWidget *dialog = topLevel(window);
    QVERIFY2(dialog, qPrintable(window));
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    // The image tool is also given the focus.
    if (window == QLatin1String("frmDurAviriTool"))
        QTRY_VERIFY(dialog->isActiveWindow());
    // Closed so that the tool does not stay open over the window of the next row.
    dialog->close();
}

// This button has no pop-up menu: the click itself opens the window. prepare() has already focused
// the same button, so the focus is not checked here.
void TestTagCommands::tableButtonOpensTableBuilderAndInsertsNothing()
{
    prepare(kStart, kCaret);
    main()->text_is_changed = false;
    QTest::mouseClick(main()->tagButton(QStringLiteral("cmdTABLE")), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(txt()->Text(), kStart);
    QVERIFY(!main()->text_is_changed);
    QWidget *dialog = topLevel(QStringLiteral("frmRuzedAzerar"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    dialog->close();
}

// Covers the fifteen plain buttons and the ten with menus. cmdTABLE is left out because it writes
// no hint; a test of its own shows that.
void TestTagCommands::hintShowsOnMouseOverAndClearsWithinASecond_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("hint");
    const QList<QPair<const char *, const char *>> rows = {
        {"cmdA", "Inserts a hyperlink or an anchor"},
        {"cmdB", "Makes text bold"},
        {"cmdBIG", "Makes font size bigger"},
        {"cmdBR", "New line"},
        {"cmdCENTER", "Makes hypertext centered"},
        {"cmdDIV", "Insert a new text block"},
        {"cmdFONT", "Changes font properties"},
        {"cmdH", "Makes a header"},
        {"cmdHR", "Inserts a horizontal line"},
        {"cmdI", "Makes the text italic"},
        {"cmdIMG", "Adds an image"},
        {"cmdLI", "A new list item"},
        {"cmdMETA", "Inserts metatags. They won't be displayed in browser"},
        {"cmdOL", "Creates a new ordered list"},
        {"cmdP", "Simply a new paragraph"},
        {"cmdPRE", "Marks the text as pre-formatted"},
        {"cmdSMALL", "Decreases font size"},
        {"cmdSTRIKE", "Makes the text strike-through"},
        {"cmdSUB", "Subscript"},
        {"cmdSUP", "Superscript"},
        {"cmdTD", "Creates a cell in the table"},
        {"cmdTR", "Begins a new row in the table"},
        {"cmdTH", "Creates a header in table"},
        {"cmdU", "Makes the text underlined"},
        {"cmdUL", "Creates unsorted list"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.first) << QString::fromLatin1(r.first) << QString::fromLatin1(r.second);
}

void TestTagCommands::hintShowsOnMouseOverAndClearsWithinASecond()
{
    QFETCH(QString, button);
    QFETCH(QString, hint);
    QPushButton *b = main()->tagButton(button);
    // Starts from an empty line, so the hint can only have come from the mouse move.
    main()->ShowStatus(QString());
    hover(b);
    QTRY_COMPARE(main()->Label1->text(), hint);
    // Moving on over the button writes it again and re-arms the one-second clear.
    main()->ShowStatus(QStringLiteral("other"));
    hover(b, QPoint(1, 1));
    // Compared at once, without polling: the hint has to be rewritten while the move is being
    // handled. The text "other" set before shows that it really is written again.
    QCOMPARE(main()->Label1->text(), hint);
    QVERIFY(main()->Timer1->isActive());
    // Only the arming of the timer is checked here, which spares every row a wait of a second; the
    // next test waits for the clear itself.
    QCOMPARE(main()->Timer1->interval(), 1000);
}

// The pointer stays on the button, so it is the timer and not leaving the button that empties the
// line.
void TestTagCommands::hintIsGoneWithinASecondAtRest()
{
    QPushButton *b = main()->tagButton(QStringLiteral("cmdSUP"));
    hover(b);
    QTRY_COMPARE(main()->Label1->text(), QStringLiteral("Superscript"));
    // The limit is well above the timer's 1000 ms, so a slow machine does not fail the test.
    QTRY_COMPARE_WITH_TIMEOUT(main()->Label1->text(), QString(), 2500);
    // The timer must have stopped with the clear; one that kept running could wipe a later status
    // text.
    QVERIFY(!main()->Timer1->isActive());
}

// The hint of cmdSUP has to survive two moves over cmdTABLE, and the clear it armed still has to
// come. So cmdTABLE must neither write to the line nor stop the timer.
void TestTagCommands::tableButtonLeavesStatusLineAsItWas()
{
    QPushButton *sup = main()->tagButton(QStringLiteral("cmdSUP"));
    QPushButton *table = main()->tagButton(QStringLiteral("cmdTABLE"));
    hover(sup);
    QTRY_COMPARE(main()->Label1->text(), QStringLiteral("Superscript"));
    hover(table);
    hover(table, QPoint(2, 1));
    QCOMPARE(main()->Label1->text(), QStringLiteral("Superscript"));
    QTRY_COMPARE_WITH_TIMEOUT(main()->Label1->text(), QString(), 2500);
    // Over cmdTABLE an empty status line stays empty as well.
    main()->ShowStatus(QStringLiteral("kept"));
    hover(table);
    QCOMPARE(main()->Label1->text(), QStringLiteral("kept"));
}

// The template differs from the tag insertions in one point: the focus stays where it was, here on
// cmdTABLE, instead of moving to the text.
void TestTagCommands::templateIntoEmptyDocumentLeavesFocusAlone()
{
    prepare(QString(), 0);
    QWidget *before = focused();
    main()->menuItem(QStringLiteral("mnuInsertHTMLTemplate"))->trigger();
    const QString expected = QStringLiteral(
        "<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>");
    // Each line end is CR LF and counts as two characters, so the caret behind the template is at
    // 68. Bare line feeds would give 60.
    QCOMPARE(expected.size(), 68);
    QCOMPARE(txt()->Text(), expected);
    QCOMPARE(txt()->SelStart(), 68);
    QCOMPARE(txt()->SelLength(), 0);
    // Lets a delayed focus move take effect, so that it would be caught below.
    QCoreApplication::processEvents();
    QCOMPARE(focused(), before);
}

// Start 6 and length 5 select exactly "[sel]". The caret then ends at 6 + 68 = 74, right before
// "after". The template's own text is spelled out in the test above, so here it is taken from
// tagtexts.
void TestTagCommands::templateReplacesSelectionKeepingTheRest()
{
    prepare(QStringLiteral("before[sel]after"), 6, 5);
    main()->menuItem(QStringLiteral("mnuInsertHTMLTemplate"))->trigger();
    QCOMPARE(txt()->Text(),
             QStringLiteral("before") + tagtexts::htmlTemplate() + QStringLiteral("after"));
    QCOMPARE(txt()->SelStart(), 6 + 68);
}

// The key is stored as an int, which Qt Test can hold without registering another type, and is
// cast back where it is used.
void TestTagCommands::insertMenuKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("ctrl-h-template") << int(Qt::Key_H) << tagtexts::htmlTemplate();
    QTest::newRow("ctrl-q-quot") << int(Qt::Key_Q) << "&quot;";
    QTest::newRow("ctrl-l-lt") << int(Qt::Key_L) << "&lt;";
    QTest::newRow("ctrl-d-ndash") << int(Qt::Key_D) << "&ndash;";
    QTest::newRow("ctrl-u-amp") << int(Qt::Key_U) << "&amp;";
}

void TestTagCommands::insertMenuKeys()
{
    QFETCH(int, key);
    QFETCH(QString, inserted);
    prepare(kStart, kCaret);
    // prepare() leaves the focus on cmdTABLE. The keys are sent with the focus in the text, so the
    // shortcut has to work even where the text field could take the key itself.
    txt()->SetFocus();
    QTest::keyClick(txt(), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(txt()->Text(), kStart.left(kCaret) + inserted + kStart.mid(kCaret));
    QCOMPARE(txt()->SelStart(), kCaret + inserted.size());
}

void TestTagCommands::dateAndTimeUseLocaleAndReadClockPerPart_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("date") << "mnuInsertDate"
                          << "05.03.24";
    QTest::newRow("time") << "mnuInsertTime"
                          << "07:08:09";
    // The clock moves on by a second per reading: the time part is read after the date.
    QTest::newRow("date-and-time") << "mnuInsertDateAndTime"
                                   << "05.03.24 07:08:10";
}

// The locale and the clock are replaced before the item is triggered, so the result depends
// neither on the machine's settings nor on the time of the run.
void TestTagCommands::dateAndTimeUseLocaleAndReadClockPerPart()
{
    QFETCH(QString, item);
    QFETCH(QString, inserted);
    int readings = 0;
    m_editor->tags()->setLocale(QLocale(QStringLiteral("de_DE")));
    // The first reading gives 07:08:09 and the second 07:08:10. The combined item takes its date
    // from the first and its time from the second, hence "05.03.24 07:08:10"; a single shared
    // reading would end in 09.
    m_editor->tags()->setClock(
        [&readings] { return QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)).addSecs(readings++); });
    prepare(kStart, kCaret);
    main()->menuItem(item)->trigger();
    QCOMPARE(txt()->Text(), kStart.left(kCaret) + inserted + kStart.mid(kCaret));
    QCOMPARE(txt()->SelStart(), kCaret + inserted.size());
    QCOMPARE(txt()->SelLength(), 0);
    QCOMPARE(focused(), static_cast<QWidget *>(txt()));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestTagCommands)
#include "test_tagcommands.moc"
