#!/usr/bin/env python3
"""Writes the watering event's packed tables, one file per row, and its quest titles. Run after
changing the rules: python3 generate_tables.py

Rules the rows keep:
- one quest per condition the event counts, with a chain of 100 and 500 kills on one counter; every
  quest pays at least one water (a quest of none would stay claimable for good);
- package ids start at 1001 (the shop shows number id - 1000): a free daily package (the shop's
  badge), one after an advert three times a day, 30 water for 300 gems five times a season, gold
  without limit, a store package twice a week, and one that is always sold out (limit 0);
- the pass has 20 levels whose totals start at 0 (level 1 is reached at once), both tracks pay on
  every level, one premium level gives a skin box and gold appears on both tracks.
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
TEXT = HERE.parents[2] / "text" / "vuzivazizedodade_quests.txt"
sys.path.insert(0, str(HERE.parents[1]))
import table_kit  # noqa: E402

def quests():
    rows = [
        (1, "LoginDaily", 1, 10), (2, "WatchAds", 3, 10), (3, "ConsumeStamina", 30, 10),
        (4, "SpendGold", 20000, 10), (5, "SpendGem", 100, 15), (6, "KillEnemies", 100, 10),
        (7, "KillEnemies", 500, 20), (8, "DrawGacha", 10, 15), (9, "SelectCard", 20, 10),
        (10, "ChallengeLuckyStage", 2, 15),
    ]
    return [{"eventquestID": qid, "questName": f"wr_quest_{qid}", "condition": cond, "requiredValue": need,
             "rewardAmount": pay, "passExp": 0} for qid, cond, need, pay in rows]


def packages():
    row = table_kit.package_row
    return [
        row(1001, "Free", 5, "Daily", 1),
        row(1002, "Ad", 3, "Daily", 3, ad=True),
        row(1003, "Purchase", 30, "Seasonal", 5, ("Gem", 300)),
        row(1004, "Purchase", 5, "Seasonal", -1, ("Gold", 20000)),
        row(1005, "IAP", 100, "Weekly", 2, product="cb_wasteland_water_100"),
        row(1006, "Purchase", 60, "Seasonal", 0, ("Gem", 500)),
    ]


# Pass XP a level: one XP for each water poured, and a free player's week of the event pours some
# 220 (the missions' 125 once and the free and advert packages' 14 a day), enough for the last
# level. At 25 a level it stood at 475.
PASS_LEVEL_XP = 10


def pass_levels():
    rows = []
    for level in range(1, 21):
        free = ("Gold", 1000 * level) if level % 2 else ("WasteLandCurrency_Water", 5)
        premium = ("Gem", 20 + 5 * level) if level % 3 else ("Gold", 3000 * level)
        if level == 20:
            premium = ("skinbox_marine_1", 1)
        rows.append({"level": level, "firstRewardType": free[0], "firstRewardValue": free[1],
                     "secondRewardType": premium[0], "secondRewardValue": premium[1],
                     "battlePassLevelXP": PASS_LEVEL_XP * (level - 1)})
    return rows


def write_texts(quest_rows):
    lines = ["# The watering event's quest titles, written by",
             "# assets/tables/events/vuzivazizedodade/generate_tables.py.", ""]
    titles = table_kit.quest_titles(quest_rows)
    in_order = sorted(titles, key=lambda key: int(key.rsplit("_", 1)[1]))
    lines += table_kit.text_lines((key, titles[key]) for key in in_order)
    TEXT.write_text("\n".join(lines), encoding="utf-8")


table_kit.write_row_files(HERE / "VuzivazizEdodadeQuestData", quests())
write_texts(quests())
table_kit.write_row_files(HERE / "VuzivazizEdodadeEventPackageData", packages())
table_kit.write_row_files(HERE / "VuzivazizEdodadePassData", pass_levels())
