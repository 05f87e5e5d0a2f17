#!/usr/bin/env python3
"""Plays battles on the real game by autoplay and writes the balance report: docs/balance.md and
its chart docs/balance.svg.

    tools/balance/report.py [--seeds 20] [--climbers 3] [--unit-seeds 100] [--jobs 3] [--tries 5]
    tools/balance/report.py --redraw build/balance/battles.jsonl
    tools/balance/report.py --check --kinds modes --mode-seeds 1

Five kinds of runs, each on a fresh data folder and its own seed:
- first:   a new account (just past the tutorial) plays the first stage;
- tenth:   the same new account, with no upgrade bought, plays the tenth stage;
- climb:   a new account climbs the normal ladder, spending after every battle what the battles
           paid on the upgrade screens, each stage until cleared or --tries battles;
- units:   a new account raised to the top player level, so that every unit is open and none is
           upgraded, plays the first stage: the units' damage is compared at equal level;
- early:   a new account climbs the first landscape as the climbers do: each stage's clear rate
           and card offers per minute for a player who spends only what the battles pay;
- modes:   each mode around the campaign played once through its own lobby (modes.py), with the
           wallet written down before and after: what a run and a day of it pay.
Every battle is one line of build/balance/battles.jsonl (the driver's battle-record and campaign
steps write them); --redraw makes the report from such a file without playing.
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import shutil
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
sys.path.insert(0, str(HERE))

import chart  # noqa: E402
import checks  # noqa: E402
import modes  # noqa: E402

FIRST_STAGE = 2001
TENTH_STAGE = 2010
# The first landscape, which a new player meets in the first hour.
EARLY_LAST_STAGE = 2010
LAST_NORMAL_STAGE = 2999
# The player level at which every unit is open.
TOP_LEVEL = 60
# Far above any battle's length: a battle that outlasts it has stalled.
AUTOPLAY_SECONDS = 1800

SCRIPTS = {
    "first": f"account early\nbattle {FIRST_STAGE}\nautoplay {AUTOPLAY_SECONDS}\nwait 3.5\nbattle-record {{out}}\n",
    "tenth": (f"account early\nunlock {TENTH_STAGE}\nbattle {TENTH_STAGE}\nautoplay {AUTOPLAY_SECONDS}\nwait 3.5\n"
              "battle-record {out}\n"),
    "climb": f"account early\ncampaign {FIRST_STAGE} {LAST_NORMAL_STAGE} {{tries}} {{out}}\n",
    "early": f"account early\ncampaign {FIRST_STAGE} {EARLY_LAST_STAGE} {{tries}} {{out}}\n",
    # Every unit open to the cards and none upgraded: all fight at level 1.
    "units": (f"account early\nreach-level {TOP_LEVEL}\nlobby\nbattle {FIRST_STAGE}\n"
              f"autoplay {AUTOPLAY_SECONDS}\nwait 3.5\nbattle-record {{out}}\n"),
}


def normal_ladder():
    rows = json.loads((ROOT / "assets/tables/battle/StageData.json").read_text())["datas"]
    return sorted(r["stageID"] for r in rows if FIRST_STAGE <= r["stageID"] <= LAST_NORMAL_STAGE)


def gate_levels(drive, work):
    """The player level at which the game opens each mode, as its content gate holds it."""
    folder = work / "gates"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    (folder / "run.play").write_text(modes.gates_script(folder / "gates.jsonl"))
    subprocess.run([str(drive), "--data", str(folder / "data"), str(folder / "run.play")], check=True,
                   stdout=subprocess.DEVNULL)
    return json.loads((folder / "gates.jsonl").read_text().splitlines()[0])["gates"]


def script_of(kind, out, tries, gates):
    if kind.startswith("mode-"):
        mode = next(m for m in modes.MODES if m["key"] == kind.removeprefix("mode-"))
        return modes.script(mode, gates[mode["gate"]], out)
    return SCRIPTS[kind].format(out=out, tries=tries)


def play(drive, work, kind, seed, tries, deadline, gates):
    """One drive run; its battles, each tagged with the run's kind and seed."""
    folder = work / f"{kind}-{seed}"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    out = folder / "battles.jsonl"
    script = folder / "run.play"
    script.write_text(script_of(kind, out, tries, gates))
    started = time.monotonic()
    with open(folder / "log.txt", "w") as log:
        run = subprocess.Popen([str(drive), "--data", str(folder / "data"), "--seed", str(seed), str(script)],
                               stdout=log, stderr=subprocess.STDOUT)
        try:
            code = run.wait(timeout=max(1.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            # Out of time: what it played so far stands, and the report says where it stopped.
            run.kill()
            run.wait()
            code = "stopped"
    wall = time.monotonic() - started
    shutil.rmtree(folder / "data", ignore_errors=True)
    battles = [json.loads(line) for line in out.read_text().splitlines()] if out.exists() else []
    for battle in battles:
        battle.update(kind=kind, seed=seed, stopped=code == "stopped")
        if kind.startswith("mode-"):
            battle.update(kind="modes", mode=kind.removeprefix("mode-"))
    if code != 0:
        tail = (folder / "log.txt").read_text().strip().splitlines()[-3:]
        print(f"  {kind} seed {seed}: the run failed ({' / '.join(tail)})", file=sys.stderr)
    return battles, wall


def run_all(args):
    if not args.drive:
        subprocess.check_call([str(ROOT / "tools/setup.sh"), "dev", "coilbreak-drive"], stdout=sys.stderr)
        args.drive = ROOT / "build/dev/coilbreak-drive"
    work = pathlib.Path(args.work)
    counts = {"climb": args.climbers, "units": args.unit_seeds}
    kinds = [k for kind in args.kinds.split(",")
             for k in ([f"mode-{m['key']}" for m in modes.MODES] if kind == "modes" else [kind])]
    # A mode whose share of wins the report measures plays at least its own count of runs.
    counts.update({f"mode-{m['key']}": max(args.mode_seeds, m.get("seeds", 0)) for m in modes.MODES})
    runs = [(kind, seed) for kind in kinds for seed in range(1, counts.get(kind, args.seeds) + 1)]
    deadline = time.monotonic() + args.budget * 60
    work.mkdir(parents=True, exist_ok=True)
    gates = gate_levels(args.drive, work)
    battles, walls = [{"kind": "gates", "gates": gates}], []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = {pool.submit(play, args.drive, work, kind, seed, args.tries, deadline, gates): (kind, seed)
                   for kind, seed in runs}
        for done in concurrent.futures.as_completed(futures):
            kind, seed = futures[done]
            found, wall = done.result()
            battles += found
            walls.append({"kind": kind, "seed": seed, "wall": wall,
                          "battleSeconds": sum(b.get("seconds", 0) for b in found)})
            print(f"  {kind} seed {seed}: {len(found)} battles in {wall:.0f} s", file=sys.stderr)
    # A mode's records keep their order: the wallet before the run, then after it.
    battles.sort(key=lambda b: (b["kind"], b.get("mode", ""), b.get("seed", 0),
                                0 if b["kind"] == "modes" else b.get("stage", 0), b.get("try", 0)))
    work.mkdir(parents=True, exist_ok=True)
    with open(work / "battles.jsonl", "w") as f:
        for battle in battles:
            f.write(json.dumps(battle) + "\n")
    (work / "speed.json").write_text(json.dumps(walls, indent=1) + "\n")
    return battles, walls


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--climbers", type=int, default=3)
    # A unit comes in about a quarter of the unit runs, as the cards fall: at 20 runs one stood on
    # one to seven battles. A unit run takes a couple of seconds.
    parser.add_argument("--unit-seeds", type=int, default=100)
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("CB_JOBS", 3)))
    parser.add_argument("--tries", type=int, default=checks.MOST_TRIES)
    parser.add_argument("--mode-seeds", type=int, default=2)
    parser.add_argument("--kinds", default="climb,first,tenth,units,early,modes",
                        help="the kinds of runs to play (comma-separated)")
    parser.add_argument("--budget", type=float, default=24 * 60,
                        help="minutes after which the runs still playing are stopped (their battles count)")
    parser.add_argument("--drive", help="the driver to play with (default: build and use the dev one)")
    parser.add_argument("--work", default=str(ROOT / "build/balance"))
    parser.add_argument("--docs", default=str(ROOT / "docs"))
    parser.add_argument("--redraw", help="a battles.jsonl to report on instead of playing")
    parser.add_argument("--check", action="store_true",
                        help="write no page: fail when a check that the played kinds measure misses")
    args = parser.parse_args()
    if args.redraw:
        battles = [json.loads(line) for line in pathlib.Path(args.redraw).read_text().splitlines()]
        speed_file = pathlib.Path(args.redraw).with_name("speed.json")
        walls = json.loads(speed_file.read_text()) if speed_file.exists() else []
    else:
        battles, walls = run_all(args)
    if args.check:
        results = checks.played_checks(battles)
        for result in results:
            print(f"{'pass' if result['passed'] else 'MISS'}  {result['title']}: {result['measured']}")
        return 0 if results and all(r["passed"] for r in results) else 1
    results = checks.evaluate(battles, normal_ladder())
    docs = pathlib.Path(args.docs)
    ladder = normal_ladder()
    (docs / "balance.svg").write_text(chart.draw(battles, results, ladder))
    (docs / "balance.md").write_text(checks.markdown(results, battles, walls))
    for result in results:
        print(f"{'pass' if result['passed'] else 'MISS'}  {result['title']}: {result['measured']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
