// The undo history of many levels: the plain steps over a text kept in a string, then the
// Edit menu over the editor's text field with the switch on.
#include "shell/clipboardcommands.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/undoredo.h"
#include "documents/documents.h"
#include "search/searchcommands.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/editortestbase.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

/** A document in a string that reports its edits to a history as the field does. */
class StringDocument
{
public:
    // Keeps a reference, so the history must outlive the document. The starting text isn't
    // reported and can't be undone, and the caret stands at 0 even when there is text.
    explicit StringDocument(UndoHistory &history, const QString &text = QString())
        : m_history(history), m_text(text)
    {}

    QString text() const { return m_text; }
    qsizetype caret() const { return m_caret; }
    // Clamps to the text instead of failing. It doesn't tell the history about the jump; runScript
    // seals the history itself.
    void setCaret(qsizetype at) { m_caret = qBound<qsizetype>(0, at, m_text.size()); }

    /** One change of its own: at offset, count units replaced by `inserted`. */
    void replace(qsizetype offset, qsizetype count, const QString &inserted, bool fromKey,
                 const QString &typed = QString())
    {
        // The edit has to be reported before record, which closes what was reported so far as one
        // change.
        edit(offset, count, inserted);
        m_history.record(fromKey, typed);
    }
    // Each UTF-16 unit is a keystroke with its own record call, so it is the history that decides
    // which of them join into one step.
    void type(const QString &keys)
    {
        for (const QChar c : keys)
            replace(m_caret, 0, QString(c), true, QString(c));
    }
    // The line break is two units but one keystroke, so both arrive in a single change.
    void enter() { replace(m_caret, 0, QStringLiteral("\r\n"), true, QStringLiteral("\r\n")); }
    // At the start of the text nothing is changed and nothing recorded. The typed text stays
    // empty, and the key flag alone marks the deletion as done from the keyboard.
    void backspace()
    {
        if (m_caret > 0)
            replace(m_caret - 1, 1, QString(), true);
    }
    // The caret stays where it is, so a run of these calls removes one unit after another at the
    // same offset.
    void del()
    {
        if (m_caret < m_text.size())
            replace(m_caret, 1, QString(), true);
    }
    /** What UndoRedo does: the step's inverses, last to first, through the document. */
    void apply(const QList<UndoHistory::Edit> &edits)
    {
        // The order matters. Writing NEW over old is reported as a removal of "old" at 0, then an
        // insertion of 3 units at 0; going backwards takes the 3 units out first and then puts
        // "old" back.
        for (auto it = edits.crbegin(); it != edits.crend(); ++it)
            edit(it->offset, it->insertedLength, QString::fromUtf8(it->removed));
        // The inverses went through edit and were reported to the history like any other edit, so
        // this call may come only after the last of them.
        m_history.finishApply();
    }
    // Returns false with nothing left to undo, which lets tests drain the history with a plain
    // while loop.
    bool undo()
    {
        if (!m_history.canUndo())
            return false;
        apply(m_history.takeUndo());
        return true;
    }
    bool redo()
    {
        if (!m_history.canRedo())
            return false;
        apply(m_history.takeRedo());
        return true;
    }

private:
    // Every change of the text passes here, undo and redo included. A replacement is reported in
    // two parts, first the removed text as UTF-8 bytes, then the insertion as a mere length in
    // UTF-16 units; an empty part isn't reported. The caret ends behind the inserted text.
    void edit(qsizetype offset, qsizetype count, const QString &inserted)
    {
        // The removed text must be read before m_text.remove, as it can't be had afterwards.
        if (count > 0)
            m_history.noteModification(offset, m_text.mid(offset, count).toUtf8(), 0);
        m_text.remove(offset, count);
        m_text.insert(offset, inserted);
        if (!inserted.isEmpty())
            m_history.noteModification(offset, QByteArray(), inserted.size());
        m_caret = offset + inserted.size();
    }

    UndoHistory &m_history;
    QString m_text;
    qsizetype m_caret = 0;
};

/**
 * Steps of a script: "t:T" type T key by key; "ret" Enter; "bs" Backspace; "del" Delete;
 * "mv:N" caret to N (the caret jumps); "ins:T" a command inserts T at the caret;
 * "all:T" a command writes the whole text T; "wait:N" N ms pass; "u" Undo; "r" Redo;
 * "group:T|U" one command inserts T, then U.
 */
