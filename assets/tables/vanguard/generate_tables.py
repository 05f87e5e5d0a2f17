"""Writes the duel mode's tier ladder, the balance table "VanguardTierData".

The local server serves tables/vanguard/VanguardTierData.json under its name and scores every
battle with it; the game prefers the served rows to its own fallbacks. Fifteen rows, Bronze2 to
Ultimate: each division needs its tier's `promoteThreshold` points to move up, a win earns the
tier's `winRewardScore` and a loss costs its `losePenalty` (nothing in Bronze). From Gold up the
snakes of both halves grow with `tierHpCoefficient`. Run with python3 from any folder.

Beside the balance form the game packs one file a row under tables/vanguard/<folder>/, which
stand under "ScriptableObjects/..." for the code:
- tiers: the same fifteen rows, the fallback when no balance table was delivered;
- unit_bans: the eleven units of the pool (the hero is never in it), ban ids 1 to 11 in the
  order the server names them;
- stage_rewards: the n-th rewarded match of a season (1 to 10, then 20; a count in the gap pays
  the last row), duel stones and a key every fifth;
- duel_rewards: a duel always pays chaos coins, a win more stones, a loss a duel token back;
- option1: the prices of the fortress attack upgrades and of the chest openings;
- option2: the prices of the lineup's second and third columns (1), of a unit chip's sockets 1 to
  3 (2) and of a slot type's sockets 1 to 5 (3);
- unit_chips, slot_chips: the duel chips, each a row of the chip effect tables under
  ../chips (read here, never changed): two chips a rarity from Rare up for each pool unit, made of
  the rows aimed at that unit or, where those run short, support chips aimed at another unit; and
  two a rarity and slot type of the rows aimed at every unit, or aimed at one where it has none;
- chests: the standard and the special chest, their rarity and chip count weights and the choice
  group their pity offers; chip_groups: those groups (1 Epic and Legendary, 2 Mythic and
  Transcend) and the chip boxes' groups (3 to 5, one rarity each); chip_boxes: the three boxes;
- milestones: the reward of each tier reached in a season, from Silver 2 up to Ultimate;
- modules: the four season modules (the catch-up cards' times, the round's starting picks, a
  chest reroll, a longer patrol), their names and effects in ../../text/vanguard_modules.txt;
- pass: the season pass's thirty levels (a win is one point): stones, keys and coins on the free
  track, the modules and the chip choice boxes on the two paid ones;
- shop: the shop items: four sold in the store, an advert item a day, the duel token advert that
  recharges every four hours, and weekly, monthly and seasonal items;
- patrol: the patrol's hourly rows (stones, gold) and its fast patrol rows, rising every two tier
  steps above Silver 1;
- rank_rewards: the season's rank reward bands from rank 1 to 401 and beyond, gems and keys, and a
  week's profile frame on the top three;
- card_grant_rules: version 101 of the season cards' rules (ids 10101 on): rank-1 and rank-2
  Common and Chain picks, one with fixed cards (the hero's hidden card 201114 among them), one
  rank-2 Promotion pick, a Spawn rule that only raises each unit's quota, and a rank-3 rule that
  neither counts nor picks.
"""
import json
import math
import os
import pathlib
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))

# group, tier values from the top division down, threshold, win, loss, snake health, badge
GROUPS = [
    ("Bronze", [102, 101], 300, 40, 0, 1.0, "1"),
    ("Silver", [202, 201], 300, 36, 12, 1.0, "2"),
    ("Gold", [303, 302, 301], 400, 32, 16, 1.1, "3"),
    ("Platinum", [403, 402, 401], 500, 30, 20, 1.25, "4"),
    ("Diamond", [504, 503, 502, 501], 500, 28, 24, 1.4, "5"),
    ("Ultimate", [601], 0, 26, 26, 1.6, "6"),
]


# The top tier is shown as Chaos, whatever its group is called.
TIER_NAME_KEYS = {"Ultimate": "tier_chaos"}


