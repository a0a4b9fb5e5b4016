// The state Advanced Find & Replace keeps between its commands, without a window: the
// scope of "In selection only", stepping over an empty match, wrapping, and the counted hits.
#include "search/findstate.h"

#include <QtTest>

using advancedsearch::Match;
using advancedsearch::Options;
using advancedsearch::Searcher;
using Outcome = FindState::Outcome;

// Drives a FindState the way a window would: a test asks find() for the next match, then reports
// the selection it made of it through noteSelected(). That report lets the state tell its own
// matches from a selection made by hand, so the two calls belong together and in that order. A
// table covers stepping, wrapping and empty matches, while the other tests cover the scope and the
// hit list. Each test builds its own FindState, so nothing carries over.
class TestFindState : public QObject
{
    Q_OBJECT

private slots:
    void stepsThroughTheText_data();
    void stepsThroughTheText();
    void scopeComesFromAHandMadeSelection();
    void hitsAreKeptPerTextAndSearch();
};

namespace {

Options regex()
{
    Options o;
    o.regex = true;
    return o;
}

} // namespace

void TestFindState::stepsThroughTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("isRegex");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QStringList>("steps"); // "start:length", "W start:length" when wrapped, "none"
    QTest::newRow("forward-wrap") << "ab ab"
                                  << "ab" << false << true << false
                                  << QStringList{"0:2", "3:2", "W 0:2"};
    QTest::newRow("forward-no-wrap")
        << "ab ab"
        << "ab" << false << false << false << QStringList{"0:2", "3:2", "none"};
    // Nothing lies before the caret at 0, so the very first step wraps to the last match at 3.
    QTest::newRow("backward-wrap")
        << "ab ab"
        << "ab" << false << true << true << QStringList{"W 3:2", "0:2", "W 3:2"};
    // Steps one and two both pass the selection {0, 0}. Only what the state remembers lets the
    // second one move past the empty match at 0 to the line start at 2.
    QTest::newRow("empty-matches-step-on")
        << "a\nb"
        << "^" << true << false << false << QStringList{"0:0", "2:0", "none"};
}

void TestFindState::stepsThroughTheText()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(bool, isRegex);
    QFETCH(bool, wrap);
    QFETCH(bool, backwards);
    QFETCH(QStringList, steps);
    const Searcher s(what, isRegex ? regex() : Options());
    FindState state;
    FindState::Selection sel{0, 0};
    QStringList got;
    for (int i = 0; i < steps.size(); ++i) {
        const FindState::Step step = state.find(s, text, sel, false, wrap, backwards);
        if (step.outcome == Outcome::NotFound) {
            got << QStringLiteral("none");
            continue;
        }
        got << QStringLiteral("%1%2:%3")
                   .arg(step.outcome == Outcome::Wrapped ? QStringLiteral("W ") : QString())
                   .arg(step.match.start)
                   .arg(step.match.length);
        sel = {step.match.start, step.match.length};
        state.noteSelected(sel);
    }
    QCOMPARE(got, steps);
}

void TestFindState::scopeComesFromAHandMadeSelection()
{
    const QString text = QStringLiteral("ab ab ab ab");
    const Searcher s(QStringLiteral("ab"), Options());
    FindState state;
    // Nothing selected, no scope yet.
    QCOMPARE(state.find(s, text, {0, 0}, true, true, false).outcome, Outcome::NoScope);
    // A selection by hand is the scope; the window's own matches keep it.
    FindState::Step step = state.find(s, text, {2, 7}, true, true, false);
    // The scope runs from 2 up to but not including 2 + 7 = 9, so it holds the matches at 3 and 6
    // only.
    QCOMPARE(step.match.start, qsizetype(3));
    // Without this report, the selection {3, 2} would look handmade and shrink the scope to a
    // single match.
    state.noteSelected({3, 2});
    QCOMPARE(state.scope().start, qsizetype(2));
    QCOMPARE(state.scope().end, qsizetype(9));
    step = state.find(s, text, {3, 2}, true, true, false);
    QCOMPARE(step.match.start, qsizetype(6));
    state.noteSelected({6, 2});
    step = state.find(s, text, {6, 2}, true, true, false);
    // The next match in the text starts at 9, where the scope ends, so the search wraps to 3 and
    // not to 0.
    QCOMPARE(step.outcome, Outcome::Wrapped);
    QCOMPARE(step.match.start, qsizetype(3));
    // A new selection by hand replaces the scope.
    step = state.find(s, text, {8, 3}, true, true, false);
    QCOMPARE(step.match.start, qsizetype(9));
    QCOMPARE(state.scope().start, qsizetype(8));
    // A scope past the end of a text that shrank is cut to it.
    FindState::Range range;
    // The scope 8 to 11 meets a text of length 9 and becomes 8 to 9. The empty selection {9, 0}
    // does not replace it.
    QVERIFY(state.searchRange(true, 9, {9, 0}, &range));
    QCOMPARE(range.end, qsizetype(9));
    QCOMPARE(range.start, qsizetype(8));
    state.dropScope();
    QVERIFY(!state.searchRange(true, 9, {9, 0}, &range));
}

void TestFindState::hitsAreKeptPerTextAndSearch()
{
    FindState state;
    QVERIFY(!state.hasHits(QStringLiteral("k"), 1));
    // Hits are numbered from 1 in list order and looked up by their exact start; 0 means that no
    // hit starts there.
    state.setHits(QStringLiteral("k"), 1, {Match{0, 2}, Match{5, 2}, Match{9, 1}});
    QVERIFY(state.hasHits(QStringLiteral("k"), 1));
    QVERIFY(!state.hasHits(QStringLiteral("k"), 2));
    QVERIFY(!state.hasHits(QStringLiteral("other"), 1));
    QCOMPARE(state.hitNumber(0), qsizetype(1));
    QCOMPARE(state.hitNumber(5), qsizetype(2));
    QCOMPARE(state.hitNumber(9), qsizetype(3));
    QCOMPARE(state.hitNumber(4), qsizetype(0));
    QCOMPARE(state.hitNumber(10), qsizetype(0));
    state.dropHits();
    QVERIFY(!state.hasHits(QStringLiteral("k"), 1));
}

// No application object is made, as these tests need neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestFindState)
#include "test_findstate.moc"
