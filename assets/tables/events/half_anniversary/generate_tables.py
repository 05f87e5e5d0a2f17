#!/usr/bin/env python3
"""Writes the HalfAnniversary event's balance tables, one JSON file each ({"datas": [...]}), served
by the local server under their names and packed as the game's fallback. Run after changing the
rules: python3 generate_tables.py

Rules the rows keep:
- the kill tiers stand at 10, 25, 50 and 75 % of the server's goal of 1,000,000 and the final one at
  the goal; one row of a currency number that is no member and one of amount 0 are dropped;
- kills count 1 in normal stages, 1.5 in elite, 0.5 in the horde, 2.5 in the Ark and 0.2 in the
  guild raid; the lucky dungeon keeps the default of 1;
- the flip board has 12 cards: the group's hero skin (the target, weight 10), its other two skins
  (30 and 60), currencies and a skin box, one card of weight 0 (given only when the board is
  cleared) and one of a currency number that is no member (never drawn);
- one skin group per rarity, flips costing 100/150/200 at first and 20/30/50 more per flip made;
- the mileage track has five tiers, one disabled, one giving a profile frame and icon, reward names
  as text (one in lower case, one no currency at all) and one chip token.
"""
import json
import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[3]
CURRENCY_LIST = ROOT / "src/player/currency/currency_types.list"

GOAL = 1000000
NO_MEMBER = 999999  # a currency number the enumeration does not hold
NORMAL, ELITE, SWARM, LUCK, ARK, VANGUARD, RACE_TOWER, GUILD_RAID = range(8)
LEGENDARY, MYTHIC, TRANSCEND = range(3)


def currencies():
    """Name to value, with the list's "Name{a..b} first" ranges spelt out."""
    out = {}
    for line in CURRENCY_LIST.read_text().splitlines():
        if not line.strip():
            continue
        name, value = line.split()
        value = int(value)
        ranged = re.fullmatch(r"(.*)\{(\d+)\.\.(\d+)\}(.*)", name)
        if not ranged:
            out[name] = value
            continue
        head, first, last, tail = ranged.groups()
        for offset, n in enumerate(range(int(first), int(last) + 1)):
            out[f"{head}{n}{tail}"] = value + offset
    return out


C = currencies()


def kill_rewards():
    def row(rid, share, kind, amount, final=False):
        return {"id": rid, "killEnemyCount": int(GOAL * share), "rewardType": kind, "rewardAmount": amount,
                "isFinalReward": final}
    return [
        row(1, 0.10, C["Gold"], 20000),
        row(2, 0.25, C["Gem"], 200),
        row(3, 0.50, C["AnniversaryCurrency"], 500),
        row(4, 0.75, C["RandomKit"], 30),
        row(5, 1.00, C["skinbox_marine_1"], 1, True),
        row(6, 0.30, NO_MEMBER, 100),
        row(7, 0.40, C["Gem"], 0),
    ]


def kill_rates():
    return [{"stageGroup": g, "killCountRate": r}
            for g, r in ((NORMAL, 1), (ELITE, 1.5), (SWARM, 0.5), (ARK, 2.5), (GUILD_RAID, 0.2))]


def flip_table():
    def row(index, weight, kind=0, amount=1, skin=False, target=False):
        return {"index": index, "isSkin": skin, "currencyType": kind, "amount": amount, "weight": weight,
                "IsTarget": target}
    return [
        row(1, 10, skin=True, target=True),
        row(2, 30, skin=True),
        row(3, 60, skin=True),
        row(4, 120, C["Gold"], 5000),
        row(5, 100, C["Gold"], 10000),
        row(6, 90, C["Gem"], 50),
        row(7, 60, C["Gem"], 100),
        row(8, 110, C["RandomKit"], 5),
        row(9, 80, C["RandomEquipmentKit"], 3),
        row(10, 40, C["skinbox_marine_1"], 1),
        row(11, 0, C["Gem"], 300),
        row(12, 50, NO_MEMBER, 1),
    ]


def flip_groups():
    return [
        {"index": 1, "order": 1, "heroSkinId": C["marine_legendary_a"], "unitSkinId": C["turret_legendary_a"],
         "weaponSkinId": C["weapon_legendary_a"], "skinRarity": LEGENDARY, "targetUnit": 0},
        {"index": 2, "order": 2, "heroSkinId": C["marine_mythic_event_a"], "unitSkinId": C["dragoon_mythic_a"],
         "weaponSkinId": C["weapon_mythic_event_a"], "skinRarity": MYTHIC, "targetUnit": 0},
        {"index": 3, "order": 3, "heroSkinId": C["marine_transcend_event_a"], "unitSkinId": C["archon_transcend_a"],
         "weaponSkinId": C["weapon_transcend_event_a"], "skinRarity": TRANSCEND, "targetUnit": 0},
    ]


def flip_costs():
    return [{"index": i + 1, "skinRarity": rarity, "startCost": start, "costInc": inc}
            for i, (rarity, start, inc) in enumerate(((LEGENDARY, 100, 20), (MYTHIC, 150, 30), (TRANSCEND, 200, 50)))]


def mileage():
    def row(index, need, names, amounts, enabled=True, frame=0, icon=0):
        return {"index": index, "enabled": enabled, "maxTotalPurchaseUsd": need, "rewardTypes": names,
                "rewardAmounts": amounts, "rewardFrameId": frame, "rewardProfileId": icon}
    return [
        row(1, 100, ["Gem", "AnniversaryCurrency"], [100, 200]),
        row(2, 300, ["gold", "NoSuchCurrency"], [50000, 5]),
        row(3, 600, ["RandomChip0_1", "Gem"], [1, 300]),
        row(4, 900, ["Gem"], [500], enabled=False),
        row(5, 1200, ["skinbox_marine_1"], [1], frame=4, icon=3),
    ]


def write(name, rows):
    (HERE / f"{name}.json").write_text(json.dumps({"datas": rows}, ensure_ascii=False, indent=1) + "\n")


write("HalfAnniversaryData", kill_rewards())
write("HalfAnniversaryCountData", kill_rates())
write("HalfAnniversaryFlipTableData", flip_table())
write("HalfAnniversaryFlipGroupData", flip_groups())
write("HalfAnniversaryFlipCostData", flip_costs())
write("CumulativePurchaseData", mileage())
