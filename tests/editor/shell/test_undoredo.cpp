// One level of undo and redo: the records rebuilt from edits, and the Edit menu's behaviour.
#include "shell/clipboardcommands.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/undoredo.h"
#include "documents/documents.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Types a text key by key; characters outside ASCII arrive as key events with that text.
void typeInto(QWidget *widget, const QString &text)
{
    // The index moves one extra step inside the loop for a surrogate pair, so both halves go out
    // as one key event. Sent separately, each half would be an invalid character on its own.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            QTest::keyClicks(widget, QString(c));
            continue;
        }
        QString unit(c);
        if (c.isHighSurrogate() && i + 1 < text.size())
            unit += text.at(++i);
        // There is no key code for such a character, so the event carries Qt::Key_unknown and the
        // field has to take the input from the event's text.
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, unit, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, unit, Qt::NoModifier);
    }
}

} // namespace

// Two kinds of test share this class. The first drives UndoRecords directly from a local
// TextField; the others go through the Editor that init() builds, with its menu, status label and
// dialogs.
class TestUndoRedo : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the private slots by name: initTestCase runs once, init and cleanup run around
    // each test and each data row, and a slot ending in _data supplies the rows for the slot
    // without that ending.
    void initTestCase();
    void init();
    void cleanup();

    // The records alone, on a bare text field.
    void previousIsTheTextBeforeEachChange_data();
    void previousIsTheTextBeforeEachChange();

    // The Edit menu over the editor's text field.
    void freshStartTypeUndoRedo();
    void undoTakesBackOnlyTheLastKeystroke();
    void behaviourTable_data();
    void behaviourTable();
    void redoStaysEnabledAfterANewChange();
    void undoAndRedoMarkTheDocumentChanged();
    void openLikeSequenceUndoesToEmptyText();
    void newLikeSequenceUndoesToTheEmptiedDocument();
    void undoAfterTheRealNewAndOpen();
    void disabledUndoOrRedoDoesNothing();
    void undoAfterUndoIsNotOffered();
    void keysReachUndoThroughTheMenu();
    void typingOverSelectionIsOneChange();
    void keystrokeInLargeDocumentUndoesExactly();

private:
    // These shortcuts dereference m_editor, so they are valid only between init() and cleanup().
    frmMain *main() const { return m_editor->main(); }
    TextField *txt() const { return m_editor->main()->txtMain; }
    UndoRedo *undo() const { return m_editor->undo(); }
    bool undoEnabled() const
    {
        return main()->menuItem(QStringLiteral("mnuEditUndo"))->isEnabled();
    }
    bool redoEnabled() const
    {
        return main()->menuItem(QStringLiteral("mnuEditRedo"))->isEnabled();
    }
    // Types at the current caret position. A test that needs the text at the end must move the
    // caret there first.
    void type(const QString &keys);

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    SettingsStore m_settings;
    // Declared last, so it is destroyed before the dialogs and settings that were handed to its
    // constructor.
    std::unique_ptr<Editor> m_editor;
};

void TestUndoRedo::initTestCase()
{
    QVERIFY(m_dir.isValid());
    testenv::isolateSettings(m_dir);
}

void TestUndoRedo::init()
{
    // The dialogs object outlives each test, so it is cleared before the next Editor is built with
    // it.
    m_dialogs.clear();
    // A new Editor for each test or data row starts with an empty text and nothing to undo or
    // redo, which the tests below rely on.
    m_editor = std::make_unique<Editor>(m_dialogs, m_settings, m_dir.path());
}

void TestUndoRedo::cleanup()
{
    m_editor.reset();
}

void TestUndoRedo::type(const QString &keys)
{
    typeInto(txt(), keys);
}

