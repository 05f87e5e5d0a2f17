#!/usr/bin/env python3
"""Damages each saved document of an account in turn and checks the next launch.

An `early` account (just past the tutorial, tests/faults/roads/documents.play) is played to the
lobby and its documents are stored; the harness lists them from the local server's store. Then, for
each document, a fresh run stores the same account, overwrites that one document with JSON that no
record reads (`server damage KEY`, the numbers as words), and launches again:

- the wallet ("currency") must stop the launch at the Retry-or-Exit prompt, and retrying must
  change no stored document;
- any other document must let the launch reach the lobby without a logged error, and after the
  auto-save has run every stored document must be as it was (the launch may add documents): the
  damaged one is kept as it was, not replaced by a fresh record;
- except the documents that are stored again at that launch (daily quests, minions, beginner
  training, presets, the tutorial): the load reads the damaged one as none, as it reads any
  document that does not decode, and a fresh record replaces it. There every other document must
  be as it was and the replacing one must decode.

Usage: tools/faults/documents.py [--build build/dev] [--jobs 3] [--keep DIR] [KEY ...]
"""
import sqlite3
import sys
from concurrent.futures import ThreadPoolExecutor

from harness import ROADS, STORE, Runs, options, play

ROAD = ROADS / "documents.play"
# What the launch after the damage must show, by document; every other document reaches the lobby.
WALLET_PROMPT = """wait LayerServerLoading/Confirm 120
expect LayerServerLoading/Confirm Retry
server unchanged
tap LayerServerLoading/Confirm
wait gone LayerServerLoading/Confirm 5
wait LayerServerLoading/Confirm 120
server unchanged
quits LayerServerLoading/Cancel
"""
LOBBY = """wait TitleScene/TapToStart 120
wait gone LayerServerLoading/ServerLoadingPopupUI 30
tap TitleScene/TapArea
wait LobbyScene 20
wait gone LayerTutorial/LoadingUI 10
wait 5
server kept
"""
# The documents stored afresh at the launch after the load read them as none.
REPLACED = ("dailyquest", "minion", "newbietraining", "preset", "tutorial")
EXPECTED = {"currency": WALLET_PROMPT}
EXPECTED.update({key: LOBBY.replace("server kept", f"server kept {key}\nserver whole") for key in REPLACED})


def main():
    args = options(__doc__.splitlines()[0], keys="the documents to damage (default: all)").parse_args()
    with Runs(args, "damaged-documents-") as runs:
        return damage_each(args, runs)


def damage_each(args, runs):
    """Stores the account, then damages each of its documents in a run of its own."""
    folder = runs.folder
    road = ROAD.read_text()
    passed, data, failure = play(args.build, folder, "stored", road.replace("@DAMAGE@", "").replace("@EXPECT@", ""))
    if not passed:
        return runs.summary(f"the undamaged account did not play: {failure}", True)
    with sqlite3.connect(data / STORE) as store:
        keys = sorted({row[0] for row in store.execute(
            "SELECT key FROM documents WHERE gamer_id IN (SELECT gamer_id FROM links WHERE platform_type = 'GUEST')")})
    keys = [key for key in keys if not args.keys or key in args.keys]

    def damaged(key):
        text = road.replace("@DAMAGE@", f"server damage {key}").replace("@EXPECT@", EXPECTED.get(key, LOBBY))
        return (key, *play(args.build, folder, f"damaged_{key}", text))

    with ThreadPoolExecutor(max(1, args.jobs)) as pool:
        results = list(pool.map(damaged, keys))
    failed = 0
    for key, passed, _, failure in results:
        print(f"{'pass' if passed else 'FAIL'}  {key:24} {failure}")
        failed += not passed
    return runs.summary(f"damaged documents: {len(results) - failed} passed, {failed} failed", failed > 0)


if __name__ == "__main__":
    sys.exit(main())
