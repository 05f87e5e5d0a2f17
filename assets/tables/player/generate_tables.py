#!/usr/bin/env python3
"""Writes the wallet's packed tables (balance form, {"datas": [...]}) and the player level table.

The regular tables (levels, skin box contents, relic boxes, currency rows) follow from the rules
below; run this after changing them: python3 generate_tables.py
"""
import json
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
import table_kit  # noqa: E402


# The wallet's names and values; other generators read them through this module too.
currencies = table_kit.currencies
C = currencies()


def write(name, rows):
    (HERE / f"{name}.json").write_text(json.dumps({"datas": rows}, indent=1, ensure_ascii=False) + "\n")


def currency_settings():
    starts = [("GOLD_START", "Gold", 1000), ("GEM_START", "Gems", 10), ("REVIVAL_START", "Revival injections", 3),
              ("TURRETKIT_START", "Turret kits", 75), ("MARINEKIT_START", "Hero kits", 10)]
    write("CurrencySettingsData", [
        {"settingID": sid, "settingName": label, "defaultValue": value, "description": f"{label} of a new player"}
        for sid, label, value in starts])


# A new player starts with a full tank: six battles before the first wait, room for a couple of
# defeats on the way to the fifth stage.
def stamina_settings():
    rows = [(0, "MAX_STAMINA", 30, "pt"), (1, "START_STAMINA", 30, "pt"), (2, "RECOVERY_TIME", 300, "s"),
            (3, "RECOVERY_AMOUNT", 1, "pt"), (4, "OVERFLOW_LIMIT", 10000, "pt"), (5, "GAME_STAMINA_COST", 5, "pt")]
    write("StaminaSettingData", [
        {"settingID": i, "settingName": name, "value": v, "unit": unit, "description": name.lower().replace("_", " ")}
        for i, name, v, unit in rows])


# Skins a box of each family can give, weakest first; a later box of a family leans to the rarer.
SKIN_POOLS = {
    "marine": [n for n in C if n.startswith("marine_") and "event" not in n],
    "weapon": [n for n in C if n.startswith("weapon_") and "event" not in n],
    "unit": [n for n in C if re.match(r"(turret|archon|drfrost|marauder|templer|dragoon|vessel|carrier|ninja|thor|airman)_", n)],
    "bunker": [n for n in C if n.startswith("bunker_legendary_")],
}
TIER_WEIGHT = {"legendary": 700, "mythic": 250, "transcend": 50}


def tier(skin):
    return next(t for t in TIER_WEIGHT if t in skin)


def skin_drops():
    rows, index = [], 1
    for box, value in sorted(((n, v) for n, v in C.items() if n.startswith("skinbox_")), key=lambda kv: kv[1]):
        family, number = box.split("_")[1], int(box.split("_")[2])
        pool = SKIN_POOLS[family]
        # Box n shows eight skins starting a little further along the pool for each later box.
        start = min(max(0, (number - 1) * 2), max(0, len(pool) - 8))
        picks = pool[start:start + 8]
        row = {"index": index, "skinboxType": value}
        for slot in range(1, 9):
            skin = picks[slot - 1] if slot <= len(picks) else None
            row[f"randomskin{slot}"] = C[skin] if skin else 0
            row[f"weight{slot}"] = TIER_WEIGHT[tier(skin)] if skin else 0
        rows.append(row)
        index += 1
    write("SkinDropData", rows)


def relic_boxes():
    rows, rid = [], 1
    def add(box, currency=0, relic=0, amount=1, weight=100, select=False):
        nonlocal rid
        rows.append({"id": rid, "isSelectBox": select, "boxCurrency": C[box], "currencyType": currency,
                     "relicId": relic, "amount": amount, "weight": weight})
        rid += 1
    # A box names the relics of its grade (the relic table's ids: Epic 2001-2011, Legendary
    # 3001-3011, Mythic 4001-4011); a named relic gives as many shards as its unlock takes.
    for box, first, weight in (("Relicbox_Epic_1", 2001, 100), ("Relicbox_Legendary_1", 3001, 80),
                               ("Relicbox_Mityic_0", 4001, 60), ("Relicbox_Mityic_1", 4001, 60),
                               ("Relicbox_Mythic_1", 4001, 50)):
        for relic in range(first, first + 11):
            add(box, relic=relic, amount=1, weight=weight)
        add(box, currency=C["RelicUpgradeCurrency"], amount=20, weight=300)
    for relic in range(1001, 1012):
        add("Relic_piecebox_Epic", currency=C[f"RelicEpic_piece{relic}"], amount=5, weight=100)
    write("RelicBoxData", rows)


