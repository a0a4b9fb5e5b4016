/*
 * Tokenizes HTML bytes into start and end tags and, from those tags, works out which elements are
 * open. The scanner jumps from one '<' to the next, steps over stretches that hold no tags, and
 * stops for good once the text runs out, keeping the context the end lies in. The element stack
 * takes the tags in text order and looks each start tag's name up in tables built on first use;
 * the id and flags found there decide which open elements the tag ends. Both only view the text,
 * so its bytes must stay unchanged while they work.
 */
#include "htmlscan.h"

#include "htmltables.h"

#include <algorithm>
#include <cstring>

namespace htmlscan {
namespace {

// Changes A to Z only, whatever the locale; the bytes of multi-byte UTF-8 characters pass through
// as they are.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

/** Where `what` next occurs from `from`, or -1. */
qsizetype find(QByteArrayView text, QByteArrayView what, qsizetype from)
{
    const qsizetype at = text.indexOf(what, from);
    return at;
}

/** Whether text at pos starts with `what`, ASCII case-insensitively. */
bool startsWithAt(QByteArrayView text, qsizetype pos, QByteArrayView what)
{
    // Checked before the loop, which indexes the text without a bounds check of its own.
    if (pos + what.size() > text.size())
        return false;
    for (qsizetype i = 0; i < what.size(); ++i)
        if (lower(text[pos + i]) != lower(what[i]))
            return false;
    return true;
}

// What the element stack needs to know of a name, looked up once per tag: the few names
// that imply or bound the end of another element (an id below 32, for bit masks), and
// whether it is void, phrasing (may sit inside a <p>) or closes an open <p>.
enum NameId : quint8 {
    // Zero, so a name missing from the table gets this id. Its bit is in none of the masks
    // closeImplied searches with, so such an element is passed over there.
    Other,
    Li,
    Ul,
    Ol,
    Menu,
    Body,
    Html,
    Dt,
    Dd,
    Dl,
    Option,
    Select,
    Datalist,
    Optgroup,
    Tr,
    Table,
    Thead,
    Tbody,
    Tfoot,
    Td,
    Th,
    Head,
    P,
};
// The flags start above the low byte, which holds the NameId, so both share one number: "p" is 22
// | 0x400 = 0x416.
enum NameFlag : quint16 {
    Void = 0x100,
    Phrasing = 0x200,
    ClosesParagraph = 0x400,
};
constexpr quint16 kIdMask = 0xFF;

struct NameEntry {
    QByteArray name; // lower case
    quint16 info;
};

const QList<NameEntry> &nameTable()
{
    static const QList<NameEntry> table = [] {
        QList<NameEntry> t;
        auto add = [&t](const char *name, quint16 info) {
            // A name may come from several lists. Its flags are merged into one entry, since a
            // lookup reads a single entry; or-ing is right for the id only because each name has
            // at most one.
            for (NameEntry &e : t)
                if (e.name == name) {
                    e.info |= info;
                    return;
                }
            t.append({QByteArray(name), info});
        };
        const std::pair<const char *, NameId> ids[] = {{"li", Li},
                                                       {"ul", Ul},
                                                       {"ol", Ol},
                                                       {"menu", Menu},
                                                       {"body", Body},
                                                       {"html", Html},
                                                       {"dt", Dt},
                                                       {"dd", Dd},
                                                       {"dl", Dl},
                                                       {"option", Option},
                                                       {"select", Select},
                                                       {"datalist", Datalist},
                                                       {"optgroup", Optgroup},
                                                       {"tr", Tr},
                                                       {"table", Table},
                                                       {"thead", Thead},
                                                       {"tbody", Tbody},
                                                       {"tfoot", Tfoot},
                                                       {"td", Td},
                                                       {"th", Th},
                                                       {"head", Head},
                                                       {"p", P}};
        for (const auto &[name, id] : ids)
            add(name, id);
        for (const char *name :
             {"a",    "abbr",   "b",      "bdi", "bdo",   "big",  "cite", "code", "data", "dfn",
              "em",   "font",   "i",      "kbd", "label", "mark", "q",    "s",    "samp", "small",
              "span", "strike", "strong", "sub", "sup",   "time", "tt",   "u",    "var"})
            add(name, Phrasing);
        for (const char *name :
             {"address",  "article",    "aside",  "blockquote", "details", "dialog", "div",  "dl",
              "fieldset", "figcaption", "figure", "footer",     "form",    "h1",     "h2",   "h3",
              "h4",       "h5",         "h6",     "header",     "hgroup",  "hr",     "main", "menu",
              "nav",      "ol",         "p",      "pre",        "section", "table",  "ul"})
            add(name, ClosesParagraph);
        for (qsizetype i = 0; i < htmltables::kVoidElementCount; ++i)
            add(htmltables::kVoidElements[i], Void);
        // Shorter names first, then by bytes. The binary search in nameInfo compares in this same
        // order, so the two must be changed together.
        std::sort(t.begin(), t.end(), [](const NameEntry &a, const NameEntry &b) {
            return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
        });
        return t;
    }();
    return table;
}

/** A name of at most 8 bytes, lower-cased, as one number: names hold no zero byte, so
 *  names of different lengths differ too. */
quint64 packedName(QByteArrayView name)
{
    // Each byte shifts the earlier ones up by eight bits: "li" and "LI" both give 0x6C69. A ninth
    // byte would push the first one out, hence the limit of 8.
    quint64 key = 0;
    for (char c : name)
        key = (key << 8) | quint8(lower(c));
    return key;
}

/** The short names of nameTable() as numbers, sorted: a tag's name is looked up among them
 *  with integer compares (the scan of megabytes looks up every start tag). */
const QList<std::pair<quint64, quint16>> &packedTable()
{
    static const QList<std::pair<quint64, quint16>> table = [] {
        QList<std::pair<quint64, quint16>> t;
        for (const NameEntry &e : nameTable())
            if (e.name.size() <= 8)
                t.append({packedName(e.name), e.info});
        // Pairs sort by the packed name first, the order the lower_bound in nameInfo relies on.
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

/** The stack's view of a name (any case): its id and flags, 0 for any other name. */
quint16 nameInfo(QByteArrayView name)
{
    // Names of 1 to 8 bytes are settled here, found or not; the slower search below serves the
    // longer ones, such as "blockquote".
    if (!name.isEmpty() && name.size() <= 8) {
        const QList<std::pair<quint64, quint16>> &t = packedTable();
        const quint64 key = packedName(name);
        const auto at = std::lower_bound(t.begin(), t.end(), key,
                                         [](const std::pair<quint64, quint16> &e, quint64 k) {
                                             return e.first < k;
                                         });
        return at != t.end() && at->first == key ? at->second : 0;
    }
    // Lower-cased on the stack to avoid an allocation. A name of 16 bytes or more is reported as
    // unknown without a search, so a longer name added to the table would need a larger buffer.
    char low[16];
    if (name.isEmpty() || name.size() >= qsizetype(sizeof low))
        return 0;
    for (qsizetype i = 0; i < name.size(); ++i)
        low[i] = lower(name[i]);
    const QByteArrayView key(low, name.size());
    const QList<NameEntry> &t = nameTable();
    const auto at = std::lower_bound(t.begin(), t.end(), key,
                                     [](const NameEntry &e, QByteArrayView k) {
                                         return e.name.size() != k.size()
                                                  ? e.name.size() < k.size()
                                                  : QByteArrayView(e.name) < k;
                                     });
    return at != t.end() && QByteArrayView(at->name) == key ? at->info : 0;
}

// The id must stay below 32, the width of the mask.
constexpr quint32 bit(NameId id)
{
    return quint32(1) << id;
}
} // namespace

bool sameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool isVoidElement(QByteArrayView name)
{
    return nameInfo(name) & Void;
}

Scanner::Scanner(QByteArrayView text, qsizetype from) : m_text(text), m_pos(from) {}

// Returns false so that next() can end with it directly. Moving to the end and setting m_ended
// makes later calls return false at once, with the context kept. m_rawName is left alone, so
// rawElement() still names the body the text ended in.
bool Scanner::finish(Context context, qsizetype constructStart)
{
    m_endContext = context;
    m_constructStart = constructStart;
    m_pos = m_text.size();
    m_ended = true;
    return false;
}

bool Scanner::next(Tag &tag)
{
    const qsizetype n = m_text.size();
    if (m_ended)
        return false;
    while (m_pos < n) {
        if (!m_rawName.isEmpty()) {
            // A body of <script> or <style> ends only at its own end tag.
            qsizetype at = m_pos;
            for (;;) {
                at = find(m_text, "</", at);
                if (at < 0) {
                    skipped(Context::RawText, m_pos, n);
                    return finish(Context::RawText, m_pos);
                }
                // The name must end here too: in a script, "</scripts>" is passed over because 's'
                // is a name byte. A "</script" that the text ends with does count, and comes out
                // below as an unfinished tag.
                const qsizetype after = at + 2 + m_rawName.size();
                if (startsWithAt(m_text, at + 2, m_rawName)
                    && (after >= n || !isNameByte(m_text[after])))
                    break;
                at += 2;
            }
            // Cleared before the scan goes on, and m_pos is put on the '<' of the end tag, so the
            // code below reads it like any other tag.
            m_rawName = {};
            skipped(Context::RawText, m_pos, at);
            m_pos = at;
        }
        const char *base = m_text.data();
        const void *lt = std::memchr(base + m_pos, '<', size_t(n - m_pos));
        if (!lt)
            return finish(Context::Text, n);
        const qsizetype start = static_cast<const char *>(lt) - base;
        const qsizetype rest = n - start;
        // Comment and CDATA openers must be tried before the plain "<!" test, which would match
        // them as well and end them at the first '>'.
        if (rest >= 4 && std::memcmp(base + start, "<!--", 4) == 0) {
            const qsizetype close = find(m_text, "-->", start + 4);
            if (close < 0) {
                skipped(Context::Comment, start, n);
                return finish(Context::Comment, start);
            }
            skipped(Context::Comment, start, close + 3);
            m_pos = close + 3;
            continue;
        }
        if (rest >= 9 && std::memcmp(base + start, "<![CDATA[", 9) == 0) {
            const qsizetype close = find(m_text, "]]>", start + 9);
            // The context is Comment, but unlike a comment this stretch is not passed to
            // skipped().
            if (close < 0)
                return finish(Context::Comment, start);
            m_pos = close + 3;
            continue;
        }
        if (rest >= 2 && base[start + 1] == '!') {
            const qsizetype close = find(m_text, ">", start + 2);
            if (close < 0)
                return finish(Context::Declaration, start);
            m_pos = close + 1;
            continue;
        }
        if (rest >= 2 && base[start + 1] == '?') {
            // "<?php" in any case, "<?=" and "<?" followed by a space count as PHP; "<?xml" does
            // not, and ends at the first "?>" whatever quotes surround it.
            const bool php = startsWithAt(m_text, start + 2, "php")
                          || (rest >= 3 && base[start + 2] == '=')
                          || (rest >= 3 && isSpace(base[start + 2]));
            if (!php) {
                const qsizetype close = find(m_text, "?>", start + 2);
                if (close < 0)
                    return finish(Context::ProcessingInstruction, start);
                m_pos = close + 2;
                continue;
            }
            // PHP ends at ?> outside its strings.
            qsizetype i = start + 2;
            char quote = 0;
            bool ended = false;
            for (; i < n; ++i) {
                const char c = base[i];
                if (quote) {
                    // Steps over the escaped character, so the \' in 'it\'s ?>' does not end the
                    // string and the "?>" inside it does not end the block.
                    if (c == '\\')
                        ++i;
                    else if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '?' && i + 1 < n && base[i + 1] == '>') {
                    ended = true;
                    break;
                }
            }
            if (!ended) {
                skipped(Context::Php, start, n);
                return finish(Context::Php, start);
            }
            skipped(Context::Php, start, i + 2);
            m_pos = i + 2;
            continue;
        }
        const bool closing = rest >= 2 && base[start + 1] == '/';
        const qsizetype nameStart = start + (closing ? 2 : 1);
        // Handed out as a tag with an empty name. The end context is set now, because the
        // following call returns false straight away through m_ended.
        if (nameStart >= n) {
            // A lone '<' or '</' at the end: a tag being typed.
            tag = Tag{start, n, nameStart, 0, closing, false, false};
            m_pos = n;
            m_endContext = Context::Tag;
            m_constructStart = start;
            m_ended = true;
            return true;
        }
        if (!isLetter(base[nameStart])) {
            // Goes on just one byte further, as the next byte may open a tag: in "<<b>" the first
            // '<' is text and the second starts <b>.
            m_pos = start + 1;
            continue;
        }
        qsizetype i = nameStart;
        while (i < n && isNameByte(base[i]))
            ++i;
        // The end is set to the end of the text for now and corrected only once a '>' is found.
        tag = Tag{start, n, nameStart, i - nameStart, closing, false, false};
        char quote = 0;
        char lastNonSpace = 0;
        // In <p class='a>b'> the '>' at 11 lies in quotes and is skipped; the one at 14 ends the
        // tag, so its end is 15.
        for (; i < n; ++i) {
            const char c = base[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
                // Quoted bytes do not reach lastNonSpace, so <a href="x/"> is not taken for
                // self-closing: the last byte noted there is the opening quote.
                continue;
            }
            if (c == '>')
                break;
            // Quotes mean nothing in an end tag, which stops at its first '>'.
            if ((c == '"' || c == '\'') && !closing)
                quote = c;
            if (!isSpace(c))
                lastNonSpace = c;
        }
        // An open quote tells whether the text stops in an attribute value or elsewhere in the
        // tag. The unfinished tag is still returned, and the next call returns false.
        if (i >= n) {
            m_pos = n;
            m_endContext = quote ? Context::TagValue : Context::Tag;
            m_constructStart = start;
            m_ended = true;
            return true;
        }
        tag.end = i + 1;
        tag.complete = true;
        tag.selfClosing = !closing && lastNonSpace == '/';
        m_pos = tag.end;
        const QByteArrayView name = nameOf(m_text, tag);
        // The next call then looks for the end tag alone. The name is a view into the text, so it
        // costs no copy; a self-closing <script/> starts no body.
        if (!closing && !tag.selfClosing && (sameName(name, "script") || sameName(name, "style")))
            m_rawName = name;
        return true;
    }
    // Reached when a <script> or <style> start tag is the last thing in the text: its body is
    // empty but still open.
    if (!m_rawName.isEmpty())
        return finish(Context::RawText, m_pos);
    return finish(Context::Text, n);
}

// Closes from the innermost element out to the one at index, each taken off before it is reported.
// Only that last one gets closedAt and explicitEnd: for <ul><li>x</ul> the li is reported as ended
// at 9, where </ul> starts, and the ul at 14, after it.
void ElementStack::closeFrom(qsizetype index, qsizetype endTagStart, qsizetype closedAt,
                             bool explicitEnd)
{
    while (m_open.size() > index) {
        const OpenElement element = m_open.takeLast();
        const bool own = m_open.size() == index;
        if (m_closed)
            m_closed(element, endTagStart, own ? closedAt : endTagStart, own && explicitEnd);
    }
}

void ElementStack::closeImplied(quint16 info, qsizetype at)
{
    // The open element that the name implies the end of, searched down to a boundary.
    auto closeNearest = [&](quint32 targets, quint32 boundaries) {
        // The first target or boundary met going outwards decides. Elements that are neither are
        // passed over and close along with the target: in <li><b>x<li> the b ends with the first
        // li. In <li><ul><li> the ul stops the search, so the outer li stays open.
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            const quint32 open = bit(NameId(m_open[i].info & kIdMask));
            if (open & targets) {
                closeFrom(i, at, at, false);
                return;
            }
            if (open & boundaries)
                return;
        }
    };
    switch (NameId(info & kIdMask)) {
    case Li:
        closeNearest(bit(Li), bit(Ul) | bit(Ol) | bit(Menu) | bit(Body) | bit(Html));
        break;
    case Dt:
    case Dd:
        closeNearest(bit(Dt) | bit(Dd), bit(Dl) | bit(Body) | bit(Html));
        break;
    case Option:
        closeNearest(bit(Option),
                     bit(Select) | bit(Datalist) | bit(Optgroup) | bit(Body) | bit(Html));
        break;
    case Optgroup:
        closeNearest(bit(Optgroup) | bit(Option), bit(Select) | bit(Body) | bit(Html));
        break;
    case Tr:
        // An open cell is in neither mask, so a new row closes the previous row together with its
        // last cell.
        closeNearest(bit(Tr),
                     bit(Table) | bit(Thead) | bit(Tbody) | bit(Tfoot) | bit(Body) | bit(Html));
        break;
    case Td:
    case Th:
        closeNearest(bit(Td) | bit(Th), bit(Tr) | bit(Table) | bit(Body) | bit(Html));
        break;
    case Thead:
    case Tbody:
    case Tfoot:
        closeNearest(bit(Thead) | bit(Tbody) | bit(Tfoot), bit(Table) | bit(Body) | bit(Html));
        break;
    case Body:
        closeNearest(bit(Head), bit(Html));
        break;
    default:
        break;
    }
    // Searches outwards through phrasing elements only. In <p><b>x<div> both b and p end where the
    // div starts; in <p><button><div> the button is not phrasing, so the p stays open.
    if (info & ClosesParagraph) {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            const quint16 open = m_open[i].info;
            if ((open & kIdMask) == P) {
                closeFrom(i, at, at, false);
                break;
            }
            if (!(open & Phrasing))
                break;
        }
    }
}

// Replaces whatever the stack held; names needs an entry for each element of open. Every keptName
// is set anew, because a value carried over from another stack would index the wrong list. nameOf
// then reads the kept name instead of slicing the text, in which these elements' positions do not
// lie.
void ElementStack::seed(const QList<OpenElement> &open, const QList<QByteArray> &names)
{
    m_keptNames = names;
    m_open = open;
    for (qsizetype i = 0; i < m_open.size(); ++i)
        m_open[i].keptName = qint32(i);
}

void ElementStack::apply(const Tag &tag)
{
    if (!tag.complete)
        return;
    const QByteArrayView name = htmlscan::nameOf(m_text, tag);
    if (tag.closing) {
        // Looks for the innermost element of that name; closeFrom also ends whatever is open
        // inside it.
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            if (sameName(nameOf(m_open[i]), name)) {
                closeFrom(i, tag.start, tag.end, true);
                return;
            }
        }
        return;
    }
    const quint16 info = nameInfo(name);
    // Comes before the test for tags without content, since those end other elements too: <li/>
    // closes an open li although it is not put on the stack itself.
    closeImplied(info, tag.start);
    if (tag.selfClosing || (info & Void))
        return;
    m_open.append(OpenElement{tag.start, tag.end, tag.nameStart, tag.nameLength, info});
}

} // namespace htmlscan
