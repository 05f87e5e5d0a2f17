#!/usr/bin/env bash
# The package install asks for no answers where it can, whether it runs as root or through sudo,
# which starts the install in an environment of its own: tools/install_packages.sh runs with
# stand-ins for the system's commands ahead on the path (a package reported missing, a sudo that
# resets the environment as sudo does and follows a rule of what it may run, a package manager that
# writes down how it was called), as root, as a user that sudo lets run anything, and as one that
# sudo lets run the package manager alone, which must still get the missing package installed.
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
# The rule names the one command allowed, or ALL; `-l COMMAND` answers whether the rule allows it.
stand_in sudo "listing=; [ \"\$1\" = -l ] && { listing=1; shift; }
rule=\$(cat $scratch/rule)
if [ \"\$rule\" != ALL ] && [ \"\$1\" != \"\$rule\" ]; then
    [ -n \"\$listing\" ] || echo \"Sorry, user may not run \$1\" >&2
    exit 1
fi
[ -n \"\$listing\" ] && exit 0
exec env -i PATH=\"\$PATH\" \"\$@\""
stand_in apt-get "echo \"\$* as \${DEBIAN_FRONTEND:-a terminal's front end}\" >>$scratch/calls"

noninteractive="install -y -qq $missing as noninteractive"
for case in "0 ALL $noninteractive" "1000 ALL $noninteractive" \
    "1000 apt-get install -y -qq $missing as a terminal's front end"; do
    read -r user rule expected <<<"$case"
    stand_in id "echo $user"
    echo "$rule" >"$scratch/rule"
    rm -f "$scratch/calls"
    PATH="$scratch/bin:$PATH" "$root/tools/install_packages.sh" >/dev/null 2>&1 || true
    if ! grep -qx -- "$expected" "$scratch/calls" 2>/dev/null; then
        echo "as user $user allowed $rule the install ran as \"$(grep install "$scratch/calls" 2>/dev/null || true)\", not \"$expected\""
        exit 1
    fi
done
echo "the package install asks for no answers as root and through sudo, and installs where sudo allows the package manager alone"
