#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every C++ source of the tree; exits non-zero on any
# finding. Uses the tidy preset's compile commands (build-tidy/), generating only the moc
# files the sources need, so nothing is compiled. Extra arguments go to run-clang-tidy
# (e.g. a regex naming the files to check).
set -euo pipefail
cd "$(dirname "$0")/.."
RUN_CLANG_TIDY=${RUN_CLANG_TIDY:-$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)}
CLANG_TIDY=${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy || true)}
if [ -z "$RUN_CLANG_TIDY" ] || [ -z "$CLANG_TIDY" ]; then
  echo "tidy.sh: clang-tidy not found (Debian: clang-tidy)" >&2
  exit 2
fi
JOBS=${JOBS:-$(nproc)}
cmake --preset tidy >/dev/null
cmake --build --preset tidy -j"$JOBS" >/dev/null
# Sources of the tree only: not moc's generated files in the build folder.
filter=${1:-"^$PWD/(common|editor|quickpreview|swatchly|glyphbox|stylewright|snipforge|leanpage|tests|bench)/"}
log=build-tidy/tidy.log
# The compile commands are GCC's; flags clang does not know are not findings.
"$RUN_CLANG_TIDY" -quiet -p build-tidy -clang-tidy-binary "$CLANG_TIDY" -j "$JOBS" \
  -extra-arg=-Wno-unknown-warning-option "$filter" >"$log" 2>&1 || true
# A header's finding is reported once per file that includes it: count each once.
found=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*: (warning|error): ' | sort -u || true)
if [ -n "$found" ]; then
  printf '%s\n' "$found"
  echo "clang-tidy: $(printf '%s\n' "$found" | wc -l) findings (full output: $log)"
  exit 1
fi
echo "clang-tidy: no findings"
