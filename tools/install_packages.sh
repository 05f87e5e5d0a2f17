#!/usr/bin/env bash
# Installs the Debian packages of tools/packages.txt that are missing, asking for the password that
# sudo wants where one is needed. tools/setup.sh runs it before each build; ./test runs it first on
# its own, in the terminal's group, so that the build after it can run in a group of its own.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < "$root/tools/packages.txt"

install_quietly=(install -y -qq "${missing[@]}")
if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    if [[ $(id -u) -eq 0 ]]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get "${install_quietly[@]}" >/dev/null
    else
        sudo apt-get update -qq
        # Sudo starts the install in an environment of its own, so the front end is set on the
        # install's own command line, where the sudo rules allow `env`. A rule that allows the
        # package manager alone refuses that, and any other way of passing a setting through: the
        # install then runs with the terminal's front end, its output shown for any question it asks.
        if sudo -l env DEBIAN_FRONTEND=noninteractive apt-get "${install_quietly[@]}" >/dev/null 2>&1; then
            sudo env DEBIAN_FRONTEND=noninteractive apt-get "${install_quietly[@]}" >/dev/null
        else
            sudo apt-get "${install_quietly[@]}"
        fi
    fi
fi
