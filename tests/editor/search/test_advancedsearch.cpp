// Advanced Find & Replace's searching: plain and regular-expression matches, letter case,
// whole words, ranges, both directions, empty matches and the replacement's captures.
#include "search/advancedsearch.h"

#include <QLocale>
#include <QtTest>

using advancedsearch::Match;
using advancedsearch::Options;
using advancedsearch::Searcher;

namespace {

// An empty string gives a plain search that ignores letter case. Other letters have no effect, and
// direction and range are not options here: they are arguments of the Searcher calls.
Options opts(const QString &flags)
{
    Options o;
    o.matchCase = flags.contains(u'c');
    o.wholeWord = flags.contains(u'w');
    o.regex = flags.contains(u'r');
    return o;
}

/** Every match forwards from the start, as "start:length" items. */
QStringList allForward(const Searcher &s, const QString &text)
{
    QStringList out;
    qsizetype from = 0;
    // No position is -1, so this value excludes nothing.
    qsizetype skip = -1;
    // The bound turns a search that stops advancing into a failed comparison with "looped" at the
    // end, where an open loop would hang the test.
    for (int guard = 0; guard < 1000; ++guard) {
        const Match m = s.findForward(text, from, text.size(), skip);
        if (!m.found())
            return out;
        out << QStringLiteral("%1:%2").arg(m.start).arg(m.length);
        from = m.end();
        // After an empty match the next search starts at the same place and would find it again,
        // so that position is barred for an empty match. With x* in "axxb" the results are 0:0,
        // then 1:2, then 3:0, because a longer match bars nothing, and last 4:0.
        skip = m.length == 0 ? m.start : -1;
    }
    out << QStringLiteral("looped");
    return out;
}

} // namespace

// The tests share no state but the default locale. Each builds its own Searcher, so a row can be
// run or changed alone.
class TestAdvancedSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void findsForward_data();
    void findsForward();
    void findsBackward_data();
    void findsBackward();
    void staysInsideTheRange();
    void replaceAll_data();
    void replaceAll();
    void replaceAllInARange();
    void replacementAtChecksTheSelection_data();
    void replacementAtChecksTheSelection();
    void invalidRegexExplainsItself_data();
    void invalidRegexExplainsItself();
    void emptySearchTextIsInvalid();
    void utf8RouteEqualsTextRoute_data();
    void utf8RouteEqualsTextRoute();
};

