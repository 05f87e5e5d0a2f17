#!/usr/bin/env python3
"""Two trees share every compile through the compiler cache, the precompiled header's too, and an
object that one tree compiled sends a debugger started at the other tree's root to that tree's files.

A scratch tree that holds the build's cache module and compile launcher, a precompiled header and a
source with a header of its own is built in one folder and then in another, through a cache of its
own: the second build must take every compile from the cache and get the first's objects to the
byte. In their debug information a debugger joins the compile folder to the folder it starts in,
and each file's folder and name to the compile folder: so joined, every file of the tree and every
split debug file must be the second tree's own, and no object may name the first tree.
The scratch tree lies in a folder of the run's own in TMPDIR's `coilbreak.shared_cache`, and
the run holds its folder's lock while it lives, which the system lets go of however the run ends:
each run first removes the folders whose lock is free, those of runs killed before they could.
Usage: tools/check/shared_cache.py CXX_COMPILER [EXTRA_CXX_FLAGS]
"""

import fcntl
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
COPIED = ("tools/shared_cache.cmake", "tools/compile_launcher.sh")
FILES = {
    "CMakeLists.txt": """cmake_minimum_required(VERSION 3.25)
project(shared_cache CXX)
set(CMAKE_CXX_STANDARD 20)
include(tools/shared_cache.cmake)
add_library(scratch STATIC src/unit.cpp)
target_include_directories(scratch PRIVATE src)
target_precompile_headers(scratch PRIVATE <pch.h>)
""",
    "src/pch.h": "#pragma once\n#include <string>\n#include <vector>\n",
    "src/twice/twice.h": (
        "#pragma once\n// Kept out of line, so that its lines stay in the table when optimised.\n"
        "[[gnu::noinline]] inline int Twice(int value) {\n    return value * 2;\n}\n"),
    "src/unit.cpp": """#include "twice/twice.h"

int Doubled(const std::vector<int>& values) {
    int sum = 0;
    for (int value : values) sum += Twice(value);
    return sum;
}

std::string UnitFile() { return __FILE__; }
""",
}
# The files whose debug entries must lead to the second tree (the check is not met by a table
# that names nothing of the tree).
NAMED = ("src/unit.cpp", "src/twice/twice.h")


SCRATCH = Path(tempfile.gettempdir()) / "coilbreak.shared_cache"


def fail(message):
    print(f"shared cache: {message}")
    sys.exit(1)


def run(command, env):
    done = subprocess.run([str(part) for part in command], env=env, capture_output=True, text=True)
    if done.returncode != 0:
        fail(f"{' '.join(map(str, command))} failed:\n{done.stdout}{done.stderr}")
    return done.stdout


