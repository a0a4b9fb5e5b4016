// The field's report of a typed character and its write beside the caret: what HTML
// assistance relies on to add an end tag as an undo step of its own.
#include "common/textfield.h"

#include <QSignalSpy>
#include <QTest>

class TestTextFieldTyped : public QObject
{
    Q_OBJECT

private slots:
    void charTypedComesAfterTheKeysChange();
    void onlyKeysThatTypeReportACharacter();
    void replaceNearCaret_data();
    void replaceNearCaret();
};

void TestTextFieldTyped::charTypedComesAfterTheKeysChange()
{
    TextField field;
    QStringList order;
    connect(&field, &TextField::changed, this, [&] { order << QStringLiteral("changed"); });
    connect(&field, &TextField::charTyped, this, [&](int ch) {
        order << QStringLiteral("typed %1").arg(QChar(ch));
        // A write from the handler is a change of its own.
        field.ReplaceNearCaret(field.SelStart(), 0, QStringLiteral("</b>"), field.SelStart());
    });
    QTest::keyClicks(&field, QStringLiteral("<b>"));
    // The caret stays before each added end tag.
    QCOMPARE(field.Text(), QStringLiteral("<b></b></b></b>"));
    QCOMPARE(order, (QStringList{"changed", "typed <", "changed", "changed", "typed b", "changed",
                                 "changed", "typed >", "changed"}));
}

void TestTextFieldTyped::onlyKeysThatTypeReportACharacter()
{
    TextField field;
    field.SetText(QStringLiteral("ab"));
    QSignalSpy typed(&field, &TextField::charTyped);
    QTest::keyClick(&field, Qt::Key_Left);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(typed.count(), 0);
    QTest::keyClick(&field, Qt::Key_X);
    QCOMPARE(typed.count(), 1);
    QCOMPARE(typed.at(0).at(0).toInt(), int('x'));
    // A line break is reported as Scintilla reports it: its last character.
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(typed.count(), 2);
    QCOMPARE(typed.at(1).at(0).toInt(), int('\n'));
}

void TestTextFieldTyped::replaceNearCaret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("after");
    QTest::newRow("insert-after-caret")
        << QStringLiteral("Жук<b>") << 6 << 0 << QStringLiteral("</b>") << 6
        << QStringLiteral("Жук<b></b>");
    QTest::newRow("replace-and-step-over")
        << QStringLiteral("<p>я</</p>") << 4 << 2 << QString() << 8 << QStringLiteral("<p>я</p>");
    QTest::newRow("beyond-surrogates") << QStringLiteral("😀<i>") << 5 << 0 << QStringLiteral("</i>")
                                       << 9 << QStringLiteral("😀<i></i>");
}

void TestTextFieldTyped::replaceNearCaret()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, length);
    QFETCH(QString, inserted);
    QFETCH(int, caret);
    QFETCH(QString, after);
    TextField field;
    field.SetText(text);
    field.SetSelStart(1);
    field.SetSelLength(1);
    QSignalSpy changed(&field, &TextField::changed);
    field.ReplaceNearCaret(offset, length, inserted, caret);
    QCOMPARE(field.Text(), after);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(field.SelStart(), caret);
    QCOMPARE(field.SelLength(), 0);
}

QTEST_MAIN(TestTextFieldTyped)
#include "test_textfieldtyped.moc"
