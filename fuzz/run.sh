#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan in a build folder of their
# own and runs each for a bounded time on a copy of its seed corpus in fuzz/corpus/<target>.
#   fuzz/run.sh [seconds]   time per target (default: FUZZ_SECONDS, else 60)
#   FUZZ_BUILD_DIR build folder (default build-fuzz beside fuzz/)
#   FUZZ_TARGETS   targets to run (default: every fuzz/fuzz_<name>.cpp)
# Findings (crash-*, leak-*, timeout-*, oom-*) land in $FUZZ_BUILD_DIR/artifacts/<target>/;
# the script exits 1 when any target found something.
set -uo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(dirname "$HERE")"
SECONDS_PER_TARGET=${1:-${FUZZ_SECONDS:-60}}
case "$SECONDS_PER_TARGET" in
  '' | *[!0-9]*) echo "usage: $0 [seconds per target]" >&2; exit 2 ;;
esac
BUILD_DIR=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
all_targets=""
for src in "$HERE"/fuzz_*.cpp; do
  name=$(basename "$src" .cpp)
  all_targets="$all_targets ${name#fuzz_}"
done
TARGETS=${FUZZ_TARGETS:-$all_targets}

if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "clang++-14 is missing: run fuzz/setup.sh first" >&2
  exit 2
fi
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAGLOOM_BUILD_FUZZ=ON -DTAGLOOM_BUILD_TESTS=OFF || exit 2
fi
# Every target is built, or none is run: a target that fails to build is a failure.
targets=()
for t in $TARGETS; do targets+=("fuzz_$t"); done
cmake --build "$BUILD_DIR" -j"${FUZZ_JOBS:-4}" --target "${targets[@]}" || exit 2

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
unset TAGLOOM_CODEPAGE
export QT_QPA_PLATFORM=offscreen

status=0
for t in $TARGETS; do
  exe="$BUILD_DIR/fuzz/fuzz_$t"
  work="$BUILD_DIR/corpus/$t"
  artifacts="$BUILD_DIR/artifacts/$t"
  mkdir -p "$work" "$artifacts"
  # The kept seeds stay small: the fuzzer grows a copy of them.
  cp -n "$HERE/corpus/$t"/* "$work"/ 2>/dev/null || true
  dict=()
  [ -f "$HERE/$t.dict" ] && dict=(-dict="$HERE/$t.dict")
  echo "== fuzz_$t for ${SECONDS_PER_TARGET}s"
  start=$(date +%s)
  "$exe" "$work" "${dict[@]}" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
    -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" >"$BUILD_DIR/fuzz_$t.log" 2>&1
  rc=$?
  end=$(date +%s)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD_DIR/fuzz_$t.log" | grep -o '[0-9]*$')
  found=$(ls "$artifacts" 2>/dev/null | wc -l)
  echo "   exit $rc, $((end - start))s, ${runs:-?} runs, $found finding(s); log: $BUILD_DIR/fuzz_$t.log"
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    grep -m1 -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|==[0-9]+== ?ERROR' \
      "$BUILD_DIR/fuzz_$t.log" || true
  fi
done
exit $status
