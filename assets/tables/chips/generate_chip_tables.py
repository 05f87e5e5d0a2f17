#!/usr/bin/env python3
"""Writes the chip tables: the seven effect tables (one row file per row, Transcend's folder named
"Special"), the rarity settings, the summing rules of the stat popup, and the effect texts
(assets/text/chip_effects.txt). Run it after a change; never edit its output by hand:
python3 generate_chip_tables.py
(With --check it writes nothing and fails when a rule below breaks or the tree holds other output.)

Rules the rows keep:
- row ids are 50000 + 1000 x rarity + 100 x slot type + n, unique over all seven tables;
- every rarity holds at least one row of every slot type (synthesis draws the new chip from the
  next rarity's rows of the slot type), two from Legendary up (a refinement needs another row);
- every effect kind but None is carried by some row from Epic up, or its battle code never runs;
  DamageBonus (608) is carried by none (UNREAD): nothing in a battle reads it;
- the first stage's drop names 50006, 50108, 50209, 50303, 50403 and 50503, and analytics watches
  53029, 53030, 53134 and 53333, so those rows exist;
- a percentage (an effect whose name holds "Percent") is whole: the texts show it without decimals;
  and since whole values lie close where they are small, each percentage row gives more than its
  effect's row of the same grade a rarity down, and a stronger grade more than the common one;
- an English text writes a count after its noun ("missiles +2", "pulses x1") or as "N more", never
  "N missiles": the text serves every row, and rows give one as well as several;
- a text of two clauses joins them with a comma ("Rocket Tower missiles +2, damage +10%"), as
  every other does, never a semicolon;
- an effect's text key is "chipeffect_<n>"; the unit damage keys 39, 53, 57, 62, 66, 71, 73, 77, 82,
  87 and 90 are fixed (the relic screens show them).
"""
import json
import math
import re
import shutil
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing beside the tables but what is committed
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "units"))
from unit_names import unit_names  # noqa: E402

HERE = Path(__file__).resolve().parent
TEXT = HERE.parent.parent / "text" / "chip_effects.txt"

RARITIES = ["Common", "UnCommon", "Rare", "Epic", "Legendary", "Mythic", "Special"]
RARITY_NAMES = ["Common", "Uncommon", "Rare", "Epic", "Legendary", "Mythic", "Transcend"]
RARITY_WEIGHTS = [4000, 2800, 1800, 900, 350, 120, 30]
SCALE = [1.0, 1.4, 1.9, 2.6, 3.5, 4.7, 6.2]
SLOTS = ["Shield", "Helmet", "Armor", "Weapon", "EnergyCore", "Boots"]
EPIC = 3
LEGENDARY = 4

# The units a chip can name: their names per language (as the unit texts give them) and their
# EUnitType value.
UNIT_VALUES = {"Marine": 0, "Turret": 1, "Archon": 2, "DrFrost": 3, "Marauder": 4, "Templer": 5, "Dragoon": 6,
               "Vessel": 7, "Carrier": 8, "Ninja": 10, "Thor": 11, "AirMan": 12}
UNITS = {unit: (*names, UNIT_VALUES[unit]) for unit, names in unit_names().items()}

# The effect kinds in enum order: (name, value, slot, target unit or None, base value, base sub-value,
# value kind, texts en / ko / ja / zh-TW). Value kinds: "scaled" grows with the rarity, "count" grows
# by one from Legendary and again at Transcend, "fixed" stays.
V, C, F = "scaled", "count", "fixed"
# "threshold": the value is a line (a health share, a time) that stays, the sub-value grows;
# "factor": a multiplier whose part above 1 grows; "chance and count": a chance that grows and a
# count that grows by one from Legendary; "every n": a fixed count and a count that grows;
# "chance and fixed": a chance that grows and a setting that stays.
T, X, P, N = "threshold", "factor", "chance and count", "every n"
# How the value and the sub-value of each value kind grow.
S = "chance and fixed"
PARTS = {V: (V, V), C: (C, V), F: (F, F), T: (F, V), X: (X, V), P: (V, C), N: (F, C), S: (V, F)}


def unit_texts(unit, en, ko, ja, zh):
    n = UNITS[unit]
    return (en.format(u=n[0]), ko.format(u=n[1]), ja.format(u=n[2]), zh.format(u=n[3]))


def dmg(unit):
    return unit_texts(unit, "{u} damage +{{value}}%", "{u} 피해 +{{value}}%", "{u}のダメージ +{{value}}%",
                      "{u}傷害 +{{value}}%")


def piercing_units():
    """The units whose shots the unit penetration chip reaches."""
    hero, bruiser, hive = UNITS["Marine"], UNITS["Marauder"], UNITS["Carrier"]
    return (f"{hero[0]}, {bruiser[0]} and {hive[0]} drone shots pierce {{value}} more",
            f"{hero[1]}, {bruiser[1]}, {hive[1]} 드론의 공격 관통 +{{value}}",
            f"{hero[2]}、{bruiser[2]}、{hive[2]}のドローンの攻撃の貫通 +{{value}}",
            f"{hero[3]}、{bruiser[3]}與{hive[3]}無人機的攻擊貫穿 +{{value}}")


def start_cards(unit):
    return unit_texts(unit, "The {u} starts each battle as if {{value}} of its cards were taken, for its promotions",
                      "{u}가 전투를 시작할 때 카드 {{value}}장을 고른 것으로 쳐서 진급에 반영",
                      "{u}は戦闘開始時にカードを{{value}}枚選んだ扱いで昇格に数える",
                      "{u}開場時視為已選 {{value}} 張卡牌，計入晉升")


