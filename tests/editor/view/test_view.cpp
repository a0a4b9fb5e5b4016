// The View menu: each switch does what it says, is remembered across runs, and leaves the
// text, its undo records and its change reports alone.
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/twips.h"
#include "preview/preferences.h"
#include "preview/preview.h"
#include "view/viewcommands.h"
#include "view/viewlogic.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/testenv.h"

#include <Qsci/qscilexerhtml.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

namespace {

// The offset counts UTF-16 units, as indexOf() on the page gives it, while Scintilla counts
// positions in its own document bytes. positionFromOffset() bridges the two; without it, checks
// behind Cyrillic or emoji text would read the style of some other character.
int styleAt(TextField *f, qsizetype offset)
{
    return int(
        f->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, long(f->positionFromOffset(offset))));
}

// SCI_INDICATORALLONFOR answers with one bit for each indicator set at the position. The shift
// brings the first stylesheet indicator down to bit 0 and the mask keeps four of them, so a
// property name gives 1 << 1 and text without marks gives 0.
int cssIndicatorsAt(TextField *f, qsizetype offset)
{
    const long all = f->SendScintilla(QsciScintillaBase::SCI_INDICATORALLONFOR,
                                      long(f->positionFromOffset(offset)));
    return int((all >> ViewCommands::kFirstCssIndicator) & 0xF);
}

// sendEvent() delivers at once, so the widget has handled both events when this returns, and no
// focus is needed. The typed character travels in text, which is why a caller may pass Key_unknown
// as the key.
void press(QWidget *w, Qt::Key key, const QString &text = QString(),
           Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent p(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &p);
    QKeyEvent r(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &r);
}

} // namespace

// Each test drives a real editor through its menu items and then reads the field, the labels or
// the settings. Many call restart() midway to see what was stored; a pointer taken from the editor
// before that call has to be fetched again after it.
class TestView : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuSitsBetweenPreviewAndHelp();
    void switchesStartAsDesignedAndAreRemembered_data();
    void switchesStartAsDesignedAndAreRemembered();
    void oldSettingsFileStillReads();

    void highlightingMarksTheMarkupAndKeepsTheText();
    void highlightingKeepsThePreferenceColours();
    void highlightingStopsAboveTheLimitAndSaysSo();
    void lineNumberMarginWidensWithTheDigits();
    void caretPositionFollowsMovesAndSelections_data();
    void caretPositionFollowsMovesAndSelections();
    void livePreviewUpdatesOnceAfterABurst();
    void windowPlaceIsRestoredInsideTheScreen_data();
    void windowPlaceIsRestoredInsideTheScreen();
    void windowPlaceIsLeftAloneWhenTheSwitchIsOff();
    void darkPaletteGivesDarkDefaultColours();

    void placeInside_data();
    void placeInside();
    void cssMarks();

private:
    // Lives as long as the test object, so the settings kept under it are shared by the tests and
    // outlast every restart() within one.
    QTemporaryDir m_home;
    // Asks the current editor each time instead of keeping a pointer, so it can be used on both
    // sides of a restart(). The same holds for item() below.
    TextField *field() const { return m_editor->main()->txtMain; }
    QAction *item(const char *name) const
    {
        return m_editor->main()->requireMenuItem(QString::fromLatin1(name));
    }
};

void TestView::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip all the test functions, so none of them runs
    // without the isolated settings.
    QVERIFY(m_home.isValid());
    testenv::isolateSettings(m_home);
}

// Qt Test calls this before every data row as well as every plain test, and skips the row when the
// check here fails.
void TestView::init()
{
    QVERIFY(openFreshEditor());
}

void TestView::cleanup()
{
    closeEditor();
    // Only the live preview test sets these two. They are cleared here because a failed check
    // returns from the test function early, yet cleanup() still runs; clearing a variable that
    // isn't set does no harm.
    qunsetenv("TMPDIR");
    qunsetenv("TAGLOOM_STANDIN_LOG");
}

