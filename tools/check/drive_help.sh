#!/usr/bin/env bash
# ./drive --help answers at once, without the install and the build: a driver built already prints
# its own help, and a tree not built yet shows the copy kept beside the driver's sources. Every other
# command line still builds the driver and hands it the arguments as they stand. ./drive runs in a
# scratch copy of the tree whose setup and drivers are stand-ins that write down how they were called.
# The kept copy is the built driver's own help, word for word.
# Usage: tools/check/drive_help.sh DRIVER   (DRIVER: a built driver, whose --help the copy keeps)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
driver="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=0

if ! diff <("$driver" --help) "$root/tools/driver/drive_usage.txt" >"$scratch/stale"; then
    echo "tools/driver/drive_usage.txt is not the driver's help (< the driver's, > the copy's):"
    cat "$scratch/stale"
    echo "write it anew: build/dev/coilbreak-drive --help > tools/driver/drive_usage.txt"
    failed=1
fi

mkdir -p "$scratch/tools/driver" "$scratch/build/dev" "$scratch/build/release"
cp "$root/drive" "$scratch/"
cp "$root/tools/driver/drive_usage.txt" "$scratch/tools/driver/"
printf '#!/bin/sh\necho "setup $*" >>%s/calls\n' "$scratch" >"$scratch/tools/setup.sh"
chmod +x "$scratch/tools/setup.sh"
# A built driver answers --help as itself and writes down every other call.
stand_in() {
    printf '#!/bin/sh\nif [ "$1" = --help ]; then echo "help of the %s driver"; exit 0; fi\necho "driver %s $*" >>%s/calls\n' \
        "$1" "$1" "$scratch" >"$scratch/build/$1/coilbreak-drive"
    chmod +x "$scratch/build/$1/coilbreak-drive"
}

# ./drive ARGS prints WANTED and runs nothing: answers_at_once WANTED WHERE ARGS.
answers_at_once() {
    local wanted="$1" where="$2" args="$3" printed
    rm -f "$scratch/calls"
    # shellcheck disable=SC2086  # each case is its words
    printed="$("$scratch/drive" $args)"
    if [[ "$printed" != "$wanted" ]]; then
        echo "./drive $args $where printed, not its help: ${printed:0:200}"
        failed=1
    fi
    if [[ -e "$scratch/calls" ]]; then
        echo "./drive $args ran: $(cat "$scratch/calls")"
        failed=1
    fi
}

# Nothing built: the kept copy. A built driver: its own help.
kept="$(cat "$root/tools/driver/drive_usage.txt")"
for args in "--help" "-h" "--seed 3 --help" "--bench -h" "--shots folder x.play --help"; do
    answers_at_once "$kept" "in a tree not built" "$args"
done
stand_in release
stand_in dev
for args in "--help" "--lang ja -h"; do
    answers_at_once "help of the dev driver" "beside a built driver" "$args"
done

# The value of an option is the driver's to read, whatever it looks like.
for args in "x.play" "--shots --help x.play" "--lang -h x.play" "--bench battle" "--check"; do
    rm -f "$scratch/calls"
    # shellcheck disable=SC2086
    "$scratch/drive" $args >/dev/null 2>&1
    preset=dev
    [[ "$args" == --bench* ]] && preset=release
    wanted="$(printf 'setup %s coilbreak-drive\ndriver %s %s' "$preset" "$preset" "$args")"
    if [[ "$(cat "$scratch/calls" 2>/dev/null)" != "$wanted" ]]; then
        echo "./drive $args ran \"$(cat "$scratch/calls" 2>/dev/null)\", not \"$wanted\""
        failed=1
    fi
done
exit "$failed"
