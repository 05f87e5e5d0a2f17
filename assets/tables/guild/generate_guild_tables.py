"""Writes the guild's fourteen tables and their texts.

Each table is one file, tables/guild/<Name>.json: the local server serves it under its name, and
the game reads the same file as its packed copy "JsonFiles/<Name>" when the server sent none.
Run with python3 from any folder.
"""
import datetime
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT = os.path.join(HERE, "..", "..", "text", "guild.txt")

# Currency values as the game numbers them.
GOLD, GEM, RANDOM_KIT, REFINE = 1, 2, 13, 39
MINION_UPGRADE = 1170
GIFT_EPIC, GIFT_LEGENDARY, GIFT_MYTHIC = 1303, 1304, 1305
CLAN_CURRENCY, CLAN_CONTRIBUTION = 1306, 1307
ROUTE_CLAN, ROUTE_SHOP = 32, 2

CONSTANTS = {
    "REQUIRE_LEVEL": 25, "CREATE_GEM_COST": 200, "NAME_CHANGE_GEM_COST": 200, "ICON_CHANGE_GEM_COST": 100,
    "DEFAULT_MAX_MEMBER_COUNT": 20, "DAILY_DONATION_LIMIT": 5, "DAILY_KICK_LIMIT": 5,
    "DAILY_DONATION_FREE_COUNT": 1, "DAILY_DONATION_AD_COUNT": 1, "DAILY_DONATION_GEM_COST": 100,
    "DAILY_BUFF_REROLL_LIMIT": 3, "BASE_CONTRIBUTION_PER_DONATE": 5, "BASE_CURRENCY_PER_DONATE": 50,
    "LEVEL_UP_CONTRIBUTION_BASE": 1000, "GUILD_NAME_MIN_LEN": 2, "GUILD_NAME_MAX_LEN": 8,
    "NOTICE_MAX_BYTE": 400, "INTRO_MAX_BYTE": 400, "CHAT_MAX_LEN": 200, "DM_MAX_LEN": 300,
    "SERVER_LIST_PAGE_SIZE": 10, "GUILD_RANK_TOP": 10, "GIFT_DAILY_CLAIM_LIMIT": 50,
    "GIFT_EXPIRES_MS": 86400000, "RAID_SPEND_GEM": 50, "RAID_REWARD_TYPE_1": CLAN_CURRENCY,
    "RAID_REWARD_CURENCY_1": 500, "RAID_REWARD_TYPE_2": GOLD, "RAID_REWARD_CURENCY_2": 500,
}

# The contribution a guild needs in total to pass each level; the last level has no next one.
LEVEL_THRESHOLDS = [1000, 2500, 4500, 7000, 10000, 14000, 19000, 25000, 32000, 0]


