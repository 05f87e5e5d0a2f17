#!/usr/bin/env python3
"""Writes the BurgerPyramid event's packed tables: the pyramid's floors, the progress rewards by
spins, the quests, the pass and the ticket packages.

Run after changing the rules: python3 generate_tables.py

Rules the rows keep:
- floors 1 to 4 hold six slots each: one target (it lifts a floor; its `nextFloor` is the floor's
  pity, 60, 40, 30 and 20, and its reward is real, for the global guarantee grants it), a notable
  slot that is no target, a unit skin box that is no target (it ends a series), random kits and
  random equipment kits; no weight 0;
- floor 5 holds the one target of the event: a transcendent unit-skin selection box (box 5 of the
  shop's box table) with no reward of its own, claimed through the skin choice;
- six progress rewards by the season's spins, one a skin box;
- a quest for each of the seven counted conditions, a kill chain of three tiers, and one spin
  quest of requirement 0 (it claims at once); titles go to assets/text/burger_pyramid_quests.txt;
- twenty pass levels on rising totals from 0, a skin box on the premium track;
- packages of every kind, with distinct last digits of their ids (a slot's title shows id mod 10).
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
TEXT = HERE.parents[2] / "text" / "burger_pyramid_quests.txt"

UNIT_SELECTION_BOX = 5
PITY = {1: 60, 2: 40, 3: 30, 4: 20}
# per floor: (target reward, amount), (notable reward, amount), rising with the floor
TARGETS = {1: ("Gem", 100), 2: ("MinionPiece_2102", 10), 3: ("Gem", 300), 4: ("RandomEquipmentKit", 5)}
NOTABLE = {1: ("Gem", 200), 2: ("Gem", 300), 3: ("MinionPiece_2102", 20), 4: ("Gem", 500)}


def floors():
    rows, index = [], 1
    for floor in range(1, 5):
        slots = [
            dict(reward=TARGETS[floor], weight=40 - 5 * floor, isTarget=True, nextFloor=PITY[floor]),
            dict(reward=NOTABLE[floor], weight=30, isAnnounce=True),
            dict(reward=("skinbox_unit_4", 1), weight=20, isSkinBox=True, skinBoxName="currency_name_skinbox_unit"),
            dict(reward=("RandomKit", 2 * floor), weight=300),
            dict(reward=("RandomEquipmentKit", floor), weight=250),
            dict(reward=("Gold", 3000 * floor), weight=360),
        ]
        for slot_index, slot in enumerate(slots):
            kind, amount = slot["reward"]
            rows.append({"index": index, "floorType": floor, "slotIndex": slot_index, "rewardType": kind,
                         "isSkinBox": slot.get("isSkinBox", False), "isTarget": slot.get("isTarget", False),
                         "isAnnounce": slot.get("isAnnounce", False), "rewardBoxId": 0,
                         "skinBoxName": slot.get("skinBoxName", ""), "nextFloor": slot.get("nextFloor", 0),
                         "rewardAmount": amount, "weight": slot["weight"]})
            index += 1
    rows.append({"index": index, "floorType": 5, "slotIndex": 0, "rewardType": "None", "isSkinBox": True,
                 "isTarget": True, "isAnnounce": True, "rewardBoxId": UNIT_SELECTION_BOX,
                 "skinBoxName": "selection_box_unit_transcend", "nextFloor": 0, "rewardAmount": 1, "weight": 1})
    return rows


def progress():
    rows = [(10, "Gold", 10000), (30, "Gem", 100), (60, "RandomKit", 10), (100, "skinbox_unit_4", 1),
            (150, "Gem", 200), (200, "BurgerPyramidReward", 50)]
    return [{"index": i + 1, "requiredTickets": t, "rewardType": r, "rewardAmount": a, "loop": i == len(rows) - 1}
            for i, (t, r, a) in enumerate(rows)]


# condition, required, tickets, XP, (en, ko, ja, zh-TW) with {0} for the count
QUESTS = [
    ("LoginDaily", 1, 3, 20, ("Log in", "접속하기", "ログインする", "登入遊戲")),
    ("WatchAds", 3, 2, 30, ("Watch {0} ads", "광고 {0}회 시청", "広告を{0}回見る", "觀看廣告 {0} 次")),
    ("ConsumeStamina", 30, 5, 40, ("Use {0} energy", "에너지 {0} 사용", "エネルギーを{0}使う", "消耗 {0} 點能量")),
    ("SpendGem", 300, 5, 30, ("Spend {0} gems", "보석 {0} 사용", "ジェムを{0}使う", "花費 {0} 寶石")),
    ("KillEnemies", 10, 2, 20, ("Defeat {0} snakes", "뱀 {0}마리 처치", "ヘビを{0}体倒す", "擊敗 {0} 條蛇")),
    ("KillEnemies", 30, 3, 30, ("Defeat {0} snakes", "뱀 {0}마리 처치", "ヘビを{0}体倒す", "擊敗 {0} 條蛇")),
    ("KillEnemies", 60, 5, 40, ("Defeat {0} snakes", "뱀 {0}마리 처치", "ヘビを{0}体倒す", "擊敗 {0} 條蛇")),
    ("DrawEpicGacha", 5, 6, 40, ("Open {0} epic crates", "에픽 상자 {0}회 열기", "エピック箱を{0}回開ける",
                                 "開啟史詩箱 {0} 次")),
    ("BurgerPyramidEventCount", 0, 1, 10, ("Visit the pyramid", "피라미드 방문", "ピラミッドを訪れる",
                                            "造訪金字塔")),
    ("BurgerPyramidEventCount", 20, 0, 60, ("Spin the pyramid {0} times", "피라미드 {0}회 돌리기",
                                             "ピラミッドを{0}回回す", "轉動金字塔 {0} 次")),
]


def quests():
    rows, texts = [], {}
    for i, (condition, required, tickets, xp, words) in enumerate(QUESTS):
        key = f"bp_quest_{i + 1}"
        texts[key] = tuple(w.replace("{0}", str(required)) for w in words)
        rows.append({"eventquestID": 301 + i, "questName": key, "condition": condition,
                     "requiredValue": required, "rewardAmount": tickets, "passExp": xp})
    return rows, texts


# A level's XP beyond the one before: the season's missions, each claimed once, are the pass's only
# XP and pay 320, and a free player who finishes most of them reaches the last level (at 40 and 10
# more a level it stood at 2,660).
PASS_STEP, PASS_STEP_EVERY = 10, 2


def pass_levels():
    free = [("Gold", 3000), ("BurgerPyramidCurrency", 2), ("Gem", 20), ("RandomKit", 2), ("BurgerPyramidReward", 10)]
    premium = [("Gem", 50), ("RandomEquipmentKit", 2), ("BurgerPyramidCurrency", 5), ("BurgerPyramidReward", 20),
               ("Gem", 80)]
    rows, total = [], 0
    for level in range(1, 21):
        f = free[(level - 1) % len(free)]
        p = ("skinbox_unit_4", 1) if level == 20 else premium[(level - 1) % len(premium)]
        rows.append({"level": level, "firstRewardType": f[0], "firstRewardValue": f[1] * (1 + level // 10),
                     "secondRewardType": p[0], "secondRewardValue": p[1], "battlePassLevelXP": total})
        total += PASS_STEP + level // PASS_STEP_EVERY
    return rows


def package(pid, kind, tickets, limit, cycle, cost="None", price=0, product="", ad=False):
    return {"id": pid, "purchaseType": kind, "rewardAmount": tickets, "isAd": ad, "costType": cost,
            "costAmount": price, "iapProductId": product, "purchaseLimit": limit, "shopCycleType": cycle}


def packages():
    return [
        package(4201, "Free", 3, 1, "Daily"),
        package(4202, "Ad", 2, 3, "Daily", ad=True),
        package(4203, "Purchase", 10, 5, "Seasonal", "Gem", 300),
        package(4204, "Purchase", 1, -1, "Seasonal", "Gold", 5000),
        package(4205, "IAP", 30, 1, "Seasonal", product="cb_burgerpyramid_ticket_30"),
        package(4206, "IAP", 100, 1, "Seasonal", product="cb_burgerpyramid_ticket_100"),
    ]


def write_rows(folder, rows, key="index"):
    target = HERE / folder
    shutil.rmtree(target, ignore_errors=True)
    target.mkdir(parents=True)
    for row in rows:
        (target / f"{row[key]}.json").write_text(json.dumps(row, indent=1, ensure_ascii=False) + "\n")


def write_texts(texts):
    blocks = ["# The BurgerPyramid quest titles, written by assets/tables/events/burger_pyramid/generate_tables.py.\n"]
    for key in sorted(texts, key=lambda k: int(k.rsplit("_", 1)[1])):
        en, ko, ja, zh = texts[key]
        blocks.append(f"[{key}]\nen: {en}\nko: {ko}\nja: {ja}\nzh-TW: {zh}\n")
    TEXT.write_text("\n".join(blocks), encoding="utf-8")


if __name__ == "__main__":
    write_rows("BurgerPyramidTable", floors())
    write_rows("BurgerPyramidProgressData", progress())
    rows, texts = quests()
    write_rows("BurgerPyramidQuestData", rows, "eventquestID")
    write_rows("BurgerPyramidPassData", pass_levels(), "level")
    write_rows("BurgerPyramidPakageData", packages(), "id")
    write_texts(texts)
