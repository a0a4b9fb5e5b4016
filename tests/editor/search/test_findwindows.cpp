// The Find and Find & Replace windows driven as a user would, on the real main window.
#include "search/frmfind.h"
#include "search/frmfindreplace.h"
#include "search/searchcommands.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A control of a window's layout table: its place in twips and its caption. The checks
// fail the calling test; it returns when QTest::currentTestFailed().
struct LayoutControl {
    // Object name that findChild() looks up below the window; it is read as Latin-1 and also
    // serves as the failure message when no such child exists.
    const char *name;
    // Held as x, y, width, height. At 15 twips to the pixel, {120, 200, 855, 375} becomes 8, 13,
    // 57, 25.
    QRect twips;
    // For a line edit this is the expected content, so an empty string there means the box starts
    // out empty.
    QString caption;
};

// N is deduced from the array, so a caller can add or drop rows without passing a count. A failed
// QVERIFY or QCOMPARE returns from this function only, which is why callers have to ask whether
// the test has failed before they go on.
template <size_t N> void checkLayout(const QWidget *window, const LayoutControl (&controls)[N])
{
    for (const LayoutControl &c : controls) {
        QWidget *w = window->findChild<QWidget *>(QString::fromLatin1(c.name));
        QVERIFY2(w, c.name);
        // Integer division drops the remainder: a top of 200 twips is 13 pixels, not 13.3.
        // Expected values have to go through the same truncation as shown here.
        QCOMPARE(w->geometry(), QRect(c.twips.x() / 15, c.twips.y() / 15, c.twips.width() / 15,
                                      c.twips.height() / 15));
        // A table may list only labels, push buttons and line edits. The last branch uses its cast
        // without a test, so another kind of control needs a branch of its own before it.
        if (auto *l = qobject_cast<QLabel *>(w))
            QCOMPARE(l->text(), c.caption);
        else if (auto *b = qobject_cast<QPushButton *>(w))
            QCOMPARE(b->text(), c.caption);
        else
            QCOMPARE(qobject_cast<QLineEdit *>(w)->text(), c.caption);
    }
}

} // namespace

using Sel = QPair<qsizetype, qsizetype>;

// Qt Test runs each private slot as a test, apart from the reserved ones: initTestCase() runs
// once, init() and cleanup() run around every test and every data row, and a slot ending in _data
// supplies the rows for its namesake. Each test therefore gets a new Editor and new search
// windows, while m_home is shared by the whole run. The helpers below go through m_editor and are
// valid only between init() and cleanup().
class TestFindWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void findWindowLooksAsDesigned();
    void findThenFindNextWalksHits();
    void findStartsAtTopWhereverTheCaretIs();
    void changedSearchTextRestartsAtTop();
    void missKeepsSelectionAndNotesIt();
    void shorterDocumentFindsNothing();
    void emptySearchTextDoesNothing();
    void hidingKeepsTextAndPosition();
    void enterFindsAndEscHides();
    void searchActivatesMainWindow();

    void findReplaceWindowLooksAsDesigned();
    void replaceAllAsOneEdit_data();
    void replaceAllAsOneEdit();
    void replaceAllWithEmptySearchLeavesDocument();
    void replaceAllReportsTheNewSize();
    void replaceAllTakesNoKeysWhileItRuns();
    void replaceAllStopsWhenTheTextChangesUnderIt_data();
    void replaceAllStopsWhenTheTextChangesUnderIt();
    void replaceThenFindNextSkipsSecondHit();
    void replaceTakesHandMadeSelection();
    void replaceWithoutSelectionDoesNothing();
    void findReplaceRestartsOnNewSearchText();
    void closeButtonHidesCloseBoxUnloads();
    void enterPressesNoButton();
    void windowsKeepSeparatePositions();

private:
    frmMain *main() const { return m_editor->main(); }
    TextField *txt() const { return m_editor->main()->txtMain; }
    // Start and length travel as one pair, so a single QCOMPARE checks both and a failure can't
    // hide one behind the other.
    Sel selection() const { return {txt()->SelStart(), txt()->SelLength()}; }
    frmFind *openFind();
    frmFindReplace *openFindReplace();

    // Members are destroyed in reverse order, so the editor goes before the settings and dialogs
    // it was built from, and the directory it was given goes last. Keep the declarations in this
    // order.
    QTemporaryDir m_home;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Editor> m_editor;
};

