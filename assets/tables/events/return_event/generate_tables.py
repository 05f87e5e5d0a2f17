#!/usr/bin/env python3
"""Writes the returning player's two tables, which the server may hand out as balance tables and
the game keeps as its packed copies: the missions (ReturnMissionQuestData.json) and the rewards
(ReturnMissionRewardData.json), with every enumeration as its number. Run after changing the rules:
python3 generate_tables.py

Rules the rows keep:
- missions under the days 1 to 7, with each source the event counts: daily logins, kills, the punch
  king, the race tower, the guild raid, a Vanguard tier (its target a tier's number), an Ark stage,
  and one count of gold earned, which no shortcut leads to;
- six point milestones that the missions' points reach by the seventh day;
- one attendance reward a day for days 1 to 7: day 1 a hero skin's own currency (the skin unlocks
  and is worn on its claim), a skin box, a chip token; one row of no kind, which the game leaves out.
"""
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent

C = {"LoginDaily": 5002, "KillEnemies": 2001, "ChallengeSimul": 2010, "ChallengeRaceTower": 2013,
     "GuildRaidEnter": 9004, "VanguardRank": 6004, "ClearArkStage": 2012, "EarnGold": 1002}
CURRENCY = {"Gold": 1, "Gem": 2, "Stamina": 3, "RandomKit": 13, "EpicGachaKey": 25, "RandomChip0_1": 41,
            "marine_legendary_a": 141, "skinbox_marine_1": 155}
BRONZE_1 = 102  # the Vanguard tier the rank mission asks for

# day, text key, condition, target, points
MISSIONS = [
    (1, "return_mission_login", "LoginDaily", 1, 10), (1, "return_mission_kill", "KillEnemies", 100, 20),
    (2, "return_mission_login", "LoginDaily", 2, 10), (2, "return_mission_simul", "ChallengeSimul", 1, 20),
    (3, "return_mission_login", "LoginDaily", 3, 10), (3, "return_mission_race_tower", "ChallengeRaceTower", 1, 20),
    (3, "return_mission_gold", "EarnGold", 5000, 15),
    (4, "return_mission_guild_raid", "GuildRaidEnter", 1, 20), (4, "return_mission_kill", "KillEnemies", 500, 25),
    (5, "return_mission_login", "LoginDaily", 4, 10), (5, "return_mission_vanguard", "VanguardRank", BRONZE_1, 30),
    (6, "return_mission_ark", "ClearArkStage", 3, 30), (6, "return_mission_kill", "KillEnemies", 1000, 25),
    (7, "return_mission_login", "LoginDaily", 5, 15), (7, "return_mission_kill", "KillEnemies", 2000, 40),
]
MILESTONES = [(20, "Gem", 50), (50, "RandomKit", 10), (90, "Gold", 20000), (140, "EpicGachaKey", 1),
              (200, "Gem", 200), (270, "skinbox_marine_1", 1)]
ATTENDANCE = [("marine_legendary_a", 1), ("Gem", 100), ("skinbox_marine_1", 1), ("Gold", 10000),
              ("RandomChip0_1", 2), ("Stamina", 30), ("Gem", 300)]
NONE, PROGRESS, LOGIN = 0, 1, 2


def quest_rows():
    return [{"index": i + 1, "dayIndex": day, "missionName": key, "condition": C[condition],
             "requiredValue": target, "isCumulative": condition != "VanguardRank", "passExp": points}
            for i, (day, key, condition, target, points) in enumerate(MISSIONS)]


def reward_rows():
    rows = [{"index": i + 1, "returnMissionRewardType": PROGRESS, "requiredPoints": points,
             "rewardType": CURRENCY[currency], "rewardAmount": amount}
            for i, (points, currency, amount) in enumerate(MILESTONES)]
    rows += [{"index": 101 + day, "returnMissionRewardType": LOGIN, "requiredPoints": day + 1,
              "rewardType": CURRENCY[currency], "rewardAmount": amount}
             for day, (currency, amount) in enumerate(ATTENDANCE)]
    rows.append({"index": 201, "returnMissionRewardType": NONE, "requiredPoints": 1,
                 "rewardType": CURRENCY["Gem"], "rewardAmount": 99999})
    return rows


def write(name, rows):
    (HERE / f"{name}.json").write_text(json.dumps({"datas": rows}, indent=1) + "\n", encoding="utf-8")


def main():
    assert sum(points for *_, points in MISSIONS) >= MILESTONES[-1][0], "the last milestone is out of reach"
    write("ReturnMissionQuestData", quest_rows())
    write("ReturnMissionRewardData", reward_rows())


if __name__ == "__main__":
    main()