void TestView::menuSitsBetweenPreviewAndHelp()
{
    QStringList titles;
    for (QAction *a : m_editor->main()->menuBar()->actions())
        titles << a->text();
    const qsizetype view = titles.indexOf(QStringLiteral("&View"));
    // Only the two neighbours are compared, so menus may be added elsewhere in the bar without
    // touching this test.
    QCOMPARE(titles.at(view - 1), QStringLiteral("&Preview"));
    QCOMPARE(titles.at(view + 1), QStringLiteral("&Help"));
    QStringList items;
    for (QAction *a : m_editor->main()->requireMenu(QStringLiteral("mnuView"))->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The whole list is compared: order, separators and the & shortcut letters. A new, renamed or
    // moved item has to be entered here too.
    QCOMPARE(items,
             (QStringList{"Syntax &Highlighting", "Line &Numbers", "&Caret Position",
                          "&Live Preview", "-", "&Remember Window Size", "Show File Name in &Title",
                          "Restore Open &Documents", "Use One &Window", "-", "Ne&xt Tab",
                          "&Previous Tab", "-", "Code &Folding", "Fold &All", "&Unfold All",
                          "Folder Pane", "-", "Dar&k Look"}));
}

void TestView::switchesStartAsDesignedAndAreRemembered_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("initially");
    QTest::newRow("highlighting") << "mnuViewHighlighting" << false;
    QTest::newRow("line-numbers") << "mnuViewLineNumbers" << false;
    QTest::newRow("caret-position") << "mnuViewCaretPosition" << false;
    QTest::newRow("live-preview") << "mnuViewLivePreview" << false;
    // The one switch that begins on, so its row runs the other way round: the first trigger turns
    // it off, and the restart must not bring the default back.
    QTest::newRow("remember-size") << "mnuViewRememberSize" << true;
    QTest::newRow("file-name-in-title") << "mnuViewFileNameInTitle" << false;
    QTest::newRow("restore-session") << "mnuViewRestoreSession" << false;
    QTest::newRow("one-window") << "mnuViewOneWindow" << false;
}

void TestView::switchesStartAsDesignedAndAreRemembered()
{
    QFETCH(QString, name);
    QFETCH(bool, initially);
    // What each switch shows in the field, so that a dead item fails.
    auto effect = [this, &name]() -> bool {
        if (name == QLatin1String("mnuViewHighlighting"))
            return field()->hasStyleBytes();
        if (name == QLatin1String("mnuViewLineNumbers"))
            return field()->marginWidth(0) > 0;
        // isHidden() tells whether the label itself was hidden. isVisible() would also be false
        // while the window around it isn't shown, and could not tell the two states apart.
        if (name == QLatin1String("mnuViewCaretPosition"))
            return !m_editor->main()->lblCaret->isHidden();
        if (name == QLatin1String("mnuViewFileNameInTitle"))
            return m_editor->main()->windowTitle() != QLatin1String("Tagloom");
        // The other four rows have no outward sign to look at here, so for them effect() only
        // repeats the tick.
        return m_editor->main()->requireMenuItem(name)->isChecked();
    };
    QAction *a = m_editor->main()->requireMenuItem(name);
    QVERIFY(a->isCheckable());
    QCOMPARE(a->isChecked(), initially);
    QCOMPARE(effect(), initially);
    a->trigger();
    QCOMPARE(a->isChecked(), !initially);
    QCOMPARE(effect(), !initially);

    restart();
    // Fetched again because restart() puts a new editor in place of the one the old action
    // belonged to. The lambda needs no such care: it goes through m_editor on each call.
    a = m_editor->main()->requireMenuItem(name);
    QCOMPARE(a->isChecked(), !initially);
    QCOMPARE(effect(), !initially);
    // Going back to the first state and restarting once more shows that the default value is
    // stored as well, not just the departure from it.
    a->trigger();
    restart();
    QCOMPARE(m_editor->main()->requireMenuItem(name)->isChecked(), initially);
}

void TestView::oldSettingsFileStillReads()
{
    // A file written before the View menu existed: its sections read as before, the
    // switches take their defaults, and a stray value gives the default too.
    m_store->WriteSetting(QStringLiteral("Tagloom"), QStringLiteral("Settings"),
                          QStringLiteral("TextColor"), QStringLiteral("255"));
    m_store->WriteSetting(QStringLiteral("Tagloom"), QStringLiteral("View"),
                          QStringLiteral("LineNumbers"), QStringLiteral("yes please"));
    restart();
    m_editor->LoadApplication(QString());
    // Colours are numbers with red in the lowest byte, so 255 is pure red.
    QCOMPARE(field()->TextColor(), quint32(255));
    QVERIFY(!item("mnuViewLineNumbers")->isChecked());
    QVERIFY(item("mnuViewRememberSize")->isChecked());
}

