#!/bin/sh
# Lays out every C and C++ source and header of the project as .clang-format
# says (clang-format 14, Debian package clang-format); with --check it only
# names the files and lines that differ, and fails if there are any.
#   scripts/format.sh [--check]
# The files are the ones git tracks, or outside a git checkout all of the
# tree but the build folders; the glyph table is made in the build folder
# and the fuzz corpus holds inputs, not sources, so neither is touched.
set -eu
cd "$(dirname "$0")/.."

case "${1:-}" in
"") check=false ;;
--check) check=true ;;
*)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac
if ! command -v clang-format >/dev/null 2>&1; then
    echo "irrgarten format: clang-format is missing (Debian package clang-format)" >&2
    exit 1
fi

files=$(scripts/project_files.sh)
sources=$(printf '%s\n' "$files" | grep -E '\.(c|cc|cpp|h|hpp)$' | grep -v '^tests/fuzz/corpus/' || true)
[ -n "$sources" ] || exit 0
if ! $check; then
    printf '%s\n' "$sources" | xargs clang-format --style=file -i
elif ! printf '%s\n' "$sources" | xargs clang-format --style=file --dry-run --Werror; then
    echo "irrgarten format: the places above are not laid out as .clang-format says (scripts/format.sh does it)" >&2
    exit 1
fi