def level_rows():
    rows = []
    for level, required in enumerate(LEVEL_THRESHOLDS, start=1):
        rows.append({
            "clanLevel": level, "requiredExp": required,
            "clanLevelDesc": "ClanLevelEffect_EXP", "arg1": 2.0 * level,
            "clanLevelDesc2": "ClanLevelEffect_MEMBER", "arg2": float(level // 2),
            "clanLevelDesc3": "ClanLevelEffect_FINAL_ATK", "arg3": float(level),
            "clanLevelDesc4": "ClanLevelEffect_CONTRIBUTION", "arg4": 2.0 * level,
        })
    return rows


def flag_rows():
    return [{"index": n, "flagPath": f"Sprites/Guild/Flags/flag_{n}"} for n in range(1, 9)]


def contribution_rows():
    currency = [50, 60, 70, 80, 100]
    contribution = [20, 30, 40, 50, 60]
    return [{"contributionID": i + 1, "rewardType": CLAN_CURRENCY, "rewardType2": CLAN_CONTRIBUTION,
             "rewardAmount": currency[i], "rewardAmount2": contribution[i]} for i in range(5)]


def discount_rows():
    products = [
        (["Gold", "RefineCurrency"], [30000, 60], 300),
        (["MinionUpgradeCurrency", "Gold"], [200, 50000], 450),
        (["RandomEpic", "RefineCurrency"], [1, 120], 600),
    ]
    return [{"index": i + 1, "rewardTypes": types, "rewardCounts": counts, "touchRewardType": CLAN_CURRENCY,
             "touchRewardAmount": 20, "targetGemPrice": price, "minDiscountRate": 5, "maxDiscountRate": 50,
             "target": 10} for i, (types, counts, price) in enumerate(products)]


def gift_rows():
    kinds = [(GIFT_EPIC, 0, 100, 5), (GIFT_LEGENDARY, 1, 300, 10), (GIFT_MYTHIC, 2, 1000, 20)]
    return [{"index": i + 1, "currencyType": cost, "grade": grade, "rewardType": GEM, "amount": amount,
             "amountCount": count} for i, (cost, grade, amount, count) in enumerate(kinds)]


ANCHOR = datetime.datetime(2024, 1, 1, tzinfo=datetime.timezone.utc)  # a Monday
PACKED_END = datetime.datetime(2037, 1, 1, tzinfo=datetime.timezone.utc)


def periods(days):
    step = datetime.timedelta(days=days)
    start, index = ANCHOR, 0
    while start < PACKED_END:
        yield index, int(start.timestamp()), int((start + step).timestamp())
        start, index = start + step, index + 1


def raid_season_rows():
    return [{"seasonID": i, "stageID": 9001, "startTimestamp": s, "endTimestamp": e} for i, s, e in periods(7)]


def gift_season_rows():
    return [{"index": i, "startTimestamp": s, "endTimestamp": e} for i, s, e in periods(28)]


# The raid quests' tiers: the day's damage of the player, and of the whole guild.
RAID_PERSONAL_THRESHOLDS = [100_000, 1_000_000, 5_000_000, 10_000_000, 20_000_000]
RAID_MEMBER_THRESHOLDS = [1_000_000, 10_000_000, 50_000_000, 100_000_000, 200_000_000]


def short_number(value):
    for size, suffix in ((1_000_000, "M"), (1_000, "K")):
        if value >= size:
            return f"{value // size}{suffix}"
    return str(value)


def raid_quest_texts():
    """Each tier's line, numbered from 1 by its damage: the player's own, then the guild's."""
    for n, damage in enumerate(RAID_PERSONAL_THRESHOLDS, 1):
        d = short_number(damage)
        yield f"clan_raid_person_Quest{n}", (f"Deal {d} raid damage today", f"오늘 레이드 피해량 {d} 달성",
                                              f"今日のレイドで{d}ダメージ", f"今日突襲傷害達到 {d}")
    for n, damage in enumerate(RAID_MEMBER_THRESHOLDS, 1):
        d = short_number(damage)
        yield f"clan_raid_member_Quest{n}", (f"The guild deals {d} raid damage today", f"오늘 길드 레이드 피해량 {d} 달성",
                                              f"今日のギルドのレイドで{d}ダメージ", f"今日公會突襲傷害達到 {d}")


def raid_reward_rows(thresholds, currency, gold, gems):
    rewards = [(CLAN_CURRENCY, currency), (GOLD, gold), (CLAN_CURRENCY, currency * 2), (GEM, gems), (GEM, gems * 2)]
    return [{"id": i + 1, "minDamage": damage, "rewardType": rewards[i][0], "rewardAmount": rewards[i][1]}
            for i, damage in enumerate(thresholds)]


def shop_rows():
    # itemID, order, group, reward, amount, cost type, cost, limit, required level, cycle, guild level
    items = [
        (1001, 1, 0, GOLD, 5000, CLAN_CURRENCY, 100, 5, 0, 0, 0),
        (1002, 2, 0, REFINE, 20, CLAN_CURRENCY, 150, 3, 0, 0, 0),
        (1003, 3, 1, GEM, 50, CLAN_CURRENCY, 200, 1, 0, 1, 0),
        (1004, 4, 1, GEM, 100, CLAN_CURRENCY, 400, 1, 0, 1, 0),
        (1005, 5, 1, GEM, 200, CLAN_CURRENCY, 800, 1, 0, 1, 0),
        (1006, 6, 0, RANDOM_KIT, 10, GOLD, 20000, 0, 0, 0, 0),
        (1007, 7, 0, MINION_UPGRADE, 50, CLAN_CURRENCY, 500, 2, 30, 2, 0),
        (1008, 8, 0, GIFT_EPIC, 1, CLAN_CURRENCY, 300, 3, 0, 3, 0),
        (1009, 9, 0, GIFT_LEGENDARY, 1, GEM, 300, 1, 0, 3, 3),
    ]
    keys = ["itemID", "order", "groupId", "rewardCurrencyType", "rewardAmount", "costType", "costAmount",
            "purchaseLimit", "reqLevel", "shopCycleType", "reqClanLevel"]
    return [dict(zip(keys, item)) for item in items]


# One quest per counted condition: a completed quest stops the counting of its condition's others.
QUESTS = [
    (2001, 30, "Defeat {0} enemies", "적 {0}마리 처치", "敵を{0}体倒す", "擊敗 {0} 名敵人"),
    (1006, 1, "Log in", "접속하기", "ログインする", "登入遊戲"),
    (1001, 3, "Use stamina {0} times", "스태미나 {0}회 사용", "スタミナを{0}回使う", "使用體力 {0} 次"),
    (2009, 1, "Challenge the horde dungeon {0} time(s)", "호드 던전 {0}회 도전", "ホードダンジョンに{0}回挑戦",
     "挑戰部落地城 {0} 次"),
    (2011, 1, "Challenge the Ark {0} time(s)", "방주 {0}회 도전", "アークに{0}回挑戦", "挑戰方舟 {0} 次"),
    (2010, 1, "Play a duel {0} time(s)", "대결 {0}회 진행", "デュエルを{0}回行う", "進行對決 {0} 次"),
    (6003, 1, "Claim a race tower reward {0} time(s)", "레이스 타워 보상 {0}회 받기", "レースタワーの報酬を{0}回受け取る",
     "領取競速塔獎勵 {0} 次"),
    (4004, 1, "Draw the epic gacha {0} time(s)", "에픽 뽑기 {0}회", "エピックガチャを{0}回引く", "史詩抽卡 {0} 次"),
    (5004, 2, "Claim a double reward {0} times", "2배 보상 {0}회 받기", "2倍報酬を{0}回受け取る", "領取雙倍獎勵 {0} 次"),
    (3008, 1, "Refine a chip {0} time(s)", "칩 재련 {0}회", "チップを{0}回精錬", "精煉晶片 {0} 次"),
    (9001, 3, "Chat in the guild {0} times", "길드 채팅 {0}회", "ギルドチャットを{0}回する", "公會聊天 {0} 次"),
    (9002, 1, "Donate to the guild {0} time(s)", "길드 기부 {0}회", "ギルドに{0}回寄付する", "公會捐獻 {0} 次"),
    (9003, 1, "Buy in the guild shop {0} time(s)", "길드 상점 구매 {0}회", "ギルドショップで{0}回購入する",
     "在公會商店購買 {0} 次"),
]


def quest_rows():
    rows = []
    for n, (condition, target, *_texts) in enumerate(QUESTS):
        rows.append({
            "questID": 5001 + n, "questDescription": f"clan_quest_{condition}", "questCondition": condition,
            "targetValue": target, "rewardType": CLAN_CURRENCY, "rewardType2": GOLD,
            "rewardAmount": 20 + 5 * (n % 4), "rewardAmount2": 2000, "contributionExp": 10 + 10 * (n % 4),
            "isActive": True, "acquisitionRouteTypes": ROUTE_CLAN,
        })
    return rows


def quest_progress_rows():
    tiers = [(50, CLAN_CURRENCY, 50, GOLD, 5000), (100, CLAN_CURRENCY, 100, GEM, 20),
             (150, CLAN_CURRENCY, 150, GEM, 40), (200, CLAN_CURRENCY, 200, GEM, 80)]
    return [{"index": i + 1, "requiredTickets": t, "rewardType": a, "rewardAmount": b, "rewardType2": c,
             "rewardAmount2": d} for i, (t, a, b, c, d) in enumerate(tiers)]


TABLES = {
    "ClanConstData": lambda: [CONSTANTS],
    "ClanLevelData": level_rows,
    "ClanFlagData": flag_rows,
    "ClanContributionData": contribution_rows,
    "ClanDiscountData": discount_rows,
    "ClanGiftData": gift_rows,
    "ClanGiftSeasonData": gift_season_rows,
    "ClanRaidSeasonData": raid_season_rows,
    "ClanRaidPersonalReward": lambda: raid_reward_rows(RAID_PERSONAL_THRESHOLDS, 100, 10000, 50),
    "ClanRaidMemberReward": lambda: raid_reward_rows(RAID_MEMBER_THRESHOLDS, 200, 20000, 100),
    "ClanShopData": shop_rows,
    "ClanShopGroupData": lambda: [{"groupId": 1}],
    "ClanQuestData": quest_rows,
    "ClanQuestProgressData": quest_progress_rows,
}

# key: (en, ko, ja, zh-TW)
TEXTS = {
    # The three toasts are shown as they stand: the feedback names no member.
    "guild_kick_success": ("Member removed from the guild", "길드원을 추방했습니다", "メンバーをギルドから追放しました",
                           "已將成員踢出公會"),
    "Clan_SubLeader_Appoint_toast": ("Appointed as sub-leader", "부길드장으로 임명했습니다", "サブリーダーに任命しました",
                                     "已任命為副會長"),
    "Clan_SubLeader_Appoint_Remove_toast": ("No longer a sub-leader", "부길드장 직위를 해제했습니다",
                                            "サブリーダーを解任しました", "已解除副會長職位"),
    "clan_chat_rate_limit": ("You are sending messages too fast", "메시지를 너무 빨리 보내고 있습니다",
                             "メッセージの送信が速すぎます", "訊息發送過快"),
    "server_error_7003": ("You are not in a guild", "길드에 가입되어 있지 않습니다", "ギルドに所属していません",
                          "你尚未加入公會"),
    "guild_sys_joined": ("{1} joined the guild", "{1}님이 길드에 가입했습니다", "{1}がギルドに加入しました",
                         "{1} 加入了公會"),
    "guild_sys_left": ("{1} left the guild", "{1}님이 길드를 떠났습니다", "{1}がギルドを脱退しました", "{1} 離開了公會"),
    "guild_sys_kicked": ("{0} removed {1} from the guild", "{0}님이 {1}님을 추방했습니다", "{0}が{1}を追放しました",
                         "{0} 將 {1} 踢出公會"),
    "guild_sys_leader": ("{1} is the new guild leader", "{1}님이 새 길드장이 되었습니다", "{1}が新しいギルドマスターです",
                         "{1} 成為新的會長"),
    "guild_sys_level_up": ("The guild reached a new level", "길드 레벨이 올랐습니다", "ギルドのレベルが上がりました",
                           "公會等級提升了"),
    "guild_sys_join_type": ("{0} changed how players join", "{0}님이 가입 방식을 바꿨습니다", "{0}が加入方式を変更しました",
                            "{0} 變更了加入方式"),
    "guild_kicked": ("You were removed from the guild", "길드에서 추방되었습니다", "ギルドから追放されました",
                     "你已被踢出公會"),
    "clan_rental_already_rented": ("You rented from this member today", "오늘 이미 대여한 길드원입니다",
                                   "今日はすでにこのメンバーから借りました", "今天已向此成員租借"),
    "guild_rental_reroll_failed": ("The list could not be renewed", "목록을 새로 고치지 못했습니다",
                                   "リストを更新できませんでした", "無法更新列表"),
    "ClanLevelEffect_EXP": ("Battle EXP +{0}%", "전투 경험치 +{0}%", "戦闘経験値 +{0}%", "戰鬥經驗 +{0}%"),
    "ClanLevelEffect_MEMBER": ("Members +{0}", "최대 인원 +{0}", "メンバー上限 +{0}", "成員上限 +{0}"),
    "ClanLevelEffect_CONTRIBUTION": ("Donation contribution +{0}%", "기부 기여도 +{0}%", "寄付の貢献度 +{0}%",
                                     "捐獻貢獻 +{0}%"),
    "ClanLevelEffect_FINAL_ATK": ("Final attack +{0}%", "최종 공격력 +{0}%", "最終攻撃力 +{0}%", "最終攻擊力 +{0}%"),
}

REFUSALS = {
    "GUILD_INVALID_REQUEST": ("The request is not valid", "잘못된 요청입니다", "無効なリクエストです", "請求無效"),
    "GUILD_NOT_FOUND": ("The guild does not exist", "길드를 찾을 수 없습니다", "ギルドが見つかりません", "找不到公會"),
    "GUILD_NOT_JOINED": ("You are not in a guild", "길드에 가입되어 있지 않습니다", "ギルドに所属していません",
                         "你尚未加入公會"),
    "GUILD_ALREADY_JOINED": ("You are already in a guild", "이미 길드에 가입되어 있습니다", "すでにギルドに所属しています",
                             "你已加入公會"),
    "GUILD_NO_PERMISSION": ("You may not do that", "권한이 없습니다", "権限がありません", "沒有權限"),
    "GUILD_FULL": ("The guild is full", "길드 인원이 가득 찼습니다", "ギルドは満員です", "公會已滿"),
    "GUILD_NAME_INVALID": ("Use 2 to 8 letters or digits", "2~8자의 영문 또는 숫자를 사용하세요",
                           "2~8文字の英数字を使ってください", "請使用 2 至 8 個英文字母或數字"),
    "GUILD_NAME_DUPLICATED": ("That name is taken", "이미 사용 중인 이름입니다", "その名前は使われています", "名稱已被使用"),
    "GUILD_INVALID_NOTICE": ("The notice is too long", "공지가 너무 깁니다", "お知らせが長すぎます", "公告過長"),
    "GUILD_INVALID_INTRO": ("The introduction is too long", "소개가 너무 깁니다", "紹介文が長すぎます", "簡介過長"),
    "GUILD_JOIN_REQUEST_EXISTS": ("You already asked to join", "이미 가입을 신청했습니다", "すでに加入申請しています",
                                  "你已申請加入"),
    "GUILD_KICK_LIMIT": ("No more removals today", "오늘은 더 추방할 수 없습니다", "今日はこれ以上追放できません",
                         "今天無法再踢出成員"),
    "GUILD_SUB_LEADER_LIMIT": ("The guild has all its sub-leaders", "부길드장이 가득 찼습니다",
                               "サブリーダーの枠がいっぱいです", "副會長已滿"),
    "GUILD_TARGET_NOT_MEMBER": ("That player is not in the guild", "길드원이 아닙니다", "ギルドのメンバーではありません",
                                "該玩家不在公會中"),
    "GUILD_NOT_ENOUGH_GEMS": ("Not enough gems", "젬이 부족합니다", "ジェムが足りません", "寶石不足"),
    "GUILD_NOT_ENOUGH_CURRENCY": ("Not enough guild coins", "길드 코인이 부족합니다", "ギルドコインが足りません",
                                  "公會幣不足"),
    "GUILD_CHAT_INVALID": ("That message cannot be sent", "보낼 수 없는 메시지입니다", "そのメッセージは送れません",
                           "無法發送此訊息"),
    "GUILD_GIFT_NOT_FOUND": ("The gift box is gone", "선물 상자를 찾을 수 없습니다", "ギフトボックスが見つかりません",
                             "找不到禮物箱"),
    "GUILD_GIFT_EXPIRED": ("The gift box has expired", "선물 상자가 만료되었습니다", "ギフトボックスの期限が切れました",
                           "禮物箱已過期"),
    "GUILD_GIFT_DAILY_LIMIT": ("No more gifts today", "오늘은 더 받을 수 없습니다", "今日はこれ以上受け取れません",
                               "今天無法再領取"),
    "GUILD_GIFT_ALREADY_CLAIMED": ("Nothing left to claim", "받을 수 있는 선물이 없습니다", "受け取れるものがありません",
                                   "沒有可領取的禮物"),
    "GUILD_DONATION_LIMIT": ("No more donations today", "오늘은 더 기부할 수 없습니다", "今日はこれ以上寄付できません",
                             "今天無法再捐獻"),
    "GUILD_DONATION_TYPE": ("That donation is not open now", "지금은 그 방법으로 기부할 수 없습니다",
                            "今はその方法で寄付できません", "目前無法以此方式捐獻"),
    "GUILD_DISCOUNT_STATE": ("The discount cannot be used now", "지금은 할인을 이용할 수 없습니다",
                             "今は割引を利用できません", "目前無法使用折扣"),
    "GUILD_SHOP_LIMIT": ("Sold out", "품절되었습니다", "売り切れです", "已售罄"),
    "GUILD_SHOP_LOCKED": ("Not unlocked yet", "아직 잠겨 있습니다", "まだ解放されていません", "尚未解鎖"),
    "GUILD_RENTAL_LIMIT_EXCEEDED": ("No more rentals today", "오늘은 더 대여할 수 없습니다", "今日はこれ以上借りられません",
                                    "今天無法再租借"),
    "GUILD_RENTAL_ALREADY_RENTED": ("You rented from this member today", "오늘 이미 대여한 길드원입니다",
                                    "今日はすでにこのメンバーから借りました", "今天已向此成員租借"),
    "GUILD_RAID_NO_ATTEMPTS": ("No raid attempts left today", "오늘의 레이드 도전 횟수를 모두 사용했습니다",
                               "今日のレイド挑戦回数がありません", "今天的突襲次數已用完"),
    "GUILD_RAID_STRENGTHEN": ("You cannot strengthen now", "지금은 강화할 수 없습니다", "今は強化できません",
                              "目前無法強化"),
    "GUILD_QUEST_STATE": ("That reward cannot be claimed", "받을 수 없는 보상입니다", "受け取れない報酬です", "無法領取此獎勵"),
}


# The gift box pictures of each grade (drawn by tools/art/guild.py).
GIFT_GRADES = [(0, "Epic"), (1, "Legendary"), (2, "Mythic")]
GIFT_PARTS = {
    "closedSprite": "closed", "sentSprite": "sent", "effectBoxBottomSprite": "effect_box_bottom",
    "effectBoxTopSprite": "effect_box_top", "effectLockSprite": "effect_lock",
    "slotBackgroundSprite": "slot_background", "arrowSprite": "arrow",
}


def gift_icon_config():
    grades = []
    for grade, name in GIFT_GRADES:
        entry = {"grade": grade}
        entry.update({field: f"Sprites/Guild/Gift/{name}/{part}" for field, part in GIFT_PARTS.items()})
        grades.append(entry)
    return {"_grades": grades}


# The raid's bosses: the figure the raid lobby shows and the entrance the raid scene plays, each a
# template; and the raid lobby's entrance rules (two battles a day, the first free).
RAID_BOSS_REGISTRY = {"_entries": [{"_guildBossId": 50101, "_prefab": "GuildRaidBossFigure_50101",
                                    "_entrancePrefab": "GuildRaidEntrance_50101"}]}
RAID_ENTRANCE_CONFIG = {"_totalAttempts": 2, "_freeAttempts": 1, "_costNormalColor": "#ffffffff",
                        "_costInsufficientColor": "#ff0000ff"}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def entry(key, texts):
    en, ko, ja, zh = texts
    return f"[{key}]\nen: {en}\nko: {ko}\nja: {ja}\nzh-TW: {zh}\n"


def main():
    for name, rows in TABLES.items():
        write(os.path.join(HERE, f"{name}.json"), json.dumps({"datas": rows()}, indent=1) + "\n")
    write(os.path.join(HERE, "ClanGiftIconConfig.json"), json.dumps(gift_icon_config(), indent=1) + "\n")
    write(os.path.join(HERE, "GuildBossUIPrefabRegistry.json"), json.dumps(RAID_BOSS_REGISTRY, indent=1) + "\n")
    write(os.path.join(HERE, "GuildRaidEntranceConfig.json"), json.dumps(RAID_ENTRANCE_CONFIG, indent=1) + "\n")
    parts = ["# The guild: its toasts, system chat lines, refusals, level effects and quests.\n"]
    parts += [entry(key, texts) for key, texts in TEXTS.items()]
    parts += [entry(key, texts) for key, texts in REFUSALS.items()]
    parts += [entry(f"clan_quest_{q[0]}", q[2:]) for q in QUESTS]
    parts += [entry(key, texts) for key, texts in raid_quest_texts()]
    write(TEXT, "\n".join(parts))


if __name__ == "__main__":
    main()
