#!/usr/bin/env python3
"""Writes the LuckyMinion event's tables: the board (the server's balance table, with the same JSON
packed with the game), the progress rewards, the quests, the pass and the ticket packages.

Run after changing the rules: python3 generate_tables.py

Rules the rows keep:
- twelve board cells, `slotIndex` 0 to 11, no weight 0; exactly one row of the smallest weight, the
  jackpot: pieces of the featured minion (a minion's piece currency), which the 200-ticket guarantee
  also grants; random kits and random equipment kits (the popup shows what they became), gold, gems,
  tickets and a unit skin box; reward types are currency numbers, as the balance table spells them;
- six progress rewards at 10 to 200 tickets, one a skin box, the last one for the fixed cell;
- a quest for each of the twelve counted conditions, a kill chain of three tiers, every quest
  paying tickets or XP; their titles go to assets/text/lucky_minion_quests.txt;
- twenty pass levels on rising totals from 0, a skin box on the premium track;
- packages of every kind, with distinct last digits of their ids (a slot's title shows id mod 10).
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
TEXT = HERE.parents[2] / "text" / "lucky_minion_quests.txt"

# Currency numbers of the currency table.
GOLD, GEM, RANDOM_KIT, RANDOM_EQUIPMENT_KIT = 1, 2, 13, 162
TICKET, EXCHANGE = 1173, 1174
UNIT_SKIN_BOX = 1058  # skinbox_unit_4
PIECES = {2102: 1163, 2301: 1160, 2402: 1164, 2201: 1159}
FEATURED = 2102

BOARD = [
    (GOLD, 5000, 1800), (GEM, 30, 1400), (PIECES[2301], 5, 1200), (RANDOM_KIT, 3, 1300),
    (TICKET, 1, 900), (PIECES[FEATURED], 20, 60), (RANDOM_EQUIPMENT_KIT, 2, 1000), (EXCHANGE, 20, 1100),
    (PIECES[2402], 5, 800), (GEM, 100, 300), (UNIT_SKIN_BOX, 1, 140), (PIECES[2201], 10, 700),
]


def board():
    return {"datas": [{"index": i + 1, "slotIndex": i, "rewardType": t, "rewardAmount": a, "weight": w}
                      for i, (t, a, w) in enumerate(BOARD)]}


def progress():
    rows = [(10, "Gold", 10000, False), (30, "Gem", 100, False), (60, "MinionPiece_2301", 10, False),
            (100, "skinbox_unit_4", 1, False), (150, "Gem", 200, False), (200, "MinionPiece_2102", 20, True)]
    return [{"index": i + 1, "requiredTickets": t, "rewardType": r, "rewardAmount": a, "loop": loop}
            for i, (t, r, a, loop) in enumerate(rows)]


# condition, required, tickets, XP, (en, ko, ja, zh-TW) with {0} for the count
QUESTS = [
    ("LoginDaily", 1, 3, 20, ("Log in", "접속하기", "ログインする", "登入遊戲")),
    ("WatchAds", 3, 2, 30, ("Watch {0} ads", "광고 {0}회 시청", "広告を{0}回見る", "觀看廣告 {0} 次")),
    ("ConsumeStamina", 30, 5, 40, ("Use {0} energy", "에너지 {0} 사용", "エネルギーを{0}使う", "消耗 {0} 點能量")),
    ("SpendGold", 20000, 2, 50, ("Spend {0} gold", "골드 {0} 사용", "ゴールドを{0}使う", "花費 {0} 金幣")),
    ("SpendGem", 300, 5, 0, ("Spend {0} gems", "보석 {0} 사용", "ジェムを{0}使う", "花費 {0} 寶石")),
    ("KillEnemies", 10, 2, 20, ("Defeat {0} snakes", "뱀 {0}마리 처치", "ヘビを{0}体倒す", "擊敗 {0} 條蛇")),
    ("KillEnemies", 30, 3, 30, ("Defeat {0} snakes", "뱀 {0}마리 처치", "ヘビを{0}体倒す", "擊敗 {0} 條蛇")),
    ("KillEnemies", 60, 5, 40, ("Defeat {0} snakes", "뱀 {0}마리 처치", "ヘビを{0}体倒す", "擊敗 {0} 條蛇")),
    ("ChallengeLuckyStage", 2, 4, 30, ("Enter the lucky dungeon {0} times", "행운 던전 {0}회 도전",
                                        "ラッキー迷宮に{0}回挑む", "挑戰幸運地城 {0} 次")),
    ("ChallengeSwarmStage", 2, 4, 30, ("Enter the horde {0} times", "호드 {0}회 도전", "ホードに{0}回挑む",
                                        "挑戰蛇群 {0} 次")),
    ("DrawGacha", 10, 5, 40, ("Open {0} supply crates", "보급 상자 {0}회 열기", "補給箱を{0}回開ける",
                              "開啟補給箱 {0} 次")),
    ("SelectCard", 3, 1, 10, ("Pick {0} battle cards", "전투 카드 {0}장 선택", "バトルカードを{0}枚選ぶ",
                              "選擇 {0} 張戰鬥卡")),
    ("DrawEpicGacha", 5, 6, 40, ("Open {0} epic crates", "에픽 상자 {0}회 열기", "エピック箱を{0}回開ける",
                                 "開啟史詩箱 {0} 次")),
    ("LuckyMinionEventCount", 10, 0, 60, ("Play the board {0} times", "보드 {0}회 플레이", "ボードを{0}回遊ぶ",
                                           "玩棋盤 {0} 次")),
]


def quests():
    rows, texts = [], {}
    for i, (condition, required, tickets, xp, words) in enumerate(QUESTS):
        key = f"lm_quest_{i + 1}"
        texts[key] = tuple(w.replace("{0}", str(required)) for w in words)
        rows.append({"eventquestID": 201 + i, "questName": key, "condition": condition,
                     "requiredValue": required, "rewardAmount": tickets, "passExp": xp})
    return rows, texts


# A level's XP beyond the one before: the season's missions, each claimed once, are the pass's only
# XP and pay 440, and a free player who finishes most of them reaches the last level (at 40 and 10
# more a level it stood at 2,660).
PASS_STEP, PASS_STEP_RISE = 10, 1


def pass_levels():
    free = [("Gold", 3000), ("LuckyMinionCurrency", 2), ("Gem", 20), ("RandomKit", 2), ("MinionPiece_2301", 5)]
    premium = [("Gem", 50), ("MinionPiece_2102", 5), ("RandomEquipmentKit", 2), ("LuckyMinionCurrency", 5),
               ("Gem", 80)]
    rows, total = [], 0
    for level in range(1, 21):
        f = free[(level - 1) % len(free)]
        p = ("skinbox_unit_4", 1) if level == 20 else premium[(level - 1) % len(premium)]
        rows.append({"level": level, "firstRewardType": f[0], "firstRewardValue": f[1] * (1 + level // 10),
                     "secondRewardType": p[0], "secondRewardValue": p[1], "battlePassLevelXP": total})
        total += PASS_STEP + PASS_STEP_RISE * level
    return rows


def package(pid, kind, tickets, limit, cycle, cost="None", price=0, product="", ad=False):
    return {"id": pid, "purchaseType": kind, "rewardAmount": tickets, "isAd": ad, "costType": cost,
            "costAmount": price, "iapProductId": product, "purchaseLimit": limit, "shopCycleType": cycle}


def packages():
    return [
        package(3101, "Free", 3, 1, "Daily"),
        package(3102, "Ad", 2, 3, "Daily", ad=True),
        package(3103, "Purchase", 10, 5, "Seasonal", "Gem", 300),
        package(3104, "Purchase", 1, -1, "Seasonal", "Gold", 5000),
        package(3105, "IAP", 30, 1, "Seasonal", product="cb_luckyminion_ticket_30"),
        package(3106, "IAP", 100, 1, "Seasonal", product="cb_luckyminion_ticket_100"),
    ]


def write_rows(folder, rows, key="index"):
    target = HERE / folder
    shutil.rmtree(target, ignore_errors=True)
    target.mkdir(parents=True)
    for row in rows:
        (target / f"{row[key]}.json").write_text(json.dumps(row, indent=1, ensure_ascii=False) + "\n")


def write_texts(texts):
    blocks = ["# The LuckyMinion quest titles, written by assets/tables/events/lucky_minion/generate_tables.py.\n"]
    for key in sorted(texts, key=lambda k: int(k.rsplit("_", 1)[1])):
        en, ko, ja, zh = texts[key]
        blocks.append(f"[{key}]\nen: {en}\nko: {ko}\nja: {ja}\nzh-TW: {zh}\n")
    TEXT.write_text("\n".join(blocks), encoding="utf-8")


if __name__ == "__main__":
    (HERE / "LuckyMinionTableData.json").write_text(json.dumps(board(), indent=1) + "\n")
    write_rows("LuckyMinionProgressData", progress())
    rows, texts = quests()
    write_rows("LuckyMinionQuestData", rows, "eventquestID")
    write_rows("LuckyMinionPassData", pass_levels(), "level")
    write_rows("LuckyMinionPackageData", packages(), "id")
    write_texts(texts)
