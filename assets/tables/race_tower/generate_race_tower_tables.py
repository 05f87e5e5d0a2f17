"""Writes the race tower's nine tables and the texts that their rows name.

Each table is one file, tables/race_tower/<Name>.json, which the local server serves under its
name. The game's packed copy of the stage, wave, reward, shop and weekly tables is that same file
("JsonFiles/<Name>"); the achievement, buff, rank reward and prize tables are packed as one file a
row under tables/race_tower/rows/<Name>/ ("ScriptableObjects/<Name>").
Run with python3 from any folder.
"""
import json
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
TEXT = os.path.join(ROOT, "text", "race_tower_tables.txt")

FLOORS = 30
FIRST_STAGE = 10001
RACES = ["Human", "Machine", "Nature", "Alien", "Ancient"]
RACE_NUMBER = {name: number for number, name in enumerate(RACES, start=1)}

# How steeply each tower's snakes grow: the towers differ so that each race meets its own wall.
HP_GROWTH = {"Human": 0.16, "Machine": 0.18, "Nature": 0.2, "Alien": 0.22, "Ancient": 0.25}
# The floor whose hero fights from the centre of the field.
CENTER_FLOOR = 10


def ladder_waves():
    waves = json.load(open(os.path.join(ROOT, "tables", "battle", "WaveData.json"), encoding="utf-8"))["datas"]
    return {w["waveID"]: w for w in waves}


def floor_wave_ids(floor):
    # A floor fights the first five waves of the normal stage of its number, from the battle's
    # own wave table.
    stage = 2000 + floor
    return [stage * 100 + n for n in range(1, 6)]


def stage_rows(waves):
    rows = []
    for floor in range(1, FLOORS + 1):
        ids = [w for w in floor_wave_ids(floor) if w in waves]
        assert ids, f"floor {floor} has no waves"
        row = {"stageID": 10000 + floor, "stageName": f"race_tower_floor_name_{floor}",
               "description": "race_tower_floor_desc"}
        for race in RACES:
            row[f"{race.lower()}HpCoefficient"] = round(1.0 + HP_GROWTH[race] * (floor - 1), 2)
        row["stageAtkCoefficient"] = round(1.0 + 0.05 * (floor - 1), 2)
        row["waveIDs"] = ids
        row["marineAttackType"] = "Center" if floor == CENTER_FLOOR else "Normal"
        rows.append(row)
    return rows


def wave_rows(stages, waves):
    rows = []
    for stage in stages:
        for wave_id in stage["waveIDs"]:
            w = waves[wave_id]
            rows.append({"waveID": wave_id, "enemyIDs": w["enemyIDs"], "enemyCounts": w["enemyCounts"],
                         "spawnIntervals": w.get("spawnIntervals", []), "spawnDelays": 0.0,
                         "waveHpCoefficients": 1.0, "waveAtkCoefficients": 1.0})
    return rows


# The floor that pays its second reward in the first one's currency, and the one without a sweep.
DOUBLE_GOLD_FLOOR = 5
NO_SWEEP_FLOOR = 1
# A floor's gold: the tower opens at player level 60, where a campaign battle pays some 29,000 gold
# with its treasure boxes; at 1,200 a floor, a day's ten challenges paid less than one battle.
FLOOR_GOLD, FLOOR_GOLD_STEP = 10000, 1000
# A floor's race currency: a day's ten challenges of the first floor buy about a day's share of the
# exchange's rows; at 12 a floor they bought less than a quarter of it.
FLOOR_RACE_CURRENCY, FLOOR_RACE_CURRENCY_STEP = 50, 5


def reward_rows():
    rows = []
    for floor in range(1, FLOORS + 1):
        row = {"stageID": 10000 + floor, "rewardType1": "Gold", "rewardAmount1": FLOOR_GOLD + FLOOR_GOLD_STEP * floor,
               "rewardType2": "RaceCurrency",
               "rewardAmount2": FLOOR_RACE_CURRENCY + FLOOR_RACE_CURRENCY_STEP * floor,
               "sweepRewardType": "RaceCurrency", "sweepRewardAmount": 5 + floor}
        if floor == DOUBLE_GOLD_FLOOR:
            row["rewardType2"], row["rewardAmount2"] = "Gold", row["rewardAmount1"]
        if floor == NO_SWEEP_FLOOR:
            row["sweepRewardType"], row["sweepRewardAmount"] = "None", 0
        rows.append(row)
    return rows


