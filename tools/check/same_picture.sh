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
if [[ -f "$heap" ]]; then
    # It stands in for the engine's own blocks by their names: renamed, they would stay in order.
    for call in _ZN6engine6detail9TakeBlockEmm _ZN6engine6detail9GiveBlockEPvmm; do
        grep -qa "$call" "$1/libcb_all.so" ||
            { echo "same picture: the engine has no $call for the falling heap to stand in for"; exit 1; }
    done
    second_heap=(env "LD_PRELOAD=$heap")
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
    heap_of_run=()
    ((run == 2)) && heap_of_run=("${second_heap[@]}")
    if ! "${heap_of_run[@]}" "$driver" --seed 7 --data "$work/data$run" --shots "$work/shots$run" "$script" >"$work/log$run" 2>&1; then
        echo "same picture: run $run failed"; tail -n 20 "$work/log$run"; exit 1
    fi
done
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
