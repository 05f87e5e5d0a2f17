#!/usr/bin/env python3
"""Writes the RevoruzeDazer conveyor's table (RevoruzeDazerTableData.json), which the server hands
out as a balance table and the game keeps as its packed copy. Run after changing the rules:
python3 generate_tables.py

Rules the rows keep:
- three level bands, 1-10, 11-20 and 21-999, each band's rows together and in walk order;
- in each band six ordinary rows, free and paid by turns; a paid row is sold as "cb_revoruze_{n}";
- the first two bands end in two loop rows that repeat while the event runs; the last band has none,
  so its end is reached and then offers nothing more;
- the sirens 0 to 2 take turns; a row pays up to three rewards; one reward names a currency the game
  does not know (the game drops it with its amount) and one has the amount 0 (its cell stays hidden).
"""
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
STORE = HERE.parents[1] / "shop" / "StorePriceData.json"
BANDS = [(1, 10, True), (11, 20, True), (21, 999, False)]
# The rewards of the six ordinary rows of the first band; later bands pay more.
ORDINARY = [
    [("Gold", 3000), ("Gem", 20)],
    [("Gem", 120), ("RandomKit", 10), ("Stamina", 20)],
    [("Gold", 5000), ("ReforgeCurrency", 3)],
    [("Gem", 200), ("RandomChip0_1", 2), ("RefineCurrency", 5)],
    [("Gold", 8000), ("RandomKit", 5)],
    [("Gem", 300), ("skinbox_marine_1", 1), ("RandomEquipmentKit", 2)],
]
LOOP = [[("Gold", 2000)], [("Gem", 30), ("Stamina", 10)]]
UNKNOWN = ("GlimmerShard", 4)  # names no currency
PAID_PRICES = [0.99, 1.99, 2.99]


def rows():
    out, paid = [], 0
    for band, (low, high, loops) in enumerate(BANDS):
        scale = band + 1
        for n, rewards in enumerate(ORDINARY):
            free = n % 2 == 0
            pairs = [(c, a * scale) for c, a in rewards]
            if band == 0 and n == 2:
                pairs.append(UNKNOWN)
            if band == 1 and n == 0:
                pairs.append(("RandomKit", 0))
            link = ""
            if not free:
                paid += 1
                link = f"cb_revoruze_{paid}"
            out.append((low, high, pairs, link, free, False))
        if loops:
            for rewards in LOOP:
                out.append((low, high, [(c, a * scale) for c, a in rewards], "", True, True))
    return [{"index": i + 1, "startLevel": low, "endLevel": high, "sirenIndex": i % 3,
             "currencyType": [c for c, _ in pairs], "amount": [a for _, a in pairs], "LinkPID": link,
             "isFree": free, "isLoop": loop}
            for i, (low, high, pairs, link, free, loop) in enumerate(out)]


def check_prices(table):
    listed = {row["productId"] for row in json.loads(STORE.read_text(encoding="utf-8"))["datas"]}
    missing = [row["LinkPID"] for row in table if row["LinkPID"] and row["LinkPID"] not in listed]
    assert not missing, f"StorePriceData.json has no price for {missing}"


def main():
    table = rows()
    check_prices(table)
    (HERE / "RevoruzeDazerTableData.json").write_text(json.dumps({"datas": table}, indent=1) + "\n",
                                                      encoding="utf-8")


if __name__ == "__main__":
    main()
