#!/usr/bin/env bash
# Checks that every tracked C++ file follows .clang-format (default), or applies it (--fix).
# Generated tables are left as their generator writes them.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format || true)}
if [ -z "$CLANG_FORMAT" ]; then
  echo "format.sh: clang-format not found (Debian: clang-format)" >&2
  exit 2
fi
mode=check
case "${1:-}" in
  --fix) mode=fix ;;
  --check|"") ;;
  *) echo "usage: scripts/format.sh [--check|--fix]" >&2; exit 2 ;;
esac
files=()
while IFS= read -r -d '' f; do
  case "$f" in
    build/*|build-*/*) continue ;;
    third_party/*) continue ;;  # others' code, kept as its authors format it
    common/codepagetables.cpp) continue ;;  # written by scripts/gen_codepages.py
    editor/assist/htmltables.cpp) continue ;;  # written by scripts/gen_htmltables.py
  esac
  files+=("$f")
done < <(git ls-files -z -- '*.cpp' '*.h')
if [ "$mode" = fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" "$CLANG_FORMAT" -i --style=file
  exit 0
fi
# --dry-run --Werror prints each deviation and fails; the summary names the files.
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$(nproc)" sh -c \
  '"$0" --dry-run --Werror --style=file "$1" 2>/dev/null >/dev/null || echo "$1"' "$CLANG_FORMAT" | sort)
if [ -n "$bad" ]; then
  echo "These files differ from .clang-format (scripts/format.sh --fix rewrites them):"
  printf '  %s\n' $bad
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
