#pragma once

#include <QString>

/** The meta tool's result: one meta tag from the attribute kind and the two values. */
namespace metatool {

QString metaTag(const QString &attribute, const QString &value, const QString &content);
/** The result box's text before the first rebuild. */
QString initialResult();

} // namespace metatool
