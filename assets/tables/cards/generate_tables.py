#!/usr/bin/env python3
"""Writes the card tables and their texts: the card table (balance form, which the local server
delivers and the game packs as its fallback, in table order), the elite offer settings, the unit
priorities of the first stages, the per-stage unit weights, and assets/text/cards.txt.

Run after changing the rules: python3 generate_tables.py

Rules the rows keep:
- card ids are 200000 + 1000 x (unit number + 1) + local id: 0xx spawn, 1xx common, 2xx chain,
  3xx promotion, 4xx combo;
- every unit but the hero has one Spawn card;
- every unit has a repeatable Common card (maxCount 0) and at least four distinct ones;
- a card whose effect sets the unit's value instead of adding to it is taken once (maxCount 1): a
  second pick would change nothing; when two cards of a unit set the same value, the lower one is
  the parent of the higher, so that no pick lowers what an earlier one set;
- every unit has at least two lines of a rank-2 Common card, a rank-2 Chain from it and a rank-3
  Chain from that (local ids 14x, 24x, 25x): they open as the unit's in-battle rank rises, and a
  duel season, which grants cards up to rank 2, grants the parents of a rank-3 chain;
- picks 4, 8 and 12 of a unit are Promotion cards: one at rank 1, 2 and 3, each taken once; the
  rank a promotion asks for brings them in that order, and the third grows from the second (a chain
  of two), while the second has no parent: a duel season grants a rank-2 promotion only when it
  grants all its parents, and it grants no rank-1 promotion;
- effect kinds are only those the unit's processor applies;
- combo conditions name another unit and a rank (EUnitRankType: 4 x unit order + rank).
"""
import json
import pathlib
import re
import sys

sys.dont_write_bytecode = True  # nothing beside the tables but what is committed
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "units"))
from unit_names import unit_names  # noqa: E402

from card_phrases import (CARD_TITLES, COMBO_TITLE, JOINED_PHRASES, PHRASES, SHOWN, UNIT_PHRASES,  # noqa: E402
                          UNIT_TITLES, whole)

HERE = pathlib.Path(__file__).resolve().parent
TEXTS = HERE.parent.parent / "text" / "cards.txt"

SPAWN, COMMON, CHAIN, PROMOTION, COMBO = 0, 1, 2, 3, 4

# (enum name, enum value, order in EUnitRankType and the unit name texts, unit id)
UNITS = [
    ("Marine", 0, 0, 1101), ("Turret", 1, 1, 1201), ("Archon", 2, 2, 1501), ("DrFrost", 3, 3, 1301),
    ("Marauder", 4, 4, 1102), ("Templer", 5, 5, 1502), ("Dragoon", 6, 6, 1401), ("Vessel", 7, 7, 1202),
    ("Carrier", 8, 8, 1402), ("Ninja", 10, 9, 1103), ("Thor", 11, 10, 1503), ("AirMan", 12, 11, 1302),
]
UNIT = {name: (value, order, unit_id) for name, value, order, unit_id in UNITS}

# The units' names per language, as the unit texts give them. A phrase names another unit with
# "{U:<type>}".
UNIT_NAMES = unit_names()


# A deploy card is named for the unit it places: its deploy badge and its line say that it places it.
# "Deploy Rocket Tower" took the least size of type on a card's band, below the line under it.
SPAWN_PHRASE = (("{u}", "Places {u} in a free slot"), ("{u}", "빈 슬롯에 {u}{을} 배치합니다"),
                ("{u}", "空きスロットに{u}を配置"), ("{u}", "在空位部署{u}"))
# A promotion card is named for its unit and the promotion's numeral ("Stormcaller III"): its kind tag
# and frame already say "Promotion", and the word beside a long name took the least size of type
# on two lines ("Rocket Tower / Promotion I").
PROMOTION_NUMERALS = ("I", "II", "III")
# A card of several effects writes each on a line of its own (the text files write a line break as
# "\n"): run on after a "; ", the second effect began beside the end of the first ("volley +2; Time").
EFFECT_BREAK = "\\n"
LANGS = ("en", "ko", "ja", "zh-TW")


DIGIT_READINGS = "영일이삼사오육칠팔구"  # a name ending in "3" takes what "삼" takes


def object_particle(word):
    """The Korean object particle the word takes: 을 after a final consonant, 를 after a vowel. A word
    that ends in neither a Hangul syllable nor a digit (a Latin letter, say) may be read either way,
    so it keeps both forms."""
    last = word[-1]
    if last.isascii() and last.isdigit():
        last = DIGIT_READINGS[int(last)]
    syllable = ord(last) - 0xAC00
    if not 0 <= syllable < 11172:
        return "을(를)"
    return "을" if syllable % 28 != 0 else "를"


def fmt_value(v):
    return str(int(v)) if float(v).is_integer() else str(v)


# Per unit: commons (local id, [(effect, value)], maxCount, cardRank, unitLevelLimit), chains
# (local id, effects, parents, maxCount, cardRank), the three promotions' effects, combos (local id,
# effects, condition unit, condition rank, cardRank, unitLevelLimit[, parents]). A card that a
# lobby level opens has a rank, so that the unit's card list shows it, locked, until that level.

