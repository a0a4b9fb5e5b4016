/*
 * Formats img tags, measures picture files and lists the open dialog's file filters.
 */
#include "imagetool.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

namespace imagetool {

QString imgTag(const QString &path, const QString &width, const QString &height, const QString &alt)
{
    return QStringLiteral("<img src=\"") + path + QStringLiteral("\" width=\"") + width
         + QStringLiteral("\" height=\"") + height + QStringLiteral("\" alt=\"") + alt
         + QStringLiteral("\">");
}

// Reads the size without decoding the picture where the format allows, and decodes it only when
// that fails. A photo stored 4000 x 3000 with a quarter-turn flag gives 4000 x 3000.
QSize pictureSize(const QString &path)
{
    if (path.isEmpty())
        return QSize();
    QImageReader reader(path);
    // The picture at its natural size: no orientation from its metadata.
    reader.setAutoTransform(false);
    QSize size = reader.size();
    if (!size.isValid()) {
        // Some readers only know the size once they have read the picture.
        const QImage image = reader.read();
        if (!image.isNull())
            size = image.size();
    }
    // A failure ends in the same invalid size, -1 x -1, which callers can test with isValid().
    return size.isValid() ? size : QSize();
}

QStringList pictureFilters()
{
    // translate() is used because a free function has no tr(); the context and the texts are the
    // lookup keys, so changing either loses the translation.
    return {QCoreApplication::translate("frmDurAviriTool", "All picture files (*.bmp *.jpg *.gif)"),
            QCoreApplication::translate("frmDurAviriTool", "Bitmaps (*.bmp)"),
            QCoreApplication::translate("frmDurAviriTool", "JPEGs (*.jpg)"),
            QCoreApplication::translate("frmDurAviriTool", "GIFs (*.gif)")};
}

QStringList addedPictureFilters()
{
    return {QCoreApplication::translate("frmDurAviriTool", "PNG pictures (*.png)"),
            QCoreApplication::translate("frmDurAviriTool", "JPEG pictures (*.jpeg)"),
            QCoreApplication::translate("frmDurAviriTool", "WebP pictures (*.webp)"),
            QCoreApplication::translate("frmDurAviriTool", "SVG pictures (*.svg)")};
}

} // namespace imagetool
