#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, offscreen GUI and real-window checks); then
# builds the asan preset and runs every test but the real-window checks under
# AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes every target for a few
# seconds; then checks the formatting.
#   TAGLOOM_CHECK_ASAN=0    skips the sanitizer build and run
#   TAGLOOM_CHECK_FUZZ=0    skips the short fuzz run (scripts/fuzz-ci.sh)
#   TAGLOOM_CHECK_FORMAT=0  skips the format check (scripts/format.sh)
# Arguments go to the first ctest (e.g. -L e2e). clang-tidy is not run here: it would take
# about as long again as all the rest; scripts/tidy.sh runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
scripts/setup.sh
scripts/build.sh
(cd "${BUILD_DIR:-build}" && ctest --output-on-failure -j"$JOBS" "$@")

if [ "${TAGLOOM_CHECK_ASAN:-1}" != 0 ]; then
  echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
  if [ ! -f build-asan/build.ninja ]; then
    cmake --preset asan
  fi
  cmake --build --preset asan -j"$JOBS"
  ctest --preset asan -j"$JOBS"
fi

if [ "${TAGLOOM_CHECK_FUZZ:-1}" != 0 ]; then
  echo "== Short fuzz run (build-fuzz/)"
  FUZZ_JOBS="$JOBS" scripts/fuzz-ci.sh
fi

if [ "${TAGLOOM_CHECK_FORMAT:-1}" != 0 ]; then
  echo "== Format check"
  scripts/format.sh
fi