# The experience each level asks. The first levels come quickly (the second after the first battle,
# the fifth, which opens the elite stages and the patrol, after a handful); from then on a level
# asks about one clear of the stage a player stands at, so that a player who climbs the normal
# ladder reaches level 60 near its end (its clears pay 20 + 10 per stage, see ../battle/campaign.py);
# the elite stages and the patrols bring it sooner.
FIRST_LEVELS_BASE, FIRST_LEVELS_STEP, FIRST_LEVELS_SQUARE = 7, 6, 2
LEVEL_EXP_BASE, LEVEL_EXP_STEP = 55, 10


def required_exp(level):
    m = level - 2
    return min(FIRST_LEVELS_BASE + FIRST_LEVELS_STEP * m + FIRST_LEVELS_SQUARE * m * m,
               LEVEL_EXP_BASE + LEVEL_EXP_STEP * level)


def player_levels():
    rows = []
    for level in range(2, 101):
        required = required_exp(level)
        rows.append({"playerLevel": level, "requiredExp": required, "rewardGold": 500 + level * 100,
                     "rewardGem": 10 if level % 5 else 50})
    write("PlayerLevelData", rows)


# (currency, icon, rarity, acquisition routes); the display name key is "currency_name_<Name>".
CURRENCY_ROWS = [
    ("Gold", "Sprites/Currency/Gold_Icon", 0, ["Normal", "Patrol", "Shop", "DailyQuest"]),
    ("Gem", "Sprites/Currency/Gem_Icon", 3, ["Shop", "DailyQuest", "LevelPass"]),
    ("Stamina", "Sprites/Currency/Stamina_Icon", 0, ["Stamina", "Shop"]),
    ("EXP", "Sprites/Currency/EXP_Icon", 0, ["Normal", "Elite"]),
    ("RandomKit", "Sprites/Currency/RandomKit_Icon", 1, ["Normal", "Patrol"]),
    ("RandomEquipmentKit", "Sprites/Currency/RandomEquipmentKit_Icon", 1, ["Normal", "Shop"]),
    ("RareGachaKey", "Sprites/Currency/RareGachaKey_Icon", 2, ["Shop", "DailyPass"]),
    ("EpicGachaKey", "Sprites/Currency/EpicGachaKey_Icon", 3, ["Shop", "LevelPass"]),
    ("RefineCurrency", "Sprites/Currency/RefineCurrency_Icon", 2, ["Decompose", "Shop"]),
    ("ReforgeCurrency", "Sprites/Currency/ReforgeCurrency_Icon", 3, ["Shop"]),
    ("EquipmentPromotionStone", "Sprites/Currency/EquipmentPromotionStone_Icon", 4, ["Decompose", "Shop"]),
    ("LuckyDungeonEntrance", "Sprites/Currency/LuckyDungeonEntrance_Icon", 2, ["Luck", "Shop"]),
    ("LuckySweepTicket", "Sprites/Currency/LuckySweepTicket_Icon", 2, ["Luck"]),
    # The lucky dungeon's special boxes, shown where a stage carries one and opened by its clear.
    ("lucky_special_6", "Sprites/Currency/LuckySpecialBox_Rare_Icon", 2, ["Luck"]),
    ("lucky_special_7", "Sprites/Currency/LuckySpecialBox_Epic_Icon", 3, ["Luck"]),
    ("lucky_special_8", "Sprites/Currency/LuckySpecialBox_Legendary_Icon", 4, ["Luck"]),
    ("lucky_special_9", "Sprites/Currency/LuckySpecialBox_Mythic_Icon", 5, ["Luck"]),
    ("Revival_Injection", "Sprites/Currency/Revival_Injection_Icon", 2, ["Shop", "ClearReward"]),
    ("GoldTicket", "Sprites/Currency/GoldTicket_Icon", 1, ["Shop"]),
    ("SkinPassCurrency", "Sprites/Currency/SkinPassCurrency_Icon", 3, ["Stamina"]),
    ("WasteLandCurrency_GoldFruit", "Sprites/Currency/WasteLandCurrency_GoldFruit_Icon", 2, ["Default"]),
    ("WasteLandCurrency_Water", "Sprites/Currency/Event/icon_water", 1, ["Default"]),
] + [(f"{u}Kit", f"Sprites/Currency/{u}Kit_Icon", 1, ["Normal", "Patrol", "UnitUpgrade"])
     for u in ("Archon", "Carrier", "Dragoon", "DrFrost", "Marauder", "Templer", "Turret", "Vessel", "Marine",
               "Ninja", "Thor", "AirMan")] + [
    (f"{kit}Kit", f"Sprites/Currency/EnforceKits/item_enforce_{slot}", 1, ["Normal", "Enhance"])
    for kit, slot in (("Armor", "Armor"), ("Core", "EnergyCore"), ("Helmet", "Helmet"), ("Shield", "Shield"),
                      ("Shoes", "Boots"), ("Weapon", "Weapon"))] + [
    (box, f"Sprites/Currency/{box.rsplit('_', 1)[0]}_Icon", 3, ["Shop", "Gacha"])
    for box in C if box.startswith("skinbox_")] + [
    ("ArkCurrency", "Sprites/Currency/ArkCurrency_Icon", 6, ["Ark"]),
    ("ArkGold", "Sprites/Currency/ArkGold_Icon", 0, ["Ark"]),
    ("ArkGem", "Sprites/Currency/ArkGem_Icon", 3, ["Ark"]),
    ("ArkRareGachaKey", "Sprites/Currency/ArkRareGachaKey_Icon", 2, ["Ark"]),
    ("ArkEpicGachaKey", "Sprites/Currency/ArkEpicGachaKey_Icon", 3, ["Ark"]),
    ("Ark_Revival_Injection", "Sprites/Currency/Ark_Revival_Injection_Icon", 2, ["Ark"]),
    ("VanguardStandardDS", "Sprites/Currency/VanguardStandardDS_Icon", 2, ["Vanguard"]),
    ("VanguardSpecialDS", "Sprites/Currency/VanguardSpecialDS_Icon", 4, ["Vanguard", "Shop"]),
    ("VanguardStandardKey", "Sprites/Currency/VanguardStandardKey_Icon", 2, ["Vanguard"]),
    ("VanguardSpecialKey", "Sprites/Currency/VanguardSpecialKey_Icon", 4, ["Vanguard", "Shop"]),
    ("VanguardDuelToken", "Sprites/Currency/VanguardDuelToken_Icon", 3, ["Vanguard", "Shop"]),
    ("VanguardChaosCoin", "Sprites/Currency/VanguardChaosCoin_Icon", 5, ["Vanguard"]),
    ("VanguardChipSelectBoxLegendary", "Sprites/Currency/VanguardChipSelectBoxLegendary_Icon", 4, ["Vanguard"]),
    ("VanguardChipSelectBoxMythic", "Sprites/Currency/VanguardChipSelectBoxMythic_Icon", 5, ["Vanguard"]),
    ("VanguardChipSelectBoxTranscend", "Sprites/Currency/VanguardChipSelectBoxTranscend_Icon", 6, ["Vanguard"]),
    ("VanguardPaidPassTicket", "Sprites/Currency/VanguardPaidPassTicket_Icon", 4, ["Vanguard", "Shop"]),
    ("LuckyRollCurrency", "Sprites/Currency/LuckyRollCurrency_Icon", 2, ["LuckyRoll"]),
    ("LuckyCapsuleCurrency", "Sprites/Currency/LuckyCapsuleCurrency_Icon", 4, ["LuckyRoll2"]),
    ("LuckyRollReward", "Sprites/Currency/LuckyRollReward_Icon", 3, ["LuckyRoll"]),
    ("LuckyRoll2Reward", "Sprites/Currency/LuckyRoll2Reward_Icon", 3, ["LuckyRoll2"]),
    ("LuckyRollXP", "Sprites/Currency/LuckyRollXP_Icon", 2, ["LuckyRoll"]),
    ("LuckyRoll2Currency", "Sprites/Currency/LuckyRoll2Currency_Icon", 3, ["LuckyRoll2"]),
    ("LuckyCapsuleReward", "Sprites/Currency/LuckyCapsuleReward_Icon", 4, ["LuckyRoll2"]),
    ("LuckyMinionCurrency", "Sprites/Currency/LuckyMinionCurrency_Icon", 3, ["LuckyMinion"]),
    ("LuckyMinionReward", "Sprites/Currency/LuckyMinionReward_Icon", 3, ["LuckyMinion"]),
    ("ZozavuzuCurrency", "Sprites/Currency/ZozavuzuCurrency_Icon", 3, ["Zozavuzu"]),
    ("GoldenDozedoveCurrency", "Sprites/Currency/GoldenDozedoveCurrency_Icon", 4, []),
    ("ReturnEventCoin", "Sprites/Currency/ReturnEventCoin_Icon", 3, []),
    ("BurgerPyramidCurrency", "Sprites/Currency/BurgerPyramidCurrency_Icon", 3, ["BurgerPyramid"]),
    ("BurgerPyramidReward", "Sprites/Currency/BurgerPyramidReward_Icon", 3, ["BurgerPyramid"]),
    ("MinionUpgradeCurrency", "Sprites/Currency/MinionUpgradeCurrency_Icon", 2, ["MinionManagement"]),
    ("MinionGachaCurrency", "Sprites/Currency/MinionGachaCurrency_Icon", 3, ["Minion"]),
    ("ClanCurrency", "Sprites/Currency/ClanCurrency_Icon", 3, ["Clan"]),
    ("ClanContribution", "Sprites/Currency/ClanContribution_Icon", 2, ["Clan"]),
    ("ClanGiftEpic", "Sprites/Guild/Gift/Epic/closed", 3, ["Clan"]),
    ("ClanGiftLegendary", "Sprites/Guild/Gift/Legendary/closed", 4, ["Clan"]),
    ("ClanGiftMythic", "Sprites/Guild/Gift/Mythic/closed", 5, ["Clan"]),
    ("PunchKingCurrency", "Sprites/Currency/PunchKingCurrency_Icon", 3, ["Simul"]),
    ("RaceCurrency", "Sprites/Currency/RaceCurrency_Icon", 3, ["RaceTower"]),
    ("CurtainCallCurrency", "Sprites/Currency/CurtainCallCurrency_Icon", 3, ["CurtainCall"]),
    ("CurtainCallReward", "Sprites/Currency/CurtainCallReward_Icon", 3, ["CurtainCall"]),
    ("AnniversaryCurrency", "Sprites/Currency/AnniversaryCurrency_Icon", 4, ["HalfAnniversary"]),
    ("AnniversaryMileage", "Sprites/Currency/AnniversaryMileage_Icon", 3, ["HalfAnniversary"]),
    ("VIPMembershipDay", "Sprites/Currency/VIPMembershipDay_Icon", 3, ["Membership"]),
    ("VVIPMembershipDay", "Sprites/Currency/VVIPMembershipDay_Icon", 4, ["Membership"]),
    ("BunkerUncommon", "Sprites/Currency/BunkerUncommon_Icon", 1, ["Normal", "Patrol"]),
    ("BunkerRare", "Sprites/Currency/BunkerRare_Icon", 2, ["Elite", "Shop"]),
    ("BunkerEpic", "Sprites/Currency/BunkerEpic_Icon", 3, ["Elite", "Shop"]),
    ("rankup_bunker_legendary", "Sprites/Currency/rankup_bunker_legendary_Icon", 4, ["Shop", "Gacha"]),
] + [(skin, f"Sprites/Currency/{skin}_Icon", 4, ["Shop", "Gacha"]) for skin in C if skin.startswith("bunker_legendary_")] + [
    # A critter's pieces are one rarity above the critter's start rarity (the critter table's).
    (f"MinionPiece_{critter}", f"Sprites/Currency/MinionPiece_{critter}_Icon", rarity + 1, ["Minion"])
    for critter, rarity in ((2401, 0), (2202, 0), (2101, 0), (2501, 1), (2301, 1), (2402, 1), (2201, 2), (2102, 2),
                            (2502, 2), (2503, 2))] + [
    (f"RandomMinion{name}Piece", f"Sprites/Currency/RandomMinion{name}Piece_Icon", rarity, ["Minion"])
    for name, rarity in (("Uncommon", 1), ("Rare", 2), ("Epic", 3))] + [
    (f"MinionBox_{name}_1", f"Sprites/Currency/MinionBox_{name}_Icon", rarity, ["Minion"])
    for name, rarity in (("Uncommon", 1), ("Rare", 2), ("Epic", 3))] + [
    # The old skin tickets and skin materials of each tier.
    (f"{tier}{kind}", f"Sprites/Currency/{tier}{kind}_Icon", rarity, ["Shop"])
    for kind in ("WeaponSkin", "HeroSkin", "SpecialMaterial")
    for tier, rarity in (("Legendary", 4), ("Rare", 2), ("Special", 3))] + [
    ("LuckRandomEquipment", "Sprites/Currency/LuckRandomEquipment_Icon", 3, ["Luck"]),
    ("LuckRandomChip", "Sprites/Currency/LuckRandomChip_Icon", 3, ["Luck"])] + [
    # The lucky dungeon's further special boxes, which no stage deals yet: one name and picture.
    (f"lucky_special_{n}", "Sprites/Currency/LuckySpecialBox_Icon", 1, ["Luck"]) for n in range(10, 31)]

