"""What paying buys against a free day: each package, gem pack and pass track sold in the store, at
its price on the store sheet, with what it gives and how many days of a free player's income that
is in each currency it gives; and the pass tracks bought with gems, at the gem price that their
panel asks. The live events' ticket packages are left out: they cost what play pays.
"""
import re

import economy

PRICES = "shop/StorePriceData.json"
# The packages, one row of what a product gives a line; each names its product and its amounts
# under the keys of its table.
PACKAGE_TABLES = ["packages/LimitedPackage.json", "packages/NewbiePackage.json", "packages/ClearPackage.json",
                  "packages/EquipmentPackage.json", "packages/RevivalPackage.json", "packages/ReforgePackage.json",
                  "packages/EnchantPackageData.json"]
PACKAGE_FOLDERS = ["packages/GemPackage"]
GEM_PACKS = "shop/GemShopData"
SPECIAL_OFFERS = ["shop/SpecialPriceShopMinionData", "shop/SpecialPriceShopRelicData", "shop/SpecialPriceShopKeyData"]
# The game's own passes whose paid tracks the store sells: the pass's table and its level rows'
# prefix of each track.
PASS_TABLES = {"DailyBattlePass": "passes/DailyBattlePass.json", "LevelBattlePass": "passes/LevelBattlePass.json",
               "HordeBattlePass": "passes/HordeBattlePass.json", "SkinBattlePass": "passes/SkinBattlePass.json",
               "MinionBattlePass": "passes/MinionPassData.json"}
PASS_FOLDERS = {"ArkPass": "ark/pass", "VanguardPass": "vanguard/pass"}
# The store list's index of each (pass, track) pair.
PASS_TRACKS = {1: ("DailyBattlePass", 1), 2: ("DailyBattlePass", 2), 3: ("LevelBattlePass", 1),
               4: ("HordeBattlePass", 2), 5: ("SkinBattlePass", 1), 6: ("SkinBattlePass", 2), 7: ("ArkPass", 2),
               11: ("MinionBattlePass", 1), 12: ("MinionBattlePass", 2), 13: ("VanguardPass", 2)}
TRACK_PREFIX = {0: "first", 1: "second", 2: "third"}
# The live events' paid tracks: the product, the pass rows and the track's prefix.
EVENT_TRACKS = {"cb_pass_luckyroll_2": ("lucky/LuckyRollPassData", 1),
                "cb_pass_luckyroll2_2": ("lucky/LuckyRoll2PassData", 1),
                "cb_pass_luckyminion_2": ("lucky_minion/LuckyMinionPassData", 1),
                "cb_pass_burgerpyramid_1": ("burger_pyramid/BurgerPyramidPassData", 1),
                "cb_pass_curtaincall_2": ("curtaincall/CurtainCallPassData", 1),
                "cb_pass_curtaincall_3": ("curtaincall/CurtainCallPassData", 2),
                "cb_pass_wasteland_2": ("vuzivazizedodade/VuzivazizEdodadePassData", 1)}
CHIP, MODULE, GEAR = "chip", "module", "equipment"
# The tracks opened with gems: the pass, its track and the panel class that asks the price, in its
# header. A panel without its own price asks the shared panel's.
GEM_TRACKS = [("HordeBattlePass", 1, "HordeBattlePassPanel", "src/meta/passes/screens/season_pass_panel.h"),
              ("ArkPass", 1, "ArkBattlePassPanel", "src/modes/ark/ui/shop/ark_battle_pass_panel.h"),
              ("VanguardPass", 1, "VanguardBattlePassPanel", "src/modes/vanguard/screens/vanguard_battle_pass_panel.h")]
SHARED_PANEL = ("src/meta/passes/screens/battle_pass_panel_base.h", "BattlePassPanelBase", "kDefaultSecondTrackCost")
TRACK_PRICE = "kSecondTrackGems"


def _name(currency, names):
    if isinstance(currency, int):
        return names.get(currency, str(currency))
    return str(currency)


def _add(gives, name, amount):
    if name and name != "None" and amount and amount > 0:
        gives[name] = gives.get(name, 0) + amount


def _package_gives(row, names, gives):
    """What one package row gives: its currency pairs, a chip, equipment."""
    for kind, amount in (("currencyType", "amount"), ("currencyType1", "amount1"), ("currencyType2", "amount2")):
        if row.get(kind) not in (None, "", 0):
            _add(gives, _name(row[kind], names), row.get(amount, 0))
    if row.get("chipId"):
        _add(gives, CHIP, 1)
    _add(gives, GEAR, len(row.get("equipmentTypes", [])))


