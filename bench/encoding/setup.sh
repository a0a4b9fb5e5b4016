#!/bin/sh
# Installs what bench_encoding compares against (uchardet) and what
# scripts/gen_encodingstats.py trains on (fortunes and manual pages in Russian,
# Bulgarian and Ukrainian), from Debian's packages. Run as root, or as a user with sudo.
set -e
PKGS="libuchardet-dev uchardet fortunes-ru fortunes-bg manpages-uk hunspell-ru hunspell-uk hunspell-bg"
missing=""
for p in $PKGS; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -z "$missing" ]; then
    echo "setup: everything is installed"
    exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "setup: need root or sudo to install:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# shellcheck disable=SC2086
$SUDO apt-get install -y --no-install-recommends $missing