EFFECTS = [
    ("ExplosionDamagePercent", 101, "Weapon", None, 3, 0, V,
     unit_texts("Turret", "{u} blast damage +{{value}}%", "{u} 폭발 피해 +{{value}}%", "{u}の爆発ダメージ +{{value}}%",
                "{u}爆炸傷害 +{{value}}%")),
    ("ImpactDamagePercent", 102, "Weapon", None, 3, 0, V,
     unit_texts("Turret", "{u} direct-hit damage +{{value}}%", "{u} 직격 피해 +{{value}}%", "{u}の直撃ダメージ +{{value}}%",
                "{u}直擊傷害 +{{value}}%")),
    ("TurretDamagePercent", 103, "Armor", "Turret", 4, 0, V, dmg("Turret")),
    ("TurretBasicDamagePercent", 104, "EnergyCore", "Turret", 5, 0, V,
     unit_texts("Turret", "{u} basic missile damage +{{value}}%", "{u} 기본 미사일 피해 +{{value}}%",
                "{u}の通常ミサイルのダメージ +{{value}}%", "{u}普通飛彈傷害 +{{value}}%")),
    ("TurretRangeDamageAndArea", 105, "EnergyCore", "Turret", 4, 5, V,
     unit_texts("Turret", "{u} blast damage +{{value}}%, area +{{subvalue}}%", "{u} 폭발 피해 +{{value}}%, 범위 +{{subvalue}}%",
                "{u}の爆風ダメージ +{{value}}%、範囲 +{{subvalue}}%", "{u}爆風傷害 +{{value}}%，範圍 +{{subvalue}}%")),
    ("TurretMissileCountAndDamage", 106, "EnergyCore", "Turret", 1, 3, C,
     unit_texts("Turret", "{u} missiles +{{value}}, damage +{{subvalue}}%", "{u} 미사일 {{value}}발 추가, 피해 +{{subvalue}}%",
                "{u}のミサイル +{{value}}発、ダメージ +{{subvalue}}%", "{u}飛彈 +{{value}}枚，傷害 +{{subvalue}}%")),
    ("BunkerDefense", 201, "Shield", None, 60, 1, V,
     ("Bunker max health +{value}, each hit on it -{subvalue}", "벙커 최대 체력 +{value}, 받는 피해마다 -{subvalue}",
      "バンカー最大体力 +{value}、被弾ごとに -{subvalue}", "碉堡最大生命 +{value}，每次受擊 -{subvalue}")),
    ("BunkerCriticalDamageBoost", 202, "Shield", None, 50, 5, T,
     ("Damage +{subvalue}% while the bunker is below {value}% health", "벙커 체력이 {value}% 미만일 때 피해 +{subvalue}%",
      "バンカー体力が{value}%未満の間ダメージ +{subvalue}%", "碉堡生命低於 {value}% 時傷害 +{subvalue}%")),
    ("BunkerCriticalDefense", 203, "Shield", None, 50, 5, T,
     ("Below {value}% health the bunker takes {subvalue}% less damage", "체력 {value}% 미만일 때 벙커가 받는 피해 -{subvalue}%",
      "体力{value}%未満の間バンカーの被\u2060ダメージ -{subvalue}%", "生命低於 {value}% 時碉堡受到的傷害 -{subvalue}%")),
    ("BunkerCriticalImmunity", 204, "Shield", None, 30, 1, T,
     ("When a hit first takes the bunker below {value}% health, it takes no damage for {subvalue}s",
      "처음으로 체력이 {value}% 미만이 되면 벙커가 {subvalue}초 동안 피해를 받지 않음",
      "初めて体力が{value}%未満になるとバンカーは{subvalue}秒間ダメージを受けない",
      "碉堡首次生命低於 {value}% 時 {subvalue} 秒內不受傷害")),
    ("BunkerReflectShield", 205, "Shield", None, 3, 0, V,
     ("A shield stops the first {value} hits on the bunker", "방패가 벙커에 대한 처음 {value}회 공격을 막음",
      "シールドがバンカーへの最初の{value}回の攻撃を防ぐ", "護盾擋下碉堡受到的前 {value} 次攻擊")),
    ("BunkerProximityDamagePercent", 206, "Shield", None, 3, 0, V,
     ("Damage to enemies near the bunker +{value}%", "벙커 근처 적에게 주는 피해 +{value}%", "バンカー付近の敵へのダメージ +{value}%",
      "對碉堡附近敵人的傷害 +{value}%")),
    ("BunkerHealOnCardSelection", 207, "Shield", None, 1, 0, V,
     ("Bunker heals {value}% of its health on each card pick", "카드 선택마다 벙커 체력 {value}% 회복",
      "カード選択ごとにバンカーの体力を{value}%回復", "每次選卡碉堡回復 {value}% 生命")),
    ("BunkerHealOnKill", 208, "Shield", None, 2, 0, V,
     ("Bunker heals {value} per kill", "처치마다 벙커 {value} 회복", "撃破ごとにバンカーを{value}回復", "每次擊殺碉堡回復 {value}")),
    ("BunkerHealOnEliteBossKill", 209, "Shield", None, 5, 0, V,
     ("Bunker heals {value}% of its health per elite or boss kill", "엘리트·보스 처치마다 벙커 체력 {value}% 회복",
      "エリート・ボス撃破ごとにバンカーの体力を{value}%回復", "每次擊殺精英或首領碉堡回復 {value}% 生命")),
    ("AttackPowerFlat", 301, "Weapon", None, 20, 0, V,
     ("Attack +{value}", "공격력 +{value}", "攻撃力 +{value}", "攻擊力 +{value}")),
    ("AttackPowerPercent", 302, "Weapon", None, 2, 0, V,
     ("Attack +{value}%", "공격력 +{value}%", "攻撃力 +{value}%", "攻擊力 +{value}%")),
    ("AttackPowerPerPlayerLevel", 303, "Weapon", None, 10, 0.5, V,
     ("Attack +{value}, and +{subvalue} more per player level (at most +60 more)",
      "공격력 +{value}, 플레이어 레벨당 +{subvalue} 추가 (레벨 추가분 최대 +60)",
      "攻撃力 +{value}、プレイヤーレベル毎にさらに +{subvalue}(レベル分は最大+60)",
      "攻擊力 +{value}，每玩家等級再 +{subvalue}(等級加成最多 +60)")),
    ("CriticalRatePercent", 401, "Weapon", None, 1, 0, V,
     ("Critical chance +{value}%", "치명타 확률 +{value}%", "会心率 +{value}%", "暴擊率 +{value}%")),
    ("CriticalDamagePercent", 402, "Weapon", None, 5, 0, V,
     ("Critical damage +{value}%", "치명타 피해 +{value}%", "会心ダメージ +{value}%", "暴擊傷害 +{value}%")),
    ("CriticalMaxHealthDamage", 403, "Weapon", None, 0.2, 1, V,
     ("Critical hits also deal {value}% of the enemy's max health, at most {subvalue}x the hit",
      "치명타가 적 최대 체력의 {value}% 추가 피해 (최대 피해의 {subvalue}배)", "会心時に敵の最大体力の{value}%の追加ダメージ(最大で命中の{subvalue}倍)",
      "暴擊追加敵人最大生命 {value}% 傷害(最多為該次傷害的 {subvalue} 倍)")),
    ("ProcCriticalDamage", 404, "Weapon", None, 3, 0.3, V,
     ("{value}% chance on hit: extra damage of {subvalue}x a critical hit", "적중 시 {value}% 확률로 치명타의 {subvalue}배 추가 피해",
      "命中時{value}%の確率で会心の{subvalue}倍の追加ダメージ", "命中時 {value}% 機率追加暴擊 {subvalue} 倍的傷害")),
    ("FullHealthCriticalDamage", 405, "Weapon", None, 1.1, 0, X,
     ("Hits on unhurt enemies are critical, x{value} damage", "체력이 가득한 적에게는 치명타, 피해 x{value}",
      "無傷の敵への攻撃は会心、ダメージ x{value}", "對滿血敵人必定暴擊，傷害 x{value}")),
    ("AllDamagePercent", 501, "Armor", None, 2, 0, V,
     ("All damage +{value}%", "모든 피해 +{value}%", "全ダメージ +{value}%", "全部傷害 +{value}%")),
    ("AllDamagePercentWithCardBonus", 502, "Weapon", None, 1, 0.2, V,
     ("All damage +{value}%, +{subvalue}% more per card", "모든 피해 +{value}%, 카드당 +{subvalue}%", "全ダメージ +{value}%、カード毎に +{subvalue}%",
      "全部傷害 +{value}%，每張卡牌 +{subvalue}%")),
    ("AllDamageRandomRange", 503, "Weapon", None, 1, 4, V,
     ("All damage +{value} to {subvalue}% at random", "모든 피해 무작위로 +{value}~{subvalue}%", "全ダメージがランダムで +{value}~{subvalue}%",
      "全部傷害隨機 +{value}~{subvalue}%")),
    ("DebuffDurationPercent", 504, "Boots", None, 4, 0, V,
     ("Debuffs last {value}% longer", "약화 효과 지속 시간 +{value}%", "デバフ持続時間 +{value}%", "減益持續時間 +{value}%")),
    ("EliteBossDamageBoost", 505, "Weapon", None, 3, 0, V,
     ("Damage +{value}% while an elite or boss is on the field", "엘리트·보스가 전장에 있는 동안 피해 +{value}%",
      "エリート・ボスがいる間ダメージ +{value}%", "精英或首領在場時傷害 +{value}%")),
    ("HumanRaceDamagePercent", 506, "Weapon", None, 3, 0, V,
     ("Human unit damage +{value}%", "휴먼 유닛 피해 +{value}%", "ヒューマンユニットのダメージ +{value}%", "人類單位傷害 +{value}%")),
    ("AlienRaceDamagePercent", 507, "Weapon", None, 3, 0, V,
     ("Alien unit damage +{value}%", "외계 유닛 피해 +{value}%", "エイリアンユニットのダメージ +{value}%", "外星單位傷害 +{value}%")),
    ("AncientRaceDamagePercent", 508, "Weapon", None, 3, 0, V,
     ("Ancient unit damage +{value}%", "고대 유닛 피해 +{value}%", "古代ユニットのダメージ +{value}%", "古代單位傷害 +{value}%")),
    ("MachineRaceDamagePercent", 509, "Weapon", None, 3, 0, V,
     ("Machine unit damage +{value}%", "기계 유닛 피해 +{value}%", "マシンユニットのダメージ +{value}%", "機械單位傷害 +{value}%")),
    ("NatureRaceDamagePercent", 510, "Weapon", None, 3, 0, V,
     ("Nature unit damage +{value}%", "자연 유닛 피해 +{value}%", "ネイチャーユニットのダメージ +{value}%", "自然單位傷害 +{value}%")),
    ("UnitCooldownAcceleration", 511, "Boots", None, 2, 0, V,
     ("Unit cooldowns run {value}% faster", "유닛 재사용 대기시간 {value}% 가속", "ユニットのクールダウン {value}%加速", "單位冷卻加速 {value}%")),
    ("DragoonCooldownAcceleration", 512, "Boots", "Dragoon", 4, 0, V,
     unit_texts("Dragoon", "{u} cooldown runs {{value}}% faster", "{u} 재사용 대기시간 {{value}}% 가속", "{u}のクールダウン {{value}}%加速",
                "{u}冷卻加速 {{value}}%")),
    ("TemplerCooldownAcceleration", 513, "Boots", "Templer", 4, 0, V,
     unit_texts("Templer", "{u} cooldown runs {{value}}% faster", "{u} 재사용 대기시간 {{value}}% 가속", "{u}のクールダウン {{value}}%加速",
                "{u}冷卻加速 {{value}}%")),
    ("ArchonCooldownAcceleration", 514, "Boots", "Archon", 4, 0, V,
     unit_texts("Archon", "{u} cooldown runs {{value}}% faster", "{u} 재사용 대기시간 {{value}}% 가속", "{u}のクールダウン {{value}}%加速",
                "{u}冷卻加速 {{value}}%")),
    ("DeployedUnitDamageBoost", 515, "Armor", None, 1, 0, V,
     ("Damage +{value}% for each other unit deployed", "배치된 다른 유닛마다 피해 +{value}%", "他の配置ユニットごとにダメージ +{value}%",
      "每個其他已部署單位傷害 +{value}%")),
    ("AdditionalAttackOnAttack", 516, "Weapon", None, 2, 1, P,
     ("Extra attacks +{subvalue} after each attack ({value}% chance)", "공격 후 {value}% 확률로 {subvalue}회 추가 공격",
      "攻撃後{value}%の確率で{subvalue}回追加攻撃", "每次攻擊後 {value}% 機率再攻擊 {subvalue} 次")),
    ("TurretSmallMissileOnKill", 517, "EnergyCore", "Turret", 1, 0, C,
     unit_texts("Turret", "{u} kills launch small missiles x{{value}}", "{u} 처치 시 소형 미사일 {{value}}발 발사",
                "{u}の撃破時に小型ミサイルを{{value}}発発射", "{u}擊殺時發射 {{value}} 枚小型飛彈")),
    ("TurretIgniteDuration", 518, "EnergyCore", "Turret", 5, 0, F,
     unit_texts("Turret", "{u} blasts set every enemy they hit burning", "{u} 폭발이 맞은 모든 적에게 화상",
                "{u}の爆発が当たった敵をすべて炎上させる", "{u}爆炸使命中的敵人全部燃燒")),
    ("TurretMaxHealthBurn", 519, "EnergyCore", "Turret", 3, 0.3, V,
     unit_texts("Turret", "{u} burns become burns of {{subvalue}}% max health for {{value}}s",
                "{u} 화상이 {{value}}초 동안 최대 체력 {{subvalue}}%의 화상으로 바뀜", "{u}の炎上が{{value}}秒間、最大体力{{subvalue}}%の炎上に変わる",
                "{u}燃燒變為持續 {{value}} 秒、最大生命 {{subvalue}}% 的燃燒")),
    ("MarineDamagePercent", 520, "Armor", "Marine", 4, 0, V, dmg("Marine")),
    ("HeroProjectileCountAndDamage", 521, "Helmet", "Marine", 1, 2, C,
     unit_texts("Marine", "{u} shots +{{value}}, damage +{{subvalue}}%", "{u} 탄환 {{value}}발 추가, 피해 +{{subvalue}}%",
                "{u}の弾 +{{value}}発、ダメージ +{{subvalue}}%", "{u}子彈 +{{value}}發，傷害 +{{subvalue}}%")),
    ("HeroPenetrationAndDamage", 522, "Helmet", "Marine", 1, 2, C,
     unit_texts("Marine", "{u} shots pierce {{value}} more, damage +{{subvalue}}%", "{u} 관통 +{{value}}, 피해 +{{subvalue}}%",
                "{u}の貫通 +{{value}}、ダメージ +{{subvalue}}%", "{u}貫穿 +{{value}}，傷害 +{{subvalue}}%")),
    ("HeroDamageTypeNature", 523, "Helmet", "Marine", 1, 0, F,
     unit_texts("Marine", "{u} shots deal nature damage", "{u}의 탄환이 자연 피해", "{u}の弾が自然ダメージ", "{u}子彈造成自然傷害")),
    ("HeroDamageTypeNatureWithDamage", 524, "Helmet", "Marine", 3, 0, V,
     unit_texts("Marine", "{u} shots deal nature damage, +{{value}}%", "{u}의 탄환이 자연 피해, +{{value}}%", "{u}の弾が自然ダメージ、威力 +{{value}}%",
                "{u}子彈造成自然傷害，+{{value}}%")),
    ("HeroParalysisProc", 525, "Helmet", "Marine", 2, 1, V,
     unit_texts("Marine", "{u} shots paralyse ({{value}}% chance, {{subvalue}}s)", "{u} 탄환 마비 ({{value}}% 확률, {{subvalue}}초)",
                "{u}の弾が麻痺({{value}}%の確率、{{subvalue}}秒)", "{u}子彈麻痺({{value}}% 機率，{{subvalue}} 秒)")),
    ("NinjaDamagePercent", 526, "Armor", "Ninja", 4, 0, V, dmg("Ninja")),
    ("HeroSteampackChargeOnKill", 527, "Helmet", "Marine", 3, 0, V,
     unit_texts("Marine", "Each kill adds {{value}} shots to the {u}'s steampack charge", "처치마다 {u} 스팀팩 충전 +{{value}}발",
                "撃破ごとに{u}のスチームパックのチャージ +{{value}}発", "每次擊殺{u}興奮劑充能 +{{value}} 發")),
    ("NinjaDamageAndParalyze", 528, "Helmet", "Ninja", 4, 0.5, V,
     unit_texts("Ninja", "{u} damage +{{value}}%, its hits stop enemies for {{subvalue}}s", "{u} 피해 +{{value}}%, 적중 시 {{subvalue}}초 정지",
                "{u}のダメージ +{{value}}%、命中で{{subvalue}}秒停止", "{u}傷害 +{{value}}%，命中使敵人停止 {{subvalue}} 秒")),
    ("NinjaExtraAttackLimit", 529, "Helmet", "Ninja", 1, 0, C,
     unit_texts("Ninja", "{u} extra attacks +{{value}}", "{u} 추가 공격 횟수 +{{value}}", "{u}の追加攻撃回数 +{{value}}", "{u}額外攻擊次數 +{{value}}")),
    ("NinjaShadowClone", 530, "Helmet", "Ninja", 5, 1, P,
     unit_texts("Ninja", "{u} shadow clones +{{subvalue}} on a strike ({{value}}% chance)",
                "{u} 공격 시 그림자 분신 {{subvalue}}명 추가 ({{value}}% 확률)", "{u}の攻撃で影分身が{{subvalue}}体増える({{value}}%の確率)",
                "{u}攻擊時可能多出 {{subvalue}} 個影分身({{value}}% 機率)")),
    ("DragoonDamagePercent", 531, "Armor", "Dragoon", 4, 0, V, dmg("Dragoon")),
    ("DragoonDurationPercent", 532, "EnergyCore", "Dragoon", 5, 0, V,
     unit_texts("Dragoon", "{u} beam lasts {{value}}% longer", "{u} 광선 지속 +{{value}}%", "{u}のビーム持続 +{{value}}%", "{u}光束持續 +{{value}}%")),
    ("DragoonProcAuxiliaryLaser", 533, "EnergyCore", "Dragoon", 5, 1, P,
     unit_texts("Dragoon", "{u} extra side arcs +{{subvalue}} ({{value}}% chance)", "{u}가 보조 전호 {{subvalue}}개 추가 발사 ({{value}}% 확률)",
                "{u}が補助アークを{{subvalue}}本追加で放つ({{value}}%の確率)", "{u}可能額外發射 {{subvalue}} 道輔助電弧({{value}}% 機率)")),
    ("DragoonRefractionOnSlow", 534, "EnergyCore", "Dragoon", 1, 0, C,
     unit_texts("Dragoon", "When the {u}'s arc hits a slowed enemy it splits to {{value}} more", "{u}의 전호가 둔화된 적에게 맞으면 {{value}}명에게 더 갈라짐",
                "{u}のアークが鈍足の敵に当たるとさらに{{value}}体へ分岐", "{u}電弧命中減速敵人時再分裂至 {{value}} 名敵人")),
    ("DragoonMaxHealthReductionOnParalysis", 535, "EnergyCore", "Dragoon", 0.5, 0, V,
     unit_texts("Dragoon", "{u} cuts {{value}}% max health off paralysed enemies", "{u}가 마비된 적의 최대 체력 {{value}}% 감소",
                "{u}が麻痺した敵の最大体力を{{value}}%削る", "{u}削減麻痺敵人最大生命 {{value}}%")),
    ("MarauderDamagePercent", 536, "Armor", "Marauder", 4, 0, V, dmg("Marauder")),
    ("MarauderExplosionRangePercent", 537, "EnergyCore", "Marauder", 5, 0, V,
     unit_texts("Marauder", "{u} blast radius +{{value}}%", "{u} 폭발 범위 +{{value}}%", "{u}の爆発範囲 +{{value}}%", "{u}爆炸範圍 +{{value}}%")),
    ("MarauderFloatingLightningCount", 538, "EnergyCore", "Marauder", 1, 0, C,
     unit_texts("Marauder", "{u} floating sparks +{{value}}", "{u} 부유 번개 +{{value}}", "{u}の浮遊雷 +{{value}}", "{u}浮空雷電 +{{value}}")),
    ("MarauderAttackCountDamageBoost", 539, "EnergyCore", "Marauder", 5, 1, N,
     unit_texts("Marauder", "Every {{value}} attacks the {u} fires {{subvalue}} more", "{u}가 {{value}}회 공격마다 {{subvalue}}회 추가 공격",
                "{u}が{{value}}回攻撃するごとに{{subvalue}}回追加攻撃", "{u}每攻擊 {{value}} 次額外攻擊 {{subvalue}} 次")),
    ("ArchonDamagePercent", 540, "Armor", "Archon", 4, 0, V, dmg("Archon")),
    ("ArchonDurationSeconds", 541, "Boots", "Archon", 0.3, 0, V,
     unit_texts("Archon", "{u} beam lasts {{value}}s longer", "{u} 광선 지속 +{{value}}초", "{u}のビーム持続 +{{value}}秒", "{u}光束持續 +{{value}} 秒")),
    ("ArchonDebuffDurationPercent", 542, "Boots", "Archon", 5, 0, V,
     unit_texts("Archon", "{u} debuffs last {{value}}% longer", "{u} 약화 지속 +{{value}}%", "{u}のデバフ持続 +{{value}}%", "{u}減益持續 +{{value}}%")),
    ("ArchonProcAuxiliaryLaser", 543, "Boots", "Archon", 5, 1, P,
     unit_texts("Archon", "{u} extra side beams +{{subvalue}} ({{value}}% chance)", "{u}가 보조 광선 {{subvalue}}개 추가 발사 ({{value}}% 확률)",
                "{u}が補助ビームを{{subvalue}}本追加で放つ({{value}}%の確率)", "{u}可能額外發射 {{subvalue}} 道輔助光束({{value}}% 機率)")),
    ("ThorDamagePercent", 544, "Armor", "Thor", 4, 0, V, dmg("Thor")),
    ("ThorAdditionalAttackOnHit", 545, "Helmet", "Thor", 5, 1, P,
     unit_texts("Thor", "{u} extra strikes +{{subvalue}} after each attack ({{value}}% chance)",
                "{u} 공격 후 {{value}}% 확률로 {{subvalue}}회 추가 타격", "{u}の攻撃後{{value}}%の確率で{{subvalue}}回追撃",
                "{u}每次攻擊後 {{value}}% 機率再打擊 {{subvalue}} 次")),
    ("DrFrostDamagePercent", 546, "Armor", "DrFrost", 4, 0, V, dmg("DrFrost")),
    ("DrFrostRangePercent", 547, "Boots", "DrFrost", 5, 0, V,
     unit_texts("DrFrost", "{u} blizzard area +{{value}}%", "{u} 눈보라 범위 +{{value}}%", "{u}の吹雪範囲 +{{value}}%", "{u}暴風雪範圍 +{{value}}%")),
    ("DrFrostIntervalPercent", 548, "Boots", "DrFrost", 4, 0, V,
     unit_texts("DrFrost", "{u} blizzard ticks {{value}}% faster", "{u} 눈보라 간격 {{value}}% 단축", "{u}の吹雪間隔 {{value}}%短縮", "{u}暴風雪間隔縮短 {{value}}%")),
    ("DrFrostDurationSeconds", 549, "Boots", "DrFrost", 0.3, 0, V,
     unit_texts("DrFrost", "{u} blizzard lasts {{value}}s longer", "{u} 눈보라 지속 +{{value}}초", "{u}の吹雪持続 +{{value}}秒", "{u}暴風雪持續 +{{value}} 秒")),
    ("VesselDamagePercent", 550, "Armor", "Vessel", 4, 0, V, dmg("Vessel")),
    ("VesselBounceStackDamage", 551, "Boots", "Vessel", 2, 20, V,
     unit_texts("Vessel", "{u} damage +{{value}}% per wall bounce in a flight, up to +{{subvalue}}%",
                "{u} 비행 중 벽에 튕길 때마다 피해 +{{value}}%, 최대 +{{subvalue}}%", "{u}の飛行中、壁で跳ねるごとにダメージ +{{value}}%(最大+{{subvalue}}%)",
                "{u}飛行中每次碰牆反彈傷害 +{{value}}%，最多 +{{subvalue}}%")),
    ("VesselSpeedPercent", 552, "Boots", "Vessel", 5, 0, V,
     unit_texts("Vessel", "{u} flies {{value}}% faster", "{u} 비행 속도 +{{value}}%", "{u}の飛行速度 +{{value}}%", "{u}飛行速度 +{{value}}%")),
    ("VesselDurationSeconds", 553, "Boots", "Vessel", 0.3, 0, V,
     unit_texts("Vessel", "{u} flights last {{value}}s longer", "{u} 비행 지속 +{{value}}초", "{u}の飛行時間 +{{value}}秒", "{u}飛行時間 +{{value}} 秒")),
    ("VesselShockwaveOnHitCount", 554, "Boots", "Vessel", 6, 0, F,
     unit_texts("Vessel", "Every {{value}} hits, the {u} sends a shockwave", "{u} {{value}}회 적중마다 충격파", "{u}が{{value}}回命中ごとに衝撃波",
                "{u}每命中 {{value}} 次釋放衝擊波")),
    ("AirManDamagePercent", 555, "Armor", "AirMan", 4, 0, V, dmg("AirMan")),
    ("AirManTractionPercent", 556, "Boots", "AirMan", 5, 0, V,
     unit_texts("AirMan", "{u} gusts hit {{value}}% more often", "{u} 돌풍 타격 간격 -{{value}}%", "{u}の突風の攻撃間隔 -{{value}}%",
                "{u}陣風攻擊間隔 -{{value}}%")),
    ("AirManVulnerableSpread", 557, "Boots", "AirMan", 1, 0, F,
     unit_texts("AirMan", "When a {u} gust touches an exposed enemy, every enemy in it is exposed",
                "{u} 돌풍이 노출된 적에 닿으면 돌풍 속 모든 적이 노출됨", "{u}の突風が暴露中の敵に触れると、突風内の敵すべてが暴露する",
                "{u}陣風碰到曝露的敵人時，陣風中所有敵人都會曝露")),
    ("AirManIgnitedMaxHealthDamage", 558, "Boots", "AirMan", 2, 0.3, V,
     unit_texts("AirMan", "After a {u} gust touches a burning enemy, for {{value}}s its hits also deal {{subvalue}}% of max health",
                "{u} 돌풍이 불타는 적에 닿으면 {{value}}초 동안 공격이 최대 체력 {{subvalue}}% 추가 피해",
                "{u}の突風が炎上中の敵に触れると{{value}}秒間、攻撃に最大体力{{subvalue}}%の追撃",
                "{u}陣風碰到燃燒的敵人後 {{value}} 秒內，攻擊追加最大生命 {{subvalue}}% 傷害")),
    ("TemplerDamagePercent", 559, "Armor", "Templer", 4, 0, V, dmg("Templer")),
    ("TemplerBounceRangePercent", 560, "Boots", "Templer", 5, 0, V,
     unit_texts("Templer", "{u} chain range +{{value}}%", "{u} 연쇄 범위 +{{value}}%", "{u}の連鎖範囲 +{{value}}%", "{u}連鎖範圍 +{{value}}%")),
    ("TemplerApplySlow", 561, "Boots", "Templer", 1, 0, V,
     unit_texts("Templer", "{u} storms slow the enemies they hit for {{value}}s", "{u} 폭풍이 맞은 적을 {{value}}초 동안 둔화",
                "{u}の嵐が当たった敵を{{value}}秒間鈍足にする", "{u}風暴使命中的敵人減速 {{value}} 秒")),
    ("CarrierDamagePercent", 562, "Armor", "Carrier", 4, 0, V, dmg("Carrier")),
    ("CarrierInterceptorAttackCount", 563, "EnergyCore", "Carrier", 1, 0, C,
     unit_texts("Carrier", "{u} interceptor attacks +{{value}}", "{u} 요격기 공격 횟수 +{{value}}", "{u}のインターセプター攻撃回数 +{{value}}",
                "{u}攔截機攻擊次數 +{{value}}")),
    ("CarrierInterceptorPenetration", 564, "EnergyCore", "Carrier", 1, 0, C,
     unit_texts("Carrier", "{u} interceptors pierce {{value}} more", "{u} 요격기 관통 +{{value}}", "{u}のインターセプター貫通 +{{value}}",
                "{u}攔截機貫穿 +{{value}}")),
    ("CarrierInterceptorEvolution", 565, "EnergyCore", "Carrier", 5, 2, S,
     unit_texts("Carrier", "{u} drones may evolve at once ({{value}}% chance)", "{u} 드론이 즉시 진화할 수 있음 ({{value}}% 확률)",
                "{u}のドローンがすぐに進化することがある({{value}}%の確率)", "{u}無人機可能立即進化({{value}}% 機率)")),
    ("CarrierInterceptorPulseOnHit", 566, "EnergyCore", "Carrier", 5, 1, P,
     unit_texts("Carrier", "{u} drone hits may send pulses x{{subvalue}} ({{value}}% chance)", "{u} 드론 적중 시 펄스 {{subvalue}}회 ({{value}}% 확률)",
                "{u}のドローン命中時にパルスを{{subvalue}}回({{value}}%の確率)", "{u}無人機命中時可能發出 {{subvalue}} 次脈衝({{value}}% 機率)")),
    ("CarrierInterceptorApplyWounded", 567, "EnergyCore", "Carrier", 2, 0, V,
     unit_texts("Carrier", "{u} drone hits wound enemies for {{value}}s", "{u} 드론 적중 시 {{value}}초 동안 상처", "{u}のドローン命中で{{value}}秒間負傷",
                "{u}無人機命中使敵人受創 {{value}} 秒")),
    ("AirManProjectileDistancePercent", 568, "Boots", "AirMan", 5, 0, V,
     unit_texts("AirMan", "{u} gusts fly {{value}}% slower and linger", "{u} 돌풍이 {{value}}% 느리게 날며 오래 머묾",
                "{u}の突風が{{value}}%遅く飛び、長くとどまる", "{u}陣風飛行慢 {{value}}% 並停留更久")),
    ("MarauderShockAndMineIgnite", 569, "EnergyCore", "Marauder", 2, 10, V,
     unit_texts("Marauder", "{u} shells and mines set enemies burning for {{value}}s ({{subvalue}}% damage)",
                "{u} 포탄과 기뢰가 {{value}}초 동안 화상 ({{subvalue}}% 피해)", "{u}の砲弾と機雷が{{value}}秒間炎上させる({{subvalue}}%ダメージ)",
                "{u}砲彈與水雷使敵人燃燒 {{value}} 秒({{subvalue}}% 傷害)")),
    ("TemplerDelayedMiniLightning", 570, "Boots", "Templer", 1, 1, N,
     unit_texts("Templer", "{{value}}s after a {u} storm hit, mini storms strike the enemy x{{subvalue}}",
                "{u} 폭풍 적중 {{value}}초 뒤 미니 폭풍 {{subvalue}}개가 적을 칩니다", "{u}の嵐の命中から{{value}}秒後、ミニ嵐が{{subvalue}}回敵を打つ",
                "{u}風暴命中 {{value}} 秒後，{{subvalue}} 道迷你風暴打擊敵人")),
    ("AdditionalCardRefresh", 571, "Helmet", None, 1, 0, C,
     ("Card refreshes +{value}", "카드 새로고침 +{value}", "カードのリフレッシュ +{value}", "卡牌刷新 +{value}")),
    ("CardSelectionOnStageStart", 572, "Helmet", None, 1, 0, C,
     ("Card picks at the start +{value}", "시작 시 카드 선택 +{value}회", "開始時にカード選択 +{value}回", "開場時卡牌選擇 +{value}次")),
    ("AcquireCardOnStageStart", 573, "Helmet", None, 201112, 0, F,
     ("Start each battle with the hero's damage card (+15%)", "전투마다 영웅의 피해 카드(+15%)를 가지고 시작",
      "戦闘ごとに英雄のダメージカード(+15%)を持って開始", "每場戰鬥開始時擁有英雄的傷害卡(+15%)")),
    ("PromotionCardProbabilityPercent", 574, "Helmet", None, 3, 0, V,
     ("Promotion card chance +{value}%", "승급 카드 확률 +{value}%", "昇格カードの確率 +{value}%", "晉升卡牌機率 +{value}%")),
    ("HighHealthDamageBonus", 575, "Weapon", None, 80, 3, T,
     ("Damage +{subvalue}% to enemies above {value}% health", "체력이 {value}% 넘는 적에게 주는 피해 +{subvalue}%",
      "体力{value}%超の敵へのダメージ +{subvalue}%", "對生命高於 {value}% 的敵人傷害 +{subvalue}%")),
    ("DebuffedTargetDamageBonus", 576, "Weapon", None, 3, 0, V,
     ("Damage to enemies with a debuff +{value}%", "약화 효과가 걸린 적에게 주는 피해 +{value}%", "デバフ中の敵へのダメージ +{value}%",
      "對帶有減益的敵人傷害 +{value}%")),
    ("EliteBossTargetDamageBonus", 577, "Weapon", None, 3, 0, V,
     ("Damage to elites and bosses +{value}%", "엘리트·보스에게 주는 피해 +{value}%", "エリート・ボスへのダメージ +{value}%",
      "對精英與首領的傷害 +{value}%")),
    ("BunkerWaveOnHealthLoss", 578, "Shield", None, 10, 1, T,
     ("For every {value}% health it loses, the bunker sends waves x{subvalue}", "체력 {value}%를 잃을 때마다 벙커 파동 {subvalue}회",
      "体力を{value}%失うごとにバンカー波を{subvalue}回", "碉堡每損失 {value}% 生命釋放 {subvalue} 次碉堡波")),
    ("BunkerWaveKillCooldownAcceleration", 579, "Shield", None, 10, 0, V,
     ("Each kill by a bunker wave cuts every unit's remaining cooldown by {value}%",
      "벙커 파동으로 처치할 때마다 모든 유닛의 남은 재사용 대기시간 -{value}%",
      "バンカー波で撃破するたびに全⁠ユニットの残りクールダウン -{value}%", "碉堡波每次擊殺使所有單位剩餘冷卻 -{value}%")),
    ("EarlyGameDamageBoost", 580, "Weapon", None, 2, 5, T,
     ("Damage +{subvalue}% for the first {value} min of a battle", "전투 처음 {value}분 동안 피해 +{subvalue}%",
      "戦闘の最初の{value}分間、ダメージ +{subvalue}%", "戰鬥開始 {value} 分鐘內傷害 +{subvalue}%")),
    ("AllSplashDamagePercent", 581, "Armor", None, 3, 0, V,
     ("Splash damage +{value}%", "범위 피해 +{value}%", "範囲ダメージ +{value}%", "範圍傷害 +{value}%")),
    ("IgnoreDamageReductionProc", 582, "Weapon", None, 3, 0, V,
     ("{value}% chance to ignore the enemy's resistance", "{value}% 확률로 적의 저항 무시", "{value}%の確率で敵の耐性を無視",
      "{value}% 機率無視敵人抗性")),
    ("AttackingEnemyCountDamageBoost", 583, "Weapon", None, 0.5, 0, V,
     ("Damage +{value}% for each enemy attacking the bunker", "벙커를 공격 중인 적마다 피해 +{value}%", "バンカーを攻撃中の敵ごとにダメージ +{value}%",
      "每個攻擊碉堡的敵人傷害 +{value}%")),
    ("MarineStartingCardSelections", 584, "Helmet", "Marine", 1, 0, C, start_cards("Marine")),
    ("TurretStartingCardSelections", 585, "Helmet", "Turret", 1, 0, C, start_cards("Turret")),
    ("ArchonStartingCardSelections", 586, "Helmet", "Archon", 1, 0, C, start_cards("Archon")),
    ("DrFrostStartingCardSelections", 587, "Helmet", "DrFrost", 1, 0, C, start_cards("DrFrost")),
    ("MarauderStartingCardSelections", 588, "Helmet", "Marauder", 1, 0, C, start_cards("Marauder")),
    ("TemplerStartingCardSelections", 589, "Helmet", "Templer", 1, 0, C, start_cards("Templer")),
    ("DragoonStartingCardSelections", 590, "Helmet", "Dragoon", 1, 0, C, start_cards("Dragoon")),
    ("VesselStartingCardSelections", 591, "Helmet", "Vessel", 1, 0, C, start_cards("Vessel")),
    ("CarrierStartingCardSelections", 592, "Helmet", "Carrier", 1, 0, C, start_cards("Carrier")),
    ("NinjaStartingCardSelections", 593, "Helmet", "Ninja", 1, 0, C, start_cards("Ninja")),
    ("ThorStartingCardSelections", 594, "Helmet", "Thor", 1, 0, C, start_cards("Thor")),
    ("AirManStartingCardSelections", 595, "Helmet", "AirMan", 1, 0, C, start_cards("AirMan")),
    ("AllAttackMaxHealthDamage", 596, "Weapon", None, 0.05, 1, V,
     ("Every hit also deals {value}% of the enemy's max health, at most {subvalue}x the hit",
      "모든 공격이 적 최대 체력의 {value}% 추가 피해 (최대 피해의 {subvalue}배)", "全攻撃が敵の最大体力の{value}%の追加ダメージ(最大で命中の{subvalue}倍)",
      "所有攻擊追加敵人最大生命 {value}% 傷害(最多為該次傷害的 {subvalue} 倍)")),
    ("VesselSplitOnHalfDuration", 597, "Boots", "Vessel", 1, 0, C,
     unit_texts("Vessel", "Halfway through its flight the {u} splits off {{value}} more", "{u}가 비행 도중 {{value}}기로 분열",
                "{u}が飛行の途中で{{value}}機に分裂", "{u}飛行途中分裂出 {{value}} 架")),
    ("AirManMiniLightningOnParalysis", 598, "Boots", "AirMan", 1, 0, F,
     unit_texts("AirMan", "When a {u} gust touches a paralysed enemy, mini storms strike every enemy in it",
                "{u} 돌풍이 마비된 적에 닿으면 돌풍 속 모든 적에게 미니 폭풍", "{u}の突風が麻痺した敵に触れると、突風内の敵すべてにミニ嵐",
                "{u}陣風碰到麻痺的敵人時，迷你風暴打擊陣風中所有敵人")),
    ("BunkerWaveDamagePercent", 599, "Shield", None, 5, 0, V,
     ("Bunker wave damage +{value}%", "벙커 파동 피해 +{value}%", "バンカー波のダメージ +{value}%", "碉堡波傷害 +{value}%")),
    ("TurretMissileChainOnHit", 600, "EnergyCore", "Turret", 5, 1, P,
     unit_texts("Turret", "{u} missile hits may send chained missiles x{{subvalue}} ({{value}}% chance)",
                "{u} 미사일 적중 시 연쇄 미사일 {{subvalue}}발 ({{value}}% 확률)", "{u}のミサイル命中時に連鎖ミサイルを{{subvalue}}発({{value}}%の確率)",
                "{u}飛彈命中時可能發射 {{subvalue}} 枚連鎖飛彈({{value}}% 機率)")),
    ("UnitPenetrationBonus", 601, "Armor", None, 1, 0, C,
     piercing_units()),
    ("HeroPenetration", 602, "Helmet", "Marine", 1, 0, C,
     unit_texts("Marine", "{u} shots pierce {{value}} more", "{u} 관통 +{{value}}", "{u}の貫通 +{{value}}", "{u}貫穿 +{{value}}")),
    ("EnemySlowAfterNodeKill", 603, "Shield", None, 1, 10, V,
     ("Each kill slows every enemy by {subvalue}% for {value}s", "처치할 때마다 모든 적 {value}초 동안 {subvalue}% 둔화",
      "撃破ごとに全ての敵を{value}秒間{subvalue}%鈍足に", "每次擊殺使所有敵人減速 {subvalue}%，持續 {value} 秒")),
    ("ReviveOnGameOver", 604, "Shield", None, 20, 0, F,
     ("Once per battle, a {value}% chance to come back from a defeat", "전투당 한 번, {value}% 확률로 패배에서 부활",
      "戦闘ごとに一度、{value}%の確率で敗北から復活", "每場戰鬥一次，{value}% 機率從失敗中復活")),
    ("DamagePerMin", 605, "Weapon", None, 1, 0, V,
     ("Damage +{value}% for each minute of battle", "전투 매분 피해 +{value}%", "戦闘の毎分ダメージ +{value}%", "戰鬥每分鐘傷害 +{value}%")),
    ("EnemySturnOnCardSelect", 606, "Shield", None, 0.5, 0, V,
     ("Picking a card stuns enemies for {value}s", "카드 선택 시 적 {value}초 기절", "カード選択時に敵を{value}秒気絶", "選卡時敵人暈眩 {value} 秒")),
    ("DamageAfterRevive", 607, "Weapon", None, 10, 0, V,
     ("Damage +{value}% after a revive", "부활 후 피해 +{value}%", "復活後のダメージ +{value}%", "復活後傷害 +{value}%")),
    ("DamageBonus", 608, "Armor", None, 2, 0, V,
     ("Damage +{value}%", "피해 +{value}%", "ダメージ +{value}%", "傷害 +{value}%")),
    ("AttackPowerUpPerNodeKill", 609, "Weapon", None, 0.2, 0, V,
     ("Attack +{value} for each kill, up to 30 kills", "처치마다 공격력 +{value} (최대 30회)", "撃破ごとに攻撃力 +{value}(最大30回)",
      "每次擊殺攻擊力 +{value}(最多 30 次)")),
    ("BunkerWaveAttackCooldownAcceleration", 610, "Shield", None, 3, 0, V,
     ("Each bunker wave may cut every unit's remaining cooldown by {value}% (5% chance)",
      "벙커 파동마다 모든 유닛의 남은 재사용 대기시간 -{value}% (5% 확률)", "バンカー波ごとに全⁠ユニットの残りクールダウン -{value}%(5%の確率)",
      "每次碉堡波可能使所有單位剩餘冷卻 -{value}%(5% 機率)")),
    ("EnemyStunOnFirstGameOver", 611, "Shield", None, 3, 0, V,
     ("When a snake first nears the end of its road, every enemy is stunned for {value}s",
      "뱀이 처음으로 길 끝에 다가오면 모든 적이 {value}초 동안 기절", "ヘビが初めて道の終わりに近づくと全ての敵が{value}秒間気絶",
      "蛇首次接近路線終點時，所有敵人暈眩 {value} 秒")),
    ("MoveSpeedDownPerMinute", 612, "Shield", None, 1, 0, V,
     ("Snakes crawl {value}% slower for each minute of battle", "전투 매분 뱀 이동 속도 -{value}%", "戦闘の毎分ヘビの移動速度 -{value}%",
      "戰鬥每分鐘蛇移速 -{value}%")),
    ("CriticalPerMaxHealthDamage", 613, "Weapon", None, 5, 0.2, V,
     ("Critical hits may also deal {subvalue}% of the enemy's max health ({value}% chance)",
      "치명타가 적 최대 체력의 {subvalue}% 추가 피해 ({value}% 확률)", "会心時に敵の最大体力の{subvalue}%の追加ダメージ({value}%の確率)",
      "暴擊可能追加敵人最大生命 {subvalue}% 傷害({value}% 機率)")),
    ("BunkerWaveOnFewSecond", 614, "Shield", None, 30, 0, F,
     ("A bunker wave every {value}s", "{value}초마다 벙커 파동", "{value}秒ごとにバンカー波", "每 {value} 秒釋放碉堡波")),
    ("AllAttackPerMaxHealthDamage", 615, "Weapon", None, 3, 0.1, V,
     ("Hits may also deal {subvalue}% of the enemy's max health ({value}% chance)",
      "공격이 적 최대 체력의 {subvalue}% 추가 피해 ({value}% 확률)", "攻撃が敵の最大体力の{subvalue}%の追加ダメージ({value}%の確率)",
      "攻擊可能追加敵人最大生命 {subvalue}% 傷害({value}% 機率)")),
    ("ThorHammerDurationSeconds", 616, "Helmet", "Thor", 0.3, 0, V,
     unit_texts("Thor", "{u} hammer lasts {{value}}s longer", "{u} 망치 지속 +{{value}}초", "{u}のハンマー持続 +{{value}}秒", "{u}戰錘持續 +{{value}} 秒")),
    ("ThorHammerRangePercent", 617, "Helmet", "Thor", 5, 0, V,
     unit_texts("Thor", "{u} hammer area +{{value}}%", "{u} 망치 범위 +{{value}}%", "{u}のハンマー範囲 +{{value}}%", "{u}戰錘範圍 +{{value}}%")),
    ("ThorHammerCircularSlashOnEnd", 618, "Helmet", "Thor", 1, 0, F,
     unit_texts("Thor", "The {u}'s spin ends in a slash that repeats its damage",
                "{u}의 회전이 끝나면 회전 피해만큼 다시 베기", "{u}の回転の終わりに、回転のダメージをもう一度与える斬撃",
                "{u}旋轉結束時斬擊，再造成一次旋轉的傷害")),
    ("CarrierMechaDroneKillDamageBoost", 619, "EnergyCore", "Carrier", 3, 0, V,
     unit_texts("Carrier", "Every 20 kills by the {u}'s drones add +{{value}}% to its damage, up to +30%",
                "{u} 드론이 20회 처치할 때마다 피해 +{{value}}%, 최대 +30%", "{u}のドローンが20体倒すごとにダメージ +{{value}}%(最大+30%)",
                "{u}無人機每擊殺 20 名敵人傷害 +{{value}}%，最多 +30%")),
    ("CarrierMechaDronePerCardSelection", 620, "EnergyCore", "Carrier", 1, 0, C,
     unit_texts("Carrier", "{u} drones +{{value}} per card pick", "카드 선택마다 {u} 드론 {{value}}기", "カード選択ごとに{u}のドローン +{{value}}",
                "每次選卡{u}獲得 {{value}} 架無人機")),
    ("AirManThirdHitCurrentHealthDamage", 621, "Boots", "AirMan", 1, 0, V,
     unit_texts("AirMan", "The third {u} gust to hit an enemy deals {{value}}% of its current health, once",
                "적을 맞힌 세 번째 {u} 돌풍이 현재 체력의 {{value}}% 피해 (한 번)", "敵に当たった三つ目の{u}の突風が現在体力の{{value}}%ダメージ(一度)",
                "第三道命中敵人的{u}陣風造成其當前生命 {{value}}% 傷害(一次)")),
    ("NinjaExecuteLowHealth", 622, "Helmet", "Ninja", 1, 0, F,
     unit_texts("Ninja", "{u} strikes may finish off a walker below 5% health (1% chance)",
                "{u} 공격이 체력 5% 미만의 워커를 처치할 수 있음 (1% 확률)", "{u}の攻撃が体力5%未満のウォーカーを仕留めることがある(1%の確率)",
                "{u}攻擊可能終結生命低於 5% 的行者(1% 機率)")),
    ("NinjaConsecutiveHitDamage", 623, "Helmet", "Ninja", 1, 0, V,
     unit_texts("Ninja", "{u} damage +{{value}}% for each hit in a row on one enemy, up to +100%",
                "{u}가 같은 적을 연속 공격할 때마다 피해 +{{value}}%, 최대 +100%", "{u}が同じ敵に連続命中するごとにダメージ +{{value}}%(最大+100%)",
                "{u}連續命中同一敵人每次傷害 +{{value}}%，最多 +100%")),
]