void runScript(StringDocument &doc, UndoHistory &history, qint64 &clock, const QStringList &script)
{
    for (const QString &step : script) {
        // Only the first colon separates, so the argument may contain more of them: "t:a:b" types
        // "a:b".
        const qsizetype colon = step.indexOf(QLatin1Char(':'));
        const QString kind = colon < 0 ? step : step.left(colon);
        const QString arg = colon < 0 ? QString() : step.mid(colon + 1);
        if (kind == QLatin1String("t")) {
            doc.type(arg);
        } else if (kind == QLatin1String("ret")) {
            doc.enter();
        } else if (kind == QLatin1String("bs")) {
            doc.backspace();
        } else if (kind == QLatin1String("del")) {
            doc.del();
        } else if (kind == QLatin1String("mv")) {
            // Seals even when the caret comes back to where it was, so the next keystroke always
            // begins a new step.
            history.seal();
            doc.setCaret(arg.toInt());
        } else if (kind == QLatin1String("ins")) {
            doc.replace(doc.caret(), 0, arg, false);
        } else if (kind == QLatin1String("all")) {
            doc.replace(0, doc.text().size(), arg, false);
        } else if (kind == QLatin1String("wait")) {
            // The caller's clock function reads this same variable, so the history sees the time
            // pass without any real waiting.
            clock += arg.toInt();
        } else if (kind == QLatin1String("u")) {
            // A failed check returns from runScript only, not from the test; callers therefore ask
            // currentTestFailed afterwards.
            QVERIFY2(doc.undo(), "nothing to undo");
        } else if (kind == QLatin1String("r")) {
            QVERIFY2(doc.redo(), "nothing to redo");
        } else if (kind == QLatin1String("group")) {
            // Each part below still makes a record call of its own; the group is what turns them
            // into one step.
            history.beginGroup();
            for (const QString &part : arg.split(QLatin1Char('|')))
                doc.replace(doc.caret(), 0, part, false);
            history.endGroup();
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

// Types a text key by key into a widget.
void typeInto(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // A line feed is sent as the Return key, so the field puts in its own line break.
        if (c == QLatin1Char('\n'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::keyClicks(widget, QString(c));
    }
}

} // namespace

// Tests the undo history in two layers. The first tests build an UndoHistory of their own, edit a
// StringDocument over it and never touch the editor, though init opens one for them as well. The
// later ones type into the editor's field and use the Edit menu, mostly after switchManyLevelsOn,
// as a fresh editor starts with one level. Key shortcuts need showMain first, so that the window
// is active and the field has the focus.
class TestUndoHistory : public EditorTestBase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The history alone.
    void undoStepsBackThroughTheGroups_data();
    void undoStepsBackThroughTheGroups();
    void redoComesBackAndANewEditDropsIt_data();
    void redoComesBackAndANewEditDropsIt();
    void memoryBoundDropsTheOldestSteps();
    void typingKeepsNoCopyOfTheText();
    void clearForgetsEverything();
    void nonAsciiAndSurrogatesCountAsUnits();

    // The Edit menu over the editor's field, the switch on.
    void threeTypedWordsTakeThreeUndos();
    void typedPauseWithTheEditorsClock();
    void wholeTextCommandsAreOneStep_data();
    void wholeTextCommandsAreOneStep();
    void historyStartsEmptyAtNewAndOpen();
    void redoAfterANewEditIsGone();
    void caretAfterUndoAndRedo_data();
    void caretAfterUndoAndRedo();
    void redoKeysInBothModes_data();
    void redoKeysInBothModes();
    void oneLevelNewAndOpenThroughTheMenuAsDesigned();
    void switchesAreRememberedAcrossRuns();
    void switchingStartsAfresh();

private:
    // This and the accessors below go through m_editor at every call and keep no pointer, because
    // the editor is closed after each test and another one opened for the next.
    frmMain *main() const { return m_editor->main(); }
    TextField *txt() const { return m_editor->main()->txtMain; }
    UndoRedo *undo() const { return m_editor->undo(); }
    QAction *item(const char *name) const { return main()->menuItem(QString::fromLatin1(name)); }
    void switchManyLevelsOn();
    void showMain();

    QTemporaryDir m_config;
};

void TestUndoHistory::initTestCase()
{
    QVERIFY(m_config.isValid());
    testenv::isolateSettings(m_config);
}

void TestUndoHistory::init()
{
    QVERIFY(openFreshEditor());
}

void TestUndoHistory::cleanup()
{
    closeEditor();
}

// The item toggles, so this works only from the off state, and a second call in the same test
// would fail the first isChecked check.
void TestUndoHistory::switchManyLevelsOn()
{
    QAction *many = item("mnuEditManyUndo");
    QVERIFY(many);
    QVERIFY(!many->isChecked());
    many->trigger();
    QVERIFY(many->isChecked());
    QVERIFY(undo()->manyLevels());
}

void TestUndoHistory::showMain()
{
    main()->show();
    // Waits until the window is active, since shortcuts such as Ctrl+Z are matched against the
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(main()));
    txt()->SetFocus();
}

// Each row: a script, then the texts that Undo gives one after the other until nothing is
// left to undo.
void TestUndoHistory::undoStepsBackThroughTheGroups_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("undone");

    // A separator after a word begins a new step and the next word joins it. The steps are "one",
    // " two" and " three", so each Undo takes a word with the blank before it.
    QTest::newRow("three-words") << "" << QStringList{"t:one two three"}
                                 << QStringList{"one two", "one", ""};
    // Letters of other scripts, digits and the underscore all belong to a word, so " дом_2" is one
    // step.
    QTest::newRow("cyrillic-words") << "" << QStringList{QString::fromUtf8("t:мир дом_2")}
                                    << QStringList{QString::fromUtf8("мир"), ""};
    // The second blank follows a separator, not a word, and joins the first: the steps are "a" and
    // "  b".
    QTest::newRow("separators-after-a-separator-join")
        << "" << QStringList{"t:a  b"} << QStringList{"a", ""};
    // The full stop ends the word just as a blank does, and the x after it joins: the steps are
    // "end" and ".x".
    QTest::newRow("punctuation-after-a-word")
        << "" << QStringList{"t:end.x"} << QStringList{"end", ""};
    QTest::newRow("enter-after-a-word")
        << "" << QStringList{"t:ab", "ret", "t:cd"} << QStringList{"ab", ""};
    // Together with the next row this fixes the limit: 1001 ms split the typing, exactly 1000 ms
    // don't.
    QTest::newRow("pause-over-a-second")
        << "" << QStringList{"t:ab", "wait:1001", "t:cd"} << QStringList{"ab", ""};
    QTest::newRow("pause-within-a-second")
        << "" << QStringList{"t:ab", "wait:1000", "t:cd"} << QStringList{""};
    QTest::newRow("caret-jump") << "" << QStringList{"t:abc", "mv:1", "t:X"}
                                << QStringList{"abc", ""};
    // The caret is back at the end of the text when d is typed. The jump alone separates the
    // steps; comparing offsets would not notice it.
    QTest::newRow("caret-jump-back-to-the-end")
        << "" << QStringList{"t:abc", "mv:0", "mv:3", "t:d"} << QStringList{"abc", ""};
    // The two deletions run together in one step, apart from the typing before them.
    QTest::newRow("delete-after-inserts")
        << "" << QStringList{"t:abc", "bs", "bs"} << QStringList{"abc", ""};
    // Changing from deleting to inserting separates as well, which gives three steps for "abc",
    // the deletion and "d".
    QTest::newRow("insert-after-deletes")
        << "" << QStringList{"t:abc", "bs", "t:d"} << QStringList{"ab", "abc", ""};
    QTest::newRow("delete-key-run")
        << "abcd" << QStringList{"mv:0", "del", "del", "t:x"} << QStringList{"cd", "abcd"};
    // The pause rule holds for deletions too: 2000 ms between the two Backspaces make two steps,
    // with "abc" between them.
    QTest::newRow("backspace-run-over-a-pause")
        << "abcd" << QStringList{"mv:4", "bs", "wait:2000", "bs"} << QStringList{"abc", "abcd"};
    // A change made by a command joins neither the typing before it nor the typing after it.
    QTest::newRow("command-insert-between-typing")
        << "" << QStringList{"t:ab", "ins:<b></b>", "t:c"} << QStringList{"ab<b></b>", "ab", ""};
    QTest::newRow("whole-text-write") << "old" << QStringList{"mv:3", "t:er", "all:NEW", "t:s"}
                                      << QStringList{"NEW", "older", "old"};
    QTest::newRow("one-command-many-changes")
        << "" << QStringList{"t:x", "group:a|b|c", "t:y"} << QStringList{"xabc", "x", ""};
    // After Undo the text is "ab" with the caret at its end. "ef" would continue the word, yet
    // must not join the older step, so Undo from "abef" stops at "ab" first.
    QTest::newRow("undo-then-type-is-a-new-step")
        << "" << QStringList{"t:ab cd", "u", "t:ef"} << QStringList{"ab", ""};
}