UNIT_CARDS = {
    "Marine": {
        "commons": [(111, [("MarineIncreaseProjectileCount", 1)], 2, 0, 0),
                    (112, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (113, [("CommonIncreaseAttackSpeed", 10)], 3, 0, 0),
                    (114, [("MarineIncreaseProjectileCount", 2)], 1, 2, 0),
                    (115, [("MarineIncreasePenetration", 1)], 2, 0, 0),
                    (116, [("CommonAddKnockback", 1)], 1, 1, 2),
                    (117, [("MarineIncreasePenetrationBasic", 1)], 2, 0, 0),
                    (118, [("MarineAddDisruptOnHit", 15)], 1, 0, 0),
                    (119, [("MarineIncreaseProjectileCountOnly", 2), ("CommonDecreaseDamage", 20)], 1, 0, 0)],
        "chains": [(211, [("MarineAddExplosionOnHit", 30)], [115], 1, 0),
                   (212, [("MarineAddProjectileReflection", 1)], [111], 2, 0),
                   (213, [("MarineDecreaseSteampackTrigger", 1)], [113], 1, 0),
                   (214, [("MarineIncreaseSteampackDuration", 1)], [213], 1, 0),
                   (215, [("MarineIncreaseSteampackEffect", 1)], [213], 1, 0),
                   (216, [("MarineAddAuxiliaryOnHit", 1)], [111], 1, 0),
                   (217, [("CommonIncreaseKnockback", 50)], [116], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("MarineAddAuxiliaryProjectile", 1)],
                       [("CommonIncreaseDamage", 30), ("MarineIncreaseExplosionRadius", 30)],
                       [("CommonIncreaseDamage", 40), ("MarineTriggerStormOnKill", 20)]],
        "combos": [(411, [("MarineIncreaseExplosionDamageAndChance", 25)], "Turret", 2, 2, 0),
                   (412, [("MarineTriggerRuptureOnHit", 20)], "Archon", 2, 3, 3),
                   (413, [("MarineChangeDamageToMachine", 1), ("CommonIncreaseDamage", 20)], "Carrier", 2, 2, 0)],
    },
    "Turret": {
        "commons": [(111, [("TurretIncreaseMissileCount", 1)], 0, 0, 0),
                    (112, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (113, [("CommonDecreaseCooltime", 10)], 3, 0, 0),
                    (121, [("TurretIncreaseExplosionRadius", 20)], 2, 0, 0),
                    (132, [("TurretAddIgniteEffect", 1)], 1, 0, 0),
                    (133, [("TurretIncreaseDirectDamage", 25)], 2, 1, 2),
                    (134, [("TurretDecreaseMissileCount", 1), ("TurretModifyDamagePercentage", 60)], 1, 0, 0),
                    (135, [("TurretIncreaseMissileCount", 2), ("CommonIncreaseCooltime", 30)], 1, 0, 0)],
        "chains": [(221, [("TurretAddSmallMissile", 2)], [111], 2, 0),
                   (231, [("TurretIncreaseIgniteDamage", 30)], [111], 2, 0),
                   (232, [("TurretSmallMissileExplosion", 50)], [221], 1, 0),
                   (233, [("TurretAddIgniteOnPath", 1)], [132], 1, 0),
                   (234, [("TurretDamageOnPath", 1)], [111], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("TurretIncreaseMissileCount", 1)],
                       [("CommonIncreaseDamage", 30), ("TurretIncreaseExplosionRadius", 30)],
                       [("CommonIncreaseDamage", 40), ("TurretAddBurnAfterExplosion", 3)]],
        "combos": [(411, [("TurretSmallMissileChain", 80)], "Marine", 2, 2, 0),
                   (412, [("TurretCreateWhirlpoolOnExplosion", 1)], "Thor", 2, 2, 0)],
    },
    "Archon": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("ArchonIncreaseCooldownAcceleration", 15)], 3, 0, 0),
                    (113, [("ArchonIncreaseLaserDuration", 20)], 2, 0, 0),
                    (114, [("ArchonIncreaseLaserWidth", 15)], 2, 0, 0),
                    (115, [("ArchonIncreaseDebuffDuration", 25)], 2, 1, 2)],
        "chains": [(211, [("ArchonAddRuptureEffect", 20)], [113], 1, 0),
                   (212, [("ArchonAddAuxiliaryLaser", 1)], [113], 2, 0),
                   (213, [("ArchonAddParalysisDebuff", 1)], [211, 212], 1, 0),
                   (214, [("ArchonAddSlowDebuff", 1)], [212], 1, 0),
                   (215, [("ArchonAddVulnerabilityDebuffPercent", 1)], [312], 1, 0),
                   (216, [("ArchonDebuffBasedDamageIncrease", 10)], [214], 1, 0),
                   (217, [("ArchonAuxiliaryLaserAddDamagePercent", 1)], [212], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("ArchonIncreaseLaserDuration", 20)],
                       [("CommonIncreaseDamage", 30), ("ArchonAddSweepingLaser", 1)],
                       [("CommonIncreaseDamage", 40), ("ArchonAddAuxiliaryLaser", 1)]],
        "combos": [(411, [("ArchonAddSweepingLaser", 1)], "Marine", 2, 2, 0),
                   (412, [("ArchonIncreaseLaserWidth", 25)], "DrFrost", 2, 3, 0),
                   (413, [("ArchonIgniteExplosion", 50)], "Turret", 2, 2, 0)],
    },
    "DrFrost": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("CommonIncreaseAttackSpeed", 10)], 3, 0, 0),
                    (113, [("DrFrostIncreaseBlizzardDuration", 20)], 2, 0, 0),
                    (114, [("DrFrostIncreaseBlizzardWidth", 20)], 2, 0, 0),
                    (115, [("DrFrostDecreaseBlizzardInterval", 15)], 2, 1, 2),
                    (116, [("DrFrostKnockbackToStart", 0.45)], 1, 0, 0),
                    (117, [("DrFrostPullToCenter", 1.5)], 1, 0, 0),
                    (118, [("DrFrostSpawnAdditionalBlizzard", 2)], 1, 0, 0)],
        "chains": [(211, [("DrFrostAddFreezeEffect", 15)], [113], 1, 0),
                   (212, [("DrFrostSlowBasedDamage", 20)], [211], 1, 0),
                   (213, [("DrFrostAddDisruptStack", 1)], [114], 1, 0),
                   (214, [("DrFrostTriggerDisruptExplosion", 2)], [213], 1, 0),
                   (215, [("DrFrostDisruptExplosionEnemyBonus", 10)], [214], 1, 0),
                   (216, [("DrFrostKnockbackToOrigin", 10)], [211], 1, 0),
                   (217, [("DrFrostKnockbackMaxHealthDamage", 5)], [216], 1, 0),
                   (218, [("DrFrostBlizzardHitExtendDuration", 0.05)], [113], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("DrFrostIncreaseBlizzardWidth", 20)],
                       [("CommonIncreaseDamage", 30), ("DrFrostIncreaseBlizzardDuration", 30)],
                       [("CommonIncreaseDamage", 40), ("DrFrostBlizzardEndExplosion", 1)]],
        "combos": [(411, [("DrFrostDecreaseBlizzardInterval", 20)], "Archon", 2, 2, 0),
                   (412, [("DrFrostArchonLaserBeam", 1)], "Archon", 3, 3, 0),
                   (413, [("DrFrostNinjaComboDoubleExtraAttackLimit", 1)], "Ninja", 2, 2, 0)],
    },
    "Marauder": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("CommonIncreaseAttackSpeed", 10)], 3, 0, 0),
                    (113, [("MarauderIncreaseShockDamage", 20)], 2, 0, 0),
                    (114, [("MarauderIncreaseExplosionRadius", 20)], 2, 0, 0),
                    (115, [("MarauderIncreaseRange", 15)], 2, 1, 2),
                    (116, [("MarauderDelayedExplosionOnHit", 1)], 1, 0, 0),
                    (117, [("MarauderAddShockPenetration", 1)], 2, 0, 0),
                    (118, [("MarauderAdditionalExplosionOnHit", 1)], 1, 0, 0),
                    (119, [("MarauderCloseRangeDamageBonus", 50)], 1, 0, 0)],
        "chains": [(211, [("MarauderIncreaseShockCount", 1)], [113], 2, 0),
                   (212, [("MarauderIncreaseLightningDamage", 30)], [312], 2, 0),
                   (213, [("MarauderIncreaseLightningKnockback", 50)], [212], 1, 0),
                   (214, [("MarauderAddPenetratingBuckshot", 3)], [211], 2, 0),
                   (215, [("MarauderAddBuckshotOnKill", 3)], [214], 1, 0),
                   (216, [("MarauderIncreaseBuckshotDamage", 30), ("MarauderIncreaseBuckshotRange", 30)], [214], 1, 0),
                   (217, [("MarauderAddExplosionPull", 3)], [114], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("MarauderIncreaseShockDamage", 20)],
                       [("CommonIncreaseDamage", 30), ("MarauderAddFloatingLightning", 1)],
                       [("CommonIncreaseDamage", 40), ("MarauderAddHighEnergyExplosion", 1)]],
        "combos": [(411, [("MarauderAddFloatingLightning", 2)], "Templer", 2, 2, 0),
                   (412, [("MarauderSpawnVesselOnExplosion", 1)], "Vessel", 2, 2, 0)],
    },
    "Templer": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("TemplerDecreaseCooldown", 10)], 3, 0, 0),
                    (113, [("TemplerAddParalysisEffectPercent", 15)], 1, 0, 0),
                    (114, [("TemplerIncreaseLightningBounceCount", 1)], 2, 0, 0),
                    (115, [("TemplerIncreaseParalysisDuration", 25)], 2, 1, 2),
                    (116, [("TemplerIncreaseAncientUnitSpeed", 20)], 1, 0, 0),
                    (117, [("TemplerAddRadiationTrailOnPath", 3)], 1, 0, 0),
                    (118, [("TemplerAddKnockbackToAllLightningPercent", 20)], 1, 0, 0)],
        "chains": [(211, [("TemplerTriggerLightningOnHit", 20)], [114], 1, 0),
                   (212, [("TemplerTriggerMiniStorm", 1)], [113], 1, 0),
                   (213, [("TemplerAddMaxHealthDamageOnParalysis", 1)], [113], 1, 0),
                   (214, [("TemplerTriggerMiniLightningOnHit", 3)], [211], 1, 0),
                   (215, [("TemplerTriggerMiniLightningOnDamage", 2)], [214], 1, 0),
                   (216, [("TemplerAddParalysisToMiniLightningPercent", 30)], [214], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("TemplerDecreaseCooldown", 15)],
                       [("CommonIncreaseDamage", 30), ("TemplerAddStormPhantom", 1)],
                       [("CommonIncreaseDamage", 40), ("TemplerIncreaseLightningBounceCount", 2)]],
        "combos": [(411, [("TemplerIncreaseLightningBounceCount", 2)], "Marine", 2, 2, 0)],
    },
    "Dragoon": {
        "commons": [(111, [("DragoonIncreaseLaserDamage", 15)], 0, 0, 0),
                    (112, [("DragoonDecreaseLaserInterval", 10)], 3, 0, 0),
                    (113, [("DragoonIncreaseLaserDuration", 20)], 2, 0, 0),
                    (114, [("DragoonIncreaseRefractionCount", 1)], 2, 0, 0),
                    (115, [("DragoonAddVulnerabilityOnHit", 1)], 1, 1, 2),
                    (116, [("DragoonDecreaseLaserCooldown", 10)], 3, 0, 0),
                    (117, [("DragoonAddAuxiliaryLaser", 1)], 1, 0, 0)],
        "chains": [(211, [("DragoonStackDamageOnSameTarget", 150)], [113], 1, 0),
                   (212, [("DragoonStackDamageOnTargetSwitch", 1)], [211], 1, 0),
                   (213, [("DragoonTriggerExplosionOnDamage", 1)], [114], 1, 0),
                   (214, [("DragoonPullEnemiesWithRefraction", 2)], [114], 1, 0),
                   (215, [("DragoonRefractionExplosion", 1)], [114], 1, 0)],
        "promotions": [[("DragoonIncreaseLaserDamage", 30), ("DragoonIncreaseRefractionCount", 1)],
                       [("DragoonIncreaseLaserDamage", 30), ("DragoonDecreaseLaserInterval", 15)],
                       [("DragoonIncreaseLaserDamage", 40), ("DragoonIncreaseLaserDuration", 20)]],
        "combos": [(411, [("DragoonAddVulnerabilityOnHit", 1.5)], "Archon", 2, 2, 0, [115]),
                   (412, [("DragoonSpawnBlizzardOnTarget", 1)], "DrFrost", 2, 2, 0),
                   (413, [("DragoonTriggerMiniLightningOnMainHit", 20)], "Templer", 2, 2, 0)],
    },
    "Vessel": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("VesselIncreaseMovingVesselSize", 20)], 3, 0, 0),
                    (113, [("VesselIncreaseVesselDamage", 20)], 2, 0, 0),
                    (114, [("VesselIncreaseVesselLifetime", 50)], 2, 0, 0),
                    (115, [("VesselAddIgniteOnHit", 15)], 1, 1, 2),
                    (116, [("VesselIncreaseVesselSpeed", 30)], 1, 0, 0),
                    (117, [("VesselDecreaseCooldownOnKillPercent", 0.2)], 1, 0, 0),
                    (118, [("VesselAddStationaryTime", 1)], 1, 0, 0),
                    (119, [("VesselStackOnLaunch", 3), ("VesselStackOnLaunchDamage", 3), ("VesselStackOnLaunchSpeed", 2)],
                     1, 0, 0),
                    (120, [("VesselPrioritizeLowestHealth", 1)], 1, 0, 0)],
        "chains": [(211, [("VesselAddSmallVessel", 1)], [113], 1, 0),
                   (212, [("VesselIncreaseSmallVesselLifetime", 50)], [211], 2, 0),
                   (213, [("VesselAddRadiationTrail", 1)], [114], 1, 0),
                   (214, [("VesselIncreaseTrailDamage", 50)], [213], 2, 0),
                   (215, [("VesselTriggerShockwaveOnHit", 1)], [112], 1, 0),
                   (216, [("VesselSpawnVesselOnKillPercent", 5)], [211], 1, 0),
                   (217, [("VesselIncreaseTrailDuration", 1)], [213], 2, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("VesselIncreaseVesselDamage", 20)],
                       [("CommonIncreaseDamage", 30), ("VesselIncreaseDamageOnHit", 10)],
                       [("CommonIncreaseDamage", 40), ("VesselIncreaseVesselLifetime", 100)]],
        "combos": [(411, [("VesselAddPenetratingShots", 2)], "Marauder", 2, 2, 0)],
    },
    "Carrier": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("CommonDecreaseCooltime", 0.5)], 3, 0, 0),
                    (113, [("CarrierIncreaseInterceptorCount", 1)], 2, 0, 0),
                    (114, [("CarrierIncreaseInterceptorAttacks", 1)], 2, 0, 0),
                    (115, [("CarrierIncreaseInterceptorProjectiles", 1)], 1, 1, 2),
                    (116, [("CarrierDecreaseInterceptorCount", 1), ("CommonIncreaseDamage", 40)], 1, 0, 0),
                    (117, [("CarrierChestBodyAttack", 30)], 1, 0, 0)],
        "chains": [(211, [("CarrierAddPulseWave", 1)], [113], 1, 0),
                   (212, [("CarrierAddPulseOnLastAttack", 1)], [211], 1, 0),
                   (213, [("CarrierEvolveToStage2", 2)], [114], 1, 0),
                   (214, [("CarrierEvolveToStage3", 4)], [213], 1, 0),
                   (215, [("CarrierInterceptorSplitOnKill", 1)], [213], 1, 0),
                   (216, [("CarrierAddInterceptorOnReturn", 30)], [113], 1, 0),
                   (217, [("CarrierStage3PeriodicLaunch", 20)], [214], 1, 0),
                   (218, [("CarrierInterceptorDamageStack", 5)], [114], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("CarrierIncreaseInterceptorCount", 1)],
                       [("CommonIncreaseDamage", 30), ("CarrierAddPulseSlowEffect", 1)],
                       [("CommonIncreaseDamage", 40), ("CarrierStage2PeriodicLaunch", 1)]],
        "combos": [(411, [("CarrierIncreaseInterceptorCount", 1)], "Vessel", 2, 2, 0),
                   (412, [("CarrierInterceptorWrathLightning", 25)], "Thor", 2, 2, 0)],
    },
    "Ninja": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("NinjaIncreaseCriticalChance", 5)], 1, 0, 0),
                    (113, [("NinjaThrowShurikenAfterAttack", 1)], 1, 0, 0),
                    (114, [("NinjaAddExplosionOnAttack", 1)], 1, 0, 0),
                    (115, [("NinjaIncreaseExplosionDamage", 0.25)], 1, 1, 2),
                    (116, [("NinjaIncreaseExtraAttackLimit", 1)], 2, 0, 0),
                    (117, [("NinjaEnemyHealthBasedDamage", 150)], 1, 0, 0),
                    (118, [("NinjaAddWeaknessDebuff", 1)], 1, 0, 0),
                    (119, [("NinjaIncreaseDamageOnKill", 50)], 1, 0, 0)],
        "chains": [(211, [("NinjaShurikenSplitChance", 20)], [113], 1, 0),
                   (212, [("NinjaIncreaseExplosionRadius", 30)], [114], 1, 0),
                   (213, [("NinjaIncreaseAllShurikenSplitChance", 20)], [211], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("NinjaIncreaseExtraAttackLimit", 1)],
                       [("CommonIncreaseDamage", 30), ("NinjaAddMainAttack", 1)],
                       [("CommonIncreaseDamage", 40), ("NinjaAddMainAttack", 1)]],
        "combos": [(411, [("NinjaIncreaseExplosionDamage", 0.4)], "DrFrost", 2, 2, 0, [115]),
                   (412, [("NinjaCreateWrathLightningOnAttackPercent", 20)], "Thor", 2, 2, 0)],
    },
    "Thor": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("CommonDecreaseCooltime", 10)], 3, 0, 0),
                    (113, [("ThorIncreaseAttackDuration", 0.5)], 2, 0, 0),
                    (114, [("ThorIncreaseAttackRadius", 15)], 2, 0, 0),
                    (115, [("ThorIncreaseDamageInterval", 25)], 1, 1, 2),
                    (116, [("ThorIncreaseCooldownAcceleration", 15)], 2, 0, 0),
                    (117, [("ThorIncreaseExplosionRadiusAndParalysis", 25)], 2, 0, 0),
                    (118, [("ThorIncreaseLightningFieldSizeAndReduceOuterDamage", 30)], 1, 0, 0)],
        "chains": [(211, [("ThorCreateWrathLightningOnHit", 1)], [113], 1, 0),
                   (212, [("ThorIncreaseLightningFieldDuration", 2)], [312], 2, 0),
                   (213, [("ThorCreateWrathLightningFromField", 1.5)], [212], 1, 0),
                   (214, [("ThorSameTargetStackDamage", 100)], [115], 1, 0),
                   (215, [("ThorCreateWrathLightningWhileAttacking", 1)], [211], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("ThorIncreaseAttackRadius", 20)],
                       [("CommonIncreaseDamage", 30), ("ThorCreateLightningFieldAfterExplosion", 3)],
                       [("CommonIncreaseDamage", 40), ("ThorIncreaseLightningFieldDamage", 40)]],
        "combos": [(411, [("ThorCreateLightningFieldAfterExplosion", 4)], "Templer", 2, 2, 0, [312]),
                   (412, [("ThorCreateRuptureLaserOnHit", 20)], "Archon", 2, 2, 0),
                   (413, [("ThorCombineWithSnowball", 1)], "DrFrost", 2, 2, 0)],
    },
    "AirMan": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("AirManIncreaseRange", 15)], 3, 0, 0),
                    (113, [("AirManIncreaseTractionForce", 20)], 2, 0, 0),
                    (114, [("AirManAddSlowDebuff", 30)], 1, 0, 0),
                    (115, [("AirManCreateWhirlpoolOnExpire", 0.25)], 1, 1, 2),
                    (116, [("AirManIncreaseDistance", 20)], 2, 0, 0),
                    (117, [("AirManAddDisruptDebuff", 1)], 1, 0, 0),
                    (118, [("AirManAddWallReflection", 1)], 1, 0, 0),
                    (119, [("AirManMultiplyDistanceFinal", 150)], 1, 0, 0),
                    (120, [("AirManReductionDamageDelay", 0.3)], 1, 0, 0)],
        "chains": [(211, [("AirManAddJetStream", 30)], [113], 1, 0),
                   (212, [("AirManIncreaseWhirlpoolDamage", 25)], [115], 2, 0),
                   (213, [("AirManRangeIncreaseByDistance", 10)], [112], 1, 0),
                   (214, [("AirManIncreaseJetStreamDuration", 50)], [211], 2, 0),
                   (215, [("AirManIncreaseJetStreamWidth", 50)], [211], 2, 0),
                   (216, [("AirManIncreaseWhirlpoolRange", 30)], [115], 2, 0),
                   (217, [("AirManIncreaseWhirlpoolTraction", 30)], [115], 2, 0),
                   (218, [("AirManIncreaseWhirlpoolDuration", 0.3)], [115], 2, 0)],
        "promotions": [[("AirManIncreaseDamage", 30), ("AirManIncreaseRange", 15)],
                       [("AirManIncreaseDamage", 30), ("AirManAddAdditionalAttacks", 1)],
                       [("AirManIncreaseDamage", 40), ("AirManAddAdditionalAttacks", 1)]],
        "combos": [(411, [("AirManCreateWrathLightningWhileMoving", 1)], "Thor", 2, 2, 0)],
    },
}