# Keys fixed by the relic screens (unit damage lines).
FIXED_KEYS = {"AllDamagePercent": 39, "NinjaDamagePercent": 53, "DragoonDamagePercent": 57,
              "MarauderDamagePercent": 62, "ArchonDamagePercent": 66, "ThorDamagePercent": 71,
              "DrFrostDamagePercent": 73, "VesselDamagePercent": 77, "AirManDamagePercent": 82,
              "TemplerDamagePercent": 87, "CarrierDamagePercent": 90}

STRONG = 1.3

# Kinds that nothing in a battle reads: no row carries them.
UNREAD = {608}

# Common to Rare rows of each slot type: the plainest kinds first (the first stage's drop names
# rows 50006, 50108, 50209, 50303, 50403 and 50503).
LOW_RARITY_KINDS = 10

# Types whose values the stat popup lists chip by chip (the per-level attack caps each chip's level
# part by itself, so a sum of two would show the wrong cap).
UNSUMMED = ["AllDamageRandomRange", "ReviveOnGameOver", "BunkerWaveOnFewSecond", "VesselShockwaveOnHitCount",
            "HighHealthDamageBonus", "EarlyGameDamageBoost", "AttackPowerPerPlayerLevel"]

# Sub-values that a battle reads as a count by their whole part alone (waves per health step): the
# rows give them whole, so that the text shows the count that is fired.
WHOLE_SUBS = {"BunkerWaveOnHealthLoss"}


