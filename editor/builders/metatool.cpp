/*
 * Joins its three arguments unchanged into one meta tag; the starting text is a bare tag without
 * attributes.
 */
#include "metatool.h"

namespace metatool {

QString metaTag(const QString &attribute, const QString &value, const QString &content)
{
    return QStringLiteral("<meta ") + attribute + QStringLiteral("=\"") + value
         + QStringLiteral("\" content=\"") + content + QStringLiteral("\">");
}

QString initialResult()
{
    return QStringLiteral("<meta>");
}

} // namespace metatool
