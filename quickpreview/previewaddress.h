#pragma once

#include <QString>
#include <QUrl>

/**
 * Where the helper's browser finds the preview and the page's own files. The page is
 * shown under an address of its own scheme that stands for the preview file placed in
 * the document's folder, so relative names resolve as they would beside the document;
 * every other address of the scheme names a file inside that folder, or nothing.
 */
namespace previewaddress {

/** The scheme the preview is served under. */
inline constexpr char kScheme[] = "tagloom-preview";

/** The page's address: the preview file's name in the document's folder, or at the root
 *  when there is no folder (its relative files then name nothing). */
QUrl pageUrl(const QString &previewFile, const QString &baseFolder);

/** The path of a regular file inside folder that path names, or empty: a path that
 *  leaves the folder ("..", or a link anywhere on its way that points out of it), a
 *  missing file, a folder or a device. */
QString fileInside(const QString &folder, const QString &path);

/** The file an address of the scheme stands for: the preview file for the page's
 *  address, else a file inside the folder (see fileInside), else empty. */
QString fileFor(const QUrl &address, const QString &previewFile, const QString &baseFolder);

} // namespace previewaddress
