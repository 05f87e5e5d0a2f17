#!/usr/bin/env bash
# A test killed outright leaves its scratch folder, and its next run removes it: COMMAND, a test
# that makes a folder of its own in TMPDIR's NAME, is started and killed with its whole group as
# soon as its folder stands; the next run must pass and leave no folder of either run there. The
# runs get a TMPDIR of this check's own, so that two ctest runs of one build at once do not meet.
# Usage: tools/check/killed_scratch.sh NAME COMMAND...
set -euo pipefail
name="$1"; shift
TMPDIR="$(mktemp -d)"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
folder="$TMPDIR/$name"
runs() { find "$folder" -mindepth 1 -maxdepth 1 -type d -name 'run.*' -printf '%f ' 2>/dev/null; }

setsid "$@" >/dev/null 2>&1 &
killed=$!
for _ in $(seq 500); do
    [[ -n "$(runs)" ]] && break
    sleep 0.02
done
kill -KILL -- "-$killed" 2>/dev/null || true
wait "$killed" 2>/dev/null || true
if [[ -z "$(runs)" ]]; then
    echo "the first run left no folder to clear: it ended or made none before it was killed"
    exit 1
fi
if ! output="$("$@" 2>&1)"; then
    echo "the run after a killed one failed: $output"
    exit 1
fi
if [[ -n "$(runs)" ]]; then
    echo "the run after a killed one left $(runs)in $folder"
    exit 1
fi
echo "the run after a killed one removed the killed run's folder"
