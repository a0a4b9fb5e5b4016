// Advanced Find & Replace and the two entity commands driven through the main window's
// Edit menu, as a user would: the window, its options and status line, one change per
// Replace All and per conversion.
#include "search/advancedsearch.h"
#include "search/entitycommands.h"
#include "search/frmadvancedfind.h"
#include "search/searchcommands.h"
#include "shell/frmmain.h"
#include "common/codepage.h"
#include "common/textfield.h"
#include "support/editortestbase.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using Sel = QPair<qsizetype, qsizetype>;

// Drives the search window and the entity commands of a live editor and reads results back from
// the text field, the status line and the change signal. Each test starts from a fresh editor that
// init() opens and cleanup() closes; the settings directory is set up once for the whole run. A
// search test sets the field's text, opens the window through the menu, sets its options with
// setFlags(), clicks, then compares. An entity test sets m_answer before triggering the command,
// because the stub installed by init() hands that value over in place of a dialog.
class TestAdvancedFind : public EditorTestBase
{
    Q_OBJECT

private slots:
    // Qt Test finds these three by name: initTestCase() runs once before the first test, init()
    // and cleanup() run around each test function and, for data-driven tests, around each data
    // row. So no row sees text or options left in the field by another.
    void initTestCase();
    void init();
    void cleanup();

    void editMenuEndsWithTheAdditions();
    void windowIsModelessAndCentred();
    // Qt Test pairs a slot with the one of the same name plus _data, which fills the table of
    // rows; the test body then runs once per row and reads its columns with QFETCH. Renaming one
    // of a pair means renaming both.
    void findSequences_data();
    void findSequences();
    void invalidRegexShowsInTheStatusLine();
    void replaceAllIsOneChange_data();
    void replaceAllIsOneChange();
    void replaceAllInSelectionOnly();
    void replaceTakesOnlyAMatchAndMovesOn();
    void replaceEmptyMatchesOneByOne();
    void statusCountsTheCurrentHit();
    void findAllCountsAsReplaceAll_data();
    void findAllCountsAsReplaceAll();
    void findAllListsLinesAndMarksHits();
    void accessKeysAreUnique();
    void twoLineStatusCutsNothingOff();
    void replaceAllKeepsTheFieldReadOnlyWhileItRuns();
    void searchesTheFieldItIsPointedAt();

    void entitiesOnTheSelection();
    void entitiesOnTheWholeTextAsOneChange();
    void entityOptionsAreRemembered();
    void cancelledOptionsChangeNothing();

private:
    frmMain *main() const { return m_editor->main(); }
    TextField *txt() const { return main()->txtMain; }
    // Start and length as character offsets in the field, so Sel(4, 3) covers offsets 4 to 6. A
    // length of 0 is a bare caret, which is also how an empty regex match shows up.
    Sel selection() const { return {txt()->SelStart(), txt()->SelLength()}; }
    frmAdvancedFind *openWindow();
    void setFlags(frmAdvancedFind *w, const QString &flags);

    QTemporaryDir m_config;
    // The options each run of the entity command offered as its starting point, in order of
    // asking. Emptied by init() but not by restart(), so a test can compare runs on both sides of
    // a restart.
    QList<htmlentities::EntityOptions> m_asked;
    // What the stub answers when the command asks for options; no value stands for a cancelled
    // dialog, and that is the state init() leaves.
    std::optional<htmlentities::EntityOptions> m_answer;
};

void TestAdvancedFind::initTestCase()
{
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

// Waits until the main window is really on screen, since later tests measure positions and sizes.
// The stub for the options question goes in last because it belongs to the editor that was just
// opened.
void TestAdvancedFind::init()
{
    QVERIFY(openFreshEditor());
    main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(main()));
    m_asked.clear();
    m_answer.reset();
    // The lambda reads m_answer when the command asks, not when it is installed, so a test may
    // change the answer between two runs. It also notes the options passed in, which shows what
    // the command would have preset.
    m_editor->entities()->setAskOptions(
        [this](QWidget *, const htmlentities::EntityOptions &current) {
            m_asked << current;
            return m_answer;
        });
}

void TestAdvancedFind::cleanup()
{
    closeEditor();
}

// Goes through the menu action rather than creating a window, so the action's wiring is exercised
// too. Calling it again shows the existing window and returns the same pointer.
frmAdvancedFind *TestAdvancedFind::openWindow()
{
    main()->menuItem(QStringLiteral("mnuEditAdvancedFind"))->trigger();
    return m_editor->search()->advancedFindWindow();
}

// Sets every option on each call, so nothing carries over from an earlier call. Wrap-around is the
// odd one: it is on unless 'n' is given, so an empty string means plain text, ignoring case,
// downwards, with wrap-around, in the whole text.
void TestAdvancedFind::setFlags(frmAdvancedFind *w, const QString &flags)
{
    w->chkMatchCase->setChecked(flags.contains(u'c'));
    w->chkWholeWord->setChecked(flags.contains(u'w'));
    w->chkRegex->setChecked(flags.contains(u'r'));
    w->chkWrapAround->setChecked(!flags.contains(u'n'));
    w->chkInSelection->setChecked(flags.contains(u's'));
    (flags.contains(u'u') ? w->optUp : w->optDown)->setChecked(true);
}

