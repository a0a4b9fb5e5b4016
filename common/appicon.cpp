/*
 * Collects the PNG resources that exist for a name into one QIcon, and sets it application-wide
 * only if at least one size was found.
 */
#include "appicon.h"

#include <QFile>
#include <QGuiApplication>

namespace appicon {

QIcon icon(const QString &name)
{
    QIcon result;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(name);
        if (QFile::exists(file))
            result.addFile(file, QSize(size, size));
    }
    return result;
}

void apply(const QString &name)
{
    const QIcon i = icon(name);
    if (!i.isNull())
        QGuiApplication::setWindowIcon(i);
}

} // namespace appicon