def make_tree(tree):
    for name in COPIED:
        (tree / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(ROOT / name, tree / name)
    for name, text in FILES.items():
        (tree / name).parent.mkdir(parents=True, exist_ok=True)
        (tree / name).write_text(text)


def build(tree, compiler, flags, env):
    folder = tree / "build/dev"
    run(["cmake", "-G", "Ninja", "-S", tree, "-B", folder, f"-DCMAKE_CXX_COMPILER={compiler}",
         "-DCMAKE_BUILD_TYPE=Debug", f"-DCMAKE_CXX_FLAGS={flags}"], env)
    run(["cmake", "--build", folder], env)
    return folder


def outputs(folder):
    return sorted(p.relative_to(folder) for p in folder.rglob("*")
                  if p.suffix in (".o", ".dwo", ".pch") and p.is_file())


def cache_stats(env):
    stats = {}
    for line in run(["ccache", "--print-stats"], env).splitlines():
        key, _, value = line.partition("\t")
        stats[key] = int(value) if value.isdigit() else 0
    return stats


# An attribute's value as readelf gives it, after the form it is held in where one is given.
ATTRIBUTE = r"DW_AT_{}\s*:\s*(?:\(.*\):\s*)?(.*)"


def entry_text(line):
    """The path of a table line of readelf, after its index, folder and checksum columns."""
    return re.sub(r"^.*\): ", "", line.split("\t")[-1]).strip()



def debug_paths(obj):
    """The compile folder, the split debug file and every file of the line table, each joined as a
    debugger joins them: the file to its folder, the folder to the compile folder."""
    info = subprocess.run(["readelf", "--wide", "--debug-dump=info", obj], capture_output=True,
                          text=True).stdout
    compile_dir = re.search(ATTRIBUTE.format("comp_dir"), info).group(1).strip()
    dwo = re.search(ATTRIBUTE.format("dwo_name"), info)
    lines = subprocess.run(["readelf", "--wide", "--debug-dump=line", obj], capture_output=True,
                           text=True).stdout
    folders, files, table = [], [], None
    for line in lines.splitlines():
        if "The Directory Table" in line:
            table = folders
        elif "The File Name Table" in line:
            table = files
        elif not line.strip() or line.startswith(" Line Number"):
            table = None
        elif table is not None and re.match(r"\s+\d+\t", line):
            table.append(line)
    # The first folder is the compile folder itself; the others are taken from it.
    folders = [compile_dir] + [os.path.join(compile_dir, entry_text(line)) for line in folders[1:]]
    joined = []
    for line in files:
        # After the index: the folder's number and the name, each maybe after its form's name.
        fields = [f for f in line.split("\t")[1:] if not re.fullmatch(r"\([a-z_0-9]+\)", f.strip())]
        name = entry_text(fields[-1])
        if not name.startswith("<"):  # the compiler's own buffers, no file
            joined.append(os.path.join(folders[int(fields[0].split()[0])], name))
    return compile_dir, dwo and os.path.join(compile_dir, dwo.group(1).strip()), joined


def check_debug_paths(first, second):
    obj = next((second / "build/dev").rglob("unit.cpp.o"))
    compile_dir, dwo, joined = debug_paths(obj)
    if not (second / compile_dir).is_dir():
        fail(f"the compile folder {compile_dir} is not the build folder from the tree's root")
    if dwo and not (second / dwo).is_file():
        fail(f"the split debug file {dwo} is not found from the tree's root")
    found = set()
    for path in joined:
        where = Path(os.path.normpath(second / path))
        if str(where).startswith(str(first) + "/"):
            fail(f"{path} leads to the tree the object was compiled in")
        if not where.exists():
            fail(f"{path} leads nowhere: joined to the compile folder it is {where}")
        if where.is_relative_to(second):
            found.add(str(where.relative_to(second)))
    missing = [name for name in NAMED if name not in found]
    if missing:
        fail(f"the debug information does not lead to {', '.join(missing)} (it names {sorted(found)})")


def unheld(folder):
    """Whether no run holds FOLDER's lock: its run has ended, however it ended."""
    handle = os.open(folder, os.O_RDONLY)
    try:
        fcntl.flock(handle, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return True
    except BlockingIOError:
        return False
    finally:
        os.close(handle)


def own_scratch():
    """A folder for this run, locked while the run lives, with the folders of killed runs removed.

    One run at a time clears and makes a folder, so that none is taken for a killed run's before its
    own run has locked it."""
    SCRATCH.mkdir(exist_ok=True)
    with open(SCRATCH / "lock", "w") as turn:
        fcntl.flock(turn, fcntl.LOCK_EX)
        for folder in SCRATCH.glob("run.*"):
            if unheld(folder):
                shutil.rmtree(folder, ignore_errors=True)
        scratch = Path(tempfile.mkdtemp(prefix="run.", dir=SCRATCH))
        fcntl.flock(os.open(scratch, os.O_RDONLY), fcntl.LOCK_EX)
    return scratch


def main():
    compiler = sys.argv[1]
    flags = sys.argv[2] if len(sys.argv) > 2 else ""
    scratch = own_scratch()
    try:
        env = dict(os.environ, CCACHE_DIR=str(scratch / "cache"))
        first, second = scratch / "first", scratch / "second"
        make_tree(first)
        make_tree(second)
        first_build = build(first, compiler, flags, env)
        run(["ccache", "--zero-stats"], env)
        second_build = build(second, compiler, flags, env)
        stats = cache_stats(env)
        hits = stats.get("direct_cache_hit", 0) + stats.get("preprocessed_cache_hit", 0)
        if stats.get("cache_miss", 0) or hits < 2:
            fail(f"the second tree compiled {stats.get('cache_miss', 0)} of its files itself and "
                 f"took {hits} from the cache, where it should take all, its header's included")
        made = outputs(first_build)
        if made != outputs(second_build) or not made:
            fail(f"the trees made other files: {made} and {outputs(second_build)}")
        for name in made:
            if (first_build / name).read_bytes() != (second_build / name).read_bytes():
                fail(f"the trees' {name} differ")
            if name.suffix != ".pch" and str(first).encode() in (second_build / name).read_bytes():
                fail(f"{name} names the first tree's folder")
        check_debug_paths(first, second)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("two trees share every compile, and each one's debug information leads to its own files")


if __name__ == "__main__":
    main()
