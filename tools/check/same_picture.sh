#!/usr/bin/env bash
# Plays one script twice on fresh data folders and compares every picture it took byte for byte:
# one seed and one script must give one run.
# Usage: tools/check/same_picture.sh BUILD_DIR [SCRIPT]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
driver="$1/coilbreak-drive"
script="${2:-$root/tests/scenarios/engine/gallery_pages.play}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
    if ! "$driver" --seed 7 --data "$work/data$run" --shots "$work/shots$run" "$script" >"$work/log$run" 2>&1; then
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
