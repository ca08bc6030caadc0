#!/bin/sh
# Prints the project's files, one a line, relative to its top: the ones git
# tracks, or outside a git checkout all of the tree but the build folders
# and the npm packages. Shared by scripts/format.sh and scripts/shellcheck.sh.
#   scripts/project_files.sh
set -eu
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files
else
    find . -path ./.git -prune -o -path './build*' -prune -o -path ./node_modules -prune -o -type f -print |
        sed 's|^\./||'
fi
