#!/usr/bin/env python3
"""Writes the Zozavuzu roulette's tables: the slots (JackpotTable.json) and the ticket's price steps
(JackpotPriceData.json). The server hands both out as balance tables, and the game keeps them as
its packed copy; the season's target kind comes from the server's clock. Run after changing the
rules: python3 generate_tables.py

Rules the rows keep:
- every target kind (currency, hero skin, unit skin, minion, relic) has two level groups, 1-10 and
  11-999, of eight slots each, the board's eight cells;
- in each group one slot is lighter than all others (the jackpot, in the target kind), one pays a
  skin from a selection box of the shop, and one weighs 0 and is never drawn;
- each kind sells its ticket in three price steps, "cb_jackpot_{kind}_{n}".
"""
import importlib.util
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[3]


def wallet_generator():
    """The wallet's generator, whose currency names and values these rows use."""
    spec = importlib.util.spec_from_file_location("wallet_tables", ROOT / "assets/tables/player/generate_tables.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


C = wallet_generator().currencies()
CURRENCY, HERO_SKIN, UNIT_SKIN, MINION, RELIC = range(5)
KINDS = {CURRENCY: "currency", HERO_SKIN: "hero", UNIT_SKIN: "unit", MINION: "minion", RELIC: "relic"}
GROUPS = [(1, 10), (11, 999)]
# Selection boxes of the shop's box table: the transcendent hero and unit outfits, a mythic weapon one.
HERO_BOX, UNIT_BOX, WEAPON_BOX = 4, 5, 6

# The jackpot of each kind: (currency, amount for levels 1-10, for 11-999).
JACKPOTS = {
    CURRENCY: ("Gem", 3000, 6000),
    HERO_SKIN: ("marine_transcend_a", 1, 1),
    UNIT_SKIN: ("turret_transcend_a", 1, 1),
    MINION: ("MinionPiece_2201", 30, 60),
    RELIC: ("RelicMythic_piece1001", 10, 20),
}
JACKPOT_WEIGHT = 10
# The skin slot of each kind: (its cell's currency, the box it opens).
SKIN_SLOTS = {
    CURRENCY: ("skinbox_weapon_1", WEAPON_BOX),
    HERO_SKIN: ("skinbox_marine_5", HERO_BOX),
    UNIT_SKIN: ("skinbox_unit_4", UNIT_BOX),
    MINION: ("skinbox_unit_4", UNIT_BOX),
    RELIC: ("skinbox_marine_5", HERO_BOX),
}
# The plain slots: (currency, amount at levels 1-10, weight); the high group pays twice as much.
PLAIN = [
    ("Gold", 20000, 260),
    ("Gem", 300, 120),
    ("RandomKit", 20, 200),
    ("RandomChip0_1", 2, 160),
    ("ReforgeCurrency", 5, 140),
]
NEVER = ("Stamina", 30)  # on the board, weight 0
PRICES = [0.99, 1.99, 2.99]


def slot_rows():
    rows = []
    index = 1
    for kind in KINDS:
        for group, (low, high) in enumerate(GROUPS):
            scale = 1 + group
            jackpot, small, large = JACKPOTS[kind]
            skin_cell, box = SKIN_SLOTS[kind]
            slots = [(jackpot, small if group == 0 else large, JACKPOT_WEIGHT, False, 0)]
            slots += [(name, amount * scale, weight, False, 0) for name, amount, weight in PLAIN[:3]]
            slots.append((skin_cell, 1, 40, True, box))
            slots += [(name, amount * scale, weight, False, 0) for name, amount, weight in PLAIN[3:]]
            slots.append((NEVER[0], NEVER[1] * scale, 0, False, 0))
            for name, amount, weight, is_box, box_id in slots:
                rows.append({"index": index, "target": kind, "startLevel": low, "endLevel": high,
                             "currencyType": C[name], "isSkinBox": is_box, "rewardBoxId": box_id,
                             "amount": amount, "weight": weight})
                index += 1
    return rows


def price_rows():
    rows = []
    for kind, name in KINDS.items():
        for step in range(1, len(PRICES) + 1):
            rows.append({"index": len(rows) + 1, "productId": f"cb_jackpot_{name}_{step}", "target": kind})
    return rows


def dump(name, rows):
    (HERE / f"{name}.json").write_text(json.dumps({"datas": rows}, indent=1, ensure_ascii=False) + "\n",
                                       encoding="utf-8")


def check_prices(rows):
    listed = {row["productId"] for row in
              json.loads((ROOT / "assets/tables/shop/StorePriceData.json").read_text(encoding="utf-8"))["datas"]}
    missing = [row["productId"] for row in rows if row["productId"] not in listed]
    assert not missing, f"StorePriceData.json has no price for {missing}"


def main():
    prices = price_rows()
    check_prices(prices)
    dump("JackpotTable", slot_rows())
    dump("JackpotPriceData", prices)


if __name__ == "__main__":
    main()