void TestUndoHistory::undoStepsBackThroughTheGroups()
{
    QFETCH(QString, start);
    QFETCH(QStringList, script);
    QFETCH(QStringList, undone);
    qint64 clock = 0;
    // The clock stands still unless the script says wait, so a slow machine can't split a step.
    UndoHistory history(UndoHistory::kDefaultLimitBytes, [&clock] { return clock; });
    StringDocument doc(history, start);
    runScript(doc, history, clock, script);
    if (QTest::currentTestFailed())
        return;
    QStringList got;
    // Takes every step there is and notes the text after each, so both a missing and a surplus
    // step fail the comparison.
    while (doc.undo())
        got << doc.text();
    QCOMPARE(got, undone);
    QVERIFY(!history.canUndo());
}

// Each row: a script, the text it leaves and whether Redo is still offered.
void TestUndoHistory::redoComesBackAndANewEditDropsIt_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("undoSteps");
    QTest::addColumn<int>("redoSteps");

    // Redo brings back whole steps: after two of them the two original steps can be undone again,
    // with nothing merged or split.
    QTest::newRow("undo-redo-all-the-way")
        << QStringList{"t:one two", "u", "u", "r", "r"} << "one two" << 2 << 0;
    // After "one" is back, " two" still waits on the redo side, so one step is counted on either
    // side.
    QTest::newRow("redo-one-of-two") << QStringList{"t:one two", "u", "u", "r"} << "one" << 1 << 1;
    QTest::newRow("new-edit-drops-redo")
        << QStringList{"t:one two", "u", "t:!"} << "one!" << 2 << 0;
    QTest::newRow("command-drops-redo")
        << QStringList{"t:one two", "u", "u", "ins:x"} << "x" << 1 << 0;
    // The whole-text write is one step and "abc" another, so both can still be undone after the
    // redo.
    QTest::newRow("whole-text-redo")
        << QStringList{"t:abc", "all:XYZ", "u", "r"} << "XYZ" << 2 << 0;
    // The two deletions come back as one step: one Redo leads from "abc" straight to "a".
    QTest::newRow("deletions-redo") << QStringList{"t:abc", "bs", "bs", "u", "r"} << "a" << 2 << 0;
    QTest::newRow("redo-then-undo-again")
        << QStringList{"t:ab cd", "u", "r", "u", "u"} << "" << 0 << 2;
}

