# Sourced by the run's scripts that make a folder of their own: `removed_at_exit FOLDER` removes it
# as the shell exits, also when a stop ends the shell. The run's TERM reaches a step's whole group,
# each process more than once, and a shell that the signal itself ended was ended again, or its
# removal was, part-way through, and its folder was left. The first such signal now ends the shell
# through an exit, once what it runs in the foreground has ended, and the shell and its removal
# ignore those that follow. What the shell started in the background (a second game holding the
# data folder) is stopped and waited for first, so that nothing it writes as it quits makes the
# folder again.
removed_at_exit() {
    local name ignore="trap '' INT TERM HUP"
    trap "$ignore; kill \$(jobs -p) 2>/dev/null || true; wait || true; rm -rf $(printf %q "$1")" EXIT
    for name in INT TERM HUP; do trap "$ignore; exit $((128 + $(kill -l "$name")))" "$name"; done
}
