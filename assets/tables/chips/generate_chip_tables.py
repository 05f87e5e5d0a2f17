#!/usr/bin/env python3
"""Writes the chip tables: the seven effect tables (one row file per row, Transcend's folder named
"Special"), the rarity settings, the summing rules of the stat popup, and the effect texts
(assets/text/chip_effects.txt). Run it after a change; never edit its output by hand:
python3 generate_chip_tables.py

Rules the rows keep:
- row ids are 50000 + 1000 x rarity + 100 x slot type + n, unique over all seven tables;
- every rarity holds at least one row of every slot type (synthesis draws the new chip from the
  next rarity's rows of the slot type), two from Legendary up (a refinement needs another row);
- every effect kind but None is carried by some row from Epic up, or its battle code never runs;
- the first stage's drop names 50006, 50108, 50209, 50303, 50403 and 50503, and analytics watches
  53029, 53030, 53134 and 53333, so those rows exist;
- an effect's text key is "chipeffect_<n>"; the unit damage keys 39, 53, 57, 62, 66, 71, 73, 77, 82,
  87 and 90 are fixed (the relic screens show them).
"""
import json
import shutil
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing beside the tables but what is committed
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "units"))
from unit_names import unit_names  # noqa: E402

HERE = Path(__file__).parent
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


def unit_texts(unit, en, ko, ja, zh):
    n = UNITS[unit]
    return (en.format(u=n[0]), ko.format(u=n[1]), ja.format(u=n[2]), zh.format(u=n[3]))


def dmg(unit):
    return unit_texts(unit, "{u} damage +{{value}}%", "{u} 피해 +{{value}}%", "{u}のダメージ +{{value}}%",
                      "{u}傷害 +{{value}}%")


def start_cards(unit):
    return unit_texts(unit, "Start with {{value}} extra {u} card pick", "시작 시 {u} 카드 선택 {{value}}회 추가",
                      "開始時に{u}のカード選択 +{{value}}回", "開場時{u}卡牌選擇 +{{value}}次")