void TestUndoHistory::redoComesBackAndANewEditDropsIt()
{
    QFETCH(QStringList, script);
    QFETCH(QString, text);
    QFETCH(int, undoSteps);
    QFETCH(int, redoSteps);
    qint64 clock = 0;
    UndoHistory history(UndoHistory::kDefaultLimitBytes, [&clock] { return clock; });
    StringDocument doc(history);
    runScript(doc, history, clock, script);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(doc.text(), text);
    QCOMPARE(history.undoSteps(), qsizetype(undoSteps));
    QCOMPARE(history.redoSteps(), qsizetype(redoSteps));
}

void TestUndoHistory::memoryBoundDropsTheOldestSteps()
{
    // Each whole-text write keeps the old text: 1000 bytes a step, against a bound of 3500.
    UndoHistory history(3500);
    StringDocument doc(history);
    const QStringList texts{QString(1000, 'a'), QString(1000, 'b'), QString(1000, 'c'),
                            QString(1000, 'd'), QString(1000, 'e')};
    for (const QString &t : texts) {
        // The first write replaces an empty text and so keeps no old text; each later one keeps
        // the 1000 bytes it removed.
        doc.replace(0, doc.text().size(), t, false);
        QVERIFY(history.bytes() <= history.limitBytes());
    }
    // The steps that removed "", a..., b... went; c... is as far back as Undo goes.
    QCOMPARE(history.undoSteps(), qsizetype(3));
    // The steps still held keep b, c and d, 3000 bytes, and a fourth of 1000 would pass 3500. Undo
    // from e therefore gives d, c and b, and can't go further back.
    QStringList got;
    while (doc.undo())
        got << doc.text().left(1);
    QCOMPARE(got, QStringList({"d", "c", "b"}));
    // Redo brings them all back, the bound holding.
    while (doc.redo())
        QVERIFY(history.bytes() <= history.limitBytes());
    QCOMPARE(doc.text(), texts.last());

    // One step larger than the whole bound is not kept at all.
    UndoHistory small(500);
    StringDocument large(small, QString(1000, 'z'));
    // The removed 1000 bytes exceed the bound of 500, so the step is dropped outright; the
    // deletion takes place but can't be undone.
    large.replace(0, 1000, QString(), false);
    QVERIFY(small.bytes() <= small.limitBytes());
    QCOMPARE(small.undoSteps(), qsizetype(0));
}

