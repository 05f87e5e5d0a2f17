#!/usr/bin/env python3
"""Writes the golden Dozedove board's packed tables, one file per row: the rewards
(GoldenDozedove/) and the pick prices (EventOptionData/). Run after changing the rules:
python3 generate_tables.py

Rules the rows keep:
- twelve normal rewards, one tile each on the board; one of them is the golden dozedove, which
  pays a rare reward instead and clears the board;
- six rare rewards, whose two lightest (the hero skin box, posted to the shared list of notable
  wins and the source of the hero preview, and a gem pile, granted but never posted) make the top
  two; a row of another reward type is left out by the game;
- one pick costs 100 gems and the run of ten shows 900; a price row of another event is not read.
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent

NORMAL = [
    ("Gold", 2000, 160), ("Gold", 5000, 90), ("Gem", 20, 120), ("Gem", 50, 60), ("Stamina", 10, 110),
    ("RandomKit", 5, 100), ("RandomChip0_1", 1, 80), ("ReforgeCurrency", 3, 90), ("RefineCurrency", 3, 90),
    ("EXP", 500, 100), ("RareGachaKey", 1, 50), ("GoldenDozedoveCurrency", 1, 70),
]
RARE = [
    ("skinbox_marine_5", 1, 1), ("Gem", 1000, 2), ("EpicGachaKey", 3, 20), ("RandomChip0_3", 2, 25),
    ("Gold", 50000, 30), ("RandomEquipmentKit", 3, 22),
]
IGNORED = ("Gem", 99999, 100)  # of no reward type the board knows
PRICES = [(0, "FindGoldenDozedove", "Gem", 100), (1, "FindGoldenDozedove", "Gem", 900),
          (2, "LuckyRoll", "Gem", 300)]


def reward_rows():
    rows = [(kind, currency, amount, weight) for kind, table in (("Normal", NORMAL), ("Rare", RARE))
            for currency, amount, weight in table]
    rows.append((2, *IGNORED))
    return [{"index": i + 1, "rewardType": kind, "currencyType": currency, "amount": amount, "weight": weight}
            for i, (kind, currency, amount, weight) in enumerate(rows)]


def price_rows():
    return [{"index": index, "eventType": event, "currencyType": currency, "cost": cost}
            for index, event, currency, cost in PRICES]


def write(folder, rows):
    out = HERE / folder
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir()
    for row in rows:
        (out / f"{row['index']}.json").write_text(json.dumps(row, indent=1) + "\n", encoding="utf-8")


def main():
    write("GoldenDozedove", reward_rows())
    write("EventOptionData", price_rows())


if __name__ == "__main__":
    main()
