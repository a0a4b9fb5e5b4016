/*
 * Answers an editor's questions about a page by running a tag scanner over a range of bytes and,
 * where nesting matters, feeding its tags to an element stack. For typed characters and
 * completion, the state at the end of the text decides whether anything is offered, and shared
 * helpers build the insertion whether that state was just scanned or handed in. Matching and
 * selecting find the tag at the caret, then either replay the scan forward from a start tag or
 * look back through the elements still open. Folding gathers depth changes in one scan and sums
 * them line by line. The functions keep no state between calls.
 */
#include "assistlogic.h"

#include "htmltables.h"
#include "search/entitytable.h"

#include <QSet>

#include <algorithm>
#include <cstring>

using htmlscan::Context;
using htmlscan::OpenElement;
using htmlscan::Scanner;
using htmlscan::Tag;

namespace htmlassist {
namespace {

// The five bytes HTML counts as white space; a vertical tab is not among them.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// lastTag is set only when context is Tag or TagValue. In RawText, rawElement names the element
// whose body the end lies in, which is what "</" is completed with there.
struct EndState {
    Context context = Context::Text;
    std::optional<Tag> lastTag; // the tag the end lies in
    QByteArrayView rawElement;
};

/** Scans the whole text; stack (when given) takes every complete tag. */
EndState scanToEnd(QByteArrayView text, htmlscan::ElementStack *stack)
{
    Scanner scanner(text);
    Tag tag;
    EndState state;
    while (scanner.next(tag)) {
        // A tag cut off by the end of the text opens or closes nothing yet, so it is remembered
        // for the caller and kept from the stack.
        if (!tag.complete) {
            state.lastTag = tag;
            continue;
        }
        if (stack)
            stack->apply(tag);
    }
    state.context = scanner.endContext();
    state.rawElement = scanner.rawElement();
    // An unfinished tag matters only while the end still lies in it. Clearing it elsewhere lets
    // completionAt test lastTag alone to rule out comments, raw bodies and the like.
    if (state.context != Context::Tag && state.context != Context::TagValue)
        state.lastTag.reset();
    return state;
}

/** Whether after starts with the end tag </name (followed by '>', a space or nothing). */
bool startsWithEndTag(QByteArrayView after, QByteArrayView name)
{
    if (after.size() < 2 + name.size() || after[0] != '<' || after[1] != '/')
        return false;
    if (!htmlscan::sameName(after.sliced(2, name.size()), name))
        return false;
    // The byte after the name must not carry the name on: for "b", the text "</br>" is no match
    // because 'r' is a name byte. Text that stops right after the name does match.
    const qsizetype next = 2 + name.size();
    return next == after.size() || !htmlscan::isNameByte(after[next]);
}

QByteArray lowered(QByteArrayView v)
{
    return v.toByteArray().toLower();
}
} // namespace

Context contextAtEnd(QByteArrayView text)
{
    return scanToEnd(text, nullptr).context;
}

namespace {
/** The end tag for the start tag that a typed '>' ends; tag lies in head (before less its
 *  '>'), its positions head's own. */
std::optional<Insertion> closeTag(QByteArrayView head, const Tag &tag, QByteArrayView after,
                                  bool closeBeforeText)
{
    // An end tag, or a '<' with no name behind it, opens no element and so gets no end tag.
    if (tag.closing || tag.nameLength == 0)
        return std::nullopt;
    // The '>' of a self-closing tag: the last byte before it is '/' (after any spaces).
    qsizetype last = head.size() - 1;
    // Spaces are stepped over so that "<x / " is seen to end in '/'. The bound at nameStart keeps
    // the walk inside the tag.
    while (last > tag.nameStart && isSpace(head[last]))
        --last;
    if (head[last] == '/')
        return std::nullopt;
    const QByteArrayView name = htmlscan::nameOf(head, tag);
    if (htmlscan::isVoidElement(name))
        return std::nullopt;
    if (startsWithEndTag(after, name))
        return std::nullopt;
    // With closeBeforeText off, the end tag is added only before white space, another tag or the
    // end of after. Typing the '>' of "<b>" in front of "word" therefore adds nothing, as "</b>"
    // would land before the word.
    if (!closeBeforeText && !after.isEmpty() && !isSpace(after[0]) && after[0] != '<')
        return std::nullopt;
    // The caret offset is 0, so the caret stays between the two tags.
    Insertion insertion{"</" + name.toByteArray() + '>', 0};
    insertion.matchFrom = tag.start;
    // head lacks the typed '>', so one is added for the match to cover the whole start tag: for
    // "<p>" head is 2 bytes long and the match is [0, 3).
    insertion.matchTo = head.size() + 1;
    return insertion;
}

/** What "</" completes with the innermost open element's name (or the raw body's). */
Insertion closeElement(QByteArrayView name, qsizetype matchFrom, qsizetype matchTo,
                       QByteArrayView after)
{
    // Three cases, shown for "div". If "</div>" already follows, the typed "</" is removed and the
    // caret moves 3 + 3 = 6 bytes, past that end tag. If only '>' follows, "div" is inserted and
    // the caret stops before the '>'. Otherwise "div>" is inserted and the caret goes 4 bytes, to
    // its end.
    Insertion insertion;
    if (startsWithEndTag(after, name) && after.size() > 2 + name.size()
        && after[2 + name.size()] == '>')
        insertion = Insertion{QByteArray(), name.size() + 3, 2};
    else if (!after.isEmpty() && after[0] == '>')
        insertion = Insertion{name.toByteArray(), name.size()};
    else
        insertion = Insertion{name.toByteArray() + '>', name.size() + 1};
    insertion.matchFrom = matchFrom;
    insertion.matchTo = matchTo;
    return insertion;
}
} // namespace

std::optional<Insertion> endTagOnGreaterThan(QByteArrayView before, QByteArrayView after,
                                             bool closeBeforeText)
{
    if (before.isEmpty() || before.back() != '>')
        return std::nullopt;
    // The scan leaves out the typed '>', so that the tag it ends still counts as unfinished and
    // comes back as lastTag. A '>' within a quoted value gives TagValue instead of Tag and is
    // turned down below.
    const QByteArrayView head = before.first(before.size() - 1);
    const EndState state = scanToEnd(head, nullptr);
    if (state.context != Context::Tag || !state.lastTag)
        return std::nullopt;
    return closeTag(head, *state.lastTag, after, closeBeforeText);
}

std::optional<Insertion> endTagOnGreaterThan(const ScanState &head, qsizetype base,
                                             QByteArrayView before, QByteArrayView after,
                                             bool closeBeforeText)
{
    // A tag that starts before base is not wholly contained in before, so its name could not be
    // read from there.
    if (before.isEmpty() || before.back() != '>' || head.context != Context::Tag || !head.tag
        || head.tag->start < base)
        return std::nullopt;
    // closeTag indexes into before, while the state's positions count from the start of the text.
    // With base 1000, a tag at 1010 is looked up at 10, and its match is moved back to 1010
    // afterwards. nameLength is a length and needs no shift.
    Tag tag = *head.tag;
    tag.start -= base;
    tag.end -= base;
    tag.nameStart -= base;
    std::optional<Insertion> insertion = closeTag(before.first(before.size() - 1), tag, after,
                                                  closeBeforeText);
    if (insertion) {
        insertion->matchFrom += base;
        insertion->matchTo += base;
    }
    return insertion;
}

std::optional<Insertion> endTagOnSlash(QByteArrayView before, QByteArrayView after)
{
    if (before.size() < 2 || !before.endsWith("</"))
        return std::nullopt;
    // The typed "</" is left out so that it cannot change the context being judged.
    const QByteArrayView head = before.first(before.size() - 2);
    htmlscan::ElementStack stack(head);
    const EndState state = scanToEnd(head, &stack);
    if (state.context == Context::Text) {
        if (stack.open().isEmpty())
            return std::nullopt;
        const OpenElement &e = stack.open().back();
        return closeElement(stack.nameOf(e), e.start, e.startEnd, after);
    }
    // Within a raw body only the element's name is at hand, not where its start tag lies, so the
    // match is passed as unknown (-1).
    if (state.context == Context::RawText)
        return closeElement(state.rawElement, -1, -1, after);
    return std::nullopt;
}

std::optional<Insertion> endTagOnSlash(const ScanState &head, qsizetype, QByteArrayView before,
                                       QByteArrayView after)
{
    if (before.size() < 2 || !before.endsWith("</"))
        return std::nullopt;
    if (head.context == Context::Text) {
        if (head.open.isEmpty())
            return std::nullopt;
        // names is read in step with open: the last entry of each belongs to the innermost
        // element, so both lists must be filled together.
        const OpenElement &e = head.open.back();
        return closeElement(head.names.back(), e.start, e.startEnd, after);
    }
    if (head.context == Context::RawText)
        return closeElement(head.rawElement, -1, -1, after);
    return std::nullopt;
}

QList<OpenElement> openElementsAt(QByteArrayView text, qsizetype pos)
{
    pos = qBound<qsizetype>(0, pos, text.size());
    htmlscan::ElementStack stack(text);
    Scanner scanner(text);
    Tag tag;
    // Only tags that end at or before pos are applied. In "<ul><li>" with pos 6, "<ul>" ends at 4
    // and counts, while "<li>" ends at 8 and stops the loop.
    while (scanner.next(tag) && tag.end <= pos)
        stack.apply(tag);
    return stack.open();
}

namespace {
/** The tag the caret is in: start <= caret < end, or caret right after its '>'. */
std::optional<Tag> tagAt(QByteArrayView text, qsizetype caret)
{
    Scanner scanner(text);
    Tag tag;
    std::optional<Tag> justBefore;
    while (scanner.next(tag)) {
        if (tag.start > caret)
            break;
        if (!tag.complete)
            return std::nullopt;
        if (caret < tag.end)
            return tag;
        // The scan goes on because another tag may start at the caret, and that one wins: in
        // "<b><i>" with the caret at 3, "<i>" is returned. justBefore is used only when no such
        // tag follows.
        if (caret == tag.end)
            justBefore = tag;
    }
    return justBefore;
}

/** Where the element whose start tag is `open` ends, scanning on from it: its end tag
 *  (explicit), or where its end is implied. */
struct ElementEnd {
    // An end of -1 means that no end was found. When the end is implied, end is where the element
    // stops and there is no end tag of its own to point at.
    qsizetype endTagStart = -1;
    qsizetype end = -1;
    bool explicitEnd = false;
};
ElementEnd endOf(QByteArrayView text, const Tag &open)
{
    // Replays the scan from the start tag on, with the start tag as the outermost element;
    // its closing (by its end tag or implied) is what is asked for.
    htmlscan::ElementStack stack(text);
    ElementEnd result;
    bool done = false;
    // The start position identifies the element, since nested elements may share its name. done
    // keeps the first closing and also stops the loop below.
    stack.setClosed(
        [&](const OpenElement &e, qsizetype endTagStart, qsizetype closedAt, bool explicitEnd) {
            if (!done && e.start == open.start) {
                result = {endTagStart, closedAt, explicitEnd};
                done = true;
            }
        });
    stack.apply(open);
    Scanner scanner(text, open.end);
    Tag tag;
    // Tags that start beyond the look-ahead are not considered, which bounds the cost for an
    // element that is never closed; the result then stays at -1.
    const qsizetype limit = qMin(text.size(), open.end + kLookAheadBytes);
    while (!done && scanner.next(tag) && tag.start < limit) {
        if (!tag.closing) {
            stack.apply(tag);
            continue;
        }
        // An end tag of an element outside the start tag's ends it too.
        bool inside = false;
        // The stack holds only what was opened from the start tag on. For the "<p>" in
        // "<div><p>a</div>", no "div" is on it, so "</div>" at 9 belongs to an outer element and
        // the paragraph ends at 9 without an end tag of its own.
        for (const OpenElement &e : stack.open())
            if (htmlscan::sameName(stack.nameOf(e), htmlscan::nameOf(text, tag)))
                inside = true;
        if (inside) {
            stack.apply(tag);
        } else if (tag.complete) {
            result = {tag.start, tag.start, false};
            done = true;
        }
    }
    return result;
}
} // namespace

std::optional<TagMatch> matchingTag(QByteArrayView text, qsizetype caret)
{
    const std::optional<Tag> tag = tagAt(text, caret);
    if (!tag || tag->nameLength == 0)
        return std::nullopt;
    TagMatch match{{tag->start, tag->end}, std::nullopt};
    const QByteArrayView name = htmlscan::nameOf(text, *tag);
    if (!tag->closing) {
        match.settled = true;
        if (tag->selfClosing || htmlscan::isVoidElement(name))
            return match;
        const ElementEnd end = endOf(text, *tag);
        // Only an end tag that really stands in the text can be the other tag. An implied end
        // leaves other empty yet still settles the question, while finding no end at all leaves it
        // unsettled.
        if (end.explicitEnd)
            match.other = Span{end.endTagStart, end.end};
        match.settled = end.end >= 0;
        return match;
    }
    // From an end tag the search runs backwards through the elements open before it, innermost
    // first, passing over those with other names. If none fits, settled stays false.
    const QList<OpenElement> open = openElementsAt(text, tag->start);
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        if (htmlscan::sameName(text.sliced(open[i].nameStart, open[i].nameLength), name)) {
            match.other = Span{open[i].start, open[i].startEnd};
            match.settled = true;
            break;
        }
    }
    return match;
}

