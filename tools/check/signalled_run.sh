#!/usr/bin/env bash
# A TERM or a hangup sent to the run alone, and not to its group as a terminal's Ctrl-C is, stops
# the step it is running and all that the step started, and the run ends saying it was stopped: a
# shell that runs a step through ./test's `stoppable` is signalled once the step has started a
# process of its own, which would sleep on for half a minute. The shell must end at once, with the
# signal's status and the stop's line, and leave nothing of the step running.
# Usage: tools/check/signalled_run.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$root/tools/check/left_running.sh"

for signal in TERM HUP; do
    started="$scratch/$signal.started" output="$scratch/$signal.output"
    # The shell takes the signals as they come by default, even where this was started with them
    # ignored (a hangup, under nohup).
    env --default-signal bash -c '
        set -euo pipefail
        source "$1"
        stoppable sh -c "sleep 30 & echo \$! > \"$2\"; wait"
        echo "passed"' _ "$root/tools/check/bounded.sh" "$started" >"$output" &
    shell=$!
    if ! await_file "$started"; then
        kill -KILL "$shell" 2>/dev/null || true
        echo "the step never started"
        exit 1
    fi
    SECONDS=0
    kill "-$signal" "$shell"
    code=0
    wait "$shell" || code=$?
    if ((code != 128 + $(kill -l "$signal"))) || grep -qx passed "$output"; then
        echo "the shell sent a $signal ended with exit $code, saying \"$(<"$output")\""
        left_running "$started" || true
        exit 1
    fi
    if ! grep -q "STOPPED by SIG$signal" "$output"; then
        echo "the shell sent a $signal did not say it was stopped (\"$(<"$output")\")"
        left_running "$started" || true
        exit 1
    fi
    if ((SECONDS >= 20)); then
        echo "the shell sent a $signal ended after $SECONDS s, as the step ran out: the stop did not reach it"
        exit 1
    fi
    if left_running "$started"; then
        echo "the step's process went on running after the shell sent a $signal had ended"
        exit 1
    fi
done
echo "a TERM or a hangup sent to the run alone stops its step and all the step started"
