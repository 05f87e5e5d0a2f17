#!/usr/bin/env python3
"""Checks that every art generator (tools/art/*.py) draws the pictures it made to the byte as they
stand in the tree, so that a picture mended by hand, or a generator changed and not run again, fails
here. Each one runs in a copy of tools/art/, assets/ and src/, from the copy's root, as its own
first lines say to run it. The generators write SVG text with the standard library alone (their
scattered stones come from a seeded `random.Random`, the same on every Python 3 since 3.2), so the
bytes do not hang on any library's version. The table generators run there after them (they
write icons and skin pictures beside these), so that a committed picture in a folder the art
generators draw in, or below one, that no generator writes fails, unless tools/check/hand_made.txt
names it as drawn by hand. Prints each file a generator drew otherwise, each generator that
failed, each such file, and exits 1 when there is one. Needs no network and takes a few seconds."""
import sys

import tables
import regenerated

COPIED = ("tools/art", "assets/sprites")


def find(copy):
    return sorted((copy / "tools" / "art").glob("*.py"))


def how(generator):
    """From the root of the copy, named by its path from there."""
    root = generator.parents[2]
    return [sys.executable, str(generator.relative_to(root))], root


if __name__ == "__main__":
    sys.exit(regenerated.check([(sys.modules[__name__], "pictures")], [tables]))
