#!/usr/bin/env python3
"""Writes the ticket roulettes' packed tables: the wheel slots and the progress rewards of the two
LuckyRoll editions and of the LuckyCapsule machine, one file per row.

Run after changing the rules: python3 generate_tables.py

Rules the rows keep:
- eight slots a wheel, `slotIndex` 0 to 7 without gaps (the place on the wheel);
- every wheel has a hero-skin box of weight 300 or less (its jackpot) and no slot of weight 0; the
  first slot of the lowest weight is what the LuckyRoll guarantee grants, so it is a real reward
  (the hero-skin box itself);
- LuckyRoll has a weapon-skin box (no jackpot), gold, gems, the edition's exchange currency, pass
  XP and a random kit; the capsule has hero- and unit-skin boxes;
- five progress rewards a wheel at 10, 30, 60, 100 and 200 tickets, one of them looping and one
  a skin box;
- the ticket packages reach every way and limit the shop has: a free daily one, advert ones, a gem
  price by season, an unlimited gold one, two store products a week, a free one kept out of the
  badge, and one sold out from the start; each edition has its own store products;
- ten pass levels an edition on totals from 0, with a skin box on the premium track, one premium
  cell of nothing (it cannot be tapped) and gems on both tracks of a level (claim-all sums them);
- a quest for each counted condition an edition, ladders of kills (100, 500) and tickets played,
  one quest that needs a single count (required 0), and quests paying only tickets or only XP; their
  titles go to assets/text/lucky_quests.txt.
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
TEXT = HERE.parents[2] / "text" / "lucky_quests.txt"

# Selection boxes of the shop's box table: transcendent hero and unit outfits, a mythic weapon one.
HERO_BOX, UNIT_BOX, WEAPON_BOX = 4, 5, 6
BOX_NAMES = {HERO_BOX: "selection_box_hero_transcend", UNIT_BOX: "selection_box_unit_transcend",
             WEAPON_BOX: "selection_box_weapon_mythic"}
# What a box slot grants when no skin was chosen: the matching random outfit box.
BOX_TOKENS = {HERO_BOX: "skinbox_marine_5", UNIT_BOX: "skinbox_unit_4", WEAPON_BOX: "skinbox_weapon_3"}


def slot(index, reward, amount, weight, box=0):
    return {"index": index + 1, "slotIndex": index, "rewardType": BOX_TOKENS.get(box, reward),
            "isSkinBox": box != 0, "rewardBoxId": box, "skinBoxName": BOX_NAMES.get(box, ""),
            "rewardAmount": amount, "weight": weight}


def wheel(exchange, hero_weight):
    return [
        slot(0, "Gold", 3000, 2600),
        slot(1, "Gem", 30, 1800),
        slot(2, exchange, 20, 2000),
        slot(3, None, 1, hero_weight, HERO_BOX),
        slot(4, "LuckyRollXP", 50, 1500),
        slot(5, None, 1, 400, WEAPON_BOX),
        slot(6, "RandomKit", 3, 1200),
        slot(7, "Gem", 100, 350),
    ]


def capsule():
    return [
        slot(0, "Gold", 5000, 2400),
        slot(1, "Gem", 40, 1700),
        slot(2, "LuckyCapsuleReward", 25, 2000),
        slot(3, None, 1, 120, HERO_BOX),
        slot(4, "RandomKit", 5, 1500),
        slot(5, None, 1, 500, UNIT_BOX),
        slot(6, "EpicGachaKey", 1, 600),
        slot(7, "Gem", 120, 300),
    ]


def progress(exchange):
    rows = [(10, "Gold", 5000, False), (30, "Gem", 100, False), (60, exchange, 50, True),
            (100, "skinbox_marine_5", 1, False), (200, "Gem", 300, False)]
    return [{"index": i + 1, "requiredTickets": tickets, "rewardType": reward, "rewardAmount": amount, "loop": loop}
            for i, (tickets, reward, amount, loop) in enumerate(rows)]


def package(pid, kind, tickets, limit, cycle, cost="None", price=0, product="", ad=False):
    return {"id": pid, "purchaseType": kind, "rewardAmount": tickets, "isAd": ad, "costType": cost,
            "costAmount": price, "iapProductId": product, "purchaseLimit": limit, "shopCycleType": cycle}


def packages(store):
    return [
        package(1001, "Free", 5, 1, "Daily"),
        package(1002, "Ad", 3, 3, "Daily"),
        package(1003, "Purchase", 10, 5, "Seasonal", "Gem", 300),
        package(1004, "Purchase", 1, -1, "Seasonal", "Gold", 5000),
        package(1005, "IAP", 30, 2, "Weekly", product=f"cb_{store}_ticket_30"),
        package(1006, "IAP", 100, 2, "Weekly", product=f"cb_{store}_ticket_100"),
        package(1007, "Free", 2, 1, "Daily", ad=True),
        package(1012, "Purchase", 20, 0, "Seasonal", "Gem", 500),
    ]


# A level's XP beyond the one before: the season's missions, each claimed once, pay 490 XP, and
# a free player who finishes most of them reaches the last level (at 50 and 25 more a level it
# stood at 1,575, past three seasons of missions).
PASS_STEP, PASS_STEP_RISE = 20, 5


def pass_levels(exchange):
    free = [("Gold", 2000), ("Gem", 20), (exchange, 10), ("RandomKit", 2), ("Gem", 30),
            ("Gold", 5000), (exchange, 20), ("Gem", 40), ("RandomKit", 4), ("Gem", 60)]
    premium = [("Gem", 50), ("RandomKit", 5), ("Gem", 80), (exchange, 30), ("Gem", 100),
               ("None", 0), ("EpicGachaKey", 1), ("Gem", 150), (exchange, 50), ("skinbox_marine_5", 1)]
    rows, total = [], 0
    for level in range(1, 11):
        rows.append({"level": level, "firstRewardType": free[level - 1][0], "firstRewardValue": free[level - 1][1],
                     "secondRewardType": premium[level - 1][0], "secondRewardValue": premium[level - 1][1],
                     "battlePassLevelXP": total})
        total += PASS_STEP + PASS_STEP_RISE * level
    return rows


# condition, required, tickets, XP, (en, ko, ja, zh-TW) with {0} for the count
QUESTS = [
    ("LoginDaily", 1, 3, 20, ("Log in", "접속하기", "ログインする", "登入遊戲")),
    ("WatchAds", 3, 2, 30, ("Watch {0} ads", "광고 {0}회 시청", "広告を{0}回見る", "觀看廣告 {0} 次")),
    ("ConsumeStamina", 30, 5, 40, ("Use {0} energy", "에너지 {0} 사용", "エネルギーを{0}使う", "消耗 {0} 點能量")),
    ("SpendGold", 20000, 0, 50, ("Spend {0} gold", "골드 {0} 사용", "ゴールドを{0}使う", "花費 {0} 金幣")),
    ("SpendGem", 300, 5, 0, ("Spend {0} gems", "보석 {0} 사용", "ジェムを{0}使う", "花費 {0} 寶石")),
    ("KillEnemies", 100, 3, 30, ("Defeat {0} snakes", "뱀 {0}마리 처치", "ヘビを{0}体倒す", "擊敗 {0} 條蛇")),
    ("KillEnemies", 500, 8, 60, ("Defeat {0} snakes", "뱀 {0}마리 처치", "ヘビを{0}体倒す", "擊敗 {0} 條蛇")),
    ("ChallengeLuckyStage", 2, 4, 30, ("Enter the lucky dungeon {0} times", "행운 던전 {0}회 도전",
                                        "ラッキー迷宮に{0}回挑む", "挑戰幸運地城 {0} 次")),
    ("ChallengeSwarmStage", 2, 4, 30, ("Enter the horde {0} times", "호드 {0}회 도전", "ホードに{0}回挑む",
                                        "挑戰蛇群 {0} 次")),
    ("DrawGacha", 10, 5, 40, ("Open {0} supply crates", "보급 상자 {0}회 열기", "補給箱を{0}回開ける",
                              "開啟補給箱 {0} 次")),
    ("SelectCard", 0, 1, 10, ("Pick a battle card", "전투 카드 1장 선택", "バトルカードを1枚選ぶ", "選擇一張戰鬥卡")),
    ("DrawEpicGacha", 5, 6, 40, ("Open {0} epic crates", "에픽 상자 {0}회 열기", "エピック箱を{0}回開ける",
                                 "開啟史詩箱 {0} 次")),
    ("LuckyRollEventCount", 10, 3, 30, ("Spin the wheel {0} times", "룰렛 {0}회 돌리기", "ルーレットを{0}回回す",
                                         "轉動輪盤 {0} 次")),
    ("LuckyRollEventCount", 50, 10, 80, ("Spin the wheel {0} times", "룰렛 {0}회 돌리기", "ルーレットを{0}回回す",
                                          "轉動輪盤 {0} 次")),
]


def quests(label, first_id):
    rows, texts = [], {}
    for i, (condition, required, tickets, xp, words) in enumerate(QUESTS):
        key = f"{label}_quest_{i + 1}"
        count = str(max(required, 1))
        texts[key] = tuple(w.replace("{0}", count) for w in words)
        rows.append({"eventquestID": first_id + i, "questName": key, "condition": condition,
                     "requiredValue": required, "rewardAmount": tickets, "passExp": xp})
    return rows, texts


def write_texts(texts):
    blocks = ["# The lucky events' quest titles, written by assets/tables/events/lucky/generate_tables.py.\n"]
    for key in sorted(texts):
        en, ko, ja, zh = texts[key]
        blocks.append(f"[{key}]\nen: {en}\nko: {ko}\nja: {ja}\nzh-TW: {zh}\n")
    TEXT.write_text("\n".join(blocks), encoding="utf-8")


def write_rows(folder, rows, key="index"):
    target = HERE / folder
    shutil.rmtree(target, ignore_errors=True)
    target.mkdir(parents=True)
    for row in rows:
        (target / f"{row[key]}.json").write_text(json.dumps(row, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    write_rows("LuckyRollTable", wheel("LuckyRollReward", 40))
    write_rows("LuckyRoll2Table", wheel("LuckyRoll2Reward", 50))
    write_rows("LuckyCapsuleTable", capsule())
    write_rows("LuckyRollProgressRewardData", progress("LuckyRollReward"))
    write_rows("LuckyRoll2ProgressRewardData", progress("LuckyRoll2Reward"))
    write_rows("LuckyCapsuleProgressRewardData", progress("LuckyCapsuleReward"))
    write_rows("LuckyRollPackageData", packages("luckyroll"), "id")
    write_rows("LuckyRoll2PackageData", packages("luckyroll2"), "id")
    write_rows("LuckyCapsulePackageData", packages("luckycapsule"), "id")
    write_rows("LuckyRollPassData", pass_levels("LuckyRollReward"), "level")
    write_rows("LuckyRoll2PassData", pass_levels("LuckyRoll2Reward"), "level")
    first, first_texts = quests("lr", 1)
    second, second_texts = quests("lr2", 101)
    write_rows("LuckyRollQuestData", first, "eventquestID")
    write_rows("LuckyRoll2QuestData", second, "eventquestID")
    write_texts({**first_texts, **second_texts})
