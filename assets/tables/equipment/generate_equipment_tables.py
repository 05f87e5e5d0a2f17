#!/usr/bin/env python3
"""Writes the equipment tables: the packed row folders (attack, bonus maximum, stat weights, slot
names, enhancement levels, refinement change values, both dismantle tables) and the JSON tables that
the server delivers with these as their packed copies (bonus lines per rarity, refinement prices,
initial and growth rates, special effects and their values per star, promotion prices).
Run it after a change; never edit its output by hand: python3 generate_equipment_tables.py

Rules the rows keep:
- tiers run from 1 without gaps to TOP_TIER and there is no tier 0 row, so the placeholder that
  fills an empty slot has 0 attack;
- bonus lines come from Epic up, and so does the special effect; stars count lines at the bonus
  maximum, so the effect ranks run from 0 (a fresh item) to the largest line count, and rank 0 has
  weights, or new items would get no effect;
- enhancement levels run 0..99 without gaps; row L prices the step from L to L + 1;
- the Mythic and Transcend columns of the dismantle and change tables are never read: they are 0;
- promotion starts at tier 6.
"""
import json
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "upgrades"))
import generate_tables as upgrades  # noqa: E402  (one row file per row, as the upgrade tables)

RARITIES = ["Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythic", "Transcend"]
RARITY_SCALE = [1.0, 1.4, 1.9, 2.6, 3.5, 4.7, 6.2]
TOP_TIER = 10
PROMOTION_FIRST_TIER = 6
MAX_ENHANCEMENT = 99

SLOTS = ["Shield", "Helmet", "Armor", "Weapon", "EnergyCore", "Boots"]
# The text keys of the slot names, which the chip gacha's detail shows in the player's language.
SLOT_NAME_KEYS = {"Shield": "equipment_type_shield", "Helmet": "equipment_type_helmet", "Armor": "equipment_type_armor",
                  "Weapon": "equipment_type_weapon", "EnergyCore": "equipment_type_core", "Boots": "equipment_type_boots"}

# statType, text key, weight: single units are rarer than races, all units rarest.
STATS = [(1, "marine"), (2, "marauder"), (3, "drfrost"), (4, "turret"), (5, "vessel"), (6, "dragoon"),
         (7, "carrier"), (8, "archon"), (9, "templer"), (10, "ninja"), (11, "thor"), (12, "airman"),
         (13, "human"), (14, "machine"), (15, "nature"), (16, "alien"), (17, "ancient"), (18, "all")]
STAT_WEIGHT = {**{n: 40 for n in range(1, 13)}, **{n: 60 for n in range(13, 18)}, 18: 30}

# Lines and effect per rarity.
BONUS_SLOTS = {"Common": 0, "Uncommon": 0, "Rare": 0, "Epic": 2, "Legendary": 3, "Mythic": 4, "Transcend": 5}
MAX_LINES = max(BONUS_SLOTS.values())

# Effect type: (value at rank 0 in percent, added per star, roll weight).
EFFECTS = {
    1: (4, 2, 10), 2: (4, 2, 10), 3: (4, 2, 10), 4: (4, 2, 10), 5: (4, 2, 10),
    6: (3, 1.5, 12),
    7: (5, 2.5, 8), 8: (5, 2.5, 8), 9: (5, 2.5, 8), 10: (5, 2.5, 8), 11: (5, 2.5, 8),
    12: (10, 4, 6),
    13: (3, 1.5, 10),
    14: (8, 3, 6),
    15: (5, 2.5, 12),
    16: (4, 2, 10),
}


def columns(value_of):
    return {rarity: value_of(index) for index, rarity in enumerate(RARITIES)}


def tier_rows(per_tier):
    return [{"tier": tier, **columns(lambda r, t=tier: round(per_tier(t, r), 1))} for tier in range(1, TOP_TIER + 1)]


def attack(tier, rarity):
    return 12 * tier * RARITY_SCALE[rarity]


def bonus_maximum(tier, rarity):
    return 5 * tier * RARITY_SCALE[rarity]