void TestFindWindows::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Must come before the first SettingsStore is made, which happens in init().
    testenv::isolateSettings(m_home);
}

void TestFindWindows::init()
{
    // The assignments here and below destroy the objects of the previous test. That is in order
    // because cleanup() has already taken down the editor that was built from them.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_settings = std::make_unique<SettingsStore>();
    m_editor = std::make_unique<Editor>(*m_dialogs, *m_settings, m_home.path());
    main()->show();
    // Tests that check activation and focus need a main window that is really on screen, and
    // show() alone does not wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(main()));
}

void TestFindWindows::cleanup()
{
    // Only the editor is dropped here; the dialogs and settings have to outlive it and are
    // replaced by the next init().
    m_editor.reset();
}

// Goes through the menu command as a user would, so a test also covers the wiring from the menu to
// the window. A second call brings back a hidden window rather than making a new one, as
// hidingKeepsTextAndPosition() checks.
frmFind *TestFindWindows::openFind()
{
    main()->menuItem(QStringLiteral("mnuEditFind"))->trigger();
    return m_editor->search()->findWindow();
}

// Like openFind(), but the window may be a new object if the old one was closed by its title bar.
// Pointers from before such a close must not be used again.
frmFindReplace *TestFindWindows::openFindReplace()
{
    main()->menuItem(QStringLiteral("mnuEditFindReplace"))->trigger();
    return m_editor->search()->findReplaceWindow();
}

void TestFindWindows::findWindowLooksAsDesigned()
{
    QVERIFY(!m_editor->search()->findWindow()); // not loaded before the first show
    frmFind *f = openFind();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QVERIFY(!f->isModal());
    QCOMPARE(f->windowTitle(), QStringLiteral("Find"));
    const Qt::WindowFlags flags = f->windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    // The negation covers the whole mask, so a single one of the four hints is enough to fail.
    QVERIFY(!(flags
              & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                 | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(f->size(), QSize(3975 / 15, 1320 / 15));
    // The ampersands belong to the expected text: QPushButton::text() returns the mnemonic marker
    // along with the caption.
    const LayoutControl controls[] = {
        {"lblFindWhat", {120, 200, 855, 375}, QStringLiteral("Find What:")},
        {"txtFindWhat", {1080, 120, 2775, 375}, QString()},
        {"cmdFind", {120, 840, 1095, 375}, QStringLiteral("&Find")},
        {"cmdFindNext", {1440, 840, 1095, 375}, QStringLiteral("Find &Next")},
        {"cmdClose", {2760, 840, 1095, 375}, QStringLiteral("&Close")},
    };
    checkLayout(f, controls);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(f->cmdFind->isDefault());
    // The two fields hold the start and length of the last noted selection. Find Next searches
    // from their sum, so 0 and 0 means the top of the text.
    QCOMPARE(f->nachalo_videleniya, 0);
    QCOMPARE(f->dlina_videlenya, 0);
}

void TestFindWindows::findThenFindNextWalksHits()
{
    // Three hits that differ only in case, at 0, 4 and 8.
    txt()->SetText(QStringLiteral("Abc abc ABC"));
    frmFind *f = openFind();
    f->txtFindWhat->setText(QStringLiteral("abc"));
    f->cmdFind->click();
    QCOMPARE(selection(), Sel(0, 3));
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(4, 3));
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(8, 3));
    // The noted position is 8 + 3 = 11, the end of the text. The search does not wrap round, so
    // this click misses and the last hit stays selected.
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(8, 3));
    QCOMPARE(f->nachalo_videleniya, 8);
    QCOMPARE(f->dlina_videlenya, 3);
    // Find goes back to the top.
    f->cmdFind->click();
    QCOMPARE(selection(), Sel(0, 3));
}

void TestFindWindows::findStartsAtTopWhereverTheCaretIs()
{
    txt()->SetText(QStringLiteral("one two one"));
    // Puts the caret at the very end, where a search from the caret could find nothing. The hit at
    // 0 shows that Find ignores it.
    txt()->SetSelStart(11);
    frmFind *f = openFind();
    f->txtFindWhat->setText(QStringLiteral("ONE"));
    f->cmdFind->click();
    QCOMPARE(selection(), Sel(0, 3));
}

