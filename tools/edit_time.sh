#!/usr/bin/env bash
# How long an edit to one .cpp takes to be built and tested: changes the file for real (a new unused
# constant, so the compiler cache cannot answer), builds the dev preset as ./test does, runs the
# tests of the file's folder (tests/ mirrors src/), then puts the file back and builds it again.
# Usage: tools/edit_time.sh [FILE.cpp]   (default: one of the equipment manager's files)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
file="${1:-src/meta/equipment/equipment_manager_enhance.cpp}"
file="${file#"$root/"}"
[[ "$file" == src/*.cpp && -f "$root/$file" ]] || { echo "edit time: $file is no .cpp under src/"; exit 1; }
build="$root/build/dev"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

"$root/tools/setup.sh" dev >/dev/null  # start from a built tree
# The tests of the file's folder, else of the nearest folder above it that has tests.
folder="$(dirname "${file#src/}")"
while [[ ! -x "$build/tests_${folder//\//_}" && "$folder" == */* ]]; do folder="$(dirname "$folder")"; done
tests="tests_${folder//\//_}"
[[ -x "$build/$tests" ]] || { echo "edit time: no tests for $file"; exit 1; }
kept="$(mktemp)"
cp -p "$root/$file" "$kept"
restore() {
    cp -p "$kept" "$root/$file"
    rm -f "$kept"
    "$root/tools/setup.sh" dev >/dev/null
}
trap restore EXIT
printf '\nnamespace {\n[[maybe_unused]] constexpr int kEditTimeProbe%s = 1;\n}\n' "$(date +%s%N)" >>"$root/$file"

started=$(date +%s%N)
"$root/tools/setup.sh" dev >/dev/null
built=$(date +%s%N)
ctest --test-dir "$build" -R "^${tests}[._]" -j "${CB_JOBS:-$(nproc)}" >/dev/null
finished=$(date +%s%N)
count=$(ctest --test-dir "$build" -N -R "^${tests}[._]" | awk '/^Total Tests:/ {print $3}')
seconds() { awk -v ns="$1" 'BEGIN {printf "%.1f", ns / 1e9}'; }
echo "edit time: $file built in $(seconds $((built - started))) s, its $count tests ($tests) ran in" \
    "$(seconds $((finished - built))) s: $(seconds $((finished - started))) s in all"
