#!/usr/bin/env python3
"""Writes the watering event's packed tables, one file per row, and its quest titles. Run after
changing the rules: python3 generate_tables.py

Rules the rows keep:
- one quest per condition the event counts, with a chain of 100 and 500 kills on one counter; every
  quest pays at least one water (a quest of none would stay claimable for good);
- package ids start at 1001 (the shop shows number id - 1000): a free daily package (the shop's
  badge), one after an advert three times a day, 30 water for 300 gems five times a season, gold
  without limit, a store package twice a week, and one that is always sold out (limit 0);
- the pass has 20 levels whose totals start at 0 (level 1 is reached at once), both tracks pay on
  every level, one premium level gives a skin box and gold appears on both tracks.
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
TEXT = HERE.parents[2] / "text" / "vuzivazizedodade_quests.txt"

# What each condition asks, in the four languages, with {n} for the count.
ASKS = {
    "LoginDaily": ("Log in on {n} days", "{n}일 접속하기", "{n}日ログインする", "登入 {n} 天"),
    "WatchAds": ("Watch {n} ads", "광고 {n}회 시청", "広告を{n}回見る", "觀看廣告 {n} 次"),
    "ConsumeStamina": ("Spend {n} energy", "에너지 {n} 사용", "エネルギーを{n}使う", "消耗 {n} 體力"),
    "SpendGold": ("Spend {n} gold", "골드 {n} 사용", "ゴールドを{n}使う", "花費 {n} 金幣"),
    "SpendGem": ("Spend {n} gems", "보석 {n} 사용", "宝石を{n}個使う", "花費 {n} 寶石"),
    "KillEnemies": ("Defeat {n} snakes", "뱀 {n}마리 처치", "ヘビを{n}匹倒す", "擊敗 {n} 條蛇"),
    "DrawGacha": ("Open {n} crates", "상자 {n}회 열기", "箱を{n}回開ける", "開啟箱子 {n} 次"),
    "SelectCard": ("Pick {n} cards in battle", "전투에서 카드 {n}장 선택", "バトルでカードを{n}枚選ぶ",
                   "在戰鬥中選擇 {n} 張卡牌"),
    "ChallengeLuckyStage": ("Run the lucky dungeon {n} times", "행운 던전 {n}회 도전", "ラッキーダンジョンに{n}回挑む",
                            "挑戰幸運地城 {n} 次"),
}


def quests():
    rows = [
        (1, "LoginDaily", 1, 10), (2, "WatchAds", 3, 10), (3, "ConsumeStamina", 30, 10),
        (4, "SpendGold", 20000, 10), (5, "SpendGem", 100, 15), (6, "KillEnemies", 100, 10),
        (7, "KillEnemies", 500, 20), (8, "DrawGacha", 10, 15), (9, "SelectCard", 20, 10),
        (10, "ChallengeLuckyStage", 2, 15),
    ]
    return [{"eventquestID": qid, "questName": f"wr_quest_{qid}", "condition": cond, "requiredValue": need,
             "rewardAmount": pay, "passExp": 0} for qid, cond, need, pay in rows]


def packages():
    def row(pid, kind, amount, cycle, limit, cost=("None", 0), ad=False, product=""):
        return {"id": pid, "purchaseType": kind, "rewardAmount": amount, "isAd": ad, "costType": cost[0],
                "costAmount": cost[1], "iapProductId": product, "purchaseLimit": limit, "shopCycleType": cycle}
    return [
        row(1001, "Free", 5, "Daily", 1),
        row(1002, "Ad", 3, "Daily", 3, ad=True),
        row(1003, "Purchase", 30, "Seasonal", 5, ("Gem", 300)),
        row(1004, "Purchase", 5, "Seasonal", -1, ("Gold", 20000)),
        row(1005, "IAP", 100, "Weekly", 2, product="cb_wasteland_water_100"),
        row(1006, "Purchase", 60, "Seasonal", 0, ("Gem", 500)),
    ]


def pass_levels():
    rows = []
    for level in range(1, 21):
        free = ("Gold", 1000 * level) if level % 2 else ("WasteLandCurrency_Water", 5)
        premium = ("Gem", 20 + 5 * level) if level % 3 else ("Gold", 3000 * level)
        if level == 20:
            premium = ("skinbox_marine_1", 1)
        rows.append({"level": level, "firstRewardType": free[0], "firstRewardValue": free[1],
                     "secondRewardType": premium[0], "secondRewardValue": premium[1],
                     "battlePassLevelXP": 25 * (level - 1)})
    return rows


def write_rows(folder, rows):
    target = HERE / folder
    shutil.rmtree(target, ignore_errors=True)
    target.mkdir()
    for number, row in enumerate(rows, 1):
        (target / f"{number}.json").write_text(json.dumps(row, ensure_ascii=False, indent=1) + "\n")


def write_texts(quest_rows):
    lines = ["# The watering event's quest titles, written by",
             "# assets/tables/events/vuzivazizedodade/generate_tables.py.", ""]
    entries = {}
    for row in quest_rows:
        asks = ASKS[row["condition"]]
        if row["condition"] == "LoginDaily" and row["requiredValue"] == 1:
            asks = ("Log in", "접속하기", "ログインする", "登入遊戲")
        entries[row["questName"]] = [ask.format(n=row["requiredValue"]) for ask in asks]
    for key in sorted(entries, key=lambda k: int(k.rsplit("_", 1)[1])):
        en, ko, ja, zh = entries[key]
        lines += [f"[{key}]", f"en: {en}", f"ko: {ko}", f"ja: {ja}", f"zh-TW: {zh}", ""]
    TEXT.write_text("\n".join(lines), encoding="utf-8")


write_rows("VuzivazizEdodadeQuestData", quests())
write_texts(quests())
write_rows("VuzivazizEdodadeEventPackageData", packages())
write_rows("VuzivazizEdodadePassData", pass_levels())
