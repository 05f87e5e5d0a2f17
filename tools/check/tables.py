#!/usr/bin/env python3
"""Checks that every table generator (assets/**/generate*.py) writes the files it made to the byte
as they stand in the tree, so that a text or a value mended by hand in a table and not in its
generator fails here rather than going back the next time someone runs the generator. Each one
runs in a copy of assets/ and src/ (the battle generator reads a header of src/), from its own
folder and named by a relative path, the way someone in that folder runs it. The art generators
run there after them, so that a committed file in a folder the table generators write in, or
below one, that no generator writes is known: a table a generator has stopped writing fails,
unless tools/check/hand_made.txt names it as made by hand. Prints each file a generator wrote
otherwise, with its first differing lines, each generator that failed, each such file, and exits 1
when there is one. Needs no network and takes a few seconds."""
import sys

import art
import regenerated

COPIED = ("assets", "src")


def find(copy):
    return sorted((copy / "assets").rglob("generate*.py"))


def how(generator):
    """From the generator's own folder, named by a relative path."""
    return [sys.executable, "-c", f"import runpy; runpy.run_path({generator.name!r}, run_name='__main__')"], generator.parent


if __name__ == "__main__":
    sys.exit(regenerated.check([(sys.modules[__name__], "tables")], [art]))
