"""What the fault harnesses share: where the game is, how a script is played and judged, and the
command-line options they have in common."""
import argparse
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ROADS = ROOT / "tests" / "faults" / "roads"
# The local server's store inside a data folder.
STORE = Path("localserver") / "server.sqlite3"
ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")


def options(description, **extra):
    """The parser with --build, --jobs and --keep; `extra` adds a positional list of names."""
    parser = argparse.ArgumentParser(description=description)
    for name, text in extra.items():
        parser.add_argument(name, nargs="*", help=text)
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "dev")
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("CB_JOBS", "3")))
    parser.add_argument("--keep", type=Path, help="keep scripts, data folders and logs here")
    return parser


def work_folder(args, prefix):
    args.build = args.build.resolve()
    # A folder to keep the runs in is made when it is not there yet.
    if args.keep is not None:
        args.keep.mkdir(parents=True, exist_ok=True)
    return Path(tempfile.mkdtemp(prefix=prefix, dir=args.keep))


class Runs:
    """The folder that a check's runs are played in, made in the temporary folder or the one --keep
    names. Leaving the block removes it, whether the runs passed or failed or the check stopped
    part-way, unless --keep asked for it or a summary named it as a failure's logs."""

    def __init__(self, args, prefix):
        self.folder = work_folder(args, prefix)
        self.kept = args.keep is not None

    def __enter__(self):
        return self

    def __exit__(self, *stopped):
        if not self.kept:
            shutil.rmtree(self.folder, ignore_errors=True)

    def summary(self, line, failed):
        """Prints the check's last line, with the folder when it stays; returns the exit status."""
        self.kept = self.kept or failed
        print(line + (f" (logs: {self.folder})" if self.kept else ""))
        return 1 if failed else 0


def play(build, folder, name, text):
    """Plays `text` as a script on a data folder of its own: (passed, data folder, the failing step)."""
    script = folder / f"{name}.play"
    script.write_text(text)
    data = folder / name
    data.mkdir(mode=0o700)  # the game refuses a folder that others may write to, whatever the umask
    log = folder / f"{name}.log"
    with open(log, "w") as out:
        rc = subprocess.call([str(build / "coilbreak-drive"), "--data", str(data), str(script)], stdout=out,
                             stderr=subprocess.STDOUT, env=ENV)
    lines = [line.strip() for line in log.read_text(errors="replace").splitlines() if line.strip()]
    return rc == 0, data, " / ".join(lines[-2:]) if rc else ""