std::optional<Span> elementAround(QByteArrayView text, qsizetype from, qsizetype to)
{
    from = qBound<qsizetype>(0, from, text.size());
    to = qBound<qsizetype>(from, to, text.size());
    auto spanOf = [&](const Tag &start) -> Span {
        const ElementEnd end = endOf(text, start);
        return {start.start, end.end >= 0 ? end.end : text.size()};
    };
    QList<Tag> candidates;
    // The caret in a tag (nothing selected): that tag's element first.
    if (from == to) {
        if (const std::optional<Tag> tag = tagAt(text, from); tag && tag->nameLength > 0) {
            if (!tag->closing) {
                if (tag->selfClosing || htmlscan::isVoidElement(htmlscan::nameOf(text, *tag)))
                    return Span{tag->start, tag->end};
                // openElementsAt does not count a tag the caret is inside, so that tag has to be
                // added here, ahead of its ancestors.
                candidates.append(*tag);
            } else if (const std::optional<TagMatch> m = matchingTag(text, from); m && m->other) {
                return Span{m->other->start, m->tag.end};
            }
        }
    }
    const QList<OpenElement> open = openElementsAt(text, from);
    // Going from the last open element to the first tries the innermost first. endOf takes a Tag,
    // so each start tag is rebuilt from the positions the stack kept.
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        Tag t;
        t.start = open[i].start;
        t.end = open[i].startEnd;
        t.nameStart = open[i].nameStart;
        t.nameLength = open[i].nameLength;
        t.complete = true;
        candidates.append(t);
    }
    for (const Tag &t : candidates) {
        const Span span = spanOf(t);
        // The span must hold the selection and be larger than it, or repeated calls would stop
        // growing. In "<ul><li>x</li></ul>", selecting "x" (8 to 9) gives 4 to 14, and asking with
        // that gives 0 to 19.
        if (span.start <= from && span.end >= to && (span.start < from || span.end > to))
            return span;
    }
    return std::nullopt;
}

