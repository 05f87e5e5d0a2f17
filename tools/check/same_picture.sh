#!/usr/bin/env bash
# Plays one script twice on fresh data folders and compares every picture it took byte for byte:
# one seed and one script must give one run, wherever the heap puts things. Where the build has the
# falling heap (tools/check/falling_heap.c) the second run allocates from it, so that an order that
# follows addresses shows as a picture that differs.
# Usage: tools/check/same_picture.sh BUILD_DIR [SCRIPT]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
driver="$1/coilbreak-drive"
script="${2:-$root/tests/scenarios/engine/gallery_pages.play}"
heap="$1/libcb_falling_heap.so"
second_heap=()
[[ -f "$heap" ]] && second_heap=(env "LD_PRELOAD=$heap")
source "$root/tools/check/removed_at_exit.sh"
work="$(mktemp -d)"
removed_at_exit "$work"
for run in 1 2; do
    heap_of_run=()
    ((run == 2)) && heap_of_run=("${second_heap[@]}")
    if ! "${heap_of_run[@]}" "$driver" --seed 7 --data "$work/data$run" --shots "$work/shots$run" "$script" >"$work/log$run" 2>&1; then
        echo "same picture: run $run failed"; tail -n 20 "$work/log$run"; exit 1
    fi
done
# A second run that was not on the falling heap throughout would pass however the game orders things:
# the heap tells when it stood in for each of the engine's two block calls (by their names, which a
# rename or a hidden symbol would leave in order) and when it left blocks to glibc.
if ((${#second_heap[@]})); then
    if ! grep -q "^falling heap: standing in for the engine's TakeBlock" "$work/log2" ||
        ! grep -q "^falling heap: standing in for the engine's GiveBlock" "$work/log2" ||
        grep -q "^falling heap: region\|cannot be preloaded" "$work/log2"; then
        echo "same picture: run 2 was not on the falling heap throughout"; grep -i "falling heap\|preload" "$work/log2"
        exit 1
    fi
fi
shots=("$work"/shots1/*.png)
[[ -e "${shots[0]}" ]] || { echo "same picture: the script took no picture"; exit 1; }
differ=0
for shot in "${shots[@]}"; do
    name="$(basename "$shot")"
    if ! cmp -s "$shot" "$work/shots2/$name"; then
        echo "same picture: $name differs between two runs"; differ=$((differ + 1))
    fi
done
echo "same picture: $((${#shots[@]} - differ)) passed, $differ failed"
((differ == 0))
