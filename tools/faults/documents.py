#!/usr/bin/env python3
"""Damages each saved document of an account in turn and checks the next launch.

An `early` account (just past the tutorial, tests/faults/roads/documents.play) is played to the
lobby and its documents are stored; the harness lists them from the local server's store. Then, for
each document, a fresh run stores the same account, overwrites that one document with JSON that no
record reads (`server damage KEY`, the numbers as words), and launches again:

- the wallet ("currency") must stop the launch at the Retry-or-Exit prompt, and retrying must
  change no stored document;
- any other document must let the launch reach the lobby without a logged error, and after the
  auto-save has run no stored document may have changed: the damaged one is kept as it was, not
  replaced by a fresh record.

Usage: tools/faults/documents.py [--build build/dev] [--jobs 3] [KEY ...]
"""
import argparse
import os
import sqlite3
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ROAD = ROOT / "tests" / "faults" / "roads" / "documents.play"
STORE = Path("localserver") / "server.sqlite3"
ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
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
server unchanged
"""
EXPECTED = {"currency": WALLET_PROMPT}


def run(build, folder, name, text):
    script = folder / f"{name}.play"
    script.write_text(text)
    data = folder / name
    data.mkdir()
    log = folder / f"{name}.log"
    with open(log, "w") as out:
        rc = subprocess.call([str(build / "coilbreak-drive"), "--data", str(data), str(script)], stdout=out,
                             stderr=subprocess.STDOUT, env=ENV)
    lines = [line.strip() for line in log.read_text(errors="replace").splitlines() if line.strip()]
    return rc == 0, data, " / ".join(lines[-2:]) if rc else ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("keys", nargs="*")
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "dev")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("CB_JOBS", "3")))
    parser.add_argument("--keep", type=Path, help="keep scripts, data folders and logs here")
    args = parser.parse_args()
    build = args.build.resolve()
    folder = Path(tempfile.mkdtemp(prefix="damaged-documents-", dir=args.keep))
    road = ROAD.read_text()
    passed, data, failure = run(build, folder, "stored", road.replace("@DAMAGE@", "").replace("@EXPECT@", ""))
    if not passed:
        print(f"the undamaged account did not play: {failure}")
        return 1
    with sqlite3.connect(data / STORE) as store:
        keys = sorted({row[0] for row in store.execute(
            "SELECT key FROM documents WHERE gamer_id IN (SELECT gamer_id FROM links WHERE platform_type = 'GUEST')")})
    keys = [key for key in keys if not args.keys or key in args.keys]

    def damaged(key):
        text = road.replace("@DAMAGE@", f"server damage {key}").replace("@EXPECT@", EXPECTED.get(key, LOBBY))
        return (key, *run(build, folder, f"damaged_{key}", text))

    with ThreadPoolExecutor(max(1, args.jobs)) as pool:
        results = list(pool.map(damaged, keys))
    failed = 0
    for key, passed, _, failure in results:
        print(f"{'pass' if passed else 'FAIL'}  {key:24} {failure}")
        failed += not passed
    print(f"damaged documents: {len(results) - failed} passed, {failed} failed (logs: {folder})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