EFFECTS = [
    ("ExplosionDamagePercent", 101, "Weapon", None, 3, 0, V,
     ("Explosion damage +{value}%", "폭발 피해 +{value}%", "爆発ダメージ +{value}%", "爆炸傷害 +{value}%")),
    ("ImpactDamagePercent", 102, "Weapon", None, 3, 0, V,
     ("Impact damage +{value}%", "충격 피해 +{value}%", "衝撃ダメージ +{value}%", "衝擊傷害 +{value}%")),
    ("TurretDamagePercent", 103, "Armor", "Turret", 4, 0, V, dmg("Turret")),
    ("TurretBasicDamagePercent", 104, "EnergyCore", "Turret", 5, 0, V,
     unit_texts("Turret", "{u} basic missile damage +{{value}}%", "{u} 기본 미사일 피해 +{{value}}%",
                "{u}の通常ミサイルダメージ +{{value}}%", "{u}普通飛彈傷害 +{{value}}%")),
    ("TurretRangeDamageAndArea", 105, "EnergyCore", "Turret", 4, 5, V,
     unit_texts("Turret", "{u} blast damage +{{value}}%, area +{{subvalue}}%", "{u} 폭발 피해 +{{value}}%, 범위 +{{subvalue}}%",
                "{u}の爆風ダメージ +{{value}}%、範囲 +{{subvalue}}%", "{u}爆風傷害 +{{value}}%,範圍 +{{subvalue}}%")),
    ("TurretMissileCountAndDamage", 106, "EnergyCore", "Turret", 1, 3, C,
     unit_texts("Turret", "{u} fires {{value}} more missile, damage +{{subvalue}}%", "{u} 미사일 {{value}}발 추가, 피해 +{{subvalue}}%",
                "{u}のミサイル +{{value}}発、ダメージ +{{subvalue}}%", "{u}飛彈 +{{value}}枚,傷害 +{{subvalue}}%")),
    ("BunkerDefense", 201, "Shield", None, 2, 0, V,
     ("Bunker defence +{value}", "벙커 방어력 +{value}", "バンカー防御 +{value}", "碉堡防禦 +{value}")),
    ("BunkerCriticalDamageBoost", 202, "Shield", None, 4, 0, V,
     ("Bunker critical damage +{value}", "벙커 치명타 피해 +{value}", "バンカー会心ダメージ +{value}", "碉堡暴擊傷害 +{value}")),
    ("BunkerCriticalDefense", 203, "Shield", None, 2, 0, V,
     ("Bunker takes {value} less critical damage", "벙커가 받는 치명타 피해 -{value}", "バンカーの被会心ダメージ -{value}",
      "碉堡受到的暴擊傷害 -{value}")),
    ("BunkerCriticalImmunity", 204, "Shield", None, 1, 0, V,
     ("Bunker shrugs off critical hits below {value}", "{value} 미만의 치명타를 벙커가 무시", "{value}未満の会心をバンカーが無視",
      "碉堡無視低於 {value} 的暴擊")),
    ("BunkerReflectShield", 205, "Shield", None, 3, 0, V,
     ("Bunker reflects {value} of each hit", "벙커가 피격마다 {value} 반사", "バンカーが被弾ごとに{value}反射", "碉堡每次受擊反彈 {value}")),
    ("BunkerProximityDamagePercent", 206, "Shield", None, 3, 0, V,
     ("Damage to enemies near the bunker +{value}%", "벙커 근처 적에게 주는 피해 +{value}%", "バンカー付近の敵へのダメージ +{value}%",
      "對碉堡附近敵人的傷害 +{value}%")),
    ("BunkerHealOnCardSelection", 207, "Shield", None, 1, 0, V,
     ("Bunker heals {value} on each card pick", "카드 선택마다 벙커 {value} 회복", "カード選択ごとにバンカーを{value}回復",
      "每次選卡碉堡回復 {value}")),
    ("BunkerHealOnKill", 208, "Shield", None, 0.2, 0, V,
     ("Bunker heals {value} per kill", "처치마다 벙커 {value} 회복", "撃破ごとにバンカーを{value}回復", "每次擊殺碉堡回復 {value}")),
    ("BunkerHealOnEliteBossKill", 209, "Shield", None, 5, 0, V,
     ("Bunker heals {value} per elite or boss kill", "엘리트·보스 처치마다 벙커 {value} 회복", "エリート・ボス撃破ごとにバンカーを{value}回復",
      "每次擊殺精英或首領碉堡回復 {value}")),
    ("AttackPowerFlat", 301, "Weapon", None, 20, 0, V,
     ("Attack +{value}", "공격력 +{value}", "攻撃力 +{value}", "攻擊力 +{value}")),
    ("AttackPowerPercent", 302, "Weapon", None, 2, 0, V,
     ("Attack +{value}%", "공격력 +{value}%", "攻撃力 +{value}%", "攻擊力 +{value}%")),
    ("AttackPowerPerPlayerLevel", 303, "Weapon", None, 10, 0.5, V,
     ("Attack +{value}, and +{subvalue} per player level", "공격력 +{value}, 플레이어 레벨당 +{subvalue}",
      "攻撃力 +{value}、プレイヤーレベルごとに +{subvalue}", "攻擊力 +{value},每玩家等級 +{subvalue}")),
    ("CriticalRatePercent", 401, "Weapon", None, 1, 0, V,
     ("Critical chance +{value}%", "치명타 확률 +{value}%", "会心率 +{value}%", "暴擊率 +{value}%")),
    ("CriticalDamagePercent", 402, "Weapon", None, 5, 0, V,
     ("Critical damage +{value}%", "치명타 피해 +{value}%", "会心ダメージ +{value}%", "暴擊傷害 +{value}%")),
    ("CriticalMaxHealthDamage", 403, "Weapon", None, 0.2, 0, V,
     ("Critical hits deal {value}% of max health more", "치명타가 최대 체력의 {value}% 추가 피해", "会心時に最大体力の{value}%の追加ダメージ",
      "暴擊追加最大生命 {value}% 傷害")),
    ("ProcCriticalDamage", 404, "Weapon", None, 3, 20, V,
     ("{value}% chance on hit: critical damage +{subvalue}%", "적중 시 {value}% 확률로 치명타 피해 +{subvalue}%",
      "命中時{value}%の確率で会心ダメージ +{subvalue}%", "命中時 {value}% 機率暴擊傷害 +{subvalue}%")),
    ("FullHealthCriticalDamage", 405, "Weapon", None, 8, 0, V,
     ("Critical damage to unhurt enemies +{value}", "체력이 가득한 적에게 치명타 피해 +{value}", "無傷の敵への会心ダメージ +{value}",
      "對滿血敵人暴擊傷害 +{value}")),
    ("AllDamagePercent", 501, "Armor", None, 2, 0, V,
     ("All damage +{value}%", "모든 피해 +{value}%", "全ダメージ +{value}%", "全部傷害 +{value}%")),
    ("AllDamagePercentWithCardBonus", 502, "Weapon", None, 1, 0.2, V,
     ("All damage +{value}%, +{subvalue}% more per card", "모든 피해 +{value}%, 카드당 +{subvalue}%", "全ダメージ +{value}%、カードごとに +{subvalue}%",
      "全部傷害 +{value}%,每張卡牌 +{subvalue}%")),
    ("AllDamageRandomRange", 503, "Weapon", None, 1, 4, V,
     ("All damage +{value} to {subvalue}% at random", "모든 피해 무작위로 +{value}~{subvalue}%", "全ダメージがランダムで +{value}~{subvalue}%",
      "全部傷害隨機 +{value}~{subvalue}%")),
    ("DebuffDurationPercent", 504, "Boots", None, 4, 0, V,
     ("Debuffs last {value}% longer", "약화 효과 지속 시간 +{value}%", "デバフ持続時間 +{value}%", "減益持續時間 +{value}%")),
    ("EliteBossDamageBoost", 505, "Weapon", None, 3, 0, V,
     ("Damage to elites and bosses +{value}", "엘리트·보스에게 주는 피해 +{value}", "エリート・ボスへのダメージ +{value}", "對精英與首領的傷害 +{value}")),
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
    ("AdditionalAttackOnAttack", 516, "Weapon", None, 2, 30, V,
     ("{value}% chance to attack again for {subvalue}% damage", "{value}% 확률로 {subvalue}% 피해의 추가 공격", "{value}%の確率で{subvalue}%ダメージの追加攻撃",
      "{value}% 機率追加一次 {subvalue}% 傷害的攻擊")),
    ("TurretSmallMissileOnKill", 517, "EnergyCore", "Turret", 5, 30, V,
     unit_texts("Turret", "{u} kills launch a small missile ({{value}}% chance, {{subvalue}}% damage)", "{u} 처치 시 소형 미사일 ({{value}}% 확률, {{subvalue}}% 피해)",
                "{u}の撃破時に小型ミサイル({{value}}%の確率、{{subvalue}}%ダメージ)", "{u}擊殺時發射小型飛彈({{value}}% 機率,{{subvalue}}% 傷害)")),
    ("TurretIgniteDuration", 518, "EnergyCore", "Turret", 0.5, 0, V,
     unit_texts("Turret", "{u} burns last {{value}}s longer", "{u} 화상 지속 +{{value}}초", "{u}の炎上時間 +{{value}}秒", "{u}燃燒持續 +{{value}} 秒")),
    ("TurretMaxHealthBurn", 519, "EnergyCore", "Turret", 0.3, 0, V,
     unit_texts("Turret", "{u} burns deal {{value}}% of max health", "{u} 화상이 최대 체력의 {{value}}% 피해", "{u}の炎上が最大体力の{{value}}%ダメージ",
                "{u}燃燒造成最大生命 {{value}}% 傷害")),
    ("MarineDamagePercent", 520, "Armor", "Marine", 4, 0, V, dmg("Marine")),
    ("HeroProjectileCountAndDamage", 521, "Helmet", "Marine", 1, 2, C,
     unit_texts("Marine", "{u} fires {{value}} more shot, damage +{{subvalue}}%", "{u} 탄환 {{value}}발 추가, 피해 +{{subvalue}}%",
                "{u}の弾 +{{value}}発、ダメージ +{{subvalue}}%", "{u}子彈 +{{value}}發,傷害 +{{subvalue}}%")),
    ("HeroPenetrationAndDamage", 522, "Helmet", "Marine", 1, 2, C,
     unit_texts("Marine", "{u} shots pierce {{value}} more, damage +{{subvalue}}%", "{u} 관통 +{{value}}, 피해 +{{subvalue}}%",
                "{u}の貫通 +{{value}}、ダメージ +{{subvalue}}%", "{u}貫穿 +{{value}},傷害 +{{subvalue}}%")),
    ("HeroDamageTypeNature", 523, "Helmet", "Marine", 1, 0, F,
     unit_texts("Marine", "{u} shots deal nature damage", "{u}의 탄환이 자연 피해", "{u}の弾が自然ダメージ", "{u}子彈造成自然傷害")),
    ("HeroDamageTypeNatureWithDamage", 524, "Helmet", "Marine", 3, 0, V,
     unit_texts("Marine", "{u} shots deal nature damage, +{{value}}%", "{u}의 탄환이 자연 피해, +{{value}}%", "{u}の弾が自然ダメージ、+{{value}}%",
                "{u}子彈造成自然傷害,+{{value}}%")),
    ("HeroParalysisProc", 525, "Helmet", "Marine", 2, 1, V,
     unit_texts("Marine", "{u} shots paralyse ({{value}}% chance, {{subvalue}}s)", "{u} 탄환 마비 ({{value}}% 확률, {{subvalue}}초)",
                "{u}の弾が麻痺({{value}}%の確率、{{subvalue}}秒)", "{u}子彈麻痺({{value}}% 機率,{{subvalue}} 秒)")),
    ("NinjaDamagePercent", 526, "Armor", "Ninja", 4, 0, V, dmg("Ninja")),
    ("HeroSteampackChargeOnKill", 527, "Helmet", "Marine", 0.5, 0, V,
     unit_texts("Marine", "Each kill charges the {u} boost by {{value}}", "처치마다 {u} 부스트 {{value}} 충전", "撃破ごとに{u}のブーストを{{value}}チャージ",
                "每次擊殺充能{u}強化 {{value}}")),
    ("NinjaDamageAndParalyze", 528, "Helmet", "Ninja", 4, 0.5, V,
     unit_texts("Ninja", "{u} damage +{{value}}%, hits paralyse {{subvalue}}s", "{u} 피해 +{{value}}%, 적중 시 {{subvalue}}초 마비",
                "{u}のダメージ +{{value}}%、命中で{{subvalue}}秒麻痺", "{u}傷害 +{{value}}%,命中麻痺 {{subvalue}} 秒")),
    ("NinjaExtraAttackLimit", 529, "Helmet", "Ninja", 1, 0, C,
     unit_texts("Ninja", "{u} extra attacks +{{value}}", "{u} 추가 공격 횟수 +{{value}}", "{u}の追加攻撃回数 +{{value}}", "{u}額外攻擊次數 +{{value}}")),
    ("NinjaShadowClone", 530, "Helmet", "Ninja", 5, 30, V,
     unit_texts("Ninja", "{u} calls a shadow clone ({{value}}% chance, {{subvalue}}% damage)", "{u} 분신 소환 ({{value}}% 확률, {{subvalue}}% 피해)",
                "{u}が分身を召喚({{value}}%の確率、{{subvalue}}%ダメージ)", "{u}召喚分身({{value}}% 機率,{{subvalue}}% 傷害)")),
    ("DragoonDamagePercent", 531, "Armor", "Dragoon", 4, 0, V, dmg("Dragoon")),
    ("DragoonDurationPercent", 532, "EnergyCore", "Dragoon", 5, 0, V,
     unit_texts("Dragoon", "{u} beam lasts {{value}}% longer", "{u} 광선 지속 +{{value}}%", "{u}のビーム持続 +{{value}}%", "{u}光束持續 +{{value}}%")),
    ("DragoonProcAuxiliaryLaser", 533, "EnergyCore", "Dragoon", 5, 30, V,
     unit_texts("Dragoon", "{u} fires a side laser ({{value}}% chance, {{subvalue}}% damage)", "{u} 보조 레이저 ({{value}}% 확률, {{subvalue}}% 피해)",
                "{u}の補助レーザー({{value}}%の確率、{{subvalue}}%ダメージ)", "{u}輔助雷射({{value}}% 機率,{{subvalue}}% 傷害)")),
    ("DragoonRefractionOnSlow", 534, "EnergyCore", "Dragoon", 1, 20, C,
     unit_texts("Dragoon", "{u} beam bends to {{value}} slowed enemy for {{subvalue}}% damage", "{u} 광선이 둔화된 적 {{value}}명에게 굴절 ({{subvalue}}% 피해)",
                "{u}のビームが鈍化した敵{{value}}体へ屈折({{subvalue}}%ダメージ)", "{u}光束折射至 {{value}} 名減速敵人({{subvalue}}% 傷害)")),
    ("DragoonMaxHealthReductionOnParalysis", 535, "EnergyCore", "Dragoon", 0.5, 0, V,
     unit_texts("Dragoon", "{u} cuts {{value}}% max health off paralysed enemies", "{u}가 마비된 적의 최대 체력 {{value}}% 감소",
                "{u}が麻痺した敵の最大体力を{{value}}%削る", "{u}削減麻痺敵人最大生命 {{value}}%")),
    ("MarauderDamagePercent", 536, "Armor", "Marauder", 4, 0, V, dmg("Marauder")),
    ("MarauderExplosionRangePercent", 537, "EnergyCore", "Marauder", 5, 0, V,
     unit_texts("Marauder", "{u} blast radius +{{value}}%", "{u} 폭발 범위 +{{value}}%", "{u}の爆発範囲 +{{value}}%", "{u}爆炸範圍 +{{value}}%")),
    ("MarauderFloatingLightningCount", 538, "EnergyCore", "Marauder", 1, 0, C,
     unit_texts("Marauder", "{u} floating sparks +{{value}}", "{u} 부유 번개 +{{value}}", "{u}の浮遊雷 +{{value}}", "{u}浮空雷電 +{{value}}")),
    ("MarauderAttackCountDamageBoost", 539, "EnergyCore", "Marauder", 1, 0, V,
     unit_texts("Marauder", "{u} damage +{{value}}% per attack, stacking", "{u} 공격마다 피해 +{{value}}% 누적", "{u}の攻撃ごとにダメージ +{{value}}%累積",
                "{u}每次攻擊傷害累積 +{{value}}%")),
    ("ArchonDamagePercent", 540, "Armor", "Archon", 4, 0, V, dmg("Archon")),
    ("ArchonDurationSeconds", 541, "Boots", "Archon", 0.3, 0, V,
     unit_texts("Archon", "{u} beam lasts {{value}}s longer", "{u} 광선 지속 +{{value}}초", "{u}のビーム持続 +{{value}}秒", "{u}光束持續 +{{value}} 秒")),
    ("ArchonDebuffDurationPercent", 542, "Boots", "Archon", 5, 0, V,
     unit_texts("Archon", "{u} debuffs last {{value}}% longer", "{u} 약화 지속 +{{value}}%", "{u}のデバフ持続 +{{value}}%", "{u}減益持續 +{{value}}%")),
    ("ArchonProcAuxiliaryLaser", 543, "Boots", "Archon", 5, 30, V,
     unit_texts("Archon", "{u} fires a side laser ({{value}}% chance, {{subvalue}}% damage)", "{u} 보조 레이저 ({{value}}% 확률, {{subvalue}}% 피해)",
                "{u}の補助レーザー({{value}}%の確率、{{subvalue}}%ダメージ)", "{u}輔助雷射({{value}}% 機率,{{subvalue}}% 傷害)")),
    ("ThorDamagePercent", 544, "Armor", "Thor", 4, 0, V, dmg("Thor")),
    ("ThorAdditionalAttackOnHit", 545, "Helmet", "Thor", 5, 30, V,
     unit_texts("Thor", "{u} strikes again on hit ({{value}}% chance, {{subvalue}}% damage)", "{u} 적중 시 추가 타격 ({{value}}% 확률, {{subvalue}}% 피해)",
                "{u}の命中時に追撃({{value}}%の確率、{{subvalue}}%ダメージ)", "{u}命中時追擊({{value}}% 機率,{{subvalue}}% 傷害)")),
    ("DrFrostDamagePercent", 546, "Armor", "DrFrost", 4, 0, V, dmg("DrFrost")),
    ("DrFrostRangePercent", 547, "Boots", "DrFrost", 5, 0, V,
     unit_texts("DrFrost", "{u} blizzard area +{{value}}%", "{u} 눈보라 범위 +{{value}}%", "{u}の吹雪範囲 +{{value}}%", "{u}暴風雪範圍 +{{value}}%")),
    ("DrFrostIntervalPercent", 548, "Boots", "DrFrost", 4, 0, V,
     unit_texts("DrFrost", "{u} blizzard ticks {{value}}% faster", "{u} 눈보라 간격 {{value}}% 단축", "{u}の吹雪間隔 {{value}}%短縮", "{u}暴風雪間隔縮短 {{value}}%")),
    ("DrFrostDurationSeconds", 549, "Boots", "DrFrost", 0.3, 0, V,
     unit_texts("DrFrost", "{u} blizzard lasts {{value}}s longer", "{u} 눈보라 지속 +{{value}}초", "{u}の吹雪持続 +{{value}}秒", "{u}暴風雪持續 +{{value}} 秒")),
    ("VesselDamagePercent", 550, "Armor", "Vessel", 4, 0, V, dmg("Vessel")),
    ("VesselBounceStackDamage", 551, "Boots", "Vessel", 2, 0, V,
     unit_texts("Vessel", "{u} damage +{{value}}% per bounce", "{u} 튕길 때마다 피해 +{{value}}%", "{u}の跳ね返りごとにダメージ +{{value}}%",
                "{u}每次彈跳傷害 +{{value}}%")),
    ("VesselSpeedPercent", 552, "Boots", "Vessel", 5, 0, V,
     unit_texts("Vessel", "{u} drones fly {{value}}% faster", "{u} 드론 속도 +{{value}}%", "{u}のドローン速度 +{{value}}%", "{u}無人機速度 +{{value}}%")),
    ("VesselDurationSeconds", 553, "Boots", "Vessel", 0.3, 0, V,
     unit_texts("Vessel", "{u} drones last {{value}}s longer", "{u} 드론 지속 +{{value}}초", "{u}のドローン持続 +{{value}}秒", "{u}無人機持續 +{{value}} 秒")),
    ("VesselShockwaveOnHitCount", 554, "Boots", "Vessel", 6, 50, F,
     unit_texts("Vessel", "Every {{value}} hits, {u} sends a shockwave ({{subvalue}}% damage)", "{u} {{value}}회 적중마다 충격파 ({{subvalue}}% 피해)",
                "{u}が{{value}}回命中ごとに衝撃波({{subvalue}}%ダメージ)", "{u}每命中 {{value}} 次釋放衝擊波({{subvalue}}% 傷害)")),
    ("AirManDamagePercent", 555, "Armor", "AirMan", 4, 0, V, dmg("AirMan")),
    ("AirManTractionPercent", 556, "Boots", "AirMan", 5, 0, V,
     unit_texts("AirMan", "{u} pull +{{value}}%", "{u} 끌어당김 +{{value}}%", "{u}の引き寄せ +{{value}}%", "{u}牽引 +{{value}}%")),
    ("AirManVulnerableSpread", 557, "Boots", "AirMan", 1, 0, C,
     unit_texts("AirMan", "{u} spreads weakness to {{value}} more enemy", "{u} 취약을 적 {{value}}명에게 추가 전파", "{u}が脆弱を敵{{value}}体に拡散",
                "{u}將易傷擴散至 {{value}} 名敵人")),
    ("AirManIgnitedMaxHealthDamage", 558, "Boots", "AirMan", 0.3, 0, V,
     unit_texts("AirMan", "{u} deals {{value}}% max health to burning enemies", "{u}가 불타는 적에게 최대 체력 {{value}}% 피해",
                "{u}が炎上中の敵に最大体力の{{value}}%ダメージ", "{u}對燃燒敵人造成最大生命 {{value}}% 傷害")),
    ("TemplerDamagePercent", 559, "Armor", "Templer", 4, 0, V, dmg("Templer")),
    ("TemplerBounceRangePercent", 560, "Boots", "Templer", 5, 0, V,
     unit_texts("Templer", "{u} chain range +{{value}}%", "{u} 연쇄 범위 +{{value}}%", "{u}の連鎖範囲 +{{value}}%", "{u}連鎖範圍 +{{value}}%")),
    ("TemplerApplySlow", 561, "Boots", "Templer", 10, 1, V,
     unit_texts("Templer", "{u} slows by {{value}}% for {{subvalue}}s", "{u}가 {{subvalue}}초 동안 {{value}}% 둔화", "{u}が{{subvalue}}秒間{{value}}%鈍化",
                "{u}減速 {{value}}%,持續 {{subvalue}} 秒")),
    ("CarrierDamagePercent", 562, "Armor", "Carrier", 4, 0, V, dmg("Carrier")),
    ("CarrierInterceptorAttackCount", 563, "EnergyCore", "Carrier", 1, 0, C,
     unit_texts("Carrier", "{u} interceptors attack {{value}} more time", "{u} 요격기 공격 횟수 +{{value}}", "{u}のインターセプター攻撃回数 +{{value}}",
                "{u}攔截機攻擊次數 +{{value}}")),
    ("CarrierInterceptorPenetration", 564, "EnergyCore", "Carrier", 1, 0, C,
     unit_texts("Carrier", "{u} interceptors pierce {{value}} more", "{u} 요격기 관통 +{{value}}", "{u}のインターセプター貫通 +{{value}}",
                "{u}攔截機貫穿 +{{value}}")),
    ("CarrierInterceptorEvolution", 565, "EnergyCore", "Carrier", 5, 0, V,
     unit_texts("Carrier", "{u} interceptors evolve, damage +{{value}}%", "{u} 요격기 진화, 피해 +{{value}}%", "{u}のインターセプターが進化、ダメージ +{{value}}%",
                "{u}攔截機進化,傷害 +{{value}}%")),
    ("CarrierInterceptorPulseOnHit", 566, "EnergyCore", "Carrier", 5, 20, V,
     unit_texts("Carrier", "{u} interceptor hits pulse ({{value}}% chance, {{subvalue}}% damage)", "{u} 요격기 적중 시 파동 ({{value}}% 확률, {{subvalue}}% 피해)",
                "{u}のインターセプター命中時にパルス({{value}}%の確率、{{subvalue}}%ダメージ)", "{u}攔截機命中時脈衝({{value}}% 機率,{{subvalue}}% 傷害)")),
    ("CarrierInterceptorApplyWounded", 567, "EnergyCore", "Carrier", 5, 1, V,
     unit_texts("Carrier", "{u} interceptors wound ({{value}}% chance, {{subvalue}}s)", "{u} 요격기 상처 부여 ({{value}}% 확률, {{subvalue}}초)",
                "{u}のインターセプターが負傷付与({{value}}%の確率、{{subvalue}}秒)", "{u}攔截機造成創傷({{value}}% 機率,{{subvalue}} 秒)")),
    ("AirManProjectileDistancePercent", 568, "Boots", "AirMan", 5, 0, V,
     unit_texts("AirMan", "{u} shots fly {{value}}% farther", "{u} 사거리 +{{value}}%", "{u}の射程 +{{value}}%", "{u}射程 +{{value}}%")),
    ("MarauderShockAndMineIgnite", 569, "EnergyCore", "Marauder", 5, 1, V,
     unit_texts("Marauder", "{u} shocks ignite mines ({{value}}% chance, {{subvalue}}s burn)", "{u} 충격이 지뢰 점화 ({{value}}% 확률, {{subvalue}}초 화상)",
                "{u}の衝撃が地雷に着火({{value}}%の確率、{{subvalue}}秒炎上)", "{u}衝擊點燃地雷({{value}}% 機率,燃燒 {{subvalue}} 秒)")),
    ("TemplerDelayedMiniLightning", 570, "Boots", "Templer", 5, 20, V,
     unit_texts("Templer", "{u} leaves a late spark ({{value}}% chance, {{subvalue}}% damage)", "{u} 지연 번개 ({{value}}% 확률, {{subvalue}}% 피해)",
                "{u}が遅延雷({{value}}%の確率、{{subvalue}}%ダメージ)", "{u}延遲雷電({{value}}% 機率,{{subvalue}}% 傷害)")),
    ("AdditionalCardRefresh", 571, "Helmet", None, 1, 0, C,
     ("Card refreshes +{value}", "카드 새로고침 +{value}", "カードのリフレッシュ +{value}", "卡牌刷新 +{value}")),
    ("CardSelectionOnStageStart", 572, "Helmet", None, 1, 0, C,
     ("Pick {value} extra card at the start", "시작 시 카드 선택 +{value}회", "開始時にカード選択 +{value}回", "開場時卡牌選擇 +{value}次")),
    ("AcquireCardOnStageStart", 573, "Helmet", None, 1, 0, C,
     ("Gain {value} random card at the start", "시작 시 무작위 카드 {value}장 획득", "開始時にランダムカードを{value}枚獲得", "開場時獲得 {value} 張隨機卡牌")),
    ("PromotionCardProbabilityPercent", 574, "Helmet", None, 3, 0, V,
     ("Promotion card chance +{value}%", "승급 카드 확률 +{value}%", "昇格カードの確率 +{value}%", "晉升卡牌機率 +{value}%")),
    ("HighHealthDamageBonus", 575, "Weapon", None, 3, 80, V,
     ("Damage +{value}% while the bunker is above {subvalue}% health", "벙커 체력 {subvalue}% 이상일 때 피해 +{value}%", "バンカー体力{subvalue}%以上でダメージ +{value}%",
      "碉堡生命高於 {subvalue}% 時傷害 +{value}%")),
    ("DebuffedTargetDamageBonus", 576, "Weapon", None, 3, 0, V,
     ("Damage to weakened enemies +{value}%", "약화된 적에게 주는 피해 +{value}%", "デバフ中の敵へのダメージ +{value}%", "對減益敵人的傷害 +{value}%")),
    ("EliteBossTargetDamageBonus", 577, "Weapon", None, 3, 0, V,
     ("Damage while an elite or boss is out +{value}%", "엘리트·보스 등장 중 피해 +{value}%", "エリート・ボス出現中のダメージ +{value}%",
      "精英或首領在場時傷害 +{value}%")),
    ("BunkerWaveOnHealthLoss", 578, "Shield", None, 10, 100, V,
     ("Bunker wave after losing {value}% health ({subvalue}% damage)", "벙커 체력 {value}% 감소 시 벙커 파동 ({subvalue}% 피해)",
      "バンカー体力が{value}%減るとバンカー波({subvalue}%ダメージ)", "碉堡損失 {value}% 生命時釋放碉堡波({subvalue}% 傷害)")),
    ("BunkerWaveKillCooldownAcceleration", 579, "Shield", None, 0.1, 0, V,
     ("Each kill speeds the bunker wave by {value}s", "처치마다 벙커 파동 {value}초 단축", "撃破ごとにバンカー波を{value}秒短縮", "每次擊殺碉堡波縮短 {value} 秒")),
    ("EarlyGameDamageBoost", 580, "Weapon", None, 4, 60, V,
     ("Damage +{value}% for the first {subvalue}s", "처음 {subvalue}초 동안 피해 +{value}%", "最初の{subvalue}秒間ダメージ +{value}%", "開場 {subvalue} 秒內傷害 +{value}%")),
    ("AllSplashDamagePercent", 581, "Armor", None, 3, 0, V,
     ("Splash damage +{value}%", "범위 피해 +{value}%", "範囲ダメージ +{value}%", "範圍傷害 +{value}%")),
    ("IgnoreDamageReductionProc", 582, "Weapon", None, 3, 0, V,
     ("{value}% chance to ignore enemy armour", "{value}% 확률로 적 방어 무시", "{value}%の確率で敵の防御を無視", "{value}% 機率無視敵人防禦")),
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
    ("AllAttackMaxHealthDamage", 596, "Weapon", None, 0.05, 0, V,
     ("Every hit deals {value}% of max health more", "모든 공격이 최대 체력의 {value}% 추가 피해", "全攻撃が最大体力の{value}%の追加ダメージ",
      "所有攻擊追加最大生命 {value}% 傷害")),
    ("VesselSplitOnHalfDuration", 597, "Boots", "Vessel", 1, 0, C,
     unit_texts("Vessel", "{u} drones split into {{value}} more halfway", "{u} 드론이 중간에 {{value}}개로 분열", "{u}のドローンが途中で{{value}}体に分裂",
                "{u}無人機中途分裂 {{value}} 個")),
    ("AirManMiniLightningOnParalysis", 598, "Boots", "AirMan", 5, 20, V,
     unit_texts("AirMan", "{u} zaps paralysed enemies ({{value}}% chance, {{subvalue}}% damage)", "{u} 마비된 적에게 번개 ({{value}}% 확률, {{subvalue}}% 피해)",
                "{u}が麻痺した敵に雷({{value}}%の確率、{{subvalue}}%ダメージ)", "{u}對麻痺敵人放電({{value}}% 機率,{{subvalue}}% 傷害)")),
    ("BunkerWaveDamagePercent", 599, "Shield", None, 5, 0, V,
     ("Bunker wave damage +{value}%", "벙커 파동 피해 +{value}%", "バンカー波のダメージ +{value}%", "碉堡波傷害 +{value}%")),
    ("TurretMissileChainOnHit", 600, "EnergyCore", "Turret", 5, 20, V,
     unit_texts("Turret", "{u} missiles chain on hit ({{value}}% chance, {{subvalue}}% damage)", "{u} 미사일 연쇄 ({{value}}% 확률, {{subvalue}}% 피해)",
                "{u}のミサイルが連鎖({{value}}%の確率、{{subvalue}}%ダメージ)", "{u}飛彈連鎖({{value}}% 機率,{{subvalue}}% 傷害)")),
    ("UnitPenetrationBonus", 601, "Armor", None, 1, 0, C,
     ("Unit shots pierce {value} more", "유닛 관통 +{value}", "ユニットの貫通 +{value}", "單位貫穿 +{value}")),
    ("HeroPenetration", 602, "Helmet", "Marine", 1, 0, C,
     unit_texts("Marine", "{u} shots pierce {{value}} more", "{u} 관통 +{{value}}", "{u}の貫通 +{{value}}", "{u}貫穿 +{{value}}")),
    ("EnemySlowAfterNodeKill", 603, "Shield", None, 5, 2, V,
     ("Breaking a segment slows the snake {value}% for {subvalue}s", "마디 파괴 시 뱀 {subvalue}초 동안 {value}% 둔화",
      "節を壊すとヘビを{subvalue}秒間{value}%鈍化", "擊破蛇節時蛇減速 {value}%,持續 {subvalue} 秒")),
    ("ReviveOnGameOver", 604, "Shield", None, 20, 0, F,
     ("Once per battle, revive with {value}% health", "전투당 1회, 체력 {value}%로 부활", "戦闘ごとに1回、体力{value}%で復活", "每場戰鬥一次,以 {value}% 生命復活")),
    ("DamagePerMin", 605, "Weapon", None, 1, 0, V,
     ("Damage +{value}% for each minute of battle", "전투 1분마다 피해 +{value}%", "戦闘1分ごとにダメージ +{value}%", "戰鬥每分鐘傷害 +{value}%")),
    ("EnemySturnOnCardSelect", 606, "Shield", None, 0.5, 0, V,
     ("Picking a card stuns enemies for {value}s", "카드 선택 시 적 {value}초 기절", "カード選択時に敵を{value}秒気絶", "選卡時敵人暈眩 {value} 秒")),
    ("DamageAfterRevive", 607, "Weapon", None, 10, 0, V,
     ("Damage +{value}% after a revive", "부활 후 피해 +{value}%", "復活後のダメージ +{value}%", "復活後傷害 +{value}%")),
    ("DamageBonus", 608, "Armor", None, 2, 0, V,
     ("Damage +{value}%", "피해 +{value}%", "ダメージ +{value}%", "傷害 +{value}%")),
    ("AttackPowerUpPerNodeKill", 609, "Weapon", None, 0.2, 0, V,
     ("Attack +{value} for each snake segment broken", "뱀 마디 파괴마다 공격력 +{value}", "ヘビの節を壊すごとに攻撃力 +{value}", "每擊破一節蛇身攻擊力 +{value}")),
    ("BunkerWaveAttackCooldownAcceleration", 610, "Shield", None, 3, 0, V,
     ("Bunker wave cooldown runs {value}% faster", "벙커 파동 재사용 {value}% 가속", "バンカー波のクールダウン {value}%加速", "碉堡波冷卻加速 {value}%")),
    ("EnemyStunOnFirstGameOver", 611, "Shield", None, 3, 0, V,
     ("The first defeat stuns every enemy for {value}s instead", "첫 패배 대신 모든 적 {value}초 기절", "最初の敗北の代わりに全ての敵を{value}秒気絶",
      "首次失敗改為令所有敵人暈眩 {value} 秒")),
    ("MoveSpeedDownPerMinute", 612, "Shield", None, 1, 0, V,
     ("Enemies slow by {value}% each minute", "매분 적 이동 속도 {value}% 감소", "毎分、敵の移動速度 -{value}%", "每分鐘敵人移速 -{value}%")),
    ("CriticalPerMaxHealthDamage", 613, "Weapon", None, 0.1, 0, V,
     ("Critical hits deal {value}% of max health more", "치명타가 최대 체력의 {value}% 추가 피해", "会心時に最大体力の{value}%の追加ダメージ",
      "暴擊追加最大生命 {value}% 傷害")),
    ("BunkerWaveOnFewSecond", 614, "Shield", None, 30, 80, F,
     ("Bunker wave every {value}s ({subvalue}% damage)", "{value}초마다 벙커 파동 ({subvalue}% 피해)", "{value}秒ごとにバンカー波({subvalue}%ダメージ)",
      "每 {value} 秒釋放碉堡波({subvalue}% 傷害)")),
    ("AllAttackPerMaxHealthDamage", 615, "Weapon", None, 0.03, 0, V,
     ("Every hit deals {value}% of max health more", "모든 공격이 최대 체력의 {value}% 추가 피해", "全攻撃が最大体力の{value}%の追加ダメージ",
      "所有攻擊追加最大生命 {value}% 傷害")),
    ("ThorHammerDurationSeconds", 616, "Helmet", "Thor", 0.3, 0, V,
     unit_texts("Thor", "{u} hammer lasts {{value}}s longer", "{u} 망치 지속 +{{value}}초", "{u}のハンマー持続 +{{value}}秒", "{u}戰錘持續 +{{value}} 秒")),
    ("ThorHammerRangePercent", 617, "Helmet", "Thor", 5, 0, V,
     unit_texts("Thor", "{u} hammer area +{{value}}%", "{u} 망치 범위 +{{value}}%", "{u}のハンマー範囲 +{{value}}%", "{u}戰錘範圍 +{{value}}%")),
    ("ThorHammerCircularSlashOnEnd", 618, "Helmet", "Thor", 30, 0, V,
     unit_texts("Thor", "{u} hammer ends in a spin slash ({{value}}% damage)", "{u} 망치 종료 시 회전 베기 ({{value}}% 피해)",
                "{u}のハンマー終了時に回転斬り({{value}}%ダメージ)", "{u}戰錘結束時迴旋斬({{value}}% 傷害)")),
    ("CarrierMechaDroneKillDamageBoost", 619, "EnergyCore", "Carrier", 0.5, 0, V,
     unit_texts("Carrier", "{u} drone kills raise its damage by {{value}}%", "{u} 드론 처치마다 피해 +{{value}}%", "{u}のドローン撃破ごとにダメージ +{{value}}%",
                "{u}無人機每次擊殺傷害 +{{value}}%")),
    ("CarrierMechaDronePerCardSelection", 620, "EnergyCore", "Carrier", 1, 0, C,
     unit_texts("Carrier", "{u} gains {{value}} drone per card pick", "카드 선택마다 {u} 드론 {{value}}기", "カード選択ごとに{u}のドローン +{{value}}",
                "每次選卡{u}獲得 {{value}} 架無人機")),
    ("AirManThirdHitCurrentHealthDamage", 621, "Boots", "AirMan", 1, 0, V,
     unit_texts("AirMan", "Every third {u} hit deals {{value}}% of current health", "{u} 세 번째 공격마다 현재 체력의 {{value}}% 피해",
                "{u}の3回目の攻撃ごとに現在体力の{{value}}%ダメージ", "{u}每第三次攻擊造成當前生命 {{value}}% 傷害")),
    ("NinjaExecuteLowHealth", 622, "Helmet", "Ninja", 2, 0, V,
     unit_texts("Ninja", "{u} finishes enemies below {{value}}% health", "{u}가 체력 {{value}}% 미만의 적 처형", "{u}が体力{{value}}%未満の敵を処刑",
                "{u}處決生命低於 {{value}}% 的敵人")),
    ("NinjaConsecutiveHitDamage", 623, "Helmet", "Ninja", 1, 0, V,
     unit_texts("Ninja", "{u} damage +{{value}}% per hit in a row", "{u} 연속 적중마다 피해 +{{value}}%", "{u}の連続命中ごとにダメージ +{{value}}%",
                "{u}每次連續命中傷害 +{{value}}%")),
]