def tier_rows():
    rows = []
    for group, tiers, threshold, win, loss, hp, icon in GROUPS:
        for tier in sorted(tiers):
            rows.append({
                "tier": tier,
                "tierGroup": group,
                "division": len(tiers) - (tier % 100) + 1,
                "tierHpCoefficient": hp,
                "tierNameKey": TIER_NAME_KEYS.get(group, f"tier_{group.lower()}"),
                "promoteThreshold": threshold,
                "winRewardScore": win,
                "losePenalty": loss,
                "isAbsoluteRank": group == "Ultimate",
                "iconKey": icon,
            })
    for index, row in enumerate(rows, start=1):
        row["index"] = index
    return [dict(sorted(row.items(), key=lambda kv: kv[0] != "index")) for row in rows]


# Ban ids 1 to 11 in order: the unit's member name and its race.
UNITS = [("Turret", 2), ("Archon", 4), ("DrFrost", 2), ("Marauder", 1), ("Templer", 5), ("Dragoon", 4),
         ("Vessel", 4), ("Carrier", 4), ("Ninja", 1), ("Thor", 5), ("AirMan", 1)]

STANDARD_DS, SPECIAL_DS, STANDARD_KEY, SPECIAL_KEY, DUEL_TOKEN, CHAOS_COIN = 1290, 1291, 1292, 1293, 1294, 1295
BOX_LEGENDARY, BOX_MYTHIC, BOX_TRANSCEND = 1299, 1300, 1301
GEM = 2
ALWAYS, ON_WIN, ON_LOSE = 0, 1, 2


def unit_ban_rows():
    return [(i, {"id": i, "UnitType": name, "weight": 10, "unitRaceType": race})
            for i, (name, race) in enumerate(UNITS, start=1)]


def stage_reward_rows():
    rows = []
    for clear in list(range(1, 11)) + [20]:
        second = (STANDARD_KEY, 1) if clear % 5 == 0 else (0, 0)
        rows.append((clear, {"clearCount": clear, "rewardType1": STANDARD_DS, "rewardAmount1": 40 + 4 * clear,
                             "rewardType2": second[0], "rewardAmount2": second[1], "isExtraReward": clear > 10}))
    return rows


def duel_reward_rows():
    return [(1, {"index": 1, "rewardType": CHAOS_COIN, "rewardAmount": 5, "duelRewardCondition": ALWAYS}),
            (2, {"index": 2, "rewardType": STANDARD_DS, "rewardAmount": 60, "duelRewardCondition": ON_WIN}),
            (3, {"index": 3, "rewardType": DUEL_TOKEN, "rewardAmount": 1, "duelRewardCondition": ON_LOSE})]


def option1_rows():
    # 1 the fortress attack, 2 a standard chest, 3 the premium fortress attack, 4 a special chest
    return [(1, {"index": 1, "currencyType": STANDARD_DS, "cost": 60, "increasePerUse": 15}),
            (2, {"index": 2, "currencyType": STANDARD_DS, "cost": 100, "increasePerUse": 10}),
            (3, {"index": 3, "currencyType": SPECIAL_DS, "cost": 120, "increasePerUse": 30}),
            (4, {"index": 4, "currencyType": SPECIAL_DS, "cost": 100, "increasePerUse": 20})]


def option2_rows():
    prices = {1: [80, 150], 2: [80, 150, 250], 3: [40, 80, 120, 160, 200]}
    rows = []
    for index, costs in prices.items():
        row = {"index": index}
        for n in range(1, 6):
            row[f"slotUnlockCost{n}"] = costs[n - 1] if n <= len(costs) else 0
        rows.append((index, row))
    return rows


CHIP_FOLDERS = ["ChipEffectsCommonData", "ChipEffectsUnCommonData", "ChipEffectsRareData", "ChipEffectsEpicData",
                "ChipEffectsLegendaryData", "ChipEffectsMythicData", "ChipEffectsSpecialData"]
