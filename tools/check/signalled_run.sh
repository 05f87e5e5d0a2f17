#!/usr/bin/env bash
# A TERM or a hangup sent to the run alone, and not to its group as a terminal's Ctrl-C is, stops
# the step it is running and all that the step started, and the run ends saying it was stopped: a
# shell that runs a step through ./test's `stoppable` is signalled once the step has started a
# process of its own, which would sleep on for half a minute. The shell must end at once, with the
# signal's status and the stop's line, once the step has stopped (it takes half a second to), and
# leave nothing of the step running; a step that ends at once while a process it started is still
# stopping holds the shell until that process has. A shell signalled during a step that runs in the
# shell's own group, as the package install does, ends the same way when that step ends.
# Usage: tools/check/signalled_run.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$root/tools/check/left_running.sh"

# Runs STEP (its own lines, given STARTED, STOPPED and SCRIPT as $2, $3 and $4) in a shell as ./test
# runs its steps and sends SIGNAL to the shell alone once the step has written its id to STARTED;
# fails unless the shell ends within 20 seconds, not passed, with the signal's status and the
# stop's line. Sets `started` and `stopped` to the step's files.
signal_run() {
    local signal="$1" step="$2" script="$3" output="$scratch/$signal.output" shell code=0
    started="$scratch/$signal.started" stopped="$scratch/$signal.stopped"
    rm -f "$started" "$stopped"
    # The shell takes the signals as they come by default, even where this was started with them
    # ignored (a hangup, under nohup).
    env --default-signal bash -c '
        set -euo pipefail
        source "$1"
        '"$step"'
        echo "passed"' _ "$root/tools/check/bounded.sh" "$started" "$stopped" "$script" >"$output" &
    shell=$!
    if ! await_file "$started"; then
        kill -KILL "$shell" 2>/dev/null || true
        echo "the step never started"
        exit 1
    fi
    SECONDS=0
    kill "-$signal" "$shell"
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
}

# A step that started a process of its own, which would sleep on for half a minute, and that takes
# half a second to stop once told to, saying when it has.
# The sleep starts before the trap is set, so that it never holds the trap as it starts, and the
# stop's own sleep ignores the TERMs that timeout passes on after the first.
cat >"$scratch/slow_stop.sh" <<'STEP'
sleep 30 &
sleeper=$!
trap 'trap "" TERM; sleep 0.5; : > "$2"; exit 1' TERM
echo $sleeper > "$1"
wait
STEP
# Fails unless the step that signal_run stopped had stopped, and left nothing running, before the
# shell sent SIGNAL ended.
expect_stopped() {
    if [[ ! -e "$stopped" ]]; then
        echo "the shell sent a $1 ended before $2 had stopped"
        exit 1
    fi
    if left_running "$started"; then
        echo "the step's process went on running after the shell sent a $1 had ended"
        exit 1
    fi
}
for signal in TERM HUP; do
    signal_run "$signal" 'stoppable sh "$4" "$2" "$3"' "$scratch/slow_stop.sh"
    expect_stopped "$signal" "its step"
done

# A step that ends at once on the TERM, while a process it started, in its group, takes half a
# second to stop: the step's own end is not the end of all it started, and the run waits for that.
cat >"$scratch/quick_stop.sh" <<STEP
sh "$scratch/slow_stop.sh" "\$1" "\$2" &
wait
STEP
signal_run TERM 'stoppable sh "$4" "$2" "$3"' "$scratch/quick_stop.sh"
expect_stopped TERM "a process that its step started"

# A step that takes no notice of the TERM, nor does the process it started, is killed with all it
# started ten seconds after the stop (timeout's own kill); and so is a process that takes no notice,
# started by a step that ends at once on the TERM, where timeout ended with that step (the stop's
# kill). Either way the shell ends once they have gone, and not before the ten seconds.
cat >"$scratch/deaf.sh" <<'STEP'
trap '' TERM
sleep 30 &
echo $! > "$1"
wait
STEP
cat >"$scratch/deaf_child.sh" <<STEP
sh "$scratch/deaf.sh" "\$1" &
wait
STEP
expect_killed() {  # WHAT
    if left_running "$started"; then
        echo "$1 went on running after the shell sent a TERM had ended"
        exit 1
    fi
    if ((SECONDS < 9)); then
        echo "the shell sent a TERM ended after $SECONDS s: $1 was not given its ten seconds"
        exit 1
    fi
}
signal_run TERM 'stoppable sh "$4" "$2"' "$scratch/deaf.sh"
expect_killed "a step that takes no notice of the TERM"
signal_run TERM 'stoppable sh "$4" "$2"' "$scratch/deaf_child.sh"
expect_killed "a process that takes no notice of the TERM, started by a step that ended on it,"

# A step in the shell's own group, as the package install is, runs its course and the run ends after
# it, here after a step of its own has come and gone.
cat >"$scratch/in_the_group.sh" <<'STEP'
echo $$ > "$1"
sleep 1
STEP
signal_run TERM 'stoppable true; sh "$4" "$2"' "$scratch/in_the_group.sh"
echo "a TERM or a hangup sent to the run alone stops its step, or ends the run once a step in its group ends"