# Keys fixed by the relic screens (unit damage lines).
FIXED_KEYS = {"AllDamagePercent": 39, "NinjaDamagePercent": 53, "DragoonDamagePercent": 57,
              "MarauderDamagePercent": 62, "ArchonDamagePercent": 66, "ThorDamagePercent": 71,
              "DrFrostDamagePercent": 73, "VesselDamagePercent": 77, "AirManDamagePercent": 82,
              "TemplerDamagePercent": 87, "CarrierDamagePercent": 90}

STRONG = 1.3

# Common to Rare rows of each slot type: the plainest kinds first (the first stage's drop names
# rows 50006, 50108, 50209, 50303, 50403 and 50503).
LOW_RARITY_KINDS = 10

# Types whose values the stat popup lists chip by chip.
UNSUMMED = ["AllDamageRandomRange", "ReviveOnGameOver", "BunkerWaveOnFewSecond", "VesselShockwaveOnHitCount",
            "HighHealthDamageBonus", "EarlyGameDamageBoost"]


def keys():
    taken = set(FIXED_KEYS.values())
    free = (n for n in range(1, 400) if n not in taken)
    return {e[0]: FIXED_KEYS.get(e[0]) or next(free) for e in EFFECTS}


def value_at(base, kind, rarity):
    if kind == C:
        return base + (1 if rarity >= LEGENDARY else 0) + (1 if rarity == 6 else 0)
    if kind == F:
        return base
    scaled = base * SCALE[rarity]
    if scaled >= 3:
        return round(scaled)
    return round(scaled, 1) if scaled >= 0.5 else round(scaled, 2)


