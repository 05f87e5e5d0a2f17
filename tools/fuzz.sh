#!/usr/bin/env bash
# Builds the fuzz targets in the sanitize build and runs each for a while.
# Usage: tools/fuzz.sh [SECONDS] [TARGET...]   default: 60 seconds, every target under tests/fuzz.
# Each target keeps its corpus in build/sanitize/fuzz/<target>/; a finding is written next to it
# as crash-*, leak-* or timeout-*, and the script ends non-zero. tests/fuzz/<target>.dict, where
# there is one, gives the fuzzer words to combine. ./test --sanitize builds without the targets,
# and the targets leave what it builds as it is.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
(($#)) && shift
targets=("$@")
if ((${#targets[@]} == 0)); then
    for src in "$root"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
"$root/tools/setup.sh" sanitize "${targets[@]}"
build="$root/build/sanitize"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
failed=()
for target in "${targets[@]}"; do
    dir="$build/fuzz/$target"
    mkdir -p "$dir/corpus"
    dict="$root/tests/fuzz/$target.dict"
    options=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1)
    [[ -f "$dict" ]] && options+=(-dict="$dict")
    echo "== $target ($seconds s)"
    if ! (cd "$dir" && "$build/$target" "${options[@]}" corpus >"$dir/log.txt" 2>&1); then
        failed+=("$target")
        tail -n 40 "$dir/log.txt"
    fi
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)|cov: " "$dir/log.txt" | tail -n 3 || true
done
((${#failed[@]} == 0)) || { echo "findings: ${failed[*]}"; exit 1; }
echo "no findings"