def keys():
    taken = set(FIXED_KEYS.values())
    free = (n for n in range(1, 400) if n not in taken)
    return {e[0]: FIXED_KEYS.get(e[0]) or next(free) for e in EFFECTS}


def graded(base, part, grade):
    """A part of a stronger row: scaled parts grow by the grade, a factor's part above 1 does."""
    if part == V:
        return base * grade
    return 1 + (base - 1) * grade if part == X else base


def value_at(base, kind, rarity, percentage=False):
    if kind == C:
        return base + (1 if rarity >= LEGENDARY else 0) + (1 if rarity == 6 else 0)
    if kind == F:
        return base
    if kind == X:
        return round(1 + (base - 1) * SCALE[rarity], 2)
    scaled = base * SCALE[rarity]
    if scaled >= 3:
        return round(scaled)
    # A chip's text shows a percentage whole, so the row gives it whole, rounded up (rows() keeps
    # the rows that would still meet apart).
    if percentage:
        return math.ceil(round(scaled, 6))
    return round(scaled, 1) if scaled >= 0.5 else round(scaled, 2)


def sub_value(name, sub, part, rarity):
    if not sub:
        return 0
    value = value_at(sub, part, rarity)
    return math.floor(value) if name in WHOLE_SUBS else value


def counted(name, kind):
    """The placeholders of an effect's text that hold a count."""
    value_part, sub_part = PARTS[kind]
    return [p for p, part in (("{value}", value_part), ("{subvalue}", sub_part)) if part == C] + \
        (["{subvalue}"] if name in WHOLE_SUBS else [])


