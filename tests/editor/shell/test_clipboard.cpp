// Cut, Copy, Paste and Select All between txtMain and the clipboard.
#include "shell/clipboardcommands.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "shell/undoredo.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs Cut, Copy, Paste and Select All against a real editor and compares the text field, the
// clipboard and the changed flag afterwards. The init and cleanup slots surround every test and
// data row, so a case starts with a fresh Editor and a known clipboard text. Most cases then call
// select() to set the text and selection, run a command, and check the result. Commands are
// reached by direct calls, by menu items found by name, and by Ctrl keys sent to the field. The
// clipboard belongs to the whole application, so its contents outlive a test unless they are
// replaced.
class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copyPutsTheSelectionAsPlainText();
    void copyWithoutSelectionEmptiesTheClipboard();
    void cutRemovesTheSelectionAndUndoBringsItBack();
    void cutWithoutSelectionChangesNothing();
    void pasteOfRichTextInsertsPlainText();
    void pasteWithoutPlainTextInsertsNothing();
    void pasteReplacesTheSelectionAndMarksChanged();
    void everyEntryReachesTheSameCommand_data();
    void everyEntryReachesTheSameCommand();
    void selectAllSelectsTheWholeText_data();
    void selectAllSelectsTheWholeText();
    void selectAllOnEmptyDocumentChangesNothing();

private:
    frmMain *main() const { return m_editor->main(); }
    TextField *txt() const { return m_editor->main()->txtMain; }
    ClipboardCommands *commands() const { return m_editor->clipboard(); }
    static QClipboard *clipboard() { return QGuiApplication::clipboard(); }
    void select(const QString &text, int start, int length);

    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    SettingsStore m_settings;
    // Declared last so that it is destroyed first, ahead of the dialogs and settings objects
    // passed to its constructor.
    std::unique_ptr<Editor> m_editor;
};

void TestClipboard::initTestCase()
{
    // A failed temporary directory stops the run here, before its path is used for the settings or
    // an editor.
    QVERIFY(m_dir.isValid());
    testenv::isolateSettings(m_dir);
}

void TestClipboard::init()
{
    m_dialogs.clear();
    m_editor = std::make_unique<Editor>(m_dialogs, m_settings, m_dir.path());
    // A known non-empty text makes the "clipboard is empty" checks meaningful: they pass only if
    // the command itself cleared it.
    clipboard()->setText(QStringLiteral("left over"));
}

void TestClipboard::cleanup()
{
    // Ends the old editor before init() builds the next one; the assignment there alone would
    // construct the new one while the old still existed.
    m_editor.reset();
}

// Puts the document into a known state. The text goes in first because start and length are
// positions within it, and the flag is cleared last so that a later check sees only what the
// command did.
void TestClipboard::select(const QString &text, int start, int length)
{
    txt()->SetText(text);
    txt()->SetSelStart(start);
    txt()->SetSelLength(length);
    main()->text_is_changed = false;
}

void TestClipboard::copyPutsTheSelectionAsPlainText()
{
    // The tag "<b>" fills positions 0 to 2, so start 3 and length 6 cover exactly the Cyrillic
    // word.
    select(QString::fromUtf8("<b>Привет</b>\r\nnext"), 3, 6);
    commands()->CopySelection();
    QCOMPARE(clipboard()->text(), QString::fromUtf8("Привет"));
    QVERIFY(!clipboard()->mimeData()->hasHtml());
    // Copy changes nothing in the document.
    QVERIFY(!main()->text_is_changed);
    QCOMPARE(txt()->SelText(), QString::fromUtf8("Привет"));
}

void TestClipboard::copyWithoutSelectionEmptiesTheClipboard()
{
    select(QStringLiteral("some text"), 4, 0);
    commands()->CopySelection();
    // QString compares null and empty as equal, so this accepts either form.
    QCOMPARE(clipboard()->text(), QString());
    // A following paste inserts nothing.
    commands()->PasteText();
    QCOMPARE(txt()->Text(), QStringLiteral("some text"));
    QCOMPARE(txt()->SelStart(), 4);
}