void TestUndoHistory::typingKeepsNoCopyOfTheText()
{
    // Keystrokes in a large document cost their own few bytes, not the document's.
    UndoHistory history;
    StringDocument doc(history, QString(1 << 20, 'x'));
    doc.setCaret(1 << 19);
    // Every " word" begins with a separator after the d of the one before, so 200 rounds make 200
    // steps.
    for (int i = 0; i < 200; ++i)
        doc.type(QStringLiteral(" word"));
    // The allowance is 80000 bytes, 400 for a step, while one copy of the text would take more
    // than a million.
    QVERIFY2(history.bytes() < qint64(200) * 2 * 200, qPrintable(QString::number(history.bytes())));
    QCOMPARE(history.undoSteps(), qsizetype(200));
    while (doc.undo()) {
    }
    QCOMPARE(doc.text(), QString(1 << 20, 'x'));
}

void TestUndoHistory::clearForgetsEverything()
{
    UndoHistory history;
    StringDocument doc(history);
    // One Undo from "ab cd" leaves a step on each side, so clear has to empty both undo and redo.
    doc.type(QStringLiteral("ab cd"));
    QVERIFY(doc.undo());
    QVERIFY(history.canUndo());
    QVERIFY(history.canRedo());
    history.clear();
    QVERIFY(!history.canUndo());
    QVERIFY(!history.canRedo());
    QCOMPARE(history.bytes(), qsizetype(0));
}

// Removed text is kept as UTF-8 while offsets and lengths count UTF-16 units, so unitsOf has to
// convert. Жж is 4 bytes but 2 units; the emoji is 4 bytes and 2 units, which makes 4 with a and
// b.
void TestUndoHistory::nonAsciiAndSurrogatesCountAsUnits()
{
    QCOMPARE(UndoHistory::unitsOf(QByteArray()), qsizetype(0));
    QCOMPARE(UndoHistory::unitsOf(QStringLiteral("ab").toUtf8()), qsizetype(2));
    QCOMPARE(UndoHistory::unitsOf(QString::fromUtf8("Жж").toUtf8()), qsizetype(2));
    QCOMPARE(UndoHistory::unitsOf(QString::fromUtf8("a\U0001F600b").toUtf8()), qsizetype(4));
    // Backspace over Cyrillic letters runs together and undoes exactly.
    UndoHistory history;
    StringDocument doc(history, QString::fromUtf8("слово"));
    // The caret starts at 0, where Backspace does nothing, so it is put behind the last of the
    // five letters first.
    doc.setCaret(5);
    doc.backspace();
    doc.backspace();
    QCOMPARE(doc.text(), QString::fromUtf8("сло"));
    QVERIFY(doc.undo());
    QCOMPARE(doc.text(), QString::fromUtf8("слово"));
    QVERIFY(!history.canUndo());
}

void TestUndoHistory::threeTypedWordsTakeThreeUndos()
{
    switchManyLevelsOn();
    showMain();
    QVERIFY(!item("mnuEditUndo")->isEnabled());
    typeInto(txt(), QStringLiteral("one two three"));
    QVERIFY(item("mnuEditUndo")->isEnabled());
    QStringList got;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(txt(), Qt::Key_Z, Qt::ControlModifier);
        got << txt()->Text();
    }
    // The steps are the same as for StringDocument with the same words, which shows that the field
    // reports its keystrokes to the history alike.
    QCOMPARE(got, QStringList({"one two", "one", ""}));
    QVERIFY(!item("mnuEditUndo")->isEnabled());
    QVERIFY(item("mnuEditRedo")->isEnabled());
    // A fourth Ctrl+Z has nothing left to take.
    QTest::keyClick(txt(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(txt()->Text(), QString());
}

void TestUndoHistory::typedPauseWithTheEditorsClock()
{
    switchManyLevelsOn();
    showMain();
    qint64 clock = 0;
    // Replaces the clock of the editor's own history, so the pause below takes no real time.
    undo()->history().setClock([&clock] { return clock; });
    typeInto(txt(), QStringLiteral("ab"));
    // More than the 1000 ms within which typing joins, so "cd" becomes a step of its own.
    clock += 1500;
    typeInto(txt(), QStringLiteral("cd"));
    // An arrow key moves the caret: what is typed next is a step of its own.
    QTest::keyClick(txt(), Qt::Key_Left);
    typeInto(txt(), QStringLiteral("X"));
    QCOMPARE(txt()->Text(), QStringLiteral("abcXd"));
    QStringList got;
    while (item("mnuEditUndo")->isEnabled()) {
        item("mnuEditUndo")->trigger();
        got << txt()->Text();
    }
    // Left puts the caret between c and d, so X gives "abcXd". Undo takes X, then "cd", then "ab".
    QCOMPARE(got, QStringList({"abcd", "ab", ""}));
}

// Each row: a text with a selection, a command, and what one Undo gives back.
void TestUndoHistory::wholeTextCommandsAreOneStep_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("expected"); // empty: not compared
    const QString words = QStringLiteral("one two three");
    QTest::newRow("paste") << "mnuEditPaste" << words << 4 << 3 << "one PASTED three";
    // Only the selected word goes, so both blanks around it stay and stand side by side.
    QTest::newRow("cut") << "mnuEditCut" << words << 4 << 3 << "one  three";
    QTest::newRow("upper-case") << "mnuFunctionsCaseTransformUpperCase" << words << 4 << 3
                                << "one TWO three";
    // Random case rewrites the selection letter by letter: many changes, one step.
    QTest::newRow("random-case") << "mnuFunctionsCaseRandom" << QString(400, QLatin1Char('a')) << 0
                                 << 400 << "";
    QTest::newRow("html-template") << "mnuInsertHTMLTemplate" << words << 4 << 3 << "";
}