# Per unit, the cards that open with its in-battle rank, in lines of three (effects, titles in the
# four languages): a rank-2 common, a rank-2 chain from it and a rank-3 chain from that, so that
# each line reads as one chain. The n-th line's cards have the local ids 140 + n, 240 + n and
# 250 + n. Their effects are the unit's own, in larger steps, so each takes a title of its own. A
# duel season grants a rank-2 common with its chain, so one rank-3 chain of every unit stands on
# season cards.
RANKED_CARDS = {
    "Marine": [
        (
            ([("CommonIncreaseDamage", 25)], ("Hollow Points", "할로 포인트탄", "ホローポイント弾", "空尖彈")),
            ([("MarineIncreasePenetration", 1), ("CommonIncreaseDamage", 10)],
             ("Sabot Rounds", "날개안정탄", "サボ弾", "脫殼彈")),
            ([("CommonIncreaseDamage", 35), ("MarineIncreasePenetration", 1)],
             ("Armour Breaker", "장갑 파괴자", "装甲破り", "破甲者")),
        ),
        (
            ([("CommonIncreaseAttackSpeed", 15)], ("Hair Trigger", "민감한 방아쇠", "軽い引き金", "靈敏扳機")),
            ([("MarineIncreaseProjectileCount", 1)], ("Bullet Hail", "총알 세례", "弾丸の雨", "彈雨")),
            ([("MarineIncreaseProjectileCount", 1), ("CommonIncreaseAttackSpeed", 10)],
             ("Lead Storm", "납의 폭풍", "鉛の嵐", "鉛彈風暴")),
        ),
    ],
    "Turret": [
        (
            ([("CommonIncreaseDamage", 25)], ("Shaped Charges", "성형 작약", "成形炸薬", "聚能裝藥")),
            ([("TurretIncreaseDirectDamage", 40)], ("Impact Fuse", "충격 신관", "着発信管", "觸發引信")),
            ([("TurretIncreaseMissileCount", 1), ("TurretIncreaseDirectDamage", 20)],
             ("Full Salvo", "전탄 발사", "全弾発射", "全彈齊發")),
        ),
        (
            ([("TurretIncreaseExplosionRadius", 30)], ("Wide Payload", "광역 탄두", "広域弾頭", "廣域彈頭")),
            ([("TurretAddSmallMissile", 2)], ("Spare Pods", "예비 포드", "予備ポッド", "備用彈艙")),
            ([("TurretIncreaseExplosionRadius", 20), ("CommonIncreaseDamage", 20)],
             ("Carpet Bombing", "융단 폭격", "絨毯爆撃", "地毯式轟炸")),
        ),
    ],
    "Archon": [
        (
            ([("CommonIncreaseDamage", 25)], ("Searing Beam", "작열 광선", "灼熱の光線", "灼熱光束")),
            ([("ArchonIncreaseLaserDuration", 30)], ("Long Burn", "긴 연소", "長い照射", "持久照射")),
            ([("ArchonIncreaseLaserDuration", 20), ("CommonIncreaseDamage", 20)],
             ("Solar Lance", "태양의 창", "太陽の槍", "烈日長槍")),
        ),
        (
            ([("ArchonIncreaseCooldownAcceleration", 25)], ("Quick Focus", "빠른 집중", "素早い集束", "快速聚焦")),
            ([("ArchonAddAuxiliaryLaser", 1)], ("Beam Splitter", "빔 분할기", "ビーム\u200bスプリッター", "分束器")),
            ([("ArchonAddAuxiliaryLaser", 1), ("ArchonIncreaseCooldownAcceleration", 15)],
             ("Prism Lance", "프리즘 창", "プリズムランス", "稜鏡長槍")),
        ),
        # The fewest commons of any unit, and all its chains grow from one of them: a third line
        # keeps a duel season's fill from running dry.
        (
            ([("ArchonIncreaseLaserWidth", 25)], ("Strobe Beam", "점멸 광선", "明滅する光線", "頻閃光束")),
            ([("ArchonIncreaseDebuffDuration", 40)], ("Lingering Ray", "잔류 광선", "残る光線", "殘留光線")),
            ([("ArchonIncreaseLaserWidth", 15), ("ArchonIncreaseDebuffDuration", 20)],
             ("Sun Sweep", "태양 휩쓸기", "太陽の薙ぎ払い", "烈日橫掃")),
        ),
    ],
    "DrFrost": [
        (
            ([("CommonIncreaseDamage", 25)], ("Killing Frost", "살인 서리", "凍てつく霜", "致命寒霜")),
            ([("DrFrostIncreaseBlizzardDuration", 30)], ("Endless Winter", "끝없는 겨울", "終わらない冬", "無盡寒冬")),
            ([("CommonIncreaseDamage", 20), ("DrFrostIncreaseBlizzardDuration", 20)],
             ("Permafrost", "영구 동토", "永久凍土", "永凍土")),
        ),
        (
            ([("DrFrostIncreaseBlizzardWidth", 30)], ("Cold Front", "한랭 전선", "寒冷前線", "冷鋒")),
            ([("DrFrostDecreaseBlizzardInterval", 20)], ("Snow Squall", "눈보라 돌풍", "吹雪の突風", "暴雪疾風")),
            ([("DrFrostIncreaseBlizzardWidth", 20), ("DrFrostDecreaseBlizzardInterval", 15)],
             ("Polar Vortex", "극소용돌이", "極渦", "極地渦旋")),
        ),
    ],
    "Marauder": [
        (
            ([("CommonIncreaseDamage", 25)], ("Heavy Charge", "중장약", "重装薬", "重裝藥")),
            ([("MarauderIncreaseExplosionRadius", 30)], ("Big Bang", "대폭발", "ビッグバン", "大爆炸")),
            ([("CommonIncreaseDamage", 20), ("MarauderIncreaseExplosionRadius", 20)],
             ("Demolition", "철거 작업", "解体作業", "爆破拆除")),
        ),
        (
            ([("MarauderIncreaseShockDamage", 30)], ("High Voltage", "고전압", "高電圧", "高電壓")),
            ([("MarauderIncreaseShockCount", 1)], ("Echo Shock", "메아리 충격", "反響衝撃", "回響衝擊")),
            ([("MarauderIncreaseShockDamage", 20), ("MarauderAddShockPenetration", 1)],
             ("Thunder Roll", "우렛소리", "轟く雷", "滾雷")),
        ),
    ],
    "Templer": [
        (
            ([("CommonIncreaseDamage", 25)], ("Storm Charge", "폭풍 충전", "嵐の充電", "風暴充能")),
            ([("TemplerIncreaseParalysisDuration", 30)], ("Long Stun", "긴 마비", "長い麻痺", "長效麻痺")),
            ([("CommonIncreaseDamage", 20), ("TemplerIncreaseParalysisDuration", 20)],
             ("Tempest", "대폭풍", "大嵐", "暴風雨")),
        ),
        (
            ([("TemplerIncreaseLightningBounceCount", 1)], ("Split Lightning", "쪼개진 번개", "裂ける稲妻", "裂雷")),
            ([("TemplerIncreaseAncientUnitSpeed", 30)], ("Elder Stride", "원로의 보폭", "古老の歩み", "長老步伐")),
            ([("TemplerIncreaseLightningBounceCount", 1), ("TemplerIncreaseAncientUnitSpeed", 15)],
             ("Chain Storm", "연쇄 폭풍", "連鎖の嵐", "連鎖風暴")),
        ),
    ],
    "Dragoon": [
        (
            ([("DragoonIncreaseLaserDamage", 25)], ("Focused Lens", "집광 렌즈", "集光レンズ", "聚光透鏡")),
            ([("DragoonIncreaseRefractionCount", 1)], ("Split Prism", "분할 프리즘", "分割プリズム", "分裂稜鏡")),
            ([("DragoonIncreaseLaserDamage", 20), ("DragoonIncreaseRefractionCount", 1)],
             ("Light Show", "빛의 향연", "光の饗宴", "光之饗宴")),
        ),
        (
            ([("DragoonIncreaseLaserDuration", 30)], ("Sustained Beam", "지속 광선", "持続ビーム", "持續光束")),
            ([("DragoonDecreaseLaserInterval", 15)], ("Pulse Rate", "펄스 속도", "パルス速度", "脈衝速率")),
            ([("DragoonDecreaseLaserCooldown", 15), ("DragoonIncreaseLaserDuration", 20)],
             ("Overdrive", "오버드라이브", "オーバー\u200bドライブ", "超載驅動")),
        ),
    ],
    "Vessel": [
        (
            ([("VesselIncreaseVesselDamage", 30)], ("Ram Prow", "충각", "衝角", "衝角")),
            ([("VesselIncreaseMovingVesselSize", 30)], ("Broad Hull", "광폭 선체", "広い船体", "寬闊船身")),
            ([("VesselIncreaseVesselDamage", 20), ("VesselIncreaseMovingVesselSize", 20)],
             ("Dreadnought", "드레드노트", "ドレッドノート", "無畏艦")),
        ),
        (
            ([("VesselIncreaseVesselLifetime", 100)], ("Long Voyage", "긴 항해", "長い航海", "遠航")),
            ([("CommonIncreaseDamage", 25)], ("Hardened Keel", "강화 용골", "強化竜骨", "強化龍骨")),
            ([("CommonIncreaseDamage", 20), ("VesselIncreaseVesselLifetime", 50)], ("Flagship", "기함", "旗艦", "旗艦")),
        ),
    ],
    "Carrier": [
        (
            ([("CommonIncreaseDamage", 25)], ("Savage Swarm", "흉포한 무리", "凶暴な群れ", "狂暴蜂群")),
            ([("CarrierIncreaseInterceptorProjectiles", 1)], ("Twin Guns", "쌍발 기관포", "連装機銃", "雙聯機砲")),
            ([("CommonIncreaseDamage", 20), ("CarrierIncreaseInterceptorProjectiles", 1)],
             ("Gunship Wing", "건십 편대", "ガンシップ編隊", "砲艇編隊")),
        ),
        (
            ([("CarrierIncreaseInterceptorAttacks", 1)], ("Extra Sorties", "추가 출격", "追加出撃", "額外出擊")),
            ([("CarrierIncreaseInterceptorCount", 1)], ("Full Hangar", "만원 격납고", "満載の格納庫", "滿載機庫")),
            ([("CarrierIncreaseInterceptorCount", 1), ("CarrierIncreaseInterceptorAttacks", 1)],
             ("Mothership", "모선", "母艦", "母艦")),
        ),
    ],
    "Ninja": [
        (
            ([("CommonIncreaseDamage", 25)], ("Whetted Steel", "벼린 강철", "研ぎ澄ました鋼", "淬鍊鋼刃")),
            ([("NinjaAddMainAttack", 1)], ("Shadow Twin", "그림자 쌍둥이", "影の双子", "影雙生")),
            ([("NinjaAddMainAttack", 1), ("CommonIncreaseDamage", 20)], ("Shadow Army", "그림자 군단", "影の軍団", "影之軍團")),
        ),
        (
            ([("NinjaIncreaseExtraAttackLimit", 1)], ("Flurry", "연격", "連撃", "連擊")),
            ([("NinjaIncreaseExtraAttackLimit", 1), ("CommonIncreaseDamage", 10)],
             ("Blade Dance", "칼춤", "剣の舞", "劍舞")),
            ([("CommonIncreaseDamage", 35)], ("Death Mark", "죽음의 표식", "死の刻印", "死亡印記")),
        ),
    ],
    "Thor": [
        (
            ([("CommonIncreaseDamage", 25)], ("Thunder Weight", "천둥의 무게", "雷の重み", "雷霆之重")),
            ([("ThorIncreaseAttackRadius", 20)], ("Broad Head", "넓은 망치머리", "広い槌頭", "寬錘頭")),
            ([("CommonIncreaseDamage", 20), ("ThorIncreaseAttackRadius", 25)],
             ("Quake Hammer", "지진 망치", "地震の槌", "震地戰錘")),
        ),
        (
            ([("ThorIncreaseAttackDuration", 1)], ("Long Swing", "긴 휘두르기", "長い振り", "長揮")),
            ([("ThorIncreaseCooldownAcceleration", 25)], ("Fast Return", "빠른 귀환", "早い帰還", "快速歸返")),
            ([("ThorIncreaseDamageInterval", 30), ("ThorIncreaseAttackDuration", 0.5)],
             ("Cyclone Swing", "회오리 휘두르기", "旋風の一振り", "旋風揮擊")),
        ),
    ],
    "AirMan": [
        (
            ([("CommonIncreaseDamage", 25)], ("Razor Wind", "칼바람", "かまいたち", "剃刀風")),
            ([("AirManIncreaseRange", 20)], ("Far Reach", "먼 사거리", "遠い射程", "遠射程")),
            ([("CommonIncreaseDamage", 20), ("AirManIncreaseRange", 15)], ("Skyfall", "스카이폴", "スカイフォール", "天墜")),
        ),
        (
            ([("AirManIncreaseTractionForce", 30)], ("Riptide", "이안류", "離岸流", "離岸流")),
            ([("AirManIncreaseDistance", 30)], ("Lazy Drift", "게으른 표류", "気ままな漂い", "慢飄")),
            ([("AirManAddAdditionalAttacks", 1)], ("Twin Gale", "쌍둥이 돌풍", "双子の突風", "雙子狂風")),
        ),
    ],
}

