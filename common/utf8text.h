#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace utf8text {
/** UTF-8 to UTF-16 keeping every character. QString::fromUtf8 drops a U+FEFF at the start
 *  of its input, which would shift every offset after it by one. */
QString decode(QByteArrayView utf8);
inline QString decode(const char *utf8, qsizetype size)
{
    return decode(QByteArrayView(utf8, size));
}

/** A byte that continues a multi-byte sequence (10xxxxxx). */
constexpr bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

/** One decoded sequence: its code point and its length in bytes (0: not valid UTF-8). */
struct Step {
    char32_t code = 0;
    int length = 0;
    constexpr bool valid() const { return length != 0; }
};

/**
 * Decodes the one sequence that begins at p, of which avail bytes (at least one) may be
 * read. Strict: a stray continuation byte, the bytes C0, C1 and F5 to FF, overlong forms,
 * surrogates (U+D800 to U+DFFF), code points past U+10FFFF and a sequence cut short by
 * avail are not valid. Always inlined: the byte loops of the search and the conversion
 * run through it for every character.
 */
Q_ALWAYS_INLINE Step step(const unsigned char *p, qsizetype avail)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return {c, 1};
    if (c < 0xC2)
        return {}; // a continuation byte, or the lead of an overlong two-byte form
    if (c < 0xE0) {
        if (avail < 2 || !isContinuation(p[1]))
            return {};
        return {(char32_t(c & 0x1F) << 6) | char32_t(p[1] & 0x3F), 2};
    }
    if (c < 0xF0) {
        if (avail < 3 || !isContinuation(p[1]) || !isContinuation(p[2]))
            return {};
        const char32_t cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6)
                          | char32_t(p[2] & 0x3F);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
            return {};
        return {cp, 3};
    }
    if (c > 0xF4 || avail < 4 || !isContinuation(p[1]) || !isContinuation(p[2])
        || !isContinuation(p[3]))
        return {};
    const char32_t cp = (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12)
                      | (char32_t(p[2] & 0x3F) << 6) | char32_t(p[3] & 0x3F);
    if (cp < 0x10000 || cp > 0x10FFFF)
        return {};
    return {cp, 4};
}

/** The offset of the first byte where no valid sequence begins, or -1 when all of utf8 is
 *  valid UTF-8 by the rules of step(). */
qsizetype firstInvalid(QByteArrayView utf8);
inline bool isValid(QByteArrayView utf8)
{
    return firstInvalid(utf8) < 0;
}
} // namespace utf8text
