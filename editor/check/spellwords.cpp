/*
 * Breaks the source of an HTML page into words for spell checking and reads the page's language
 * code. extractWords sets up a Scanner and calls run, which walks the markup from position 0 and
 * passes text between tags to scanText and tags to scanTag. scanTag sends title and alt values on
 * to scanText, so both sources obey the same word rules. scanText uses entityAt to decode entities
 * and hands each finished word to addWord, which applies the range and the minimum length. Words
 * therefore come out in ascending order of start.
 */
#include "spellwords.h"

#include "search/htmlentities.h"

#include <QRegularExpression>

namespace spellwords {

namespace {

// Marks count so that a letter followed by a combining accent stays in one word. The soft hyphen
// counts so that it does not split a word; addWord removes it later. The test sees one UTF-16
// unit, so a surrogate half is never a word character.
bool isWordChar(QChar c)
{
    return c.isLetter() || c.isMark() || c == QChar(0x00AD);
}

bool startsWithCi(QStringView text, qsizetype at, QStringView what)
{
    return at + what.size() <= text.size()
        && text.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

/** The entity at text[at] ('&'): its length and what it stands for, or 0. */
qsizetype entityAt(QStringView text, qsizetype at, QString *decoded)
{
    qsizetype i = at + 1;
    // The closing semicolon must lie within 40 units of the ampersand, so a stray ampersand costs
    // little. The longest HTML name has 31 letters and still fits.
    const qsizetype limit = qMin(text.size(), at + 40);
    if (i < limit && text[i] == u'#') {
        ++i;
        const bool hex = i < limit && (text[i] == u'x' || text[i] == u'X');
        if (hex)
            ++i;
        const qsizetype digits = i;
        while (
            i < limit
            && (hex ? isxdigit(text[i].unicode()) && text[i].unicode() < 128 : text[i].isDigit()))
            ++i;
        // Rejects a reference without digits, such as &#; and one without its semicolon.
        if (i == digits || i >= limit || text[i] != u';')
            return 0;
        bool ok = false;
        const uint cp = text.mid(digits, i - digits).toUInt(&ok, hex ? 16 : 10);
        // ok is false when the number overflows uint; zero and values past the last Unicode code
        // point are refused too.
        if (!ok || cp == 0 || cp > 0x10FFFF)
            return 0;
        const char32_t c = cp;
        *decoded = QString::fromUcs4(&c, 1);
        // The length runs from the ampersand through the semicolon: &#xE9; at 0 has its semicolon
        // at 5 and gives 6.
        return i + 1 - at;
    }
    const qsizetype name = i;
    while (i < limit && text[i].unicode() < 128 && text[i].isLetterOrNumber())
        ++i;
    if (i == name || i >= limit || text[i] != u';')
        return 0;
    const QString chars = htmlentities::charactersForName(text.mid(name, i - name));
    if (chars.isEmpty())
        return 0;
    *decoded = chars;
    return i + 1 - at;
}

// from and to have no defaults, so they must be set, already clamped to the text, before run is
// called.
struct Scanner {
    QStringView text;
    qsizetype to;
    qsizetype from;
    QList<Word> words;

    void addWord(qsizetype start, qsizetype end, const QString &word)
    {
        // Only the start decides, so neighbouring ranges never both report the same word.
        if (start < from || start >= to)
            return;
        QString w = word;
        // Soft hyphens go first, because one may stand behind a hyphen and hide it from the
        // trailing trim below.
        w.remove(QChar(0x00AD));
        // Trailing apostrophes and hyphens belong to no word.
        while (!w.isEmpty() && (w.back() == u'\'' || w.back() == u'-' || w.back() == QChar(0x2019)))
            w.chop(1);
        if (w.size() < 2)
            return;
        // The span keeps its source length although the word was cleaned: co&shy;op is stored with
        // length 9 and the word coop.
        words.append({start, end - start, w});
    }

    /** Words in text[begin, end): plain text or an attribute value. */
    void scanText(qsizetype begin, qsizetype end)
    {
        qsizetype i = begin;
        while (i < end) {
            const QChar c = text[i];
            // A URL, an address or a file name is one token of no words.
            if (c.isLetterOrNumber() || c == u'/' || c == u'.') {
                qsizetype j = i;
                while (j < end && !text[j].isSpace() && text[j] != u'<' && text[j] != u'"'
                       && text[j] != u'\'')
                    ++j;
                const QStringView token = text.mid(i, j - i);
                if (token.contains(u"://") || token.startsWith(u"www.", Qt::CaseInsensitive)
                    || token.contains(u'@') || token.startsWith(u'/')) {
                    // Jumps over the whole token; otherwise the pieces behind its dots and slashes
                    // would be read as words.
                    i = j;
                    continue;
                }
            }
            if (c.isDigit() || c == u'_') {
                // A token with digits (42nd, h1_title) is no word.
                while (i < end && (text[i].isLetterOrNumber() || text[i] == u'_'))
                    ++i;
                continue;
            }
            if (!isWordChar(c) && c != u'&') {
                ++i;
                continue;
            }
            // A word: letters, inner apostrophes and hyphens, entities inside.
            const qsizetype start = i;
            QString word;
            // Digits and underscores are still consumed once this is set, so h1_title is dropped
            // whole instead of leaving title behind as a word.
            bool number = false;
            while (i < end) {
                const QChar d = text[i];
                if (isWordChar(d)) {
                    word += d;
                    ++i;
                } else if (d.isDigit() || d == u'_') {
                    number = true;
                    word += d;
                    ++i;
                } else if (d == u'&') {
                    QString decoded;
                    const qsizetype n = entityAt(text, i, &decoded);
                    // In Tom&amp;Jerry the entity decodes to a non-word character, so Tom ends in
                    // front of it. The next round starts at the entity with an empty word, steps
                    // over it, and Jerry follows.
                    if (n == 0
                        || (!word.isEmpty() && !decoded.isEmpty() && !isWordChar(decoded[0])))
                        break;
                    if (decoded.isEmpty() || !isWordChar(decoded[0])) {
                        i += n;
                        break; // an entity on its own: &amp; &nbsp;
                    }
                    word += decoded;
                    i += n;
                } else if ((d == u'\'' || d == QChar(0x2019) || d == u'-') && i + 1 < end
                           && isWordChar(text[i + 1]) && !word.isEmpty()) {
                    word += d;
                    ++i;
                } else {
                    break;
                }
            }
            // An ampersand that begins no entity leaves i where it was; without this step the loop
            // would never end.
            if (i == start)
                ++i;
            else if (!number && !word.isEmpty())
                addWord(start, i, word);
        }
    }

    /** A tag from its '<' on: returns where it ends; title and alt values are text. */
    qsizetype scanTag(qsizetype at, QString *name)
    {
        qsizetype i = at + 1;
        if (i < text.size() && text[i] == u'/')
            ++i;
        const qsizetype nameStart = i;
        while (i < text.size()
               && (text[i].isLetterOrNumber() || text[i] == u'-' || text[i] == u':'))
            ++i;
        *name = text.mid(nameStart, i - nameStart).toString().toLower();
        while (i < text.size() && text[i] != u'>') {
            if (text[i].isSpace() || text[i] == u'/') {
                ++i;
                continue;
            }
            const qsizetype attrStart = i;
            while (i < text.size() && !text[i].isSpace() && text[i] != u'=' && text[i] != u'>')
                ++i;
            const QStringView attr = text.mid(attrStart, i - attrStart);
            while (i < text.size() && text[i].isSpace())
                ++i;
            if (i >= text.size() || text[i] != u'=')
                continue;
            ++i;
            while (i < text.size() && text[i].isSpace())
                ++i;
            qsizetype vStart = i;
            qsizetype vEnd = i;
            if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
                const QChar q = text[i];
                vStart = i + 1;
                // The value runs to the matching quote, so a greater-than sign inside it does not
                // end the tag. Without a closing quote it takes the rest of the text.
                const qsizetype close = text.indexOf(q, vStart);
                vEnd = close < 0 ? text.size() : close;
                i = close < 0 ? text.size() : close + 1;
            } else {
                while (i < text.size() && !text[i].isSpace() && text[i] != u'>')
                    ++i;
                vEnd = i;
            }
            if (attr.compare(u"title", Qt::CaseInsensitive) == 0
                || attr.compare(u"alt", Qt::CaseInsensitive) == 0)
                scanText(vStart, vEnd);
        }
        return i < text.size() ? i + 1 : i;
    }

    void run(Context context)
    {
        qsizetype i = 0;
        // Returns the position of the closing tag itself, not the one after it, so the main loop
        // reads that tag like any other; without one, the end of the text.
        auto skipTo = [&](qsizetype at, QStringView closing) {
            qsizetype k = at;
            while (true) {
                k = text.indexOf(u'<', k);
                if (k < 0)
                    return text.size();
                if (startsWithCi(text, k, closing))
                    return k;
                ++k;
            }
        };
        if (context == Context::Script)
            i = skipTo(0, u"</script");
        else if (context == Context::Style)
            i = skipTo(0, u"</style");
        while (i < text.size() && i < to) {
            const qsizetype lt = text.indexOf(u'<', i);
            const qsizetype textEnd = lt < 0 ? text.size() : lt;
            // A run wholly before from is skipped. One that straddles from is scanned from its
            // beginning, so the tail of a word cut by from is not taken for a word.
            if (textEnd > i && textEnd > from)
                scanText(i, qMin(textEnd, qMax(to, i)));
            if (lt < 0)
                break;
            // Tested before scanTag, since a comment may hold quotes and greater-than signs that
            // would mislead it.
            if (startsWithCi(text, lt, u"<!--")) {
                const qsizetype close = text.indexOf(u"-->", lt + 4);
                i = close < 0 ? text.size() : close + 3;
                continue;
            }
            if (lt + 1 < text.size()
                && (text[lt + 1].isLetter() || text[lt + 1] == u'/' || text[lt + 1] == u'!'
                    || text[lt + 1] == u'?')) {
                if (text[lt + 1] == u'?') { // PHP and XML declarations
                    const qsizetype close = text.indexOf(u"?>", lt + 2);
                    i = close < 0 ? text.size() : close + 2;
                    continue;
                }
                QString name;
                i = scanTag(lt, &name);
                const bool closing = lt + 1 < text.size() && text[lt + 1] == u'/';
                // Without the closing check, the end tag of a script would start another skip.
                if (!closing && name == u"script")
                    i = skipTo(i, u"</script");
                else if (!closing && name == u"style")
                    i = skipTo(i, u"</style");
                continue;
            }
            i = lt + 1; // a lone '<' is text
        }
    }
};

} // namespace

QList<Word> extractWords(QStringView text, qsizetype from, qsizetype to, Context context)
{
    Scanner s;
    s.text = text;
    s.from = qMax<qsizetype>(0, from);
    s.to = to < 0 ? text.size() : qMin(to, text.size());
    s.run(context);
    return s.words;
}

QString pageLanguage(QStringView text)
{
    // The whitespace demanded before lang keeps hreflang from matching. The capture stops at a
    // hyphen, so en-US gives en.
    static const QRegularExpression re(
        QStringLiteral("<[a-zA-Z][^>]*\\s(?:xml:)?lang\\s*=\\s*[\"']?([a-zA-Z]{2,3})"));
    // Only the first 65536 units are searched, which bounds the cost on a large page without a
    // lang attribute.
    const QRegularExpressionMatch m = re.match(text.first(qMin<qsizetype>(text.size(), 65536)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

} // namespace spellwords
