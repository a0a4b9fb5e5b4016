#!/usr/bin/env bash
# A short fuzz run for CI: every fuzz target for about 10 seconds (FUZZ_SECONDS to change),
# built with clang, libFuzzer, ASan and UBSan in build-fuzz/. Fails when a target does not
# build or finds something; the findings are in build-fuzz/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec fuzz/run.sh "${FUZZ_SECONDS:-10}"
