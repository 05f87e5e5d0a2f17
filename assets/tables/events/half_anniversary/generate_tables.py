#!/usr/bin/env python3
"""Writes the HalfAnniversary event's balance tables, one JSON file each ({"datas": [...]}), served
by the local server under their names and packed as the game's fallback. Run after changing the
rules: python3 generate_tables.py

Rules the rows keep:
- the kill tiers stand at 10, 25, 50 and 75 % of the server's goal of 1,000,000 and the final one at
  the goal; one row of a currency number that is no member and one of amount 0 are dropped;
- kills count 1 in normal stages, 1.5 in elite, 0.5 in the horde, 2.5 in the Ark and 0.2 in the
  guild raid; the lucky dungeon keeps the default of 1;
- the flip board has 12 cards: the group's hero skin (the target, weight 10), its other two skins
  (30 and 60), currencies and a skin box, one card of weight 0 (given only when the board is
  cleared) and one of a currency number that is no member (never drawn);
- one skin group per rarity, flips costing 100/150/200 at first and 20/30/50 more per flip made;
- the mileage track has five tiers, one disabled, one giving a profile frame and icon, reward names
  as text (one in lower case, one no currency at all) and one chip token;
- the shop sells the flip currency: a free pack once a day (taken through the store at no price,
  the shop's badge), one after an advert three times a day, store packs twice a week, once a
  month, once an edition and without limit, most with mileage; each product id is also the key of
  the product's name.
"""
import json
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1]))
import table_kit  # noqa: E402

TEXT = HERE.parents[2] / "text" / "half_anniversary_shop.txt"
GOAL = 1000000
NO_MEMBER = 999999  # a currency number the enumeration does not hold
NORMAL, ELITE, SWARM, LUCK, ARK, VANGUARD, RACE_TOWER, GUILD_RAID = range(8)
LEGENDARY, MYTHIC, TRANSCEND = range(3)
PURCHASE, FREE, AD, IAP = range(4)
DAILY, WEEKLY, MONTHLY, SEASONAL = range(4)


C = table_kit.currencies()


def kill_rewards():
    def row(rid, share, kind, amount, final=False):
        return {"id": rid, "killEnemyCount": int(GOAL * share), "rewardType": kind, "rewardAmount": amount,
                "isFinalReward": final}
    return [
        row(1, 0.10, C["Gold"], 20000),
        row(2, 0.25, C["Gem"], 200),
        row(3, 0.50, C["AnniversaryCurrency"], 500),
        row(4, 0.75, C["RandomKit"], 30),
        row(5, 1.00, C["skinbox_marine_1"], 1, True),
        row(6, 0.30, NO_MEMBER, 100),
        row(7, 0.40, C["Gem"], 0),
    ]


def kill_rates():
    return [{"stageGroup": g, "killCountRate": r}
            for g, r in ((NORMAL, 1), (ELITE, 1.5), (SWARM, 0.5), (ARK, 2.5), (GUILD_RAID, 0.2))]


def flip_table():
    def row(index, weight, kind=0, amount=1, skin=False, target=False):
        return {"index": index, "isSkin": skin, "currencyType": kind, "amount": amount, "weight": weight,
                "IsTarget": target}
    return [
        row(1, 10, skin=True, target=True),
        row(2, 30, skin=True),
        row(3, 60, skin=True),
        row(4, 120, C["Gold"], 5000),
        row(5, 100, C["Gold"], 10000),
        row(6, 90, C["Gem"], 50),
        row(7, 60, C["Gem"], 100),
        row(8, 110, C["RandomKit"], 5),
        row(9, 80, C["RandomEquipmentKit"], 3),
        row(10, 40, C["skinbox_marine_1"], 1),
        row(11, 0, C["Gem"], 300),
        row(12, 50, NO_MEMBER, 1),
    ]


def flip_groups():
    return [
        {"index": 1, "order": 1, "heroSkinId": C["marine_legendary_a"], "unitSkinId": C["turret_legendary_a"],
         "weaponSkinId": C["weapon_legendary_a"], "skinRarity": LEGENDARY, "targetUnit": 0},
        {"index": 2, "order": 2, "heroSkinId": C["marine_mythic_event_a"], "unitSkinId": C["dragoon_mythic_a"],
         "weaponSkinId": C["weapon_mythic_event_a"], "skinRarity": MYTHIC, "targetUnit": 0},
        {"index": 3, "order": 3, "heroSkinId": C["marine_transcend_event_a"], "unitSkinId": C["archon_transcend_a"],
         "weaponSkinId": C["weapon_transcend_event_a"], "skinRarity": TRANSCEND, "targetUnit": 0},
    ]


