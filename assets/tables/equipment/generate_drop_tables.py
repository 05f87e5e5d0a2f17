#!/usr/bin/env python3
"""Writes the drop tables of the random chip and random equipment rewards.

Every reward currency named RandomChip<group>_<n> or RandomEquipment<group>_... gets one row, keyed
by its member name. A higher group and a higher number shift the weights toward the rare end;
equipment rows carry the group as their tier (group 0 is tier 1). Run after changing the rules:
python3 generate_drop_tables.py
"""
import json
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "player"))
from generate_tables import currencies  # noqa: E402

# Weights of Common .. Transcend for the lowest box of a group, and how far each step moves them.
CHIP_BASE = [5000, 3000, 1500, 400, 90, 10, 0]
EQUIPMENT_BASE = [5500, 3000, 1200, 280, 20, 0, 0]


def shifted(base, steps):
    """Moves a fifth of each weight one rarity up, `steps` times; the sum stays the same."""
    weights = list(base)
    for _ in range(steps):
        moved = [w // 5 for w in weights[:-1]] + [0]
        weights = [w - m for w, m in zip(weights, moved)]
        for i, m in enumerate(moved[:-1]):
            weights[i + 1] += m
    return weights


def row(name, weights, **extra):
    keys = ["commonWeight", "uncommonWeight", "rareWeight", "epicWeight", "legendaryWeight",
            "mysticWeight", "specialWeight"]
    return {"id": name, **extra, **dict(zip(keys, weights))}


def main():
    chips, equipment = [], []
    for name in sorted(currencies(), key=lambda n: currencies()[n]):
        chip = re.fullmatch(r"RandomChip(\d+)_(\d+)", name)
        if chip:
            group, number = int(chip.group(1)), int(chip.group(2))
            chips.append(row(name, shifted(CHIP_BASE, group * 3 + min(number - 1, 9) // 3)))
        gear = re.fullmatch(r"RandomEquipment(\d+)_(\d+)(?:_(\d+))?", name)
        if gear:
            group, number = int(gear.group(1)), int(gear.group(2))
            equipment.append(row(name, shifted(EQUIPMENT_BASE, min(number - 1, 9) // 2), tier=group + 1))
    for title, rows in (("ChipDropData", chips), ("EquipmentDropData", equipment)):
        (HERE / f"{title}.json").write_text(json.dumps({"datas": rows}, indent=1) + "\n")


if __name__ == "__main__":
    main()
