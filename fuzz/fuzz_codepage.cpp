// Every code page: any bytes decode to one character each (and straight to UTF-8 to the
// same text) and encode back to the same bytes; any UTF-16 text encodes with '?' exactly where the page has no byte, and the
// first such place is reported.
#include "common/codepage.h"
#include "fuzzcheck.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    if (size / 2)
        std::memcpy(text.data(), data, (size / 2) * 2);

    for (const QString &name : CodePage::knownNames()) {
        const CodePage *page = CodePage::byName(name);
        FUZZ_CHECK(page);

        const QString decoded = page->decode(bytes);
        FUZZ_CHECK(decoded.size() == bytes.size());
        FUZZ_CHECK(page->decodeToUtf8(bytes) == decoded.toUtf8());
        qsizetype bad = 7;
        const QByteArray back = page->encode(decoded, &bad);
        FUZZ_CHECK(bad == -1);
        FUZZ_CHECK(back == bytes);
        FUZZ_CHECK(page->canEncode(decoded));

        qsizetype first = 7;
        const QByteArray encoded = page->encode(text, &first);
        FUZZ_CHECK(encoded.size() == text.size());
        qsizetype expectFirst = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int b = page->encodeChar(text.at(i));
            if (b < 0) {
                if (expectFirst < 0)
                    expectFirst = i;
                FUZZ_CHECK(encoded.at(i) == '?');
            } else {
                FUZZ_CHECK(b >= 0 && b <= 255);
                FUZZ_CHECK(static_cast<unsigned char>(encoded.at(i)) == b);
                FUZZ_CHECK(page->decodeByte(static_cast<unsigned char>(b)) == text.at(i));
            }
        }
        FUZZ_CHECK(first == expectFirst);
        FUZZ_CHECK(page->canEncode(text) == (expectFirst < 0));
    }
    // A TAGLOOM_CODEPAGE value of any bytes picks a page and never fails.
    QString warning;
    const CodePage &chosen = CodePage::fromSetting(bytes, &warning);
    FUZZ_CHECK(!chosen.name().isEmpty());
    return 0;
}
