#!/usr/bin/env bash
# Shared by ./play, ./test and ./drive: installs missing Debian packages (tools/install_packages.sh),
# then configures and builds one preset. Usage: tools/setup.sh PRESET [TARGET...]
# PRESET: dev, release, sanitize (the address and undefined-behaviour sanitizers) or
# sanitize-threads (the thread sanitizer; its runs read tools/threads.supp, docs/reliability.md).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="$1"; shift

"$root/tools/install_packages.sh"

jobs="${CB_JOBS:-$(nproc)}"
# Two builds in one folder at once corrupt it (./drive and ./test build first): take turns.
mkdir -p "$root/build"
exec 9>"$root/build/.$preset.lock"
flock 9
# Configure a new folder, or one older than the presets; Ninja configures again by itself when a
# CMakeLists.txt or a globbed folder changes. Configuring every time rewrote each test program's
# list file, and the next ctest then ran all sixty-odd programs to list their tests anew.
folder="$root/build/$preset"
# The build reads its preset from the folder it is run in: run from elsewhere, it found none.
cd "$root"
if [[ ! -f "$folder/build.ninja" || "$root/CMakePresets.json" -nt "$folder/build.ninja" ]]; then
    cmake --preset "$preset" -S "$root" >/dev/null
fi
if (($#)); then
    cmake --build --preset "$preset" --parallel "$jobs" --target "$@"
else
    cmake --build --preset "$preset" --parallel "$jobs"
fi
