#pragma once

#include <QByteArrayView>
#include <QString>

namespace utf8text {
/** UTF-8 to UTF-16 keeping every character. QString::fromUtf8 drops a U+FEFF at the start
 *  of its input, which would shift every offset after it by one. */
QString decode(QByteArrayView utf8);
inline QString decode(const char *utf8, qsizetype size)
{
    return decode(QByteArrayView(utf8, size));
}
} // namespace utf8text