void TestClipboard::cutRemovesTheSelectionAndUndoBringsItBack()
{
    // Start 5 and length 4 take "CUT " with its trailing space, leaving "keep " and "keep" joined,
    // with the caret at 5.
    select(QStringLiteral("keep CUT keep"), 5, 4);
    commands()->CutSelection();
    QCOMPARE(clipboard()->text(), QStringLiteral("CUT "));
    QCOMPARE(txt()->Text(), QStringLiteral("keep keep"));
    QCOMPARE(txt()->SelStart(), 5);
    QVERIFY(main()->text_is_changed);
    m_editor->undo()->UndoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("keep CUT keep"));
}

void TestClipboard::cutWithoutSelectionChangesNothing()
{
    select(QStringLiteral("abc"), 1, 0);
    commands()->CutSelection();
    QCOMPARE(txt()->Text(), QStringLiteral("abc"));
    QCOMPARE(clipboard()->text(), QString());
    QVERIFY(!main()->text_is_changed);
    // No change was recorded: Undo still gives the text before the SetText.
    QCOMPARE(m_editor->undo()->previousText(), QString());
}

void TestClipboard::pasteOfRichTextInsertsPlainText()
{
    select(QStringLiteral("[]"), 1, 0);
    // The clipboard takes ownership in setMimeData(), so the test must not delete this object.
    auto *rich = new QMimeData;
    rich->setHtml(QStringLiteral("<span style=\"color:red\"><b>bold</b> words</span>"));
    rich->setText(QStringLiteral("bold words"));
    clipboard()->setMimeData(rich);
    commands()->PasteText();
    QCOMPARE(txt()->Text(), QStringLiteral("[bold words]"));
    // The caret was at 1 and ten characters went in, so it ends at 11, just before the closing
    // bracket.
    QCOMPARE(txt()->SelStart(), 11);
    QCOMPARE(txt()->SelLength(), 0);
    // In the editor's text colour, not the source's.
    QCOMPARE(txt()->colorAt(1), txt()->SelColor());
}

void TestClipboard::pasteWithoutPlainTextInsertsNothing()
{
    select(QStringLiteral("[]"), 1, 0);
    auto *htmlOnly = new QMimeData;
    htmlOnly->setHtml(QStringLiteral("<b>only html</b>"));
    // This also replaces the text left by init(), so there is no plain text to paste.
    clipboard()->setMimeData(htmlOnly);
    commands()->PasteText();
    QCOMPARE(txt()->Text(), QStringLiteral("[]"));
}

void TestClipboard::pasteReplacesTheSelectionAndMarksChanged()
{
    select(QStringLiteral("one two three"), 4, 3);
    clipboard()->setText(QStringLiteral("2\r\n2"));
    commands()->PasteText();
    QCOMPARE(txt()->Text(), QStringLiteral("one 2\r\n2 three"));
    // The line break counts as two characters, so the paste is four long and the caret moves from
    // 4 to 8.
    QCOMPARE(txt()->SelStart(), 8);
    QVERIFY(main()->text_is_changed);
    // One change: Undo takes the whole paste back.
    m_editor->undo()->UndoChange();
    QCOMPARE(txt()->Text(), QStringLiteral("one two three"));
}