void TestAdvancedSearch::initTestCase()
{
    // The default locale belongs to the whole process, so all tests here run under Russian
    // settings and not those of the machine.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestAdvancedSearch::findsForward_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("matches");

    QTest::newRow("plain-ignores-case") << "Abc abc ABC"
                                        << "abc"
                                        << "" << QStringList{"0:3", "4:3", "8:3"};
    QTest::newRow("plain-match-case") << "Abc abc ABC"
                                      << "abc"
                                      << "c" << QStringList{"4:3"};
    QTest::newRow("cyrillic-ignores-case") << "Привет ПРИВЕТ привет"
                                           << "пРиВеТ"
                                           << "" << QStringList{"0:6", "7:6", "14:6"};
    QTest::newRow("cyrillic-match-case") << "Привет ПРИВЕТ привет"
                                         << "ПРИВЕТ"
                                         << "c" << QStringList{"7:6"};
    // Ё lies apart from the other letters: Ж and ж are 0x20 apart, Ё (0x401) and ё (0x451) are
    // 0x50 apart. Ignoring case by a fixed distance would miss this pair.
    QTest::newRow("cyrillic-yo") << "Ёж ёж"
                                 << "ёж"
                                 << "" << QStringList{"0:2", "3:2"};
    // Both ends of the text count as word borders, while the "cat" inside "concat" at 7 has a
    // letter before it.
    QTest::newRow("whole-word-at-text-edges") << "cat concat cat"
                                              << "cat"
                                              << "w" << QStringList{"0:3", "11:3"};
    QTest::newRow("whole-word-next-to-cyrillic") << "кот котик кот"
                                                 << "кот"
                                                 << "w" << QStringList{"0:3", "10:3"};
    // A Cyrillic letter on either side makes the Latin "cat" part of a longer word, so only the
    // free one at 5 is left.
    QTest::newRow("whole-word-latin-glued-to-cyrillic") << "catЖ cat Жcat"
                                                        << "cat"
                                                        << "w" << QStringList{"5:3"};
    // Underscore and digits belong to words: the x at 2 follows an underscore and the x at 4
    // stands before a digit, which leaves the last one at 7.
    QTest::newRow("whole-word-underscore-and-digit") << "a_x x1 x"
                                                     << "x"
                                                     << "w" << QStringList{"7:1"};
    QTest::newRow("whole-word-punctuation") << "(x),x."
                                            << "x"
                                            << "w" << QStringList{"1:1", "4:1"};
    // A search goes on from the end of the last match, so the "aa" starting at 1 is not reported.
    QTest::newRow("plain-non-overlapping") << "aaaa"
                                           << "aa"
                                           << "" << QStringList{"0:2", "2:2"};
    QTest::newRow("plain-regex-chars-literal") << "a.b axb"
                                               << "a.b"
                                               << "" << QStringList{"0:3"};
    // Positions and lengths count UTF-16 units. Each emoji takes two, so the first is 1:2, the y
    // stands at 3 and the second emoji is 4:2.
    QTest::newRow("plain-surrogates") << "x😀y😀"
                                      << "😀"
                                      << "" << QStringList{"1:2", "4:2"};
    QTest::newRow("regex-class") << "a1 b22 c333"
                                 << "[0-9]+"
                                 << "r" << QStringList{"1:1", "4:2", "8:3"};
    QTest::newRow("regex-cyrillic-ignores-case") << "Мир МИР мир"
                                                 << "мир"
                                                 << "r" << QStringList{"0:3", "4:3", "8:3"};
    QTest::newRow("regex-cyrillic-match-case") << "Мир МИР мир"
                                               << "мир"
                                               << "rc" << QStringList{"8:3"};
    QTest::newRow("regex-word-class-has-cyrillic") << "да, нет"
                                                   << "\\w+"
                                                   << "r" << QStringList{"0:2", "4:3"};
    // At 11 the optional s is needed: "cat" alone would end in the middle of the word "cats", so
    // the match is 11:4.
    QTest::newRow("regex-whole-word") << "cat concat cats cat"
                                      << "cats?"
                                      << "rw" << QStringList{"0:3", "11:4", "16:3"};
    // \r\n, \n and a lone \r each end a line. The starts are 0, 4, 7 and 9, and there is none at 3
    // between \r and \n.
    QTest::newRow("regex-caret-every-line") << "ab\r\ncd\ne\rf"
                                            << "^"
                                            << "r" << QStringList{"0:0", "4:0", "7:0", "9:0"};
    // $ has to match before the \r of a \r\n pair, not just before the \n, or the b at 1 would not
    // be found.
    QTest::newRow("regex-dollar-before-crlf") << "ab\r\ncd"
                                              << "b$"
                                              << "r" << QStringList{"1:1"};
    QTest::newRow("regex-word-boundary") << "ab cd"
                                         << "\\b"
                                         << "r" << QStringList{"0:0", "2:0", "3:0", "5:0"};
    QTest::newRow("regex-star-empty-and-not") << "axxb"
                                              << "x*"
                                              << "r" << QStringList{"0:0", "1:2", "3:0", "4:0"};
    // (?:) matches the empty text at any position, while an empty search text would be invalid.
    // The positions 1 and 3 lie inside a surrogate pair and must be stepped over.
    QTest::newRow("regex-empty-never-splits-pair") << "😀😀"
                                                   << ""
                                                      "(?:)"
                                                   << "r" << QStringList{"0:0", "2:0", "4:0"};
}

void TestAdvancedSearch::findsForward()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, flags);
    QFETCH(QStringList, matches);
    const Searcher s(what, opts(flags));
    // On failure this prints the pattern's own error, which says more than the wrong list of
    // matches that would follow.
    QVERIFY2(s.isValid(), qPrintable(s.errorMessage()));
    QCOMPARE(allForward(s, text), matches);
}

