#pragma once

#include "advancedsearch.h"

#include <QString>

#include <vector>

/**
 * What Advanced Find & Replace remembers between its commands, apart from the window: the
 * stretch "In selection only" searches (the selection it was started on, kept while the
 * window's own matches are selected), the match it selected last (to tell it from a
 * selection made by hand, and to step over an empty match found last time), and the
 * hits of the search as it stands, to say which one of how many a match is.
 */
class FindState
{
public:
    struct Range {
        qsizetype start = 0;
        qsizetype end = 0;
    };
    struct Selection {
        qsizetype start = 0;
        qsizetype length = 0;
        qsizetype end() const { return start + length; }
    };
    enum class Outcome { Found, Wrapped, NotFound, NoScope };
    struct Step {
        Outcome outcome = Outcome::NotFound;
        advancedsearch::Match match;
    };

    /** Where to search a text of textLength: all of it, or the scope. A selection made by
     *  hand becomes the new scope. False (NoScope) when in selection only has none. */
    bool searchRange(bool inSelection, qsizetype textLength, Selection sel, Range *range);
    /** Whether this search starts a new scope (a selection not made by us). */
    bool isFreshScope(bool inSelection, Selection sel) const;

    /** The next match from the selection on (or back from it), wrapping around once when
     *  asked; the match is not yet selected (call noteSelected once it is). */
    Step find(const advancedsearch::Searcher &searcher, const QString &text, Selection sel,
              bool inSelection, bool wrap, bool backwards);

    /** The selection the window made last (a match, or the caret after a replacement). */
    void noteSelected(Selection sel)
    {
        m_last = sel;
        m_hasLast = true;
    }
    /** Whether sel is exactly the selection the window made last. */
    bool isOurs(Selection sel) const
    {
        return m_hasLast && sel.start == m_last.start && sel.length == m_last.length;
    }
    void forgetSelected() { m_hasLast = false; }

    bool hasScope() const { return m_hasScope; }
    Range scope() const { return m_scope; }
    void setScope(Range r)
    {
        m_scope = r;
        m_hasScope = true;
    }
    void dropScope() { m_hasScope = false; }
    /** The scope's end moves by delta (a replacement inside it). */
    void moveScopeEnd(qsizetype delta) { m_scope.end += delta; }

    /** The hits of a search, kept while the text and the search stay as they are: key
     *  names the search (text, options, range) and version the text. */
    bool hasHits(const QString &key, quint64 version) const
    {
        return m_hitsValid && m_hitsKey == key && m_hitsVersion == version;
    }
    void setHits(const QString &key, quint64 version, std::vector<advancedsearch::Match> hits);
    void dropHits()
    {
        m_hitsValid = false;
        m_hits.clear();
    }
    const std::vector<advancedsearch::Match> &hits() const { return m_hits; }
    /** 1-based number of the hit that starts at start, 0 when none does. */
    qsizetype hitNumber(qsizetype start) const;

private:
    Selection m_last;
    bool m_hasLast = false;
    bool m_hasScope = false;
    Range m_scope;
    QString m_hitsKey;
    quint64 m_hitsVersion = 0;
    bool m_hitsValid = false;
    std::vector<advancedsearch::Match> m_hits;
};
