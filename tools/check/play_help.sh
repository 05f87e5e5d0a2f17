#!/usr/bin/env bash
# ./play --help prints the game's own --help at once, without the install and the build, and every
# other command line still builds the game and hands it the arguments as they stand. ./play runs in
# a scratch copy of the tree whose setup and game are stand-ins that write down how they were called.
# Usage: tools/check/play_help.sh GAME   (GAME: a built game, whose --help is the text to print)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
game="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/src/app" "$scratch/tools" "$scratch/build/release"
cp "$root/play" "$scratch/"
cp "$root/src/app/play_usage.txt" "$scratch/src/app/"
printf '#!/bin/sh\necho "setup $*" >>%s/calls\n' "$scratch" >"$scratch/tools/setup.sh"
printf '#!/bin/sh\necho "game $*" >>%s/calls\n' "$scratch" >"$scratch/build/release/coilbreak"
chmod +x "$scratch/tools/setup.sh" "$scratch/build/release/coilbreak"
expected="$("$game" --help)"
failed=0

for args in "--help" "-h" "--data folder --help" "--server http://127.0.0.1:1 -h coilbreak:x"; do
    rm -f "$scratch/calls"
    # shellcheck disable=SC2086  # each case is its words
    printed="$("$scratch/play" $args)"
    if [[ "$printed" != "$expected" ]]; then
        echo "./play $args printed, not the game's --help: $printed"
        failed=1
    fi
    if [[ -e "$scratch/calls" ]]; then
        echo "./play $args ran: $(cat "$scratch/calls")"
        failed=1
    fi
done

# The value of --data, --server or --port is the game's to read, whatever it looks like.
for args in "" "--data --help" "--port -h" "coilbreak:x --serve"; do
    rm -f "$scratch/calls"
    # shellcheck disable=SC2086
    "$scratch/play" $args >/dev/null
    wanted="$(printf 'setup release coilbreak\ngame %s' "$args")"
    if [[ "$(cat "$scratch/calls" 2>/dev/null)" != "$wanted" ]]; then
        echo "./play $args ran \"$(cat "$scratch/calls" 2>/dev/null)\", not \"$wanted\""
        failed=1
    fi
done
exit "$failed"