void TestFindWindows::changedSearchTextRestartsAtTop()
{
    // "abc" is at 4 and 12, "abx" at 0 and 8. After the second "abc" the position is 12 + 3 = 15,
    // the end of the text, so "abx" can be found below only if the change of search text cleared
    // the position.
    txt()->SetText(QStringLiteral("abx abc abx abc"));
    frmFind *f = openFind();
    f->txtFindWhat->setText(QStringLiteral("abc"));
    f->cmdFind->click();
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(12, 3));
    f->txtFindWhat->setText(QStringLiteral("abx")); // one letter changed
    QCOMPARE(f->nachalo_videleniya, 0);
    QCOMPARE(f->dlina_videlenya, 0);
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(0, 3));
}

void TestFindWindows::missKeepsSelectionAndNotesIt()
{
    txt()->SetText(QStringLiteral("hello world"));
    txt()->SetSelStart(6);
    txt()->SetSelLength(2);
    frmFind *f = openFind();
    f->txtFindWhat->setText(QStringLiteral("zzz"));
    f->cmdFind->click();
    QCOMPARE(selection(), Sel(6, 2));
    // A miss also writes the fields: they take over the selection the document has at that moment,
    // here "wo" at 6.
    QCOMPARE(f->nachalo_videleniya, 6);
    QCOMPARE(f->dlina_videlenya, 2);
    // Find Next now starts after that selection: "l" at 9 is found, "l" at 2 is not.
    f->txtFindWhat->setText(QStringLiteral("l"));
    // Set by hand because the setText() above has just reset both fields to 0. The search then
    // starts at 6 + 2 = 8.
    f->nachalo_videleniya = 6;
    f->dlina_videlenya = 2;
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(9, 1));
}

void TestFindWindows::shorterDocumentFindsNothing()
{
    txt()->SetText(QStringLiteral("aaa bbb aaa"));
    frmFind *f = openFind();
    f->txtFindWhat->setText(QStringLiteral("aaa"));
    f->cmdFind->click();
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(8, 3));
    // The fields still say 8 and 3, so the next search would start at 11 in a text of 3
    // characters. That has to count as a plain miss, leaving the caret at 1, even though "aaa"
    // stands at 0.
    txt()->SetText(QStringLiteral("aaa"));
    txt()->SetSelStart(1);
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(1, 0));
}

void TestFindWindows::emptySearchTextDoesNothing()
{
    txt()->SetText(QStringLiteral("abc"));
    txt()->SetSelStart(1);
    txt()->SetSelLength(1);
    frmFind *f = openFind();
    // These values differ both from 0 and from the selection (1, 1). A reset would show up as 0,
    // and a miss that notes the selection would show up as 1 and 1.
    f->nachalo_videleniya = 2;
    f->dlina_videlenya = 0;
    f->cmdFind->click();
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(1, 1));
    QCOMPARE(f->nachalo_videleniya, 2);
    QCOMPARE(f->dlina_videlenya, 0);
    QCOMPARE(txt()->Text(), QStringLiteral("abc"));
}

void TestFindWindows::hidingKeepsTextAndPosition()
{
    txt()->SetText(QStringLiteral("x ab ab ab"));
    frmFind *f = openFind();
    f->txtFindWhat->setText(QStringLiteral("ab"));
    f->cmdFind->click();
    QCOMPARE(selection(), Sel(2, 2));
    f->cmdClose->click();
    QVERIFY(!f->isVisible());
    QCOMPARE(openFind(), f); // the same window comes back
    QVERIFY(f->isVisible());
    QCOMPARE(f->txtFindWhat->text(), QStringLiteral("ab"));
    // Hits are at 2, 5 and 8. Landing on 5 proves that the position survived the hiding; a lost
    // one would give 2 again.
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(5, 2));
}

