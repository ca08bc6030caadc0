#!/bin/sh
# Checks every shell script of the project at warning level with the
# Debian package shellcheck: the .sh files, which include the ones only
# ever sourced, and every other file that starts with a sh or bash line.
# Sourced files are followed from the scripts that source them.
#   scripts/shellcheck.sh
set -eu
cd "$(dirname "$0")/.."

if ! command -v shellcheck >/dev/null 2>&1; then
    echo "irrgarten shellcheck: shellcheck is missing (Debian package shellcheck)" >&2
    exit 1
fi
files=$(scripts/project_files.sh)
scripts=$(printf '%s\n' "$files" | while read -r file; do
    case "$file" in
    tests/fuzz/corpus/*) ;;
    *.sh) echo "$file" ;;
    *)
        if head -n 1 "$file" 2>/dev/null | grep -Eq '^#! *(/usr)?/bin/(env +)?(ba)?sh\b'; then
            echo "$file"
        fi
        ;;
    esac
done)
# shellcheck disable=SC2086
shellcheck -x -S warning $scripts