# A count in an English text reads for one and for many when it comes after its noun ("missiles +2",
# "pulses x1"), or as "N more" or "N of ..." with no noun of its own.
COUNT_AFTER = re.compile(r"[+x]$")
COUNT_BEFORE = re.compile(r" more($|[,;.)]| \()| of ")


def is_percentage(name):
    """The texts show an effect without decimals when its name holds "Percent"."""
    return "Percent" in name


def above_the_rows_it_beats(value, number, grade, beaten):
    """A whole percentage at least one above the effect's row of the same grade a rarity down and,
    for a stronger grade, the common grade's row of its rarity (1.4 and 1.9 both round up to 2).
    `beaten` holds the last value given for each effect and grade; the common grade comes first."""
    floors = [beaten.get((number, grade))] + ([beaten.get((number, 1.0))] if grade > 1 else [])
    value = max([value] + [floor + 1 for floor in floors if floor is not None])
    beaten[(number, grade)] = value
    return value


def rows():
    key = keys()
    out = {r: [] for r in range(7)}
    beaten = {}
    by_slot = {s: [e for e in EFFECTS if e[2] == s] for s in SLOTS}
    for rarity in range(7):
        for slot_index, slot in enumerate(SLOTS):
            # From Epic up every kind of the slot comes twice: a common grade and a rarer, stronger one.
            kinds = [(e, 1.0) for e in by_slot[slot]] + [(e, STRONG) for e in by_slot[slot]] if rarity >= EPIC \
                else [(e, 1.0) for e in by_slot[slot][:LOW_RARITY_KINDS]]
            for n, ((name, number, _, unit, base, sub, kind, _), grade) in enumerate(kinds, start=1):
                if number in UNREAD:  # its place and its id stay, so that saved chips keep theirs
                    continue
                weight = (100 if unit is None else 60) // (3 if grade > 1 else 1)
                value_part, sub_part = PARTS[kind]
                base, sub = graded(base, value_part, grade), graded(sub, sub_part, grade)
                value = value_at(base, value_part, rarity, is_percentage(name))
                if is_percentage(name):
                    value = above_the_rows_it_beats(value, number, grade, beaten)
                out[rarity].append({
                    "chipID": 50000 + 1000 * rarity + 100 * slot_index + n,
                    "rarityType": rarity,
                    "slotType": slot_index,
                    "targetUnits": [] if unit is None else [UNITS[unit][4]],
                    "effectType": number,
                    "description": f"chipeffect_{key[name]}",
                    "effectValue": value,
                    "subEffectValue": sub_value(name, sub, sub_part, rarity),
                    "weight": weight,
                })
    return out


