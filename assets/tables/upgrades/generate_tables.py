#!/usr/bin/env python3
"""The lobby upgrade tables: the hero's ranks, every unit's level rows, the hero stat list and the
display-name mapping of listed parameters. Run it after a change; never edit its output by hand.

Rules the rows keep:
- hero ranks run from 1 without gaps; each has three options (a fourth maximum would make the rank
  impossible to finish); the first rank is cheap enough for the first lobby visit and needs more
  than one step; the last rank's subDmgInc never counts;
- unit levels run 1..26 without gaps (26 uses the whole critical bonus scale); row L holds the
  price of reaching L; kit costs are above 0;
- every unit row carries every parameter that its unit reads, since a missing one reads "0":
  the level bonus ("damage" or "splashDamage", a fraction: 0.25 is +25 %) and the unit's own
  radius, duration and count parameters, which start at the unit's own stats-row values.
"""
import json
import shutil
from pathlib import Path

HERE = Path(__file__).resolve().parent

DAMAGE, CRIT_RATE, CRIT_DAMAGE, STEAM_DAMAGE, STEAM_CRIT = 1, 2, 3, 4, 5

# (name key, options as (parameter, rate per step, maximum), gold, kits, subDmgInc)
RANKS = [
    ("hero_rank_1", [(DAMAGE, 2, 2), (CRIT_RATE, 0.5, 2), (CRIT_DAMAGE, 3, 2)], 200, 1, 5),
    ("hero_rank_2", [(DAMAGE, 2, 3), (CRIT_RATE, 0.5, 3), (STEAM_DAMAGE, 4, 3)], 500, 2, 5),
    ("hero_rank_3", [(DAMAGE, 3, 3), (CRIT_DAMAGE, 4, 3), (STEAM_CRIT, 1, 4)], 1200, 4, 10),
    ("hero_rank_4", [(DAMAGE, 3, 4), (CRIT_RATE, 1, 4), (STEAM_DAMAGE, 5, 4)], 2500, 6, 10),
    ("hero_rank_5", [(DAMAGE, 4, 5), (CRIT_DAMAGE, 5, 5), (STEAM_CRIT, 1.5, 5)], 5000, 10, 15),
    ("hero_rank_6", [(DAMAGE, 5, 5), (CRIT_RATE, 1.5, 5), (CRIT_DAMAGE, 6, 5)], 9000, 15, 20),
]

OPTION_TEXT = {DAMAGE: "hero_option_damage", CRIT_RATE: "hero_option_crit_rate", CRIT_DAMAGE: "hero_option_crit_damage",
               STEAM_DAMAGE: "hero_option_steam_damage", STEAM_CRIT: "hero_option_steam_crit"}


def hero_ranks():
    rows = []
    for index, (name, options, gold, kits, sub) in enumerate(RANKS, start=1):
        rows.append({"rankID": index, "rankName": name, "description": name + "_desc",
                     "rankIconPath": f"Sprites/UI/HeroRank/rank{index}",
                     "rankBackgroundPath": "Sprites/UI/HeroRank/frame",
                     "upgradeDisplayTexts": [OPTION_TEXT[p] for p, _, _ in options],
                     "parameterTypes": [p for p, _, _ in options],
                     "parameterIncreaseRates": [r for _, r, _ in options],
                     "maxUpgradeCounts": [m for _, _, m in options],
                     "goldCost": gold, "marineKitCost": kits, "subDmgInc": sub})
    return rows


MAX_LEVEL = 26
LEVEL_BONUS = 0.05
SPLASH_UNITS = {"Archon", "DrFrost", "Vessel", "Thor", "AirMan"}
BOTH_UNITS = {"Turret", "Marauder"}

# unit -> (type label, {parameter: (value at level 1, step per level)})
UNITS = {
    "Turret": ("machine", {"explosionRadius": (1.0, 0.02)}),
    "Archon": ("alien", {"duration": (1.5, 0.04)}),
    "DrFrost": ("nature", {"duration": (3.0, 0.05)}),
    "Marauder": ("machine", {"explosionRadius": (1.2, 0.02)}),
    "Templer": ("ancient", {}),
    "Dragoon": ("alien", {"duration": (2.0, 0.04)}),
    "Vessel": ("human", {"duration": (3.0, 0.05)}),
    "Carrier": ("alien", {"droneAttackCount": (4, 0), "droneCooldown": (0.6, -0.008)}),
    "Ninja": ("human", {"maxAttackCount": (3, 0)}),
    "Thor": ("ancient", {"damageRadius": (1.4, 0.02)}),
    "AirMan": ("nature", {"damageRadius": (1.2, 0.02)}),
}
# Whole counts grow by one every few levels.
COUNT_EVERY = {"droneAttackCount": 6, "maxAttackCount": 8}


def number(value):
    text = f"{round(value, 3):.3f}".rstrip("0").rstrip(".")
    return text if text else "0"


def unit_rows(unit):
    label, extra = UNITS[unit]
    rows = []
    for level in range(1, MAX_LEVEL + 1):
        bonus = number(LEVEL_BONUS * (level - 1))
        parameters = []
        if unit not in SPLASH_UNITS:
            parameters.append({"name": "damage", "value": bonus})
        if unit in SPLASH_UNITS or unit in BOTH_UNITS:
            parameters.append({"name": "splashDamage", "value": bonus})
        for key, (start, step) in extra.items():
            if key in COUNT_EVERY:
                value = start + (level - 1) // COUNT_EVERY[key]
            else:
                value = start + step * (level - 1)
            parameters.append({"name": key, "value": number(value)})
        listed = [p["name"] for p in parameters]
        rows.append({"unitType": unit, "typeName": label, "level": level,
                     "unitName": f"unit_name_{unit.lower()}", "unitDescription": f"unit_desc_{unit.lower()}",
                     "spritePath": f"Sprites/Units/{unit}",
                     "goldCost": 0 if level == 1 else 150 * level * level // 4 + 100 * level,
                     "kitCost": 1 if level == 1 else 2 + (level - 1) * 2,
                     "uiTypeList": listed,
                     "parametersJson": json.dumps({"parameters": parameters}, separators=(",", ":"))})
    return rows


# Listed by index: base damage, then the five option totals and the auxiliary bonus.
STATS = [(1, "stat_hero_base_damage"), (2, "stat_hero_damage"), (3, "stat_hero_crit_rate"),
         (4, "stat_hero_crit_damage"), (5, "stat_hero_steam_damage"), (6, "stat_hero_steam_crit"),
         (7, "stat_hero_sub_damage")]


def write_folder(name, rows, file_name):
    path = HERE / name
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir()
    for row in rows:
        (path / f"{file_name(row)}.json").write_text(json.dumps(row, ensure_ascii=False) + "\n")


def main():
    write_folder("HeroUpgradeData", hero_ranks(), lambda row: f"rank_{row['rankID']:02d}")
    write_folder("UnitUpgradeData", [row for unit in UNITS for row in unit_rows(unit)],
                 lambda row: f"{row['unitType']}_{row['level']:02d}")
    write_folder("StatInfoData", [{"index": i, "titleText": key} for i, key in STATS],
                 lambda row: f"stat_{row['index']}")
    (HERE / "UIParameterMapping.json").write_text(json.dumps({"datas": []}) + "\n")


if __name__ == "__main__":
    main()
