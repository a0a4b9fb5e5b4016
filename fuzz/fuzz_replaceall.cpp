// Replace All over arbitrary bytes taken as the text field's UTF-8: the byte route gives,
// byte for byte, what the QString route over the decoded text gives, with the same count,
// and the ASCII and two-byte routes, where they take the input, give the same again, as
// does the route that hands its result on in pieces.
//
// Input: one byte n, then n bytes of search text, one byte m, m bytes of replacement (both
// decoded as UTF-8), then the text; a selector bit picks a Turkish or an English locale.
#include "search/textsearch.h"
#include "common/piecesink.h"
#include "common/utf8text.h"
#include "fuzzcheck.h"

#include <QLocale>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto *p = reinterpret_cast<const char *>(data);
    qsizetype at = 0;
    const auto take = [&](qsizetype limit) {
        if (at >= qsizetype(size))
            return QByteArray();
        const qsizetype n = qMin<qsizetype>(static_cast<unsigned char>(p[at]) % limit,
                                            qsizetype(size) - at - 1);
        const QByteArray out(p + at + 1, n);
        at += n + 1;
        return out;
    };
    const QByteArray whatBytes = take(9);
    const QByteArray withBytes = take(9);
    const bool turkish = !whatBytes.isEmpty() && (whatBytes.front() & 0x40);
    const QString what = utf8text::decode(whatBytes);
    const QString with = utf8text::decode(withBytes);
    const QByteArray text = at < qsizetype(size) ? QByteArray(p + at, qsizetype(size) - at)
                                                 : QByteArray();
    const QLocale locale(turkish ? QLocale::Turkish : QLocale::English);

    // Nothing to look for gives the bytes back as they are, whatever they are.
    if (what.isEmpty()) {
        FUZZ_CHECK(textsearch::ReplaceAllUtf8(text, what, with, locale) == text);
        return 0;
    }
    qsizetype textHits = -1;
    const QByteArray expected =
        textsearch::ReplaceAllText(utf8text::decode(text), what, with, locale, &textHits).toUtf8();
    qsizetype hits = -1;
    FUZZ_CHECK(textsearch::ReplaceAllUtf8(text, what, with, locale, &hits) == expected);
    FUZZ_CHECK(hits == textHits);
    // In pieces: the same bytes, and nothing at all without an occurrence.
    QByteArray joined;
    PieceSink pieces([&joined](QByteArrayView piece) { joined += piece; });
    FUZZ_CHECK(textsearch::ReplaceAllUtf8Into(text, what, with, locale, pieces) == textHits);
    FUZZ_CHECK(joined == (textHits > 0 ? expected : QByteArray()));
    qsizetype fastHits = -1;
    if (const auto fast = textsearch::ReplaceAllAsciiFolded(text, what, with, locale, &fastHits)) {
        FUZZ_CHECK(*fast == expected);
        FUZZ_CHECK(fastHits == textHits);
        FUZZ_CHECK(utf8text::isValid(text));
    }
    qsizetype pairHits = -1;
    if (const auto fast = textsearch::ReplaceAllTwoByteFolded(text, what, with, locale,
                                                              &pairHits)) {
        FUZZ_CHECK(*fast == expected);
        FUZZ_CHECK(pairHits == textHits);
        FUZZ_CHECK(utf8text::isValid(text));
    }
    return 0;
}
