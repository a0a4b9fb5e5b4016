#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/** Helpers shared by the tests. */
namespace testenv {

/** Points XDG_CONFIG_HOME at a folder "config" inside dir, so settings never touch the
 *  user's own; call from initTestCase() and keep dir alive while the test runs. */
void isolateSettings(const QTemporaryDir &dir);

QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);

/** The folder the built programs and their data are in. */
QString binDir();

} // namespace testenv