def dismantle_value(tier, rarity):
    return 0 if rarity >= 5 else 4 * tier * (rarity + 1)


def change_value(tier, rarity):
    return 0 if rarity >= 5 else 10 * tier + 5 * rarity


def promotion_dismantle(tier):
    return {"tier": tier, "Epic": tier // 3, "Legendary": 1 + tier // 2, "Mythic": 2 + tier, "Transcend": 4 + 2 * tier}


def upgrade_row(level):
    return {"level": level, "attackValue": 3 * level + level * level // 20,
            "goldCost": 100 + 60 * level + 4 * level * level, "kitCost": 1 + level // 5}


def write_folder(name, rows, file_name):
    upgrades.HERE = HERE
    upgrades.write_folder(name, rows, file_name)


def write_table(name, rows):
    (HERE / f"{name}.json").write_text(json.dumps({"datas": rows}, indent=1, ensure_ascii=False) + "\n")


def effect_rank_rows():
    rows, next_id = [], 1
    for effect, (base, step, weight) in EFFECTS.items():
        for rank in range(0, MAX_LINES + 1):
            rows.append({"id": next_id, "effectType": effect, "rank": rank, "weight": weight,
                         "value": round(base + step * rank, 2)})
            next_id += 1
    return rows


def main():
    by_tier = lambda row: f"tier_{row['tier']:02d}"
    write_folder("EquipmentData", tier_rows(attack), by_tier)
    write_folder("EquipmentBonusValueData", tier_rows(bonus_maximum), by_tier)
    write_folder("EquipmentDisassembleData", tier_rows(dismantle_value), by_tier)
    write_folder("EquipmentChangeData", tier_rows(change_value), by_tier)
    write_folder("EquipmentPromotionDisassembleData",
                 [promotion_dismantle(t) for t in range(1, TOP_TIER + 1)], by_tier)
    write_folder("EquipmentBonusData",
                 [{"statType": n, "weight": STAT_WEIGHT[n], "koreanName": f"equipment_stat_{key}"} for n, key in STATS],
                 lambda row: f"stat_{row['statType']:02d}")
    write_folder("EquipmentTypeDisplayData",
                 [{"equipmentType": i, "displayName": SLOT_NAME_KEYS[s]} for i, s in enumerate(SLOTS)],
                 lambda row: f"slot_{row['equipmentType']}")
    write_folder("EquipmentUpgradeData", [upgrade_row(level) for level in range(0, MAX_ENHANCEMENT + 1)],
                 lambda row: f"level_{row['level']:02d}")

    write_table("EquipmentBonusSlotData",
                [{"rarity": i, "bonusSlotCount": BONUS_SLOTS[r], "hasEquipmentEffect": BONUS_SLOTS[r] > 0}
                 for i, r in enumerate(RARITIES)])
    write_table("EquipmentBonusLockCostData",
                [{"tier": t, "baseValue": 10 + 5 * t, "valuePerLock": 5 + 3 * t} for t in range(1, TOP_TIER + 1)])
    write_table("EquipmentBonusInitialRateData",
                [{"tier": t, "minRate": 0.2, "maxRate": 0.6} for t in range(1, TOP_TIER + 1)])
    write_table("EquipmentBonusTierGrowthData",
                [{"tier": t, "growthminRate": 0.1, "growthmaxRate": 0.3} for t in range(1, TOP_TIER + 1)])
    write_table("EquipmentEffectData",
                [{"id": e, "effectType": e, "weight": EFFECTS[e][2], "nameLocalKey": f"equipment_effect_name_{e}",
                  "descLocalKey": f"equipment_effect_desc_{e}"} for e in EFFECTS])
    write_table("EquipmentEffectRankData", effect_rank_rows())
    write_table("EquipmentPromotion",
                [{"tier": t, "currencyValue1": 200 * t, "currencyValue2": 2 + (t - PROMOTION_FIRST_TIER)}
                 for t in range(PROMOTION_FIRST_TIER, TOP_TIER + 1)])


if __name__ == "__main__":
    main()
