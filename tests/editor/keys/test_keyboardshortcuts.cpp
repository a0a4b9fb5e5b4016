// Edit > Keyboard Shortcuts in a real editor: every menu command is listed with its keys,
// a changed key works at once and at the next start, a clash is asked about first, and
// Reset to Designed brings the menus back as built.
#include "keys/frmkeyboardshortcuts.h"
#include "keys/keyboardshortcuts.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/settingsstore.h"
#include "support/editortestbase.h"
#include "support/testenv.h"

#include <QAction>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

/** Every command action of the menus (submenus included), as the user sees them. */
void gather(QMenu *menu, QList<QAction *> &out)
{
    // Separators are passed over, and an action that opens a submenu is replaced by what lies
    // inside it, so only leaf actions reach the list, in menu order. File > Line Ends itself is
    // not added, for example, but its CR LF item is.
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            gather(a->menu(), out);
        else
            out << a;
    }
}

} // namespace

// Drives the shortcuts through the real menu actions, the key map, the window and the settings
// store. Qt Test calls init() and cleanup() around each test function and each data row, so every
// case has its own editor; a test that needs a second start calls restart() itself.
class TestKeyboardShortcuts : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void itemIsTheLastOfEdit();
    void everyMenuCommandIsListed();
    void designedKeysAreTheDefault();
    void changedKeyWorksAtOnceAndNextTime();
    void clashIsAskedFirst_data();
    void clashIsAskedFirst();
    void windowAssignsClearsAndResets();
    void filterNarrowsTheList();

private:
    frmMain *main() const { return m_editor->main(); }
    KeyboardShortcuts *keys() const { return m_editor->keys(); }
    // Looks the action up afresh on each call, so it also serves after restart(). The tests use
    // the result without a check, so the name must belong to an existing menu item.
    QAction *item(const char *name) const { return main()->menuItem(QString::fromLatin1(name)); }
    frmKeyboardShortcuts *openWindow();

    // A member, so the directory outlives every editor the tests open and restart; it is deleted
    // with the test object.
    QTemporaryDir m_config;
};

// A failed check here makes Qt Test skip all the test functions, so none of them runs without the
// settings set apart first.
void TestKeyboardShortcuts::initTestCase()
{
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

// The window has to be really on screen before a test activates it and sends it keys. If a check
// fails here, the test function is not run.
void TestKeyboardShortcuts::init()
{
    QVERIFY(openFreshEditor());
    main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(main()));
}

// Runs after a failed test too. QVERIFY and QCOMPARE return from the test at once, so closing the
// editor at the end of each test body would be missed.
void TestKeyboardShortcuts::cleanup()
{
    closeEditor();
}

// Goes the user's way, through the menu item, and hands back the window only if it is visible and
// not modal, as the tests go on working with the menus while it is open. Otherwise the result is
// null, which callers check.
frmKeyboardShortcuts *TestKeyboardShortcuts::openWindow()
{
    item("mnuEditKeyboardShortcuts")->trigger();
    frmKeyboardShortcuts *w = keys()->shortcutsWindow();
    if (w && !w->isModal() && w->isVisible())
        return w;
    return nullptr;
}

void TestKeyboardShortcuts::itemIsTheLastOfEdit()
{
    const QList<QAction *> items = main()->menu(QStringLiteral("mnuEdit"))->actions();
    // Guards the at(size - 2) below, which needs two entries.
    QVERIFY(items.size() >= 2);
    QCOMPARE(items.last()->objectName(), QStringLiteral("mnuEditKeyboardShortcuts"));
    QCOMPARE(items.last()->text(), QStringLiteral("&Keyboard Shortcuts..."));
    QVERIFY(items.last()->shortcut().isEmpty());
    QVERIFY(items.at(items.size() - 2)->isSeparator());
}

void TestKeyboardShortcuts::everyMenuCommandIsListed()
{
    const KeyMap &map = keys()->map();
    QList<QAction *> all;
    for (QAction *top : main()->menuBar()->actions()) {
        if (top->menu())
            gather(top->menu(), all);
    }
    // These Help items must stay out of the map. The first loop does not demand them and the
    // second checks that they are absent, so an item that becomes a listed command has to leave
    // this set.
    const QSet<QString> helpBox = {"mnuHelp0", "mnuHelp1", "mnuHelp2",           "mnuHelp3",
                                   "mnuHelp4", "mnuHelp6", "mnuHelpDontremember"};
    for (QAction *a : std::as_const(all)) {
        const QString name = a->objectName();
        // Actions without an object name have nothing to be looked up by, and the mnuFileRecent
        // ones are not required in the map either.
        if (name.isEmpty() || helpBox.contains(name)
            || name.startsWith(QLatin1String("mnuFileRecent")))
            continue;
        QVERIFY2(map.contains(name), qPrintable(name + QStringLiteral(" is not listed")));
    }
    for (const QString &name : helpBox)
        QVERIFY2(!map.contains(name), qPrintable(name));
    // Captions give the way there, submenus included, without access-key marks.
    const struct {
        const char *name;
        const char *caption;
    } expected[] = {{"mnuFileNew", "File > New"},
                    {"mnuEditFindReplace", "Edit > Find & Replace"},
                    {"mnuFunctionsCaseRandom", "Other > Case > Random"},
                    {"mnuFileLineEndsCrLf", "File > Line Ends > CR LF (Windows)"},
                    {"mnuEditKeyboardShortcuts", "Edit > Keyboard Shortcuts..."},
                    {"mnuHelpGuide", "Help > Guide"}};
    // The caption follows the menus' texts and not the object names: mnuFunctionsCaseRandom is
    // found under Other. The ampersand of Find & Replace is part of the text and has to survive
    // the removal of access-key marks.
    for (const auto &e : expected)
        QCOMPARE(keys()->captionOf(QString::fromLatin1(e.name)), QString::fromUtf8(e.caption));
    // The results' F8 has no menu item but is there, so no key can clash with it unseen.
    QCOMPARE(map.clashWith(QStringLiteral("mnuFileNew"), QKeySequence(Qt::Key_F8)),
             QStringLiteral("mnuNextResult"));
}

