#!/usr/bin/env bash
# Shared by ./play, ./test and ./drive: installs missing Debian packages, then configures and
# builds one preset. Usage: tools/setup.sh PRESET [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="$1"; shift

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < "$root/tools/packages.txt"

if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs="${CB_JOBS:-$(nproc)}"
# Two builds in one folder at once corrupt it (./drive and ./test build first): take turns.
mkdir -p "$root/build"
exec 9>"$root/build/.$preset.lock"
flock 9
cmake --preset "$preset" -S "$root" >/dev/null
if (($#)); then
    cmake --build --preset "$preset" --parallel "$jobs" --target "$@"
else
    cmake --build --preset "$preset" --parallel "$jobs"
fi
