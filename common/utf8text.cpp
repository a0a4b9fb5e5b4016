#include "utf8text.h"

#include <QStringDecoder>

namespace utf8text {

QString decode(QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return QString();
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(utf8);
}

} // namespace utf8text
