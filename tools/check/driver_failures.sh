#!/usr/bin/env bash
# A driven run must stop at a step that fails and name its line. Each case is a short script whose
# last line must fail, with a word the message must hold.
# Usage: tools/check/driver_failures.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/check/removed_at_exit.sh"
driver="$1/coilbreak-drive"
work="$(mktemp -d)"
removed_at_exit "$work"
passed=0 failed=0

# name | script (lines split by ;) | what the message must say; the cases play on the gallery, but
# for the tutorial's text and pointer, which need the game's tutorial (the title shows none), and a horde
# battle's offer, whose claim is shown at its first mark and enabled only at its second, an upload held by
# a stopped server, a roulette chest, whose stop shines for a moment after its reels have landed, and the
# lobby's alert, which its popup sequence fetches after the loading screen's last moments (a lobby entered
# from a battle at 10 frames a second is loaded and unblocked before then). A case whose last line is a
# check that fails shows that the wait before it passed: the tweens page of the gallery loops for ever, and
# only its punch ends; its list coasts on after a fling; the coming contents' popup starts its entrance a
# frame after it shows, once its rows are built; a still wait at 10 frames a second with a limit shorter
# than its still frames waits for them.
cases=(
    "hidden target|start gallery;tap GalleryTiles/Epic|hidden"
    "covered target|start gallery;tap GalleryWidgets/Primary/Label|covered by"
    "missing node|start gallery;tap GalleryWidgets/Header|no Header"
    "missing screen|start gallery;wait Nowhere 0.2|did not show"
    "still shown|start gallery;wait gone GalleryWidgets 0.2|did not go"
    "never tappable|start gallery;wait tappable GalleryTiles/Epic 0.2|could not be tapped within 0.2 s: it is hidden"
    "never still|start gallery;wait still Nowhere 0.2|was not shown and still"
    "still with more|start gallery;wait still GalleryTabs 0.2 GalleryWidgets|too many words"
    "still over endless loops|start gallery;tap GalleryTabs/Tweens;wait still GalleryTweens 1;expect GalleryTabs/Title Snakes|not \"Snakes\""
    "still once its entrance starts|account early;open ContentsContinueUI;wait LayerPopup/ContentsContinueUI 3;wait still LayerPopup/ContentsContinueUI;wait tappable LayerPopup/ContentsContinueUI/Close 0;expect LayerPopup/ContentsContinueUI/Title Snakes|not \"Snakes\""
    "still at ten frames a second|start gallery;frame-rate 10;wait still GalleryTabs 1;wait still GalleryTabs 0.1;expect GalleryTabs/Title Snakes|not \"Snakes\""
    "never still while punched|start gallery;tap GalleryTabs/Tweens;wait still GalleryTweens 1;tap GalleryTweens/Punch;wait still GalleryTweens 0.2|GalleryTweens was not shown and still within 0.2 s"
    "still while flung|start gallery;tap GalleryTabs/Grid;wait still GalleryGrid 1;drag 720 700 720 2500 0.2;wait still GalleryGrid 0.3|GalleryGrid was not shown and still within 0.3 s"
    "never arrives|start gallery;enemy 13101 arrives 0.2|no enemy 13101 arrived within 0.2 s"
    "negative aim|start gallery;autoplay 1 -20|AIM_EVERY is 0 or more seconds, or never: not -20"
    "never typed|wait TitleScene/TapToStart 20;tutorial-text typed 0.2|the tutorial's text was not typed out within 0.2 s"
    "never pointed|wait TitleScene/TapToStart 20;tutorial-pointer GameStartButton 0.2|the tutorial's pointer was not up at GameStartButton within 0.2 s"
    "no such target|start gallery;tutorial-pointer Nowhere|no tutorial target Nowhere"
    "never holds|start gallery;wait until expect GalleryTabs/Title Snakes|within 10 s: GalleryTabs/Title"
    "until a wait|start gallery;wait until wait 0.1|wait lets time pass; wait until takes a check"
    "never settled|start gallery;wait settled 0.2|the lobby did not settle within 0.2 s: the lobby is not loaded"
    "settled before the popups|account early;alert Hello;wait 601;battle 2001;frame-rate 10;lobby;wait settled;wait gone LayerPopup/NoticeDetailPopupUI 0.1|LayerPopup/NoticeDetailPopupUI did not go within 0.1 s"
    "never uploaded|wait TitleScene/TapToStart 20;tap TitleScene/TapArea;wait LobbyScene 10;wait uploaded;server stop;reach-level 3;wait uploaded 1|the save was not uploaded within 1 s"
    "wrong text|start gallery;expect GalleryTabs/Title Snakes|not \"Snakes\""
    "key inside a text|start gallery;expect GalleryTabs/Title \"@{no_such_key} x2\"|no text has the key no_such_key"
    "key waiting for words|start gallery;expect GalleryTabs/Title @ClanLevelEffect_EXP|waits for words"
    "key never closed|start gallery;expect GalleryTabs/Title \"@{stage x2\"|never closes"
    "unknown step|start gallery;wave hello|no step wave"
    "bad number|start gallery;wait 1;drag 1 2 three 4 1|three is not a number"
    "wrong usage|start gallery;shot|usage: shot NAME"
    "late start|start gallery;wait 0.1;start game|first line"
    "still while the roulette shines|wait TitleScene/TapToStart 20;tap TitleScene/TapArea;wait LobbyScene 10;wait gone LayerTutorial/LoadingUI 5;unlock-stage 2002;battle 2002;wait gone LayerTutorial/LoadingUI 5;level-up 1 roulette;wait LayerPopup/RaceTowerSpecialCardSelectionUI 5;wait 3;wait still LayerPopup/RaceTowerSpecialCardSelectionUI 0.2|LayerPopup/RaceTowerSpecialCardSelectionUI was not shown and still within 0.2 s"
    "claim never enabled|wait TitleScene/TapToStart 20;tap TitleScene/TapArea;wait LobbyScene 10;wait gone LayerTutorial/LoadingUI 5;battle 4001 Horde;wait gone LayerTutorial/LoadingUI 5;level-up 1;offer pick 1;offer claim|claim button is shown but never enabled, with 1 card marked"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name script wanted <<<"$entry"
    tr ';' '\n' <<<"$script" >"$work/case.play"
    lines=$(wc -l <"$work/case.play")
    if "$driver" --data "$work/data" "$work/case.play" >"$work/out" 2>&1; then
        echo "driver failures: $name passed but should fail"; failed=$((failed + 1))
    elif ! grep -q "^line $lines:" "$work/out" || ! grep -qF "$wanted" "$work/out"; then
        echo "driver failures: $name did not say line $lines and \"$wanted\":"; cat "$work/out"
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
    rm -rf "$work/data"
done
# A text that no language holds fails the step that looked it up, by its key: the first stages'
# names, taken out of a copy of the content, which the lobby shows.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cp -r "$root/assets" "$work/assets"
awk '/^\[stage_name_200[12]\]$/ {skip = 1} skip && /^$/ {skip = 0; next} !skip' \
    "$root/assets/text/campaign.txt" >"$work/assets/text/campaign.txt"
printf 'account early\n' >"$work/case.play"
if COILBREAK_ASSETS="$work/assets" "$driver" --data "$work/data" "$work/case.play" >"$work/out" 2>&1; then
    echo "driver failures: missing text passed but should fail"; failed=$((failed + 1))
elif ! grep -q "^line 1:" "$work/out" || ! grep -qF "missing text stage_name_2001" "$work/out"; then
    echo "driver failures: missing text did not say line 1 and its key:"; cat "$work/out"; failed=$((failed + 1))
else
    passed=$((passed + 1))
fi
rm -rf "$work/data" "$work/assets"
# The content check refuses a popup whose heading is not named Title, which the toast keeps clear
# of: the nickname change's, its name taken off in a copy of the content.
cp -r "$root/assets" "$work/assets"
sed -i 's/<Text name="Title" style="title"/<Text style="title"/' "$work/assets/templates/profile/NicknameChangePopupUI.xml"
wanted="NicknameChangePopupUI.xml:9: the heading of the popup NicknameChangePopupUI is not named Title"
if COILBREAK_ASSETS="$work/assets" "$driver" --check >"$work/out" 2>&1; then
    echo "driver failures: an unnamed popup heading passed the content check"; failed=$((failed + 1))
elif ! grep -qF "$wanted" "$work/out" || ! grep -qF "content check: 1 faults" "$work/out"; then
    echo "driver failures: the content check did not say \"$wanted\" alone:"; cat "$work/out"; failed=$((failed + 1))
else
    passed=$((passed + 1))
fi
rm -rf "$work/assets"
# A launch that cannot have its data folder says so in one sentence and stops. One that plays
# instead is asked to quit after a while of its own, and killed ten seconds later, and fails by its
# name, rather than running on until the whole check's limit; it stays in the check's process group
# (--foreground), so that a stop of the run still reaches it.
game="$1/coilbreak"
refusal_seconds=30
expect_refusal() {  # NAME WANTED COMMAND...
    local name="$1" wanted="$2" code=0 started=$SECONDS; shift 2
    SDL_VIDEODRIVER=offscreen timeout --foreground --kill-after=10 "$refusal_seconds" "$@" >"$work/out" 2>&1 ||
        code=$?
    # 124: asked to quit at the limit; 137: killed, when it outlived that too.
    if ((code == 124 || (code == 137 && SECONDS - started >= refusal_seconds))); then
        echo "driver failures: $name started, and still ran after $refusal_seconds s"; failed=$((failed + 1))
    elif ((code == 0)); then
        echo "driver failures: $name started"; failed=$((failed + 1))
    elif [[ $(wc -l <"$work/out") -ne 1 ]] || ! grep -qF "$wanted" "$work/out"; then
        echo "driver failures: $name did not say \"$wanted\" in one line:"; cat "$work/out"; failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
}
touch "$work/file"
expect_refusal "data folder that is a file" "cannot write to its data folder" "$game" --data "$work/file"
mkdir -m 777 "$work/open"
expect_refusal "data folder open to others" "will not use the data folder" "$game" --data "$work/open"
if [[ -n $(ls -A "$work/open") ]]; then
    echo "driver failures: the data folder open to others was written in"; failed=$((failed + 1))
fi
# The driver takes --server as the game does, and its refusal points at no other program's help.
expect_refusal "driver's server that no request could use" "is neither an http:// nor an https:// address" \
    "$driver" --data "$work/drive-server" --server ftp://127.0.0.1:1 -
if grep -qF "./play" "$work/out"; then
    echo "driver failures: the driver's refusal of its server named ./play"; failed=$((failed + 1))
fi
# The second launch waits until the first holds the folder's lock, as the kernel's list of locks
# shows it, not for the lock file to appear: a busy machine can start the first game late.
holds_lock() {  # PID FILE
    local inode
    inode=$(stat -c %i "$2" 2>/dev/null) || return 1
    awk -v pid="$1" -v inode="$inode" '$2 == "FLOCK" && $4 == "WRITE" && $5 == pid && $6 ~ (":" inode "$") \
        { held = 1 } END { exit !held }' /proc/locks
}
mkdir -m 700 "$work/held"  # the game refuses a folder that others may write to, whatever the umask
printf 'wait 30\n' | "$driver" --data "$work/held" - >/dev/null 2>&1 &
holder=$!
for _ in $(seq 200); do holds_lock "$holder" "$work/held/.lock" && break; sleep 0.05; done
if ! holds_lock "$holder" "$work/held/.lock"; then
    echo "driver failures: the first game on a folder did not hold its lock within 10 s"; failed=$((failed + 1))
else
    expect_refusal "second launch on one folder" "already running" "$game" --data "$work/held"
fi
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
# A scenario still playing at its time limit is stopped and fails by its name: the runner gives a
# script that plays for several seconds one.
slow=campaign/first_launch_by_touches.play
if CB_SCENARIO_SECONDS=1 CB_SCENARIO_JOBS=1 "$root/tools/run_scenarios.sh" "$1" "^$slow\$" >"$work/out" 2>&1; then
    echo "driver failures: a scenario past its time limit passed"; failed=$((failed + 1))
elif ! grep -qF "FAILED scenario $slow (still playing after 1 s: stopped)" "$work/out"; then
    echo "driver failures: a scenario past its time limit was not named as stopped:"; cat "$work/out"
    failed=$((failed + 1))
else
    passed=$((passed + 1))
fi

echo "driver failures: $passed passed, $failed failed"
((failed == 0))