WEIGHTS = {SPAWN: 90, COMMON: 60, CHAIN: 70, PROMOTION: 100, COMBO: 80}


def card_id(unit, local):
    value, _, _ = UNIT[unit]
    return 200000 + 1000 * (value + 1) + local


def rank_condition(unit, rank):
    _, order, _ = UNIT[unit]
    return order * 4 + rank


def row(unit, local, kind, effects, max_count=0, rank=0, level=0, parents=(), condition=0, weight=None):
    cid = card_id(unit, local)
    return {
        "cardID": cid, "cardName": f"card_name_{cid}", "cardDescription": f"card_desc_{cid}",
        "cardType": kind, "targetUnit": UNIT[unit][0],
        "effectTypes": [e for e, _ in effects], "effectValues": [float(v) for _, v in effects],
        "weight": WEIGHTS[kind] if weight is None else weight, "maxCount": max_count, "cardRank": rank,
        "unitLevelLimit": level, "combineCondition": condition,
        "parentCardIDs": [card_id(unit, p) for p in parents],
    }


def ranked_cards(unit):
    """The unit's rank-opened cards as (local id, kind, rank, parent local ids, effects, titles)."""
    for n, (common, chain, top) in enumerate(RANKED_CARDS[unit], start=1):
        yield (140 + n, COMMON, 2, ()) + common
        yield (240 + n, CHAIN, 2, (140 + n,)) + chain
        yield (250 + n, CHAIN, 3, (240 + n,)) + top


