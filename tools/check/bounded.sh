# Sourced by ./test. Each step of the run that needs no terminal runs through `stoppable COMMAND...`,
# and each check that runs the game through `bounded COMMAND...`, which also stops one still running
# after this long and fails it by its name, as a test or a scenario is: each takes under a minute.
check_seconds=600

# A step runs under timeout, which holds it in a process group of its own. Neither the terminal's
# Ctrl-C nor a TERM or a hangup sent to the run alone reaches that group: the run takes each itself,
# stops the step and all the step started, and ends saying it was stopped. One that comes while the
# step is being started waits until its process is known; one between steps, or during a step that
# runs in the terminal's group, ends the run when that step does. A run that ends without taking
# its signal (a KILL, to its group or to it alone) cannot stop a group that is not its own, so the
# kernel gives timeout a TERM as the run dies (the parent death signal), and timeout stops the step
# as the run's own stop does.
stoppable() {
    run_in_own_group 0 "$@"  # timeout's 0: no limit
}

bounded() {
    local code=0 started=$SECONDS
    run_in_own_group "$check_seconds" "$@" || code=$?
    # 124: stopped at the limit; 137: killed, when it outlived the stop too, and not when something
    # else killed it sooner (the kernel, short of memory). The clock counts whole seconds, so that a
    # kill within the limit's last second can read as the limit: the stop's kill comes ten later.
    if ((code == 124 || (code == 137 && SECONDS - started > check_seconds))); then
        echo "FAILED ${1#"${root:-}/"} (still running after $check_seconds s: stopped)"
    fi
    return "$code"
}

run_in_own_group() {
    local seconds="$1" code=0 pid="" signal="" name
    shift
    for name in INT TERM HUP; do trap "signal=$name" "$name"; done
    setpriv --pdeathsig TERM timeout --kill-after=10 "$seconds" "$@" &
    pid=$!
    for name in INT TERM HUP; do trap "stop_step $pid $name" "$name"; done
    [[ -n "$signal" ]] && stop_step "$pid" "$signal"
    wait "$pid" || code=$?
    stop_run_on_signals
    return "$code"
}

# Stops a step and all it started, then the run. Until timeout has made its group that group does
# not exist, so timeout itself is told too. The run ends once nothing of the group runs, and not
# when timeout ends: timeout waits for the step's own process alone, and one signalled in the
# instant after it started that process, before it knew its id, ends at once with the signal's
# status (as a loaded machine shows), leaving the step to the TERM that the group was sent.
stop_step() {
    kill -TERM -- "-$1" "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    await_group_end "$1"
    stop_run "$2"
}

# Waits for the processes of GROUP to end, and kills those still running after the ten seconds
# that timeout would give them, then waits for them to go: a killed process ends only once it has
# had a core again, which on a busy machine can be a moment after the kill.
await_group_end() {
    group_ends_within 10 "$1" && return 0
    kill -KILL -- "-$1" 2>/dev/null || true
    group_ends_within 5 "$1" || true
}

# Whether no process of GROUP runs, within SECONDS by the clock: each look takes a while of its own
# (a busy machine made a hundred looks a tenth of a second apart take 15 s). One ended but not yet
# reaped by its new parent does not count.
group_ends_within() {  # SECONDS GROUP
    local end=$(($(now_microseconds) + $1 * 1000000))
    while pgrep -g "$2" -r D,I,R,S,T,t,W >/dev/null; do
        (($(now_microseconds) < end)) || return 1
        sleep 0.1
    done
}

now_microseconds() {
    echo "${EPOCHREALTIME//[!0-9]/}"
}

# Ends the run as the signal would, saying so: a run cut short has not passed.
stop_run() {
    trap - INT TERM HUP
    echo "STOPPED by SIG$1: the run ended there, and has not passed" || true
    exit $((128 + $(kill -l "$1")))
}

stop_run_on_signals() {
    for name in INT TERM HUP; do trap "stop_run $name" "$name"; done
}
stop_run_on_signals
