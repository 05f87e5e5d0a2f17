#!/usr/bin/env python3
"""Lists the screens that the monkey scripts reach, and the registered screens that none reaches.

Each script (by default every tests/scenarios/*/monkey_*.play) is played on the dev build, with
its `monkey` steps lengthened to --touches when given; each such step ends by naming every screen
it saw open. The screens that a REGISTER_SCREEN under src/ names and no run saw are listed by the
folder that registers them, so that a feature's unreached screens stand together.

With --reached FILE the screens come from the "monkey reached:" lines of runs already played (the
scenarios' own, as ./test keeps them). With --known FILE the check fails on a registered screen that
no run reached and the file does not name, and on a name there that no screen has: a screen added,
or one no longer met, must be reached by a monkey script or named there with the reason.

Usage: tools/monkey_reach.py [--build build/dev] [--jobs 3] [--touches N] [--seed N] [--under src/modes/guild]
       [--reached FILE] [--known FILE] [SCRIPT ...]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
REACHED = re.compile(r"^monkey reached: (.*)$", re.M)
REGISTERED = re.compile(r"REGISTER_SCREEN\((\w+)")


def registered_screens():
    """Each registered screen's name, with the folder of the file that registers it."""
    folders = {}
    for source in (ROOT / "src").rglob("*.cpp"):
        for name in REGISTERED.findall(source.read_text(errors="replace")):
            folders[name] = source.parent.relative_to(ROOT).as_posix()
    return folders


def play(build, folder, script, touches, seed):
    """The screens one script's monkey steps saw open, or None when the script failed."""
    text = script.read_text()
    if touches:
        text = re.sub(r"^monkey \d+$", f"monkey {touches}", text, flags=re.M)
    played = folder / f"{script.parent.name}_{script.name}"
    played.write_text(text)
    data = Path(tempfile.mkdtemp(dir=folder))
    data.chmod(0o700)
    command = [str(build / "coilbreak-drive"), "--data", str(data)] + (["--seed", str(seed)] if seed else [])
    run = subprocess.run(command + [str(played)], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                         env=ENV)
    if run.returncode != 0:
        print(f"FAIL  {script.relative_to(ROOT)}: {' / '.join(run.stdout.strip().splitlines()[-2:])}",
              file=sys.stderr)
        return None
    return {name for line in REACHED.findall(run.stdout) for name in line.split()}


def known_screens(path):
    """The screens a known-list names: the first word of each line that is not a comment."""
    return {line.split()[0] for line in path.read_text().splitlines() if line.strip() and not line.startswith("#")}


def judge(reached, known):
    """0 when every registered screen is reached or known, and every known one is a registered screen.
    A known screen that this run reached is only reported: a few are met in some runs and not others."""
    registered = registered_screens()
    unknown = sorted(name for name in registered if name not in reached and name not in known)
    gone = sorted(name for name in known if name not in registered)
    for name in unknown:
        print(f"no monkey script reaches {name} ({registered[name]}): reach it, or name it with the reason")
    for name in gone:
        print(f"{name} is named as unreached, but no screen has the name: take it out")
    met = sorted(name for name in known if name in reached)
    if met:
        print(f"named as unreached, and reached this time: {' '.join(met)}")
    print(f"monkey reach: {len(reached & set(registered))} of {len(registered)} screens, {len(known)} named unreached")
    return 1 if unknown or gone else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("scripts", nargs="*", type=Path)
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "dev")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("CB_JOBS", "3")))
    parser.add_argument("--touches", type=int, help="the length of every monkey step (default: the script's own)")
    parser.add_argument("--seed", type=int)
    parser.add_argument("--under", action="append", default=[], help="list only the screens registered under this folder")
    parser.add_argument("--reached", type=Path, help="read the reach of runs already played from this file")
    parser.add_argument("--known", type=Path, help="the screens that no monkey script reaches, and why")
    args = parser.parse_args()
    if args.reached:
        runs = [{name for line in REACHED.findall(args.reached.read_text()) for name in line.split()}]
    else:
        scripts = [s.resolve() for s in args.scripts] or sorted(ROOT.glob("tests/scenarios/*/monkey_*.play"))
        with tempfile.TemporaryDirectory(prefix="monkey-reach-") as folder:
            with ThreadPoolExecutor(max(1, args.jobs)) as pool:
                runs = list(pool.map(lambda s: play(args.build.resolve(), Path(folder), s, args.touches, args.seed),
                                     scripts))
    reached = set().union(*(run for run in runs if run is not None))
    if args.known:
        return judge(reached, known_screens(args.known))
    unreached = defaultdict(list)
    for name, where in sorted(registered_screens().items()):
        if name not in reached and (not args.under or any(where.startswith(u.rstrip("/")) for u in args.under)):
            unreached[where].append(name)
    print(f"reached: {' '.join(sorted(reached))}")
    for where, names in sorted(unreached.items()):
        print(f"not reached, {where}: {' '.join(names)}")
    return 1 if any(run is None for run in runs) else 0


if __name__ == "__main__":
    sys.exit(main())