// For "<ul>", "<li>a</li>" and "</ul>" on three lines with an empty fourth, the depths are 0, 1,
// 1, 0 and the levels 0x2400, 0x401, 0x401, 0x400. The line with the end tag still belongs to the
// fold, because the element is open where that line starts.
QList<int> foldLevels(QByteArrayView text)
{
    constexpr int kBase = 0x400;    // SC_FOLDLEVELBASE
    constexpr int kHeader = 0x2000; // SC_FOLDLEVELHEADERFLAG
    // +1 for the line starts after an element's start, -1 from where its end lies on.
    QList<std::pair<qsizetype, int>> deltas;
    htmlscan::ElementStack stack(text);
    stack.setClosed([&](const OpenElement &e, qsizetype, qsizetype closedAt, bool) {
        // The + 1 keeps a line that begins exactly with the start tag at the outer depth. An
        // element that starts and ends on one line adds and takes away before the next line start,
        // so it makes no fold.
        deltas.append({e.start + 1, 1});
        deltas.append({closedAt, -1});
    });
    Scanner scanner(text);
    // Comments and PHP blocks fold as a whole, the bodies of scripts and styles by braces.
    scanner.setSkipped([&](Context kind, qsizetype start, qsizetype end) {
        if (kind != Context::RawText) {
            deltas.append({start + 1, 1});
            deltas.append({end, -1});
            return;
        }
        // Braces balance within the body: a stray '}' closes nothing, an open '{' ends
        // with the body.
        const char *base = text.data();
        int open = 0;
        for (qsizetype i = start; i < end; ++i) {
            if (base[i] == '{') {
                deltas.append({i + 1, 1});
                ++open;
            } else if (base[i] == '}' && open > 0) {
                // The depth drops only after the '}', so a line that begins with the closing brace
                // stays inside the fold.
                deltas.append({i + 1, -1});
                --open;
            }
        }
        for (; open > 0; --open)
            deltas.append({end, -1});
    });
    Tag tag;
    while (scanner.next(tag))
        stack.apply(tag);
    // Elements never closed were not reported to the callback above. They get a +1 with no
    // matching -1 and stay open through the last line.
    for (const OpenElement &e : stack.open())
        deltas.append({e.start + 1, 1});
    // depthAt walks the changes once, so they must be in order of position. The callbacks add them
    // in the order things close, not in the order they start.
    std::sort(deltas.begin(), deltas.end());

    QList<int> depths;
    qsizetype d = 0;
    int depth = 0;
    // d and depth carry over from call to call, so the line starts must be asked for in ascending
    // order.
    auto depthAt = [&](qsizetype lineStart) {
        while (d < deltas.size() && deltas[d].first <= lineStart)
            depth += deltas[d++].second;
        return depth;
    };
    depths.append(depthAt(0));
    const char *base = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (base[i] == '\r' || base[i] == '\n') {
            // CR LF ends one line, not two; the LF is skipped so that the next line starts after
            // it.
            if (base[i] == '\r' && i + 1 < n && base[i + 1] == '\n')
                ++i;
            depths.append(depthAt(i + 1));
        }
    }
    QList<int> levels(depths.size());
    for (qsizetype line = 0; line < depths.size(); ++line) {
        int level = kBase + depths[line];
        // The last line has no next line to compare with and so never becomes a header.
        if (line + 1 < depths.size() && depths[line + 1] > depths[line])
            level |= kHeader;
        levels[line] = level;
    }
    return levels;
}