def build_cards():
    rows = []
    for unit, _, _, _ in UNITS:
        spec = UNIT_CARDS[unit]
        if unit != "Marine":
            rows.append(row(unit, 1, SPAWN, [], max_count=1, level=1))
        for local, effects, max_count, rank, level in spec["commons"]:
            # The repeatable card weighs a little more, so a unit never runs dry.
            weight = WEIGHTS[COMMON] + (20 if max_count == 0 else 0)
            rows.append(row(unit, local, COMMON, effects, max_count, rank, level, weight=weight))
        ranked = list(ranked_cards(unit))
        for local, kind, rank, parents, effects, _ in ranked:
            if kind == COMMON:
                rows.append(row(unit, local, COMMON, effects, 1, rank, 0, parents))
        for local, effects, parents, max_count, rank in spec["chains"]:
            rows.append(row(unit, local, CHAIN, effects, max_count, rank, 0, parents))
        for local, kind, rank, parents, effects, _ in sorted(ranked):
            if kind == CHAIN:
                rows.append(row(unit, local, CHAIN, effects, 1, rank, 0, parents))
        for step, effects in enumerate(spec["promotions"]):
            # The rank-2 promotion stands on its rank alone, so that a duel season can grant it.
            parents = [311 + step - 1] if step > 1 else []
            rows.append(row(unit, 311 + step, PROMOTION, effects, 1, step + 1, 0, parents))
        for local, effects, other, other_rank, rank, level, *parents in spec["combos"]:
            rows.append(row(unit, local, COMBO, effects, 1, rank, level, *parents,
                            condition=rank_condition(other, other_rank)))
    return rows


