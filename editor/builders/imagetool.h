#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

/** What the image tool computes: the img tag, the picture's size, its file filter. */
namespace imagetool {

/** The tag from the four fields, verbatim. */
QString imgTag(const QString &path, const QString &width, const QString &height,
               const QString &alt);

/** The picture's size in pixels, or an invalid size when the file is no picture Qt reads. */
QSize pictureSize(const QString &path);

/** The open dialog's choices: all pictures (preselected), bitmaps, JPEGs, GIFs. */
QStringList pictureFilters();

/** The further kinds of picture the dialog offers after those: PNG, JPEG (*.jpeg), WebP
 *  and SVG, measured through Qt's image format plugins. */
QStringList addedPictureFilters();

} // namespace imagetool