void TestFindWindows::enterFindsAndEscHides()
{
    txt()->SetText(QStringLiteral("ab ab"));
    frmFind *f = openFind();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->txtFindWhat->setText(QStringLiteral("ab"));
    f->cmdFind->click();
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(3, 2));
    // A search hands activation to the main window, so the Find window has to be made active again
    // before its controls can take the focus.
    f->activateWindow();
    f->txtFindWhat->setFocus();
    QTest::keyClick(f->txtFindWhat, Qt::Key_Return);
    QCOMPARE(selection(), Sel(0, 2)); // Find, not Find Next
    // Also with the focus on Find Next.
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(3, 2));
    f->activateWindow();
    // In a Qt dialog a focused push button with autoDefault takes over Enter. Here Enter must
    // still mean Find: Find Next would start at 3 + 2 = 5, miss, and leave (3, 2) selected.
    f->cmdFindNext->setFocus();
    QTest::keyClick(f->cmdFindNext, Qt::Key_Return);
    QCOMPARE(selection(), Sel(0, 2));
    QTest::keyClick(f->txtFindWhat, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    QCOMPARE(f->txtFindWhat->text(), QStringLiteral("ab"));
    // Escape only hides the window: the search object still holds the same one, with its text.
    QCOMPARE(m_editor->search()->findWindow(), f);
}

void TestFindWindows::searchActivatesMainWindow()
{
    txt()->SetText(QStringLiteral("find me"));
    frmFind *f = openFind();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    f->activateWindow();
    // Activation is settled with the window system through the event loop, so it is polled for
    // rather than compared once. The casts give QCOMPARE the same type on both sides.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(f));
    f->txtFindWhat->setText(QStringLiteral("me"));
    f->cmdFind->click();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(main()));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(txt()));
    QVERIFY(f->isVisible());
    QCOMPARE(selection(), Sel(5, 2));
}

void TestFindWindows::findReplaceWindowLooksAsDesigned()
{
    frmFindReplace *r = openFindReplace();
    QVERIFY(r);
    QVERIFY(r->isVisible());
    QCOMPARE(r->windowTitle(), QStringLiteral("Find & Replace"));
    const Qt::WindowFlags flags = r->windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(r->size(), QSize(5040 / 15, 1500 / 15));
    // Equal minimum and maximum sizes are how Qt expresses a window that can't be resized.
    QCOMPARE(r->minimumSize(), r->maximumSize()); // fixed border
    const LayoutControl controls[] = {
        {"lblFindWhat", {120, 240, 1095, 255}, QStringLiteral("Find What:")},
        {"txtFindWhat", {1320, 210, 3615, 285}, QString()},
        {"lblReplace", {120, 600, 1095, 255}, QStringLiteral("Replace with:")},
        {"txtReplace", {1320, 600, 3615, 285}, QString()},
        {"cmdFindNext", {120, 1080, 1215, 375}, QStringLiteral("&Find Next")},
        {"cmdReplace", {1320, 1080, 1215, 375}, QStringLiteral("&Replace")},
        {"cmdReplaceAll", {2520, 1080, 1215, 375}, QStringLiteral("Replace &All")},
        {"cmdClose", {3720, 1080, 1215, 375}, QStringLiteral("&Close")},
    };
    checkLayout(r, controls);
    if (QTest::currentTestFailed())
        return;
}