def rows():
    key = keys()
    out = {r: [] for r in range(7)}
    by_slot = {s: [e for e in EFFECTS if e[2] == s] for s in SLOTS}
    for rarity in range(7):
        for slot_index, slot in enumerate(SLOTS):
            # From Epic up every kind of the slot comes twice: a common grade and a rarer, stronger one.
            kinds = [(e, 1.0) for e in by_slot[slot]] + [(e, STRONG) for e in by_slot[slot]] if rarity >= EPIC \
                else [(e, 1.0) for e in by_slot[slot][:LOW_RARITY_KINDS]]
            for n, ((name, number, _, unit, base, sub, kind, _), grade) in enumerate(kinds, start=1):
                weight = (100 if unit is None else 60) // (3 if grade > 1 else 1)
                base, sub = (base * grade, sub * grade) if kind == V else (base, sub)
                out[rarity].append({
                    "chipID": 50000 + 1000 * rarity + 100 * slot_index + n,
                    "rarityType": rarity,
                    "slotType": slot_index,
                    "targetUnits": [] if unit is None else [UNITS[unit][4]],
                    "effectType": number,
                    "description": f"chipeffect_{key[name]}",
                    "effectValue": value_at(base, kind, rarity),
                    "subEffectValue": value_at(sub, kind if kind != C else V, rarity) if sub else 0,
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


def write_text():
    key = keys()
    lines = ["# The texts of the chip effects, written by assets/tables/chips/generate_chip_tables.py.", ""]
    def braces(text):  # the text files write a literal brace twice
        return text.replace("{", "{{").replace("}", "}}")

    for name, _, _, _, _, _, _, texts in EFFECTS:
        if name in FIXED_KEYS:  # written with the relic screens' texts, which show them too
            continue
        en, ko, ja, zh = map(braces, texts)
        lines += [f"[chipeffect_{key[name]}]", f"en: {en}", f"ko: {ko}", f"ja: {ja}", f"zh-TW: {zh}", ""]
    TEXT.write_text("\n".join(lines), encoding="utf-8")


def main():
    table = rows()
    check(table)
    for rarity, folder in enumerate(RARITIES):
        path = HERE / f"ChipEffects{folder}Data"
        shutil.rmtree(path, ignore_errors=True)
        path.mkdir()
        for row in table[rarity]:
            (path / f"{row['chipID']}.json").write_text(json.dumps(row, ensure_ascii=False) + "\n")
    config = HERE / "ChipRarityConfigData"
    shutil.rmtree(config, ignore_errors=True)
    config.mkdir()
    for rarity, name in enumerate(RARITY_NAMES):
        (config / f"{rarity}.json").write_text(json.dumps(
            {"rarityType": rarity, "weight": RARITY_WEIGHTS[rarity],
             "displayName": f"equipment_rarity_{name.lower()}"}) + "\n")
    numbers = {e[0]: e[1] for e in EFFECTS}
    sums = {"datas": [{"effectType": numbers[n], "isValueSum": False, "isSubValueSum": False} for n in UNSUMMED]}
    (HERE / "ChipEffectSumData.json").write_text(json.dumps(sums, indent=1) + "\n")
    write_text()


if __name__ == "__main__":
    main()