// A script of operations on a bare field:
//   "set:T" whole text T; "sel:S,L" select; "ins:T" replace the selection with T;
//   "keys:T" type T; "bs" Backspace; "del" Delete; "ret" Enter; "end" caret to the end.
void TestUndoRedo::previousIsTheTextBeforeEachChange_data()
{
    // The column names must match the names given to QFETCH in the test function.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("final");
    QTest::newRow("ascii-typing") << QStringList{"keys:abc", "bs", "keys:d"} << "abd";
    // Selecting 5 units from 2 covers "llo w", so X gives "heXorld". Replacing the first 3 units
    // with nothing leaves "orld" with the caret at 0, where Backspace has nothing to remove.
    QTest::newRow("typing-over-selection")
        << QStringList{"set:hello world", "sel:2,5", "keys:X", "sel:0,3", "ins:", "bs"} << "orld";
    // Backspace at the start and Delete at the end leave "ab" as it is, so the initial write is
    // the only step that alters the text.
    QTest::newRow("nothing-to-delete")
        << QStringList{"set:ab", "sel:0,0", "bs", "end", "del"} << "ab";
    // Positions count UTF-16 units, while each of these letters takes two bytes in UTF-8.
    // Replacing "вет " gives "ПриЖЖмир", Backspace gives "ПриЖмир", and Delete at 1 removes "р".
    QTest::newRow("cyrillic") << QStringList{QString::fromUtf8("set:Привет мир"),
                                             "sel:3,4",
                                             QString::fromUtf8("keys:ЖЖ"),
                                             "bs",
                                             "sel:1,0",
                                             "del"}
                              << QString::fromUtf8("ПиЖмир");
    // Each emoji takes two units, so "b" sits at 3 and the text is 7 units long. After x is typed
    // at 3, the selection 4,3 covers "b" and the whole second emoji. The last Backspace must
    // remove both units of the inserted emoji at once.
    QTest::newRow("surrogate-pairs")
        << QStringList{QString::fromUtf8("set:a\U0001F600b\U0001F600c"),
                       "sel:3,0",
                       "keys:x",
                       "sel:4,3",
                       "ins:yz",
                       "end",
                       "bs",
                       "bs",
                       QString::fromUtf8("ins:\U0001F600"),
                       "keys:d",
                       "bs",
                       "bs"}
        << QString::fromUtf8("a\U0001F600xy");
    // A line end is two units but is handled as one: Enter at 3 adds "\r\n", one Backspace takes
    // both away, and Backspace at 5 joins the lines into "onetwo".
    QTest::newRow("crlf-lines")
        << QStringList{"set:one\r\ntwo\r\n", "sel:3,0", "ret", "bs", "sel:5,0", "bs", "end", "ret"}
        << "onetwo\r\n\r\n";
    QTest::newRow("whole-text-writes")
        << QStringList{"set:first", "set:", "set:second", "keys:!", "set:second!"} << "second!";
    // The selection asks for 9 units in a text of 5, so it has to stop at the end of the text for
    // the result to be "A-B-C-D".
    QTest::newRow("replace-all-like")
        << QStringList{"set:a-b-c", "sel:0,9", "ins:A-B-C-D"} << "A-B-C-D";
    // Whole-text writes that rewrite everything, the start only, the end only, or nothing.
    QTest::newRow("whole-and-partial-writes") << QStringList{"set:abcdef",
                                                             "set:ABCDEF",
                                                             "set:zBCDEF",
                                                             "set:zBCDEx",
                                                             "set:zBCDEx",
                                                             "set:BCDEx",
                                                             "set:",
                                                             "keys:a",
                                                             "sel:0,1",
                                                             "keys:b",
                                                             QString::fromUtf8("set:b😀")}
                                              << QString::fromUtf8("b😀");
}

