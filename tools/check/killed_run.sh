#!/usr/bin/env bash
# A run killed outright, its whole group at once as a job runner's hard stop kills it, takes with it
# the step it was running and all that the step started, though the step runs in a group of its
# own: a shell in a group of its own runs a step through ./test's `stoppable`, and once the step
# has started a process that would sleep on for half a minute, the shell's group is sent a KILL.
# Within three seconds the step's process must be gone.
# Usage: tools/check/killed_run.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$root/tools/check/left_running.sh"
started="$scratch/started"

setsid bash -c '
    set -euo pipefail
    source "$1"
    stoppable sh -c "sleep 30 & echo \$! > \"$2\"; wait"
    echo "passed"' _ "$root/tools/check/bounded.sh" "$started" >"$scratch/output" 2>&1 &
signal_group_once_started $! "$started" KILL "the step"
for _ in $(seq 30); do
    still_running "$started" || break
    sleep 0.1
done
if left_running "$started"; then
    echo "the step's process went on running after the run's group was killed"
    exit 1
fi
echo "a run killed with its group takes its step and all the step started with it"