def unit_name(unit, li):
    """The unit's name in the language of index li, in Chinese and Japanese held whole: those break
    between any two characters, and a card's line split 漂 / 流者 where a reader sees one name. A run of
    katakana stays whole by itself, and parts only at the zero-width space between two of its words."""
    name = UNIT_NAMES[unit][li]
    katakana = all("\u30a0" <= c <= "\u30ff" or c == "\u200b" for c in name)
    return whole(name) if LANGS[li] in ("ja", "zh-TW") and not katakana else name


def name_units(text, li):
    """Puts each unit's name, in the language of index li, for the "{U:<type>}" of a phrase."""
    return re.sub(r"\{U:(\w+)\}", lambda m: unit_name(m.group(1), li), text)


def phrase(unit, effect):
    """The effect's title and line per language, in the unit's own reading where it has one."""
    return UNIT_PHRASES.get((unit, effect)) or PHRASES[effect]


def effect_line(unit, effect, value, li):
    """The line of one effect in the language of index li, with the card's number in its place."""
    line = phrase(unit, effect)[li][1]
    shown = SHOWN[effect](value) if effect in SHOWN else value
    return (line.replace("{v}", fmt_value(value)).replace("{p}", fmt_value(round(value * 100, 2)))
            .replace("{c}", fmt_value(round(value / 100, 2))).replace("{d}", fmt_value(round(value * 10, 2)))
            .replace("{s}", fmt_value(round(shown, 2))))


