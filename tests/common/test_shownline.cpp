// Texts from files cut for showing: short ones untouched, long lines cut to the limit with
// an ellipsis, never half a surrogate pair, line breaks kept.
#include "common/shownline.h"

#include <QtTest>

class TestShownLine : public QObject
{
    Q_OBJECT

private slots:
    void cut_data();
    void cut();
    void cutLines_data();
    void cutLines();
};

void TestShownLine::cut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << 4 << QString();
    QTest::newRow("shorter") << QStringLiteral("abc") << 4 << QStringLiteral("abc");
    QTest::newRow("exactly-the-limit") << QStringLiteral("abcd") << 4 << QStringLiteral("abcd");
    QTest::newRow("one-over") << QStringLiteral("abcde") << 4 << QStringLiteral(u"abcd\u2026");
    // The pair takes units 3 and 4, so a cut after four units would keep half of it. The result
    // falls back to three units.
    QTest::newRow("surrogate-pair-at-the-cut")
        << QStringLiteral(u"abc\U0001F600z") << 4 << QStringLiteral(u"abc\u2026");
    // Here the pair takes units 2 and 3 and just fits into the limit of 4.
    QTest::newRow("surrogate-pair-before-the-cut")
        << QStringLiteral(u"ab\U0001F600z") << 4 << QStringLiteral(u"ab\U0001F600\u2026");
    // This pins the default limit at 1000 units; the ellipsis comes on top of it.
    QTest::newRow("default-limit") << QString(5000, QLatin1Char('x')) << int(shownline::kMaxChars)
                                   << QString(1000, QLatin1Char('x')) + QChar(0x2026);
}

void TestShownLine::cut()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, shown);
    QCOMPARE(shownline::cut(text, max), shown);
    // None of these texts has a line break, so each is a single line and both functions must give
    // the same result.
    QCOMPARE(shownline::cutLines(text, max), shown);
    // needsCut() must be true exactly when cutting would alter the text.
    QCOMPARE(shownline::needsCut(text, max), shown != text);
}

void TestShownLine::cutLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short-lines-any-breaks")
        << QStringLiteral("ab\r\ncd\ref\ngh") << QStringLiteral("ab\r\ncd\ref\ngh");
    QTest::newRow("long-line-crlf")
        << QStringLiteral("abcdef\r\nab\r\n") << QStringLiteral(u"abcd\u2026\r\nab\r\n");
    QTest::newRow("long-lines-cr-lf")
        << QStringLiteral("abcdef\rabcdefg\nx") << QStringLiteral(u"abcd\u2026\rabcd\u2026\nx");
    // Each line has four characters. Counting the CR would make the first one five long and cut it
    // for nothing.
    QTest::newRow("break-counts-as-no-character")
        << QStringLiteral("abcd\r\nabcd") << QStringLiteral("abcd\r\nabcd");
    QTest::newRow("empty-lines") << QStringLiteral("\r\n\r\nabcdefgh\n\n")
                                 << QStringLiteral(u"\r\n\r\nabcd\u2026\n\n");
}

void TestShownLine::cutLines()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(shownline::cutLines(text, 4), shown);
    QCOMPARE(shownline::needsCut(text, 4), shown != text);
}

// No application object is made, as the functions work on strings alone.
QTEST_APPLESS_MAIN(TestShownLine)
#include "test_shownline.moc"
