#!/usr/bin/env bash
# ./drive --help prints the driver's own --help at once, without the install and the build, and
# every other command line still builds the driver and hands it the arguments as they stand. The
# help kept beside the driver must be the one it prints: after a step is added or changed, write it
# anew with `build/dev/coilbreak-drive --help > tools/driver/drive_usage.txt`.
# Usage: tools/check/drive_help.sh DRIVER   (DRIVER: a built driver)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
driver="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=0

if ! "$driver" --help | diff -u "$root/tools/driver/drive_usage.txt" - >"$scratch/diff"; then
    echo "tools/driver/drive_usage.txt is not what the driver's --help prints; write it anew:"
    cat "$scratch/diff"
    failed=1
fi

mkdir -p "$scratch/tools/driver" "$scratch/build/dev" "$scratch/build/release"
cp "$root/drive" "$scratch/"
cp "$root/tools/driver/drive_usage.txt" "$scratch/tools/driver/"
printf '#!/bin/sh\necho "setup $*" >>%s/calls\n' "$scratch" >"$scratch/tools/setup.sh"
for preset in dev release; do
    printf '#!/bin/sh\necho "driver %s $*" >>%s/calls\n' "$preset" "$scratch" >"$scratch/build/$preset/coilbreak-drive"
    chmod +x "$scratch/build/$preset/coilbreak-drive"
done
chmod +x "$scratch/tools/setup.sh"
expected="$(cat "$root/tools/driver/drive_usage.txt")"

for args in "--help" "-h" "--seed 3 --help" "--bench -h" "--shots folder x.play --help"; do
    rm -f "$scratch/calls"
    # shellcheck disable=SC2086  # each case is its words
    printed="$("$scratch/drive" $args)"
    if [[ "$printed" != "$expected" ]]; then
        echo "./drive $args printed, not the driver's --help: ${printed:0:200}"
        failed=1
    fi
    if [[ -e "$scratch/calls" ]]; then
        echo "./drive $args ran: $(cat "$scratch/calls")"
        failed=1
    fi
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
