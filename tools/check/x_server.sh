# Sourced by the checks that play the game in a real window: `start_x_server FOLDER` starts an X
# server in the background, a job of the calling shell, sets `display` to the display it took and
# `x_server` to its process, and fails if the server ends or names no display within ten seconds.
# The server takes the first free display itself and names it once it accepts clients: a number
# picked by looking for a free one first could be picked by two checks at once, and the second's
# game then opened its window in the first's server.
start_x_server() {
    local named="$1/display"
    : >"$named"
    Xvfb -displayfd 3 -screen 0 "${X_SCREEN:-1080x1920x24}" -nolisten tcp 3>"$named" >/dev/null 2>&1 &
    x_server=$!
    for _ in $(seq 100); do
        [[ "$(<"$named")" =~ ^[0-9]+$ ]] && { display=":$(<"$named")"; return 0; }
        kill -0 "$x_server" 2>/dev/null || break
        sleep 0.1
    done
    return 1
}
