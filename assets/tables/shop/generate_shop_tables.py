#!/usr/bin/env python3
"""Writes the shop tables: the gold, material, gem, time-limited and daily shops, the selection
boxes, the free rewards and the special-price shop's items, rewards and fallback schedule (one row
file per row, single-file tables under json/), and the names of their rows
(assets/text/shop_items.txt). Run it after a change; never edit its output by hand:

    python3 assets/tables/shop/generate_shop_tables.py

The membership rows, the gacha boxes and the store's price list (StorePriceData.json) beside it
are written by hand; every paid product named here must have its row there.
"""
import json
import pathlib
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
TEXT = HERE.parents[1] / "text" / "shop_items.txt"

NAMES = {}  # text key -> (en, ko, ja, zh-TW)


def name(key, en, ko, ja, zh):
    NAMES[key] = (en, ko, ja, zh)
    return key


# ---------------------------------------------------------------- gold shop
# Prices are checked by the shop's own rounding: 150 gems at 25 % is 112, 15 at 50 % is 8.
GOLD = [
    dict(itemID=1, itemName=name("shop_gold_free", "Free gold", "무료 골드", "無料ゴールド", "免費金幣"),
         rewardType="Gold", rewardAmount=1000, costType="Gem", costAmount=0, discountRate=0, dailyLimit=1,
         isActive=True, isFree=True, isAd=False),
    dict(itemID=2, itemName=name("shop_gold_ad", "Gold for an ad", "광고 골드", "広告でゴールド", "看廣告得金幣"),
         rewardType="Gold", rewardAmount=2500, costType="Gem", costAmount=0, discountRate=0, dailyLimit=3,
         isActive=True, isFree=False, isAd=True),
    dict(itemID=3, itemName=name("shop_gold_pouch", "Gold pouch", "골드 주머니", "ゴールドの小袋", "金幣小袋"),
         rewardType="Gold", rewardAmount=6000, costType="Gem", costAmount=15, discountRate=50, dailyLimit=5,
         isActive=True, isFree=False, isAd=False),
    dict(itemID=4, itemName=name("shop_gold_sack", "Gold sack", "골드 자루", "ゴールドの袋", "金幣袋"),
         rewardType="Gold", rewardAmount=20000, costType="Gem", costAmount=50, discountRate=0, dailyLimit=-1,
         isActive=True, isFree=False, isAd=False),
    dict(itemID=5, itemName=name("shop_gold_chest", "Gold chest", "골드 상자", "ゴールドの箱", "金幣箱"),
         rewardType="Gold", rewardAmount=60000, costType="Gem", costAmount=150, discountRate=25, dailyLimit=2,
         isActive=True, isFree=False, isAd=False),
    dict(itemID=6, itemName=name("shop_gold_vault", "Gold vault", "골드 금고", "ゴールドの金庫", "金幣金庫"),
         rewardType="Gold", rewardAmount=200000, costType="Gem", costAmount=450, discountRate=0, dailyLimit=1,
         isActive=False, isFree=False, isAd=False),
]

# ---------------------------------------------------------------- material shop (table order kept)
# Each row is named as the wallet names what it sells.
MATERIAL = [
    (1, "shop_material_kit", ("Mystery Parts", "미스터리 부품", "ミステリーパーツ", "神秘零件"), "RandomKit", 1, "Gold", 2000, 5, True),
    (2, "shop_material_gear", ("Mystery Gear Kit", "미스터리 장비 키트", "ミステリー装備キット", "神秘裝備套件"), "RandomEquipmentKit", 1, "Gem", 60, 3, True),
    (3, "shop_material_refine", ("Refining Shards", "정제 조각", "精錬の欠片", "精煉碎片"), "RefineCurrency", 10, "Gold", 3000, 10, True),
    (4, "shop_material_reforge", ("Reforge Hammers", "재련 망치", "再鍛ハンマー", "重鑄之錘"), "ReforgeCurrency", 5, "Gem", 40, 5, True),
    (5, "shop_material_promotion", ("Promotion Stone", "승급석", "昇級石", "晉升石"), "EquipmentPromotionStone", 1, "Gem", 120, 2, True),
    (6, "shop_material_injection", ("Revive Shot", "부활 주사", "復活注射", "復活針"), "Revival_Injection", 1, "Gem", 50, 3, True),
    (7, "shop_material_minion", ("Critter Treats", "크리터 간식", "クリッターのおやつ", "小夥伴零食"), "MinionUpgradeCurrency", 20, "Gold", 4000, 4, True),
    (8, "shop_material_bunker", ("Bunker circuits", "벙커 회로", "バンカー回路", "碉堡電路"), "BunkerRare", 5, "Gold", 5000, 5, False),
]

