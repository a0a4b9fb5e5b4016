#!/bin/sh
# Installs clang 14 and its libFuzzer and sanitizer runtimes from Debian (as root or via sudo).
set -eu
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
if command -v clang++-14 >/dev/null 2>&1 \
  && ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "clang-14 and libFuzzer are installed"
  exit 0
fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends clang-14 libclang-rt-14-dev