// Selects part of a text, triggers the command through its menu item and demands that one Undo
// gives the start text back exactly and one Redo the result.
void TestUndoHistory::wholeTextCommandsAreOneStep()
{
    QFETCH(QString, command);
    QFETCH(QString, start);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, expected);
    switchManyLevelsOn();
    QApplication::clipboard()->setText(QStringLiteral("PASTED"));
    // SetText counts as a step itself, so Undo is already enabled here and steps are compared with
    // the count taken before the command, not with zero.
    txt()->SetText(start);
    txt()->SetSelStart(selStart);
    txt()->SetSelLength(selLength);
    QVERIFY(item("mnuEditUndo")->isEnabled());
    const qsizetype before = undo()->history().undoSteps();
    item(command.toLatin1().constData())->trigger();
    const QString after = txt()->Text();
    if (!expected.isEmpty())
        QCOMPARE(after, expected);
    // For rows without an expected text this is the only check on the result itself. The 400
    // letters of the random case leave practically no chance of coming out unchanged.
    QVERIFY(after != start);
    QCOMPARE(undo()->history().undoSteps(), before + 1);
    item("mnuEditUndo")->trigger();
    QCOMPARE(txt()->Text(), start);
    item("mnuEditRedo")->trigger();
    QCOMPARE(txt()->Text(), after);
}

void TestUndoHistory::historyStartsEmptyAtNewAndOpen()
{
    switchManyLevelsOn();
    showMain();
    typeInto(txt(), QStringLiteral("draft text"));
    QVERIFY(item("mnuEditUndo")->isEnabled());
    // New: nothing to undo, and Undo leaves the empty document alone.
    m_dialogs.answers.enqueue(Dialogs::Answer::No);
    // The typed draft makes New ask first. The dialogs are scripted, so the answer has to be
    // queued before the trigger.
    item("mnuFileNew")->trigger();
    QCOMPARE(txt()->Text(), QString());
    QVERIFY(!item("mnuEditUndo")->isEnabled());
    QVERIFY(!item("mnuEditRedo")->isEnabled());
    // Calls the method directly, past the disabled menu item, to show that UndoChange itself does
    // nothing on an empty history.
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QString());

    // Open: the same, after typing into the new document.
    typeInto(txt(), QStringLiteral("second"));
    const QString path = m_files->filePath(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(path, "<p>file</p>\r\n"));
    m_dialogs.files.enqueue(path);
    // The changed document brings the question up again, and both the answer and the file must be
    // waiting before Open is triggered.
    m_dialogs.answers.enqueue(Dialogs::Answer::No);
    item("mnuFileOpen")->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("<p>file</p>\r\n"));
    QVERIFY(!item("mnuEditUndo")->isEnabled());
    QTest::keyClick(txt(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(txt()->Text(), QStringLiteral("<p>file</p>\r\n"));

    // Editing the opened file is undone back to the file, no further.
    txt()->SetSelStart(txt()->length());
    // Typed without a separator or a pause, so the four letters are one step and a single Undo
    // leads back to the loaded text.
    typeInto(txt(), QStringLiteral("more"));
    item("mnuEditUndo")->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("<p>file</p>\r\n"));
    QVERIFY(!item("mnuEditUndo")->isEnabled());

    // An Open left with Cancel keeps the history.
    typeInto(txt(), QStringLiteral("x"));
    item("mnuFileOpen")->trigger(); // the scripted dialog answers Cancel
    QVERIFY(item("mnuEditUndo")->isEnabled());
}