# ---------------------------------------------------------------- gem shop
GEMS = [  # itemID, amount, product, price in USD, mileage
    (1, 80, "cb_gem_80", 0.99, 0),
    (2, 500, "cb_gem_500", 4.99, 0),
    (3, 1200, "cb_gem_1200", 9.99, 50),
    (4, 2500, "cb_gem_2500", 19.99, 0),
    (5, 6500, "cb_gem_6500", 49.99, 0),
    (6, 14000, "cb_gem_14000", 99.99, 0),
]
GEM_NAMES = {
    1: ("Handful of gems", "보석 한 줌", "ひとつかみの宝石", "一把寶石"),
    2: ("Pouch of gems", "보석 주머니", "宝石の小袋", "寶石小袋"),
    3: ("Bag of gems", "보석 가방", "宝石の袋", "寶石袋"),
    4: ("Box of gems", "보석 상자", "宝石の箱", "寶石盒"),
    5: ("Chest of gems", "보석 궤짝", "宝石の宝箱", "寶石寶箱"),
    6: ("Vault of gems", "보석 금고", "宝石の金庫", "寶石金庫"),
}

# ---------------------------------------------------------------- selection boxes
BOXES = [
    dict(boxId=1, boxType="HeroSkin", groupId=1, boxNameKey=name("selection_box_hero", "Hero outfit of choice", "영웅 스킨 선택 상자", "ヒーロースキン選択箱", "英雄造型自選箱"), boxRarity="Legendary"),
    dict(boxId=2, boxType="UnitSkin", groupId=2, boxNameKey=name("selection_box_unit", "Unit outfit of choice", "유닛 스킨 선택 상자", "ユニットスキン選択箱", "單位造型自選箱"), boxRarity="Legendary"),
    dict(boxId=3, boxType="WeaponSkin", groupId=3, boxNameKey=name("selection_box_empty", "Weapon outfit of choice", "무기 스킨 선택 상자", "武器スキン選択箱", "武器造型自選箱"), boxRarity="Epic"),
    # The live events' exchange shop sells these (its LuckyRoll page previews the transcendent two).
    dict(boxId=4, boxType="HeroSkin", groupId=4, boxNameKey=name("selection_box_hero_transcend", "Radiant hero outfit of choice", "초월 영웅 스킨 선택 상자", "超越ヒーロースキン選択箱", "超越英雄造型自選箱"), boxRarity="Transcend"),
    dict(boxId=5, boxType="UnitSkin", groupId=5, boxNameKey=name("selection_box_unit_transcend", "Radiant unit outfit of choice", "초월 유닛 스킨 선택 상자", "超越ユニットスキン選択箱", "超越單位造型自選箱"), boxRarity="Transcend"),
    dict(boxId=6, boxType="WeaponSkin", groupId=6, boxNameKey=name("selection_box_weapon_mythic", "Mythic weapon outfit of choice", "신화 무기 스킨 선택 상자", "神話武器スキン選択箱", "神話武器造型自選箱"), boxRarity="Mythic"),
]
# Authored against the shop's order: the group lists them by currency, ascending. Group 3 has none.
ENTRIES = [(1, "marine_legendary_c"), (1, "marine_legendary_b"), (1, "marine_legendary_a"),
           (2, "turret_legendary_a"), (2, "archon_legendary_a"), (2, "drfrost_legendary_a"),
           (4, "marine_transcend_a"), (4, "marine_transcend_b"), (4, "marine_transcend_c"),
           (5, "archon_transcend_a"), (5, "turret_transcend_a"),
           (6, "weapon_mythic_a"), (6, "weapon_mythic_b")]

# ---------------------------------------------------------------- time-limited shop
# The free gift of the daily, weekly and monthly tabs: this much gold times the cycle's scale.
GIFT_GOLD = 1000