void TestAdvancedFind::editMenuEndsWithTheAdditions()
{
    QMenu *edit = main()->findChild<QMenu *>(QStringLiteral("mnuEdit"));
    QVERIFY(edit);
    const QList<QAction *> items = edit->actions();
    // The position of Preferences is looked up by object name, and all later checks count from it,
    // so items added above it do not disturb them. The -1 must be ruled out before any indexing.
    int at = -1;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->objectName() == QLatin1String("mnuEditPreferences"))
            at = i;
    QVERIFY(at >= 0);
    // Then HTML assistance (its submenu and two commands), Find in Files and Keyboard
    // Shortcuts, each after a separator.
    QCOMPARE(items.size(), at + 14);
    // The count of at + 14 makes at + 13 the last index. After Preferences come a separator at at
    // + 1, the five table entries at at + 2 to at + 6, and the HTML submenu at at + 7.
    QCOMPARE(items.last()->objectName(), QStringLiteral("mnuEditKeyboardShortcuts"));
    QCOMPARE(items.at(at + 7)->menu()->objectName(), QStringLiteral("mnuEditHtmlAssist"));
    QVERIFY(items.at(at + 1)->isSeparator());
    // In menu order, as the loop compares by position. A doubled && in a caption is how Qt shows
    // one literal ampersand, and an empty shortcut string gives an empty QKeySequence, which
    // equals that of an action without a shortcut.
    const struct {
        const char *name;
        const char *caption;
        const char *shortcut;
        bool checkable;
    } expected[] = {{"mnuEditManyUndo", "Many &Undo Levels", "", true},
                    {"mnuEditTagsWrap", "Tags &Wrap Selection", "", true},
                    {"mnuEditAdvancedFind", "&Advanced Find && Replace...", "Ctrl+Shift+F", false},
                    {"mnuEditCharsToEntities", "Characters to &Entities", "", false},
                    {"mnuEditEntitiesToChars", "E&ntities to Characters", "", false}};
    for (int k = 0; k < 5; ++k) {
        const QAction *a = items.at(at + 2 + k);
        QCOMPARE(a->objectName(), QLatin1String(expected[k].name));
        QCOMPARE(a->text(), QString::fromUtf8(expected[k].caption));
        QCOMPARE(a->shortcut(), QKeySequence(QString::fromLatin1(expected[k].shortcut)));
        QCOMPARE(a->isCheckable(), expected[k].checkable);
        // Holds for the checkable entries as well: in a fresh editor both options start switched
        // off.
        QVERIFY(!a->isChecked());
    }
    // The designed items before them are untouched.
    QCOMPARE(main()->menuItem(QStringLiteral("mnuEditFind"))->shortcut(), QKeySequence(Qt::Key_F3));
}

void TestAdvancedFind::windowIsModelessAndCentred()
{
    // The main window gets a known place before the first opening, since the search window is
    // centred on it. No search window exists until the menu asks for one, hence the null check
    // first.
    main()->setGeometry(100, 80, 900, 700);
    QVERIFY(!m_editor->search()->advancedFindWindow());
    frmAdvancedFind *w = openWindow();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), QStringLiteral("Advanced Find & Replace"));
    // Up to 2 pixels of difference in x and y together are allowed, because halving odd widths and
    // heights rounds.
    QVERIFY((w->frameGeometry().center() - main()->frameGeometry().center()).manhattanLength()
            <= 2);
    QVERIFY(w->chkRegex->toolTip().contains(QStringLiteral("\\1")));
    // Close hides it; the menu brings back the same window with its texts.
    w->txtFindWhat->setText(QStringLiteral("kept"));
    w->cmdClose->click();
    QVERIFY(!w->isVisible());
    QCOMPARE(openWindow(), w);
    QCOMPARE(w->txtFindWhat->text(), QStringLiteral("kept"));
}

