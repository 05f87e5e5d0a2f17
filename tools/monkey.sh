#!/usr/bin/env bash
# Long monkey runs under the sanitizers: random touches from a new, an early and a late account.
# Usage: tools/monkey.sh [TOUCHES] [FIRST_SEED] [ROUNDS]   default: 3000 touches, seed 1, one round.
# A round plays one run of TOUCHES from each account, each with the next seed. Each run keeps its
# script, log and data folder in build/sanitize/monkey/<kind>-<seed>/; summary.txt there gets a
# line a run. The script ends non-zero when a run failed; replay one with its seed and script.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
touches="${1:-3000}"
seed="${2:-1}"
rounds="${3:-1}"
"$root/tools/setup.sh" sanitize coilbreak-drive
build="$root/build/sanitize"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
declare -A first_line=([new]="start tutorial" [early]="account early" [late]="account late")
failed=()
for ((round = 0; round < rounds; ++round)); do
    for kind in new early late; do
        dir="$build/monkey/$kind-$seed"
        rm -rf "$dir"
        mkdir -p "$dir"
        printf '%s\nmonkey %s\n' "${first_line[$kind]}" "$touches" >"$dir/run.play"
        start=$SECONDS
        if "$build/coilbreak-drive" --data "$dir/data" --seed "$seed" "$dir/run.play" >"$dir/log.txt" 2>&1; then
            result="passed"
        else
            result="failed: $(grep -m1 -o 'touch [0-9]*:.*' "$dir/log.txt" || tail -n 1 "$dir/log.txt")"
            failed+=("$kind-$seed")
        fi
        echo "$kind seed $seed, $touches touches, $((SECONDS - start)) s: $result" | tee -a "$build/monkey/summary.txt"
        seed=$((seed + 1))
    done
done
((${#failed[@]} == 0)) || { echo "failed: ${failed[*]}"; exit 1; }