RARITY_NAMES = ["Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythic", "Transcend"]

# A chip of one rarity ("RandomEpic"), drawn among that rarity's chips.
CURRENCY_ROWS += [(f"Random{name}", f"Sprites/Currency/ChipOfRarity_{name}", rarity, ["Gacha"])
                  for rarity, name in enumerate(RARITY_NAMES)]


def random_box_rows():
    """The random chip and equipment boxes: one name per group, the group deciding the rarity."""
    rows = []
    for name in C:
        chip = re.fullmatch(r"RandomChip(\d+)_\d+", name)
        gear = re.fullmatch(r"RandomEquipment(\d+)_[\d_]+", name)
        if chip:
            rarity = min(2 + int(chip.group(1)), 6)
            rows.append((name, f"Sprites/Currency/RandomChip_{RARITY_NAMES[rarity]}", rarity, ["Gacha", "Shop"],
                         f"RandomChip{chip.group(1)}"))
        elif gear:
            rarity = min(1 + int(gear.group(1)), 6)
            rows.append((name, f"Sprites/Currency/RandomEquipment_{RARITY_NAMES[rarity]}", rarity,
                         ["Equipment", "Shop"], f"RandomEquipment{gear.group(1)}"))
    return rows

RARITY_OF_TIER = {"legendary": 4, "mythic": 5, "transcend": 6}