void TestAdvancedFind::findSequences_data()
{
    // flags: c match case, w whole word, r regex, n no wrap-around, u up, s in selection,
    // P presses Find Previous instead of Find Next. steps: the selection after each press
    // ("start:length"), or "not found".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<Sel>("start");
    QTest::addColumn<QStringList>("steps");

    // Offsets count characters, not bytes: each word has 4 letters plus a space, so the hits start
    // at 0, 5 and 10. With no wrap-around the fourth press finds nothing.
    QTest::newRow("cyrillic-ignores-case")
        << "Ёлка ёлка ЁЛКА"
        << "ёлка"
        << "n" << Sel(0, 0) << QStringList{"0:4", "5:4", "10:4", "not found"};
    QTest::newRow("match-case") << "Ёлка ёлка ЁЛКА"
                                << "ЁЛКА"
                                << "cn" << Sel(0, 0) << QStringList{"10:4", "not found"};
    // The caret at 4 stands inside the second "ab" (3 to 5), so that one is passed over and the
    // hit at 6 comes first.
    QTest::newRow("from-the-caret") << "ab ab ab"
                                    << "ab"
                                    << "n" << Sel(4, 0) << QStringList{"6:2", "not found"};
    // The same start with wrap-around: after 6 the search goes on from the top with 0, then
    // reaches the hit at 3 that the caret had cut in two.
    QTest::newRow("wrap-around") << "ab ab ab"
                                 << "ab"
                                 << "" << Sel(4, 0) << QStringList{"6:2", "0:2", "3:2"};
    // The "кот" at 4 is skipped because it runs on into "котик"; the next whole word starts at 10.
    QTest::newRow("whole-word") << "кот котик кот"
                                << "кот"
                                << "wn" << Sel(0, 0) << QStringList{"0:3", "10:3", "not found"};
    // Searching up takes a match that ends exactly at the caret: the hit at 6 ends at 8, where the
    // caret stands.
    QTest::newRow("up") << "ab ab ab"
                        << "ab"
                        << "un" << Sel(8, 0) << QStringList{"6:2", "3:2", "0:2", "not found"};
    // Upwards a match has to end at or before the caret. The one at 3 ends at 5, beyond the caret
    // at 4, so 0 comes first; then the search wraps to the last hit, 6, and moves up to 3.
    QTest::newRow("up-wrap-around") << "ab ab ab"
                                    << "ab"
                                    << "u" << Sel(4, 0) << QStringList{"0:2", "6:2", "3:2"};
    // Find Previous runs against the chosen direction, so with Down set it gives the same hits as
    // searching up.
    QTest::newRow("find-previous") << "ab ab ab"
                                   << "ab"
                                   << "Pn" << Sel(8, 0) << QStringList{"6:2", "3:2"};
    // The range 3 to 8 holds the hits at 3 and 6. Each press moves the selection onto a hit, so
    // the range has to outlive the first press; the third press wraps to the start of the range,
    // not of the text.
    QTest::newRow("in-selection-only") << "ab ab ab ab"
                                       << "ab"
                                       << "s" << Sel(3, 5) << QStringList{"3:2", "6:2", "3:2"};
    QTest::newRow("in-selection-only-up")
        << "ab ab ab ab"
        << "ab"
        << "sun" << Sel(3, 5) << QStringList{"6:2", "3:2", "not found"};
    // The \r\n pair counts as one line break, so lines start at 0, 3 and 5 and no match falls
    // between \r and \n. Each press must step off the empty match it stands on, or the search
    // would stay at 0.
    QTest::newRow("regex-empty-line-starts")
        << "a\r\nb\nc"
        << "^"
        << "r" << Sel(0, 0) << QStringList{"0:0", "3:0", "5:0", "0:0"};
    QTest::newRow("regex-word-boundary")
        << "ab cd"
        << "\\b"
        << "rn" << Sel(0, 0) << QStringList{"0:0", "2:0", "3:0", "5:0", "not found"};
    // The pattern matches nothing before "a", then "xx" at 1. The empty match at 3 touches the end
    // of that hit and still counts, as does the one at the end of the text, 4.
    QTest::newRow("regex-star") << "axxb"
                                << "x*"
                                << "rn" << Sel(0, 0)
                                << QStringList{"0:0", "1:2", "3:0", "4:0", "not found"};
    QTest::newRow("regex-cyrillic") << "Мир и МИР"
                                    << "м(и)р"
                                    << "rn" << Sel(0, 0) << QStringList{"0:3", "6:3", "not found"};
}

// Presses the button once per expected step and records where the selection lands, then compares
// the whole list, so a failure shows the full path. The last checks make sure that searching
// opened no message box and left the text alone.
void TestAdvancedFind::findSequences()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, flags);
    QFETCH(Sel, start);
    QFETCH(QStringList, steps);
    txt()->SetText(text);
    txt()->SetSelStart(start.first);
    txt()->SetSelLength(start.second);
    frmAdvancedFind *w = openWindow();
    setFlags(w, flags);
    w->txtFindWhat->setText(what);
    QStringList got;
    for (int i = 0; i < steps.size(); ++i) {
        (flags.contains(u'P') ? w->cmdFindPrevious : w->cmdFindNext)->click();
        // Only the exact text "not found" is a miss. After wrapping, the status line carries more
        // words, such as "1 of 3; passed the end; went on from the top", and that is still a hit
        // with a selection to record.
        if (w->lblStatus->text() == QLatin1String("not found"))
            got << QStringLiteral("not found");
        else
            got << QStringLiteral("%1:%2").arg(selection().first).arg(selection().second);
    }
    QCOMPARE(got, steps);
    QCOMPARE(m_dialogs.asked.size(), 0);
    QCOMPARE(txt()->Text(), text);
}

