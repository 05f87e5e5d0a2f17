#!/usr/bin/env python3
"""Writes the bunker's packed tables: the levels, the six skills and their prices, and the skins.

Each table is one list here; the game reads one file per row under levels/, skills/, skill_prices/
and skins/. Run after changing the rules: python3 generate_tables.py

Rules the rows keep:
- levels run 1..N without gaps and are paid only in bunker currencies that the upgrade button
  names: every tenth level is a breakthrough paid in BunkerEpic, the others in BunkerUncommon;
- the skills are learned on the way (the trap first); the second skill's value is both a percent
  and seconds of paralysis on the whole field, so it stays small;
- skill levels from 2 up all cost BunkerRare;
- each skin has ranks 1 to 5, unique ids, its own token and the shared rank-up material; its health
  bonus is also added to the base attack, so it stays small.
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent

BUNKER_UNCOMMON, BUNKER_RARE, BUNKER_EPIC = 29, 30, 31
INCREASE_HEALTH, DECREASE_DAMAGE, INCREASE_ATTACK, INCREASE_CRITICAL = 0, 1, 2, 3
LEVEL_COUNT = 30


def levels():
    rows = []
    cycle = [INCREASE_HEALTH, DECREASE_DAMAGE, INCREASE_ATTACK, INCREASE_CRITICAL]
    values = {INCREASE_HEALTH: 150, DECREASE_DAMAGE: 2, INCREASE_ATTACK: 4, INCREASE_CRITICAL: 3}
    for level in range(1, LEVEL_COUNT + 1):
        kind = cycle[(level - 1) % len(cycle)]
        breakthrough = level % 10 == 0
        rows.append({"level": level, "rewardType": kind, "rewardValue": values[kind] + (level // 10) * values[kind] // 2,
                     "costType": BUNKER_EPIC if breakthrough else BUNKER_UNCOMMON,
                     "costValue": level // 10 * 2 + 1 if breakthrough else 20 + level * 10})
    return rows


# (type, description key, unlock level, value at level 1, value per further level)
SKILLS = [
    (0, "bunker_skill_desc_trap", 2, 300, 50),
    (1, "bunker_skill_desc_trap_area", 4, 40, 10),
    (2, "bunker_skill_desc_damage_reduction", 6, 1, 0.25),
    (3, "bunker_skill_desc_barrier", 8, 200, 25),
    (4, "bunker_skill_desc_cripple", 12, 3, 0.5),
    (5, "bunker_skill_desc_dodge", 14, 5, 1),
]


def skills():
    return [{"skillType": t, "skillDescription": key, "skillUnlockUpgradeLevel": unlock, "baseValue": base,
             "valueIncrement": step} for t, key, unlock, base, step in SKILLS]


def skill_prices():
    return [{"currentSkillLevel": level, "costType": BUNKER_RARE, "costValue": 5 * (level - 1)}
            for level in range(2, 11)]


# (text id, token currency, rarity, skill type, values by rank, body)
SKINS = [
    ("bunker_legendary_a", 332, 0, 1, [5, 7, 9, 11, 13], 2),
    ("bunker_legendary_b", 333, 0, 2, [10, 14, 18, 22, 26], 3),
    ("bunker_legendary_c", 334, 1, 3, [1, 1.25, 1.5, 1.75, 2], 4),
    ("bunker_legendary_d", 335, 2, 4, [50, 70, 90, 110, 130], 5),
]
RANK_UP_MATERIAL = 336


def skins():
    rows = []
    for number, (skin, token, rarity, skill, values, body) in enumerate(SKINS, start=1):
        for rank, value in enumerate(values, start=1):
            rows.append({"id": number * 100 + rank, "skinId": skin, "rarity": rarity, "desc": f"{skin}_desc",
                         "skillType": skill, "skillValue": value, "rank": rank, "addMaxHp": 2 * rank,
                         "costType1": token, "costType2": RANK_UP_MATERIAL, "bunkerId": body})
    return rows


def write_rows(folder, rows, key):
    path = HERE / folder
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir()
    for index, row in enumerate(rows):
        name = row[key] if key else index + 1
        (path / f"{name}.json").write_text(json.dumps(row, ensure_ascii=False) + "\n")


def main():
    write_rows("levels", levels(), "level")
    write_rows("skills", skills(), "skillType")
    write_rows("skill_prices", skill_prices(), "currentSkillLevel")
    write_rows("skins", skins(), "id")


if __name__ == "__main__":
    main()
