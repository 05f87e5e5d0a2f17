#!/usr/bin/env python3
"""Writes the CurtainCall event's packed tables, one file per row. Run after changing the rules:
python3 generate_tables.py

Rules the rows keep:
- the base wheel has one row per slot (0 to 7): tickets (a currency row of no type), the exchange
  shop's currency, gems,
  points (one row both currency and points), a kit token, and one row each that spins the random,
  bonus and special wheel; the bonus and special wheels have eight rows each, the random table a
  few; every feedback kind is used;
- points are large enough that an evening of play passes 20000, the ranking's opening;
- the ranking bands start at ranks 1, 2, 3, 4, 11 and 101; the first three also grant the
  permanent profile frame;
- every quest pays at least one ticket, and none counts gacha draws (the quest screen hides it);
- the milestones run from index 0 (the bar's start) to 24, which repeats; one pays a chip token;
- the pass has 20 levels on three tracks, one gem track level holding nothing;
- the packages are groups by id: a daily free ticket and its advert variant share id 1, so no two
  ids offer a free daily package; gems buy five a season, gold without limit, and the store's row
  has its product.
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1]))
import table_kit  # noqa: E402

PERMANENT_FRAME = 4  # the profile frame that only rewards unlock


def wheel_row(index, table, slot, reward_type="None", amount=0, weight=10, feedback="Normal", streak=0, **flags):
    row = {"index": index, "slotIndex": slot, "rouletteType": table, "rewardType": reward_type,
           "rewardAmount": amount, "weight": weight, "isBonus": False, "isRoulette": False,
           "isCurrency": False, "isPoint": False, "isRandom": False, "winStreakBonusAmount": streak,
           "resultFeedbackType": feedback}
    row.update(flags)
    return row


def percentage():
    base = [
        wheel_row(1, "Base", 0, "None", 2, 18, "Normal", 1, isCurrency=True),
        wheel_row(2, "Base", 1, "None", 400, 20, "Normal", 60, isPoint=True),
        wheel_row(3, "Base", 2, "CurtainCallReward", 10, 16, "Bad", 2, isCurrency=True),
        wheel_row(4, "Base", 3, "None", 0, 8, "Good", 0, isRandom=True),
        wheel_row(5, "Base", 4, "None", 700, 14, "Normal", 90, isPoint=True),
        wheel_row(6, "Base", 5, "None", 0, 10, "Good", 0, isBonus=True),
        wheel_row(7, "Base", 6, "Gem", 30, 8, "Good", 5, isCurrency=True, isPoint=True),
        wheel_row(8, "Base", 7, "None", 0, 6, "Good", 0, isRoulette=True),
    ]
    bonus = [
        wheel_row(101, "Bonus", 0, "None", 900, 20, "Good", 100, isPoint=True),
        wheel_row(102, "Bonus", 1, "Gem", 50, 12, "Good", 5, isCurrency=True),
        wheel_row(103, "Bonus", 2, "None", 1200, 14, "Good", 120, isPoint=True),
        wheel_row(104, "Bonus", 3, "None", 3, 14, "Normal", 1, isCurrency=True),
        wheel_row(105, "Bonus", 4, "Gold", 8000, 12, "Normal", 800, isCurrency=True),
        wheel_row(106, "Bonus", 5, "None", 1600, 10, "Good", 150, isPoint=True),
        wheel_row(107, "Bonus", 6, "RandomKit", 2, 10, "Normal", 0, isCurrency=True),
        wheel_row(108, "Bonus", 7, "None", 600, 8, "Bad", 50, isPoint=True),
    ]
    special = [
        wheel_row(201, "Roulette", 0, "None", 3000, 14, "Good", 250, isPoint=True),
        wheel_row(202, "Roulette", 1, "Gem", 150, 10, "Good", 10, isCurrency=True),
        wheel_row(203, "Roulette", 2, "None", 2000, 16, "Good", 200, isPoint=True),
        wheel_row(204, "Roulette", 3, "None", 6, 12, "Good", 1, isCurrency=True),
        wheel_row(205, "Roulette", 4, "RandomChip0_1", 1, 12, "Good", 0, isCurrency=True),
        wheel_row(206, "Roulette", 5, "None", 5000, 6, "Good", 400, isPoint=True),
        wheel_row(207, "Roulette", 6, "Gold", 20000, 14, "Normal", 1000, isCurrency=True),
        wheel_row(208, "Roulette", 7, "None", 1000, 16, "Normal", 100, isPoint=True),
    ]
    random = [
        wheel_row(301, "Random", 0, "None", 1500, 30, "Good", 120, isPoint=True),
        wheel_row(302, "Random", 1, "RandomChip0_1", 1, 20, "Good", 0, isCurrency=True),
        wheel_row(303, "Random", 2, "CurtainCallReward", 25, 30, "Bad", 3, isCurrency=True),
        wheel_row(304, "Random", 3, "None", 4, 20, "Normal", 0, isCurrency=True),
    ]
    return base + bonus + special + random


def ranking():
    def band(rank, pairs, frame=0, min_point=0):
        row = {"rank": rank, "rewardFrameId": frame, "minEventPoint": min_point}
        for i in range(3):
            kind, count = pairs[i] if i < len(pairs) else ("None", 0)
            row[f"currency{i + 1}Type"] = kind
            row[f"rank{i + 1}Count"] = count
        return row
    return [
        band(1, [("Gem", 3000), ("RandomChip0_1", 3), ("Gold", 300000)], PERMANENT_FRAME, 30000),
        band(2, [("Gem", 2000), ("RandomChip0_1", 2), ("Gold", 200000)], PERMANENT_FRAME, 30000),
        band(3, [("Gem", 1500), ("RandomChip0_1", 1), ("Gold", 150000)], PERMANENT_FRAME, 30000),
        band(4, [("Gem", 1000), ("Gold", 100000)], 0, 30000),
        band(11, [("Gem", 500), ("Gold", 50000)], 0, 10000),
        band(101, [("Gem", 100)], 0, 0),
    ]


TEXT = HERE.parents[2] / "text" / "curtain_call.txt"

# The quests of the event's own beside those every event counts.
ASKS = {
    **table_kit.QUEST_ASKS,
    "CurtainCallEventCount": ("Play {n} tickets of Curtain Call", "커튼콜 티켓 {n}장 사용",
                              "カーテンコールのチケットを{n}枚使う", "使用 {n} 張謝幕票券"),
    "DrawEpicGacha": ("Open {n} epic crates", "에픽 상자 {n}회 열기", "エピック箱を{n}回開ける", "開啟史詩箱 {n} 次"),
}

# The event's own messages beside the quest titles.
MESSAGES = {
    "save_failed": ("Saving failed. Please try again.", "저장에 실패했습니다. 다시 시도해 주세요.",
                    "保存に失敗しました。もう一度お試しください。", "儲存失敗，請再試一次。"),
    "curtaincall_unclaimed_progress_reward_granted": (
        "Last season's unclaimed point rewards were sent to you.", "지난 시즌에 받지 않은 포인트 보상을 지급했습니다.",
        "前シーズンの未受取ポイント報酬を受け取りました。", "已發放上季未領取的積分獎勵。"),
}


def quests():
    rows = [
        (1, "LoginDaily", 1, 3), (2, "LoginDaily", 3, 5), (3, "LoginDaily", 5, 8),
        (4, "WatchAds", 1, 2), (5, "WatchAds", 5, 5),
        (6, "KillEnemies", 300, 3), (7, "KillEnemies", 1500, 6),
        (8, "SpendGem", 300, 3), (9, "SpendGem", 1500, 6),
        (10, "ConsumeStamina", 30, 3), (11, "ConsumeStamina", 150, 6),
        (12, "SpendGold", 50000, 3),
        (13, "CurtainCallEventCount", 10, 3), (14, "CurtainCallEventCount", 50, 6),
        (15, "CurtainCallEventCount", 150, 10),
        (16, "SelectCard", 30, 2), (17, "ChallengeLuckyStage", 3, 4), (18, "DrawEpicGacha", 10, 4),
    ]
    return [{"eventquestID": qid, "questName": f"cc_quest_{qid}", "condition": cond, "requiredValue": need,
             "rewardAmount": pay, "passExp": 0} for qid, cond, need, pay in rows]


def progress():
    # Index 0 is the bar's start; 24 repeats every 20000 points once the others are passed.
    steps = [0, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800,
             1900, 2000, 2200, 2400, 2600, 2800, 3000, 20000]
    rewards = [("None", 0), ("CurtainCallCurrency", 3), ("Gold", 5000), ("Gem", 30), ("CurtainCallCurrency", 5),
               ("RandomKit", 2), ("Gold", 10000), ("Gem", 50), ("RandomChip0_1", 1), ("CurtainCallCurrency", 8),
               ("Gold", 15000), ("Gem", 80), ("RandomKit", 3), ("CurtainCallCurrency", 10), ("Gold", 20000),
               ("Gem", 100), ("RandomKit", 4), ("CurtainCallCurrency", 12), ("Gold", 30000), ("Gem", 150),
               ("RandomKit", 5), ("CurtainCallCurrency", 15), ("Gold", 50000), ("Gem", 200), ("Gem", 300)]
    return [{"index": i, "reqStage": steps[i], "currencyType": kind, "amount": amount}
            for i, (kind, amount) in enumerate(rewards)]


# Pass XP a level: one XP for each ticket spent, and a free player's week of the event spends some
# 145 (the missions' 82 once and the free and advert packages' 9 a day), enough for the last
# level. At ten more a level it stood at 2,100, a fifteenth of which a free week reached.
PASS_LEVEL_XP = 6


def pass_levels():
    rows = []
    for level in range(1, 21):
        free = ("CurtainCallCurrency", 2 + level // 4) if level % 2 else ("Gold", 2000 * level)
        gem = ("Gem", 20 + 5 * level)
        store = ("RandomKit", 1 + level // 5) if level % 5 else ("RandomChip0_1", 1)
        if level == 7:
            gem = ("None", 0)  # a level whose gem track holds nothing
        rows.append({"level": level, "firstRewardType": free[0], "firstRewardValue": free[1],
                     "secondRewardType": gem[0], "secondRewardValue": gem[1], "thirdRewardType": store[0],
                     "thirdRewardValue": store[1], "battlePassLevelXP": PASS_LEVEL_XP * level})
    return rows


def packages():
    row = table_kit.package_row
    return [
        row(1, "Free", 3, "Daily", 1),
        row(1, "Free", 2, "Daily", 3, ad=True),
        row(2, "Purchase", 10, "Seasonal", 5, ("Gem", 300)),
        row(3, "Purchase", 1, "Seasonal", 0, ("Gold", 8000)),
        row(4, "IAP", 40, "Seasonal", 3, product="cb_curtaincall_ticket_40"),
    ]


def write_texts(quest_rows):
    lines = ["# The CurtainCall event's quest titles and messages, written by",
             "# assets/tables/events/curtaincall/generate_tables.py.", ""]
    entries = table_kit.quest_titles(quest_rows, ASKS)
    entries.update({key: list(texts) for key, texts in MESSAGES.items()})
    lines += table_kit.text_lines((key, entries[key]) for key in sorted(entries))
    TEXT.write_text("\n".join(lines), encoding="utf-8")


table_kit.write_row_files(HERE / "CurtainCallPercentageData", percentage())
table_kit.write_row_files(HERE / "CurtainCallRankingData", ranking())
table_kit.write_row_files(HERE / "CurtainCallQuestData", quests())
write_texts(quests())
table_kit.write_row_files(HERE / "CurtainCallProgressData", progress())
table_kit.write_row_files(HERE / "CurtainCallPassData", pass_levels())
table_kit.write_row_files(HERE / "CurtainCallPackageData", packages())