void TestAdvancedSearch::findsBackward_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("flags");
    // The upper limit given to findBackward(): a match has to end at or before it.
    QTest::addColumn<qsizetype>("before");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");

    QTest::newRow("plain-last") << "abc ABC abc"
                                << "abc"
                                << "" << qsizetype(11) << qsizetype(8) << qsizetype(3);
    // The limit 8 is where the last "abc" starts, as when that match is selected and the user goes
    // on upwards. The result is the one before it, at 4.
    QTest::newRow("plain-before-selection") << "abc ABC abc"
                                            << "abc"
                                            << "" << qsizetype(8) << qsizetype(4) << qsizetype(3);
    // "ABC" covers 4 to 7 and so crosses the limit 6, which leaves the match at 0.
    QTest::newRow("plain-must-end-before") << "abc ABC abc"
                                           << "abc"
                                           << "" << qsizetype(6) << qsizetype(0) << qsizetype(3);
    QTest::newRow("plain-match-case") << "abc ABC abc"
                                      << "ABC"
                                      << "c" << qsizetype(11) << qsizetype(4) << qsizetype(3);
    QTest::newRow("plain-whole-word") << "кот котик"
                                      << "кот"
                                      << "w" << qsizetype(9) << qsizetype(0) << qsizetype(3);
    // The one match ends at 3, behind the limit 2. No match is shown by the start -1.
    QTest::newRow("none-before") << "abc"
                                 << "abc"
                                 << "" << qsizetype(2) << qsizetype(-1) << qsizetype(0);
    QTest::newRow("regex-last") << "a1 b22 c333"
                                << "[0-9]+"
                                << "r" << qsizetype(8) << qsizetype(4) << qsizetype(2);
    // The line starts are 0, 3 and 6. The empty match at 6 stands right at the limit and is not
    // taken, so a search upwards from a line start moves on to the line before.
    QTest::newRow("regex-empty-line-start") << "ab\ncd\nef"
                                            << "^"
                                            << "r" << qsizetype(6) << qsizetype(3) << qsizetype(0);
}

void TestAdvancedSearch::findsBackward()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, flags);
    QFETCH(qsizetype, before);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    const Searcher s(what, opts(flags));
    const Match m = s.findBackward(text, 0, before);
    QCOMPARE(m.start, start);
    // The length is compared only for a match, so the length in the row without one has no effect.
    if (m.found())
        QCOMPARE(m.length, length);
}

void TestAdvancedSearch::staysInsideTheRange()
{
    const QString text = QStringLiteral("ab ab ab ab");
    // Runs plain and regular-expression searches over the same ranges, so both have to treat the
    // limits alike.
    for (const QString &flags : {QString(), QStringLiteral("r")}) {
        const Searcher s(QStringLiteral("ab"), opts(flags));
        QCOMPARE(s.findForward(text, 3, 8).start, qsizetype(3));
        // The match at 3 begins before the range, so the search moves on to 6.
        QCOMPARE(s.findForward(text, 4, 8).start, qsizetype(6));
        // A match that would run past the range's end is outside it.
        QCOMPARE(s.findForward(text, 7, 10).start, qsizetype(-1));
        // The match at 6 ends at 8, exactly the range's end, and is still inside.
        QCOMPARE(s.findBackward(text, 3, 8).start, qsizetype(6));
        QCOMPARE(s.findBackward(text, 4, 8).start, qsizetype(6));
        // Neither match fits between 4 and 7: the one at 3 starts too early and the one at 6 ends
        // at 8.
        QCOMPARE(s.findBackward(text, 4, 7).start, qsizetype(-1));
    }
}