void TestView::highlightingMarksTheMarkupAndKeepsTheText()
{
    // The Cyrillic letters take two bytes each in UTF-8 but one UTF-16 unit, and the emoji four
    // bytes but two units. From the comment onwards, byte positions therefore run 8 ahead of
    // string offsets, and a mix-up of the two would fail the checks below.
    const QString page = QStringLiteral(
        "<p class=\"x\">Привет &amp; 😀<!-- note --></p>\r\n"
        "<style>p { color: red; }</style>\r\n<script>var x = 1;</script>\r\n");
    field()->SetText(page);
    // Cleared after SetText(), and the spies are made after it too, so whatever they show later
    // comes from the highlighting and not from loading the page.
    m_editor->main()->text_is_changed = false;
    QAction *undoItem = item("mnuEditUndo");
    const bool undoBefore = undoItem->isEnabled();
    QSignalSpy changes(field(), &TextField::changed);
    QSignalSpy edits(field(), &TextField::modified);

    item("mnuViewHighlighting")->trigger();
    QVERIFY(field()->hasStyleBytes());
    m_editor->view()->markStylesheetsNow();
    // Scintilla styles text lazily, as far as it is painted. Colouring from 0 to -1, the end of
    // the document, makes the style bytes complete before they are read.
    field()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);

    const int plain = styleAt(field(), page.indexOf(QStringLiteral("Привет")));
    QCOMPARE(plain, int(QsciLexerHTML::Default));
    // The first p in the page is the tag name at offset 1.
    const int tag = styleAt(field(), page.indexOf(QLatin1Char('p')));
    const int attribute = styleAt(field(), page.indexOf(QStringLiteral("class")));
    const int comment = styleAt(field(), page.indexOf(QStringLiteral("note")));
    const int entity = styleAt(field(), page.indexOf(QStringLiteral("&amp;")));
    const int keyword = styleAt(field(), page.indexOf(QStringLiteral("var")));
    QCOMPARE(tag, int(QsciLexerHTML::Tag));
    QCOMPARE(attribute, int(QsciLexerHTML::Attribute));
    QCOMPARE(comment, int(QsciLexerHTML::HTMLComment));
    QCOMPARE(entity, int(QsciLexerHTML::Entity));
    QCOMPARE(keyword, int(QsciLexerHTML::JavaScriptKeyword));
    // The lexer leaves a stylesheet plain: its parts carry marks of their own.
    QCOMPARE(cssIndicatorsAt(field(), page.indexOf(QStringLiteral("p {"))), 1 << 0);
    QCOMPARE(cssIndicatorsAt(field(), page.indexOf(QStringLiteral("color"))), 1 << 1);
    QCOMPARE(cssIndicatorsAt(field(), page.indexOf(QStringLiteral("red"))), 1 << 2);
    QCOMPARE(cssIndicatorsAt(field(), page.indexOf(QStringLiteral("Привет"))), 0);
    // Each colour differs from the plain text's.
    const long plainFore = field()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, plain);
    for (int s : {tag, attribute, comment, entity, keyword})
        QVERIFY2(field()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, s) != plainFore,
                 qPrintable(QString::number(s)));

    // Lexing only styles: the text, the changed flag, the undo item and the reports stay.
    QCOMPARE(field()->Text(), page);
    QCOMPARE(field()->TextUtf8(), page.toUtf8());
    QVERIFY(!m_editor->main()->text_is_changed);
    QCOMPARE(undoItem->isEnabled(), undoBefore);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(edits.count(), 0);

    // Typing in a highlighted field reports and records as before; off again, the text
    // and the caret stay where they were.
    field()->SetSelStart(3);
    // Offset 3 is just before "class", so the z gives "<p zclass" and leaves the caret at 4. One
    // key must make exactly one change report.
    press(field(), Qt::Key_Z, QStringLiteral("z"));
    QCOMPARE(changes.count(), 1);
    QVERIFY(m_editor->main()->text_is_changed);
    QVERIFY(undoItem->isEnabled());
    item("mnuViewHighlighting")->trigger();
    QVERIFY(!field()->hasStyleBytes());
    QCOMPARE(field()->Text(), QString(page).insert(3, QLatin1Char('z')));
    QCOMPARE(field()->SelStart(), qsizetype(4));
    // Still one: switching the highlighting off must not count as a change either.
    QCOMPARE(changes.count(), 1);
}