void TestFindWindows::replaceAllAsOneEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("expected");
    // Both cases of the letter are replaced, and the replacement does not imitate the case of the
    // hit.
    QTest::newRow("a-b-A") << "a-b-A"
                           << "a"
                           << "x"
                           << "x-b-x";
    // The two hits are at 0 and 2. The result "aa" is itself a hit, so a routine that searched its
    // own output again would end with "a".
    QTest::newRow("aaaa") << "aaaa"
                          << "aa"
                          << "a"
                          << "aa";
    // With no hit the text stays the same, but the run still counts as one change and sets the
    // changed flag.
    QTest::newRow("no-hit-still-one-write") << "abc"
                                            << "z"
                                            << "x"
                                            << "abc";
    // The replacement contains the search text and must not be searched again. Line ends have to
    // come through as the same two characters.
    QTest::newRow("crlf-kept") << "A\r\nb\r\na"
                               << "a"
                               << "<a>"
                               << "<a>\r\nb\r\n<a>";
    // The null is joined on as a QChar because a plain C string would end there. The lone carriage
    // return must not turn into another line end either.
    QTest::newRow("nul-kept") << QStringLiteral("a") + QChar(0) + QStringLiteral("A\rb") << "a"
                              << "x" << QStringLiteral("x") + QChar(0) + QStringLiteral("x\rb");
    // Each emoji is a surrogate pair in UTF-16, and these two share their first half. Handling
    // that compares or cuts by single units must not split a pair. The search text also differs in
    // case from both words.
    QTest::newRow("cyrillic-and-emoji")
        << QStringLiteral("\U0001F600Жук жук\U0001F600") << QStringLiteral("жУК")
        << QStringLiteral("\U0001F601")
        << QStringLiteral("\U0001F600\U0001F601 \U0001F601\U0001F600");
    // Long enough to be searched in many pieces, with hits across the cuts.
    QString big;
    while (big.size() < 300000)
        big += QStringLiteral("NeedLe \u0442\u0435\u043A\u0441\u0442 \U0001F600\r\n");
    // QString::replace() works in place, so the expected text is made from a copy and serves as an
    // independent reference.
    QTest::newRow("large-page") << big << "needle"
                                << "pin"
                                << QString(big).replace(QStringLiteral("needle"),
                                                        QStringLiteral("pin"), Qt::CaseInsensitive);
    // Over a megabyte of UTF-8, so that hits fall across the cuts of the byte route too.
    QString huge;
    while (huge.size() < 700000)
        huge += QStringLiteral("<a HREF=\"x\">\u0441\u0441\u044B\u043B\u043A\u0430</a>\r\n");
    QTest::newRow("megabytes-to-empty")
        << huge << "href"
        << "" << QString(huge).replace(QStringLiteral("href"), QString(), Qt::CaseInsensitive);
    // The replacement ends in the search text, so it must not be matched again, and each hit makes
    // the text 7 units longer.
    QTest::newRow("megabytes-longer-replacement")
        << huge << "Href" << QStringLiteral("data-\u0436-href")
        << QString(huge).replace(QStringLiteral("href"), QStringLiteral("data-\u0436-href"),
                                 Qt::CaseInsensitive);
    // The hit covers 40 and 41, the last two characters, so a loop that stops one position early
    // would miss it.
    QTest::newRow("hit-at-the-very-end")
        << QString(40, QLatin1Char('-')) + QStringLiteral("ab") << "AB"
        << "x" << QString(40, QLatin1Char('-')) + QStringLiteral("x");
    // Hits are taken from the left without overlap: at 0, 4, 8, 12 and 16. The candidates at 2, 6
    // and so on share a letter with a hit already taken, and each remaining "b" stays.
    QTest::newRow("overlapping-hits") << QStringLiteral("abababababababababab") << "aba"
                                      << "X" << QStringLiteral("XbXbXbXbXb");
    // The Kelvin sign folds to "k" but takes three bytes in UTF-8 against one, so the byte length
    // of a hit can't be taken from the search text.
    QTest::newRow("kelvin-sign-is-a-k") << QStringLiteral("\u212Aey key KEY") << "key"
                                        << "x" << QStringLiteral("x x x");
    QTest::newRow("cyrillic-search-text")
        << QStringLiteral("\u0416\u0423\u041A \u0436\u0443\u043A")
        << QStringLiteral("\u0436\u0443\u043A") << "b" << QStringLiteral("b b");
    // Hits in one half of a large text only: the text is written whole and only the stretch
    // that differs is rewritten; spread over both halves it is written in pieces.
    const QString plain = QString(700000, QLatin1Char('-'));
    // 300000 units of markup are followed by 700000 dashes, so every hit lies in the first 300000
    // of a million. The next row mirrors this, with the hits from 700000 on.
    QTest::newRow("megabytes-hits-in-the-first-half")
        << huge.left(300000) + plain << "href"
        << "src"
        << QString(huge.left(300000))
                   .replace(QStringLiteral("href"), QStringLiteral("src"), Qt::CaseInsensitive)
               + plain;
    QTest::newRow("megabytes-hits-in-the-second-half")
        << plain + huge.left(300000) << "href"
        << "src"
        << plain
               + QString(huge.left(300000))
                     .replace(QStringLiteral("href"), QStringLiteral("src"), Qt::CaseInsensitive);
}

