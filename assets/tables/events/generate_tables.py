#!/usr/bin/env python3
"""Writes the live events' packed tables: the calendar's fallback rows and the exchange shop.

The game reads one file per row under schedule/ and event_shop/. Run after changing the rules:
python3 generate_tables.py

Rules the rows keep:
- the calendar's packed rows stand in only when the server's table cannot be had, and their
  windows all lie in the past: without a server no event runs, and no season number is handed out
  that a later server table would contradict (the server writes the live rotation itself);
- the exchange shop sells, for each event that has its pages, items priced in that event's own
  exchange currency; between them the rows reach every branch the shop has (a plain currency, a
  skin box opened on grant, selection boxes of each skin kind, every cycle, limits of 1 and 3 and
  none, free, advert and both, no price, a gem price, nothing granted, an inactive row, a repeated
  item id in one tab and equal display orders);
- the two LuckyRoll editions share one purchase record, so their item ids never meet.
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
TEXT = HERE.parents[1] / "text" / "event_shop_items.txt"

NAMES = {}  # text key -> (en, ko, ja, zh-TW)


def name(key, en, ko, ja, zh):
    NAMES[key] = (en, ko, ja, zh)
    return key

ARK, LUCKY_ROLL, LUCKY_ROLL2, LUCKY_MINION, LUCKY_CAPSULE, BURGER_PYRAMID, VANGUARD = 3, 5, 7, 8, 9, 11, 12
CURTAIN_CALL, PUNCH_KING = 4, 6
WEEK = 604800
EPOCH = 1704067200  # Monday 2024-01-01 00:00:00 UTC


def schedule():
    # (event type, week of 2024 it ran in): each the first season of its event, long over.
    past = [(LUCKY_ROLL, 0), (LUCKY_ROLL2, 1), (LUCKY_CAPSULE, 0)]
    rows = []
    for event, week in past:
        start = EPOCH + week * WEEK
        rows.append({"index": event * 100000 + 1, "eventType": event, "seasonNumber": 1, "unlockLevel": 3,
                     "unlockStage": 3, "startTimestamp": start, "endTimestamp": start + WEEK - 1})
    return rows


# Selection boxes of the shop's box table: 4 and 5 are the transcendent hero and unit outfits, 6 a
# mythic weapon outfit.
HERO_BOX, UNIT_BOX, WEAPON_BOX = 4, 5, 6

ITEM_NAMES = {
    "gems": ("Gem pouch", "보석 주머니", "宝石の小袋", "寶石小袋"),
    "gold": ("Gold stack", "골드 더미", "ゴールドの山", "金幣堆"),
    "hero_box": ("Radiant hero outfit", "초월 영웅 스킨", "超越ヒーロースキン", "超越英雄造型"),
    "unit_box": ("Radiant unit outfit", "초월 유닛 스킨", "超越ユニットスキン", "超越單位造型"),
    "weapon_box": ("Mythic weapon outfit", "신화 무기 스킨", "神話武器スキン", "神話武器造型"),
    "skin_box": ("Hero outfit box", "영웅 스킨 상자", "ヒーロースキン箱", "英雄造型箱"),
    "kits": ("Random kits", "랜덤 키트", "ランダムキット", "隨機套件"),
    "ticket": ("Free ticket", "무료 티켓", "無料チケット", "免費票券"),
    "ad_ticket": ("Ticket for an ad", "광고 티켓", "広告でチケット", "看廣告得票券"),
    "gift": ("Daily gift", "일일 선물", "デイリーギフト", "每日禮物"),
    "rare_key": ("Rare key", "레어 열쇠", "レアの鍵", "稀有鑰匙"),
    "epic_key": ("Epic key", "에픽 열쇠", "エピックの鍵", "史詩鑰匙"),
    "token": ("Collector's token", "수집가 토큰", "コレクタートークン", "收藏家代幣"),
    "ark_gems": ("Ark gem pouch", "방주 젬 주머니", "アークジェムの袋", "方舟寶石袋"),
    "ark_keys": ("Ark rare keys", "방주 레어 열쇠", "アークのレアの鍵", "方舟稀有鑰匙"),
    "ark_epic_key": ("Ark epic key", "방주 에픽 열쇠", "アークのエピックの鍵", "方舟史詩鑰匙"),
    "ark_revival": ("Revival injection", "부활 주사", "復活注射", "復活針劑"),
    "retired": ("Retired item", "판매 종료 상품", "販売終了品", "已下架商品"),
    "sniper_pieces": ("Phantom Sniper pieces", "유령 저격수 조각", "ファントムスナイパーのかけら", "幻影狙擊手碎片"),
    "golem_pieces": ("Sand Golem pieces", "모래 골렘 조각", "砂のゴーレムのかけら", "沙之魔像碎片"),
    "medic_pieces": ("Tonic Medic pieces", "강장 의무병 조각", "強壮メディックのかけら", "補藥醫護兵碎片"),
    "burger_kits": ("Kitchen kits", "주방 키트", "キッチンキット", "廚房工具包"),
    "vg_special_key": ("Special chest key", "특수 상자 열쇠", "特別な箱の鍵", "特殊寶箱鑰匙"),
    "vg_standard_keys": ("Standard chest keys", "일반 상자 열쇠", "通常の箱の鍵", "普通寶箱鑰匙"),
    "vg_special_stones": ("Special stones", "특수 결정석", "特別な結晶石", "特殊晶石"),
    "vg_duel_token": ("Duel token", "결투 토큰", "決闘トークン", "決鬥代幣"),
    "vg_gems": ("Gem pouch", "보석 주머니", "宝石の袋", "寶石袋"),
    "stage_tickets": ("Stage tickets", "무대 티켓", "ステージチケット", "舞台票券"),
}


def item(tab, item_id, order, key, cost_currency, **fields):
    label = {ARK: "ark", LUCKY_ROLL: "lr", LUCKY_ROLL2: "lr2", LUCKY_MINION: "lm", LUCKY_CAPSULE: "lc",
             BURGER_PYRAMID: "bp", CURTAIN_CALL: "cc", VANGUARD: "vg", PUNCH_KING: "pk"}[tab]
    en, ko, ja, zh = ITEM_NAMES[key]
    row = {"itemID": item_id, "order": order, "eventType": tab,
           "itemName": name(f"event_shop_{label}_{key}", en, ko, ja, zh), "productType": "Currency",
           "rewardCurrencyType": "Gold", "rewardAmount": 1, "rewardBoxId": 0, "costType": cost_currency,
           "costAmount": 10, "purchaseLimit": 1, "shopCycleType": "Seasonal", "isActive": True, "isFree": False,
           "isAd": False}
    row.update(fields)
    return row


def box(box_id):
    return {"productType": "SelectionBox", "rewardCurrencyType": "None", "rewardBoxId": box_id, "costAmount": 300}


def event_shop():
    lr, lr2, lc = "LuckyRollReward", "LuckyRoll2Reward", "LuckyCapsuleReward"
    lm, bp = "LuckyMinionReward", "BurgerPyramidReward"
    cc = "CurtainCallReward"
    rows = [
        item(LUCKY_ROLL, 5001, 1, "gems", lr, rewardCurrencyType="Gem", rewardAmount=50, costAmount=30, purchaseLimit=3),
        item(LUCKY_ROLL, 5002, 2, "gold", lr, rewardAmount=5000, shopCycleType="Daily"),
        item(LUCKY_ROLL, 5003, 3, "hero_box", lr, **box(HERO_BOX)),
        item(LUCKY_ROLL, 5004, 4, "unit_box", lr, **box(UNIT_BOX)),
        item(LUCKY_ROLL, 5005, 5, "skin_box", lr, rewardCurrencyType="skinbox_marine_1", costAmount=150,
             shopCycleType="Monthly"),
        item(LUCKY_ROLL, 5006, 6, "kits", lr, rewardCurrencyType="RandomKit", rewardAmount=5, costAmount=20,
             purchaseLimit=0, shopCycleType="Weekly"),
        # The same order as the kits: the screens fall back on the item id.
        item(LUCKY_ROLL, 5007, 6, "ticket", lr, rewardCurrencyType="LuckyRollCurrency", costAmount=0, isFree=True,
             shopCycleType="Daily"),
        item(LUCKY_ROLL, 5008, 7, "ad_ticket", lr, rewardCurrencyType="LuckyRollCurrency", costAmount=0, isAd=True,
             purchaseLimit=3, shopCycleType="Daily"),
        item(LUCKY_ROLL, 5009, 8, "gift", lr, rewardAmount=1000, costAmount=0, isFree=True, isAd=True,
             shopCycleType="Daily"),
        item(LUCKY_ROLL, 5010, 9, "rare_key", "Gem", rewardCurrencyType="RareGachaKey", costAmount=100,
             purchaseLimit=0),
        item(LUCKY_ROLL, 5011, 10, "epic_key", lr, rewardCurrencyType="EpicGachaKey", costAmount=0),
        # Sold for its count alone: it grants nothing.
        item(LUCKY_ROLL, 5012, 11, "token", lr, rewardAmount=0, costAmount=1),
        item(LUCKY_ROLL, 5013, 12, "retired", lr, rewardAmount=100, isActive=False),
        # A second row of the kits' id: the lobby shop's list shows the first alone.
        item(LUCKY_ROLL, 5006, 13, "kits", lr, rewardCurrencyType="RandomKit", rewardAmount=10, costAmount=40,
             purchaseLimit=0, shopCycleType="Weekly"),
        item(LUCKY_ROLL2, 7001, 1, "gems", lr2, rewardCurrencyType="Gem", rewardAmount=50, costAmount=30,
             purchaseLimit=3),
        item(LUCKY_ROLL2, 7002, 2, "gold", lr2, rewardAmount=5000, shopCycleType="Daily"),
        item(LUCKY_ROLL2, 7003, 3, "weapon_box", lr2, **box(WEAPON_BOX)),
        item(LUCKY_ROLL2, 7004, 4, "kits", lr2, rewardCurrencyType="RandomKit", rewardAmount=5, costAmount=20,
             purchaseLimit=0, shopCycleType="Weekly"),
        item(LUCKY_ROLL2, 7005, 5, "gift", lr2, rewardAmount=1000, costAmount=0, isFree=True, shopCycleType="Daily"),
        item(LUCKY_CAPSULE, 9001, 1, "gems", lc, rewardCurrencyType="Gem", rewardAmount=50, costAmount=30,
             purchaseLimit=3),
        item(LUCKY_CAPSULE, 9002, 2, "hero_box", lc, **box(HERO_BOX)),
        item(LUCKY_CAPSULE, 9003, 3, "ticket", lc, rewardCurrencyType="LuckyCapsuleCurrency", costAmount=0,
             isFree=True, shopCycleType="Daily"),
        item(LUCKY_CAPSULE, 9004, 4, "gold", lc, rewardAmount=3000, costAmount=5, purchaseLimit=0,
             shopCycleType="Weekly"),
        # LuckyMinion's tab: pieces of several critters, through which the board's preview turns.
        item(LUCKY_MINION, 8001, 1, "sniper_pieces", lm, rewardCurrencyType="MinionPiece_2102", rewardAmount=5,
             costAmount=40, purchaseLimit=5),
        item(LUCKY_MINION, 8002, 2, "golem_pieces", lm, rewardCurrencyType="MinionPiece_2301", rewardAmount=5,
             costAmount=30, purchaseLimit=5),
        item(LUCKY_MINION, 8003, 3, "medic_pieces", lm, rewardCurrencyType="MinionPiece_2101", rewardAmount=5,
             costAmount=30, purchaseLimit=5),
        item(LUCKY_MINION, 8004, 4, "gems", lm, rewardCurrencyType="Gem", rewardAmount=50, costAmount=30,
             purchaseLimit=3),
        item(BURGER_PYRAMID, 11001, 1, "gems", bp, rewardCurrencyType="Gem", rewardAmount=50, costAmount=30,
             purchaseLimit=3),
        item(BURGER_PYRAMID, 11002, 2, "burger_kits", bp, rewardCurrencyType="RandomKit", rewardAmount=5,
             costAmount=20, purchaseLimit=0, shopCycleType="Weekly"),
        item(BURGER_PYRAMID, 11003, 3, "gold", bp, rewardAmount=5000, shopCycleType="Daily"),
        # CurtainCall's tab, paid in the stage's reward currency.
        item(CURTAIN_CALL, 4001, 1, "gems", cc, rewardCurrencyType="Gem", rewardAmount=50, costAmount=30,
             purchaseLimit=3),
        item(CURTAIN_CALL, 4002, 2, "stage_tickets", cc, rewardCurrencyType="CurtainCallCurrency", rewardAmount=5,
             costAmount=20, purchaseLimit=5, shopCycleType="Weekly"),
        item(CURTAIN_CALL, 4003, 3, "hero_box", cc, **box(HERO_BOX)),
        item(CURTAIN_CALL, 4004, 4, "gold", cc, rewardAmount=5000, shopCycleType="Daily"),
        item(CURTAIN_CALL, 4005, 5, "rare_key", cc, rewardCurrencyType="RareGachaKey", costAmount=40,
             purchaseLimit=0),
        # The Ark's tab: season tokens and Ark gold; two rows of one order, listed by item id.
        item(ARK, 3002, 1, "ark_keys", "ArkCurrency", rewardCurrencyType="ArkRareGachaKey", rewardAmount=2,
             costAmount=50, purchaseLimit=3, shopCycleType="Daily"),
        item(ARK, 3001, 1, "ark_gems", "ArkCurrency", rewardCurrencyType="ArkGem", rewardAmount=30, costAmount=40,
             purchaseLimit=0),
        item(ARK, 3003, 2, "ark_epic_key", "ArkCurrency", rewardCurrencyType="ArkEpicGachaKey", costAmount=100),
        item(ARK, 3004, 3, "ark_revival", "ArkGold", rewardCurrencyType="Ark_Revival_Injection", costAmount=300,
             purchaseLimit=2, shopCycleType="Weekly"),
        # The punch king's tab: what its runs and weekly ranks pay buys keys, kits and gems, counted
        # by the week that its ranking runs.
        item(PUNCH_KING, 6001, 1, "gems", "PunchKingCurrency", rewardCurrencyType="Gem", rewardAmount=50,
             costAmount=60, purchaseLimit=3),
        item(PUNCH_KING, 6002, 2, "rare_key", "PunchKingCurrency", rewardCurrencyType="RareGachaKey",
             costAmount=80, purchaseLimit=2),
        item(PUNCH_KING, 6003, 3, "epic_key", "PunchKingCurrency", rewardCurrencyType="EpicGachaKey",
             costAmount=200, purchaseLimit=1),
        item(PUNCH_KING, 6004, 4, "kits", "PunchKingCurrency", rewardCurrencyType="RandomKit", rewardAmount=5,
             costAmount=40, purchaseLimit=5),
        item(PUNCH_KING, 6005, 5, "gold", "PunchKingCurrency", rewardAmount=20000, costAmount=20, purchaseLimit=3,
             shopCycleType="Daily"),
        # The duel mode's tab: chaos coins buy chest keys, stones and tokens; currencies alone.
        item(VANGUARD, 12001, 1, "vg_special_key", "VanguardChaosCoin", rewardCurrencyType="VanguardSpecialKey",
             costAmount=60, purchaseLimit=2, shopCycleType="Weekly"),
        item(VANGUARD, 12002, 2, "vg_standard_keys", "VanguardChaosCoin", rewardCurrencyType="VanguardStandardKey",
             rewardAmount=3, costAmount=30, purchaseLimit=5, shopCycleType="Weekly"),
        item(VANGUARD, 12003, 3, "vg_special_stones", "VanguardChaosCoin", rewardCurrencyType="VanguardSpecialDS",
             rewardAmount=100, costAmount=40, purchaseLimit=0),
        item(VANGUARD, 12004, 4, "vg_duel_token", "VanguardChaosCoin", rewardCurrencyType="VanguardDuelToken",
             costAmount=20, purchaseLimit=3, shopCycleType="Daily"),
        item(VANGUARD, 12005, 5, "vg_gems", "VanguardChaosCoin", rewardCurrencyType="Gem", rewardAmount=100,
             costAmount=80, purchaseLimit=1),
    ]
    return rows


def write_texts():
    blocks = []
    for key in sorted(NAMES):
        en, ko, ja, zh = NAMES[key]
        blocks.append(f"[{key}]\nen: {en}\nko: {ko}\nja: {ja}\nzh-TW: {zh}\n")
    TEXT.write_text("\n".join(blocks), encoding="utf-8")


def write_rows(folder, rows, name_of):
    target = HERE / folder
    shutil.rmtree(target, ignore_errors=True)
    target.mkdir(parents=True)
    for row in rows:
        (target / f"{name_of(row)}.json").write_text(json.dumps(row, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    write_rows("schedule", schedule(), lambda row: row["index"])
    shop = event_shop()
    write_rows("event_shop", [dict(row, _file=f"{row['itemID']}_{row['order']}") for row in shop],
               lambda row: row.pop("_file"))
    write_texts()
