#!/usr/bin/env python3
"""Writes the horde dungeon's two reward tables, one file per row.

horde_tier_rewards/: the weekly season's rewards, four grades in each of the eight tiers. A grade
starts at its cut-line inside the tier (ranks 1, 6, 21 and 51); the game reads no other cut-line.
Every tier's grade-1 row names the profile icon that reaching the tier unlocks. minClearPoint is
the season score a grade asks for; it grows with the tier and shrinks with the grade.

horde_rank_rewards/: the older ranking by plain rank position, its cut-lines ascending.

Run after changing the rules: python3 generate_horde_rewards.py
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent

TIERS = ["Bronze", "Silver", "Gold", "Emerald", "Diamond", "Master", "GrandMaster", "Challenger"]
# The icon of assets/tables/core/profile_icons.json that each tier unlocks (HordeTierUnlocked).
TIER_ICONS = {"Bronze": 12, "Silver": 13, "Gold": 10, "Emerald": 14, "Diamond": 15, "Master": 16,
              "GrandMaster": 17, "Challenger": 18}
CUTLINES = [1, 6, 21, 51]
# Season points asked of grades 1 to 4 in the first tier; each tier asks half as much again.
BRONZE_POINTS = [1_500_000, 1_000_000, 600_000, 300_000]
TIER_POINT_STEP = 1.5
# Gems and gold of grades 1 to 4 in the first tier; each tier adds a fifth of the first tier's.
BRONZE_GEMS = [500, 300, 200, 100]
BRONZE_GOLD = [50_000, 30_000, 20_000, 10_000]


def tier_rows():
    rows = []
    for t, tier in enumerate(TIERS):
        for g, cutline in enumerate(CUTLINES):
            key = "EpicGachaKey" if t >= 4 else "RareGachaKey"
            # The last grade of the lower tiers earns no key: the pair stays with count 0.
            keys = 0 if g == 3 and t < 4 else 4 - g
            rows.append({
                "id": (t + 1) * 100 + g + 1,
                "HordeRank": tier,
                "rankingCutline": cutline,
                "currency1Type": "Gem", "rank1Count": BRONZE_GEMS[g] * (5 + t) // 5,
                "currency2Type": "Gold", "rank2Count": BRONZE_GOLD[g] * (5 + t) // 5,
                "currency3Type": key, "rank3Count": keys,
                "rewardIconId": TIER_ICONS[tier] if g == 0 else 0,
                "minClearPoint": int(BRONZE_POINTS[g] * TIER_POINT_STEP ** t),
            })
    return rows


# (cut-line, gems, gold, equipment kits)
OLDER_BANDS = [(1, 1000, 100_000, 5), (3, 700, 70_000, 3), (10, 400, 40_000, 2), (50, 200, 20_000, 1),
               (100, 100, 10_000, 0)]


def rank_rows():
    return [{"rankingCutline": cutline, "currency1Type": "Gem", "rank1Count": gems,
             "currency2Type": "Gold", "rank2Count": gold,
             "currency3Type": "RandomEquipmentKit", "rank3Count": kits}
            for cutline, gems, gold, kits in OLDER_BANDS]


def write_rows(folder, rows, name_of):
    path = HERE / folder
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir()
    for row in rows:
        (path / f"{name_of(row)}.json").write_text(json.dumps(row, ensure_ascii=False) + "\n")


def main():
    write_rows("horde_tier_rewards", tier_rows(), lambda row: row["id"])
    write_rows("horde_rank_rewards", rank_rows(), lambda row: row["rankingCutline"])


if __name__ == "__main__":
    main()