def cycle_rows(cycle, base, scale):
    label = {"Daily": "daily", "Weekly": "weekly", "Monthly": "monthly"}[cycle]
    words = {"Daily": ("Daily", "일일", "デイリー", "每日"), "Weekly": ("Weekly", "주간", "ウィークリー", "每週"),
             "Monthly": ("Monthly", "월간", "マンスリー", "每月")}[cycle]
    def row(n, key, what, **kw):
        en, ko, ja, zh = what
        values = dict(itemID=base + n, itemName=name(f"shop_limited_{label}_{key}", f"{words[0]} {en}", f"{words[1]} {ko}",
                                                         f"{words[2]}{ja}", f"{words[3]}{zh}"),
                      storeProductID="", productType="Currency", rewardType="Gold", rewardAmount=0, costType="Gem",
                      shopCycleType=cycle, costAmount=0, discountRate=0, dailyLimit=1, isActive=True, isFree=False,
                      isAd=False, rewardBoxId=0)
        values.update(kw)
        return values
    return [
        # A new account takes all three gifts on its first visit: at 3000 a scale they paid 36,000
        # gold at once, beside 250 to 400 for an early clear and 700 to 1,100 for an early level.
        row(1, "gift", ("gift", "선물", "ギフト", "禮物"), rewardType="Gold", rewardAmount=GIFT_GOLD * scale, isFree=True),
        row(2, "ad", ("ad gems", "광고 보석", "広告の宝石", "廣告寶石"), rewardType="Gem", rewardAmount=10 * scale, isAd=True, dailyLimit=2),
        row(3, "kits", ("kit bundle", "키트 묶음", "キットセット", "套件組合"), rewardType="RandomKit", rewardAmount=3 * scale,
            costType="Gold", costAmount=1000 * scale, discountRate=30, dailyLimit=3),
        row(4, "keys", ("epic key", "에픽 열쇠", "エピックの鍵", "史詩鑰匙"), rewardType="EpicGachaKey", rewardAmount=scale,
            costType="Gem", costAmount=95 * scale, discountRate=15),
        row(5, "outfit", ("outfit of choice", "스킨 선택", "スキン選択", "造型自選"), productType="SelectionBox", rewardType="None",
            rewardAmount=1, costType="Gem", costAmount=300 * scale, rewardBoxId=1 if cycle != "Weekly" else 2),
        row(6, "dust", ("refine dust", "재련 가루", "精錬の粉", "精煉粉"), rewardType="RefineCurrency", rewardAmount=10 * scale,
            costType="Gold", costAmount=500 * scale, dailyLimit=0),
    ]


TIME_LIMITED = cycle_rows("Daily", 100, 1) + cycle_rows("Weekly", 200, 3) + cycle_rows("Monthly", 300, 8) + [
    dict(itemID=401, itemName=name("shop_limited_seasonal", "Seasonal bundle", "시즌 묶음", "シーズンセット", "季節組合"),
         storeProductID="", productType="Currency", rewardType="Gem", rewardAmount=100, costType="Gold",
         shopCycleType="Seasonal", costAmount=10000, discountRate=0, dailyLimit=1, isActive=True, isFree=False,
         isAd=False, rewardBoxId=0),
]

# ---------------------------------------------------------------- free rewards
FREE_REWARDS = {"rewards": [
    # One grant: the offer shows only the first, and a claim shows each grant's popup over the last,
    # so a second grant was what the player saw granted while the offer promised the first.
    dict(rewardId="FirstPurchaseBenefit", legacyId="first_purchase_benefit", displayName="First purchase benefit",
         rule="PermanentOneTime", grants=[dict(currencyType="Gem", amount=300)], icon="Sprites/Shop/gem_3"),
    dict(rewardId="ShopDailyDailyFreeGem", legacyId="shop_daily_daily_free_gem", displayName="Daily free gems",
         rule="DailyReset", grants=[dict(currencyType="Gem", amount=20)], icon="Sprites/Shop/gem_0"),
    dict(rewardId="ShopTimeDailyFreeGem1", legacyId="", displayName="Daily tab gems", rule="DailyReset",
         grants=[dict(currencyType="Gem", amount=10)], icon="Sprites/Shop/gem_0"),
    dict(rewardId="ShopTimeDailyFreeGem2", legacyId="", displayName="Weekly tab gems", rule="DailyReset",
         grants=[dict(currencyType="Gem", amount=10)], icon="Sprites/Shop/gem_1"),
    dict(rewardId="ShopTimeDailyFreeGem3", legacyId="", displayName="Monthly tab gems", rule="DailyReset",
         grants=[dict(currencyType="Gem", amount=10)], icon="Sprites/Shop/gem_2"),
    # Reached only by its old text id.
    dict(rewardId="None", legacyId="welcome_back_gold", displayName="Welcome back gold", rule="PermanentOneTime",
         grants=[dict(currencyType="Gold", amount=5000)], icon="Sprites/Shop/gold_1"),
]}