void TestView::highlightingKeepsThePreferenceColours()
{
    field()->SetText(QStringLiteral("<b>bold</b> text"));
    item("mnuViewHighlighting")->trigger();
    // Dark blue text on a dark grey field, as the preferences would apply it.
    field()->SetSelStart(0);
    // SetSelColor() works on the selection, so the whole text is selected first.
    field()->SetSelLength(field()->length());
    field()->SetSelColor(0x00FFCC);
    field()->SetBackColor(0x202020);
    field()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    // Offset 12 is the t of "text": the tags and "bold" fill 0 to 10 and the blank is 11. It lies
    // outside any tag, so its style is the one that has to carry the chosen text colour.
    const long plain = styleAt(field(), 12);
    QCOMPARE(field()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, plain), 0x00FFCCL);
    for (int s = 0; s < 128; ++s) {
        // 32 to 39 are Scintilla's predefined styles, such as the default and the line numbers,
        // not the lexer's. Every other style must share the field's background, or its text would
        // stand on patches of another colour.
        if (s >= 32 && s <= 39)
            continue;
        QCOMPARE(field()->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, s), 0x202020L);
    }
    QCOMPARE(field()->BackColor(), quint32(0x202020));
}

void TestView::highlightingStopsAboveTheLimitAndSaysSo()
{
    item("mnuViewHighlighting")->trigger();
    QVERIFY(field()->hasStyleBytes());
    // The limit is in bytes and each a takes one, so this text is exactly 10 bytes over it.
    const QString big(viewlogic::kHighlightLimitBytes + 10, QLatin1Char('a'));
    field()->SetText(big);
    QVERIFY(!field()->hasStyleBytes());
    QVERIFY(m_editor->view()->highlightingSuspended());
    // The tick is the user's choice and stays on while the highlighting is suspended. That is why
    // the small text set below gets its styles back without another trigger.
    QVERIFY(item("mnuViewHighlighting")->isChecked());
    QVERIFY(
        m_editor->main()->Label1->text().contains(QStringLiteral("Syntax highlighting is off")));
    QCOMPARE(field()->length(), big.size());
    field()->SetText(QStringLiteral("<p>small</p>"));
    QVERIFY(field()->hasStyleBytes());
    QVERIFY(!m_editor->view()->highlightingSuspended());
}

void TestView::lineNumberMarginWidensWithTheDigits()
{
    item("mnuViewLineNumbers")->trigger();
    field()->SetText(QStringLiteral("one\r\ntwo"));
    const int small = field()->marginWidth(0);
    QVERIFY(small > 0);
    QString many;
    for (int i = 0; i < 10000; ++i)
        many += QStringLiteral("line\r\n");
    field()->SetText(many);
    const int wide = field()->marginWidth(0);
    QVERIFY2(wide > small, qPrintable(QStringLiteral("%1 vs %2").arg(wide).arg(small)));
    // Measured in the line number style, since the margin is drawn in that font and not in the
    // text's. Any fixed padding drops out of the difference checked next, which leaves just the
    // four extra digits.
    const int digit = int(field()->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                 QsciScintillaBase::STYLE_LINENUMBER, "9"));
    QCOMPARE(wide - small, 4 * digit); // 10001 lines: five digits against one
    item("mnuViewLineNumbers")->trigger();
    QCOMPARE(field()->marginWidth(0), 0);
}

