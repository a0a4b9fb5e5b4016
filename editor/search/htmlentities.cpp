/*
 * Converts HTML character references to characters and back, each way in one pass from left to
 * right that builds a new string. Decoding tries a numeric reference after "&#" and a name after
 * any other "&"; what is not recognised is copied as it stands. Encoding decides for each code
 * point whether to keep it, and otherwise writes its name from the table or a decimal number. Both
 * table lookups are binary searches, so the names must be sorted in strcmp order and the
 * characters by code point.
 */
#include "htmlentities.h"

#include "entitytable.h"
#include "common/codepage.h"

#include <algorithm>
#include <cstring>

namespace {

// The longest name of the standard has 32 characters with its ';'.
constexpr qsizetype kLongestName = 40;

const entitytable::NamedEntity *findName(const char *name)
{
    const auto *begin = entitytable::kNamedEntities;
    const auto *end = begin + entitytable::kNamedEntityCount;
    const auto *it = std::lower_bound(begin, end, name,
                                      [](const entitytable::NamedEntity &e, const char *n) {
                                          return std::strcmp(e.name, n) < 0;
                                      });
    // lower_bound gives the first entry not below the name, which for an unknown name is a
    // neighbour or the end, hence the second comparison. Case counts: "Auml" and "auml" are
    // different names.
    return it != end && std::strcmp(it->name, name) == 0 ? it : nullptr;
}

const char *nameForChar(char32_t cp)
{
    const auto *begin = entitytable::kEntityForChar;
    const auto *end = begin + entitytable::kEntityForCharCount;
    const auto *it = std::lower_bound(begin, end, cp,
                                      [](const entitytable::CharEntity &e, char32_t c) {
                                          return e.ch < c;
                                      });
    return it != end && it->ch == cp ? it->name : nullptr;
}

void appendCodePoint(QString &out, char32_t cp)
{
    // A code point above U+FFFF takes two UTF-16 units: U+1D504 is written as D835 DD04.
    if (QChar::requiresSurrogates(cp)) {
        out += QChar(QChar::highSurrogate(cp));
        out += QChar(QChar::lowSurrogate(cp));
    } else {
        out += QChar(char16_t(cp));
    }
}

// Limited to ASCII so that any other letter ends a name: in "&ampé" the run is "amp".
bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// What HTML reads for the references 128..159 (0 where windows-1252 has no character).
constexpr char16_t kWindows1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
                                       0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,
                                       0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D,
                                       0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
                                       0x0153, 0,      0x017E, 0x0178};

/** The character of a numeric reference's value, or 0 when it is left unchanged. */
char32_t numericValue(char32_t value)
{
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    // 150 is 0x96, entry 22 of the table, and gives U+2013; 129 finds a 0 there and so counts as
    // not convertible.
    if (value >= 0x80 && value <= 0x9F)
        return kWindows1252[value - 0x80];
    return value;
}

/** Reads a numeric reference at text[i] == '&', text[i + 1] == '#'; its length, or 0. */
qsizetype readNumeric(QStringView text, qsizetype i, char32_t *cp)
{
    qsizetype j = i + 2;
    const qsizetype n = text.size();
    bool hex = false;
    if (j < n && (text[j] == u'x' || text[j] == u'X')) {
        hex = true;
        ++j;
    }
    // Remembered to tell "&#;" and "&#x;", which have no digits, from a real number.
    const qsizetype digitsFrom = j;
    quint64 value = 0;
    for (; j < n; ++j) {
        const char16_t c = text[j].unicode();
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // Past the last code point the exact value no longer matters.
        if (value <= 0x10FFFF)
            value = value * (hex ? 16 : 10) + quint64(d);
    }
    if (j == digitsFrom || j >= n || text[j] != u';')
        return 0;
    *cp = numericValue(value > 0x10FFFF ? 0 : char32_t(value));
    // The length counts from '&' through ';': "&#x41;" stores 65 and returns 6. A refused value
    // returns 0, so the caller leaves the reference in the text.
    return *cp ? j + 1 - i : 0;
}

} // namespace

