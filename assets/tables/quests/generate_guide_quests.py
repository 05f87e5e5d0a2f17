#!/usr/bin/env python3
"""Writes the guide quest chain, one row file per quest, into GuideQuestData/.

Each quest must be reachable when its turn comes: hero upgrades open at level 2, unit upgrades at
level 3 (or the first battle from level 2), the patrol and the elite stages at level 5. Stage
targets are stage numbers (5 is stage 2005, elite 1 is 3001). Rewards are plain currencies, since
the quest popup shows them as they stand.
"""
import json
import pathlib

# (condition, target, reward, amount); the order of the list is the order of the chain.
CHAIN = [
    ("StageClear", 1, "Gold", 500),
    ("StageClear", 2, "Gem", 20),
    ("LevelUp", 2, "Gold", 800),
    ("MarineUpgrade", 1, "Gold", 1000),
    ("StageClear", 3, "Gem", 30),
    ("UnitUpgrade", 1, "Gold", 1200),
    ("StageClear", 4, "Stamina", 10),
    ("LevelUp", 5, "Gem", 50),
    ("EliteStageClear", 1, "Gem", 50),
    ("StageClear", 5, "Gold", 2000),
    ("MarineUpgrade", 3, "Gold", 2000),
    ("UnitUpgrade", 3, "Gold", 2500),
    ("PatrolRewardClaim", 1, "Gem", 50),
    ("EquipmentEnhance", 1, "Gold", 2500),
    ("ChipEquip", 1, "Gem", 50),
    ("StageClear", 7, "Gem", 80),
    ("EliteStageClear", 2, "Gem", 80),
    ("LevelUp", 10, "Gem", 100),
    ("StageClear", 10, "Gem", 100),
]

FIRST_ID = 1001
ORDER_STEP = 10


def main():
    folder = pathlib.Path(__file__).with_name("GuideQuestData")
    folder.mkdir(exist_ok=True)
    for old in folder.glob("*.json"):
        old.unlink()
    for index, (condition, target, reward, amount) in enumerate(CHAIN):
        quest_id = FIRST_ID + index
        row = {
            "questID": quest_id,
            "order": (index + 1) * ORDER_STEP,
            "questName": f"guide_quest_{quest_id}",
            "condition": condition,
            "requiredValue": target,
            "rewardCurrencyType": reward,
            "rewardAmount": amount,
        }
        path = folder / f"Quest_{index + 1:02d}.json"
        path.write_text(json.dumps(row, indent=1) + "\n")


if __name__ == "__main__":
    main()
