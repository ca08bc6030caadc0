#!/bin/sh
# Which folder of the sources may include which: the game's layers and the
# machine see nothing of the rooms beside the machine nor of any host, the
# display sees only the machine, and only hosts see a host.
#   tests/include_rules.sh SRC
set -eu
src=$1
failed=0

# forbid FOLDER WHAT...: no file under SRC/FOLDER includes a header of WHAT.
forbid() {
    folder=$1
    shift
    for what in "$@"; do
        found=$(grep -rn --include='*.h' --include='*.cpp' "^#include \"$what/" "$src/$folder" || true)
        if [ -n "$found" ]; then
            echo "$folder may not include $what/:"
            echo "$found"
            failed=1
        fi
    done
}

for layer in app controls view map maze machine; do
    forbid "$layer" display demo options host
done
forbid display demo options host app controls view map maze
forbid demo host
forbid options host display demo
# The layers beneath the game's top look only downwards.
forbid maze app map view controls
forbid map app view controls
forbid view app map controls
forbid controls app map
forbid machine app map view controls maze

exit "$failed"