# ---------------------------------------------------------------- daily shop (nothing opens it)
DAILY = [
    dict(itemID=1, itemName="Free gems", itemDescription="A gift for today", iconPath="Sprites/Shop/gem_0",
         rewardType="Gem", rewardAmount=10, costType="Free", costAmount=0, dailyLimit=1, isActive=True),
    dict(itemID=2, itemName="Gold for an ad", itemDescription="Watch an ad for gold", iconPath="Sprites/Shop/gold_1",
         rewardType="Gold", rewardAmount=3000, costType="Ad", costAmount=0, dailyLimit=3, isActive=True),
    dict(itemID=3, itemName="Unit kits", itemDescription="A box of unit kits", iconPath="Sprites/Currency/RandomKit_Icon",
         rewardType="RandomKit", rewardAmount=2, costType="Gem", costAmount=30, dailyLimit=5, isActive=True),
    dict(itemID=4, itemName="Refine dust", itemDescription="Dust for refining gear", iconPath="Sprites/Currency/RefineCurrency_Icon",
         rewardType="RefineCurrency", rewardAmount=5, costType="Gold", costAmount=1500, dailyLimit=-1, isActive=True),
    # The cost names its currency exactly as the wallet does: the shop reads "gold" as no currency.
    dict(itemID=5, itemName="Reforge stones", itemDescription="Stones for reforging", iconPath="Sprites/Currency/ReforgeCurrency_Icon",
         rewardType="ReforgeCurrency", rewardAmount=2, costType="Gold", costAmount=2000, dailyLimit=2, isActive=True),
]
DAILY_SETTINGS = [
    dict(settingID="REFRESH_HOUR_UTC", settingDescription="Hour of the UTC day at which the counts start again", value=5),
    dict(settingID="SHOP_ENABLED", settingDescription="Above 0 while the shop sells", value=1),
]

# ---------------------------------------------------------------- special-price shop
THEMES = {"Minion": 0, "Key": 1, "Relic": 2}
FREE_GIFTS = {
    "Minion": [("MinionGachaCurrency", 1), ("MinionUpgradeCurrency", 20), ("Gold", 3000), ("MinionGachaCurrency", 2),
               ("RandomMinionRarePiece", 1), ("Gem", 20), ("MinionGachaCurrency", 3)],
    "Key": [("RareGachaKey", 1), ("Gold", 3000), ("RareGachaKey", 2), ("Gem", 20), ("EpicGachaKey", 1),
            ("RareGachaKey", 3), ("EpicGachaKey", 2)],
    "Relic": [("Relic_Gacha_ticket", 1), ("RelicUpgradeCurrency", 20), ("Gold", 3000), ("Relic_Gacha_ticket", 2),
              ("Gem", 20), ("RelicUpgradeCurrency", 40), ("Relic_Gacha_ticket", 3)],
}
PAID = {  # (suffix, rewards, limit, label percent, USD)
    "Minion": [("minion_small", [("MinionGachaCurrency", 10), ("Gem", 100)], 3, 60, 4.99),
               ("minion_large", [("MinionGachaCurrency", 30), ("MinionUpgradeCurrency", 200)], 2, 75, 19.99),
               ("minion_plain", [("MinionGachaCurrency", 5)], 5, 0, 1.99)],
    "Key": [("key_small", [("EpicGachaKey", 10), ("Gem", 100)], 3, 60, 4.99),
            ("key_large", [("EpicGachaKey", 30), ("RareGachaKey", 30)], 2, 75, 19.99),
            ("key_plain", [("RareGachaKey", 10)], 5, 0, 1.99)],
    "Relic": [("relic_small", [("Relic_Gacha_ticket", 10), ("Gem", 100)], 3, 60, 4.99),
              ("relic_large", [("Relic_Gacha_ticket", 30), ("RelicUpgradeCurrency", 300)], 2, 75, 19.99),
              ("relic_plain", [("Relic_Gacha_ticket", 5)], 5, 0, 1.99)],
}
THEME_WORDS = {"Minion": ("Critter", "미니언", "ミニオン", "小夥伴"), "Key": ("Key", "열쇠", "鍵", "鑰匙"),
               "Relic": ("Relic", "유물", "遺物", "遺物")}
