#!/usr/bin/env python3
"""Lets the local server fail each endpoint the core game calls, one at a time, in four ways.

A road is a played script under tests/faults/roads/ (the start-up of a new account, receiving the
mail, a won first stage), each ending in a relaunch that checks what was kept. For every endpoint
that a road calls, and for every fault, the harness arms the fault on that endpoint where the road
says `@FAULT@` and plays the road:

- refuse: HTTP 503 at once, the server does nothing;
- cut: the server acts, then the connection closes halfway through the reply;
- delay: the server acts, and its reply comes after the client's 15 s time-out;
- rubbish: the server acts, and a proxy's error page comes back instead of the envelope.

The driver answers each Retry-or-Exit prompt of the server client with Retry, after checking that
every stored document still decodes and clearing the fault (`prompts answer`). A pass means: the
road still reaches its end with the wallet and progress it would have had without the fault, the
prompts are the ones the server client gives for that endpoint (one for a request that waits for
the player, none for a silent one), and the stored documents are whole at the end.

Usage: tools/faults/endpoints.py [--build build/dev] [--jobs 3] [--road NAME] [--kind KIND] [ENDPOINT ...]
"""
import argparse
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ROADS = ROOT / "tests" / "faults" / "roads"
ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
# Past the client's 15 s time-out of one exchange.
LATE_REPLY_MS = 16000
KINDS = {
    "refuse": "refuse",
    "cut": "cut",
    "delay": f"delay {LATE_REPLY_MS}",
    "rubbish": "rubbish",
}

# The endpoints each road calls after its @FAULT@ line, with the Retry-or-Exit prompts the player
# gets when every attempt fails: one for a request that waits for the player, none for a silent
# one, whose caller goes on without it.
ROADS_AND_ENDPOINTS = {
    "start_up": {
        "/server/connInfo": 1,
        "/account/createAccountOrLogin": 1,
        "/account/loginAccountByToken": 1,
        "/server/getServerTime": 1,
        "/server/getBalanceHash": 1,
        "/server/getBalanceData": 1,
        "/gameData/loadAll": 1,
        "/gameData/saveAll": 1,
        "/notice/list": 1,
        "/post/hasUnreadMail": 1,
    },
    "mail": {
        "/post/find": 1,
        "/post/receiveAll": 1,
        "/gameData/saveAll": 1,
    },
    "stage_clear": {
        "/stage/clear": 1,
        "/gameData/saveAll": 1,
    },
}


def script_for(road, endpoint, kind, prompts):
    text = (ROADS / f"{road}.play").read_text()
    text = text.replace("@FAULT@", f"server fault {endpoint} {KINDS[kind]}")
    return text.replace("@PROMPTS@", f"prompts answered {prompts}")


def play(build, road, endpoint, kind, prompts, folder):
    name = f"{road}{endpoint.replace('/', '_')}_{kind}"
    script = folder / f"{name}.play"
    script.write_text(script_for(road, endpoint, kind, prompts))
    data = folder / name
    data.mkdir()
    log = folder / f"{name}.log"
    with open(log, "w") as out:
        rc = subprocess.call([str(build / "coilbreak-drive"), "--data", str(data), str(script)], stdout=out,
                             stderr=subprocess.STDOUT, env=ENV)
    failure = ""
    if rc != 0:
        lines = [line for line in log.read_text(errors="replace").splitlines() if line.strip()]
        failure = next((line for line in reversed(lines) if "line" in line and ":" in line), lines[-1] if lines else "")
    return road, endpoint, kind, rc == 0, failure.strip(), log


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("endpoints", nargs="*")
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "dev")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("CB_JOBS", "3")))
    parser.add_argument("--road", action="append", choices=sorted(ROADS_AND_ENDPOINTS))
    parser.add_argument("--kind", action="append", choices=sorted(KINDS))
    parser.add_argument("--keep", type=Path, help="keep scripts, data folders and logs here")
    args = parser.parse_args()
    build = args.build.resolve()
    folder = Path(tempfile.mkdtemp(prefix="endpoint-faults-", dir=args.keep))
    runs = [(road, endpoint, kind, prompts)
            for road, endpoints in ROADS_AND_ENDPOINTS.items() if not args.road or road in args.road
            for endpoint, prompts in endpoints.items() if not args.endpoints or endpoint in args.endpoints
            for kind in KINDS if not args.kind or kind in args.kind]
    with ThreadPoolExecutor(max(1, args.jobs)) as pool:
        results = list(pool.map(lambda run: play(build, *run, folder), runs))
    failed = 0
    for road, endpoint, kind, passed, failure, log in results:
        print(f"{'pass' if passed else 'FAIL'}  {road:12} {endpoint:32} {kind:8} {failure if not passed else ''}")
        failed += not passed
    print(f"endpoint faults: {len(results) - failed} passed, {failed} failed (logs: {folder})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
