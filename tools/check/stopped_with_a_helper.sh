#!/usr/bin/env bash
# A check stopped while a process it started in the background quits leaves no folder: the check,
# which removes its folder at exit (tools/check/removed_at_exit.sh), is sent the stop's TERM to its
# whole group while it waits in the foreground, and the helper it started writes its log into the
# folder as it quits, a moment later, as the failing-steps check's second game does. Within three
# seconds the helper must have ended and the folder must be gone.
# Usage: tools/check/stopped_with_a_helper.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
source "$root/tools/check/left_running.sh"

export work="$scratch/work" helping="$scratch/helping"
cat >"$scratch/helper" <<'HELPER'
#!/usr/bin/env bash
trap 'sleep 0.3; mkdir -p "$work/logs"; echo stopped >"$work/logs/game.log"; exit 143' TERM
sleep 30 &
echo $$ >"$helping"
wait
HELPER
cat >"$scratch/check" <<'CHECK'
#!/usr/bin/env bash
set -euo pipefail
source "$1"
mkdir -p "$work"
removed_at_exit "$work"
"$2" &
sleep 30
CHECK
chmod +x "$scratch/helper" "$scratch/check"

setsid "$scratch/check" "$root/tools/check/removed_at_exit.sh" "$scratch/helper" >"$scratch/output" 2>&1 &
signal_group_once_started $! "$helping" TERM "the check's helper"
for _ in $(seq 30); do
    [[ ! -e "$work" ]] && ! still_running "$helping" && break
    sleep 0.1
done
if left_running "$helping"; then
    echo "the check's helper went on after the check was stopped"
    exit 1
fi
if [[ -e "$work" ]]; then
    echo "the stopped check left its folder: $(find "$work" -printf '%P ')"
    exit 1
fi
echo "a check stopped while its helper quits leaves no folder"
