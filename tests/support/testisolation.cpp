// Linked as an object file into every test program (tagloom_add_qtest), so the linker
// cannot drop it: before main() and so before any test code, Qt's standard folders move
// into its test area. A test that forgets testenv::isolateSettings() then reads and writes
// $HOME/.qttest, never the user's own settings.
#include "support/testenv.h"

namespace {
const bool kTestModeApplied = [] {
    testenv::applyTestMode();
    return true;
}();
} // namespace