def _track_gives(rows, track, names):
    gives = {}
    prefix = TRACK_PREFIX[track]
    for row in rows:
        types, values = row.get(f"{prefix}RewardType"), row.get(f"{prefix}RewardValue")
        if isinstance(types, list):
            for kind, amount in zip(types, values):
                _add(gives, _name(kind, names), amount)
        elif row.get(f"{prefix}SlotModuleId", 0) >= 1:
            _add(gives, MODULE, max(values or 0, 1))
        elif types is not None:
            _add(gives, _name(types, names), values)
    return gives


def _pass_rows(pass_id):
    return (economy.table_rows(PASS_TABLES[pass_id]) if pass_id in PASS_TABLES
            else economy.folder_rows(PASS_FOLDERS[pass_id]))


def _class_constant(header, cls, name):
    """The integer constant of the class in the header, or None when the class declares none."""
    text = (economy.ROOT / header).read_text()
    body = re.search(rf"class {cls}\b.*?\n}};", text, re.S)
    found = body and re.search(rf"\b{name}\s*=\s*(\d+)", body.group(0))
    return int(found.group(1)) if found else None


def gem_track_price(cls, header):
    price = _class_constant(header, cls, TRACK_PRICE)
    return price if price is not None else _class_constant(*SHARED_PANEL)


def products():
    """Every product that the tables name, with what it gives, by product id."""
    names = economy.currency_names()
    gives = {}
    for path in PACKAGE_TABLES:
        for row in economy.table_rows(path):
            _package_gives(row, names, gives.setdefault(row["productId"], {}))
    for folder in PACKAGE_FOLDERS:
        for row in economy.folder_rows(folder):
            _package_gives(row, names, gives.setdefault(row["productId"], {}))
    for row in economy.folder_rows(GEM_PACKS):
        _add(gives.setdefault(row["storeProductID"], {}), row["itemType"], row["itemAmount"])
    for folder in SPECIAL_OFFERS:
        for row in economy.folder_rows(folder):
            if row.get("productID"):
                for kind, amount in zip(row["rewardTypes"], row["rewardAmounts"]):
                    _add(gives.setdefault(row["productID"], {}), kind, amount)
    store = {row["index"]: row["productId"] for row in economy.table_rows("passes/PassIDList.json")}
    for index, (pass_id, track) in PASS_TRACKS.items():
        if index in store:
            gives[store[index]] = _track_gives(_pass_rows(pass_id), track, names)
    for product, (folder, track) in EVENT_TRACKS.items():
        gives[product] = _track_gives(economy.folder_rows(f"events/{folder}"), track, names)
    return gives


def rows(income):
    """Each product on the store sheet that the tables above give, cheapest first."""
    prices = {row["productId"]: row for row in economy.table_rows(PRICES)}
    found = []
    for product, gives in products().items():
        price = prices.get(product)
        if not price or not price["price"] or not gives:
            continue
        worth = {name: amount / income[name] for name, amount in gives.items() if income.get(name)}
        found.append({"product": product, "title": price["title"], "price": price["price"], "gives": gives,
                      "days": worth})
    return sorted(found, key=lambda r: (r["price"], r["title"]))


def gem_tracks(income):
    """Each pass track opened with gems: its gem price, what it gives and the free days of each."""
    names = economy.currency_names()
    found = []
    for pass_id, track, cls, header in GEM_TRACKS:
        gives = _track_gives(_pass_rows(pass_id), track, names)
        price = gem_track_price(cls, header)
        found.append({"pass": pass_id, "track": track, "price": price, "gives": gives,
                      "priceDays": price / income["Gem"] if income.get("Gem") else None,
                      "days": {name: amount / income[name] for name, amount in gives.items() if income.get(name)}})
    return found


def _days(days):
    shown = sorted(days.items(), key=lambda item: -item[1])[:3]
    return ", ".join(f"{name} {value:.2g}" for name, value in shown) or "-"


def markdown(income):
    lines = ["", "What paying buys: each package, gem pack and paid pass track on the store sheet, at its "
             "price, against the free day above (the free days that its currencies are worth, its largest three; "
             "the live events' ticket packages are left out):", "",
             "| Product | Price | Gives | Worth in free days |", "|---|---|---|---|"]
    for row in rows(income):
        lines.append(f"| {row['title']} | ${row['price']:.2f} | {economy.shown_amounts(row['gives'])} | "
                     f"{_days(row['days'])} |")
    lines += ["", "The pass tracks opened with gems, at the price that their panel asks, against the same free day:", "",
              "| Pass | Track | Price | Of a free day's gems | Gives | Worth in free days |",
              "|---|---|---|---|---|---|"]
    for row in gem_tracks(income):
        share = f"{row['priceDays']:.2g} days" if row["priceDays"] is not None else "-"
        lines.append(f"| {row['pass']} | {row['track'] + 1} | Gem {row['price']:,} | {share} | "
                     f"{economy.shown_amounts(row['gives'])} | {_days(row['days'])} |")
    return lines
