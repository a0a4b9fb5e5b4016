#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/** Helpers shared by the tests. */
namespace testenv {

/** Points XDG_CONFIG_HOME at a folder "config" inside dir, so settings never touch the
 *  user's own; call from initTestCase() and keep dir alive while the test runs. Qt's test
 *  mode would hide that folder behind its own, so this process (and a run of a test
 *  program it starts with the same XDG_CONFIG_HOME) leaves test mode for it. */
void isolateSettings(const QTemporaryDir &dir);

/** Switches QStandardPaths' test mode on, unless XDG_CONFIG_HOME is the folder that
 *  isolateSettings() chose. Every test program runs this before its first line of test
 *  code (testisolation.cpp), so a test that forgets isolateSettings() reads and writes
 *  $HOME/.qttest instead of the user's own folders. */
void applyTestMode();

/** Whether path lies inside a place made for tests: the temporary folder, the folder
 *  CTest gives each test (TAGLOOM_TEST_HOME), or Qt's test area while test mode is on.
 *  Links are followed, so a link in a scratch folder to a real file does not pass. */
bool isScratchPath(const QString &path);

QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);

/** The folder the built programs and their data are in. */
QString binDir();

} // namespace testenv