RARITIES = ["Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythic", "Transcend"]
SLOTS = ["Shield", "Helmet", "Armor", "Weapon", "EnergyCore", "Boots"]
UNIT_VALUES = {"Turret": 1, "Archon": 2, "DrFrost": 3, "Marauder": 4, "Templer": 5, "Dragoon": 6, "Vessel": 7,
               "Carrier": 8, "Ninja": 10, "Thor": 11, "AirMan": 12}
VALUE_UNITS = {value: name for name, value in UNIT_VALUES.items()}
CHIPS_PER_OWNER = 2


def effect_rows(rarity):
    folder = os.path.join(HERE, "..", "chips", CHIP_FOLDERS[rarity])
    rows = []
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="utf-8") as source:
            rows.append(json.load(source))
    return rows


def unit_chip_rows():
    """Two chips a rarity from Rare up for every pool unit. A unit short of rows aimed at it in a
    rarity's table wears support chips instead: rows aimed at a unit of its race, else at any pool
    unit, that no chip holds yet. Such a chip still names the unit it helps as its target, so its
    owner or that unit may wear it and only that unit gains from it."""
    rows = []
    for rarity in range(2, len(RARITIES)):
        effects = effect_rows(rarity)
        aimed = {unit: [e for e in effects if e["targetUnits"] == [value]] for unit, value in UNIT_VALUES.items()}
        chosen = {unit: rows_[:CHIPS_PER_OWNER] for unit, rows_ in aimed.items()}
        held = {e["chipID"] for picks in chosen.values() for e in picks}
        for unit in UNIT_VALUES:
            for partner in support_partners(unit):
                for e in aimed[partner]:
                    if len(chosen[unit]) < CHIPS_PER_OWNER and e["chipID"] not in held:
                        chosen[unit].append(e)
                        held.add(e["chipID"])
        for unit, picks in chosen.items():
            for e in picks:
                rows.append((e["chipID"], {"chipId": e["chipID"], "chipName": f"{unit} {RARITIES[rarity]}",
                                           "slotType": unit, "targetUnits": [VALUE_UNITS[v] for v in e["targetUnits"]],
                                           "rarityType": RARITIES[rarity], "poolWeight": e["weight"] // 10}))
    return rows


def support_partners(unit):
    """The units whose rows a unit short of its own borrows, those of its race first."""
    race = dict(UNITS)[unit]
    others = [name for name, _ in UNITS if name != unit]
    return [name for name in others if dict(UNITS)[name] == race] + [name for name in others if dict(UNITS)[name] != race]


def slot_chip_rows():
    """Two chips a rarity for each slot type, of its rows aimed at every unit. Where a rarity has
    none of a slot type (the energy core aims every row at a unit), its rows aimed at a pool unit
    that no unit chip holds."""
    unit_held = {row["chipId"] for _, row in unit_chip_rows()}
    rows = []
    for rarity in range(len(RARITIES)):
        effects = effect_rows(rarity)
        for slot, name in enumerate(SLOTS):
            of_slot = [e for e in effects if e["slotType"] == slot]
            picks = [e for e in of_slot if e["targetUnits"] == []] or \
                [e for e in of_slot if e["chipID"] not in unit_held and all(v in VALUE_UNITS for v in e["targetUnits"])]
            for e in picks[:CHIPS_PER_OWNER]:
                rows.append((e["chipID"], {"chipId": str(e["chipID"]), "chipName": f"{name} {RARITIES[rarity]}",
                                           "slotType": name, "targetUnits": [VALUE_UNITS[v] for v in e["targetUnits"]],
                                           "rarityType": RARITIES[rarity], "poolWeight": e["weight"] // 10}))
    return rows


# rarity weights Common to Transcend, the pity's group, the weights of 1 to 5 chips
CHESTS = [("vanguard_standard_chest", [30, 30, 25, 12, 3, 0, 0], 1, [40, 30, 15, 10, 5]),
          ("vanguard_special_chest", [0, 0, 20, 40, 28, 10, 2], 2, [10, 30, 30, 20, 10])]
WEIGHT_FIELDS = ["commonWeight", "uncommonWeight", "rareWeight", "epicWeight", "legendaryWeight", "mysticWeight",
                 "transcendWeight"]


def chest_rows():
    rows = []
    for index, (chest, weights, pity, counts) in enumerate(CHESTS, start=1):
        row = {"index": index, "id": chest, **dict(zip(WEIGHT_FIELDS, weights)), "pityGroupId": pity}
        row.update({f"drawCount{n}Weight": w for n, w in enumerate(counts, start=1)})
        rows.append((index, row))
    return rows


# group: the rarities of its chips; the boxes' groups hold one rarity each
CHIP_GROUPS = {1: ["Epic", "Legendary"], 2: ["Mythic", "Transcend"], 3: ["Legendary"], 4: ["Mythic"], 5: ["Transcend"]}
BOXES = [(1, 1299, "Legendary", 3), (2, 1300, "Mythic", 4), (3, 1301, "Transcend", 5)]


def chip_group_rows():
    chips = [row for _, row in unit_chip_rows()] + [row for _, row in slot_chip_rows()]
    rows = []
    for group, rarities in CHIP_GROUPS.items():
        for chip in chips:
            if chip["rarityType"] in rarities:
                rows.append({"groupId": group, "chipId": int(chip["chipId"])})
    return [(i, {"index": i, **row}) for i, row in enumerate(rows, start=1)]


def chip_box_rows():
    return [(box, {"boxId": box, "boxCurrency": currency, "boxRarity": rarity, "groupID": group})
            for box, currency, rarity, group in BOXES]


GEM, SELECT_BOX_LEGENDARY, SELECT_BOX_MYTHIC = 2, 1299, 1300
# tier, reward currency, amount
MILESTONES = [(201, GEM, 50), (202, STANDARD_KEY, 2), (301, GEM, 100), (302, SPECIAL_KEY, 1), (303, GEM, 150),
              (401, STANDARD_KEY, 4), (402, GEM, 200), (403, SPECIAL_KEY, 2), (501, GEM, 250),
              (502, SELECT_BOX_LEGENDARY, 1), (503, GEM, 300), (504, SPECIAL_KEY, 3), (601, SELECT_BOX_MYTHIC, 1)]


def milestone_rows():
    return [(tier, {"tier": tier, "currency1Type": currency, "reward1Count": amount})
            for tier, currency, amount in MILESTONES]


# The top three bands also hold the season's profile frame for a week.
TIMED_FRAME = 3
FRAMED_BANDS = (1, 2, 3)
# first rank of the band, gems, special keys, standard keys
RANK_REWARDS = [(1, 3000, 10, 20), (2, 2500, 8, 16), (3, 2000, 6, 12), (4, 1500, 5, 10), (11, 1000, 4, 8),
                (51, 600, 3, 6), (101, 400, 2, 4), (201, 250, 1, 3), (401, 100, 0, 2)]


def rank_reward_rows():
    rows = []
    for first, gems, special, standard in RANK_REWARDS:
        row = {"rank": first, "currency1Type": GEM, "rank1Count": gems, "currency2Type": SPECIAL_KEY,
               "rank2Count": special, "currency3Type": STANDARD_KEY, "rank3Count": standard, "currency4Type": 0,
               "rank4Count": 0, "rewardFrameId": TIMED_FRAME if first in FRAMED_BANDS else 0, "minTier": 0,
               "minScore": 0}
        rows.append((first, row))
    return rows


GOLD, NORMAL_PATROL, FAST_PATROL = 1, 0, 1
# currency, patrol kind, base amount, rise, tier steps per rise
PATROL = [(STANDARD_DS, NORMAL_PATROL, 10, 2, 2), (GOLD, NORMAL_PATROL, 2000, 500, 2),
          (STANDARD_DS, FAST_PATROL, 60, 10, 2), (STANDARD_KEY, FAST_PATROL, 1, 0, 0)]


def patrol_rows():
    return [(i, {"patrolRewardID": i, "currencyType": currency, "patrolType": kind, "baseAmount": base, "increaseAmount": rise,
                 "tierIncreaseInterval": steps})
            for i, (currency, kind, base, rise, steps) in enumerate(PATROL, start=1)]


SPAWN, COMMON, CHAIN, PROMOTION = 0, 1, 2, 3


def card_grant_rows():
    rules = [(COMMON, 1, 3, [201114, 201112]), (CHAIN, 1, 2, []), (COMMON, 2, 1, []), (CHAIN, 2, 1, []),
             (PROMOTION, 2, 1, []), (SPAWN, 1, 1, []), (COMMON, 3, 2, [])]
    return [(10100 + i, {"id": 10100 + i, "cardRank": rank, "cardType": kind, "pickCount": count,
                         "fixedCardIDs": fixed})
            for i, (kind, rank, count, fixed) in enumerate(rules, start=1)]


# id, kind, effect values, name and effect in the four languages ({0} ... the effect values)
MODULES = [
    (1, 37, [30, 90, 150], ("Catch-up Radar", "추격 레이더", "追い上げレーダー", "追趕雷達"),
     ("Catch-up cards are checked at {0}, {1} and {2} seconds of a round",
      "라운드 {0}초, {1}초, {2}초에 추격 카드를 확인합니다", "ラウンドの{0}秒、{1}秒、{2}秒に追い上げカードを判定します",
      "在回合第 {0}、{1}、{2} 秒檢查追趕卡牌")),
    (2, 38, [1], ("Opening Gambit", "선제 한 수", "先手の一手", "先手一著"),
     ("Each round starts with {0} more card", "라운드마다 카드 {0}장을 더 받고 시작합니다", "各ラウンドをカード{0}枚多く持って始めます",
      "每回合開始時多獲得 {0} 張卡牌")),
    (3, 39, [1], ("Second Look", "다시 보기", "見直し", "再看一眼"),
     ("A chest result can be redrawn {0} more time", "상자 결과를 {0}번 더 다시 뽑을 수 있습니다", "箱の結果をもう{0}回引き直せます",
      "寶箱結果可再重抽 {0} 次")),
    (4, 40, [12], ("Long Watch", "긴 순찰", "長い見張り", "長程巡邏"),
     ("The patrol gathers for up to {0} hours", "순찰이 최대 {0}시간까지 모읍니다", "パトロールが最大{0}時間まで集めます",
      "巡邏最多可累積 {0} 小時")),
]
MODULE = "module"  # a pass reward that is a module: (MODULE, module id)
PASS_LEVELS = 30


# The duel opens two days a week, eight in a season: a player who wins half of five matches on
# each reaches the last level with a few days to spare. At two wins a level past the tenth the
# track asked for 49 wins, six on every open day.
PASS_FIRST_LEVELS = 10
PASS_LEVELS_A_WIN = 2.5


def pass_xp(level):
    """Wins needed in the season: one a level up to the tenth, then one for every two and a half."""
    if level <= PASS_FIRST_LEVELS:
        return level - 1
    return PASS_FIRST_LEVELS - 1 + math.ceil((level - PASS_FIRST_LEVELS) / PASS_LEVELS_A_WIN)


def pass_track_rewards(level):
    """The free, the gem and the store track's rewards of a level."""
    free = (CHAOS_COIN, 20) if level % 5 == 0 else (STANDARD_DS, 50 + 10 * (level // 5)) if level % 2 else (STANDARD_KEY, 1)
    second = {5: (MODULE, 1), 10: (BOX_LEGENDARY, 1), 15: (MODULE, 3), 20: (BOX_LEGENDARY, 1),
              25: (SPECIAL_KEY, 3), 30: (BOX_MYTHIC, 1)}.get(level, (SPECIAL_DS, 30 + 5 * (level // 5)))
    third = {3: (MODULE, 2), 12: (MODULE, 4), 20: (BOX_MYTHIC, 1), 30: (BOX_TRANSCEND, 1)}.get(
        level, (SPECIAL_KEY, 1) if level % 3 == 0 else (DUEL_TOKEN, 1))
    return free, second, third


def pass_rows():
    rows = []
    for level in range(1, PASS_LEVELS + 1):
        row = {"level": level}
        for name, (currency, count) in zip(("first", "second", "third"), pass_track_rewards(level)):
            module = currency == MODULE
            row[f"{name}RewardType"] = 0 if module else currency
            row[f"{name}RewardValue"] = 1 if module else count
            row[f"{name}SlotModuleId"] = count if module else 0
        row["battlePassLevelXP"] = pass_xp(level)
        rows.append((level, row))
    return rows


def module_rows():
    return [(mid, {"moduleId": mid, "moduleName": f"vanguard_module_name_{mid}",
                   "moduleDescription": f"vanguard_module_desc_{mid}", "moduleType": kind, "effectValues": values,
                   "weight": 0})
            for mid, kind, values, _, _ in MODULES]


def module_texts():
    parts = ["# The duel mode's season modules: names and effects. Written by "
             "assets/tables/vanguard/generate_tables.py; edit it and run it.", ""]
    for mid, _, _, names, effects in MODULES:
        for key, words in ((f"vanguard_module_name_{mid}", names), (f"vanguard_module_desc_{mid}", effects)):
            parts.append(f"[{key}]")
            for language, text in zip(("en", "ko", "ja", "zh-TW"), words):
                parts.append(f"{language}: {text}")
            parts.append("")
    path = pathlib.Path(HERE).parents[1] / "text" / "vanguard_modules.txt"
    path.write_text("\n".join(parts), encoding="utf-8")


DAILY, WEEKLY, MONTHLY, SEASONAL = 0, 1, 2, 3
# index, store product or "", what it gives, cycle, amount, limit (an advert's stock when it
# recharges), advert, hours a stock unit
SHOP = [
    (1, "", STANDARD_DS, DAILY, 100, 1, True, 0),
    (2, "", DUEL_TOKEN, DAILY, 1, 3, True, 4),
    (3, "cb_vanguard_2", DUEL_TOKEN, WEEKLY, 5, 2, False, 0),
    (4, "cb_vanguard_4", SPECIAL_KEY, MONTHLY, 10, 1, False, 0),
    (5, "", SPECIAL_DS, DAILY, 50, 1, True, 0),
    (6, "cb_vanguard_6", SPECIAL_DS, SEASONAL, 1000, 1, False, 0),
    (7, "cb_vanguard_7", SPECIAL_DS, WEEKLY, 3000, 1, False, 0),
    (8, "", STANDARD_KEY, WEEKLY, 2, 2, True, 0),
]


def shop_rows():
    return [(index, {"index": index, "productId": product, "productType": currency, "shopCycleType": cycle,
                     "rewardAmount": amount, "maxCount": most, "isAd": advert, "adCoolTime": hours})
            for index, product, currency, cycle, amount, most, advert, hours in SHOP]


def write_folder(name, rows):
    folder = os.path.join(HERE, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for key, row in rows:
        with open(os.path.join(folder, f"{key}.json"), "w", encoding="utf-8") as out:
            out.write(json.dumps(row, ensure_ascii=False) + "\n")


def write(name, rows):
    with open(os.path.join(HERE, f"{name}.json"), "w", encoding="utf-8") as out:
        json.dump({"datas": rows}, out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    write("VanguardTierData", tier_rows())
    write_folder("tiers", [(row["tier"], row) for row in tier_rows()])
    write_folder("unit_bans", unit_ban_rows())
    write_folder("stage_rewards", stage_reward_rows())
    write_folder("duel_rewards", duel_reward_rows())
    write_folder("option1", option1_rows())
    write_folder("option2", option2_rows())
    write_folder("card_grant_rules", card_grant_rows())
    write_folder("unit_chips", unit_chip_rows())
    write_folder("slot_chips", slot_chip_rows())
    write_folder("chests", chest_rows())
    write_folder("chip_groups", chip_group_rows())
    write_folder("chip_boxes", chip_box_rows())
    write_folder("milestones", milestone_rows())
    write_folder("rank_rewards", rank_reward_rows())
    write_folder("patrol", patrol_rows())
    write_folder("modules", module_rows())
    write_folder("pass", pass_rows())
    write_folder("shop", shop_rows())
    module_texts()