// start and length count UTF-16 units, with a CRLF as two, and the label shows line and column
// from 1. In "ab\r\ncd\r\nef" the second line begins at offset 4, so offset 6 is 2:3 and offset 8
// is 3:1.
void TestView::caretPositionFollowsMovesAndSelections_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("shown");
    QTest::newRow("start") << "abc" << 0 << 0 << "1:1";
    QTest::newRow("crlf-second-line") << "ab\r\ncd\r\nef" << 6 << 0 << "2:3";
    QTest::newRow("crlf-third-line-start") << "ab\r\ncd\r\nef" << 8 << 0 << "3:1";
    QTest::newRow("cyrillic") << "Привет\r\nмир" << 11 << 0 << "2:4";
    // With a selection the label gives its far end: start 1 plus length 4 is offset 5, hence
    // column 6, with the selected length in brackets.
    QTest::newRow("cyrillic-selection") << "Привет мир" << 1 << 4 << "1:6 (4)";
    // A character outside the BMP is one column; the selection counts as the field does.
    QTest::newRow("surrogate-pair") << "a😀b" << 3 << 0 << "1:3";
    QTest::newRow("surrogate-pair-selected") << "a😀b" << 1 << 2 << "1:3 (2)";
    // A lone LF counts as one unit: y is at offset 2, so offset 3 is behind it, at 2:2. Had the
    // field turned it into a CRLF, offset 3 would be 2:1.
    QTest::newRow("lone-lf") << "x\ny" << 3 << 0 << "2:2";
}

void TestView::caretPositionFollowsMovesAndSelections()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, shown);
    // The caret line follows what the shown field paints.
    m_editor->LoadApplication(QString());
    QVERIFY(QTest::qWaitForWindowExposed(m_editor->main()));
    item("mnuViewCaretPosition")->trigger();
    QLabel *label = m_editor->main()->lblCaret;
    QVERIFY(!label->isHidden());
    field()->SetText(text);
    field()->SetSelStart(start);
    field()->SetSelLength(length);
    // The label follows with the field's painting and not within the calls above, so the check has
    // to let the event loop run and try again.
    QTRY_COMPARE(label->text(), shown);
    // The line takes the right end of the status line, which narrows for it: neither
    // covers the other, nor the size line.
    frmMain *main = m_editor->main();
    // QRect::right() is the last column inside the rectangle, so a strict < lets two labels touch
    // but not overlap.
    QVERIFY(label->geometry().right() < main->Label2->x());
    QVERIFY(main->Label1->geometry().right() < label->x());
    QCOMPARE(label->y(), main->Label1->y());
    item("mnuViewCaretPosition")->trigger();
    QTRY_VERIFY(label->isHidden());
    // Once the caret line is gone, the status line must take back its full width.
    QCOMPARE(main->Label1->width(), twips::toPixels(6735));
}

void TestView::livePreviewUpdatesOnceAfterABurst()
{
    QTemporaryDir tmp;
    // Set before the preview is used, so that temporary files go to a folder that vanishes with
    // this test.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString log = tmp.filePath(QStringLiteral("shown.log"));
    qputenv("TAGLOOM_STANDIN_LOG", QFile::encodeName(log));
    // Puts a link to the test's own program where the editor looks for its quick preview. That
    // program adds one line to the log for each page it is told to show.
    QVERIFY(QFile::link(QStringLiteral(TAGLOOM_PREVIEW_STANDIN),
                        Preview::quickPreviewProgram(m_files->path())));
    auto shownCount = [&log] { return int(testenv::readAll(log).count('\n')); };

    item("mnuViewLivePreview")->trigger();
    // Typing with no quick preview open starts nothing.
    press(field(), Qt::Key_A, QStringLiteral("a"));
    // This wait has to stay longer than the live preview's delay, or the zero below would prove
    // nothing.
    QTest::qWait(400);
    QCOMPARE(m_editor->view()->livePreviewUpdates(), 0);
    QVERIFY(!m_editor->preview()->quickPreviewOpen());

    item("mnuPreviewQuick")->trigger();
    QTRY_COMPARE(shownCount(), 1);
    for (const char *k : {"<", "b", ">", "h", "i"})
        press(field(), Qt::Key_unknown, QString::fromLatin1(k));
    // Here the wait has to stay shorter than the delay: the burst is over, but its update must not
    // have come yet. If the delay is changed, this number and the longer waits must still fit
    // around it.
    QTest::qWait(100);
    QCOMPARE(m_editor->view()->livePreviewUpdates(), 0);
    QTRY_COMPARE(m_editor->view()->livePreviewUpdates(), 1);
    QTRY_COMPARE(shownCount(), 2);
    // Time enough for a second, unwanted update to show itself.
    QTest::qWait(500);
    QCOMPARE(m_editor->view()->livePreviewUpdates(), 1);
    QCOMPARE(shownCount(), 2);
    const QList<QByteArray> lines = testenv::readAll(log).split('\n');
    QCOMPARE(QByteArray::fromBase64(lines.at(1).split('|').value(3)), QByteArray("a<b>hi\r\n"));
    // F12 keeps working beside it.
    item("mnuPreviewQuick")->trigger();
    QTRY_COMPARE(shownCount(), 3);
}