// Replays a script on a field and, at every change signal, compares the text that the records
// rebuild with a plain copy kept from before the change.
void TestUndoRedo::previousIsTheTextBeforeEachChange()
{
    QFETCH(QStringList, script);
    QFETCH(QString, final);
    TextField field;
    UndoRecords records;
    connect(&field, &TextField::modified, &field,
            [&records](qsizetype offset, const QString &removed, const QString &inserted) {
                // An edit is noted as its offset, the removed text and only the length of the
                // insertion. The inserted text itself need not be kept, since previous() is given
                // the current text and can cut that many units out of it.
                records.noteModification(offset, removed.toUtf8(), inserted.size());
            });
    QString before = field.Text();
    int changes = 0;
    // The edits must reach the records through modified before changed arrives, because record()
    // closes the set of edits that previous() then works back from.
    connect(&field, &TextField::changed, &field, [&] {
        records.record();
        ++changes;
        // Rebuilt from the edits, "previous" is exactly the text before this change.
        QCOMPARE(records.previous(field.Text()), before);
        // The same as UTF-8, also where a whole-text write gives it without rebuilding.
        QCOMPARE(records.previousUtf8(field.TextUtf8(), field.length()), before.toUtf8());
        // Updated last, after both comparisons. A failed QCOMPARE leaves the lambda early, so the
        // old copy then stays in place.
        before = field.Text();
    });
    for (const QString &step : script) {
        // Only the first colon separates the operation from its argument, so the argument may
        // contain colons. Steps such as "bs" have none and get an empty argument.
        const int op = step.indexOf(QLatin1Char(':'));
        const QString kind = op < 0 ? step : step.left(op);
        const QString arg = op < 0 ? QString() : step.mid(op + 1);
        if (kind == QLatin1String("set")) {
            field.SetText(arg);
        } else if (kind == QLatin1String("sel")) {
            // The argument must hold two numbers, start and length. The start is set first because
            // the length counts from it: "2,5" covers units 2 to 6.
            const QStringList n = arg.split(QLatin1Char(','));
            field.SetSelStart(n.at(0).toInt());
            field.SetSelLength(n.at(1).toInt());
        } else if (kind == QLatin1String("ins")) {
            field.SetSelText(arg);
        } else if (kind == QLatin1String("keys")) {
            typeInto(&field, arg);
        } else if (kind == QLatin1String("bs")) {
            QTest::keyClick(&field, Qt::Key_Backspace);
        } else if (kind == QLatin1String("del")) {
            QTest::keyClick(&field, Qt::Key_Delete);
        } else if (kind == QLatin1String("ret")) {
            QTest::keyClick(&field, Qt::Key_Return);
        } else if (kind == QLatin1String("end")) {
            field.SetSelStart(field.length());
        }
        // A QCOMPARE that fails inside the lambda returns from the lambda alone, so the failure
        // has to be picked up here to stop the script.
        if (QTest::currentTestFailed())
            return;
        // Every change was recorded; nothing is left over between changes.
        QCOMPARE(records.pendingEdits(), 0);
        // The copy moves on only in the changed handler, so text that was altered without that
        // signal shows up as a difference here.
        QCOMPARE(field.Text(), before);
    }
    // The main comparisons live in the handler. Without this check the test could pass with the
    // handler never having run.
    QVERIFY(changes > 0);
    QCOMPARE(field.Text(), final);
}

void TestUndoRedo::freshStartTypeUndoRedo()
{
    QVERIFY(!undoEnabled());
    QVERIFY(!redoEnabled());
    type(QStringLiteral("a"));
    QCOMPARE(txt()->Text(), QStringLiteral("a"));
    QVERIFY(undoEnabled());
    QVERIFY(!redoEnabled());

    // Goes through the menu item instead of calling UndoChange(), so the link from menu to command
    // is tested too.
    main()->menuItem(QStringLiteral("mnuEditUndo"))->trigger();
    QCOMPARE(txt()->Text(), QString());
    QVERIFY(!undoEnabled());
    QVERIFY(redoEnabled());

    main()->menuItem(QStringLiteral("mnuEditRedo"))->trigger();
    QCOMPARE(txt()->Text(), QStringLiteral("a"));
    QVERIFY(undoEnabled());
    QVERIFY(!redoEnabled());
}

void TestUndoRedo::undoTakesBackOnlyTheLastKeystroke()
{
    // Each key is a change of its own. The second one replaces the record of the first, so Undo
    // returns to "a" and is then switched off, with no way back to the empty text.
    type(QStringLiteral("ab"));
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("a"));
    QVERIFY(!undoEnabled());
    // Typing goes on at the end, wherever Undo left the caret.
    txt()->SetSelStart(txt()->length());
    type(QStringLiteral("c"));
    QCOMPARE(txt()->Text(), QStringLiteral("ac"));
    QVERIFY(undoEnabled());
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("a"));
}

