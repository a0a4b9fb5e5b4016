#!/usr/bin/env bash
# Installs what the suite needs on Debian 12 (as root, or through sudo), once.
set -euo pipefail
PACKAGES=(g++ cmake ninja-build pkg-config python3
  qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev qt6-webengine-dev libgl-dev
  qt6-image-formats-plugins libqt6svg6
  xvfb xdotool xclip imagemagick x11-utils fonts-dejavu-core fonts-wine xauth dpkg-dev file libxcb1-dev
  clang-14 libclang-rt-14-dev desktop-file-utils appstream man-db
  clang-format clang-tidy
  qt6-l10n-tools qt6-translations-l10n
  libtidy-dev libhunspell-dev hunspell-ru hunspell-en-us libuchardet-dev
  tesseract-ocr tesseract-ocr-eng)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
