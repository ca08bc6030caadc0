#!/bin/bash
# shellcheck source-path=SCRIPTDIR
# What the real window costs: start-up time until the first prompt is on
# view, processor use while the game waits and while it steers, with the
# X server's share beside it, peak resident memory.
#   bench/measure_window.sh [BUILD_DIR] [RUNS]
# Runs the game in a private X server, as tests/window/run.sh does; prints
# the figures, fails only when the game cannot be played. The way the
# window is drawn follows IRRGARTEN_RENDER (cpu, gpu; unset: the game's
# own choice).
set -u
# shellcheck source=../tests/window/lib.sh
. "$(dirname "$0")/../tests/window/lib.sh"

runs=${2:-5}
window_setup "${1:-build}" || exit 1
current=measure

quit_game() { close_window && wait_game_end; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# "GAME SERVER": shares of one core of the game and of the X server over
# the same SECONDS.
shares_over() {
    local seconds=$1 hz game0 server0 game1 server1
    hz=$(getconf CLK_TCK)
    game0=$(cpu_ticks "$game_pid") && server0=$(cpu_ticks "$xvfb_pid") || return 1
    sleep "$seconds"
    game1=$(cpu_ticks "$game_pid") && server1=$(cpu_ticks "$xvfb_pid") || return 1
    awk -v g=$((game1 - game0)) -v x=$((server1 - server0)) -v hz="$hz" -v s="$seconds" \
        'BEGIN { printf "%.2f %.2f", 100 * g / hz / s, 100 * x / hz / s }'
}

long=10  # seconds of the two long measurements

# --- start-up ---
: >"$work/startup"
for run in $(seq "$runs"); do
    start_game "startup-$run" || exit 1
    read -r _ mapped lit _ <"$work/startup-$run.launch"
    echo "$mapped $lit" >>"$work/startup"
    quit_game || exit 1
done
mapped_median=$(awk '{ print $1 }' "$work/startup" | median)
lit_median=$(awk '{ print $2 }' "$work/startup" | median)
lit_worst=$(awk '{ print $2 }' "$work/startup" | sort -n | tail -n 1)

# --- waiting, keyboard chosen ---
start_game idle || exit 1
read -r idle_prompt idle_prompt_server <<<"$(shares_over "$long")"
idle_dialogue=$idle_prompt
answer_lines "$maze_answers"
record maze "$maze_answers" "space" || exit 1
wait_picture idle-map "$(recorded_text_screen maze '^┌')" || exit 1
idle_map=$(idle_percent "$game_pid" 3)
keys space
wait_picture idle-walk "$(recorded_frame maze)" || exit 1
idle_walk=$(idle_percent "$game_pid" 3)
keys Up Up Left Up Right
peak_keyboard=$(resident_peak_kb "$game_pid")
keys Escape
wait_game_end || exit 1

# --- the stick attached: the map's wait for button A, then steering ---
record calibration "$joystick_answers" "space" || exit 1
start_stick_game stick || exit 1
idle_dialogue_stick=$(idle_percent "$game_pid" 3)
answer_lines "$joystick_answers"
wait_colour stick-map ffff55 0.02 || exit 1  # the yellow route arrows of its map
idle_map_stick=$(idle_percent "$game_pid" 3)
nudge=press_a
wait_picture stick-calibration "$(recorded_frame calibration)" || exit 1
nudge=press_b
wait_colour stick-walk 5555ff 10 || exit 1
nudge=""
stick axis 0 12000 200
sleep 1
read -r frames_cpu frames_server <<<"$(shares_over "$long")"
peak_stick=$(resident_peak_kb "$game_pid")
keys Escape
wait_game_end || exit 1
exec 7>&-

drawn_by=${IRRGARTEN_RENDER:-its own choice}
cat <<EOF
irrgarten in a 1280x1024 X server ($runs start-ups), drawn by: $drawn_by
  at the first prompt, cursor blinking ($long s): game $idle_prompt %, X server $idle_prompt_server % of one core
  steering with the stick ($long s):         game $frames_cpu %, X server $frames_server % of one core
  window mapped after (median)            $mapped_median ms
  first prompt on view after (median)     $lit_median ms   (worst $lit_worst ms; aim < 150 ms)
  processor while waiting, keyboard chosen:
    at the dialogue                       $idle_dialogue % of one core
    at the map                            $idle_map % of one core
    in the walk, for the next key         $idle_walk % of one core
  processor with the stick attached (SDL polls it):
    at the dialogue                       $idle_dialogue_stick % of one core
    at the map, waiting for button A      $idle_map_stick % of one core
    steering (frames as fast as shown)    $frames_cpu % of one core
  peak resident memory (VmHWM):
    keyboard game                         $peak_keyboard kB   (aim < 40 MB)
    stick game, steering                  $peak_stick kB
EOF
