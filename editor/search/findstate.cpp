/*
 * Works out which stretch a search covers, takes one step through it from the current selection,
 * and numbers the stored hits. find gets its limits from searchRange, which may first turn the
 * selection into the new scope. Telling a match from a selection made by hand relies on the caller
 * reporting its own selections through noteSelected.
 */
#include "findstate.h"

#include <algorithm>

using advancedsearch::Match;

// Also true for a bare caret placed by hand: searchRange then keeps the old scope, and find starts
// again from its edge.
bool FindState::isFreshScope(bool inSelection, Selection sel) const
{
    return inSelection && (!m_hasScope || !isOurs(sel));
}

bool FindState::searchRange(bool inSelection, qsizetype textLength, Selection sel, Range *range)
{
    if (!inSelection) {
        *range = {0, textLength};
        return true;
    }
    // A selection made by hand (not one of our matches) is the new stretch to search.
    if (sel.length > 0 && (!m_hasScope || !isOurs(sel))) {
        m_scope = {sel.start, sel.end()};
        m_hasScope = true;
        // If nothing is found and this selection stays, the next call searches the stretch again
        // instead of starting at its end.
        m_hasLast = false;
    }
    if (!m_hasScope)
        return false;
    // The end is cut first, so start never passes it: scope 60 to 80 in a text of 50 becomes 50 to
    // 50.
    m_scope.end = qMin(m_scope.end, textLength);
    m_scope.start = qMin(m_scope.start, m_scope.end);
    *range = m_scope;
    return true;
}

FindState::Step FindState::find(const advancedsearch::Searcher &searcher, const QString &text,
                                Selection sel, bool inSelection, bool wrap, bool backwards)
{
    const bool fresh = isFreshScope(inSelection, sel);
    const bool emptyOfOurs = isOurs(sel) && sel.length == 0;
    Range range;
    if (!searchRange(inSelection, text.size(), sel, &range))
        return {Outcome::NoScope, {}};
    Step step;
    if (!backwards) {
        // With range 10 to 40 and a selection ending at 55, the search starts at 40.
        const qsizetype from = fresh ? range.start : qBound(range.start, sel.end(), range.end);
        // An empty match found last time is not found again where it stands.
        const qsizetype skip = !fresh && emptyOfOurs ? sel.start : -1;
        step.match = searcher.findForward(text, from, range.end, skip);
        step.outcome = Outcome::Found;
        // The second pass covers the whole range without a skip, so a sole match already selected
        // can come back as Wrapped.
        if (!step.match.found() && wrap && from > range.start) {
            step.match = searcher.findForward(text, range.start, range.end);
            step.outcome = Outcome::Wrapped;
        }
    } else {
        const qsizetype before = fresh ? range.end : qBound(range.start, sel.start, range.end);
        step.match = searcher.findBackward(text, range.start, before);
        step.outcome = Outcome::Found;
        if (!step.match.found() && wrap && before < range.end) {
            step.match = searcher.findBackward(text, range.start, range.end);
            step.outcome = Outcome::Wrapped;
        }
    }
    if (!step.match.found())
        step.outcome = Outcome::NotFound;
    return step;
}

// Hits must be in ascending order of start, since hitNumber uses a binary search.
void FindState::setHits(const QString &key, quint64 version, std::vector<Match> hits)
{
    m_hitsKey = key;
    m_hitsVersion = version;
    m_hits = std::move(hits);
    m_hitsValid = true;
}

qsizetype FindState::hitNumber(qsizetype start) const
{
    // With hits at 3, 9 and 20, start 9 gives 2, while 10 lands on 20 and gives 0.
    const auto it = std::lower_bound(m_hits.begin(), m_hits.end(), start,
                                     [](const Match &m, qsizetype s) { return m.start < s; });
    return it != m_hits.end() && it->start == start ? (it - m_hits.begin()) + 1 : 0;
}
