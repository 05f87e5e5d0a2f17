#!/usr/bin/env python3
"""Writes the guide quest chain, one row file per quest, into GuideQuestData/, and the texts of the
chain's popup and quest names into assets/text/guide_quests.txt.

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
    ("LevelUp", 2, "Gold", 800),
    ("MarineUpgrade", 1, "Gold", 1000),
    ("StageClear", 2, "Gem", 20),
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

# The popup's own texts: (key, en, ko, ja, zh-TW). Its shortcut label, "guide_quest_shortcut", is
# shared with the other quest screens and stands with the contents-continue texts.
TEXTS = [
    ("guide_quest_title", "Guide Quest", "가이드 퀘스트", "ガイドクエスト", "指引任務"),
    ("guide_quest_reward_label", "Reward", "보상", "報酬", "獎勵"),
    ("guide_quest_completed", "Guide Quest Complete", "가이드 퀘스트 완료", "ガイドクエスト達成", "指引任務完成"),
    ("guide_quest_reward_description", "- reward received!", "- 보상을 받았습니다!", "- 報酬を受け取りました！",
     "- 已領取獎勵！"),
    ("guide_quest_claim", "Claim", "받기", "受け取る", "領取"),
    ("guide_quest_details", "Details", "상세", "詳細", "詳情"),
]


def plural(count, word):
    if word == "time" and count == 1:
        return "once"
    return f"{count} {word}" + ("" if count == 1 else "s")


def quest_name(condition, target):
    """The quest's name in the four languages."""
    names = {
        "StageClear": (f"Clear stage {target}", f"스테이지 {target} 클리어", f"ステージ{target}をクリア",
                       f"通關關卡 {target}"),
        "EliteStageClear": (f"Clear elite stage {target}", f"엘리트 스테이지 {target} 클리어",
                            f"エリートステージ{target}をクリア", f"通關精英關卡 {target}"),
        "LevelUp": (f"Reach player level {target}", f"플레이어 레벨 {target} 달성", f"プレイヤーレベル{target}に到達",
                    f"達到玩家等級 {target}"),
        "MarineUpgrade": (f"Upgrade the hero {plural(target, 'time')}", f"영웅 강화 {target}회",
                          f"ヒーローを{target}回強化", f"強化英雄 {target} 次"),
        "UnitUpgrade": (f"Upgrade units {plural(target, 'time')}", f"유닛 강화 {target}회",
                        f"ユニットを{target}回強化", f"強化單位 {target} 次"),
        "PatrolRewardClaim": (f"Collect patrol rewards {plural(target, 'time')}", f"순찰 보상 {target}회 받기",
                              f"パトロール報酬を{target}回受け取る", f"領取巡邏獎勵 {target} 次"),
        "EquipmentEnhance": (f"Enhance equipment {plural(target, 'time')}", f"장비 강화 {target}회",
                             f"装備を{target}回強化", f"強化裝備 {target} 次"),
        "ChipEquip": (f"Equip {plural(target, 'chip')}", f"칩 {target}개 장착", f"チップを{target}個装着",
                      f"裝備 {target} 個晶片"),
    }
    return names[condition]


def write_texts(rows):
    path = pathlib.Path(__file__).resolve().parents[2] / "text" / "guide_quests.txt"
    lines = ["# The guide quest chain: its popup and the names of its quests (generate_guide_quests.py).", ""]
    entries = TEXTS + [(row["questName"], *quest_name(row["condition"], row["requiredValue"])) for row in rows]
    for key, en, ko, ja, zh in entries:
        lines += [f"[{key}]", f"en: {en}", f"ko: {ko}", f"ja: {ja}", f"zh-TW: {zh}", ""]
    path.write_text("\n".join(lines).rstrip() + "\n")


def main():
    folder = pathlib.Path(__file__).with_name("GuideQuestData")
    folder.mkdir(exist_ok=True)
    for old in folder.glob("*.json"):
        old.unlink()
    rows = []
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
        rows.append(row)
    write_texts(rows)


if __name__ == "__main__":
    main()
