#!/usr/bin/env bash
# Plays every tests/scenarios/<feature>/*.play script through the driver, several at once: each run
# has a data folder of its own and its local server listens on a free port, so runs never meet.
# Usage: tools/run_scenarios.sh BUILD_DIR [FILTER]
# CB_SCENARIO_JOBS sets how many play at once (default: CB_JOBS, else the number of cores), never
# more than the free memory holds. A script still playing after CB_SCENARIO_SECONDS (default
# below) is stopped and fails by its name, so that one that hangs cannot stall the run. With
# CB_MONKEY_REACH naming a file, the screens that the monkey steps reached are written there.
# CB_SCENARIO_LANGUAGES lists the languages each script plays in (default: English alone); a run in
# another language is named "LANG:feature/script.play", and the scripts of
# tools/check/english_scripts.txt play in English alone.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1" filter="${2:-}"
driver="$build/coilbreak-drive"
jobs="${CB_SCENARIO_JOBS:-${CB_JOBS:-$(nproc)}}"
# No more runs at once than memory holds: a sanitized run of a battle grows to about 2 GB.
run_mb=1280
[[ "$build" == *sanitize* ]] && run_mb=2560
# The slowest script takes 13 to 42 s in the dev build, on a quiet and a busy machine, and about
# 18 s sanitized.
limit="${CB_SCENARIO_SECONDS:-300}"
available_mb=$(awk '/^MemAvailable:/ {print int($2 / 1024)}' /proc/meminfo 2>/dev/null || echo 0)
if ((available_mb > 0)); then
    fits=$((available_mb / run_mb))
    ((fits < 1)) && fits=1
    ((jobs > fits)) && jobs=$fits
fi
mapfile -t scripts < <(find "$root/tests/scenarios" -name '*.play' 2>/dev/null | sort)
((${#scripts[@]})) || exit 0
[[ -x "$driver" ]] || { echo "scenarios: $driver is missing"; exit 1; }

# The scripts that hold in English alone, each with why; a name there that no script has fails.
declare -A english_only=()
while read -r name _; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    [[ -f "$root/tests/scenarios/$name" ]] || { echo "scenarios: tools/check/english_scripts.txt names $name, which no script is"; exit 1; }
    english_only["$name"]=1
done <"$root/tools/check/english_scripts.txt"

# The shots' faults kept open (tools/driver/open_looks.h): each names a script and a shot it takes.
while read -r name shot _; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    name="${name#*:}"
    [[ "$name" == "*" ]] && continue
    [[ -f "$root/tests/scenarios/$name" ]] || { echo "scenarios: tools/check/open_looks.txt names $name, which no script is"; exit 1; }
    [[ "$shot" == "*" ]] || grep -qE "^[[:space:]]*shot $shot[[:space:]]*\$" "$root/tests/scenarios/$name" ||
        { echo "scenarios: tools/check/open_looks.txt names the shot $shot, which $name does not take"; exit 1; }
done <"$root/tools/check/open_looks.txt"

read -r -a languages <<<"${CB_SCENARIO_LANGUAGES:-en}"
chosen=()
for language in "${languages[@]}"; do
    for script in "${scripts[@]}"; do
        name="${script#"$root/tests/scenarios/"}"
        [[ -n "$filter" && ! "$name" =~ $filter ]] && continue
        if [[ "$language" != en ]]; then
            [[ -n "${english_only[$name]:-}" ]] && continue
            name="$language:$name"
        fi
        chosen+=("$name")
    done
done
((${#chosen[@]})) || { echo "scenarios: 0 passed, 0 failed"; exit 0; }

source "$root/tools/check/removed_at_exit.sh"
results="$(mktemp -d)"
removed_at_exit "$results"

# The verdict of one script: "passed SECONDS", "failed SECONDS" (also when it left none) or
# "stopped SECONDS", when it was still playing at the limit.
verdict_of() {
    local file="$results/${1//\//__}.verdict"
    if [[ -f "$file" ]]; then cat "$file"; else echo "failed 0"; fi
}

# One script: its log and verdict go to files named after it, so output of parallel runs never mixes.
play_one() {
    local name="$1" key data started code=0 verdict=failed seconds script="$1" lang=()
    if [[ "$name" == *:* ]]; then
        script="${name#*:}"
        lang=(--lang "${name%%:*}")
    fi
    key="${name//\//__}"
    data="$(mktemp -d)"
    # A stop ends the shell once the driver has, so that nothing it writes as it quits makes the
    # folder again.
    removed_at_exit "$data"
    started=$SECONDS
    # The driver is asked to quit at the limit and killed if it has not ten seconds later; it stays
    # in the run's process group (--foreground), so that a Ctrl-C of the run still stops it.
    timeout --foreground --kill-after=10 "$limit" "$driver" --data "$data" "${lang[@]}" "$root/tests/scenarios/$script" \
        >"$results/$key.log" 2>&1 || code=$?
    seconds=$((SECONDS - started))
    ((code == 0)) && verdict=passed
    # 124: stopped at the limit; 137: killed, when it outlived the stop too.
    ((code == 124 || (code == 137 && seconds >= limit))) && verdict=stopped
    echo "$verdict $seconds" >"$results/$key.verdict"
}
export -f play_one removed_at_exit
export root driver results limit

printf '%s\n' "${chosen[@]}" | xargs -P "$jobs" -I{} bash -c 'play_one "$1"' _ {}

passed=0 failed=0
for name in "${chosen[@]}"; do
    read -r verdict seconds < <(verdict_of "$name")
    if [[ "$verdict" == passed ]]; then
        passed=$((passed + 1))
        continue
    fi
    failed=$((failed + 1))
    if [[ "$verdict" == stopped ]]; then
        echo "FAILED scenario $name (still playing after $limit s: stopped)"
    else
        echo "FAILED scenario $name (${seconds} s)"
    fi
    tail -n 30 "$results/${name//\//__}.log" 2>/dev/null || true
done
# The slowest scripts, to keep the whole run short. sed reads the whole list: head would leave
# early, and sort, still writing, would end the run with a broken pipe.
for name in "${chosen[@]}"; do
    read -r _ seconds < <(verdict_of "$name")
    echo "$seconds $name"
done | sort -rn | sed -n '1,5{s/^/slowest: /; s/ \([^ ]*\)$/ s \1/; p}'
echo "scenarios: $passed passed, $failed failed"
# The screens each monkey step saw open, for the reach check (tools/monkey_reach.py --reached).
if [[ -n "${CB_MONKEY_REACH:-}" ]]; then
    cat "$results"/*.log 2>/dev/null | grep '^monkey reached: ' >"$CB_MONKEY_REACH" || true
fi
((failed == 0))