void TestAdvancedFind::invalidRegexShowsInTheStatusLine()
{
    txt()->SetText(QStringLiteral("(ab"));
    frmAdvancedFind *w = openWindow();
    setFlags(w, QStringLiteral("r"));
    w->txtFindWhat->setText(QStringLiteral("(ab"));
    // The expected message is taken from the searcher itself, so the test does not depend on the
    // regex library's wording. Only the offset is checked by hand: "(ab" has 3 characters, and the
    // missing bracket is noticed at its end.
    const QString expected = advancedsearch::Searcher(QStringLiteral("(ab"),
                                                      [] {
                                                          advancedsearch::Options o;
                                                          o.regex = true;
                                                          return o;
                                                      }())
                                 .errorMessage();
    QVERIFY(expected.contains(QStringLiteral("offset 3")));
    for (QPushButton *b : {w->cmdFindNext, w->cmdFindPrevious, w->cmdReplace, w->cmdReplaceAll}) {
        // Cleared before each click, since a message left by the button before would otherwise
        // pass for this one's.
        w->lblStatus->clear();
        b->click();
        QCOMPARE(w->lblStatus->text(), expected);
    }
    QCOMPARE(m_dialogs.asked.size(), 0);
    QCOMPARE(txt()->Text(), QStringLiteral("(ab"));
    // Plain text finds the brackets as typed.
    setFlags(w, QString());
    w->cmdFindNext->click();
    QCOMPARE(selection(), Sel(0, 3));
    // An empty search text is reported in the status line as well, rather than matched everywhere
    // or ignored.
    w->txtFindWhat->clear();
    w->cmdFindNext->click();
    QVERIFY(w->lblStatus->text().contains(QStringLiteral("empty")));
}

void TestAdvancedFind::replaceAllIsOneChange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("status");

    // Case is ignored in Cyrillic too, so all three spellings are replaced; the replacement goes
    // in as typed and does not take on the case of the hit.
    QTest::newRow("plain-ignore-case") << "Да да ДА нет"
                                       << "да"
                                       << ""
                                       << "yes"
                                       << "yes yes yes нет"
                                       << "3 replaced";
    QTest::newRow("plain-match-case") << "Да да ДА нет"
                                      << "да"
                                      << "c"
                                      << "yes"
                                      << "Да yes ДА нет"
                                      << "1 replaced";
    QTest::newRow("whole-word") << "да дата да"
                                << "да"
                                << "w"
                                << "yes"
                                << "yes дата yes"
                                << "2 replaced";
    // \1 to \3 stand for the bracketed groups: for "2024-12-31" they are 2024, 12 and 31, which
    // "\\3.\\2.\\1" puts together as 31.12.2024.
    QTest::newRow("regex-captures") << "2024-12-31, 1999-01-02"
                                    << "(\\d+)-(\\d+)-(\\d+)"
                                    << "r"
                                    << "\\3.\\2.\\1"
                                    << "31.12.2024, 02.01.1999"
                                    << "2 replaced";
    // Empty matches are replaced by inserting. The mark goes in before "a" and before "b", and the
    // \r\n between them comes through unchanged.
    QTest::newRow("regex-line-starts") << "a\r\nb"
                                       << "^"
                                       << "r"
                                       << "> "
                                       << "> a\r\n> b"
                                       << "2 replaced";
    QTest::newRow("nothing-found") << "abc"
                                   << "z"
                                   << ""
                                   << "x"
                                   << "abc"
                                   << "not found";
}

// Counts change signals to show that many replacements reach the field as one edit. In a row where
// the result equals the text, there must be no signal at all, and the undo check is left out
// because there is no step to take back.
void TestAdvancedFind::replaceAllIsOneChange()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, flags);
    QFETCH(QString, with);
    QFETCH(QString, result);
    QFETCH(QString, status);
    txt()->SetText(text);
    frmAdvancedFind *w = openWindow();
    setFlags(w, flags);
    w->txtFindWhat->setText(what);
    w->txtReplaceWith->setText(with);
    // Created after SetText(), so that loading the text is not counted as a change.
    QSignalSpy changes(txt(), &TextField::changed);
    w->cmdReplaceAll->click();
    QCOMPARE(txt()->Text(), result);
    QCOMPARE(w->lblStatus->text(), status);
    QCOMPARE(changes.count(), result == text ? 0 : 1);
    if (result != text) {
        // One undo step gives back the text before.
        main()->menuItem(QStringLiteral("mnuEditUndo"))->trigger();
        QCOMPARE(txt()->Text(), text);
    }
}

// The selection from 3 to 8 covers the second and third "ab"; those at 0 and 9 lie outside and
// must survive. Runs once as plain text and once as a regex, which have to agree.
void TestAdvancedFind::replaceAllInSelectionOnly()
{
    txt()->SetText(QStringLiteral("ab ab ab ab"));
    txt()->SetSelStart(3);
    txt()->SetSelLength(5);
    frmAdvancedFind *w = openWindow();
    for (const QString &flags : {QStringLiteral("s"), QStringLiteral("sr")}) {
        setFlags(w, flags);
        // Text and selection are laid down again for each pass, because the pass before replaced
        // hits and changed the selection's length.
        txt()->SetText(QStringLiteral("ab ab ab ab"));
        txt()->SetSelStart(3);
        txt()->SetSelLength(5);
        w->txtFindWhat->setText(QStringLiteral("ab"));
        w->txtReplaceWith->setText(QStringLiteral("xyz"));
        w->cmdReplaceAll->click();
        QCOMPARE(txt()->Text(), QStringLiteral("ab xyz xyz ab"));
        QCOMPARE(w->lblStatus->text(), QStringLiteral("2 replaced"));
        // The selection grows with its content: "ab ab" was 5 long, "xyz xyz" is 7, and the start
        // stays at 3.
        QCOMPARE(selection(), Sel(3, 7));
    }
}

