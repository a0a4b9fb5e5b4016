/*
 * Checks the parts of the line joiner that work on bytes and text already in memory: adding lines
 * one by one to a single byte string, finding a <pre> tag in it, and deciding whether a found text
 * calls for a warning. The joiner is filled, looked at and then emptied. The tag search is checked
 * with short samples and then against a search of the decoded text in each known code page.
 */
#include "linejoiner.h"

#include "common/codepage.h"

#include <QTest>

class TestLineJoiner : public QObject
{
    Q_OBJECT

private slots:
    void join_data();
    void join();
    void findPre_data();
    void findPre();
    void findPreFoldsCaseAsTheTextFieldDoes();
    void warning_data();
    void warning();
};

void TestLineJoiner::join_data()
{
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<bool>("space");
    QTest::addColumn<QByteArray>("joined");
    QTest::newRow("direct") << QByteArrayList{"a", "b", "c"} << false << QByteArray("abc");
    QTest::newRow("space-per-line")
        << QByteArrayList{"a", "b", "c"} << true << QByteArray("a b c ");
    QTest::newRow("empty-lines-count") << QByteArrayList{"", ""} << true << QByteArray("  ");
    QTest::newRow("none") << QByteArrayList{} << true << QByteArray();
    // The second line is itself an LF byte and stays: addLine takes what it is given as one line
    // and does not look for breaks in it.
    QTest::newRow("bytes-kept") << QByteArrayList{QByteArray("\xe0\x00", 2), "\n"} << false
                                << QByteArray("\xe0\x00\n", 3);
}

void TestLineJoiner::join()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(bool, space);
    QFETCH(QByteArray, joined);
    leanpage::LineJoiner j;
    j.reserve(64);
    for (const QByteArray &l : lines)
        j.addLine(l, space);
    QCOMPARE(j.lines(), qint64(lines.size()));
    // joined() only looks, while take() hands the bytes out and resets the count and the text, so
    // this comparison has to come first.
    QCOMPARE(j.joined(), joined);
    QCOMPARE(j.take(), joined);
    QCOMPARE(j.lines(), qint64(0));
    QVERIFY(j.joined().isEmpty());
}

void TestLineJoiner::findPre_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("at");
    QTest::newRow("lower") << QByteArray("<p>x</p><pre>y</pre>") << 8;
    QTest::newRow("capitals") << QByteArray("<PRE>") << 0;
    QTest::newRow("mixed") << QByteArray("ab<PrE>") << 2;
    QTest::newRow("at-the-very-end") << QByteArray("xxxx<pre>") << 4;
    QTest::newRow("cut-short") << QByteArray("xxxx<pre") << -1;
    // The five bytes must stand together, closing bracket included, so a tag with attributes is no
    // match.
    QTest::newRow("with-attributes") << QByteArray("<pre class=\"c\">") << -1;
    QTest::newRow("closing-tag-only") << QByteArray("</pre>") << -1;
    // The match starts at the fourth bracket, offset 3; the brackets before it must not make the
    // search miss it.
    QTest::newRow("many-brackets-first") << QByteArray("<<<<pre>") << 3;
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("high-bytes-are-no-letters") << QByteArray("<\xf0\xf2\xe5>") << -1;
}

void TestLineJoiner::findPre()
{
    QFETCH(QByteArray, text);
    QFETCH(int, at);
    QCOMPARE(leanpage::findPre(text), qsizetype(at));
}

void TestLineJoiner::findPreFoldsCaseAsTheTextFieldDoes()
{
    // The byte search must agree with a case-insensitive search of the decoded text, for
    // every byte in every place of the tag and in every code page the suite knows.
    for (const QString &name : CodePage::knownNames()) {
        const CodePage *page = CodePage::byName(name);
        QVERIFY(page);
        for (int place = 0; place <= 4; ++place) {
            for (int b = 0; b < 256; ++b) {
                QByteArray text("x<pre>");
                // The leading "x" shifts the tag by one, so place 0 is the "<" at index 1 and
                // place 4 the ">" at index 5.
                text[place + 1] = char(b);
                // A character index is compared with a byte offset, which agrees as long as each
                // byte decodes to one character.
                const qsizetype expected = page->decode(text).indexOf(QLatin1String("<pre>"), 0,
                                                                      Qt::CaseInsensitive);
                QVERIFY2(leanpage::findPre(text) == expected,
                         qPrintable(
                             QStringLiteral("%1: byte %2 at %3").arg(name).arg(b).arg(place)));
            }
        }
    }
}

void TestLineJoiner::warning_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("warns");
    QTest::newRow("exact") << QStringLiteral("<pre>") << true;
    // findPre matches in any case, but the warning is given for the lower-case form alone.
    QTest::newRow("capitals") << QStringLiteral("<PRE>") << false;
    QTest::newRow("one-capital") << QStringLiteral("<Pre>") << false;
    QTest::newRow("nothing-found") << QString() << false;
}

void TestLineJoiner::warning()
{
    QFETCH(QString, selected);
    QFETCH(bool, warns);
    QCOMPARE(leanpage::needsPreWarning(selected), warns);
}

QTEST_APPLESS_MAIN(TestLineJoiner)
#include "test_linejoiner.moc"