SIZE_WORDS = {"small": ("bundle", "묶음", "セット", "組合"), "large": ("grand bundle", "대형 묶음", "大型セット", "大型組合"),
              "plain": ("pack", "팩", "パック", "包")}
DAY_WORDS = ("day {0} gift", "{0}일차 선물", "{0}日目のギフト", "第{0}天禮物")


def special_items(theme):
    rows = []
    base = (THEMES[theme] + 1) * 1000
    tw = THEME_WORDS[theme]
    for day, (kind, amount) in enumerate(FREE_GIFTS[theme]):
        key = name(f"special_{theme.lower()}_free_{day + 1}", f"{tw[0]} {DAY_WORDS[0].format(day + 1)}",
                   f"{tw[1]} {DAY_WORDS[1].format(day + 1)}", f"{tw[2]}{DAY_WORDS[2].format(day + 1)}",
                   f"{tw[3]}{DAY_WORDS[3].format(day + 1)}")
        rows.append(dict(itemID=base + 1 + day, itemName=key, rewardTypes=[kind], rewardAmounts=[amount], productID="",
                         dailyLimit=1, label=0, isFree=True))
    for n, (suffix, rewards, limit, label, _) in enumerate(PAID[theme]):
        size = SIZE_WORDS[suffix.split("_")[1]]
        words = (f"{tw[0]} {size[0]}", f"{tw[1]} {size[1]}", f"{tw[2]}{size[2]}", f"{tw[3]}{size[3]}")
        key = name(f"special_{suffix}", *words)
        name(f"store_product_cb_special_{suffix}", *words)
        rows.append(dict(itemID=base + 101 + n, itemName=key, rewardTypes=[k for k, _ in rewards],
                         rewardAmounts=[a for _, a in rewards], productID=f"cb_special_{suffix}", dailyLimit=limit,
                         label=label, isFree=False))
    return rows


REWARD_TRACK = {  # theme -> [(points, reward, amount)]; two steps share a threshold, one is a skin box
    "Minion": [(10, "MinionGachaCurrency", 3), (30, "Gem", 100), (30, "MinionUpgradeCurrency", 100), (60, "skinbox_unit_1", 1)],
    "Key": [(10, "RareGachaKey", 3), (30, "Gem", 100), (30, "EpicGachaKey", 2), (60, "skinbox_marine_1", 1)],
    "Relic": [(10, "Relic_Gacha_ticket", 3), (30, "Gem", 100), (30, "RelicUpgradeCurrency", 100), (60, "skinbox_weapon_1", 1)],
}


def special_rewards():
    rows, index = [], 1
    for theme, steps in REWARD_TRACK.items():
        for points, kind, amount in steps:
            rows.append(dict(index=index, theme=THEMES[theme], requiredPoints=points, rewardType=kind, rewardAmount=amount))
            index += 1
    return rows


# The packed fallback: one long Minion window, for a game that cannot reach the server's table.
FALLBACK_SCHEDULE = [dict(scheduleID=1, season=0, theme=0, startTimestamp=1767225600, endTimestamp=4102444800,
                          requiredLevel=1)]


def dumps(value):
    return json.dumps(value, ensure_ascii=False, indent=1) + "\n"