void TestFindWindows::replaceAllAsOneEdit()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(QString, expected);
    txt()->SetText(text);
    txt()->SetSelStart(1);
    frmFindReplace *r = openFindReplace();
    r->txtFindWhat->setText(what);
    r->txtReplace->setText(with);
    // Marker values, set after the search text because changing that clears the fields. Finding
    // them untouched below shows that Replace All neither uses up nor moves the Find Next
    // position.
    r->nachalo_videleniya_a = 1;
    r->dlina_videlenya_a = 2;
    // Created after SetText(), so it counts only what Replace All emits.
    QSignalSpy changes(txt(), &TextField::changed);
    main()->text_is_changed = false;
    r->cmdReplaceAll->click();
    QCOMPARE(txt()->Text(), expected);
    // However many hits or pieces there are, listeners see a single change.
    QCOMPARE(changes.size(), 1);
    QVERIFY(main()->text_is_changed);
    QCOMPARE(r->nachalo_videleniya_a, 1);
    QCOMPARE(r->dlina_videlenya_a, 2);
    // A whole-text write: the caret at the start, nothing selected.
    QCOMPARE(selection(), Sel(0, 0));
    // One Undo gives back the whole text from before, and Redo the replaced one.
    main()->menuItem(QStringLiteral("mnuEditUndo"))->trigger();
    QCOMPARE(txt()->Text(), text);
    main()->menuItem(QStringLiteral("mnuEditRedo"))->trigger();
    QCOMPARE(txt()->Text(), expected);
}

void TestFindWindows::replaceAllReportsTheNewSize()
{
    txt()->SetText(QStringLiteral("<a href=x>\u0436</a>").repeated(50000));
    frmFindReplace *r = openFindReplace();
    r->txtFindWhat->setText(QStringLiteral("HREF"));
    r->txtReplace->setText(QStringLiteral("src"));
    main()->text_is_changed = false;
    r->cmdReplaceAll->click();
    QVERIFY(main()->text_is_changed);
    // The size is counted in UTF-16 units, where the Cyrillic letter counts once: 14 * 50000 =
    // 700000. Before the replacement it was 15 * 50000 = 750000, so a label that was not refreshed
    // fails.
    QCOMPARE(main()->Label2->text(),
             QStringLiteral("File size: %1 bytes.")
                 .arg(QStringLiteral("<a src=x>\u0436</a>").size() * 50000));
}

void TestFindWindows::replaceAllTakesNoKeysWhileItRuns()
{
    QString text;
    while (text.size() < 2000000)
        text += QStringLiteral("href \u0436 ");
    txt()->SetText(text);
    frmFindReplace *r = openFindReplace();
    r->txtFindWhat->setText(QStringLiteral("href"));
    r->txtReplace->setText(QStringLiteral("link"));
    r->busyTiming.pumpMs = 0; // the event loop is let in after every megabyte
    bool readOnly = true;
    int ticks = 0;
    QTimer probe;
    // A zero interval makes the timer fire whenever the event loop gets a turn, so it runs in the
    // middle of the replacement.
    probe.setInterval(0);
    connect(&probe, &QTimer::timeout, this, [&] {
        ++ticks;
        // Combined with &=, so one tick that finds the field writable fails the test whatever
        // later ticks see.
        readOnly &= txt()->isReadOnly();
        // A key that reaches the field meanwhile must not change the document.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        // sendEvent() delivers straight to the field without the event queue. Holding back queued
        // input would not stop this key; the field itself has to refuse it.
        QCoreApplication::sendEvent(txt(), &press);
    });
    probe.start();
    r->cmdReplaceAll->click();
    probe.stop();
    // Without at least one tick the checks inside the timer would never have run, and the test
    // would pass without proving anything.
    QVERIFY(ticks > 0);
    QVERIFY(readOnly);
    QCOMPARE(txt()->Text(), QString(text).replace(QStringLiteral("href"), QStringLiteral("link")));
    QVERIFY(!txt()->isReadOnly());
}

void TestFindWindows::replaceAllStopsWhenTheTextChangesUnderIt_data()
{
    QTest::addColumn<QString>("text");
    QString spread;
    while (spread.size() < 2000000)
        spread += QStringLiteral("href \u0436 ");
    // Written in pieces from a copy, or (hits in one half only) read in place.
    QTest::newRow("hits-everywhere") << spread;
    // About 2 million units with hits and 3 million without keep all hits in the first half.
    QTest::newRow("hits-in-the-first-half") << spread + QString(3000000, QLatin1Char('-'));
}

