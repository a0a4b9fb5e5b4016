#!/bin/sh
# Regenerates the interface catalogues translations/<program>_ru.ts from the sources: one
# per program from the program's folder (the editor's also from quickpreview/, which shares
# its catalogue), and common_ru.ts from common/, which every program loads beside its own. New messages come in unfinished; messages
# that left the sources are dropped. Run from anywhere; LUPDATE overrides the tool.
set -eu
cd "$(dirname "$0")/.."
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}

update() {
    ts=$1
    shift
    "$LUPDATE" -locations none -no-obsolete -recursive "$@" -ts "$ts"
}

update translations/common_ru.ts common
update translations/tagloom_ru.ts editor quickpreview
for program in swatchly glyphbox stylewright snipforge leanpage; do
    update "translations/${program}_ru.ts" "$program"
done