void TestView::windowPlaceIsRestoredInsideTheScreen_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<bool>("wholeInside");
    QTest::newRow("fits") << QRect(50, 40, 900, 700) << QRect(0, 0, 1920, 1080) << true;
    // The left edge at 1500 lies beyond a screen 1280 wide, so the window has to move. It would
    // fit there, so its size must stay as stored.
    QTest::newRow("off-the-right") << QRect(1500, 40, 900, 700) << QRect(0, 0, 1280, 1024) << true;
    QTest::newRow("larger-than-screen")
        << QRect(0, 0, 2500, 1800) << QRect(0, 0, 1024, 768) << true;
    QTest::newRow("smaller-than-minimum")
        << QRect(10, 10, 100, 80) << QRect(0, 0, 1920, 1080) << true;
}

void TestView::windowPlaceIsRestoredInsideTheScreen()
{
    QFETCH(QRect, stored);
    QFETCH(QRect, screen);
    QFETCH(bool, wholeInside);
    frmMain *w = m_editor->main();
    w->setGeometry(stored);
    m_editor->view()->StoreWindowPlace(w);
    restart();
    // Has to come before LoadApplication(), after which the window is expected in its place on
    // this screen.
    m_editor->setScreenGeometry(screen);
    m_editor->LoadApplication(QString());
    w = m_editor->main();
    const QSize minimum = w->minimumSizeHint();
    QVERIFY(w->width() >= minimum.width() && w->height() >= minimum.height());
    if (wholeInside)
        // The client area, as stored; the window system may add its frame around it.
        QVERIFY2(screen.contains(w->geometry().topLeft()) && w->width() <= screen.width()
                     && w->height() <= screen.height(),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(w->geometry().x())
                                .arg(w->geometry().y())
                                .arg(w->width())
                                .arg(w->height())));
    // The size must come back unchanged only if neither limit touches it. For 2500 by 1800 on a
    // 1024 by 768 screen the clamped size differs from the stored one, so this check is passed
    // over.
    if (stored.size().expandedTo(minimum).boundedTo(screen.size()) == stored.size())
        QCOMPARE(w->size(), stored.size());
    // The designed resize rules still hold at the restored size.
    const QSize outer = w->outerSizeTwips();
    QVERIFY(outer.width() >= frmMain::kMinOuterWidthTwips);
    QVERIFY(outer.height() >= frmMain::kMinOuterHeightTwips);
}

void TestView::windowPlaceIsLeftAloneWhenTheSwitchIsOff()
{
    frmMain *w = m_editor->main();
    const QSize designed = w->size();
    // The stored size, the size at close and the designed one all differ, so a wrong size at the
    // end tells which of them came through.
    w->setGeometry(QRect(30, 30, designed.width() + 200, designed.height() + 100));
    m_editor->view()->StoreWindowPlace(w);
    item("mnuViewRememberSize")->trigger(); // off
    w->setGeometry(QRect(60, 60, designed.width() + 300, designed.height() + 150));
    w->close();
    restart();
    m_editor->setScreenGeometry(QRect(0, 0, 1920, 1080));
    m_editor->LoadApplication(QString());
    // Neither the place stored before nor the one at close: the designed first size.
    QCOMPARE(m_editor->main()->size(), designed);
}

