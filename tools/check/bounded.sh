# Sourced by ./test: `bounded COMMAND...` runs a check that runs the game (the content check, the
# driver's). One still running after this long is stopped and fails by its name, as a test or a
# scenario does: each takes under a minute.
check_seconds=600

# timeout holds the check in a process group of its own, which the terminal's Ctrl-C does not
# reach, so that it can stop all that the check started: an interruption is passed on to it. One
# that comes while the check is being started waits until its process is known.
bounded() {
    local code=0 pid="" interrupted=""
    trap 'interrupted=1' INT TERM
    timeout --kill-after=10 "$check_seconds" "$@" &
    pid=$!
    trap 'stop_check "$pid"' INT TERM
    [[ -n "$interrupted" ]] && stop_check "$pid"
    wait "$pid" || code=$?
    trap - INT TERM
    ((code == 124 || code == 137)) && echo "FAILED ${1#"${root:-}/"} (still running after $check_seconds s: stopped)"
    return "$code"
}

# Stops a check and all it started, then the run. Until timeout has made its group that group does
# not exist, so timeout itself is told too; the run ends once timeout has.
stop_check() {
    kill -TERM -- "-$1" "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    exit 130
}