# A skin token goes by its skin's own name and picture, as the skin collection shows them, so that
# a choice of skins, a reward and the wallet say which skin it gives; its description says the
# family and tier. The family is the first word of the token. Bunker tokens have rows of their own.
SKIN_FAMILY_OF = {"marine": "hero", "weapon": "weapon"}
SKIN_PICTURE_OF = {"hero": "Sprites/Skin/Hero/{0}/{0}_skin_frame", "weapon": "Sprites/Skin/Weapon/{0}/{0}_outGame",
                   "unit": "Sprites/Skin/Unit/{0}/{0}"}


def skin_rows():
    rows = []
    for name in C:
        if name.startswith("bunker_"):
            continue
        if not any(name in pool for pool in SKIN_POOLS.values()) and "_event_" not in name:
            continue
        family = SKIN_FAMILY_OF.get(name.split("_")[0], "unit")
        skin_tier = tier(name)
        rows.append((name, SKIN_PICTURE_OF[family].format(name), RARITY_OF_TIER[skin_tier], ["Shop", "Gacha"],
                     f"{name}_name", f"currency_desc_skin_{family}_{skin_tier}"))
    return rows


RELIC_PIECE_RARITY = {"RelicRare_piece": 2, "RelicEpic_piece": 3, "RelicLegend_piece": 4, "RelicMythic_piece": 5}
RELIC_BOX_RARITY = {"Relicbox_Epic_1": 3, "Relic_piecebox_Epic": 3, "Relicbox_Legendary_1": 4, "Relicbox_Mityic_0": 5,
                    "Relicbox_Mityic_1": 5, "Relicbox_Mythic_1": 5}


