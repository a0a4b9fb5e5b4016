/*
 * Finds a data folder by trying three places relative to the executable and taking the first that
 * is a folder, or the first candidate when none is, and builds the user's own folder from the
 * environment.
 */
#include "datadir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace datadir {

QStringList candidates(const QString &name, const QString &appDir)
{
    // For appDir /usr/bin and name codes, the second place is /usr/share/tagloom/codes, since
    // cleanPath() resolves the "..".
    const QDir dir(appDir);
    // <prefix>/lib/tagloom/<program> and <prefix>/bin/<program> both reach <prefix>/share.
    return {QDir::cleanPath(dir.filePath(name)),
            QDir::cleanPath(dir.filePath(QStringLiteral("../share/tagloom/") + name)),
            QDir::cleanPath(dir.filePath(QStringLiteral("../../share/tagloom/") + name))};
}

QString dataDir(const QString &name, const QString &appDir)
{
    const QStringList places = candidates(name, appDir);
    for (const QString &p : places) {
        if (QFileInfo(p).isDir())
            return p;
    }
    return places.constFirst();
}

QString dataDir(const QString &name)
{
    return dataDir(name, QCoreApplication::applicationDirPath());
}

QString userDataDir(const QString &name)
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/tagloom/") + name);
}

} // namespace datadir