// Replace acts on the selection only when it is a match, and then selects the next one, so the
// user sees each hit before it changes. "TWO" matches "two" because case is ignored here.
void TestAdvancedFind::replaceTakesOnlyAMatchAndMovesOn()
{
    txt()->SetText(QStringLiteral("one two one two"));
    frmAdvancedFind *w = openWindow();
    setFlags(w, QStringLiteral("n"));
    w->txtFindWhat->setText(QStringLiteral("TWO"));
    w->txtReplaceWith->setText(QStringLiteral("2"));
    // A selection that is no match is not replaced: Replace finds the next match.
    txt()->SetSelStart(0);
    txt()->SetSelLength(3);
    w->cmdReplace->click();
    QCOMPARE(txt()->Text(), QStringLiteral("one two one two"));
    QCOMPARE(selection(), Sel(4, 3));
    w->cmdReplace->click();
    QCOMPARE(txt()->Text(), QStringLiteral("one 2 one two"));
    // The replacement is one character where the hit had three, so the second "two" moves from 12
    // to 10; the search has to go on in the changed text.
    QCOMPARE(selection(), Sel(10, 3));
    w->cmdReplace->click();
    QCOMPARE(txt()->Text(), QStringLiteral("one 2 one 2"));
    QCOMPARE(w->lblStatus->text(), QStringLiteral("1 replaced; no further match"));
}

// An empty match looks just like a plain caret, so Find Next has to come first: it makes the caret
// at 0 a known match that Replace may act on. With wrap-around off, the three presses end at the
// last line and a fourth adds nothing.
void TestAdvancedFind::replaceEmptyMatchesOneByOne()
{
    txt()->SetText(QStringLiteral("a\nb\nc"));
    frmAdvancedFind *w = openWindow();
    setFlags(w, QStringLiteral("rn"));
    w->txtFindWhat->setText(QStringLiteral("^"));
    w->txtReplaceWith->setText(QStringLiteral("- "));
    w->cmdFindNext->click();
    QCOMPARE(selection(), Sel(0, 0));
    // A caret that no search put there is no match of its own.
    for (int i = 0; i < 3; ++i)
        w->cmdReplace->click();
    QCOMPARE(txt()->Text(), QStringLiteral("- a\n- b\n- c"));
    w->cmdReplace->click();
    QCOMPARE(txt()->Text(), QStringLiteral("- a\n- b\n- c"));
}

// Only the first four characters are selected, so the α at the end stays although it has an entity
// of its own. With both leave options off, everything in the selection that can be converted is.
void TestAdvancedFind::entitiesOnTheSelection()
{
    txt()->SetText(QStringLiteral("«Ёж» &laquo;x&raquo; α"));
    m_answer = htmlentities::EntityOptions{false, false};
    txt()->SetSelStart(0);
    txt()->SetSelLength(4);
    QSignalSpy changes(txt(), &TextField::changed);
    main()->menuItem(QStringLiteral("mnuEditCharsToEntities"))->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("&laquo;&IOcy;&zhcy;&raquo; &laquo;x&raquo; α"));
    QCOMPARE(changes.count(), 1);
    // The converted text stays selected. The command back therefore works on just that piece, and
    // the "&laquo;x&raquo;" already in the text keeps its entities.
    QCOMPARE(txt()->SelText(), QStringLiteral("&laquo;&IOcy;&zhcy;&raquo;"));
    main()->menuItem(QStringLiteral("mnuEditEntitiesToChars"))->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("«Ёж» &laquo;x&raquo; α"));
    QCOMPARE(changes.count(), 2);
}

// With nothing selected the command takes the whole text. The sample mixes named, decimal and
// hexadecimal entities and a "&copy" without its semicolon, all of which are converted; "&#0;" is
// left as it stands.
void TestAdvancedFind::entitiesOnTheWholeTextAsOneChange()
{
    const QString text = QStringLiteral("&lt;p&gt;&copy 2024 &#x410;&#1041;&nbsp;&mdash;&#0;");
    txt()->SetText(text);
    QSignalSpy changes(txt(), &TextField::changed);
    main()->menuItem(QStringLiteral("mnuEditEntitiesToChars"))->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("<p>© 2024 АБ\u00A0—&#0;"));
    QCOMPARE(changes.count(), 1);
    main()->menuItem(QStringLiteral("mnuEditUndo"))->trigger();
    QCOMPARE(txt()->Text(), text);
    // Nothing to convert: no change at all.
    txt()->SetText(QStringLiteral("plain"));
    // SetText() may have signalled too, so the count starts again from zero just before the
    // command.
    changes.clear();
    main()->menuItem(QStringLiteral("mnuEditEntitiesToChars"))->trigger();
    QCOMPARE(changes.count(), 0);
}