def shop_rows():
    items = [
        # itemID, reward, amount, cost amount, limit, cycle, required stage
        (1, "Gold", 5000, 20, 5, "Daily", 0),
        (2, "RandomKit", 1, 30, 10, "Daily", 10003),
        (3, "Stamina", 10, 15, 0, "Daily", 0),
        (4, "RandomChip0_1", 1, 120, 2, "Weekly", 10005),
        (5, "RareGachaKey", 1, 200, 1, "Weekly", 10010),
        (6, "EpicGachaKey", 1, 500, 1, "Monthly", 10020),
        (101, "LegendarySpecialMaterial", 1, 1000, 1, "Monthly", 10025),
    ]
    return [{"itemID": i, "order": n, "rewardCurrencyType": reward, "rewardAmount": amount,
             "costType": "RaceCurrency", "costAmount": cost, "purchaseLimit": limit, "shopCycleType": cycle,
             "reqStage": stage} for n, (i, reward, amount, cost, limit, cycle, stage) in enumerate(items, start=1)]


ACHIEVE_STAGES = [10003, 10005, 10010, 10020, 10030]


def achieve_rows():
    rows = []
    next_id = 1
    for race in RACES:
        for stage in ACHIEVE_STAGES:
            rows.append({"id": next_id, "achievementName": f"racetower_achieve_{race.lower()}_floor",
                         "raceType": race, "requireStage": stage, "currencyType": "Gem",
                         "rewardAmount": 20 * (stage - 10000)})
            next_id += 1
    for stage in ACHIEVE_STAGES[:3]:
        rows.append({"id": next_id, "achievementName": "racetower_achieve_all_floor", "raceType": "None",
                     "requireStage": stage, "currencyType": "RaceCurrency", "rewardAmount": 10 * (stage - 10000)})
        next_id += 1
    return rows


BUFF_VALUES = {"Human": 10, "Machine": 20, "Nature": 12, "Alien": 15, "Ancient": 18}


def buff_rows():
    return [{"buffId": 100 + RACE_NUMBER[race], "buffName": f"racetower_buff_name_{race.lower()}",
             "buffDescription": f"racetower_buff_desc_{race.lower()}", "targetUnitRace": race,
             "value": BUFF_VALUES[race]} for race in RACES]


RANK_BANDS = [(1, 1), (2, 2), (3, 3), (4, 10), (11, 100)]


def rank_reward_rows():
    rows = []
    next_id = 1
    for race in RACES:
        for start, end in RANK_BANDS:
            rows.append({"id": next_id, "rankStart": start, "rankEnd": end, "unitRaceType": race,
                         "buffId": 100 + RACE_NUMBER[race]})
            next_id += 1
    return rows


PRIZE_STAGES = [(10005, "Gem", 100), (10010, "Gem", 200), (10020, "RaceCurrency", 300)]


def prize_rows():
    return [{"id": n, "stage": stage, "currencyType": currency, "amount": amount}
            for n, (stage, currency, amount) in enumerate(PRIZE_STAGES, start=1)]


# Sunday 0 to Saturday 6: each tower opens on two or three weekdays, and every tower on Sunday.
# Machine's Thursday is written as its number, as the server's editors sometimes do.
WEEKLY = [
    (0, RACES),
    (1, ["Human", "Alien"]),
    (2, ["Machine", "Nature"]),
    (3, ["Human", "Ancient"]),
    (4, ["2", "Alien"]),
    (5, ["Nature", "Ancient"]),
    (6, ["Human", "Machine", "Nature"]),
]


def weekly_rows():
    return [{"id": day + 1, "Day": day, "unitRaceTypeList": races} for day, races in WEEKLY]


