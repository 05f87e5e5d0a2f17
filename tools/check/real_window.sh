#!/usr/bin/env bash
# Starts the game in a real window under Xvfb, clicks the title with the X server's own pointer
# once it waits for the tap, checks from the log that the next scene loaded (a new player's first
# tap starts the tutorial's battle, anyone else's the lobby), then closes the window as a
# window manager would and expects an orderly exit. Skips when Xvfb or xdotool is missing.
# Usage: tools/check/real_window.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="$1/coilbreak"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "real window: skipped (no Xvfb or xdotool)"; exit 0
fi

# Any point of the title takes the tap: the centre of the 1440 x 3040 canvas.
canvas_x=720 canvas_y=1520
source "$here/removed_at_exit.sh"
data="$(mktemp -d)" log="$data/logs/coilbreak.log"
# The X server and the game, started in the background, are stopped at the exit before the folder goes.
removed_at_exit "$data"
source "$here/x_server.sh"
start_x_server "$data" || { echo "real window: no X server started"; exit 1; }
# A real window: whatever video driver the caller chose for headless runs does not apply here.
unset SDL_VIDEODRIVER
export DISPLAY="$display" SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$here/lsan_window.supp"

fail() {
    echo "real window: $1"
    [[ -f "$log" ]] && tail -n 20 "$log"
    tail -n 60 "$data/stdout.txt"
    exit 1
}
wait_for_log() {  # TEXT [TENTHS]
    for _ in $(seq "${2:-100}"); do grep -q "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
    return 1
}

"$game" --data "$data" >"$data/stdout.txt" 2>&1 &
game_pid=$!
wait_for_log "Title: waiting for the tap" 300 || fail "the title did not get to its tap"
# Looked for in short tries, not waited for in one search: a stop's exit runs only once what the
# shell waits on has ended.
window=""
for _ in $(seq 200); do
    window="$(xdotool search --onlyvisible --name Coilbreak 2>/dev/null | head -n 1)" || true
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r px py < <(python3 -c "
w, h = $WIDTH, $HEIGHT
s = min(w / 1440, h / 3040)
ax, ay = (w - round(1440 * s)) // 2, (h - round(3040 * s)) // 2
print(int(ax + $canvas_x * s), int(ay + (3040 - $canvas_y) * s))")
# The window may still be settling on a busy machine: a click that came too early is tried again.
clicked=""
for _ in 1 2 3 4 5; do
    xdotool mousemove --window "$window" "$px" "$py" click 1
    wait_for_log "Scene: \(Lobby\|Game\)Scene loaded" 50 && { clicked=1; break; }
done
[[ -n "$clicked" ]] || fail "clicks at $px $py did not take the title on"

python3 "$here/close_window.py" "$window"
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "closing the window did not end the game"
status=0; wait "$game_pid" || status=$?
((status == 0)) || fail "the game ended with status $status after its window was closed"
echo "real window: 1 passed, 0 failed"
