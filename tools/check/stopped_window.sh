#!/usr/bin/env bash
# A run stopped while the real-window check waits for the game's window leaves nothing of the
# check: a shell runs tools/check/real_window.sh through ./test's `bounded` with a stand-in game that
# reaches the title's tap but opens no window, and is sent a TERM once the game has started. Within
# three seconds the shell must have ended, the game and the X server must be gone and the check's
# folder removed. Skips where the check itself would (no Xvfb or xdotool).
# Usage: tools/check/stopped_window.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "stopped window: skipped (no Xvfb or xdotool)"; exit 0
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$root/tools/check/left_running.sh"
mkdir "$scratch/build" "$scratch/tmp"
export game_started="$scratch/started"
cat >"$scratch/build/coilbreak" <<'GAME'
#!/usr/bin/env bash
mkdir -p "$2/logs"
echo "Title: waiting for the tap" >"$2/logs/coilbreak.log"
echo "$$ $(pgrep -P "$PPID" -x Xvfb)" >"$game_started"
exec sleep 30
GAME
chmod +x "$scratch/build/coilbreak"

TMPDIR="$scratch/tmp" bash -c '
    set -euo pipefail
    source "$1"
    bounded "$2" "$3"' _ "$root/tools/check/bounded.sh" "$root/tools/check/real_window.sh" \
    "$scratch/build" >"$scratch/output" 2>&1 &
shell=$!
# The X server takes a few seconds to start on a busy machine.
for _ in $(seq 150); do
    [[ -s "$game_started" ]] && break
    sleep 0.1
done
if [[ ! -s "$game_started" ]]; then
    kill -TERM "$shell" 2>/dev/null || true
    wait "$shell" 2>/dev/null || true
    echo "the stand-in game never started: $(<"$scratch/output")"
    exit 1
fi
read -r game x_server <"$game_started"
echo "$game" >"$scratch/game"
echo "$x_server" >"$scratch/x_server"
if [[ -z "$x_server" ]]; then
    kill -TERM "$shell"; wait "$shell" 2>/dev/null || true
    echo "the stand-in game found no X server beside it"
    exit 1
fi
kill -TERM "$shell"
SECONDS=0
wait "$shell" 2>/dev/null || true
ended=$SECONDS
for _ in $(seq 30); do
    [[ -z "$(ls -A "$scratch/tmp")" ]] && ! still_running "$scratch/x_server" && break
    sleep 0.1
done
if ((ended >= 3)); then
    echo "the stopped check's shell took $ended s to end"
    exit 1
fi
if left_running "$scratch/game"; then
    echo "the game went on after the check was stopped"
    exit 1
fi
if left_running "$scratch/x_server"; then
    echo "the X server went on after the check was stopped"
    exit 1
fi
if [[ -n "$(ls -A "$scratch/tmp")" ]]; then
    echo "the stopped check left its folder: $(cd "$scratch/tmp" && find . -printf '%P ')"
    exit 1
fi
echo "a run stopped while the real-window check waits for its window leaves nothing of it"
