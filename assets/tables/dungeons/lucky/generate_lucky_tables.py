"""Writes the lucky dungeon's tables: which stages carry a special box, what each box holds, and
the steps of its five achievement ladders. Box types and rewards are currency ids. Run from this
folder."""
import json

RANDOM_EQUIPMENT, RANDOM_CHIP = 182, 52  # RandomEquipment2_1, RandomChip0_5
GOLD, GEM, EXP, RANDOM_KIT = 1, 2, 14, 13
# Boxes on stages 3, 6, 9 and 12; the box of stage 6 is the first a sweep can reach.
BOXES = {5003: 1322, 5006: 1323, 5009: 1324, 5012: 1325}


def write(name, rows):
    with open(name + ".json", "w", encoding="utf-8") as out:
        json.dump({"datas": rows}, out, indent=1, ensure_ascii=False)
        out.write("\n")


def groups():
    rows = []
    for step, box in enumerate(BOXES.values()):
        entries = [(RANDOM_EQUIPMENT, 1, 20 + 5 * step), (RANDOM_CHIP, 1 + step, 30),
                   (GOLD, 5000 * (step + 1), 40), (RANDOM_KIT, 10 * (step + 1), 10 + 5 * step)]
        if step == 0:
            entries.append((GEM, 500, 0))  # shown in the drop list, never drawn
        for currency, amount, weight in entries:
            rows.append({"index": len(rows) + 1, "boxType": box, "currencyType": currency,
                         "amount": amount, "weight": weight})
    return rows


# The ladders by condition, each step (required value, sweep tickets paid). The stage-reach rows
# hold stage ids: those below the lucky range are elite stages and make the elite ladder.
STAGE_REACH, LUCKY_CLEARS, ENEMIES_SLAIN, GEAR_FOUND = 2005, 8004, 8101, 8102
LADDERS = [
    (STAGE_REACH, "lucky_dungeon_quest_stage_reach", [(5003, 1), (5005, 1), (5008, 2), (5010, 2), (5012, 3)]),
    (STAGE_REACH, "lucky_dungeon_quest_elite_clear", [(3010, 1), (3020, 1), (3030, 2), (3045, 2), (3060, 3), (3080, 3)]),
    (LUCKY_CLEARS, "lucky_dungeon_quest_lucky_clear", [(1, 1), (5, 1), (10, 2), (25, 2), (50, 3), (100, 5)]),
    (ENEMIES_SLAIN, "lucky_dungeon_quest_enemy_slain", [(100, 1), (500, 1), (2000, 2), (5000, 2), (15000, 3), (50000, 5)]),
    (GEAR_FOUND, "lucky_dungeon_quest_equipment_get", [(1, 1), (3, 2), (5, 2), (10, 3), (20, 5)]),
]


def achievements():
    rows = []
    for condition, name, steps in LADDERS:
        for required, reward in steps:
            rows.append({"eventquestID": 81000 + len(rows) + 1, "questName": name, "condition": condition,
                         "requiredValue": required, "rewardAmount": reward})
    return rows


write("LuckyDungeonSpecialRewardData",
      [{"stage": stage, "boxCurrencyType": box} for stage, box in BOXES.items()])
write("LuckyDungeonSpecialBoxGroupData", groups())
write("LuckyDungeonAchievementData", achievements())