def check(table):
    ids = [row["chipID"] for rows_ in table.values() for row in rows_]
    assert len(ids) == len(set(ids)), "chip ids repeat"
    for required in (50006, 50108, 50209, 50303, 50403, 50503, 53029, 53030, 53134, 53333):
        assert required in ids, f"row {required} is missing"
    for rarity, rows_ in table.items():
        for slot_index in range(6):
            count = sum(1 for row in rows_ if row["slotType"] == slot_index)
            assert count >= (2 if rarity >= LEGENDARY else 1), (rarity, slot_index)
    assert len({e[1] for e in EFFECTS}) == 146
    names = {e[1]: e[0] for e in EFFECTS}
    for rows_ in table.values():
        for row in rows_:
            if is_percentage(names[row["effectType"]]):
                assert row["effectValue"] == int(row["effectValue"]), f"row {row['chipID']} gives a part of a percent"
    for name, _, _, _, _, _, kind, texts in EFFECTS:
        for placeholder in counted(name, kind):
            for at in [i for i in range(len(texts[0])) if texts[0].startswith(placeholder, i)]:
                assert COUNT_AFTER.search(texts[0][:at]) or COUNT_BEFORE.match(texts[0], at + len(placeholder)), \
                    f"{name}: a count before its noun reads wrongly for one or for many: {texts[0]}"
        assert not any(";" in text or "；" in text for text in texts), f"{name}: clauses joined by a semicolon"
    for number in {e[1] for e in EFFECTS if is_percentage(e[0])}:
        given = [[row["effectValue"] for row in table[r] if row["effectType"] == number] for r in range(7)]
        lowest = [min(values) for values in given if values]
        assert lowest == sorted(set(lowest)), f"effect {number} gives as much at a higher rarity: {lowest}"
        assert all(len(values) == len(set(values)) for values in given), f"two grades of {number} give alike"