// Follows the options through three runs: the first is offered the defaults, the second stores
// both as off, and the third, after a restart, must be offered what the second stored.
void TestAdvancedFind::entityOptionsAreRemembered()
{
    txt()->SetText(QStringLiteral("<b>Ж α</b>"));
    m_answer = htmlentities::EntityOptions{true, true};
    main()->menuItem(QStringLiteral("mnuEditCharsToEntities"))->trigger();
    QCOMPARE(m_asked.size(), 1);
    QVERIFY(m_asked.at(0).leaveAscii && m_asked.at(0).leaveEncodable); // the defaults
    // The outcome for Ж depends on the machine: with encodable characters left alone it stays only
    // if the system code page has it, otherwise it becomes &ZHcy;. The tags stay either way, as
    // ASCII is left alone.
    const QString expectedKept = CodePage::system().encodeChar(QChar(0x0416)) >= 0
                                   ? QStringLiteral("<b>Ж &alpha;</b>")
                                   : QStringLiteral("<b>&ZHcy; &alpha;</b>");
    QCOMPARE(txt()->Text(), expectedKept);

    m_answer = htmlentities::EntityOptions{false, false};
    txt()->SetText(QStringLiteral("<b>Ж</b>"));
    main()->menuItem(QStringLiteral("mnuEditCharsToEntities"))->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("&lt;b&gt;&ZHcy;&lt;/b&gt;"));
    QCOMPARE(m_store->ReadSetting(QStringLiteral("Tagloom"), QStringLiteral("Editing"),
                                  QStringLiteral("EntitiesLeaveAscii"), QString()),
             QStringLiteral("0"));
    // The next run asks starting from what was chosen.
    restart();
    // The restarted editor has its own command object, so the stub is installed again. It cancels,
    // since only the options offered matter here.
    m_editor->entities()->setAskOptions(
        [this](QWidget *, const htmlentities::EntityOptions &current) {
            m_asked << current;
            return std::optional<htmlentities::EntityOptions>();
        });
    main()->menuItem(QStringLiteral("mnuEditCharsToEntities"))->trigger();
    // Two runs before the restart and one after; index 2 is the one offered from the stored
    // settings.
    QCOMPARE(m_asked.size(), 3);
    QVERIFY(!m_asked.at(2).leaveAscii && !m_asked.at(2).leaveEncodable);
}

// m_answer is still empty from init(), so the command sees a cancelled dialog. The fallback
// "unset" comes back only if nothing was stored, which shows that cancelling saves no options
// either.
void TestAdvancedFind::cancelledOptionsChangeNothing()
{
    txt()->SetText(QStringLiteral("α"));
    QSignalSpy changes(txt(), &TextField::changed);
    main()->menuItem(QStringLiteral("mnuEditCharsToEntities"))->trigger(); // m_answer empty
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(txt()->Text(), QStringLiteral("α"));
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_store->ReadSetting(QStringLiteral("Tagloom"), QStringLiteral("Editing"),
                                  QStringLiteral("EntitiesLeaveAscii"), QStringLiteral("unset")),
             QStringLiteral("unset"));
}

// The status gives the hit's number and the total. The fourth press wraps to the first hit and
// says so after the count.
void TestAdvancedFind::statusCountsTheCurrentHit()
{
    txt()->SetText(QStringLiteral("ab ab\nab"));
    frmAdvancedFind *w = openWindow();
    setFlags(w, QString());
    w->txtFindWhat->setText(QStringLiteral("ab"));
    QStringList got;
    for (int i = 0; i < 4; ++i) {
        w->cmdFindNext->click();
        got << w->lblStatus->text();
    }
    QCOMPARE(got, (QStringList{"1 of 3", "2 of 3", "3 of 3",
                               "1 of 3; passed the end; went on from the top"}));
    // A change of the text is counted anew.
    txt()->SetSelStart(0);
    // Inserted at the caret, which makes "ab ab ab\nab" with 4 hits. The caret then stands at 3,
    // behind the new text, so the next hit is the second and the one before it the first.
    txt()->SetSelText(QStringLiteral("ab "));
    w->cmdFindNext->click();
    QCOMPARE(w->lblStatus->text(), QStringLiteral("2 of 4"));
    w->cmdFindPrevious->click();
    QCOMPARE(w->lblStatus->text(), QStringLiteral("1 of 4"));
    // So is a change of the search.
    w->chkMatchCase->setChecked(true);
    w->txtFindWhat->setText(QStringLiteral("AB"));
    w->cmdFindNext->click();
    QCOMPARE(w->lblStatus->text(), QStringLiteral("not found"));
}