void TestKeyboardShortcuts::designedKeysAreTheDefault()
{
    const struct {
        const char *name;
        const char *shortcut;
    } designed[] = {
        {"mnuFileNew", "Ctrl+N"},  {"mnuEditFind", "F3"},      {"mnuEditFindReplace", "Ctrl+F3"},
        {"mnuInsertLt", "Ctrl+L"}, {"mnuPreviewQuick", "F12"}, {"mnuHelpAbout", "F1"},
        {"mnuInsertDate", ""}};
    for (const auto &d : designed) {
        QCOMPARE(item(d.name)->shortcut(), QKeySequence(QString::fromLatin1(d.shortcut)));
        QVERIFY(keys()->map().isDesigned(QString::fromLatin1(d.name)));
    }
    // Redo still shows no key and keeps its two others.
    QCOMPARE(item("mnuEditRedo")->shortcuts(),
             (QList<QKeySequence>{QKeySequence(), QKeySequence(Qt::CTRL | Qt::Key_Y),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    // Starting with the designed keys writes nothing to the store.
    QVERIFY(m_store->ReadSection(QStringLiteral("Tagloom"), QStringLiteral("Keys")).isEmpty());
}

void TestKeyboardShortcuts::changedKeyWorksAtOnceAndNextTime()
{
    const QKeySequence key(Qt::CTRL | Qt::ALT | Qt::Key_D);
    QVERIFY(keys()->ChangeKey(QStringLiteral("mnuInsertDate"), key));
    QCOMPARE(item("mnuInsertDate")->shortcut(), key);
    // No command holds Ctrl+Alt+D, so the change goes through without a question.
    QCOMPARE(m_dialogs.asked.size(), 0);

    // The key inserts the date in the text field now.
    main()->activateWindow();
    // Qt fires a window's shortcuts only while that window is active, so the key must not be sent
    // earlier.
    QVERIFY(QTest::qWaitForWindowActive(main()));
    QSignalSpy fired(item("mnuInsertDate"), &QAction::triggered);
    // The key goes where typing would go, to the widget with the focus, or to the window itself if
    // none has it.
    QTest::keyClick(main()->focusWidget() ? main()->focusWidget() : main(), Qt::Key_D,
                    Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(fired.size(), 1);

    keys()->ClearKey(QStringLiteral("mnuFileNew"));
    QVERIFY(item("mnuFileNew")->shortcut().isEmpty());

    restart();
    QCOMPARE(item("mnuInsertDate")->shortcut(), key);
    // Stricter than asking shortcut(), which is also empty for a list that merely begins with an
    // empty key, as Redo's does. A cleared command must come back with no keys at all.
    QVERIFY(item("mnuFileNew")->shortcuts().isEmpty());
    QCOMPARE(item("mnuFileOpen")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
}

void TestKeyboardShortcuts::clashIsAskedFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("taken");
    QTest::newRow("yes-takes-it") << int(Dialogs::Answer::Yes) << true;
    QTest::newRow("no-keeps-both") << int(Dialogs::Answer::No) << false;
}

void TestKeyboardShortcuts::clashIsAskedFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, taken);
    // The answer has to be queued first, because the question is asked inside ChangeKey.
    m_dialogs.answers.enqueue(Dialogs::Answer(answer));
    const QKeySequence ctrlN(Qt::CTRL | Qt::Key_N);
    QCOMPARE(keys()->ChangeKey(QStringLiteral("mnuInsertDate"), ctrlN), taken);

    QCOMPARE(m_dialogs.asked.size(), 1);
    const ScriptedDialogs::Asked &q = m_dialogs.asked.constFirst();
    QCOMPARE(q.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(q.text, KeyboardShortcuts::clashQuestion(ctrlN.toString(QKeySequence::NativeText),
                                                      QStringLiteral("File > New"),
                                                      QStringLiteral("Insert > Date Only")));
    // With Yes the key moves: Insert Date gets Ctrl+N and File New is left with none. With No,
    // File New keeps Ctrl+N and Insert Date stays without a key.
    QCOMPARE(item("mnuInsertDate")->shortcut(), taken ? ctrlN : QKeySequence());
    QCOMPARE(item("mnuFileNew")->shortcut(), taken ? QKeySequence() : ctrlN);
    // What the store holds says the same after a restart.
    restart();
    QCOMPARE(item("mnuInsertDate")->shortcut(), taken ? ctrlN : QKeySequence());
    QCOMPARE(item("mnuFileNew")->shortcut(), taken ? QKeySequence() : ctrlN);
}

void TestKeyboardShortcuts::windowAssignsClearsAndResets()
{
    frmKeyboardShortcuts *w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Keyboard Shortcuts"));
    // One top-level row for each command of the map, which includes those without a menu item,
    // such as mnuNextResult.
    QCOMPARE(w->lstCommands->topLevelItemCount(), int(keys()->map().commands().size()));

    // A free key through the key field and Assign.
    QVERIFY(w->selectCommand(QStringLiteral("mnuInsertTime")));
    w->txtKey->setKeySequence(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    w->cmdAssign->click();
    QCOMPARE(item("mnuInsertTime")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    QCOMPARE(w->lstCommands->currentItem()->text(1),
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T).toString(QKeySequence::NativeText));
    QVERIFY(w->txtKey->keySequence().isEmpty());

    // A key of another command: asked, answered No, nothing changes.
    QVERIFY(w->selectCommand(QStringLiteral("mnuInsertDate")));
    w->txtKey->setKeySequence(QKeySequence(Qt::Key_F3));
    // No answer is queued before this click, so the test relies on what the scripted dialogs reply
    // by themselves.
    w->cmdAssign->click();
    QCOMPARE(m_dialogs.asked.size(), 1);
    QVERIFY(m_dialogs.asked.constFirst().text.contains(QStringLiteral("Edit > Find...")));
    QCOMPARE(item("mnuEditFind")->shortcut(), QKeySequence(Qt::Key_F3));
    QVERIFY(item("mnuInsertDate")->shortcut().isEmpty());

    // Clear leaves the selected command with no key.
    QVERIFY(w->selectCommand(QStringLiteral("mnuEditCut")));
    // Clear is offered only while the selected command has a key: enabled here, disabled again
    // once the key is gone.
    QVERIFY(w->cmdClear->isEnabled());
    QVERIFY(w->lblDesigned->text().contains(
        QKeySequence(Qt::CTRL | Qt::Key_X).toString(QKeySequence::NativeText)));
    w->cmdClear->click();
    QVERIFY(item("mnuEditCut")->shortcut().isEmpty());
    QVERIFY(!w->cmdClear->isEnabled());
    QVERIFY(w->lstCommands->currentItem()->text(1).isEmpty());

    // Reset to Designed: every menu as built, nothing left in the store.
    w->cmdResetToDesigned->click();
    QCOMPARE(item("mnuEditCut")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    QVERIFY(item("mnuInsertTime")->shortcut().isEmpty());
    // Counts the whole list, because shortcut() alone would not show whether Redo's two further
    // keys came back.
    QCOMPARE(item("mnuEditRedo")->shortcuts().size(), 3);
    QVERIFY(m_store->ReadSection(QStringLiteral("Tagloom"), QStringLiteral("Keys")).isEmpty());
    // The selection is still on Cut after the reset, and its row shows the restored key.
    QCOMPARE(w->lstCommands->currentItem()->text(1),
             QKeySequence(Qt::CTRL | Qt::Key_X).toString(QKeySequence::NativeText));

    w->cmdClose->click();
    QVERIFY(!w->isVisible());
}

void TestKeyboardShortcuts::filterNarrowsTheList()
{
    frmKeyboardShortcuts *w = openWindow();
    QVERIFY(w);
    w->txtFilter->setText(QStringLiteral("undo"));
    int shown = 0;
    for (int i = 0; i < w->lstCommands->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = w->lstCommands->topLevelItem(i);
        // Filtered rows stay in the tree and are only hidden, so topLevelItemCount() still counts
        // them.
        if (!it->isHidden()) {
            ++shown;
            QVERIFY(it->text(0).contains(QStringLiteral("undo"), Qt::CaseInsensitive));
        }
    }
    // Without this, a filter that hid every row would pass the loop above.
    QVERIFY(shown >= 2); // Undo and Many Undo Levels
    // A command the filter hides cannot be the one a key goes to.
    QVERIFY(!w->selectCommand(QStringLiteral("mnuFileNew")));
    w->txtFilter->clear();
    // The same call failed under the filter, so clearing the text must make the row selectable
    // again.
    QVERIFY(w->selectCommand(QStringLiteral("mnuFileNew")));
}

QTEST_MAIN(TestKeyboardShortcuts)
#include "test_keyboardshortcuts.moc"
