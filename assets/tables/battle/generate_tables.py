#!/usr/bin/env python3
"""Writes the battle's tables: stages, waves, enemies, Ark stages, extra rewards, dynamic balancing,
the duel stages, bunker kinds and effect rows.

Each table has one source here. The balance form ({"datas": [...]}) is what the local server
delivers and what the game packs as its fallback; the per-row files (enemies/, ark_stages/, ...)
are the packed rows of the same source. Run after changing the rules: python3 generate_tables.py

Rules the rows keep:
- level n needs the normal kills of wave n, so a stage has up to 20 waves;
- a snake is listed once per snake, with count 1; its chest bodies raise the level;
- every elite spawns in a wave the stage has; a split child names its parent;
- both coefficients are written (an absent one would be 0); an Ark stage's attack coefficient is 0.
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).parent

# ---- enemies ----

RACE_VOID, RACE_NATURE, RACE_MACHINE, RACE_ALIEN = 1, 2, 3, 4
NORMAL, ELITE, BOSS, SNAKE, PUNCHING_BAG, RAID_BOSS = 1, 2, 3, 4, 5, 6
MELEE, RANGED, SNAKE_ATTACK, BOSS_ATTACK = 2, 3, 1, 4
LINEAR, DIAGONAL, SNAKE_MOVE = 1, 2, 0
DEATH_SPAWN = 12


def enemy(enemy_id, kind, race, health, speed, damage=0.0, attack_range=0.0, delay=1.5, attack=MELEE,
          move=LINEAR, **extra):
    row = {
        "enemyID": enemy_id, "typeName": race, "enemyName": f"enemy_name_{enemy_id}",
        "enemyDescription": f"enemy_desc_{enemy_id}", "maxHealth": health, "enemyType": kind,
        "attackType": attack, "canSplit": False, "splitTargetID": 0, "splitParentID": 0, "canStealth": False,
        "stealthHealthThreshold": 0, "moveType": move, "skillType": 0, "moveSpeed": speed,
        "attackDamage": damage, "attackRange": attack_range, "attackDelay": delay,
        "enemyArg1": 0, "enemyArg2": 0, "enemyArg3": 0, "enemyArg4": 0, "enemyArg5": 0, "enemyArg6": 0,
        "attackSoundName": "", "deathSoundName": "", "snakeType": "", "splinePath": "",
    }
    row.update(extra)
    return row


ENEMIES = [
    enemy(1001, NORMAL, RACE_VOID, 60, 0.55, 8, 0.6),
    enemy(1002, NORMAL, RACE_NATURE, 40, 0.85, 6, 0.6, move=DIAGONAL),
    enemy(1003, NORMAL, RACE_MACHINE, 90, 0.45, 10, 2.8, attack=RANGED),
    enemy(1101, ELITE, RACE_MACHINE, 900, 0.35, 25, 0.8, enemyResist=["Human"], enemyResistRate=[20]),
    enemy(1201, NORMAL, RACE_ALIEN, 120, 0.4, 8, 0.6, canSplit=True, splitTargetID=1202),
    enemy(1202, NORMAL, RACE_ALIEN, 45, 0.6, 5, 0.6, splitParentID=1201),
    enemy(1301, NORMAL, RACE_VOID, 150, 0.35, 10, 0.6, skillType=DEATH_SPAWN, enemyArg1=1002, enemyArg2=1002),
    enemy(4001, SNAKE, RACE_VOID, 0, 0.9, attack=SNAKE_ATTACK, move=SNAKE_MOVE, snakeType="venom",
          splinePath="Normal_01"),
    enemy(4002, SNAKE, RACE_NATURE, 0, 1.0, attack=SNAKE_ATTACK, move=SNAKE_MOVE, snakeType="viper",
          splinePath="Center_01"),
    enemy(13201, BOSS, RACE_MACHINE, 6000, 0.3, 60, 3.5, 2.5, attack=BOSS_ATTACK),
    enemy(50101, RAID_BOSS, RACE_MACHINE, 100000000, 0, 120, 10, 4, attack=BOSS_ATTACK),
]

# ---- waves and stages ----

WAVES = {}


def wave(wave_id, groups, interval=1.0, delay=0.0, hp=1.0, atk=1.0):
    WAVES[wave_id] = {
        "waveID": wave_id, "enemyIDs": [g[0] for g in groups], "enemyCounts": [g[1] for g in groups],
        "spawnIntervals": [interval], "spawnDelays": delay, "waveHpCoefficients": hp, "waveAtkCoefficients": atk,
    }
    return wave_id


def normal_stage_waves(stage_id, index):
    """Twelve waves that grow: walkers, a splitter, a death-spawner and, from wave 3, one snake."""
    base = stage_id * 100
    ids = []
    for n in range(1, 13):
        size = 4 + n // 2 + index
        groups = [(1001, size)]
        if n % 2 == 0:
            groups.append((1002, 2 + n // 3))
        if n % 3 == 0:
            groups.append((1201, 2))
        if n % 4 == 0:
            groups.append((1301, 1))
        if n % 5 == 3:
            groups.append((4001 if index % 2 == 0 else 4002, 1))
        if n >= 8:
            groups.append((1003, 2 + index))
        hp = round(1.0 + 0.08 * (n - 1), 2)
        ids.append(wave(base + n, groups, interval=0.8 if n < 6 else 0.6, delay=0.5 if n == 1 else 0.0, hp=hp))
    return ids


def stage(stage_id, name, waves, hp=1.0, atk=1.0, elites=(), boss=(0, 0), attack_type=1, **extra):
    row = {
        "stageID": stage_id, "stageName": name, "stageHpCoefficient": hp, "stageAtkCoefficient": atk,
        "waveIDs": waves, "eliteEnemyIDs": [e[0] for e in elites], "eliteSpawnWaves": [e[1] for e in elites],
        "bossID": boss[0], "bossSpawnWave": boss[1], "enemyResist": [], "enemyResistRate": [],
        "clearEquipReward": 0, "equipDropAmount": 0, "clearChipReward": 0, "chipDorpAmount": 0,
        "minExpGain": 20, "minGoldGain": 100, "minKitGain": 1, "minBunkerUncommonGain": 0,
        "marineAttackType": attack_type, "backgroundSpritePath": "", "bgmPath": "game_bgm",
    }
    row.update(extra)
    return row


STAGES = []
for i in range(10):
    sid = 2001 + i
    waves = normal_stage_waves(sid, i)
    elites = [(1101, 6)] if i >= 1 else []
    boss = (13201, 12) if i >= 1 else (0, 0)
    attack = 2 if sid == 2003 else 1  # the third stage is fought from the middle
    STAGES.append(stage(sid, f"stage_name_{sid}", waves, hp=round(1 + 0.15 * i, 2), atk=round(1 + 0.1 * i, 2),
                        elites=elites, boss=boss, attack_type=attack,
                        enemyResist=["Machine"] if i >= 4 else [], enemyResistRate=[15] if i >= 4 else []))
for i in range(3):
    sid = 3001 + i
    STAGES.append(stage(sid, f"stage_name_{sid}", normal_stage_waves(sid, i + 3), hp=round(2 + 0.3 * i, 2),
                        atk=1.5, elites=[(1101, 4), (1101, 9)], boss=(13201, 12)))
for theme in range(5):
    sid = 4001 + 100 * theme
    STAGES.append(stage(sid, f"stage_name_{sid}", normal_stage_waves(sid, theme), hp=1.2, atk=1.1))
STAGES.append(stage(5001, "stage_name_5001", normal_stage_waves(5001, 1), hp=1.0, atk=1.0))
STAGES.append(stage(7001, "stage_name_7001", [wave(700101, [(1001, 6)])], boss=(13201, 1)))
STAGES.append(stage(9001, "stage_name_9001", [wave(900101, [(1001, 4)])], boss=(50101, 1)))

# ---- Ark, rewards, balancing ----

ARK = []
for i in range(5):
    sid = 6001 + i
    ids = [2001 * 100 + n for n in range(1, 6 + i)]
    ARK.append({"stageID": sid, "marineAttackType": 2 if i == 2 else 1, "stageHpCoefficient": round(1 + 0.2 * i, 2),
                "waveIDs": ids, "enemyScale": 1.0, "enemyCounts": [1] * len(ids),
                "spawnIntervals": [1.5] * len(ids), "rewardType1": 1, "rewardAmount1": 50 + 10 * i,
                "rewardType2": 2, "rewardAmount2": 5})

EXTRA = []
for i, sid in enumerate(range(2001, 2011)):
    EXTRA.append({"index": 2 * i + 1, "stageID": sid, "currencyType": 1, "isRandomReward": False,
                  **{f"level{n}Reward": 10 + 5 * i for n in range(1, 21)}})
    EXTRA.append({"index": 2 * i + 2, "stageID": sid, "currencyType": 14, "isRandomReward": False,
                  **{f"level{n}Reward": (2 if n % 5 == 0 else 0) for n in range(1, 21)}})
LUCKY_EXTRA = [{"index": 101, "stageID": 5001, "currencyType": 2, "isRandomReward": True,
                **{f"level{n}Reward": 3 for n in range(1, 21)}}]

# The first stages get easier for a player who keeps falling at the frontier.
BALANCING = [{"index": i + 1, "stageID": 2001 + i,
              **{f"tryValue{n}": round(max(0.7, 1 - 0.05 * (n - 1)), 2) for n in range(1, 11)}} for i in range(5)]

# ---- the duel stages ----

VANGUARD_STAGES, VANGUARD_WAVES = [], []
for i in range(30):
    sid = 8001 + i
    ids = []
    for n in range(1, 4):
        wid = sid * 10 + n
        VANGUARD_WAVES.append({"waveID": wid, "enemyIDs": [4001 if (i + n) % 2 else 4002], "enemyCounts": [1],
                               "spawnIntervals": [1.0], "spawnDelays": 0.0, "waveHpCoefficients": 1.0 + 0.1 * n,
                               "waveAtkCoefficients": 1.0})
        ids.append(wid)
    VANGUARD_STAGES.append({"stageID": sid, "waveIDs": ids, "name": f"stage_name_{sid}",
                            "scale": round(0.9 + 0.01 * (i % 10), 2), "hp": round(1 + 0.05 * i, 2)})

# ---- bunkers and effects ----

# The default bunker and one body per bunker skin (the skins' bunkerId).
BASES = [{"id": i, "baseName": f"bunker_name_{i}", "maxHealth": 3000, "detectionRange": 12,
          "prefabPath": f"Prefabs/Bunker/Base_{i}"} for i in range(1, 6)]

# Effect kinds with the template each plays; kinds share templates by their look.
EFFECT_LOOKS = {
    "Hit": ["MarineHitEffect", "MarinePenetration", "MarauderHitEffect", "TurretHitExplosion", "CarrierHitEffect", "TemplerHitEffect",
            "LaserVFX_Hit", "VFX_Terran_Boss_Hit_Normal", "VFX_Terran_Boss_Hit_Charge", "VFX_Frost_Hit",
            "VFX_Vessel_Hit", "VFX_Ninja_Hit", "VFX_Shuriken_Hit", "VFX_Thor_Hit", "MinionGhostHit"],
    "Burst": ["MarineExplosion", "MarauderMineExplosion", "VFX_Marauder_Explosion", "VFX_Turret_Fire_Explo",
              "FrostExplosion", "VFX_Frost_Ice_Explo", "VFX_ChainVFX_Hit_Explo", "VFX_Ninja_Explo",
              "VFX_Void_Common4_Explo", "VFX_Protoss_Common6_Explo", "VFX_Bunker_Wave"],
    "Death": ["TerranMonsterDie", "VoidMonsterDie", "ZergMonsterDie", "VFX_Protoss_Monster_Die",
              "VFX_Ice_Monster_Die", "VFX_Fire_Monster_Die", "VFX_Sea_Monster_Die", "VFX_Terran_Boss_Die",
              "VFX_Zerg_Boss_Die", "VFX_Void_Boss_Die", "VFX_Protoss_Boss_Die", "VFX_Fire_Boss_Die",
              "VFX_Ice_Boss_Die", "VFX_Bunker_Dissolve"],
    "Split": ["VFX_Split_Start", "VFX_Unit_Spawn", "VFX_Zerg_Boss_Spawn", "VFX_Protoss_Elite_Spawn"],
    "Shock": ["ParalysisDebuff", "VFX_Stun", "VulnerabilityDebuff", "VFX_Bunker_Skin_Skill_d"],
    "Frost": ["FreezeEffect", "FrostDisruptionDebuff", "BunkerFreeze", "IceDroneEffect"],
    "Heal": ["VFX_Unit_Upgrade", "MinionHeroBuff", "VFX_Immunity_Visual"],
    "Flash": ["MarineMuzzleFlash", "MarauderMuzzleFlash", "TurretMuzzleFlash", "InterceptorMuzzleFlash",
              "TurretIgnition", "MarineStimpackMuzzleFlash", "MarineCasing"],
}
EFFECT_IDS = {}
with open(HERE.parents[2] / "src/battle/flow/effects/effect_data.h") as header:
    text = header.read()
    body = text[text.index("CB_ENUM(EEffectType"):].split(")", 1)[0]
    for part in body.split(",")[2:]:
        name, value = part.strip().split(" = ")
        EFFECT_IDS[name] = int(value)
DEBUFFS = {"ParalysisDebuff", "VulnerabilityDebuff", "FreezeEffect", "FrostDisruptionDebuff"}
EFFECTS = []
for look, kinds in EFFECT_LOOKS.items():
    for kind in kinds:
        duration = -1 if kind in DEBUFFS else 0
        EFFECTS.append({"effectID": EFFECT_IDS[kind], "optimizationSetting": look in ("Flash", "Hit"),
                        "effectName": kind, "effectType": kind, "templatePath": f"Prefabs/Effects/{look}",
                        "preDelay": 0, "duration": duration, "postDelay": 0,
                        "scale": {"x": 1, "y": 1, "z": 1}, "sortingLayer": "", "poolInitialSize": 4,
                        "poolMaxSize": 24 if look in ("Hit", "Flash") else 12})


def write_table(name, rows):
    (HERE / f"{name}.json").write_text(json.dumps({"datas": rows}, indent=1, ensure_ascii=False) + "\n")


def write_rows(folder, rows, key):
    path = HERE / folder
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir()
    for row in rows:
        (path / f"{row[key]}.json").write_text(json.dumps(row, ensure_ascii=False) + "\n")


def main():
    write_table("StageData", STAGES)
    write_table("WaveData", sorted(WAVES.values(), key=lambda w: w["waveID"]))
    write_rows("waves", sorted(WAVES.values(), key=lambda w: w["waveID"]), "waveID")
    write_table("EnemyData", [{**e, "enemyResist": e.get("enemyResist", []),
                               "enemyResistRate": e.get("enemyResistRate", [])} for e in ENEMIES])
    write_rows("enemies", ENEMIES, "enemyID")
    write_table("ArkStageData", ARK)
    write_rows("ark_stages", ARK, "stageID")
    write_table("StageExtraRewardData", EXTRA)
    write_rows("extra_rewards", EXTRA + LUCKY_EXTRA, "index")
    write_table("DynamicBalancingData", BALANCING)
    (HERE / "VanguardStageData.json").write_text(json.dumps(
        {"datas": [{"stageID": s["stageID"], "waveIDs": s["waveIDs"]} for s in VANGUARD_STAGES]}, indent=1) + "\n")
    write_table("VanguardWaveData", VANGUARD_WAVES)
    write_rows("vanguard_stages", [{"stageID": s["stageID"], "stageName": s["name"], "enemyScale": s["scale"],
                                    "stageHpCoefficient": s["hp"], "stageAtkCoefficient": 1.0,
                                    "marineAttackType": "Normal", "waveIDs": s["waveIDs"], "enemyResist": [],
                                    "enemyResistRate": []} for s in VANGUARD_STAGES], "stageID")
    write_rows("bases", BASES, "id")
    write_rows("effects", EFFECTS, "effectID")


if __name__ == "__main__":
    main()