LANGUAGES = ["en", "ko", "ja", "zh-TW"]
RACE_TEXTS = {
    "Human": ["Human", "인간", "人間", "人類"],
    "Machine": ["Machine", "기계", "機械", "機械"],
    "Nature": ["Nature", "자연", "自然", "自然"],
    "Alien": ["Alien", "외계", "異星", "異星"],
    "Ancient": ["Ancient", "고대", "古代", "古代"],
}


def texts():
    entries = [("race_tower_floor_desc", ["Climb the tower with one race's units.", "한 종족의 유닛으로 탑을 오르세요.",
                                          "一つの種族のユニットで塔を登ろう。", "以單一種族的單位攀登高塔。"])]
    for floor in range(1, FLOORS + 1):
        entries.append((f"race_tower_floor_name_{floor}", [f"Floor {floor}", f"{floor}층", f"{floor}階", f"第{floor}層"]))
    for race, names in RACE_TEXTS.items():
        low = race.lower()
        entries.append((f"racetower_{low}_achieve", [f"{names[0]} Tower", f"{names[1]}의 탑", f"{names[2]}の塔",
                                                     f"{names[3]}之塔"]))
        entries.append((f"racetower_achieve_{low}_floor",
                        [f"Clear floor {{0}} of the {names[0]} Tower", f"{names[1]}의 탑 {{0}}층 클리어",
                         f"{names[2]}の塔 {{0}}階をクリア", f"通關{names[3]}之塔第{{0}}層"]))
        entries.append((f"racetower_buff_name_{low}", [f"{names[0]} Champion", f"{names[1]} 챔피언",
                                                       f"{names[2]}の王者", f"{names[3]}冠軍"]))
        entries.append((f"racetower_buff_desc_{low}",
                        [f"{names[0]} units deal {{{{value}}}}% more damage to snakes in the {names[0]} Tower.",
                         f"{names[1]}의 탑에서 {names[1]} 유닛이 뱀에게 주는 피해 {{{{value}}}}% 증가",
                         f"{names[2]}の塔で{names[2]}ユニットのヘビへのダメージ{{{{value}}}}%アップ",
                         f"在{names[3]}之塔中，{names[3]}單位對蛇的傷害提高{{{{value}}}}%"]))
    entries.append(("racetower_achieve_all_floor",
                    ["Clear floor {0} in every tower", "모든 탑 {0}층 클리어", "すべての塔で{0}階をクリア",
                     "於所有高塔通關第{0}層"]))
    lines = ["# Texts named by the race tower's tables.",
             "# Written by assets/tables/race_tower/generate_race_tower_tables.py; edit it and run it.", ""]
    for key, values in entries:
        lines.append(f"[{key}]")
        lines += [f"{language}: {text}" for language, text in zip(LANGUAGES, values)]
        lines.append("")
    with open(TEXT, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


def write_table(name, rows):
    with open(os.path.join(HERE, name + ".json"), "w", encoding="utf-8") as out:
        out.write(json.dumps({"datas": rows}, indent=1, ensure_ascii=False) + "\n")


def write_row_assets(name, rows, key):
    folder = os.path.join(HERE, "rows", name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for row in rows:
        with open(os.path.join(folder, f"{row[key]:04d}.json"), "w", encoding="utf-8") as out:
            out.write(json.dumps(row, indent=1, ensure_ascii=False) + "\n")


def main():
    waves = ladder_waves()
    stages = stage_rows(waves)
    write_table("RaceTowerStageData", stages)
    write_table("RaceTowerWaveData", wave_rows(stages, waves))
    write_table("RaceTowerRewardData", reward_rows())
    write_table("RaceTowerShopData", shop_rows())
    write_table("RaceTowerWeeklyOepnData", weekly_rows())
    for name, rows, key in [("RaceTowerAchieveData", achieve_rows(), "id"),
                            ("RaceTowerBuffData", buff_rows(), "buffId"),
                            ("RaceTowerRankRewardData", rank_reward_rows(), "id"),
                            ("RaceTowerServerPriceData", prize_rows(), "id")]:
        write_table(name, rows)
        write_row_assets(name, rows, key)
    texts()


if __name__ == "__main__":
    main()
