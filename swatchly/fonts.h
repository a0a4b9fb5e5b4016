#pragma once

#include <QFont>

namespace swatchlyfonts {
/** A named face at a point size, falling back to the nearest one when it is missing. */
inline QFont named(const QString &family, qreal points, QFont::StyleHint hint, bool bold = false)
{
    QFont f(family);
    f.setStyleHint(hint);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
inline QFont tahoma(qreal points, bool bold = false)
{
    return named(QStringLiteral("Tahoma"), points, QFont::SansSerif, bold);
}
} // namespace swatchlyfonts
