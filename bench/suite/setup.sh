#!/bin/sh
# Installs the two editors the suite benchmark compares against, from Debian's packages,
# the X tools it drives them with, the headers bench_suite_xprobe builds against (DAMAGE
# for repaints, XTEST for keys and clicks) and perf for looking into a slow figure.
# Run as root, or as a user with sudo.
set -e
PKGS="featherpad geany xvfb xdotool x11-utils libxdamage-dev libxtst-dev linux-perf"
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