void TestFindWindows::replaceAllStopsWhenTheTextChangesUnderIt()
{
    QFETCH(QString, text);
    txt()->SetText(text);
    frmFindReplace *r = openFindReplace();
    r->txtFindWhat->setText(QStringLiteral("href"));
    r->txtReplace->setText(QStringLiteral("link"));
    r->busyTiming.pumpMs = 0;
    int ticks = 0;
    QTimer other;
    other.setInterval(0);
    // Something that writes the text while the run lets the event loop in, as a reload would.
    connect(&other, &QTimer::timeout, this, [&] {
        // Writes on the first tick only, so whatever the run does afterwards would show in the
        // final text.
        if (ticks++ == 0)
            txt()->SetText(QStringLiteral("written meanwhile"));
    });
    other.start();
    r->cmdReplaceAll->click();
    other.stop();
    QVERIFY(ticks > 0);
    // The other writer wins: the run gives up and puts none of its own result over the new text.
    // The field must also become writable again on this early way out.
    QCOMPARE(txt()->Text(), QStringLiteral("written meanwhile"));
    QVERIFY(!txt()->isReadOnly());
}

void TestFindWindows::replaceAllWithEmptySearchLeavesDocument()
{
    txt()->SetText(QStringLiteral("abc"));
    txt()->SetSelStart(2);
    main()->text_is_changed = false;
    frmFindReplace *r = openFindReplace();
    r->txtReplace->setText(QStringLiteral("x"));
    // An empty search text is different from a miss: there is no write at all, so no signal, no
    // changed flag, and the caret stays at 2 instead of going to the start.
    QSignalSpy changes(txt(), &TextField::changed);
    r->cmdReplaceAll->click();
    QCOMPARE(txt()->Text(), QStringLiteral("abc"));
    QCOMPARE(changes.size(), 0);
    QVERIFY(!main()->text_is_changed);
    QCOMPARE(selection(), Sel(2, 0));
}

void TestFindWindows::replaceThenFindNextSkipsSecondHit()
{
    txt()->SetText(QStringLiteral("abab"));
    frmFindReplace *r = openFindReplace();
    r->txtFindWhat->setText(QStringLiteral("ab"));
    r->cmdFindNext->click();
    QCOMPARE(selection(), Sel(0, 2));
    r->cmdReplace->click();
    QCOMPARE(txt()->Text(), QStringLiteral("ab"));
    QCOMPARE(selection(), Sel(0, 0)); // caret after the empty replacement
    // Replace leaves the noted position of the old hit as it was. The next search therefore starts
    // at 0 + 2, though the second "ab" has moved to 0.
    QCOMPARE(r->nachalo_videleniya_a, 0);
    QCOMPARE(r->dlina_videlenya_a, 2);
    r->cmdFindNext->click(); // from offset 2 of "ab": nothing
    QCOMPARE(txt()->Text(), QStringLiteral("ab"));
    QCOMPARE(selection(), Sel(0, 0));
    QCOMPARE(r->nachalo_videleniya_a, 0);
    // The miss noted the present selection, the bare caret at 0, so the position is back at the
    // top.
    QCOMPARE(r->dlina_videlenya_a, 0);
}

void TestFindWindows::replaceTakesHandMadeSelection()
{
    txt()->SetText(QStringLiteral("hello world"));
    txt()->SetSelStart(6);
    txt()->SetSelLength(5);
    frmFindReplace *r = openFindReplace();
    // A search text that does not occur shows that Replace takes whatever is selected and never
    // compares it with the box.
    r->txtFindWhat->setText(QStringLiteral("nothing like it"));
    r->txtReplace->setText(QStringLiteral("there"));
    QSignalSpy changes(txt(), &TextField::changed);
    r->cmdReplace->click();
    QCOMPARE(txt()->Text(), QStringLiteral("hello there"));
    // The caret lands behind the inserted word: 6 + 5 = 11.
    QCOMPARE(selection(), Sel(11, 0));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(r->nachalo_videleniya_a, 0);
}

void TestFindWindows::replaceWithoutSelectionDoesNothing()
{
    txt()->SetText(QStringLiteral("abc"));
    txt()->SetSelStart(1);
    frmFindReplace *r = openFindReplace();
    // With a replacement filled in, a Replace that acted on a bare caret would insert it and give
    // "axbc".
    r->txtReplace->setText(QStringLiteral("x"));
    QSignalSpy changes(txt(), &TextField::changed);
    r->cmdReplace->click();
    QCOMPARE(txt()->Text(), QStringLiteral("abc"));
    QCOMPARE(changes.size(), 0);
}