void TestAdvancedFind::findAllCountsAsReplaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<Sel>("selection");
    QTest::addColumn<int>("count");
    QTest::newRow("plain-ignore-case") << "Да да ДА нет дада"
                                       << "да"
                                       << "" << Sel(0, 0) << 5;
    // Hits do not overlap: after a match at 0 the search goes on at 2, then one "a" is left over,
    // so five letters give 2.
    QTest::newRow("overlapping") << "aaaaa"
                                 << "aa"
                                 << "" << Sel(0, 0) << 2;
    QTest::newRow("match-case") << "Да да ДА"
                                << "да"
                                << "c" << Sel(0, 0) << 1;
    QTest::newRow("whole-word") << "да дата да"
                                << "да"
                                << "w" << Sel(0, 0) << 2;
    QTest::newRow("regex") << "a1 b22 c333"
                           << "\\d+"
                           << "r" << Sel(0, 0) << 3;
    // ^ matches at no empty end after the last line break.
    QTest::newRow("regex-empty-matches") << "ab\ncd\n"
                                         << "^"
                                         << "r" << Sel(0, 0) << 2;
    // The range runs from 2 to 9. The hits at 3 and 6 lie wholly inside; the one at 9 starts where
    // the range ends and is not counted.
    QTest::newRow("in-selection") << "ab ab ab ab"
                                  << "ab"
                                  << "s" << Sel(2, 7) << 2;
    QTest::newRow("none") << "abc"
                          << "x"
                          << "" << Sel(0, 0) << 0;
}

// Runs Find All and Replace All over the same text, options and selection and expects the same
// count, so the number a user is shown beforehand is the number replaced.
void TestAdvancedFind::findAllCountsAsReplaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, flags);
    QFETCH(Sel, selection);
    QFETCH(int, count);
    txt()->SetText(text);
    frmAdvancedFind *w = openWindow();
    setFlags(w, flags);
    w->txtFindWhat->setText(what);
    w->txtReplaceWith->setText(QStringLiteral("<>"));
    txt()->SetSelStart(selection.first);
    txt()->SetSelLength(selection.second);
    QSignalSpy found(w, &frmAdvancedFind::foundAll);
    QCOMPARE(w->FindAll(), qsizetype(count));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.at(0).at(0).value<qsizetype>(), qsizetype(count));
    QCOMPARE(txt()->Text(), text); // Find All changes nothing
    // The selection is set again so that both runs start from the same place, wherever Find All
    // left it; the row limited to the selection depends on this.
    txt()->SetSelStart(selection.first);
    txt()->SetSelLength(selection.second);
    w->ReplaceAll();
    QCOMPARE(w->lblStatus->text(),
             count > 0 ? QStringLiteral("%1 replaced").arg(count) : QStringLiteral("not found"));
}

// Checks the list handed out with foundAll against the marks drawn in the field. Lines and columns
// count from 1, while start is an offset from 0: the first hit follows "<p>", so its column is 4.
void TestAdvancedFind::findAllListsLinesAndMarksHits()
{
    const QString text = QStringLiteral("<p>да</p>\r\n\tдом и да\r\nнет\r\nда");
    txt()->SetText(text);
    frmAdvancedFind *w = openWindow();
    setFlags(w, QStringLiteral("w"));
    w->txtFindWhat->setText(QStringLiteral("да"));
    QList<frmAdvancedFind::FoundHit> hits;
    connect(w, &frmAdvancedFind::foundAll, this,
            [&](qsizetype, const QList<frmAdvancedFind::FoundHit> &h) { hits = h; });
    QCOMPARE(w->FindAll(), qsizetype(3));
    QCOMPARE(w->lblStatus->text(), QStringLiteral("3 found"));
    QCOMPARE(hits.size(), 3);
    QCOMPARE(hits[0].line, 1);
    QCOMPARE(hits[0].column, 4);
    QCOMPARE(hits[1].line, 2);
    QCOMPARE(hits[1].column, 8); // the tab is one character
    // The line's text is given without its leading tab, although the column still counts that tab.
    QCOMPARE(hits[1].lineText, QStringLiteral("дом и да"));
    QCOMPARE(hits[2].line, 4);
    QCOMPARE(hits[2].start, text.lastIndexOf(QStringLiteral("да")));
    // Scintilla addresses text by byte position, so the character offset is converted first; with
    // Cyrillic text the two differ. Zero means the indicator is not set there.
    auto marked = [this](qsizetype offset) {
        return txt()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                                    frmAdvancedFind::kFindIndicator,
                                    long(txt()->positionFromOffset(offset)))
            != 0;
    };
    for (const frmAdvancedFind::FoundHit &h : hits) {
        QVERIFY2(marked(h.start) && marked(h.start + 1), qPrintable(QString::number(h.start)));
        if (h.start + 2 < text.size()) // Scintilla answers for the end with the last run
            QVERIFY2(!marked(h.start + 2), qPrintable(QString::number(h.start)));
    }
    QVERIFY(!marked(text.indexOf(QStringLiteral("дом"))));
    // The next Find All takes the old marks away.
    const qsizetype first = hits[0].start;
    w->txtFindWhat->setText(QStringLiteral("нет"));
    QCOMPARE(w->FindAll(), qsizetype(1));
    QVERIFY(!marked(first));
    QVERIFY(marked(text.indexOf(QStringLiteral("нет"))));
}

