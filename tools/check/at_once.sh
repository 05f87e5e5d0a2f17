#!/usr/bin/env bash
# Runs one command several times at once and fails if any run fails, with that run's output: a test
# that two ctest runs of one build may run side by side must not meet the other's files.
# Usage: tools/check/at_once.sh COUNT COMMAND...
set -euo pipefail
count="$1"; shift
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
pids=()
for run in $(seq "$count"); do
    "$@" >"$scratch/$run" 2>&1 &
    pids+=($!)
done
failed=0
for run in $(seq "$count"); do
    if ! wait "${pids[run - 1]}"; then
        echo "run $run of $count at once failed:"; cat "$scratch/$run"
        failed=1
    fi
done
((failed == 0)) && echo "$count runs at once passed"
exit "$failed"
