#!/usr/bin/env bash
# Plays every tests/scenarios/<feature>/*.play script through the driver, several at once: each run
# has a data folder of its own and its local server listens on a free port, so runs never meet.
# Usage: tools/run_scenarios.sh BUILD_DIR [FILTER]
# CB_SCENARIO_JOBS sets how many play at once (default: CB_JOBS, else the number of cores), never
# more than the free memory holds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1" filter="${2:-}"
driver="$build/coilbreak-drive"
jobs="${CB_SCENARIO_JOBS:-${CB_JOBS:-$(nproc)}}"
# No more runs at once than memory holds: a sanitized run of a battle grows to about 2 GB.
run_mb=1280
[[ "$build" == *sanitize* ]] && run_mb=2560
available_mb=$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo 2>/dev/null || echo 0)
if ((available_mb > 0)); then
    fits=$((available_mb / run_mb))
    ((fits < 1)) && fits=1
    ((jobs > fits)) && jobs=$fits
fi
mapfile -t scripts < <(find "$root/tests/scenarios" -name '*.play' 2>/dev/null | sort)
((${#scripts[@]})) || exit 0
[[ -x "$driver" ]] || { echo "scenarios: $driver is missing"; exit 1; }

chosen=()
for script in "${scripts[@]}"; do
    name="${script#"$root/tests/scenarios/"}"
    [[ -n "$filter" && ! "$name" =~ $filter ]] && continue
    chosen+=("$name")
done
((${#chosen[@]})) || { echo "scenarios: 0 passed, 0 failed"; exit 0; }

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

# The verdict of one script: "passed SECONDS" or "failed SECONDS" (failed when it left none).
verdict_of() {
    local file="$results/${1//\//__}.verdict"
    if [[ -f "$file" ]]; then cat "$file"; else echo "failed 0"; fi
}

# One script: its log and verdict go to files named after it, so output of parallel runs never mixes.
play_one() {
    local name="$1" key data started
    key="${name//\//__}"
    data="$(mktemp -d)"
    started=$SECONDS
    if "$driver" --data "$data" "$root/tests/scenarios/$name" >"$results/$key.log" 2>&1; then
        echo "passed $((SECONDS - started))" >"$results/$key.verdict"
    else
        echo "failed $((SECONDS - started))" >"$results/$key.verdict"
    fi
    rm -rf "$data"
}
export -f play_one
export root driver results

printf '%s\n' "${chosen[@]}" | xargs -P "$jobs" -I{} bash -c 'play_one "$1"' _ {}

passed=0 failed=0
for name in "${chosen[@]}"; do
    read -r verdict seconds < <(verdict_of "$name")
    if [[ "$verdict" == passed ]]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED scenario $name (${seconds} s)"; tail -n 30 "$results/${name//\//__}.log" 2>/dev/null || true
    fi
done
# The slowest scripts, to keep the whole run short. sed reads the whole list: head would leave
# early, and sort, still writing, would end the run with a broken pipe.
for name in "${chosen[@]}"; do
    read -r _ seconds < <(verdict_of "$name")
    echo "$seconds $name"
done | sort -rn | sed -n '1,5{s/^/slowest: /; s/ \([^ ]*\)$/ s \1/; p}'
echo "scenarios: $passed passed, $failed failed"
((failed == 0))
