#!/usr/bin/env bash
# Renders each program's SVG icon into the hicolor PNG sizes and writes the Qt resource
# file that compiles them into the programs. Run by hand after changing an SVG and commit
# the results, so that building needs no SVG converter (Debian: librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sizes=(16 32 48 64 128 256)
programs=(tagloom swatchly glyphbox stylewright snipforge leanpage)
qrc="$here/icons.qrc"
{
  echo '<!DOCTYPE RCC><RCC version="1.0">'
  echo '<qresource prefix="/icons">'
  for s in "${sizes[@]}"; do
    mkdir -p "$here/hicolor/${s}x${s}/apps"
    for p in "${programs[@]}"; do
      rsvg-convert -w "$s" -h "$s" -o "$here/hicolor/${s}x${s}/apps/$p.png" "$here/$p.svg"
      echo "  <file alias=\"${s}x${s}/apps/$p.png\">hicolor/${s}x${s}/apps/$p.png</file>"
    done
  done
  echo '</qresource>'
  echo '</RCC>'
} > "$qrc"
