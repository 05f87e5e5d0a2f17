#!/usr/bin/env python3
"""The include check against faults planted in a small tree of its own: the tree as laid out
passes, and each fault planted alone in a fresh copy is named, by its file and what it reaches.
Leaves nothing behind. Exits 1 when the check passes a fault or fails the clean tree."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().with_name("includes.py")

# A tree laid out as the real one: the engine, a feature, the server's client, the local server and
# the cipher, the engine's tests and their helpers, the art tool and the driver.
CLEAN = {
    "src/engine/log.h": '#pragma once\n#include <string>\n#include "engine/text.h"\n',
    "src/engine/text.h": "#pragma once\n",
    "src/engine/window.cpp": '#include "engine/log.h"\n#include <SDL2/SDL.h>\n',
    "src/battle/unit.h": '#pragma once\n#include "engine/log.h"\n#include "../core/data/sv_crypt.h"\n',
    "src/core/data/sv_crypt.h": "#pragma once\n#include <array>\n",
    "src/server/client.h": '#pragma once\n#include "core/data/sv_crypt.h"\n',
    "src/server/client.cpp": '#include "server/client.h"\n#include "engine/log.h"\n',
    "src/battle/unit.cpp": '#include "battle/unit.h"\n#include "server/client.h"\n',
    "src/localserver/server.cpp": '#include "core/data/sv_crypt.h"\n#include "engine/log.h"\n',
    "tests/support/scratch.h": '#pragma once\n#include "engine/text.h"\n',
    "tests/support/game_fixture.h": '#pragma once\n#include "battle/unit.h"\n',
    "tests/engine/log_test.cpp": '#include "support/scratch.h"\n#include "../../src/engine/log.h"\n',
    "tests/battle/unit_test.cpp": '#include "support/game_fixture.h"\n',
    "tools/art/strip.h": '#pragma once\n#include "engine/text.h"\n',
    "tools/driver/driver.cpp": '#include <driver/driver.h>\n#include "battle/unit.h"\n',
    "tools/driver/driver.h": "#pragma once\n",
}

# What to plant, and a piece of the line that must name it.
PLANTED = [
    ("an engine header including the game, no space after the directive",
     {"src/engine/log.h": '#pragma once\n#include"battle/unit.h"\n'},
     "src/engine/log.h includes src/battle/unit.h"),
    ("an engine file reaching the game through ..",
     {"src/engine/window.cpp": '#include "../battle/unit.h"\n'},
     "src/engine/window.cpp includes src/battle/unit.h"),
    ("an engine test reaching the game by a path from its own folder",
     {"tests/engine/log_test.cpp": '#include "../../src/battle/unit.h"\n'},
     "tests/engine/log_test.cpp includes src/battle/unit.h"),
    ("an engine test reaching the game two helpers down",
     {"tests/support/scratch.h": '#pragma once\n#include "support/deeper.h"\n',
      "tests/support/deeper.h": '#pragma once\n#include "support/game_fixture.h"\n'},
     "tests/engine/log_test.cpp includes tests/support/scratch.h"),
    ("the art tool including the game in angle brackets",
     {"tools/art/strip.h": "#pragma once\n#include <battle/unit.h>\n"},
     "tools/art/strip.h includes src/battle/unit.h"),
    ("the cipher, which the local server includes, including the game",
     {"src/core/data/sv_crypt.h": '#pragma once\n#include "core/time/clock.h"\n',
      "src/core/time/clock.h": "#pragma once\n"},
     "src/localserver/server.cpp includes src/core/data/sv_crypt.h, which reaches src/core/time/clock.h"),
    ("the local server including the game",
     {"src/localserver/server.cpp": '#include "battle/unit.h"\n'},
     "src/localserver/server.cpp includes src/battle/unit.h"),
    ("the server's client including a feature above it, by a path out of its folder",
     {"src/server/client.cpp": '#include "../battle/unit.h"\n'},
     "src/server/client.cpp includes src/battle/unit.h"),
    ("the battle including a mode, by a path out of its folder",
     {"src/battle/unit.cpp": '#include "../modes/ark/ark.h"\n', "src/modes/ark/ark.h": "#pragma once\n"},
     "src/battle/unit.cpp includes src/modes/ark/ark.h"),
    ("a shared widget including a feature above it",
     {"src/ui/panel.cpp": '#include "engine/log.h"\n#include <battle/unit.h>\n'},
     "src/ui/panel.cpp includes src/battle/unit.h"),
    ("the game including a library",
     {"src/battle/unit.cpp": '#include "SDL2/SDL.h"\n'},
     "src/battle/unit.cpp includes SDL2/SDL.h"),
    ("an include of a macro's name",
     {"src/battle/unit.cpp": "#define UNIT_HEADER \"battle/unit.h\"\n#include UNIT_HEADER\n"},
     "src/battle/unit.cpp includes «UNIT_HEADER»"),
    ("two helpers including each other",
     {"tests/support/scratch.h": '#pragma once\n#include "support/game_fixture.h"\n',
      "tests/support/game_fixture.h": '#pragma once\n#include "scratch.h"\n'},
     "headers include each other: tests/support/game_fixture.h -> tests/support/scratch.h"),
    ("a driver test's header and the driver's including each other, through the tools' folder",
     {"tests/driver/probe.h": '#pragma once\n#include "driver/driver.h"\n',
      "tools/driver/driver.h": '#pragma once\n#include "../../tests/driver/probe.h"\n'},
     "headers include each other: tests/driver/probe.h -> tools/driver/driver.h -> tests/driver/probe.h"),
]


def run(files):
    with tempfile.TemporaryDirectory(prefix="includes-planted-") as scratch:
        root = pathlib.Path(scratch)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        done = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failed = 0
    code, out = run(CLEAN)
    if code != 0 or out:
        print(f"the clean tree fails:\n{out}")
        failed += 1
    for what, plant, named in PLANTED:
        code, out = run({**CLEAN, **plant})
        if code != 1 or named not in out:
            print(f"{what}: not named (exit {code}), the check said:\n{out or '(nothing)'}")
            failed += 1
    print(f"{failed} of {len(PLANTED) + 1} cases wrong" if failed
          else f"the clean tree passes and all {len(PLANTED)} planted faults are named")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
