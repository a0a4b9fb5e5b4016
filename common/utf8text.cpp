/*
 * Converts UTF-8 to UTF-16 keeping a leading U+FEFF, and finds invalid input by walking it one
 * step() at a time.
 */
#include "utf8text.h"

#include <QStringDecoder>

#include <cstring>

namespace utf8text {

QString decode(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return QString();
    // Stateless makes a sequence cut short at the end an error at once instead of waiting for more
    // input.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom
                                                       | QStringConverter::Flag::Stateless);
    return decoder.decode(utf8);
}

qsizetype firstInvalid(QByteArrayView utf8)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII, the bulk of a page, eight bytes at a time.
        if (p[i] < 0x80 && i + 8 <= n) {
            // The copy avoids an unaligned read; the mask tests the top bit of all eight bytes
            // together.
            quint64 w;
            std::memcpy(&w, p + i, 8);
            if ((w & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const Step s = step(p + i, n - i);
        if (!s.valid())
            return i;
        i += s.length;
    }
    return -1;
}

} // namespace utf8text