// Two controls sharing an Alt key would make it ambiguous, so the keys of all labels and buttons
// in the window are gathered and compared without regard to case. QAbstractButton takes in check
// boxes, radio buttons and push buttons alike.
void TestAdvancedFind::accessKeysAreUnique()
{
    frmAdvancedFind *w = openWindow();
    QStringList keys;
    auto keyOf = [](const QString &caption) {
        const qsizetype at = caption.indexOf(u'&');
        return at >= 0 && at + 1 < caption.size() ? caption.mid(at + 1, 1).toLower() : QString();
    };
    for (QLabel *l : w->findChildren<QLabel *>())
        keys << keyOf(l->text());
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        keys << keyOf(b->text());
    // Captions without an access key give an empty string; these go first, or two of them would be
    // reported as a clash.
    keys.removeAll(QString());
    QStringList seen;
    for (const QString &k : keys) {
        QVERIFY2(!seen.contains(k), qPrintable(QStringLiteral("Alt+%1 twice").arg(k)));
        seen << k;
    }
    QCOMPARE(w->chkWrapAround->text(), QStringLiteral("Wrap ar&ound"));
    QCOMPARE(w->cmdFindAll->text(), QStringLiteral("Find A&ll"));
}

// A message that wraps needs a second line in the status label, and that height must not be taken
// from the direction frame. The window has to be exposed first, as sizes mean little before it is
// laid out.
void TestAdvancedFind::twoLineStatusCutsNothingOff()
{
    frmAdvancedFind *w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A pattern error long enough to wrap.
    setFlags(w, QStringLiteral("r"));
    w->txtFindWhat->setText(QStringLiteral("(((((((((((((((((((((((((((((((((((((((((((((((((((("
                                           "(((((((((((((((((((((((((((((((((((((((((x"));
    w->cmdFindNext->click();
    QTRY_VERIFY(w->lblStatus->text().size() > 20);
    // Lets the pending layout work finish, so that the sizes below are those with the long message
    // in place.
    QApplication::processEvents();
    QWidget *direction = w->findChild<QWidget *>(QStringLiteral("fraDirection"));
    QVERIFY(direction);
    QVERIFY(direction->height() >= direction->minimumSizeHint().height());
    // Both radio buttons must lie wholly within the frame's inner area; a frame squeezed too low
    // would cut the lower one off.
    for (QWidget *option : {static_cast<QWidget *>(w->optUp), static_cast<QWidget *>(w->optDown)})
        QVERIFY(direction->contentsRect().contains(option->geometry()));
    QVERIFY(w->lblStatus->height() >= 2 * w->lblStatus->fontMetrics().lineSpacing());
    QVERIFY(w->rect().contains(direction->geometry()));
}

// A long Replace All lets events through while it works, and a user could then type into text that
// is being replaced. The field must therefore be read-only throughout and editable again
// afterwards.
void TestAdvancedFind::replaceAllKeepsTheFieldReadOnlyWhileItRuns()
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("x%1 ").arg(i);
    txt()->SetText(text);
    frmAdvancedFind *w = openWindow();
    w->busyTiming.pumpMs = 0;
    setFlags(w, QStringLiteral("r"));
    w->txtFindWhat->setText(QStringLiteral("x\\d+"));
    w->txtReplaceWith->setText(QStringLiteral("y"));
    QList<bool> readOnly;
    QTimer probe;
    connect(&probe, &QTimer::timeout, this, [&] { readOnly << txt()->isReadOnly(); });
    // With an interval of 0 the timer fires whenever events are processed. The test runs no event
    // loop between start and stop, so each sample is taken while ReplaceAll() is at work.
    probe.start(0);
    w->ReplaceAll();
    probe.stop();
    // Without this the next check would also pass on an empty list, that is, if no events had been
    // processed at all.
    QVERIFY(!readOnly.isEmpty()); // the windows were answered meanwhile
    QVERIFY(!readOnly.contains(false));
    QVERIFY(!txt()->isReadOnly());
    QCOMPARE(w->lblStatus->text(), QStringLiteral("5000 replaced"));
    QCOMPARE(txt()->Text(), QStringLiteral("y ").repeated(5000));
}

// The window works on whichever field setField() gave it last, so hits and counts come from that
// one: "one two one" has 2.
void TestAdvancedFind::searchesTheFieldItIsPointedAt()
{
    frmAdvancedFind *w = openWindow();
    TextField other;
    other.SetText(QStringLiteral("one two one"));
    w->setField(&other);
    QCOMPARE(w->field(), &other);
    w->txtFindWhat->setText(QStringLiteral("one"));
    setFlags(w, QString());
    w->cmdFindNext->click();
    QCOMPARE(other.SelStart(), qsizetype(0));
    QCOMPARE(other.SelLength(), qsizetype(3));
    QCOMPARE(w->lblStatus->text(), QStringLiteral("1 of 2"));
    // The other field is a local variable while the window lives until cleanup(), so the window is
    // taken off it before the function returns, first to no field and finally back to the editor's
    // own.
    w->setField(nullptr);
    for (QPushButton *b :
         {w->cmdFindNext, w->cmdFindPrevious, w->cmdFindAll, w->cmdReplace, w->cmdReplaceAll})
        b->click(); // nothing to search: a quiet no-op
    w->setField(txt());
}

QTEST_MAIN(TestAdvancedFind)
#include "test_advancedfind.moc"
