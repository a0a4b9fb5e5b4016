/*
 * Steers where settings go and judges whether a path belongs to the tests, using environment
 * variables and Qt's process-wide test mode. isolateSettings() must set both variables before
 * applyTestMode() compares them, and isScratchPath() depends on the mode that results.
 */
#include "testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace testenv {

namespace {

// The settings folder isolateSettings() chose, for this process and the test programs it
// starts: the only XDG_CONFIG_HOME that test mode gives way to.
constexpr char kChosenConfig[] = "TAGLOOM_TEST_CONFIG_HOME";

// The path with every link in its existing part resolved, "." and ".." gone.
QString resolved(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    // canonicalFilePath() is empty for a missing file, so missing names move to rest first: with
    // only /tmp present, /tmp/a/b leaves /tmp and /a/b.
    while (!QFileInfo::exists(existing)) {
        const int cut = existing.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0)
            return QDir::cleanPath(path);
        rest = existing.mid(cut) + rest;
        existing = existing.left(cut);
    }
    return QFileInfo(existing).canonicalFilePath() + rest;
}

bool inside(const QString &path, const QString &folder)
{
    // An unset TAGLOOM_TEST_HOME arrives here empty and must match nothing.
    if (folder.isEmpty())
        return false;
    const QString base = resolved(folder);
    // The added slash keeps /tmpx out of /tmp, and the folder itself does not count. The caller
    // must pass path already resolved.
    return base != QLatin1String("/") && path.startsWith(base + QLatin1Char('/'));
}

} // namespace

void isolateSettings(const QTemporaryDir &dir)
{
    const QString config = dir.path() + QStringLiteral("/config");
    QDir().mkpath(config);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv(kChosenConfig, QFile::encodeName(config));
    applyTestMode();
}

void applyTestMode()
{
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // Two unset variables would compare equal, so the empty check keeps test mode on then.
    const bool chosen = !config.isEmpty() && config == qgetenv(kChosenConfig);
    QStandardPaths::setTestModeEnabled(!chosen);
}

bool isScratchPath(const QString &path)
{
    const QString p = resolved(path);
    if (inside(p, QDir::tempPath()) || inside(p, qEnvironmentVariable("TAGLOOM_TEST_HOME")))
        return true;
    return QStandardPaths::isTestModeEnabled()
        && inside(p, QDir::homePath() + QStringLiteral("/.qttest"));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure.
    return f.write(bytes) == bytes.size();
}

QString binDir()
{
    const QByteArray env = qgetenv("TAGLOOM_BIN_DIR");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(env);
}

} // namespace testenv