def held_values(desc, lang):
    """The text with each signed number that ends an effect (+1, -20%, +0.3 s, before the text's end
    or the line break of the next effect) held to the word before it: a narrow card broke "Bullets per
    shot" from its "+1", which then stood alone on a line. A space before it turns into a no-break
    one, and so does the space between any number and its seconds ("3 s"). Japanese, which may break
    beside any of its letters, holds only the number that ends an effect's line, after a word joiner:
    a katakana word held to its number was too long for a card's line."""
    desc = re.sub(r"(?<=\d) (?=(?:s|秒)(?:$|[\s;,)]|\\n))", "\u00a0", desc)
    value = r"[+-][\d.]+(?:%|\u00a0?(?:s|초|秒))?"
    ends = r"(?:$|;|\\n)"
    if lang == "ja":
        return re.sub(r"(?<=\S)(?=" + value + ends + ")", "\u2060", desc)
    joiner = "\u2060" if lang == "zh-TW" else ""
    return re.sub(r"(?<=\S) (?=" + value + ends + ")", joiner + "\u00a0", desc)


def unit_of(card):
    return next(name for name, value, _, _ in UNITS if value == card["targetUnit"])


def texts_for(card):
    unit = unit_of(card)
    out = {}
    for li, lang in enumerate(LANGS):
        u = unit_name(unit, li)
        if card["cardType"] == SPAWN:
            title, desc = SPAWN_PHRASE[li]
            out[lang] = (title.replace("{u}", u), desc.replace("{u}", u).replace("{을}", object_particle(u)))
            continue
        joined = JOINED_PHRASES.get(tuple(card["effectTypes"]))
        if joined:
            desc = joined[li]
            for i, value in enumerate(card["effectValues"]):
                desc = desc.replace("{%d}" % i, fmt_value(value))
            desc = name_units(desc, li)
        else:
            lines = [effect_line(unit, effect, value, li)
                     for effect, value in zip(card["effectTypes"], card["effectValues"])]
            desc = name_units(EFFECT_BREAK.join(lines), li)
        desc = held_values(desc, lang)
        if card["cardType"] == PROMOTION:
            step = card["cardRank"] - 1
            title = f"{u} {PROMOTION_NUMERALS[step]}"
        elif card["cardID"] in CARD_TITLES:
            title = CARD_TITLES[card["cardID"]][li]
        elif card["cardID"] in RANKED_TITLES:
            title = RANKED_TITLES[card["cardID"]][li]
        else:
            first = card["effectTypes"][0]
            own = UNIT_TITLES.get((unit, first))
            title = own[li] if own else phrase(unit, first)[li][0]
            if card["cardType"] == COMBO and (unit, first) in PLAIN_LEADS:
                title = COMBO_TITLE[li].format(t=title)
        out[lang] = (title, desc)
    return out


# The titles of the cards that open with a unit's rank, by card id.
RANKED_TITLES = {card_id(unit, local): titles for unit in RANKED_CARDS
                 for local, _, _, _, _, titles in ranked_cards(unit)}


def check_ranked(cards):
    """Every unit has two rank-2 commons, a rank-2 chain that grows from one of them, and a rank-3
    chain whose parents are all cards of rank 2 or lower that are not the hero's hidden card: a duel
    season can grant each of them, and then the rank-3 chain stands on season cards."""
    by_id = {c["cardID"]: c for c in cards}

    def grantable(cid):
        card = by_id.get(cid)
        return (card is not None and card["cardType"] in (COMMON, CHAIN) and max(1, card["cardRank"]) <= 2
                and cid != 201114)

    for unit, value, _, _ in UNITS:
        own = [c for c in cards if c["targetUnit"] == value]
        commons = [c for c in own if c["cardType"] == COMMON and c["cardRank"] == 2 and c["cardID"] != 201114]
        chains = [c for c in own if c["cardType"] == CHAIN and c["cardRank"] == 2]
        tops = [c for c in own if c["cardType"] == CHAIN and c["cardRank"] == 3]
        assert len(commons) >= 2, unit
        assert any(set(c["parentCardIDs"]) <= {k["cardID"] for k in commons} for c in chains), unit
        assert tops and all(c["parentCardIDs"] and all(map(grantable, c["parentCardIDs"])) for c in tops), unit


