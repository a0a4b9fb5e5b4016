// File > Line Ends over a real text field: the whole document converted in one change,
// which one Undo takes back and one Redo brings again, with one level and with many.
#include "common/encodinglineends.h"
#include "common/textfield.h"
#include "shell/undoredo.h"

#include <QAction>
#include <QtTest>

// Converts the breaks of a TextField and checks its bytes, its caret and the number of recorded
// changes. UndoRedo hears of edits through the field's changed signal, so a count that rises by
// exactly one shows that the conversion was a single step. A separate case types into a shown
// field to check that new breaks follow the converted kind.
class TestLineEndsUndo : public QObject
{
    Q_OBJECT

private slots:
    void convertsInOneUndoStep_data();
    void convertsInOneUndoStep();
    void enterTakesTheNewBreak();
};

void TestLineEndsUndo::convertsInOneUndoStep_data()
{
    QTest::addColumn<bool>("manyLevels");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("end");
    QTest::addColumn<QByteArray>("after");
    using encoding::LineEnd;
    // Three conversions at two undo depths give six rows.
    for (bool many : {false, true}) {
        const QByteArray levels = many ? "many-levels" : "one-level";
        // The letter between the breaks is Cyrillic and takes two bytes in UTF-8, so byte offsets
        // and character positions differ after it.
        QTest::newRow(levels + "-crlf-to-lf") << many << QByteArray("<p>\r\nа\r\n</p>\r\n")
                                              << int(LineEnd::Lf) << QByteArray("<p>\nа\n</p>\n");
        QTest::newRow(levels + "-lf-to-crlf")
            << many << QByteArray("a\nb\nc") << int(LineEnd::CrLf) << QByteArray("a\r\nb\r\nc");
        // Holds all three kinds of break. The CR LF pair must become one CR, not two, so four
        // breaks stay four.
        QTest::newRow(levels + "-mixed-to-cr") << many << QByteArray("a\r\nb\nc\rd\n")
                                               << int(LineEnd::Cr) << QByteArray("a\rb\rc\rd\r");
    }
}

void TestLineEndsUndo::convertsInOneUndoStep()
{
    QFETCH(bool, manyLevels);
    QFETCH(QByteArray, before);
    QFETCH(int, end);
    QFETCH(QByteArray, after);
    TextField field;
    QAction undoItem, redoItem;
    UndoRedo undo(field, &undoItem, &redoItem, nullptr);
    undo.setManyLevels(manyLevels);
    // As the main window's change handling does after every change.
    connect(&field, &TextField::changed, &undo, &UndoRedo::RecordUndo);
    field.SetTextUtf8(before);
    // The end of the second line in each row. In the CR LF to LF row its byte offset moves from 7
    // to 6, yet line and index must stay the same.
    field.setCursorPosition(1, 1);
    // Read after the text is set, so loading it does not count towards the one expected change.
    const quint64 changes = undo.changeCount();

    QVERIFY(lineends::convertField(field, encoding::LineEnd(end)));
    QCOMPARE(field.TextUtf8(), after);
    QCOMPARE(undo.changeCount(), changes + 1);
    // Starting at -1 makes the comparisons fail if the position is never filled in.
    int line = -1, index = -1;
    field.getCursorPosition(&line, &index);
    QCOMPARE(line, 1);
    QCOMPARE(index, 1);
    // Converting again changes nothing and records nothing.
    QVERIFY(!lineends::convertField(field, encoding::LineEnd(end)));
    QCOMPARE(undo.changeCount(), changes + 1);

    undo.UndoChange();
    QCOMPARE(field.TextUtf8(), before);
    undo.RedoChange();
    QCOMPARE(field.TextUtf8(), after);
    // A second undo shows that the redone conversion can itself be taken back, even with one
    // level.
    undo.UndoChange();
    QCOMPARE(field.TextUtf8(), before);
}

void TestLineEndsUndo::enterTakesTheNewBreak()
{
    TextField field;
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    field.SetTextUtf8("a\r\nb");
    QVERIFY(lineends::convertField(field, encoding::LineEnd::Lf));
    // Puts the caret after the "b", at position 3 of the converted text.
    field.SetSelStart(field.Text().size());
    QTest::keyClick(&field, Qt::Key_Return);
    // The typed break is a bare LF, so the conversion also changed what Return inserts, not just
    // the existing text.
    QCOMPARE(field.TextUtf8(), QByteArray("a\nb\n"));
}

QTEST_MAIN(TestLineEndsUndo)
#include "lineends_undo.moc"
