#!/usr/bin/env bash
# A check that runs past its limit is stopped and fails by its name, saying so, and one that ends
# sooner, killed (also late in the limit's last second) or failing, fails without that line:
# `bounded` runs each with a limit of a second.
# Usage: tools/check/bounded_limit.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/check/bounded.sh"
check_seconds=1
line="(still running after 1 s: stopped)"

# command | its status | whether it is said to have run out
cases=(
    "sleep 5|124|yes"
    "sh -c 'kill -KILL \$\$'|137|no"
    "sh -c 'sleep 0.8; kill -KILL \$\$'|137|no"
    "false|1|no"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r command status ran_out <<<"$entry"
    code=0
    output=$(eval "bounded $command") || code=$?
    if ((code != status)); then
        echo "\"$command\" ended with $code, where it should end with $status"
        exit 1
    fi
    said=no
    [[ "$output" == *"$line"* ]] && said=yes
    if [[ "$said" != "$ran_out" ]]; then
        echo "\"$command\" said \"$output\"; it ran out of time: $ran_out"
        exit 1
    fi
done
echo "a check is said to have run out of time only when it has"