// Each row: a text reached by steps, then the command under test and what it gives.
// Steps: "k:T" type T at the end; "u" Undo; "r" Redo; "w:T" write the whole text T.
void TestUndoRedo::behaviourTable_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("undoOn");
    QTest::addColumn<bool>("redoOn");

    QTest::newRow("after-a-change-undo")
        << QStringList{"w:base", "k:x", "u"} << "base" << false << true;
    QTest::newRow("after-a-change-redo-disabled")
        << QStringList{"w:base", "k:x"} << "basex" << true << false;
    QTest::newRow("right-after-undo-redo")
        << QStringList{"w:base", "k:x", "u", "r"} << "basex" << true << false;
    QTest::newRow("right-after-redo-undo")
        << QStringList{"w:base", "k:x", "u", "r", "u"} << "base" << false << true;
    // The steps give "base", "basex", "base", "basey", and Undo then returns to the text before y
    // was typed.
    QTest::newRow("undo-then-new-change-undo")
        << QStringList{"w:base", "k:x", "u", "k:y", "u"} << "base" << false << true;
    // Typing y does not clear the redo text, so Redo replaces "basey" with the remembered "basex"
    // and the y is lost.
    QTest::newRow("undo-then-new-change-redo-drops-it")
        << QStringList{"w:base", "k:x", "u", "k:y", "r"} << "basex" << true << false;
    QTest::newRow("whole-text-write-is-one-change")
        << QStringList{"w:one", "w:two", "u"} << "one" << false << true;
}

void TestUndoRedo::behaviourTable()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(bool, undoOn);
    QFETCH(bool, redoOn);
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("k:"))) {
            // A whole-text write leaves the caret at the start, so without this move "w:base"
            // followed by "k:x" would give "xbase".
            txt()->SetSelStart(txt()->length());
            type(step.mid(2));
        } else if (step.startsWith(QLatin1String("w:"))) {
            txt()->SetText(step.mid(2));
        } else if (step == QLatin1String("u")) {
            // Triggering a disabled QAction does nothing and reports nothing, so a step that is
            // not offered is made to fail here instead of passing unnoticed.
            QVERIFY2(undoEnabled(), "Undo must be offered here");
            main()->menuItem(QStringLiteral("mnuEditUndo"))->trigger();
        } else if (step == QLatin1String("r")) {
            QVERIFY2(redoEnabled(), "Redo must be offered here");
            main()->menuItem(QStringLiteral("mnuEditRedo"))->trigger();
        }
    }
    QCOMPARE(txt()->Text(), text);
    QCOMPARE(undoEnabled(), undoOn);
    QCOMPARE(redoEnabled(), redoOn);
}

void TestUndoRedo::redoStaysEnabledAfterANewChange()
{
    type(QStringLiteral("ab"));
    undo()->UndoChange();
    QVERIFY(redoEnabled());
    txt()->SetSelStart(txt()->length());
    type(QStringLiteral("z"));
    QVERIFY(redoEnabled());
    QVERIFY(undoEnabled());
    // The field now holds "az", yet the redo text is still the "ab" that Undo took away.
    QCOMPARE(undo()->redoText(), QStringLiteral("ab"));
}

void TestUndoRedo::undoAndRedoMarkTheDocumentChanged()
{
    txt()->SetText(QStringLiteral("saved"));
    type(QStringLiteral("!"));
    // The flag is cleared by hand before each command, so finding it set again proves that the
    // command itself set it.
    main()->text_is_changed = false; // as after a save
    undo()->UndoChange();
    QVERIFY(main()->text_is_changed);
    // The label must follow the restored text as well: "saved" is 5 bytes, and 6 with the
    // exclamation mark.
    QCOMPARE(main()->Label2->text(), QStringLiteral("File size: 5 bytes."));
    main()->text_is_changed = false;
    undo()->RedoChange();
    QVERIFY(main()->text_is_changed);
    QCOMPARE(main()->Label2->text(), QStringLiteral("File size: 6 bytes."));
}

void TestUndoRedo::openLikeSequenceUndoesToEmptyText()
{
    type(QStringLiteral("old document"));
    // Open empties the field, then loads the file: two writes, the last one counts.
    txt()->SetText(QString());
    // This write replaces the record of the one that emptied the field, so Undo stops at the empty
    // text and "old document" can no longer be reached.
    txt()->SetText(QStringLiteral("<html>file</html>\r\n"));
    main()->text_is_changed = false;
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QString());
    QVERIFY(redoEnabled());
    undo()->RedoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("<html>file</html>\r\n"));
}

