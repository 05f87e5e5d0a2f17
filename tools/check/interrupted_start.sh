#!/usr/bin/env bash
# A run interrupted in the instant after it has started a check stops that check too: a shell that
# runs one check through ./test's `bounded` is interrupted just after it starts it (the preloaded
# shim, tools/check/interrupt_after_start.c), and the check, which would sleep on for half a minute,
# must not be left running once the shell has ended.
# Usage: tools/check/interrupted_start.sh SHIM
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
shim="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$root/tools/check/left_running.sh"
started="$scratch/started"

# The shell takes interrupts as a terminal's, even where this was started with them ignored. It is
# waited for in the background: a shell waiting in the foreground for one that an interrupt ended
# would end itself the same way.
env --default-signal=INT LD_PRELOAD="$shim" bash -c '
    unset LD_PRELOAD
    set -euo pipefail
    source "$1"
    bounded sh -c "echo \$\$ > \"$2\"; exec sleep 30"
    echo "not interrupted"' _ "$root/tools/check/bounded.sh" "$started" >"$scratch/output" &
code=0
SECONDS=0
wait $! || code=$?
if ((code != 130)) || grep -q "not interrupted" "$scratch/output"; then
    echo "the shell was not interrupted (exit $code, \"$(<"$scratch/output")\"): the shim did not take"
    exit 1
fi
if ! grep -q "STOPPED by SIGINT" "$scratch/output"; then
    echo "the interrupted shell did not say it was stopped (\"$(<"$scratch/output")\")"
    exit 1
fi
# A shell that ended only as the check's sleep did never stopped it: the check ran its course.
if ((SECONDS >= 20)); then
    echo "the interrupted shell ended after $SECONDS s, as the check ran out: the stop did not reach it"
    exit 1
fi

# A check that escaped the stop starts within moments; one that was stopped may never have begun.
await_file "$started" || true
if left_running "$started"; then
    echo "the check started as the run was interrupted went on running after it ended"
    exit 1
fi
echo "an interrupt as the check starts stops it"