def flip_costs():
    return [{"index": i + 1, "skinRarity": rarity, "startCost": start, "costInc": inc}
            for i, (rarity, start, inc) in enumerate(((LEGENDARY, 100, 20), (MYTHIC, 150, 30), (TRANSCEND, 200, 50)))]


def mileage():
    def row(index, need, names, amounts, enabled=True, frame=0, icon=0):
        return {"index": index, "enabled": enabled, "maxTotalPurchaseUsd": need, "rewardTypes": names,
                "rewardAmounts": amounts, "rewardFrameId": frame, "rewardProfileId": icon}
    return [
        row(1, 100, ["Gem", "AnniversaryCurrency"], [100, 200]),
        row(2, 300, ["gold", "NoSuchCurrency"], [50000, 5]),
        row(3, 600, ["RandomChip0_1", "Gem"], [1, 300]),
        row(4, 900, ["Gem"], [500], enabled=False),
        row(5, 1200, ["skinbox_marine_1"], [1], frame=4, icon=3),
    ]


# id, way of buying, flip currency, mileage, product, limit, cycle, price in USD, name in four languages
SHOP = [
    (1, FREE, 30, 0, "cb_ha_pack_free", 1, DAILY, 0,
     ("Daily party favour", "일일 파티 선물", "毎日のパーティーギフト", "每日派對小禮")),
    (2, AD, 20, 0, "cb_ha_pack_ad", 3, DAILY, 0,
     ("Favour for a short film", "영상 보고 받는 선물", "動画を見てギフト", "看影片領小禮")),
    (3, IAP, 300, 100, "cb_ha_pack_300", 2, WEEKLY, 4.99,
     ("Party pack", "파티 팩", "パーティーパック", "派對包")),
    (4, IAP, 1000, 300, "cb_ha_pack_1000", 1, MONTHLY, 14.99,
     ("Grand party pack", "대형 파티 팩", "グランドパーティーパック", "盛大派對包")),
    (5, IAP, 2500, 600, "cb_ha_pack_2500", 1, SEASONAL, 29.99,
     ("Anniversary chest", "기념일 상자", "アニバーサリーチェスト", "週年寶箱")),
    (6, IAP, 100, 30, "cb_ha_pack_100", 0, SEASONAL, 1.99,
     ("Handful of confetti", "한 줌의 색종이", "ひとつかみの紙吹雪", "一把彩紙")),
]


def shop():
    return [{"id": pid, "purchaseType": kind, "rewardAmount": amount, "isAd": kind == AD, "mileageAmount": mileage,
             "iapProductId": product, "purchaseLimit": limit, "shopCycleType": cycle}
            for pid, kind, amount, mileage, product, limit, cycle, _, _ in SHOP]


def write_shop_texts():
    lines = ["# The HalfAnniversary shop's product names, in the shop and on the store's sheet, written by",
             "# assets/tables/events/half_anniversary/generate_tables.py.", ""]
    names = [(product, names) for _, _, _, _, product, _, _, _, names in SHOP]
    # The shop's rows name a product by its id; the store's sheet by its own key.
    lines += table_kit.text_lines(names + [(f"store_product_{product}", said) for product, said in names])
    TEXT.write_text("\n".join(lines), encoding="utf-8")


def write(name, rows):
    (HERE / f"{name}.json").write_text(json.dumps({"datas": rows}, ensure_ascii=False, indent=1) + "\n")


write("HalfAnniversaryData", kill_rewards())
write("HalfAnniversaryCountData", kill_rates())
write("HalfAnniversaryFlipTableData", flip_table())
write("HalfAnniversaryFlipGroupData", flip_groups())
write("HalfAnniversaryFlipCostData", flip_costs())
write("CumulativePurchaseData", mileage())
write("HalfAnniversaryShopData", shop())
write_shop_texts()
table_kit.check_store_prices(row[4] for row in SHOP)
