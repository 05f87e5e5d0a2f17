#!/usr/bin/env bash
# The package install asks for no answers, whether it runs as root or through sudo, which starts
# the install in an environment of its own: tools/install_packages.sh runs with stand-ins for the
# system's commands ahead on the path (a package reported missing, a sudo that resets the
# environment as sudo does, a package manager that writes down how it was called), once as root
# and once as a user, and the install must have run without questions, missing package named.
# Usage: tools/check/install_as_user.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
missing="$(grep -m1 -v '^#\|^$' "$root/tools/packages.txt")"
mkdir "$scratch/bin"
stand_in() {  # NAME BODY
    printf '#!/bin/sh\n%s\n' "$2" >"$scratch/bin/$1"
    chmod +x "$scratch/bin/$1"
}
stand_in dpkg-query "[ \"\$3\" = $missing ] || echo 'install ok installed'"
stand_in sudo "exec env -i PATH=\"\$PATH\" \"\$@\""
stand_in apt-get "echo \"\$* as \${DEBIAN_FRONTEND:-a terminal's front end}\" >>$scratch/calls"

for user in 0 1000; do
    stand_in id "echo $user"
    rm -f "$scratch/calls"
    PATH="$scratch/bin:$PATH" "$root/tools/install_packages.sh" >/dev/null
    expected="install -y -qq $missing as noninteractive"
    if ! grep -qx -- "$expected" "$scratch/calls"; then
        echo "as user $user the install ran as \"$(grep install "$scratch/calls" || true)\", not \"$expected\""
        exit 1
    fi
done
echo "the package install asks for no answers as root and through sudo"