void TestFindWindows::findReplaceRestartsOnNewSearchText()
{
    txt()->SetText(QStringLiteral("cd ab cd ab"));
    frmFindReplace *r = openFindReplace();
    r->txtFindWhat->setText(QStringLiteral("ab"));
    r->cmdFindNext->click();
    r->cmdFindNext->click();
    QCOMPARE(selection(), Sel(9, 2));
    r->txtReplace->setText(QStringLiteral("zz")); // the replacement does not reset
    QCOMPARE(r->nachalo_videleniya_a, 9);
    // "cd" is at 0 and 6, both before the old position 9 + 2 = 11, so only a reset lets the next
    // click find it.
    r->txtFindWhat->setText(QStringLiteral("cd"));
    QCOMPARE(r->nachalo_videleniya_a, 0);
    QCOMPARE(r->dlina_videlenya_a, 0);
    r->cmdFindNext->click();
    QCOMPARE(selection(), Sel(0, 2));
}

void TestFindWindows::closeButtonHidesCloseBoxUnloads()
{
    txt()->SetText(QStringLiteral("ab ab"));
    // A QPointer turns null when its object is deleted, which lets the test watch the window go
    // without touching freed memory.
    QPointer<frmFindReplace> r = openFindReplace();
    r->txtFindWhat->setText(QStringLiteral("ab"));
    r->txtReplace->setText(QStringLiteral("x"));
    r->cmdFindNext->click();
    r->cmdClose->click();
    QVERIFY(!r->isVisible());
    QCOMPARE(openFindReplace(), r.data());
    QCOMPARE(r->txtReplace->text(), QStringLiteral("x"));
    r->cmdFindNext->click();
    QCOMPARE(selection(), Sel(3, 2));

    r->close(); // the title bar's close box
    // Polled because the window may be deleted only once the event loop runs again. The search
    // object must then give null, so that the next opening makes a new window with empty boxes.
    QTRY_VERIFY(r.isNull());
    QVERIFY(!m_editor->search()->findReplaceWindow());
    frmFindReplace *fresh = openFindReplace();
    QVERIFY(fresh);
    QCOMPARE(fresh->txtFindWhat->text(), QString());
    QCOMPARE(fresh->txtReplace->text(), QString());
    QCOMPARE(fresh->nachalo_videleniya_a, 0);
    QCOMPARE(fresh->dlina_videlenya_a, 0);
}

void TestFindWindows::enterPressesNoButton()
{
    txt()->SetText(QStringLiteral("ab ab"));
    frmFindReplace *r = openFindReplace();
    QVERIFY(QTest::qWaitForWindowExposed(r));
    r->txtFindWhat->setText(QStringLiteral("ab"));
    r->txtReplace->setText(QStringLiteral("x"));
    // Qt turns autoDefault on for push buttons in a dialog, so it has to be switched off on every
    // button, a newly added one included.
    for (QPushButton *b : r->findChildren<QPushButton *>())
        QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
    QSignalSpy changes(txt(), &TextField::changed);
    // Both boxes and a button are tried, since a focused button could take Enter for itself.
    // Escape must not close this window, unlike the Find window.
    for (QWidget *w :
         {static_cast<QWidget *>(r->txtFindWhat), static_cast<QWidget *>(r->txtReplace),
          static_cast<QWidget *>(r->cmdReplaceAll)}) {
        r->activateWindow();
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Escape);
    }
    QCOMPARE(changes.size(), 0);
    // Find Next would have selected (0, 2), so the bare caret shows that it was not pressed
    // either.
    QCOMPARE(selection(), Sel(0, 0));
    QVERIFY(r->isVisible());
}

void TestFindWindows::windowsKeepSeparatePositions()
{
    txt()->SetText(QStringLiteral("ab ab ab"));
    frmFind *f = openFind();
    f->txtFindWhat->setText(QStringLiteral("ab"));
    f->cmdFind->click();
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(3, 2));
    frmFindReplace *r = openFindReplace();
    QCOMPARE(r->txtFindWhat->text(), QString());
    r->txtFindWhat->setText(QStringLiteral("ab"));
    r->cmdFindNext->click();
    QCOMPARE(selection(), Sel(0, 2));
    // Find goes on from its own 3 + 2 = 5 and reaches 6. With a shared position it would start at
    // 2, after the other window's hit, and select 3 again.
    f->cmdFindNext->click();
    QCOMPARE(selection(), Sel(6, 2));
}

// Supplies main() with the application object the widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(TestFindWindows)
#include "test_findwindows.moc"