void TestUndoHistory::redoAfterANewEditIsGone()
{
    switchManyLevelsOn();
    showMain();
    typeInto(txt(), QStringLiteral("one two"));
    item("mnuEditUndo")->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("one"));
    QVERIFY(item("mnuEditRedo")->isEnabled());
    typeInto(txt(), QStringLiteral("!"));
    QVERIFY(!item("mnuEditRedo")->isEnabled());
    // Goes past the disabled item to prove that the dropped step can't be applied by the method
    // either.
    undo()->RedoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("one!"));
    // "!" was typed after an Undo and begins with a separator, so it is a step apart from "one"
    // and goes alone.
    item("mnuEditUndo")->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("one"));
}

// Each row, in either mode: a text, an edit, and where Undo and then Redo leave the caret
// and the selection.
void TestUndoHistory::caretAfterUndoAndRedo_data()
{
    QTest::addColumn<bool>("many");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("undoStart");
    QTest::addColumn<int>("undoLength");
    QTest::addColumn<int>("redoStart");
    QTest::addColumn<int>("redoLength");
    // Base text "hello brave world"; the edits work on "brave" (offset 6, 5 long).
    for (const bool many : {false, true}) {
        const char *mode = many ? "many-" : "one-";
        // Undo puts "brave" back and selects it, so 6 and 5; Redo removes it again and leaves a
        // bare caret at 6.
        QTest::newRow(QByteArray(mode).append("cut").constData())
            << many << "cut" << 6 << 5 << 6 << 0;
        // Undo leaves only the caret, as nothing was removed; Redo selects the three letters of
        // "new" that it put in.
        QTest::newRow(QByteArray(mode).append("insert").constData())
            << many << "insert" << 6 << 0 << 6 << 3;
        // Both directions select what they bring back: the five letters of "brave" after Undo, the
        // three of "new" after Redo.
        QTest::newRow(QByteArray(mode).append("replace").constData())
            << many << "replace" << 6 << 5 << 6 << 3;
    }
}

void TestUndoHistory::caretAfterUndoAndRedo()
{
    QFETCH(bool, many);
    QFETCH(QString, edit);
    QFETCH(int, undoStart);
    QFETCH(int, undoLength);
    QFETCH(int, redoStart);
    QFETCH(int, redoLength);
    // The switch comes before the text is set, because switching empties the history and would
    // take the edit with it.
    if (many)
        switchManyLevelsOn();
    const QString base = QStringLiteral("hello brave world");
    txt()->SetText(base);
    if (edit == QLatin1String("cut")) {
        txt()->SetSelStart(6);
        txt()->SetSelLength(5);
        txt()->SetSelText(QString());
    } else if (edit == QLatin1String("insert")) {
        txt()->SetSelStart(6);
        txt()->SetSelText(QStringLiteral("new"));
    } else {
        txt()->SetSelStart(6);
        txt()->SetSelLength(5);
        txt()->SetSelText(QStringLiteral("new"));
    }
    // Moves the caret away from the edit, so the position compared after Undo was set by Undo and
    // isn't left over. The move to 0 before Redo does the same.
    txt()->SetSelStart(txt()->length());
    item("mnuEditUndo")->trigger();
    QCOMPARE(txt()->Text(), base);
    QCOMPARE(txt()->SelStart(), qsizetype(undoStart));
    QCOMPARE(txt()->SelLength(), qsizetype(undoLength));
    txt()->SetSelStart(0);
    item("mnuEditRedo")->trigger();
    QVERIFY(txt()->Text() != base);
    QCOMPARE(txt()->SelStart(), qsizetype(redoStart));
    QCOMPARE(txt()->SelLength(), qsizetype(redoLength));
}

void TestUndoHistory::redoKeysInBothModes_data()
{
    QTest::addColumn<bool>("many");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::newRow("one-ctrl-y") << false << int(Qt::ControlModifier) << int(Qt::Key_Y);
    QTest::newRow("one-ctrl-shift-z")
        << false << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Z);
    QTest::newRow("many-ctrl-y") << true << int(Qt::ControlModifier) << int(Qt::Key_Y);
    QTest::newRow("many-ctrl-shift-z")
        << true << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Z);
}