void TestAdvancedSearch::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("result");
    QTest::addColumn<qsizetype>("count");

    QTest::newRow("plain-ignore-case") << "a-b-A"
                                       << "a"
                                       << ""
                                       << "x"
                                       << "x-b-x" << qsizetype(2);
    QTest::newRow("plain-match-case") << "a-b-A"
                                      << "a"
                                      << "c"
                                      << "x"
                                      << "x-b-A" << qsizetype(1);
    // Two matches are replaced side by side. If the result were searched again, the new "aa" would
    // shrink to a single "a".
    QTest::newRow("plain-not-rescanned") << "aaaa"
                                         << "aa"
                                         << ""
                                         << "a"
                                         << "aa" << qsizetype(2);
    // Without r the replacement is taken as typed, so \1 comes out as a backslash and a 1.
    QTest::newRow("plain-backslash-literal") << "ab"
                                             << "a"
                                             << ""
                                             << "\\1"
                                             << "\\1b" << qsizetype(1);
    QTest::newRow("cyrillic-whole-word") << "Кот котик КОТ"
                                         << "кот"
                                         << "w"
                                         << "пёс"
                                         << "пёс котик пёс" << qsizetype(2);
    QTest::newRow("regex-captures-swap") << "Иванов Иван, Petrov Petr"
                                         << "(\\w+) (\\w+)"
                                         << "r"
                                         << "\\2 \\1"
                                         << "Иван Иванов, Petr Petrov" << qsizetype(2);
    QTest::newRow("regex-whole-match-and-escapes") << "a1b2"
                                                   << "[0-9]"
                                                   << "r"
                                                   << "<\\0>\\\\"
                                                   << "a<1>\\b<2>\\" << qsizetype(2);
    // The match comes from the first alternative, so group 2 took no part. Its reference gives an
    // empty text and not the characters \2.
    QTest::newRow("regex-missing-group-is-empty") << "ab"
                                                  << "(a)|(x)"
                                                  << "r"
                                                  << "[\\2]"
                                                  << "[]b" << qsizetype(1);
    // The replacement holds the two-character sequences \t and \n, which have to become a real tab
    // and line feed.
    QTest::newRow("regex-tab-and-newline") << "a,b"
                                           << ","
                                           << "r"
                                           << "\\t\\n"
                                           << "a\t\nb" << qsizetype(1);
    // Captures are written with a backslash only; $1 has no special meaning in a replacement.
    QTest::newRow("regex-dollar-one-is-literal") << "ab"
                                                 << "(a)"
                                                 << "r"
                                                 << "$1"
                                                 << "$1b" << qsizetype(1);
    QTest::newRow("regex-caret-each-line") << "a\r\nb\nc"
                                           << "^"
                                           << "r"
                                           << "> "
                                           << "> a\r\n> b\n> c" << qsizetype(3);
    // As in Perl: an empty match may follow right after a longer one.
    QTest::newRow("regex-star-empty") << "axb"
                                      << "x*"
                                      << "r"
                                      << "-"
                                      << "-a--b-" << qsizetype(4);
    // The new bars must not shift the positions of later boundaries: those at 0, 2, 3 and 5 of the
    // old text are replaced, four in all.
    QTest::newRow("regex-word-boundary") << "ab cd"
                                         << "\\b"
                                         << "r"
                                         << "|"
                                         << "|ab| |cd|" << qsizetype(4);
    // Three empty matches, before, between and after the two emoji. A fourth or fifth would mean
    // that a surrogate pair was split.
    QTest::newRow("regex-empty-between-pairs") << "😀😀"
                                               << "(?:)"
                                               << "r"
                                               << "."
                                               << ".😀.😀." << qsizetype(3);
    QTest::newRow("regex-cyrillic-ignore-case") << "Мир мИР"
                                                << "мир"
                                                << "r"
                                                << "World"
                                                << "World World" << qsizetype(2);
    QTest::newRow("no-match-unchanged") << "abc"
                                        << "z"
                                        << ""
                                        << "x"
                                        << "abc" << qsizetype(0);
}

void TestAdvancedSearch::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, flags);
    QFETCH(QString, with);
    QFETCH(QString, result);
    QFETCH(qsizetype, count);
    const Searcher s(what, opts(flags));
    QVERIFY2(s.isValid(), qPrintable(s.errorMessage()));
    const advancedsearch::ReplaceResult r = s.replaceAll(text, with, 0, text.size());
    QCOMPARE(r.text, result);
    QCOMPARE(r.count, count);
    // With the whole text as the range, the end of the range after replacing is the end of the
    // result.
    QCOMPARE(r.rangeEnd, result.size());
}

