#!/usr/bin/env bash
# A run leaves nothing in the temporary folder: COMMAND gets a TMPDIR of this check's own, and must
# pass and leave it empty. With --fails, COMMAND must fail instead and leave only the folder that
# its output names for the reader ("(logs: FOLDER)"), which this check then removes.
# Usage: tools/check/leaves_nothing.sh [--fails] COMMAND...
set -euo pipefail
fails=false
if [[ "$1" == --fails ]]; then
    fails=true
    shift
fi
TMPDIR="$(mktemp -d)"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
code=0
output="$("$@" 2>&1)" || code=$?
if $fails; then
    if ((code == 0)); then
        echo "the run passed where it was to fail: $output"
        exit 1
    fi
    named="$(sed -n 's/.*(logs: \([^)]*\)).*/\1/p' <<<"$output" | head -n 1)"
    if [[ "$named" != "$TMPDIR"/* || ! -d "$named" ]]; then
        echo "the failing run named no folder of its own that it kept: $output"
        exit 1
    fi
    rm -rf "$named"
elif ((code != 0)); then
    echo "the run failed: $output"
    exit 1
fi
left="$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -printf '%f ')"
if [[ -n "$left" ]]; then
    echo "the run left ${left}in the temporary folder"
    exit 1
fi
echo "the run left nothing in the temporary folder"
