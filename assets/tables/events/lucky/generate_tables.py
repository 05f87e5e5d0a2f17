#!/usr/bin/env python3
"""Writes the ticket roulettes' packed tables: the wheel slots and the progress rewards of the two
LuckyRoll editions and of the LuckyCapsule machine, one file per row.

Run after changing the rules: python3 generate_tables.py

Rules the rows keep:
- eight slots a wheel, `slotIndex` 0 to 7 without gaps (the place on the wheel);
- every wheel has a hero-skin box of weight 300 or less (its jackpot) and no slot of weight 0; the
  first slot of the lowest weight is what the LuckyRoll guarantee grants, so it is a real reward
  (the hero-skin box itself);
- LuckyRoll has a weapon-skin box (no jackpot), gold, gems, the edition's exchange currency, pass
  XP and a random kit; the capsule has hero- and unit-skin boxes;
- five progress rewards a wheel at 10, 30, 60, 100 and 200 tickets, one of them looping and one
  a skin box;
- the ticket packages reach every way and limit the shop has: a free daily one, advert ones, a gem
  price by season, an unlimited gold one, two store products a week, a free one kept out of the
  badge, and one sold out from the start; each edition has its own store products;
- ten pass levels an edition on totals from 0, with a skin box on the premium track, one premium
  cell of nothing (it cannot be tapped) and gems on both tracks of a level (claim-all sums them).
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent

# Selection boxes of the shop's box table: transcendent hero and unit outfits, a mythic weapon one.
HERO_BOX, UNIT_BOX, WEAPON_BOX = 4, 5, 6
BOX_NAMES = {HERO_BOX: "selection_box_hero_transcend", UNIT_BOX: "selection_box_unit_transcend",
             WEAPON_BOX: "selection_box_weapon_mythic"}
# What a box slot grants when no skin was chosen: the matching random outfit box.
BOX_TOKENS = {HERO_BOX: "skinbox_marine_5", UNIT_BOX: "skinbox_unit_4", WEAPON_BOX: "skinbox_weapon_3"}


def slot(index, reward, amount, weight, box=0):
    return {"index": index + 1, "slotIndex": index, "rewardType": BOX_TOKENS.get(box, reward),
            "isSkinBox": box != 0, "rewardBoxId": box, "skinBoxName": BOX_NAMES.get(box, ""),
            "rewardAmount": amount, "weight": weight}


def wheel(exchange, hero_weight):
    return [
        slot(0, "Gold", 3000, 2600),
        slot(1, "Gem", 30, 1800),
        slot(2, exchange, 20, 2000),
        slot(3, None, 1, hero_weight, HERO_BOX),
        slot(4, "LuckyRollXP", 50, 1500),
        slot(5, None, 1, 400, WEAPON_BOX),
        slot(6, "RandomKit", 3, 1200),
        slot(7, "Gem", 100, 350),
    ]


def capsule():
    return [
        slot(0, "Gold", 5000, 2400),
        slot(1, "Gem", 40, 1700),
        slot(2, "LuckyCapsuleReward", 25, 2000),
        slot(3, None, 1, 120, HERO_BOX),
        slot(4, "RandomKit", 5, 1500),
        slot(5, None, 1, 500, UNIT_BOX),
        slot(6, "EpicGachaKey", 1, 600),
        slot(7, "Gem", 120, 300),
    ]


def progress(exchange):
    rows = [(10, "Gold", 5000, False), (30, "Gem", 100, False), (60, exchange, 50, True),
            (100, "skinbox_marine_5", 1, False), (200, "Gem", 300, False)]
    return [{"index": i + 1, "requiredTickets": tickets, "rewardType": reward, "rewardAmount": amount, "loop": loop}
            for i, (tickets, reward, amount, loop) in enumerate(rows)]


def package(pid, kind, tickets, limit, cycle, cost="None", price=0, product="", ad=False):
    return {"id": pid, "purchaseType": kind, "rewardAmount": tickets, "isAd": ad, "costType": cost,
            "costAmount": price, "iapProductId": product, "purchaseLimit": limit, "shopCycleType": cycle}


def packages(store):
    return [
        package(1001, "Free", 5, 1, "Daily"),
        package(1002, "Ad", 3, 3, "Daily"),
        package(1003, "Purchase", 10, 5, "Seasonal", "Gem", 300),
        package(1004, "Purchase", 1, -1, "Seasonal", "Gold", 5000),
        package(1005, "IAP", 30, 2, "Weekly", product=f"cb_{store}_ticket_30"),
        package(1006, "IAP", 100, 2, "Weekly", product=f"cb_{store}_ticket_100"),
        package(1007, "Free", 2, 1, "Daily", ad=True),
        package(1012, "Purchase", 20, 0, "Seasonal", "Gem", 500),
    ]


def pass_levels(exchange):
    free = [("Gold", 2000), ("Gem", 20), (exchange, 10), ("RandomKit", 2), ("Gem", 30),
            ("Gold", 5000), (exchange, 20), ("Gem", 40), ("RandomKit", 4), ("Gem", 60)]
    premium = [("Gem", 50), ("RandomKit", 5), ("Gem", 80), (exchange, 30), ("Gem", 100),
               ("None", 0), ("EpicGachaKey", 1), ("Gem", 150), (exchange, 50), ("skinbox_marine_5", 1)]
    rows, total = [], 0
    for level in range(1, 11):
        rows.append({"level": level, "firstRewardType": free[level - 1][0], "firstRewardValue": free[level - 1][1],
                     "secondRewardType": premium[level - 1][0], "secondRewardValue": premium[level - 1][1],
                     "battlePassLevelXP": total})
        total += 50 + 25 * level
    return rows


def write_rows(folder, rows, key="index"):
    target = HERE / folder
    shutil.rmtree(target, ignore_errors=True)
    target.mkdir(parents=True)
    for row in rows:
        (target / f"{row[key]}.json").write_text(json.dumps(row, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    write_rows("LuckyRollTable", wheel("LuckyRollReward", 150))
    write_rows("LuckyRoll2Table", wheel("LuckyRoll2Reward", 200))
    write_rows("LuckyCapsuleTable", capsule())
    write_rows("LuckyRollProgressRewardData", progress("LuckyRollReward"))
    write_rows("LuckyRoll2ProgressRewardData", progress("LuckyRoll2Reward"))
    write_rows("LuckyCapsuleProgressRewardData", progress("LuckyCapsuleReward"))
    write_rows("LuckyRollPackageData", packages("luckyroll"), "id")
    write_rows("LuckyRoll2PackageData", packages("luckyroll2"), "id")
    write_rows("LuckyCapsulePackageData", packages("luckycapsule"), "id")
    write_rows("LuckyRollPassData", pass_levels("LuckyRollReward"), "level")
    write_rows("LuckyRoll2PassData", pass_levels("LuckyRoll2Reward"), "level")
