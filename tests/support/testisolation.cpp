// Linked as an object file into every test program (tagloom_add_qtest), so the linker
// cannot drop it: before main() and so before any test code, Qt's standard folders move
// into its test area. A test that forgets testenv::isolateSettings() then reads and writes
// $HOME/.qttest, never the user's own settings.
#include "support/testenv.h"

#include <QDir>
#include <QFile>

namespace {
const bool kTestModeApplied = [] {
    testenv::applyTestMode();
    // Run by hand, outside the homes ctest makes: the editors a test makes keep their
    // recovery journals under $HOME/.qttest too, never where the user's editor finds them.
    if (qEnvironmentVariableIsEmpty("TAGLOOM_TEST_HOME"))
        qputenv("XDG_STATE_HOME",
                QFile::encodeName(QDir::homePath() + QStringLiteral("/.qttest/state")));
    return true;
}();
} // namespace
