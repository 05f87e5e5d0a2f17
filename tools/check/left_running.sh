# Sourced by the runner's stop tests: whether a process that a stopped step started is left.

# A process's state and group, from the kernel's line for it (its name, in brackets, may hold
# spaces): nothing for one that is gone.
state_of() {
    local line state group
    { line=$(<"/proc/$1/stat"); } 2>/dev/null || return 0
    read -r state _ group _ <<<"${line##*) }"
    echo "$state $group"
}

# Waits up to three seconds for FILE to be written, as a process that was started writes its id.
await_file() {
    for _ in $(seq 30); do
        [[ -s "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}

# Whether the process whose id FILE holds still runs: neither gone nor a zombie left unreaped. One
# that runs is killed, so that a failed test leaves nothing behind, and its group with it unless
# that is the test's own, as it is for a step that was run in the caller's group.
left_running() {
    local state group own
    [[ -s "$1" ]] || return 1
    read -r state group <<<"$(state_of "$(<"$1")")"
    [[ -n "$state" && "$state" != Z ]] || return 1
    read -r _ own <<<"$(state_of $$)"
    [[ "$group" != "$own" ]] && kill -KILL -- "-$group" 2>/dev/null
    kill -KILL "$(<"$1")" 2>/dev/null || true
}

# Sends SIGNAL to the group of PID, a shell started in a group of its own, once FILE has been
# written, and waits for the shell; one that never writes FILE is killed and fails the test as WHAT.
signal_group_once_started() {  # PID FILE SIGNAL WHAT
    if ! await_file "$2"; then
        kill -KILL -- "-$1" 2>/dev/null || true
        echo "$4 never started"
        exit 1
    fi
    kill "-$3" -- "-$1"
    wait "$1" 2>/dev/null || true
}

# Whether the process whose id FILE holds still runs, left unkilled: neither gone nor a zombie.
still_running() {
    local state
    read -r state _ <<<"$(state_of "$(<"$1")")"
    [[ -n "$state" && "$state" != Z ]]
}
