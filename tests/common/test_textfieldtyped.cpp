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
    void typingHook_data();
    void typingHook();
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

void TestTextFieldTyped::typingHook_data()
{
    // The hook types '>' and an end tag itself; any other key is Scintilla's.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("asked"); // how often the hook was asked
    QTest::addColumn<int>("changes");
    QTest::newRow("hook-types-both") << "<b" << 2 << 0 << false << ">"
                                     << "<b></b>" << 1 << 2;
    QTest::newRow("hook-declines") << "<b" << 2 << 0 << false << "x"
                                   << "<bx" << 1 << 1;
    QTest::newRow("selection-not-offered") << "<bc" << 2 << 1 << false << ">"
                                           << "<b>" << 0 << 1;
    QTest::newRow("read-only-not-offered") << "<b" << 2 << 0 << true << ">"
                                           << "<b" << 0 << 0;
}

void TestTextFieldTyped::typingHook()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(bool, readOnly);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    QFETCH(int, asked);
    QFETCH(int, changes);
    TextField field;
    field.SetText(text);
    field.SetSelStart(selStart);
    field.SetSelLength(selLength);
    field.setReadOnly(readOnly);
    int askedCount = 0;
    field.setTypingHook([&](QChar c) {
        ++askedCount;
        if (c != QLatin1Char('>'))
            return false;
        const qsizetype at = field.SelStart();
        field.ReplaceNearCaret(at, 0, QStringLiteral(">"), at + 1);
        field.ReplaceNearCaret(at + 1, 0, QStringLiteral("</b>"), at + 1);
        return true;
    });
    QSignalSpy changed(&field, &TextField::changed);
    QSignalSpy typed(&field, &TextField::charTyped);
    QTest::keyClicks(&field, keys);
    QCOMPARE(field.Text(), after);
    QCOMPARE(askedCount, asked);
    // Each write of the hook is a change of its own; a key the hook typed reports no
    // character (nothing is left for a charTyped listener to do).
    QCOMPARE(int(changed.count()), changes);
    if (asked == 1 && after.endsWith(QLatin1String("</b>"))) {
        QCOMPARE(typed.count(), 0);
        QCOMPARE(field.SelStart(), selStart + 1);
    }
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