Completion completionAt(QByteArrayView before)
{
    Completion result;
    const EndState state = scanToEnd(before, nullptr);
    // Gives the index where the run of accepted bytes ending at the caret begins, or before.size()
    // when the last byte is not accepted.
    auto trailingWord = [&](auto isWordByte) {
        qsizetype i = before.size();
        while (i > 0 && isWordByte(before[i - 1]))
            --i;
        return i;
    };
    if (state.context == Context::Text) {
        const qsizetype word = trailingWord([](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
        // For "&am" the word starts at 1, the byte before it is '&' and the prefix is "am".
        // Without that '&' the kind stays None, so plain words in text offer nothing.
        if (word > 0 && before[word - 1] == '&') {
            result.kind = Completion::Entity;
            result.prefix = before.sliced(word).toByteArray();
        }
        return result;
    }
    if (!state.lastTag)
        return result;
    const Tag &tag = *state.lastTag;
    const QByteArrayView name = htmlscan::nameOf(before, tag);
    if (state.context == Context::Tag) {
        if (tag.closing)
            return result;
        // The caret touches the end of the tag's name, so the name itself is still being typed.
        if (tag.nameStart + tag.nameLength == before.size()) {
            result.kind = Completion::Element;
            result.prefix = name.toByteArray();
            return result;
        }
        const qsizetype word = trailingWord(htmlscan::isNameByte);
        // An attribute name has to follow white space: "<a hr" gives the prefix "hr", whereas in
        // an unquoted value such as "<a href=fo" the word follows '=' and nothing is offered.
        if (word > 0 && word > tag.nameStart + tag.nameLength && isSpace(before[word - 1])) {
            result.kind = Completion::Attribute;
            result.element = lowered(name);
            result.prefix = before.sliced(word).toByteArray();
        }
        return result;
    }
    // Inside a quoted value: the attribute is the name before its '=' and the quote.
    qsizetype quote = before.size() - 1;
    while (quote > tag.nameStart && before[quote] != '"' && before[quote] != '\'')
        --quote;
    qsizetype eq = quote - 1;
    while (eq > tag.nameStart && isSpace(before[eq]))
        --eq;
    if (eq <= tag.nameStart || before[eq] != '=')
        return result;
    qsizetype attrEnd = eq;
    while (attrEnd > tag.nameStart && isSpace(before[attrEnd - 1]))
        --attrEnd;
    qsizetype attrStart = attrEnd;
    while (attrStart > tag.nameStart && htmlscan::isNameByte(before[attrStart - 1]))
        --attrStart;
    result.kind = Completion::Value;
    // Element and attribute are lowercased because completionWords compares them with its tables
    // byte for byte.
    result.element = lowered(name);
    result.attribute = lowered(before.sliced(attrStart, attrEnd - attrStart));
    result.prefix = before.sliced(quote + 1).toByteArray();
    return result;
}

// The prefix plays no part here: the whole list for the kind comes back, and it is empty for None.
QStringList completionWords(const Completion &completion)
{
    QStringList words;
    auto addSplit = [&](const char *list) {
        for (const QByteArray &w : QByteArray(list).split(' '))
            if (!w.isEmpty())
                words.append(QString::fromLatin1(w));
    };
    switch (completion.kind) {
    case Completion::None:
        break;
    case Completion::Element:
        for (qsizetype i = 0; i < htmltables::kElementCount; ++i)
            words.append(QString::fromLatin1(htmltables::kElements[i]));
        break;
    case Completion::Attribute:
        for (qsizetype i = 0; i < htmltables::kAttributeCount; ++i) {
            const char *element = htmltables::kAttributes[i].element;
            // A row with an empty element name applies to every element, so its attributes are
            // added to those of the element itself.
            if (element[0] == 0 || completion.element == element)
                addSplit(htmltables::kAttributes[i].attributes);
        }
        break;
    case Completion::Value: {
        const char *found = nullptr;
        for (qsizetype i = 0; i < htmltables::kValueCount; ++i) {
            const auto &v = htmltables::kValues[i];
            if (completion.attribute != v.attribute)
                continue;
            // A row for this very element wins and ends the search. A row with an empty element
            // name is only a fallback, so the loop runs on in case a closer one follows.
            if (completion.element == v.element) {
                found = v.values;
                break;
            }
            if (v.element[0] == 0 && !found)
                found = v.values;
        }
        if (found)
            addSplit(found);
        break;
    }
    case Completion::Entity:
        for (qsizetype i = 0; i < entitytable::kNamedEntityCount; ++i) {
            const char *name = entitytable::kNamedEntities[i].name;
            // Names listed without a closing ';' are left out, so an accepted entity is always
            // complete.
            if (name[std::strlen(name) - 1] == ';')
                words.append(QString::fromLatin1(name));
        }
        break;
    }
    // Words that differ only in case are ordered by an exact comparison. This gives a fixed order
    // and puts identical words side by side, which std::unique needs to drop repeats.
    std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

Insertion acceptedText(const Completion &completion, const QByteArray &word)
{
    if (completion.kind == Completion::Attribute)
        return {word + "=\"\"", word.size() + 2};
    return {word, word.size()};
}

} // namespace htmlassist