RELIC_GRADE_FIRST = {"Epic": 2000, "Legend": 3000, "Mythic": 4000}
RELIC_WHOLE_RARITY = {"Epic": 3, "Legend": 4, "Mythic": 5}


def relic_rows():
    """The relic currencies: each relic's shards (named by the relic texts), the gacha ticket, the
    materials and the boxes. Shards and boxes share one description each."""
    rows = []
    for name in C:
        prefix = re.fullmatch(r"(Relic(?:Rare|Epic|Legend|Mythic)_piece)\d+", name)
        if prefix:
            rows.append((name, RELIC_PIECE_RARITY[prefix.group(1)], ["RelicGacha"], name, "relic_piece"))
    for name, rarity in (("Relic_Gacha_ticket", 4), ("RelicUpgradeCurrency", 2), ("RelicRankupCurrency_Epic", 3),
                         ("RelicRankupCurrency_Legendary", 4), ("RelicRankupCurrency_Mythic", 5)):
        rows.append((name, rarity, ["RelicGacha", "Shop"], name, name))
    for name, rarity in RELIC_BOX_RARITY.items():
        rows.append((name, rarity, ["Shop"], name, "relic_box"))
    rows = [(name, f"Sprites/Currency/{name}_Icon", rarity, routes, f"currency_name_{text}", desc)
            for name, rarity, routes, text, desc in rows]
    # A whole relic goes by its relic's name and picture: relic n of a grade is its grade's n-th.
    for name in C:
        whole = re.fullmatch(r"Relic(Epic|Legend|Mythic)_1(\d\d\d)", name)
        if whole:
            relic = RELIC_GRADE_FIRST[whole.group(1)] + int(whole.group(2))
            rows.append((name, f"Sprites/UI/Relic/Icons/{relic}", RELIC_WHOLE_RARITY[whole.group(1)], ["RelicGacha"],
                         f"relic_name_{relic}", "relic_whole"))
    return [{"currencyType": C[name], "currencyTypeS": name, "currencyName": name_key, "iconPath": icon,
             "rarity": rarity, "description": f"currency_desc_{desc}",
             "acquisitionPaths": [f"route_{r}" for r in routes], "acquisitionRouteTypes": routes}
            for name, icon, rarity, routes, name_key, desc in rows]


