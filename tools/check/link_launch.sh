#!/usr/bin/env bash
# A launch of the game with a link, while another holds its data folder with no pipe for links (a
# game that starts, or one that closes): it waits, offering the link again, and ends with 0 once a
# pipe takes it; with none it is refused as the folder's holder's second launch, after its patience
# and not long after. One whose link a game that closes leaves unread in its pipe starts the game
# with it itself, once the folder is free. The folder's holder here is this script, so the launch
# opens no window but in that case, where it runs on the dummy video driver.
# Usage: tools/check/link_launch.sh GAME
set -euo pipefail
game="$1"
link='coilbreak://applelogin?appleUserId=x'
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
exec 4>"$scratch/.lock"
flock -n 4
failed=0

# The pipe comes once the launch waits on the folder's lock, as it does in a game that has just
# taken the folder: the launch has offered the link once already, and found no pipe.
"$game" --data "$scratch" "$link" >"$scratch/said" 2>&1 &
launch=$!
for _ in $(seq 100); do
    [[ "$(readlink /proc/"$launch"/fd/* 2>/dev/null)" == *"$scratch/.lock"* ]] && break
    sleep 0.05
done
sleep 0.1
mkfifo -m 600 "$scratch/.links"
exec 3<>"$scratch/.links"
handed=""
read -r -t 5 handed <&3 || true
status=0
wait "$launch" || status=$?
if [[ "$status" != 0 || "$handed" != "$link" ]]; then
    echo "a launch with a link ended with $status and handed over \"$handed\": $(cat "$scratch/said")"
    failed=1
fi
exec 3>&-
rm -f "$scratch/.links"

# A game that closes with the link unread in its pipe: its pipe and then its folder go, and the
# launch starts the game with the link, whose link manager takes it (it logs the sign-in return
# that nobody awaited). Before, the launch ended with 0 and the link went with the closing game.
mkfifo -m 600 "$scratch/.links"
exec 3<>"$scratch/.links"
SDL_VIDEODRIVER=dummy "$game" --data "$scratch" "$link" >"$scratch/said" 2>&1 3>&- 4>&- &
launch=$!
for _ in $(seq 200); do
    read -r -t 0 <&3 && break
    sleep 0.05
done
rm -f "$scratch/.links"
exec 3>&-
exec 4>&-
log="$scratch/logs/coilbreak.log"
for _ in $(seq 600); do
    grep -qs "no sign-in was under way" "$log" && break
    kill -0 "$launch" 2>/dev/null || break
    sleep 0.05
done
if ! grep -qs "no sign-in was under way" "$log"; then
    echo "a launch whose link a closing game left unread did not start with it: $(cat "$scratch/said")"
    failed=1
fi
kill -TERM "$launch" 2>/dev/null || true
wait "$launch" || true
exec 4>"$scratch/.lock"
flock -n 4

# No pipe ever comes: the launch gives up after about 3 s.
started=$SECONDS
status=0
"$game" --data "$scratch" "$link" >"$scratch/said" 2>&1 || status=$?
waited=$((SECONDS - started))
if [[ "$status" != 1 ]] || ! grep -q "already running" "$scratch/said" || ((waited < 2 || waited > 8)); then
    echo "a launch with a link and no pipe ended with $status after ${waited} s: $(cat "$scratch/said")"
    failed=1
fi
exit "$failed"
