#!/usr/bin/env bash
# Plays every tests/scenarios/<feature>/*.play script through the driver.
# Usage: tools/run_scenarios.sh BUILD_DIR [FILTER]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1" filter="${2:-}"
driver="$build/coilbreak-drive"
mapfile -t scripts < <(find "$root/tests/scenarios" -name '*.play' 2>/dev/null | sort)
((${#scripts[@]})) || exit 0
[[ -x "$driver" ]] || { echo "scenarios: $driver is missing"; exit 1; }
passed=0 failed=0
for script in "${scripts[@]}"; do
    name="${script#"$root/tests/scenarios/"}"
    [[ -n "$filter" && ! "$name" =~ $filter ]] && continue
    data="$(mktemp -d)"
    if "$driver" --data "$data" "$script" >"$data/drive.log" 2>&1; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED scenario $name"; tail -n 30 "$data/drive.log"
    fi
    rm -rf "$data"
done
echo "scenarios: $passed passed, $failed failed"
((failed == 0))
