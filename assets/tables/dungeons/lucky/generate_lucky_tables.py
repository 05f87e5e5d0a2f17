"""Writes the lucky dungeon's special box tables: which stages carry a box, and what each box
holds. Box types and rewards are currency ids. Run from this folder."""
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


write("LuckyDungeonSpecialRewardData",
      [{"stage": stage, "boxCurrencyType": box} for stage, box in BOXES.items()])
write("LuckyDungeonSpecialBoxGroupData", groups())