def outputs():
    files = {}
    files["GoldShopData"] = {f"gold_{r['itemID']}.json": dumps(dict(r, iconPath=f"Sprites/Shop/gold_{r['itemID'] - 1}"))
                             for r in GOLD}
    files["MaterialShopData"] = {}
    for item, key, words, reward, amount, cost_type, cost, limit, active in MATERIAL:
        name(key, *words)
        files["MaterialShopData"][f"material_{item}.json"] = dumps(dict(
            itemID=item, itemName=key, rewardType=reward, rewardAmount=amount, costType=cost_type, costAmount=cost,
            dailyLimit=limit, isActive=active))
    files["GemShopData"] = {}
    for item, amount, product, _, _ in GEMS:
        key = name(f"shop_gem_pack_{item}", *GEM_NAMES[item])
        # The store's sheet names each product.
        name(f"store_product_{product}", f"{amount:,} gems", f"보석 {amount:,}개", f"宝石{amount:,}個", f"{amount:,} 顆寶石")
        files["GemShopData"][f"gem_{item}.json"] = dumps(dict(itemID=item, itemName=key, storeProductID=product,
                                                              itemType="Gem", itemAmount=amount))
    files["TimeLimitedShopData"] = {f"limited_{r['itemID']}.json": dumps(r) for r in TIME_LIMITED}
    files["SelectionBoxData"] = {f"box_{b['boxId']}.json": dumps(b) for b in BOXES}
    files["SelectionBoxGroupData"] = {
        f"entry_{i + 1}.json": dumps(dict(index=i + 1, groupId=g, currencyType=c, currencyRarity="Legendary"))
        for i, (g, c) in enumerate(ENTRIES)}
    files["FreeRewardData"] = {"FreeRewardSO.json": dumps(FREE_REWARDS)}
    files["DailyShopData"] = {f"daily_{r['itemID']}.json": dumps(r) for r in DAILY}
    files["DailyShopSettingsData"] = {f"{s['settingID'].lower()}.json": dumps(s) for s in DAILY_SETTINGS}
    json_files = {"GemShopDataMileage.json": dumps({"datas": [dict(itemID=i, mileageAmount=m) for i, _, _, _, m in GEMS if m]})}
    for theme in THEMES:
        items = special_items(theme)
        # The server's form writes reward types as names; the packed rows write them alike.
        json_files[f"SpecialPriceShop{theme}Data.json"] = dumps({"datas": items})
        files[f"SpecialPriceShop{theme}Data"] = {f"item_{r['itemID']}.json": dumps(r) for r in items}
    rewards = special_rewards()
    json_files["SpecialPriceShopRewardData.json"] = dumps(rewards)  # a bare array: both forms are read
    files["SpecialPriceShopRewardData"] = {f"reward_{r['index']}.json": dumps(r) for r in rewards}
    files["SpecialPriceShopScheduleData"] = {f"schedule_{r['scheduleID']}.json": dumps(r) for r in FALLBACK_SCHEDULE}
    files["json"] = json_files
    return files


def paid_products():
    """Every paid product these tables name, with its price in USD."""
    products = {product: price for _, _, product, price, _ in GEMS}
    for theme in PAID:
        for suffix, _, _, _, price in PAID[theme]:
            products[f"cb_special_{suffix}"] = price
    return products


def item_texts():
    lines = ["# The names of the shops' rows, written by assets/tables/shop/generate_shop_tables.py.", ""]
    for key in sorted(NAMES):
        en, ko, ja, zh = NAMES[key]
        lines += [f"[{key}]", f"en: {en}", f"ko: {ko}", f"ja: {ja}", f"zh-TW: {zh}", ""]
    return "\n".join(lines)


def check(files):
    prices = {row["productId"] for row in json.loads((HERE / "StorePriceData.json").read_text(encoding="utf-8"))["datas"]}
    missing = sorted(set(paid_products()) - prices)
    assert not missing, f"StorePriceData.json has no price for {missing}"
    for theme in THEMES:
        free = [r for r in special_items(theme) if r["isFree"]]
        assert len(free) == 7, f"{theme}: one free item for each day of a week"
        assert any(r["label"] == 0 for r in special_items(theme)), f"{theme}: a row without a badge"


def main():
    files = outputs()
    check(files)
    text = item_texts()
    if "--check" in sys.argv:
        stale = [f"{folder}/{n}" for folder, named in files.items() for n, body in named.items()
                 if not (HERE / folder / n).is_file() or (HERE / folder / n).read_text(encoding="utf-8") != body]
        if TEXT.read_text(encoding="utf-8") != text:
            stale.append(TEXT.name)
        if stale:
            sys.exit("out of date, run generate_shop_tables.py: " + ", ".join(stale))
        return
    for folder, named in files.items():
        path = HERE / folder
        shutil.rmtree(path, ignore_errors=True)
        path.mkdir()
        for n, body in named.items():
            (path / n).write_text(body, encoding="utf-8")
    TEXT.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