# The special material of each skin family and tier, which pays a rank-up in place of a token and
# which the tokens of a fully ranked skin turn into.
SKIN_MATERIAL_FAMILIES = {"marine": "hero", "weapon": "weapon", "unit": "unit"}


def skin_material_rows():
    return [(f"rankup_{name}_{skin_tier}", f"Sprites/Currency/rankup_{name}_{skin_tier}_Icon",
             RARITY_OF_TIER[skin_tier], ["Shop", "Gacha"], f"skin_material_{family}_{skin_tier}")
            for name, family in SKIN_MATERIAL_FAMILIES.items() for skin_tier in RARITY_OF_TIER]


# Rows that share one name and description: the skin boxes of one kind, the further lucky boxes.
ONE_NAME = {**{name: name.rsplit("_", 1)[0] for name in C if name.startswith("skinbox_")},
            **{f"lucky_special_{n}": "lucky_special" for n in range(10, 31)}}


def currency_data():
    # Rows named by their text's suffix ("currency_name_<text>", "currency_desc_<text>").
    named = [(name, icon, rarity, routes, ONE_NAME.get(name, name)) for name, icon, rarity, routes in CURRENCY_ROWS]
    def keyed(rows):
        return [(name, icon, rarity, routes, f"currency_name_{text}", f"currency_desc_{text}")
                for name, icon, rarity, routes, text in rows]
    rows = [{"currencyType": C[name], "currencyTypeS": name, "currencyName": name_key, "iconPath": icon,
             "rarity": rarity, "description": desc_key, "acquisitionPaths": [f"route_{r}" for r in routes],
             "acquisitionRouteTypes": routes}
            for name, icon, rarity, routes, name_key, desc_key
            in keyed(named + random_box_rows()) + skin_rows() + keyed(skin_material_rows())]
    write("CurrencyData", rows + relic_rows())


if __name__ == "__main__":
    currency_settings()
    stamina_settings()
    skin_drops()
    relic_boxes()
    player_levels()
    currency_data()
