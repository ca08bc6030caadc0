#!/bin/sh
# The README's pictures and the software centre's screenshots, made by
# irrgarten-shot from games with a frozen clock, so that the same source
# always gives the same pictures. They are enlarged by whole numbers,
# every dot a block, to be seen at the size people look at them: frames
# three times (960 x 600), text screens twice (1440 x 800).
#   scripts/screenshots.sh [BUILD_DIR]
# BUILD_DIR (build/ when not given) is a configured build folder;
# irrgarten-shot is built in it first. The pictures go into docs/.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target irrgarten-shot >/dev/null
shot=$build/irrgarten-shot
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clock=45296

record() {  # record NAME ANSWERS KEYS ENLARGE
    "$shot" --clock "$clock" --answers "$2" --keys "$3" --enlarge "$4" --out "$work/$1" >/dev/null
}

# The last recorded text screen whose characters match PATTERN.
last_text() {  # last_text NAME PATTERN
    text=$(grep -l -- "$2" "$work/$1"/*.txt | sort | tail -n 1)
    echo "${text%.txt}.png"
}

# The last recorded graphics frame (a picture without a text beside it).
last_frame() {  # last_frame NAME
    printf '%s\n' "$work/$1"/*.png | sort -r | {
        while IFS= read -r picture; do
            [ -e "${picture%.png}.txt" ] || { echo "$picture"; exit 0; }
        done
        exit 1
    }
}

take() {  # take PICTURE NAME
    cp "$1" "docs/$2"
    echo "docs/$2: $(file -b "docs/$2" | cut -d, -f2 | tr -d ' ')"
}

record map 19,12,.6,t space 2
take "$(last_text map '^┌')" map.png
record view 19,12,.6,t space 3
take "$(last_frame view)" view.png
# Stepped back out through the entrance: its word over the view.
record entrance 19,12,.6,t "space down*8" 3
take "$(last_frame entrance)" entrance.png
record calibration 19,12,.6,j space 3
take "$(last_frame calibration)" calibration.png
# The largest maze, its map in 80 x 50 cells.
record large 39,24,.6,t "" 2
take "$(last_text large '^┌')" map-large.png
