#pragma once

#include <QString>
#include <QStringList>

/**
 * Where the suite's read-only data lives (charsets/, codes/): beside the executable in
 * the build tree (and in an install that keeps the old shape), else in
 * <prefix>/share/tagloom, found from the executable's own folder, so that an install
 * under /usr, /usr/local or ~/.local finds its data without a path built in.
 */
namespace datadir {

/** The folder of data `name` for a program in appDir; appDir/name when no candidate
 *  exists (the caller then reads nothing, as before). */
QString dataDir(const QString &name, const QString &appDir);
/** dataDir() for the running program (QCoreApplication::applicationDirPath()). */
QString dataDir(const QString &name);
/** The places dataDir() looks, in order. */
QStringList candidates(const QString &name, const QString &appDir);

/** The user's own data `name`: $XDG_DATA_HOME/tagloom/name (~/.local/share/tagloom/name
 *  when the variable is unset or not absolute). The folder need not exist. */
QString userDataDir(const QString &name);

} // namespace datadir