void TestAdvancedSearch::replaceAllInARange()
{
    const QString text = QStringLiteral("ab ab ab ab");
    for (const QString &flags : {QString(), QStringLiteral("r")}) {
        const Searcher s(QStringLiteral("ab"), opts(flags));
        // The range 3 to 8 holds the second and third "ab". The returned text still includes the
        // parts outside it.
        const advancedsearch::ReplaceResult r = s.replaceAll(text, QStringLiteral("xyz"), 3, 8);
        QCOMPARE(r.text, QStringLiteral("ab xyz xyz ab"));
        QCOMPARE(r.count, qsizetype(2));
        // The old end 8 moves by one character for each of the two replacements. From start 3 to
        // this end lie the 7 characters that the window selects afterwards.
        QCOMPARE(r.rangeEnd, qsizetype(10));
    }
}

void TestAdvancedSearch::replacementAtChecksTheSelection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("replacement"); // "(null)" for no match

    QTest::newRow("plain-match") << "x ABC"
                                 << "abc"
                                 << "" << qsizetype(2) << qsizetype(3) << "y"
                                 << "y";
    // An empty replacement is a valid answer and has to stay distinct from no match, since it
    // means that the selection is to be deleted.
    QTest::newRow("plain-empty-replacement") << "x ABC"
                                             << "abc"
                                             << "" << qsizetype(2) << qsizetype(3) << ""
                                             << "";
    QTest::newRow("plain-case-differs") << "x ABC"
                                        << "abc"
                                        << "c" << qsizetype(2) << qsizetype(3) << "y"
                                        << "(null)";
    // The selection 1:3 holds " AB", which overlaps the match at 2 but is not that match.
    QTest::newRow("plain-wrong-place") << "x ABC"
                                       << "abc"
                                       << "" << qsizetype(1) << qsizetype(3) << "y"
                                       << "(null)";
    QTest::newRow("regex-captures") << "x 12-34"
                                    << "(\\d+)-(\\d+)"
                                    << "r" << qsizetype(2) << qsizetype(5) << "\\2-\\1"
                                    << "34-12";
    // The selected "12-3" would fit the pattern on its own, but in the text the match from 2 runs
    // on to "12-34". A selection covering just part of a match is refused.
    QTest::newRow("regex-shorter-selection") << "x 12-34"
                                             << "(\\d+)-(\\d+)"
                                             << "r" << qsizetype(2) << qsizetype(4) << "y"
                                             << "(null)";
    // A selection of length 0 at 3, the start of the second line, counts as the empty match there.
    QTest::newRow("regex-empty-match") << "ab\ncd"
                                       << "^"
                                       << "r" << qsizetype(3) << qsizetype(0) << "> "
                                       << "> ";
}

void TestAdvancedSearch::replacementAtChecksTheSelection()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, flags);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QString, with);
    QFETCH(QString, replacement);
    const Searcher s(what, opts(flags));
    const QString got = s.replacementAt(text, start, length, with);
    // isNull() and not isEmpty(), because an empty string that is not null is a replacement by
    // nothing.
    QCOMPARE(got.isNull() ? QStringLiteral("(null)") : got, replacement);
}

void TestAdvancedSearch::invalidRegexExplainsItself_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("flags");
    // Counted in the pattern as typed. An unclosed group or class is reported at the pattern's
    // end, so "(ab" gives 3.
    QTest::addColumn<int>("offset");

    QTest::newRow("open-group") << "(ab"
                                << "r" << 3;
    // The position of the second star, which has nothing left to repeat.
    QTest::newRow("stray-quantifier") << "a**+"
                                      << "r" << 2;
    QTest::newRow("open-class") << "[a-"
                                << "r" << 3;
    QTest::newRow("bad-escape-end") << "ab\\"
                                    << "r" << 3;
    // The offset has to stay 2, the end of "x(", whatever the whole-word option adds around the
    // pattern.
    QTest::newRow("whole-word-keeps-user-offsets") << "x("
                                                   << "rw" << 2;
}