void TestView::darkPaletteGivesDarkDefaultColours()
{
    const QPalette old = QGuiApplication::palette();
    QPalette dark = old;
    // Window and Base differ, so taking the background from the wrong role would fail. The uneven
    // parts do the same for the byte order: red 0x20, green 0x22 and blue 0x24 must become
    // 0x242220.
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Base, QColor(0x20, 0x22, 0x24));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xD0));
    QApplication::setPalette(dark);
    m_editor->LoadApplication(QString());
    QCOMPARE(field()->BackColor(), quint32(0x242220));
    QCOMPARE(field()->TextColor(), quint32(0xD0E0E0));
    QApplication::setPalette(old);

    // Colours the user stored stand as they are, whatever the palette.
    m_store->WriteSetting(QStringLiteral("Tagloom"), QStringLiteral("Settings"),
                          QStringLiteral("BGColor"), QStringLiteral("16777215"));
    // Black on white is also what a light palette gives. A stored value equal to that default,
    // even 0, must still count as the user's choice and win over the dark palette.
    m_store->WriteSetting(QStringLiteral("Tagloom"), QStringLiteral("Settings"),
                          QStringLiteral("TextColor"), QStringLiteral("0"));
    QApplication::setPalette(dark);
    restart();
    m_editor->LoadApplication(QString());
    // The palette belongs to the whole application. It is put back before the two checks, because
    // a failed one would leave the function at once.
    QApplication::setPalette(old);
    QCOMPARE(field()->BackColor(), quint32(0xFFFFFF));
    QCOMPARE(field()->TextColor(), quint32(0));
    // A light palette keeps the designed black on white.
    QCOMPARE(prefs::defaultColors(old).back, quint32(0xFFFFFF));
}

void TestView::placeInside_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("inside") << QRect(10, 10, 100, 100) << QRect(0, 0, 500, 500) << QSize(50, 50)
                            << QRect(10, 10, 100, 100);
    // The right edge would be at 450 + 100 = 550 and the lower one at 580, both beyond 500, so the
    // place moves to 400, 400 and the size stays.
    QTest::newRow("pushed-left-and-up") << QRect(450, 480, 100, 100) << QRect(0, 0, 500, 500)
                                        << QSize(50, 50) << QRect(400, 400, 100, 100);
    // The available area need not begin at 0: x is raised from 1900 to 1920, its left edge.
    QTest::newRow("second-screen") << QRect(1900, 10, 300, 300) << QRect(1920, 0, 800, 600)
                                   << QSize(50, 50) << QRect(1920, 10, 300, 300);
    QTest::newRow("shrunk-to-screen")
        << QRect(0, 0, 900, 900) << QRect(0, 0, 500, 400) << QSize(50, 50) << QRect(0, 0, 500, 400);
    // The screen would cut 900 by 900 down to 500 by 400, but the minimum of 600 by 450 goes
    // before it. The window then sticks out to the right and below, with its top left corner still
    // on the screen.
    QTest::newRow("minimum-wins") << QRect(0, 0, 900, 900) << QRect(0, 0, 500, 400)
                                  << QSize(600, 450) << QRect(0, 0, 600, 450);
    QTest::newRow("grown-to-minimum")
        << QRect(5, 5, 20, 20) << QRect(0, 0, 500, 400) << QSize(60, 40) << QRect(5, 5, 60, 40);
}

void TestView::placeInside()
{
    QFETCH(QRect, wanted);
    QFETCH(QRect, available);
    QFETCH(QSize, minimum);
    QFETCH(QRect, placed);
    QCOMPARE(viewlogic::placeInside(wanted, available, minimum), placed);
}

void TestView::cssMarks()
{
    // Covers the edges of the scan: a tag in capitals with an attribute, blanks around the colon
    // and the semicolon, a last value ended by } alone, braces in ordinary text, and a style
    // element that is never closed.
    const QByteArray page =
        "<STYLE type=\"text/css\">/* c */ h1, p { color : red ; margin:0 }</STYLE>"
        "<p>a { b }</p><style>";
    QList<QByteArray> seen;
    for (const viewlogic::CssMark &m : viewlogic::cssMarks(page))
        seen << QByteArray::number(int(m.kind)) + ':' + page.mid(m.start, m.length);
    // Marks come in page order, and a kind is 0 for a selector, 1 for a property, 2 for a value
    // and 3 for a comment. "h1, p" is a single mark, the blanks around "red" are left out, and
    // neither "a { b }" nor the open style at the end gives one.
    QCOMPARE(seen,
             (QList<QByteArray>{"3:/* c */", "0:h1, p", "1:color", "2:red", "1:margin", "2:0"}));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestView)
#include "test_view.moc"