def effect_texts():
    key = keys()
    lines = ["# The texts of the chip effects, written by assets/tables/chips/generate_chip_tables.py.", ""]
    def braces(text):  # the text files write a literal brace twice
        return text.replace("{", "{{").replace("}", "}}")

    for name, _, _, _, _, _, _, texts in EFFECTS:
        if name in FIXED_KEYS:  # written with the relic screens' texts, which show them too
            continue
        en, ko, ja, zh = map(braces, texts)
        lines += [f"[chipeffect_{key[name]}]", f"en: {en}", f"ko: {ko}", f"ja: {ja}", f"zh-TW: {zh}", ""]
    return "\n".join(lines)


def outputs():
    """Every file this writes, by its folder (each emptied first) and name, with its contents."""
    table = rows()
    check(table)
    files = {}
    for rarity, folder in enumerate(RARITIES):
        files[f"ChipEffects{folder}Data"] = {f"{row['chipID']}.json": json.dumps(row, ensure_ascii=False) + "\n"
                                             for row in table[rarity]}
    files["ChipRarityConfigData"] = {
        f"{rarity}.json": json.dumps({"rarityType": rarity, "weight": RARITY_WEIGHTS[rarity],
                                      "displayName": f"equipment_rarity_{name.lower()}"}) + "\n"
        for rarity, name in enumerate(RARITY_NAMES)}
    numbers = {e[0]: e[1] for e in EFFECTS}
    sums = {"datas": [{"effectType": numbers[n], "isValueSum": False, "isSubValueSum": False} for n in UNSUMMED]}
    files["."] = {"ChipEffectSumData.json": json.dumps(sums, indent=1) + "\n"}
    return files


def main():
    files = outputs()
    if "--check" in sys.argv:  # the rules hold and the tables and texts in the tree are this output
        stale = [f"{folder}/{name}" for folder, named in files.items() for name, text in named.items()
                 if not (HERE / folder / name).is_file() or (HERE / folder / name).read_text(encoding="utf-8") != text]
        stale += [f"{folder}/{p.name}" for folder in files if folder != "." for p in (HERE / folder).iterdir()
                  if p.name not in files[folder]]
        if TEXT.read_text(encoding="utf-8") != effect_texts():
            stale.append(str(TEXT.name))
        if stale:
            sys.exit("out of date, run generate_chip_tables.py: " + ", ".join(stale))
        return
    for folder, named in files.items():
        path = HERE / folder
        if folder != ".":
            shutil.rmtree(path, ignore_errors=True)
            path.mkdir()
        for name, text in named.items():
            (path / name).write_text(text, encoding="utf-8")
    TEXT.write_text(effect_texts(), encoding="utf-8")


if __name__ == "__main__":
    main()
