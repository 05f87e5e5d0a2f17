#!/usr/bin/env bash
# Long monkey runs under the sanitizers: random touches from a new, an early and a late account, and
# in battles.
# Usage: tools/monkey.sh [TOUCHES] [FIRST_SEED] [ROUNDS] [KINDS]   default: 3000 touches, seed 1, one
# round, all of "new early late". KINDS may also name "battle": the late account, each stretch of
# touches played from a battle of its own that a crowd has joined; and "guild": the late account as
# a member of a guild, its touches starting in the guild's raid lobby; and "ark": the late account
# in a running Ark season with Ark currencies to spend, its touches starting in the Ark lobby; and
# "modes": each run one of the features' monkey scripts (tests/scenarios/*/monkey_*.play, taken in
# turn by the run's seed), its monkey steps lengthened to TOUCHES, so that the rounds start at every
# mode's screens. Each
# of ROUNDS rounds plays one run of TOUCHES from each account of KINDS, each with a seed of its own.
# Each run keeps its script, log and data folder in build/sanitize/monkey/<kind>-<seed>/;
# summary.txt there gets a line a run. The script ends non-zero when a run failed; replay one with
# its seed and script.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
touches="${1:-3000}"
seed="${2:-1}"
rounds="${3:-1}"
read -ra chosen <<<"${4:-new early late}"
"$root/tools/setup.sh" sanitize coilbreak-drive
build="$root/build/sanitize"
# The runs play a copy of the driver and the assets, which finds its assets beside it: a build or a
# merge in the work tree during a run of hours changes nothing under it. Each run of the script
# has a copy of its own, so that two run side by side (two lanes of kinds from one first seed) do
# not take each other's away.
mkdir -p "$build/monkey"
# A copy that no running script holds and that no failed run kept is a killed run's (the session's
# end stops a run of hours wherever it is): it goes, 500 MB of driver and assets each. A copy is
# held from its making on, by the script and the runs it starts, and the scripts starting side by
# side look and make in turn, so none takes a copy just made.
exec 9>"$build/monkey/.copies.lock"
flock 9
for old in "$build"/monkey/game-*/; do
    [[ -d "$old" && ! -e "$old/kept" ]] || continue
    flock -n "$old" true 2>/dev/null && rm -rf "$old"
done
game="$(mktemp -d "$build/monkey/game-$seed.XXXXXX")"
exec 8<"$game"
flock 8
exec 9>&-
cp "$build/coilbreak-drive" "$root/CMakeLists.txt" "$game/"
cp -r "$root/assets" "$game/"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
declare -A first_line=([new]="start tutorial" [early]="account early" [late]="account late"
    [guild]="account late
server guild join Ironclad
wait settled
tap LayerHUD/GuildTab
wait LayerUI/GuildLobbyUI 10
wait still LayerUI/GuildLobbyUI
tap LayerUI/GuildLobbyUI/Destinations/Raid
wait LayerPopup/GuildRaidLobbyUI 10"
    [ark]="account late
server set haActive 0
server weekday Saturday 12:00
relaunch
wait TitleScene/TapToStart 20
tap TitleScene/TapArea
wait LayerUI/LobbyMainUI 10
wait settled
wait gone LayerServerLoading/ServerLoadingPopupUI 5
wait LayerPopup/PatrolUI 5
tap LayerPopup/PatrolUI/Panel/Close
wait gone LayerPopup/PatrolUI 3
tap LayerHUD/DungeonTab
wait LayerSubUI/DungeonSelectUI 3
wait still LayerSubUI/DungeonSelectUI
tap LayerSubUI/DungeonSelectUI/Ark
wait LayerPopup/ArkLobbyUI 10
ark clear 25
give ArkGold 20000
give ArkGem 3000
give ArkEpicGachaKey 5")

# The battle lane's stretches: this many touches each, in a battle that this many walkers and one
# snake joined, the battles taken in turn from the campaign's stages and the other modes. Each
# battle answers its card offers itself, so that its time runs on between the touches.
battle_touches=100
battle_walkers=40
battles=("2060" "3016 Elite" "2045" "4001 Horde" "2030" "5001 Lucky" "2015" "3030 Elite")
battle_script() {
    local run_seed="$1" left="$touches" stretch=0
    echo "account late"
    while ((left > 0)); do
        local now=$((left < battle_touches ? left : battle_touches))
        printf 'lobby\nset-wallet Stamina 999\nbattle %s\noffers answer\n' \
            "${battles[$(((run_seed + stretch) % ${#battles[@]}))]}"
        for ((w = 0; w < battle_walkers; ++w)); do echo "spawn 1001"; done
        printf 'spawn 4001\nmonkey %s\n' "$now"
        left=$((left - now))
        stretch=$((stretch + 1))
    done
}

# The modes lane's start points, copied with the driver so that an edit during a run changes none.
mkdir -p "$game/scenarios"
for script in "$root"/tests/scenarios/*/monkey_*.play; do
    cp "$script" "$game/scenarios/$(basename "$(dirname "$script")")_$(basename "$script")"
done
mapfile -t mode_scripts < <(ls "$game"/scenarios/*.play | sort)

# One run: its summary line, and a file named failed beside it when it failed.
run() {
    local kind="$1" seed="$2" dir="$build/monkey/$1-$2"
    rm -rf "$dir"
    mkdir -p "$dir"
    if [[ "$kind" == battle ]]; then
        battle_script "$seed" >"$dir/run.play"
    elif [[ "$kind" == modes ]]; then
        sed -E "s/^monkey [0-9]+\$/monkey $touches/" "${mode_scripts[$((seed % ${#mode_scripts[@]}))]}" >"$dir/run.play"
    else
        printf '%s\nmonkey %s\n' "${first_line[$kind]}" "$touches" >"$dir/run.play"
    fi
    local start=$SECONDS result="passed"
    if ! nice -n 10 "$game/coilbreak-drive" --data "$dir/data" --seed "$seed" "$dir/run.play" >"$dir/log.txt" 2>&1; then
        result="failed: $(grep -m1 -o 'touch [0-9]*:.*' "$dir/log.txt" || tail -n 1 "$dir/log.txt")"
        touch "$dir/failed"
    fi
    echo "$kind seed $seed, $touches touches, $((SECONDS - start)) s: $result" | tee -a "$build/monkey/summary.txt"
}
# Each kind plays its runs in a lane of its own, one process on a core, so that a slow run holds
# up no other: run ROUND of the Ith of "new early late battle guild ark modes" has the seed
# FIRST_SEED + 7 * ROUND + I, whichever of them play.
kinds=(new early late battle guild ark modes)
lane() {
    local i="$1"
    for ((round = 0; round < rounds; ++round)); do run "${kinds[$i]}" $((seed + ${#kinds[@]} * round + i)); done
}
playing=()
for i in "${!kinds[@]}"; do
    [[ " ${chosen[*]} " == *" ${kinds[$i]} "* ]] || continue
    playing+=("$i")
    lane "$i" &
done
wait
failed=()
for ((round = 0; round < rounds; ++round)); do
    for i in "${playing[@]}"; do
        name="${kinds[$i]}-$((seed + ${#kinds[@]} * round + i))"
        [[ -e "$build/monkey/$name/failed" ]] && failed+=("$name")
    done
done
# A failed run is replayed on the copy it played; once all passed, the copy goes.
((${#failed[@]} == 0)) || {
    touch "$game/kept"
    echo "failed: ${failed[*]} (replay with $game/coilbreak-drive)"
    exit 1
}
rm -rf "$game"
