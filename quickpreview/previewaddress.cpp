/*
 * Maps addresses of the preview scheme to files on disk. fileFor compares an address's path with
 * the one pageUrl builds: a match gives the preview file, and any other path goes to fileInside,
 * which checks it against the folder. An empty string means refusal throughout.
 */
#include "previewaddress.h"

#include <QDir>
#include <QFileInfo>

namespace previewaddress {

namespace {
/** folder as a prefix of the paths inside it: "/a/b/" ("/" for the root). */
QString asPrefix(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
} // namespace

QUrl pageUrl(const QString &previewFile, const QString &baseFolder)
{
    const QString name = QFileInfo(previewFile).fileName();
    QUrl url;
    url.setScheme(QLatin1String(kScheme));
    url.setPath(baseFolder.isEmpty() ? QLatin1Char('/') + name
                                     : asPrefix(QDir::cleanPath(baseFolder)) + name);
    return url;
}

QString fileInside(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || !folder.startsWith(QLatin1Char('/'))
        || !path.startsWith(QLatin1Char('/')))
        return QString();
    // Named inside the folder, and still inside it once every link is followed.
    const QString clean = QDir::cleanPath(path);
    // The prefix's closing slash matters: for folder "/a/b", "/a/bc/x" is refused, and so is
    // "/a/b/../c", already cleaned to "/a/c".
    if (!clean.startsWith(asPrefix(QDir::cleanPath(folder))))
        return QString();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QFileInfo target(clean);
    QString real = target.canonicalFilePath();
    // canonicalFilePath is empty for a missing file or a dangling link. An empty realFolder must
    // stop here, since asPrefix would make it "/", which every absolute path starts with.
    if (realFolder.isEmpty() || real.isEmpty() || !real.startsWith(asPrefix(realFolder)))
        return QString();
    if (!QFileInfo(real).isFile())
        return QString();
    return real;
}

QString fileFor(const QUrl &address, const QString &previewFile, const QString &baseFolder)
{
    if (address.scheme() != QLatin1String(kScheme) || !address.host().isEmpty())
        return QString();
    const QString path = address.path();
    // Tested before the folder, so the page wins over a file of the same name there.
    if (path == pageUrl(previewFile, baseFolder).path())
        return previewFile;
    return fileInside(baseFolder, path);
}

} // namespace previewaddress