void TestUndoRedo::newLikeSequenceUndoesToTheEmptiedDocument()
{
    txt()->SetText(QStringLiteral("loaded text"));
    // The caret is at 0 after SetText, so the x lands in front, which gives the "xloaded text"
    // expected below.
    type(QStringLiteral("x"));
    // New empties the field once.
    txt()->SetText(QString());
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("xloaded text"));
}

void TestUndoRedo::undoAfterTheRealNewAndOpen()
{
    // New: the emptied document comes back.
    type(QStringLiteral("draft"));
    // Answers are queued before the call because NewDocument() asks its question while it runs.
    m_dialogs.answers.enqueue(Dialogs::Answer::No); // do not save the draft
    m_editor->documents()->NewDocument();
    QCOMPARE(txt()->Text(), QString());
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("draft"));

    // Open: Undo gives the empty text that preceded the loading.
    const QString path = m_dir.filePath(QStringLiteral("page.htm"));
    QVERIFY(testenv::writeAll(path, "<p>file</p>\r\n"));
    // A second answer is needed because Undo has just brought "draft" back and marked the document
    // as changed, so opening a file asks about saving again.
    m_dialogs.answers.enqueue(Dialogs::Answer::No);
    m_dialogs.files.enqueue(path);
    m_editor->documents()->OpenDocument();
    QCOMPARE(txt()->Text(), QStringLiteral("<p>file</p>\r\n"));
    QVERIFY(undoEnabled());
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QString());
    undo()->RedoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("<p>file</p>\r\n"));
}

void TestUndoRedo::disabledUndoOrRedoDoesNothing()
{
    // A fresh start offers neither command, so neither may touch the text.
    txt()->blockSignals(true);
    txt()->SetText(QStringLiteral("not recorded"));
    txt()->blockSignals(false);
    undo()->UndoChange();
    undo()->RedoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("not recorded"));
    QVERIFY(!undoEnabled());
    QVERIFY(!redoEnabled());
}

void TestUndoRedo::undoAfterUndoIsNotOffered()
{
    type(QStringLiteral("abc"));
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("ab"));
    // A second undo is not offered; called anyway it leaves the text alone.
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("ab"));
    // Undo uses up its record, so the text before the last change is empty again and not "abc" or
    // "ab".
    QCOMPARE(undo()->previousText(), QString());
}

void TestUndoRedo::keysReachUndoThroughTheMenu()
{
    // Shortcuts are delivered to the active window, so the window must be shown and active, and
    // the field focused, before Ctrl+Z can reach the menu item.
    main()->show();
    QVERIFY(QTest::qWaitForWindowActive(main()));
    txt()->SetFocus();
    type(QStringLiteral("xy"));
    QTest::keyClick(txt(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(txt()->Text(), QStringLiteral("x"));
    QVERIFY(!undoEnabled());
    QVERIFY(redoEnabled());
    // Disabled now: a second Ctrl+Z does nothing (and Scintilla's own undo is off).
    QTest::keyClick(txt(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(txt()->Text(), QStringLiteral("x"));
}

void TestUndoRedo::typingOverSelectionIsOneChange()
{
    txt()->SetText(QStringLiteral("hello world"));
    txt()->SetSelStart(0);
    // Typing J has to remove "hello" and insert one letter. Both must fall into one record, or
    // Undo would bring back only " world".
    txt()->SetSelLength(5);
    type(QStringLiteral("J"));
    QCOMPARE(txt()->Text(), QStringLiteral("J world"));
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("hello world"));
}

void TestUndoRedo::keystrokeInLargeDocumentUndoesExactly()
{
    // After a large whole-text write, undo of one keystroke in its middle.
    const QString big(200000, QLatin1Char('a'));
    txt()->SetText(big);
    // The previous text is empty because the field was empty before the large write.
    QCOMPARE(undo()->previousText(), QString());
    txt()->SetSelStart(100000);
    type(QStringLiteral("b"));
    // Serves first as the text before the keystroke and then, with the b inserted at 100000, as
    // the text after it, which Undo must keep for Redo.
    QString expected = big;
    QCOMPARE(undo()->previousText(), expected);
    expected.insert(100000, QLatin1Char('b'));
    QCOMPARE(txt()->Text(), expected);
    undo()->UndoChange();
    QCOMPARE(txt()->Text(), big);
    QCOMPARE(undo()->redoText(), expected);
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestUndoRedo)
#include "test_undoredo.moc"
