#!/usr/bin/env python3
"""Writes StageRewardData.json, the three treasure boxes of every normal and elite stage. The local
server delivers it as a balance table and the game packs it as its fallback. Currencies are their
ECurrencyType values. Run after changing the rules: python3 generate_stage_rewards.py"""
import json
import pathlib

GOLD, GEM, RANDOM_KIT, REFINE = 1, 2, 13, 39
# The bunker's breakthrough material (every tenth bunker level costs it): an elite stage's half-way
# box holds one.
BUNKER_EPIC = 31
# A random chip token: on the first stage the tutorial's walk through the lobby equips it.
RANDOM_CHIP = 41
FIRST_STAGE = 2001
# The stage table, which names each ladder stage's equipment box (RandomEquipment0_1..).
STAGE_TABLE = pathlib.Path(__file__).resolve().parents[1] / "battle" / "StageData.json"
FIRST_NORMAL, FIRST_ELITE, LAST_ELITE = 2001, 3001, 3999
# A clear's box holds one gem more every this many stages up the ladder.
GEM_STEPS = 3


def box(prefix, pairs):
    row = {}
    for n in range(1, 4):
        kind, count = pairs[n - 1] if n <= len(pairs) else (0, 0)
        row[f"{prefix}TreasureType{n}"] = kind
        row[f"{prefix}TreasureCount{n}"] = count
    return row


def stage(stage_id, step, equipment_box, elite):
    scale = 2 if elite else 1
    row = {"stageID": stage_id}
    # A quarter of the snake destroyed: some gold and gems.
    first_clear = [(GOLD, (300 + 100 * step) * scale), (GEM, 10 * scale)]
    if stage_id == FIRST_STAGE:
        first_clear.insert(1, (RANDOM_CHIP, 1))
    row.update(box("firstClear", first_clear))
    # Half of it: more gold and unit kits.
    health_over = [(GOLD, (500 + 150 * step) * scale), (RANDOM_KIT, (3 + step) * scale)]
    if elite:
        health_over.append((BUNKER_EPIC, 1))
    row.update(box("healthOverClear", health_over))
    # A clear: gems, a piece of equipment and refining stones. The gems rise slowly: a free player's
    # first day climbs most of the ladder, and boxes that paid five more gems a stage paid that day
    # some 11,000 gems, the store's largest pack.
    row.update(box("perfectClear", [(GEM, (30 + step // GEM_STEPS) * scale), (equipment_box, 1), (REFINE, 20 * scale)]))
    return row


# The boxes follow the ladders: an elite stage pays twice its step on the normal ladder.
ladder = json.loads(STAGE_TABLE.read_text(encoding="utf-8"))["datas"]
normal = [s for s in ladder if FIRST_NORMAL <= s["stageID"] < FIRST_ELITE]
elite = [s for s in ladder if FIRST_ELITE <= s["stageID"] <= LAST_ELITE]
rows = [stage(s["stageID"], s["stageID"] - FIRST_NORMAL, s["clearEquipReward"], False) for s in normal]
rows += [stage(s["stageID"], s["stageID"] - FIRST_ELITE, s["clearEquipReward"], True) for s in elite]
pathlib.Path(__file__).with_name("StageRewardData.json").write_text(
    json.dumps({"datas": rows}, indent=1) + "\n", encoding="utf-8")
