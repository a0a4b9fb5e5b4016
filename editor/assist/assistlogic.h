#pragma once

#include "htmlscan.h"
#include "scancache.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <optional>

/**
 * What HTML assistance computes, over UTF-8 text and byte positions, with no widget: the end
 * tag to insert on '>' and on "</", matching tags, the element around a selection, fold
 * levels, and what completion offers. The callers pass a window of the text around the
 * caret (see kLookBehindBytes), so a key costs the same in a small and in a huge page.
 */
namespace htmlassist {

/** How far back from the caret the open elements are looked for. */
constexpr qsizetype kLookBehindBytes = 64 * 1024;
/** How far back the place of a typed '>' or of completion is judged (in a tag, a comment,
 *  a script): less than the open elements need, since a key pays for it. */
constexpr qsizetype kContextBytes = 16 * 1024;
/** How far ahead a matching end tag is looked for. */
constexpr qsizetype kLookAheadBytes = 2 * 1024 * 1024;

/** What a key adds: the removeBefore bytes before the caret are replaced by text, and the
 *  caret goes `caret` bytes past the replaced place's start (beyond the text when it steps
 *  over what follows). */
struct Insertion {
    QByteArray text;
    qsizetype caret = 0;
    qsizetype removeBefore = 0;
    /** The other tag of the element the insertion ends, in `before`'s bytes ([from, to);
     *  -1 when not known): its end tag, once inserted, matches it. */
    qsizetype matchFrom = -1;
    qsizetype matchTo = -1;
    bool operator==(const Insertion &o) const
    {
        return text == o.text && caret == o.caret && removeBefore == o.removeBefore;
    }
};

/** After '>' was typed: before is the text up to the caret, ending in that '>', after the
 *  text that follows the caret (as much as is at hand). The end tag of the start tag the
 *  '>' ended, or nothing: void and self-closing elements, comments, declarations,
 *  processing instructions, PHP, script and style bodies, a '>' inside a quoted value, an
 *  equal end tag right after the caret, and (unless closeBeforeText) text right after the
 *  caret. */
std::optional<Insertion> endTagOnGreaterThan(QByteArrayView before, QByteArrayView after,
                                             bool closeBeforeText);

/** After '/' was typed right after '<': before ends in "</". The name of the innermost
 *  element open there and its '>' (not when a '>' follows the caret already). When that
 *  very end tag follows the caret (one closed as typed before), the typed "</" goes and
 *  the caret steps over it instead, so it is not doubled. */
std::optional<Insertion> endTagOnSlash(QByteArrayView before, QByteArrayView after);

/** The same two, judged from the scan's state at the end of the head (the text before the
 *  typed '>' or "</") rather than from a scan of before: before is the text from byte base
 *  up to the caret, ending in the typed character(s), and reaches back at least to the
 *  state's tag. The insertion's matchFrom and matchTo are positions of the text. */
std::optional<Insertion> endTagOnGreaterThan(const ScanState &head, qsizetype base,
                                             QByteArrayView before, QByteArrayView after,
                                             bool closeBeforeText);
std::optional<Insertion> endTagOnSlash(const ScanState &head, qsizetype base, QByteArrayView before,
                                       QByteArrayView after);

/** What the end of the text lies in. */
htmlscan::Context contextAtEnd(QByteArrayView text);

/** The elements open at pos, outermost first (pos inside a tag: that tag not counted). */
QList<htmlscan::OpenElement> openElementsAt(QByteArrayView text, qsizetype pos);

struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const Span &o) const { return start == o.start && end == o.end; }
};

/** The tag the caret is in (from its '<' up to just after its '>'), and the other tag of
 *  its element when there is one (a void or unclosed element has none). Tags in comments,
 *  scripts, styles, PHP and values are not tags. */
struct TagMatch {
    Span tag;
    std::optional<Span> other;
    /** Whether other is known for good within the text given: found, or known to be none
     *  (a void element, or an element whose end is implied before its end tag). */
    bool settled = false;
};
std::optional<TagMatch> matchingTag(QByteArrayView text, qsizetype caret);

/** The element around the selection [from, to): the innermost one that holds it and is
 *  larger than it (so asking again with the result gives the parent). An unclosed element
 *  ends where its end is implied, or at the end of the text. */
std::optional<Span> elementAround(QByteArrayView text, qsizetype from, qsizetype to);

/** Scintilla fold levels, one per line (lines end at CR LF, LF or CR): the base level plus
 *  the number of elements, comments, PHP blocks and braces of scripts and styles open at
 *  the line's start, with the header flag on a line whose next line is deeper. Optional end tags are implied as a browser implies them, so a page
 *  of <p> and <li> without end tags folds back at </body>. */
QList<int> foldLevels(QByteArrayView text);

/** What completion offers at the caret. */
struct Completion {
    enum Kind { None, Element, Attribute, Value, Entity };
    Kind kind = None;
    QByteArray prefix; // what was typed of the word so far (replaced on acceptance)
    QByteArray element;
    QByteArray attribute;
};
/** before: the text up to the caret. */
Completion completionAt(QByteArrayView before);
/** The words offered, sorted; filtered by the prefix's start only when filter is set. */
QStringList completionWords(const Completion &completion);
/** What an accepted word becomes: an attribute name="" with the caret between the quotes,
 *  an entity name (it carries its ';'), an element or a value as it is. */
Insertion acceptedText(const Completion &completion, const QByteArray &word);

} // namespace htmlassist
