#pragma once

#include <QByteArrayView>
#include <QList>

#include <functional>

/**
 * A tokenizer of HTML over UTF-8 bytes that finds the start and end tags of a page and skips
 * what holds no tags: comments, declarations (<!DOCTYPE ...>), processing instructions
 * (<?xml ...?>), PHP blocks (with their strings), and the bodies of <script> and <style>.
 * Quoted attribute values are read as part of their tag, so a '>' inside one ends nothing.
 * No widget, no allocation per tag: a scan of megabytes costs one pass.
 */
namespace htmlscan {

/** Where a position of the text lies, as the scan reaches it. */
enum class Context {
    Text,
    Tag,      // inside a start or end tag, outside any quotes
    TagValue, // inside a quoted attribute value
    Comment,  // <!-- ... --> and <![CDATA[ ... ]]>
    Declaration,
    ProcessingInstruction,
    Php,
    RawText, // the body of <script> or <style>
};

struct Tag {
    qsizetype start = 0; // the '<'
    qsizetype end = 0;   // after the '>'; the end of the text when the tag is not ended
    qsizetype nameStart = 0;
    qsizetype nameLength = 0;
    bool closing = false;     // </name ...>
    bool selfClosing = false; // <name ... />
    bool complete = false;    // ended by its '>'
};

class Scanner
{
public:
    /** Scans text from `from` on (a byte that starts no construct: text). */
    explicit Scanner(QByteArrayView text, qsizetype from = 0);
    /** Scans text from its start, which lies in the body of the element rawElement (script
     *  or style; empty: in text), as a scan stopped after a tag leaves it. The name must
     *  outlive the scan. */
    Scanner(QByteArrayView text, QByteArrayView rawElement)
        : m_text(text), m_pos(0), m_rawName(rawElement)
    {}

    /** The next tag; false at the end of the text. A tag the text ends inside comes out
     *  with complete == false, and is the last one. */
    bool next(Tag &tag);
    /** After next() returned false: what the end of the text lies in. */
    Context endContext() const { return m_endContext; }
    /** In RawText: the element whose body the end lies in (between tags: the body the scan
     *  is in, empty in text). */
    QByteArrayView rawElement() const { return m_rawName; }
    /** Where the construct the end lies in starts (its '<'); for Text the end itself. */
    qsizetype endConstructStart() const { return m_constructStart; }
    qsizetype position() const { return m_pos; }

    /** Hears of each stretch the scan skips: a comment or a PHP block from its '<' to just
     *  after its end, the body of a <script> or <style> from after its start tag to its end
     *  tag (to the end of the text when it is not ended). */
    using Skipped = std::function<void(Context kind, qsizetype start, qsizetype end)>;
    void setSkipped(Skipped skipped) { m_skipped = std::move(skipped); }

private:
    bool finish(Context context, qsizetype constructStart);
    void skipped(Context kind, qsizetype start, qsizetype end)
    {
        if (m_skipped)
            m_skipped(kind, start, end);
    }
    Skipped m_skipped;
    QByteArrayView m_text;
    qsizetype m_pos;
    QByteArrayView m_rawName; // set while inside <script> or <style>
    Context m_endContext = Context::Text;
    qsizetype m_constructStart = 0;
    bool m_ended = false; // the end was reached (its context is known)
};

/** The name of a tag in the text. */
inline QByteArrayView nameOf(QByteArrayView text, const Tag &tag)
{
    return text.sliced(tag.nameStart, tag.nameLength);
}

/** ASCII case-insensitive equality of names. */
bool sameName(QByteArrayView a, QByteArrayView b);
/** Whether an element never has content or an end tag (br, img, ...). */
bool isVoidElement(QByteArrayView name);
/** Whether a byte may be part of a tag name. */
inline bool isNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
        || c == ':' || c == '_' || c == '.';
}

/** An element whose start tag was read and whose end has not come. */
struct OpenElement {
    qsizetype start = 0;    // the '<' of its start tag
    qsizetype startEnd = 0; // after its start tag
    qsizetype nameStart = 0;
    qsizetype nameLength = 0;
    quint16 info = 0;     // what its name is to the stack (see htmlscan.cpp's nameInfo)
    qint32 keptName = -1; // its name kept by the stack (see ElementStack::seed), not in the text
};

/**
 * The elements open at a point of the scan, as a browser would have them: an end tag closes
 * its element and every element opened inside it; a start tag closes what its arrival
 * implies (<li> the open <li>, a block the open <p>, <td> the open cell, ...), so optional
 * end tags do not leave elements open to the end of the page. An end tag with no open
 * element of its name is ignored.
 */
class ElementStack
{
public:
    /** Hears of each closed element: closedAt is where its end lies (after its end tag,
     *  or where the tag that implied its end starts); explicitEnd tells which. */
    using Closed = std::function<void(const OpenElement &element, qsizetype endTagStart,
                                      qsizetype closedAt, bool explicitEnd)>;

    explicit ElementStack(QByteArrayView text) : m_text(text) {}
    void setClosed(Closed closed) { m_closed = std::move(closed); }

    /** Takes a complete tag of the scan. */
    void apply(const Tag &tag);
    const QList<OpenElement> &open() const { return m_open; }
    QByteArrayView nameOf(const OpenElement &element) const
    {
        return element.keptName >= 0 ? QByteArrayView(m_keptNames[element.keptName])
                                     : m_text.sliced(element.nameStart, element.nameLength);
    }
    /** Starts the stack with elements opened before the text (outermost first), a scan
     *  stopped earlier left open; names[i] is the name of open[i]. Their positions are kept
     *  as given. */
    void seed(const QList<OpenElement> &open, const QList<QByteArray> &names);

private:
    void closeFrom(qsizetype index, qsizetype endTagStart, qsizetype closedAt, bool explicitEnd);
    void closeImplied(quint16 info, qsizetype at);
    QByteArrayView m_text;
    QList<OpenElement> m_open;
    QList<QByteArray> m_keptNames;
    Closed m_closed;
};

} // namespace htmlscan