void TestAdvancedSearch::invalidRegexExplainsItself()
{
    QFETCH(QString, pattern);
    QFETCH(QString, flags);
    QFETCH(int, offset);
    const Searcher s(pattern, opts(flags));
    QVERIFY(!s.isValid());
    // Compiles the bare pattern to get the library's own description, so the test does not fix its
    // wording. The whole-word row thereby also requires the message to match that of the pattern
    // without additions.
    const QRegularExpression check(pattern);
    QCOMPARE(s.errorMessage(), QStringLiteral("Invalid regular expression at offset %1: %2")
                                   .arg(offset)
                                   .arg(check.errorString()));
    QCOMPARE(check.patternErrorOffset(), offset);
    // The text contains two of the broken patterns literally, so an invalid search that fell back
    // to plain text would be caught here.
    QVERIFY(!s.findForward(QStringLiteral("(ab a**+"), 0, 8).found());
    QCOMPARE(s.replaceAll(QStringLiteral("(ab"), QStringLiteral("x"), 0, 3).count, qsizetype(0));
    // The same text as a plain search is fine.
    QVERIFY(Searcher(pattern, opts(flags.remove(u'r'))).isValid());
}

void TestAdvancedSearch::emptySearchTextIsInvalid()
{
    const Searcher s{QString(), Options()};
    QVERIFY(!s.isValid());
    // An empty search text is invalid without an explanation, so a caller showing errorMessage()
    // needs words of its own for this case.
    QVERIFY(s.errorMessage().isEmpty());
    QVERIFY(!s.findForward(QStringLiteral("abc"), 0, 3).found());
}

void TestAdvancedSearch::utf8RouteEqualsTextRoute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("with");

    // The replacement itself contains the search text when case is ignored, so this also fails if
    // either way searches its own output again.
    QTest::newRow("ignore-case-cyrillic") << "Съешь ЖЕ ещё же, Же"
                                          << "же"
                                          << ""
                                          << "ЖЖ";
    QTest::newRow("match-case-cyrillic") << "Съешь ЖЕ ещё же, Же"
                                         << "же"
                                         << "c"
                                         << "ЖЖ";
    // The emoji takes four bytes in UTF-8 and two units in the text, so both ways have to count
    // matches and not sizes. The empty replacement deletes it.
    QTest::newRow("match-case-surrogates") << "😀a😀b"
                                           << "😀"
                                           << "c"
                                           << "";
    // A lone surrogate has no valid UTF-8 form, so the search text cannot be turned into bytes
    // faithfully. The text does not contain it, and nothing may be replaced.
    QTest::newRow("match-case-lone-surrogate-search") << "ab" << QString(QChar(0xD800)) << "c"
                                                      << "x";
    QTest::newRow("match-case-none") << "abc"
                                     << "z"
                                     << "c"
                                     << "x";
}

void TestAdvancedSearch::utf8RouteEqualsTextRoute()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, flags);
    QFETCH(QString, with);
    const Searcher s(what, opts(flags));
    // Asserted first, because replaceAllUtf8() is meant for searches that say they can work on
    // bytes.
    QVERIFY(s.worksOnUtf8());
    // Starts at a value no count can have, so a run that leaves it unset is noticed even in the
    // row without a match.
    qsizetype count = -1;
    const QByteArray utf8 = text.toUtf8();
    const QByteArray viaBytes = s.replaceAllUtf8(utf8, with, &count);
    // Serves as the reference: the rows carry no expected text of their own, as replaceAll() is
    // checked against fixed results above.
    const advancedsearch::ReplaceResult viaText = s.replaceAll(text, with, 0, text.size());
    QCOMPARE(QString::fromUtf8(viaBytes), viaText.text);
    QCOMPARE(count, viaText.count);
}

// No application object is created, as searching works on strings and needs neither windows nor an
// event loop.
QTEST_APPLESS_MAIN(TestAdvancedSearch)
#include "test_advancedsearch.moc"
