// Replace All's matching and replacing, and the locale case folding under it.
#include "search/textsearch.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// The obvious quadratic Replace All: try every position, compare case-insensitively.
QString naiveReplaceAll(const QString &text, const QString &what, const QString &with)
{
    if (what.isEmpty())
        return text;
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        if (i + what.size() <= text.size()
            && QStringView(text).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0) {
            out += with;
            i += what.size();
        } else {
            out += text.at(i);
            ++i;
        }
    }
    return out;
}

} // namespace

class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void replaceAll_data();
    void replaceAll();
    void replaceAllFollowsTheLocale_data();
    void replaceAllFollowsTheLocale();
    void replaceAllAgreesWithNaiveScan();
    void foldKeepsLength_data();
    void foldKeepsLength();
};

void TestTextSearch::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("hits");

    QTest::newRow("case-ignored-replacement-as-typed") << "a-b-A" << "a" << "x" << "x-b-x" << 2;
    QTest::newRow("non-overlapping") << "aaaa" << "aa" << "a" << "aa" << 2;
    QTest::newRow("odd-run-keeps-rest") << "aaaaa" << "aa" << "b" << "bba" << 2;
    QTest::newRow("output-not-rescanned") << "aXa" << "a" << "aa" << "aaXaa" << 2;
    QTest::newRow("replacement-creates-new-match") << "abb" << "ab" << "a" << "ab" << 1;
    QTest::newRow("mixed-case-search-text") << "Hello HELLO hello" << "hElLo" << "Bye"
                                            << "Bye Bye Bye" << 3;
    QTest::newRow("empty-replacement-removes") << "abab" << "ab" << "" << "" << 2;
    QTest::newRow("empty-search-text") << "abc" << "" << "x" << "abc" << 0;
    QTest::newRow("no-occurrence") << "abc" << "d" << "x" << "abc" << 0;
    QTest::newRow("search-longer-than-text") << "ab" << "abc" << "x" << "ab" << 0;
    QTest::newRow("empty-text") << "" << "a" << "x" << "" << 0;
    QTest::newRow("whole-text") << "ABC" << "abc" << "x" << "x" << 1;
    QTest::newRow("crlf-in-search-text") << "a\r\nb\r\nc" << "\r\n" << "<br>\r\n"
                                         << "a<br>\r\nb<br>\r\nc" << 2;
    QTest::newRow("cyrillic-case-ignored") << QStringLiteral("Привет ПРИВЕТ привет")
                                           << QStringLiteral("пРиВеТ") << "X" << "X X X" << 3;
    QTest::newRow("cyrillic-yo") << QStringLiteral("Ёж ёж") << QStringLiteral("ёж")
                                 << QStringLiteral("уж") << QStringLiteral("уж уж") << 2;
    QTest::newRow("greek-final-sigma") << QStringLiteral("ΟΔΟΣ οδος") << QStringLiteral("οδοσ")
                                       << "x" << "x x" << 2;
    QTest::newRow("supplementary-plane-case")
        << QStringLiteral("\U00010400a\U00010428") << QStringLiteral("\U00010428") << "x"
        << "xax" << 2;
    QTest::newRow("long-replacement-many-hits") << QString(1000, QLatin1Char('a')) << "A"
                                                << "bcd" << QStringLiteral("bcd").repeated(1000)
                                                << 1000;
}

void TestTextSearch::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(QString, expected);
    QFETCH(int, hits);
    qsizetype count = -1;
    QCOMPARE(textsearch::ReplaceAllText(text, what, with, QLocale(QLocale::English), &count),
             expected);
    QCOMPARE(count, qsizetype(hits));
}

void TestTextSearch::replaceAllFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    // Turkish pairs I with dotless ı and İ with i; elsewhere I goes with i.
    QTest::newRow("english-I-is-i") << "en_US" << QStringLiteral("I ı i") << "i"
                                    << QStringLiteral("x ı x");
    QTest::newRow("turkish-I-is-dotless") << "tr_TR" << QStringLiteral("I ı i") << QStringLiteral("ı")
                                          << QStringLiteral("x x i");
    QTest::newRow("turkish-dotted-capital") << "tr_TR" << QStringLiteral("İ i I") << "i"
                                            << QStringLiteral("x x I");
    QTest::newRow("english-dotted-capital-keeps-length") << "en_US" << QStringLiteral("İa ia")
                                                         << "ia" << QStringLiteral("x x");
}

void TestTextSearch::replaceAllFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    QCOMPARE(textsearch::ReplaceAllText(text, what, QStringLiteral("x"), QLocale(locale)), expected);
}

void TestTextSearch::replaceAllAgreesWithNaiveScan()
{
    // Small alphabets make overlapping and adjacent hits common.
    const QString alphabet = QStringLiteral("aAbBжЖ\r\n");
    QRandomGenerator gen(20240611);
    for (int round = 0; round < 500; ++round) {
        QString text, what;
        const int n = gen.bounded(0, 60), m = gen.bounded(1, 4);
        for (int i = 0; i < n; ++i)
            text += alphabet.at(gen.bounded(int(alphabet.size())));
        for (int i = 0; i < m; ++i)
            what += alphabet.at(gen.bounded(int(alphabet.size())));
        const QString with = round % 3 ? QStringLiteral("<") + what + QStringLiteral(">") : QString();
        QCOMPARE(textsearch::ReplaceAllText(text, what, with, QLocale(QLocale::English)),
                 naiveReplaceAll(text, what, with));
    }
}

void TestTextSearch::foldKeepsLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ascii") << "AbC 1!" << "abc 1!";
    QTest::newRow("cyrillic") << QStringLiteral("ЁЖИК") << QStringLiteral("ёжик");
    QTest::newRow("sharp-s-stays-one-unit") << QStringLiteral("Straße") << QStringLiteral("straße");
    QTest::newRow("dotted-capital-i-one-unit") << QStringLiteral("İ") << "i";
    QTest::newRow("lone-surrogate-kept") << QString(QChar(0xD801)) << QString(QChar(0xD801));
    QTest::newRow("nul-kept") << QString(QChar(0)) << QString(QChar(0));
}

void TestTextSearch::foldKeepsLength()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    const CaseFolder folder{QLocale(QLocale::English)};
    QCOMPARE(folder.fold(text), folded);
}

QTEST_APPLESS_MAIN(TestTextSearch)
#include "test_textsearch.moc"