void TestUndoHistory::redoKeysInBothModes()
{
    // Both modes share this body, so the text after Ctrl+Z is only required to differ from "ab",
    // and the exact comparison waits until Redo.
    QFETCH(bool, many);
    QFETCH(int, modifiers);
    QFETCH(int, key);
    if (many)
        switchManyLevelsOn();
    showMain();
    typeInto(txt(), QStringLiteral("ab"));
    QTest::keyClick(txt(), Qt::Key_Z, Qt::ControlModifier);
    const QString undone = txt()->Text();
    QVERIFY(undone != QStringLiteral("ab"));
    QTest::keyClick(txt(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(txt()->Text(), QStringLiteral("ab"));
    // The field itself took nothing from the keys.
    QVERIFY(!txt()->Text().contains(QLatin1Char('y')));
    // The designed item still shows no shortcut of its own.
    QCOMPARE(item("mnuEditRedo")->shortcut(), QKeySequence());
    QCOMPARE(item("mnuEditRedo")->text(), QStringLiteral("Redo"));
}

void TestUndoHistory::oneLevelNewAndOpenThroughTheMenuAsDesigned()
{
    // With the switch off the menu's New and Open keep the one level: Undo after New brings
    // back the emptied document, Undo after Open the empty text before the loading.
    typeInto(txt(), QStringLiteral("draft"));
    m_dialogs.answers.enqueue(Dialogs::Answer::No);
    item("mnuFileNew")->trigger();
    QCOMPARE(txt()->Text(), QString());
    QVERIFY(item("mnuEditUndo")->isEnabled());
    item("mnuEditUndo")->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("draft"));
    const QString path = m_files->filePath(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(path, "<p>file</p>\r\n"));
    m_dialogs.files.enqueue(path);
    // Undo brought the draft back, so Open asks about the changed document once more and needs an
    // answer of its own.
    m_dialogs.answers.enqueue(Dialogs::Answer::No);
    item("mnuFileOpen")->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("<p>file</p>\r\n"));
    item("mnuEditUndo")->trigger();
    QCOMPARE(txt()->Text(), QString());
}

void TestUndoHistory::switchesAreRememberedAcrossRuns()
{
    QVERIFY(!item("mnuEditManyUndo")->isChecked());
    QVERIFY(!item("mnuEditTagsWrap")->isChecked());
    // Off at first, and nothing stored until a switch is used.
    const QString section = QString::fromLatin1(editingswitches::kSection);
    // Read before any switch is used: merely opening the editor must not write the section.
    QCOMPARE(m_store->ReadSection(QStringLiteral("Tagloom"), section).size(), 0);

    item("mnuEditManyUndo")->trigger();
    restart();
    QVERIFY(item("mnuEditManyUndo")->isChecked());
    QVERIFY(undo()->manyLevels());
    QVERIFY(!item("mnuEditTagsWrap")->isChecked());
    // Only the switch survives the restart; the history begins empty.
    QVERIFY(!item("mnuEditUndo")->isEnabled());

    item("mnuEditTagsWrap")->trigger();
    // The switch was remembered as on, so this trigger turns it off. The two switches now stand
    // opposite to before, which shows that each is stored by itself.
    item("mnuEditManyUndo")->trigger();
    restart();
    QVERIFY(!item("mnuEditManyUndo")->isChecked());
    QVERIFY(!undo()->manyLevels());
    QVERIFY(item("mnuEditTagsWrap")->isChecked());
    QCOMPARE(m_store->ReadSetting(QStringLiteral("Tagloom"), section,
                                  QString::fromLatin1(editingswitches::kTagsWrapSelection),
                                  QString()),
             QStringLiteral("1"));
    // The designed sections keep their own keys.
    QCOMPARE(m_store->ReadSection(QStringLiteral("Tagloom"), QStringLiteral("Settings")).size(), 0);
}

void TestUndoHistory::switchingStartsAfresh()
{
    typeInto(txt(), QStringLiteral("ab"));
    QVERIFY(item("mnuEditUndo")->isEnabled());
    // The typing done under one level isn't carried over: Undo is disabled at once although the
    // text stays "ab".
    switchManyLevelsOn();
    QVERIFY(!item("mnuEditUndo")->isEnabled());
    typeInto(txt(), QStringLiteral("c"));
    item("mnuEditManyUndo")->trigger(); // off again: the one level starts afresh too
    QVERIFY(!item("mnuEditUndo")->isEnabled());
    QVERIFY(!item("mnuEditRedo")->isEnabled());
    // Called directly, as the item is disabled. With nothing held the text must stay "abc",
    // neither "c" nor "ab" being taken out.
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("abc"));
    typeInto(txt(), QStringLiteral("d"));
    // The one level works again after the switch back, and takes only the "d" typed since.
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("abc"));
}

// The tests need a full QApplication for widgets, shortcuts and the clipboard, so the main without
// an application object won't do here.
QTEST_MAIN(TestUndoHistory)
#include "test_undohistory.moc"