// A row fills either the item name or the key. The last two columns are the expected document and
// clipboard: Cut and Copy put "cd" on the clipboard, while Paste leaves "XY" there.
void TestClipboard::everyEntryReachesTheSameCommand_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("key"); // 0: trigger the item itself
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clip");
    // Start: "abcdef" with "cd" selected, clipboard "XY".
    QTest::newRow("mnuEditCut") << "mnuEditCut" << 0 << "abef"
                                << "cd";
    QTest::newRow("mnuEditCopy") << "mnuEditCopy" << 0 << "abcdef"
                                 << "cd";
    QTest::newRow("mnuEditPaste") << "mnuEditPaste" << 0 << "abXYef"
                                  << "XY";
    QTest::newRow("mnuPopUpTXTMAINCut") << "mnuPopUpTXTMAINCut" << 0 << "abef"
                                        << "cd";
    QTest::newRow("mnuPopUpTXTMAINCopy") << "mnuPopUpTXTMAINCopy" << 0 << "abcdef"
                                         << "cd";
    QTest::newRow("mnuPopUpTXTMAINPaste") << "mnuPopUpTXTMAINPaste" << 0 << "abXYef"
                                          << "XY";
    QTest::newRow("ctrl-x") << "" << int(Qt::Key_X) << "abef"
                            << "cd";
    QTest::newRow("ctrl-c") << "" << int(Qt::Key_C) << "abcdef"
                            << "cd";
    QTest::newRow("ctrl-v") << "" << int(Qt::Key_V) << "abXYef"
                            << "XY";
}

void TestClipboard::everyEntryReachesTheSameCommand()
{
    QFETCH(QString, item);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, clip);
    select(QStringLiteral("abcdef"), 2, 2);
    clipboard()->setText(QStringLiteral("XY"));
    if (key) {
        main()->show();
        // Key presses depend on focus, which needs an active window; the menu branch triggers its
        // action without showing the window.
        QVERIFY(QTest::qWaitForWindowActive(main()));
        txt()->SetFocus();
        QTest::keyClick(txt(), Qt::Key(key), Qt::ControlModifier);
    } else {
        QAction *a = main()->menuItem(item);
        // A name that finds no item fails here instead of dereferencing null.
        QVERIFY(a);
        a->trigger();
    }
    QCOMPARE(txt()->Text(), text);
    QCOMPARE(clipboard()->text(), clip);
}

void TestClipboard::selectAllSelectsTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << "<p>one</p>\r\n<p>two</p>";
    // Lengths count UTF-16 units: the emoji takes two, so this text has size 6, and a count by
    // visible characters would fall short.
    QTest::newRow("cyrillic-and-pairs") << QString::fromUtf8("Ж\U0001F600ж\r\n");
}

void TestClipboard::selectAllSelectsTheWholeText()
{
    QFETCH(QString, text);
    select(text, 3, 0);
    main()->menuItem(QStringLiteral("mnuEditSelectAll"))->trigger();
    QCOMPARE(txt()->SelStart(), 0);
    // The line break characters must be included in the selection too.
    QCOMPARE(txt()->SelLength(), text.size());
    QCOMPARE(txt()->SelText(), text);
    QVERIFY(!main()->text_is_changed);
    // Ctrl+A takes the same path.
    main()->show();
    QVERIFY(QTest::qWaitForWindowActive(main()));
    // Moves the selection start off 0, so the whole text can match below only if Ctrl+A selected
    // it again.
    txt()->SetSelStart(1);
    txt()->SetFocus();
    QTest::keyClick(txt(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(txt()->SelText(), text);
}

void TestClipboard::selectAllOnEmptyDocumentChangesNothing()
{
    // select() is not called here, so the document is the empty one of a new editor. The label is
    // read beforehand to compare after the command.
    const QString sizeLine = main()->Label2->text();
    main()->menuItem(QStringLiteral("mnuEditSelectAll"))->trigger();
    QCOMPARE(txt()->Text(), QString());
    QCOMPARE(txt()->SelStart(), 0);
    QCOMPARE(txt()->SelLength(), 0);
    QVERIFY(!main()->text_is_changed);
    QCOMPARE(main()->Label2->text(), sizeLine);
    QVERIFY(!main()->menuItem(QStringLiteral("mnuEditUndo"))->isEnabled());
}

// Supplies the application object that the widgets and the clipboard need, then runs the private
// slots.
QTEST_MAIN(TestClipboard)
#include "test_clipboard.moc"
