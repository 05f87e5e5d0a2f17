#!/usr/bin/env bash
# Builds the fuzz targets in the sanitize build and runs each for a while.
# Usage: tools/fuzz.sh [SECONDS] [TARGET[:FAMILY]...]   default: 60 seconds, every target under
# tests/fuzz, and each family of the two targets that take one: family_request_fuzz (a family of the
# local server, its file under src/localserver/families/) and reply_record_fuzz (the client's reply
# records, tests/fuzz/reply_record_fuzz.cpp). CB_FUZZ_LANES runs that many at once (1).
# Each run keeps its corpus in build/sanitize/fuzz/<target>[-<family>]/; a finding is written next
# to it as crash-*, leak-* or timeout-*, and the script ends non-zero. tests/fuzz/<target>.dict,
# where there is one, gives the fuzzer words to combine; a server family's run adds the member
# names its files use. ./test --sanitize builds without the targets, and the targets leave what it
# builds as it is. summary.txt there keeps a line a run: target, family, seconds, runs, findings.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
(($#)) && shift
lanes="${CB_FUZZ_LANES:-1}"
runs=("$@")
if ((${#runs[@]} == 0)); then
    for src in "$root"/tests/fuzz/*_fuzz.cpp; do runs+=("$(basename "$src" .cpp)"); done
fi
targets=()
for run in "${runs[@]}"; do targets+=("${run%%:*}"); done
mapfile -t targets < <(printf '%s\n' "${targets[@]}" | sort -u)
"$root/tools/setup.sh" sanitize "${targets[@]}"
build="$root/build/sanitize"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# The families of a target that takes them: the server's as the target lists them, the replies'
# as the guild's, the duel mode's and all the others.
families_of() {
    case "$1" in
        family_request_fuzz) CB_FUZZ_FAMILY=list "$build/$1" 2>/dev/null ;;
        reply_record_fuzz) printf '%s\n' Guild Vanguard '!Guild,Vanguard' ;;
    esac
}
expanded=()
for run in "${runs[@]}"; do
    if [[ "$run" != *:* ]] && families=$(families_of "$run") && [[ -n "$families" ]]; then
        while read -r family; do expanded+=("$run:$family"); done <<<"$families"
    else
        expanded+=("$run")
    fi
done

# Words for a server family: its paths and the member names in its file and the header beside it.
family_words() {
    local family="$1" sources=("$root/src/localserver/families/$1".*)
    [[ "$family" == guild_* ]] && sources+=("$root/src/localserver/families/guild_store.h")
    grep -ohE '"[A-Za-z_/][A-Za-z0-9_/]{1,40}"' "${sources[@]}" | sort -u
}

# One run: TARGET[:FAMILY]. Ends non-zero on a finding.
fuzz_one() {
    local run="$1" target="${1%%:*}" family=""
    [[ "$run" == *:* ]] && family="${run#*:}"
    local name="$target${family:+-${family//[!A-Za-z0-9_]/_}}"
    local dir="$build/fuzz/$name" dict="$root/tests/fuzz/$target.dict"
    mkdir -p "$dir/corpus"
    local options=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1)
    if [[ "$target" == family_request_fuzz ]]; then
        { [[ -f "$dict" ]] && cat "$dict"; family_words "$family"; } >"$dir/words.dict"
        dict="$dir/words.dict"
        # A first input for each path: an empty body from the first account.
        for ((i = 0; i < 64; ++i)); do printf "\\x00\\x$(printf %02x "$i"){}\n" >"$dir/corpus/seed-$i"; done
    fi
    [[ -f "$dict" ]] && options+=(-dict="$dict")
    local status=0
    (cd "$dir" && CB_FUZZ_FAMILY="$family" nice "$build/$target" "${options[@]}" corpus >"$dir/log.txt" 2>&1) ||
        status=$?
    local count findings
    count=$(grep -oE '^stat::number_of_executed_units: [0-9]+' "$dir/log.txt" | grep -oE '[0-9]+$' || echo 0)
    findings=$(find "$dir" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 \
        -name 'timeout-*' | wc -l)
    printf '%s\t%s\t%s\t%s\t%s\n' "$target" "${family:--}" "$seconds" "$count" "$findings" >>"$build/fuzz/summary.txt"
    echo "== $name ($seconds s): $count runs, $findings findings"
    if ((status != 0)); then
        tail -n 40 "$dir/log.txt"
        return 1
    fi
}

mkdir -p "$build/fuzz"
failed=()
running=0
declare -A names=()
for run in "${expanded[@]}"; do
    if ((running >= lanes)); then
        wait -n -p done_pid || failed+=("${names[$done_pid]}")
        running=$((running - 1))
    fi
    fuzz_one "$run" &
    names[$!]="$run"
    running=$((running + 1))
done
while ((running > 0)); do
    wait -n -p done_pid || failed+=("${names[$done_pid]}")
    running=$((running - 1))
done
((${#failed[@]} == 0)) || { echo "findings: ${failed[*]}"; exit 1; }
echo "no findings"
