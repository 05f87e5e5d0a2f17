#!/usr/bin/env bash
# Real-window checks run at once each get an X server of their own: four servers are started at
# once as the check starts its own, each with a screen of its own width, and each display must be
# a different one and show its own server's screen. With a display number picked as the first
# that looked free, several took one number, and all but one found another's server there.
# Skips where the check itself would (no Xvfb or xdotool).
# Usage: tools/check/own_display.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "own display: skipped (no Xvfb or xdotool)"; exit 0
fi
source "$here/x_server.sh"
scratch="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; wait || true; rm -rf "$scratch"' EXIT
servers=4
for run in $(seq "$servers"); do
    mkdir "$scratch/$run"
    (
        trap 'kill "${x_server:-}" 2>/dev/null || true; wait || true' EXIT
        X_SCREEN="$((100 + run))x100x24" start_x_server "$scratch/$run" || exit 1
        DISPLAY="$display" xdotool getdisplaygeometry >"$scratch/$run/geometry" 2>&1 || true
        echo "$display" >"$scratch/$run/taken"
        # Each server stays up until all have been looked at: one that ended frees its display.
        for _ in $(seq 100); do [[ -e "$scratch/looked" ]] && break; sleep 0.1; done
    ) &
done
for run in $(seq "$servers"); do
    for _ in $(seq 100); do [[ -s "$scratch/$run/taken" ]] && break; sleep 0.1; done
done
touch "$scratch/looked"
wait || true
failed=0
for run in $(seq "$servers"); do
    taken="$(cat "$scratch/$run/taken" 2>/dev/null || echo none)"
    shown="$(cat "$scratch/$run/geometry" 2>/dev/null || true)"
    if [[ "$shown" != "$((100 + run)) 100" ]]; then
        echo "server $run of $servers at once, on display $taken, showed \"$shown\", not its own screen"
        failed=1
    fi
done
if [[ "$(cat "$scratch"/*/taken 2>/dev/null | sort | uniq -d)" ]]; then
    echo "two servers at once took one display: $(cat "$scratch"/*/taken | tr '\n' ' ')"
    failed=1
fi
((failed == 0)) && echo "$servers X servers started at once each took a display of their own"
exit "$failed"