# The (unit, first effect) of the cards that are not combos: a combo card that leads with one of
# them takes the word for a combo in its title (main() fills it).
PLAIN_LEADS = set()


FIXED_TEXTS = {
    "combine_info_title": ("{0}: combo cards", "{0}: 조합 카드", "{0}：コンボカード", "{0}：組合卡"),
    "unknown_unit": ("Unknown unit", "알 수 없는 유닛", "不明なユニット", "未知單位"),
    "card_select_claim": ("Earned", "획득", "獲得", "獲得"),
    "nothave": ("Not yet", "미획득", "未獲得", "未獲得"),
    "toast_leveln": ("Level {0} needed", "레벨 {0} 필요", "レベル{0}が必要", "需要等級 {0}"),
    "label_spawn": ("Deploy card", "배치 카드", "配置カード", "部署卡"),
    "label_normal": ("Upgrade card", "강화 카드", "強化カード", "強化卡"),
    "label_chain": ("Chain card", "연쇄 카드", "連鎖カード", "連鎖卡"),
    "label_promotion": ("Promotion card", "진급 카드", "昇格カード", "晉升卡"),
    "label_combo": ("Combo card", "조합 카드", "コンボカード", "組合卡"),
    "chain_title_branch": ("Branching chain", "분기 연쇄 카드", "分岐連鎖カード", "分支連鎖卡"),
    "chain_title_three_step": ("Three-step chain", "3단계 연쇄 카드", "3段階連鎖カード", "三階段連鎖卡"),
    "chain_title_merge": ("Branch and merge chain", "분기 합류 연쇄 카드", "分岐合流連鎖カード", "分支匯合連鎖卡"),
    "selected_cards_title": ("All chosen cards", "선택한 카드 전체", "選んだカード一覧", "已選卡牌一覽"),
    "combo_rank_now": ("Now", "현재", "現在", "目前"),
    "combo_rank_needed": ("Needs", "필요", "必要", "需要"),
    "selected_cards_none": ("No cards for this unit yet", "아직 이 유닛의 카드가 없습니다", "このユニットのカードはまだありません",
                            "此單位尚無卡牌"),
}


def write_texts(cards):
    blocks = ["# Card names and descriptions, and the texts of the card panels. Written by",
              "# assets/tables/cards/generate_tables.py: change it there.", ""]
    for key, values in FIXED_TEXTS.items():
        blocks.append(f"[{key}]")
        blocks += [f"{lang}: {text}" for lang, text in zip(LANGS, values)]
        blocks.append("")
    for card in cards:
        texts = texts_for(card)
        for kind, index in (("name", 0), ("desc", 1)):
            blocks.append(f"[card_{kind}_{card['cardID']}]")
            blocks += [f"{lang}: {texts[lang][index]}" for lang in LANGS]
            blocks.append("")
    TEXTS.write_text("\n".join(blocks))


# Elite offers: face-down rows by battle level, more cards later in the battle. At least one must be
# active, or lucky requests go round for ever. The two chances are percent of a draw from 0 to 100.
ELITE = [
    {"settingID": 1, "settingName": "elite_early", "settingDescription": "", "bonusSelectionChance": 10,
     "allCardsChance": 2, "adSelectionPerStage": 1, "cardChoiceCount": 2, "minLevel": 1, "maxLevel": 3,
     "isActive": True},
    {"settingID": 2, "settingName": "elite_rising", "settingDescription": "", "bonusSelectionChance": 12,
     "allCardsChance": 3, "adSelectionPerStage": 1, "cardChoiceCount": 3, "minLevel": 4, "maxLevel": 7,
     "isActive": True},
    {"settingID": 3, "settingName": "elite_mid", "settingDescription": "", "bonusSelectionChance": 15,
     "allCardsChance": 4, "adSelectionPerStage": 2, "cardChoiceCount": 4, "minLevel": 8, "maxLevel": 14,
     "isActive": True},
    {"settingID": 4, "settingName": "elite_late", "settingDescription": "", "bonusSelectionChance": 20,
     "allCardsChance": 5, "adSelectionPerStage": 2, "cardChoiceCount": 5, "minLevel": 15, "maxLevel": 20,
     "isActive": True},
]

# The first stages recommend the hero's cards first, then the early units.
PRIORITY = [{"unitId": UNIT[u][2], "priority": p} for p, u in enumerate(
    ["Marine", "Turret", "Archon", "DrFrost", "Marauder", "Vessel", "Dragoon", "Templer", "Carrier", "Ninja", "Thor",
     "AirMan"], start=1)]

# Per-stage unit weights: the first stage leans on the hero and the turret.
WEIGHT_SETTINGS = [
    {"stageID": 2001, "marine": 1.5, "turret": 1.5, "archon": 1, "drFrost": 1, "marauder": 1, "templer": 1,
     "dragoon": 1, "vessel": 1, "carrier": 1, "ninja": 1, "thor": 1, "airMan": 1},
    {"stageID": 2002, "marine": 1.2, "turret": 1.2, "archon": 1.2, "drFrost": 1, "marauder": 1, "templer": 1,
     "dragoon": 1, "vessel": 1, "carrier": 1, "ninja": 1, "thor": 1, "airMan": 1},
]


def main():
    cards = build_cards()
    ids = [c["cardID"] for c in cards]
    assert len(ids) == len(set(ids)), "card ids repeat"
    for required in (201111, 201114, 202001, 202111, 202112, 202113, 202121, 202132, 202221, 202231):
        assert required in ids, required
    for c in cards:
        for e in c["effectTypes"]:
            assert e in PHRASES, e
        # The unit's card list and the new-card popup show a lobby-level card under its rank.
        assert c["unitLevelLimit"] <= 1 or c["cardRank"] >= 1, c["cardID"]
    check_ranked(cards)
    PLAIN_LEADS.update((unit_of(c), c["effectTypes"][0]) for c in cards
                       if c["cardType"] != COMBO and c["effectTypes"])
    # No two cards share a title in any language: the player tells them apart by name.
    for lang in LANGS:
        titles = [texts_for(c)[lang][0] for c in cards]
        repeated = sorted({t for t in titles if titles.count(t) > 1})
        assert not repeated, f"card titles repeat in {lang}: {repeated}"
    (HERE / "CardData.json").write_text(json.dumps({"datas": cards}, indent=1, ensure_ascii=False) + "\n")
    (HERE / "EliteRewardData.json").write_text(json.dumps(ELITE, indent=1) + "\n")
    (HERE / "UnitPriority.json").write_text(json.dumps(PRIORITY, indent=1) + "\n")
    (HERE / "UnitWeightSetting.json").write_text(json.dumps(WEIGHT_SETTINGS, indent=1) + "\n")
    write_texts(cards)


if __name__ == "__main__":
    main()
