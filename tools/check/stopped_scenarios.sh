#!/usr/bin/env bash
# A run stopped while a scenario plays leaves none of its folders behind: tools/run_scenarios.sh,
# copied beside a script of its own, plays it through a stand-in for the driver that plays until it
# is stopped and then, taking a moment, writes its log into its data folder as the game does. A
# shell that runs the scenarios as ./test does is sent a TERM once the script plays; within five
# seconds the stand-in must have ended and the temporary folder that the runner made its folders in
# must be empty.
# Usage: tools/check/stopped_scenarios.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$root/tools/check/left_running.sh"

copy="$scratch/project" build="$scratch/build"
export TMPDIR="$scratch/temporary" PLAYING="$scratch/playing"
mkdir -p "$copy/tools/check" "$copy/tests/scenarios/stopped" "$build" "$TMPDIR"
cp "$root/tools/run_scenarios.sh" "$copy/tools/"
cp "$root/tools/check/removed_at_exit.sh" "$copy/tools/check/"
: >"$copy/tests/scenarios/stopped/one.play"
# No script of this tree holds in English alone, and none of its shots has a fault kept open.
: >"$copy/tools/check/english_scripts.txt"
: >"$copy/tools/check/open_looks.txt"
# Called as the driver is: --data FOLDER SCRIPT.
cat >"$build/coilbreak-drive" <<'DRIVER'
#!/usr/bin/env bash
data="$2"
sleep 30 &
trap 'sleep 0.3; mkdir -p "$data/logs"; echo stopped > "$data/logs/coilbreak.log"; exit 143' TERM
echo $$ > "$PLAYING"
wait
DRIVER
chmod +x "$build/coilbreak-drive"

env --default-signal bash -c '
    set -euo pipefail
    source "$1"
    stoppable "$2" "$3"' _ "$root/tools/check/bounded.sh" "$copy/tools/run_scenarios.sh" "$build" \
    >"$scratch/output" 2>&1 &
shell=$!
if ! await_file "$PLAYING"; then
    kill -TERM "$shell" 2>/dev/null || true
    echo "the scenario never played (\"$(<"$scratch/output")\")"
    exit 1
fi
kill -TERM "$shell"
code=0
wait "$shell" || code=$?
if ((code != 143)); then
    echo "the stopped run ended with exit $code, saying \"$(<"$scratch/output")\""
    exit 1
fi
# The stand-in ends a moment after the run, as the game would, and the play that ran it after it.
still_playing() {
    local state
    read -r state _ <<<"$(state_of "$(<"$1")")"
    [[ -n "$state" && "$state" != Z ]]
}
for _ in $(seq 50); do
    left=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -printf '%f ')
    [[ -z "$left" ]] && ! still_playing "$PLAYING" && break
    sleep 0.1
done
if left_running "$PLAYING"; then
    echo "the scenario's driver went on playing after the run was stopped"
    exit 1
fi
if [[ -n "$left" ]]; then
    echo "the stopped run left its scenarios' folders: $left"
    exit 1
fi
echo "a run stopped while a scenario plays leaves none of its folders"
