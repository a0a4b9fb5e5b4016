#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, offscreen GUI and real-window checks).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd "${BUILD_DIR:-build}"
ctest --output-on-failure -j"$(nproc)" "$@"