namespace htmlentities {

QString charactersForName(QStringView name)
{
    // This check also keeps the copy below inside buf, which has room for kLongestName characters
    // and the closing zero.
    if (name.isEmpty() || name.size() > kLongestName)
        return QString();
    char buf[kLongestName + 1];
    for (qsizetype k = 0; k < name.size(); ++k) {
        // Must come before the narrowing to char, which would turn U+0161 into 'a' and could match
        // a wrong name.
        if (name[k].unicode() > 0x7F)
            return QString();
        buf[k] = char(name[k].unicode());
    }
    buf[name.size()] = '\0';
    const entitytable::NamedEntity *e = findName(buf);
    if (!e)
        return QString();
    QString out;
    appendCodePoint(out, e->first);
    // Some names stand for two code points; second is 0 for the others.
    if (e->second)
        appendCodePoint(out, e->second);
    return out;
}

QString EntitiesToCharacters(QStringView text, qsizetype *converted)
{
    qsizetype count = 0;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    // End of the source text already dealt with; the stretch from here to the next reference is
    // copied in one go.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'&' || i + 1 >= n)
            continue;
        qsizetype length = 0;
        QString chars;
        if (text[i + 1] == u'#') {
            char32_t cp = 0;
            length = readNumeric(text, i, &cp);
            if (length)
                appendCodePoint(chars, cp);
        } else {
            qsizetype j = i + 1;
            while (j < n && j - i <= kLongestName && isAsciiAlnum(text[j]))
                ++j;
            const QStringView run = text.mid(i + 1, j - i - 1);
            if (!run.isEmpty() && j < n && text[j] == u';') {
                // One character longer than run, so that the ';' is part of the name looked up.
                chars = charactersForName(text.mid(i + 1, j - i));
                if (!chars.isNull())
                    length = j + 1 - i;
            }
            if (!length && !run.isEmpty() && (j >= n || text[j] != u'=')) {
                // Only the legacy names are in the table without their ';'.
                chars = charactersForName(run);
                if (!chars.isNull())
                    length = j - i;
            }
        }
        if (!length)
            continue;
        out.append(text.mid(copied, i - copied));
        out.append(chars);
        ++count;
        copied = i + length;
        // The loop's ++i then lands just after the reference. Replaced characters are not read
        // again, so "&amp;lt;" becomes "&lt;" and not "<".
        i = copied - 1;
    }
    if (converted)
        *converted = count;
    // Nothing has been appended to out at this point, so the source itself is the result.
    if (count == 0)
        return text.toString();
    out.append(text.mid(copied));
    return out;
}

QString CharactersToEntities(QStringView text, const EntityOptions &options, const CodePage *page,
                             qsizetype *converted)
{
    qsizetype count = 0;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        char32_t cp = c.unicode();
        qsizetype width = 1;
        // A valid pair is handled as one code point and gives one reference: D83D DE00 becomes
        // 128512, not two numbers.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text[i + 1]);
            width = 2;
        }
        bool keep;
        if (cp < 0x80)
            keep = options.leaveAscii || !(cp == '&' || cp == '<' || cp == '>' || cp == '"');
        else if (cp <= 0x9F || QChar::isSurrogate(cp))
            keep = true;
        else
            keep = options.leaveEncodable && page && width == 1 && page->encodeChar(c) >= 0;
        if (keep) {
            out.append(text.mid(i, width));
        } else {
            out += QLatin1Char('&');
            if (const char *name = nameForChar(cp)) {
                // Nothing is added after the name, so the table must supply it with its ';'.
                out += QLatin1String(name);
            } else {
                out += QLatin1Char('#');
                out += QString::number(quint32(cp));
                out += QLatin1Char(';');
            }
            ++count;
        }
        // Steps over the low half of a pair, which would otherwise be read again as a lone
        // surrogate and copied to the output.
        i += width - 1;
    }
    if (converted)
        *converted = count;
    return out;
}

} // namespace htmlentities
