#!/usr/bin/env bash
# Long monkey runs under the sanitizers: random touches from a new, an early and a late account.
# Usage: tools/monkey.sh [TOUCHES] [FIRST_SEED] [ROUNDS]   default: 3000 touches, seed 1, one round.
# A round plays one run of TOUCHES from each account at once, each with the next seed. Each run keeps its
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
# One run: its summary line, and a file named failed beside it when it failed.
run() {
    local kind="$1" seed="$2" dir="$build/monkey/$1-$2"
    rm -rf "$dir"
    mkdir -p "$dir"
    printf '%s\nmonkey %s\n' "${first_line[$kind]}" "$touches" >"$dir/run.play"
    local start=$SECONDS result="passed"
    if ! nice -n 10 "$build/coilbreak-drive" --data "$dir/data" --seed "$seed" "$dir/run.play" >"$dir/log.txt" 2>&1; then
        result="failed: $(grep -m1 -o 'touch [0-9]*:.*' "$dir/log.txt" || tail -n 1 "$dir/log.txt")"
        touch "$dir/failed"
    fi
    echo "$kind seed $seed, $touches touches, $((SECONDS - start)) s: $result" | tee -a "$build/monkey/summary.txt"
}
# The three accounts of a round play at once, each on a core of its own.
failed=()
for ((round = 0; round < rounds; ++round)); do
    kinds=(new early late)
    for i in 0 1 2; do run "${kinds[$i]}" $((seed + i)) & done
    wait
    for i in 0 1 2; do
        [[ -e "$build/monkey/${kinds[$i]}-$((seed + i))/failed" ]] && failed+=("${kinds[$i]}-$((seed + i))")
    done
    seed=$((seed + 3))
done
((${#failed[@]} == 0)) || { echo "failed: ${failed[*]}"; exit 1; }
