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
import sys
from dataclasses import dataclass

sys.dont_write_bytecode = True  # the plan beside this file is read, not cached into the assets
import campaign  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
ENEMY_TABLES = HERE.parent / "enemies"

# ---- enemies ----

RACE_VOID, RACE_NATURE, RACE_MACHINE, RACE_ALIEN, RACE_ICE = 1, 2, 3, 4, 5
NORMAL, ELITE, BOSS, SNAKE, PUNCHING_BAG, RAID_BOSS = 1, 2, 3, 4, 5, 6
SNAKE_ATTACK, MELEE, RANGED, BOSS_ATTACK, SUICIDE, DUAL_MELEE, LASER, PUNCH_KING = 1, 2, 3, 4, 5, 6, 7, 8
LINEAR, DIAGONAL, SNAKE_MOVE = 1, 2, 0
(SHIELD_GUARD, EVASION_FIELD, STEALTH_FIELD, DAMAGE_IMMUNITY, DAMAGE_REDUCTION, FROST_ATTACK, SUMMON_MINIONS,
 TELEPORT_SHIELD, PROJECTILE_DESTRUCTION, SPEED_FIELD, ENEMY_ABSORPTION, DEATH_SPAWN, RUSH_ATTACK,
 DEATH_TRANSFORM, REWIND, GLIDE, AMBUSH) = range(1, 18)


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
    enemy(1101, ELITE, RACE_MACHINE, 900, 0.35, 25, 0.8, enemyResist=["Human"], enemyResistRate=[0.2]),
    enemy(1201, NORMAL, RACE_ALIEN, 120, 0.4, 8, 0.6, canSplit=True, splitTargetID=1202),
    enemy(1202, NORMAL, RACE_ALIEN, 45, 0.6, 5, 0.6, splitParentID=1201),
    enemy(1301, NORMAL, RACE_VOID, 150, 0.35, 10, 0.6, skillType=DEATH_SPAWN, enemyArg1=1002, enemyArg2=1002),
    # The short viper of the duel rounds: four bodies.
    enemy(4002, SNAKE, RACE_NATURE, 0, 1.0, attack=SNAKE_ATTACK, move=SNAKE_MOVE, snakeType="viper",
          splinePath="Normal_01"),
    enemy(13201, BOSS, RACE_MACHINE, 6000, 1.2, 60, 3.5, 2.5, attack=BOSS_ATTACK, enemyArg1=70, enemyArg2=30,
          enemyArg3=90, enemyArg4=3),
    enemy(50101, RAID_BOSS, RACE_MACHINE, 100000000, 0, 120, 10, 4, attack=BOSS_ATTACK),
    # Walkers of the other attack kinds. A laser's tick, ramp and growth are enemyArg1-3.
    enemy(1004, NORMAL, RACE_NATURE, 70, 0.7, 40, 0.5, attack=SUICIDE),
    enemy(1005, NORMAL, RACE_ALIEN, 110, 0.45, 7, 0.6, 1.8, attack=DUAL_MELEE),
    enemy(1006, NORMAL, RACE_MACHINE, 100, 0.4, 4, 3.2, attack=LASER, enemyArg1=0.5, enemyArg2=2, enemyArg3=15),
    # Stealth: hides below a health fraction, or from the start with a threshold of 1.
    enemy(1501, NORMAL, RACE_VOID, 120, 0.5, 8, 0.6, canStealth=True, stealthHealthThreshold=0.6),
    enemy(1502, NORMAL, RACE_VOID, 90, 0.5, 8, 0.6, canStealth=True, stealthHealthThreshold=1),
    # One walker per skill; the arguments are the skill's own (seconds, percent, units or ids).
    enemy(1601, NORMAL, RACE_MACHINE, 160, 0.4, 9, 0.6, skillType=SHIELD_GUARD, enemyArg1=2),
    enemy(1602, NORMAL, RACE_NATURE, 700, 0.35, 15, 0.7, skillType=EVASION_FIELD, enemyArg1=35, enemyArg2=4,
          enemyArg3=9, enemyArg4=2),
    enemy(1603, NORMAL, RACE_VOID, 700, 0.35, 15, 0.7, skillType=STEALTH_FIELD, enemyArg1=3, enemyArg2=4,
          enemyArg3=2),
    enemy(1604, NORMAL, RACE_MACHINE, 120, 0.45, 8, 0.6, skillType=DAMAGE_IMMUNITY),
    enemy(1605, NORMAL, RACE_MACHINE, 150, 0.4, 9, 0.6, skillType=DAMAGE_REDUCTION, enemyArg1=60, enemyArg2=2,
          enemyArg3=6),
    enemy(1606, NORMAL, RACE_ICE, 110, 0.45, 8, 0.6, skillType=FROST_ATTACK, enemyArg1=30, enemyArg2=20,
          enemyArg3=1.5),
    enemy(1607, NORMAL, RACE_ALIEN, 800, 0.3, 14, 0.7, skillType=SUMMON_MINIONS, enemyArg1=5, enemyArg2=7),
    enemy(1608, NORMAL, RACE_ALIEN, 140, 0.45, 8, 0.6, skillType=TELEPORT_SHIELD, enemyArg1=30, enemyArg2=3),
    enemy(1609, NORMAL, RACE_MACHINE, 130, 0.4, 8, 0.6, skillType=PROJECTILE_DESTRUCTION, enemyArg1=1.5),
    enemy(1610, NORMAL, RACE_NATURE, 700, 0.35, 14, 0.7, skillType=SPEED_FIELD, enemyArg1=4, enemyArg2=3,
          enemyArg3=2.2, enemyArg4=60),
    enemy(1611, NORMAL, RACE_NATURE, 130, 0.45, 9, 0.6, skillType=ENEMY_ABSORPTION, enemyArg1=1.5),
    enemy(1612, NORMAL, RACE_VOID, 150, 0.35, 10, 0.6, skillType=DEATH_SPAWN, enemyArg1=1001, enemyArg2=1001,
          enemyArg3=1002),
    enemy(1613, NORMAL, RACE_ALIEN, 120, 0.6, 12, 0.6, skillType=RUSH_ATTACK, enemyArg1=0.8, enemyArg2=150),
    enemy(1614, NORMAL, RACE_MACHINE, 110, 0.45, 10, 0.6, skillType=DEATH_TRANSFORM, enemyArg1=1.2,
          enemyArg2=50, enemyArg3=4, enemyArg4=80, enemyArg5=0.9),
    enemy(1615, NORMAL, RACE_ICE, 140, 0.45, 8, 0.6, skillType=REWIND, enemyArg1=25, enemyArg2=2),
    enemy(1616, NORMAL, RACE_NATURE, 120, 0.4, 8, 0.6, skillType=GLIDE, enemyArg1=50, enemyArg2=120,
          moveType=DIAGONAL),
    enemy(1617, NORMAL, RACE_VOID, 110, 0.5, 9, 0.6, skillType=AMBUSH, enemyArg1=2.5, enemyArg2=3),
    # The bosses' own minions and the summoners' pick.
    enemy(11001, NORMAL, RACE_VOID, 70, 0.6, 8, 0.6),
    enemy(11002, NORMAL, RACE_VOID, 55, 0.5, 6, 2.6, attack=RANGED),
    enemy(12003, NORMAL, RACE_NATURE, 45, 0.85, 5, 0.6),
    enemy(15202, NORMAL, RACE_MACHINE, 90, 0.55, 10, 0.6),
    enemy(14001, NORMAL, RACE_ALIEN, 40, 0.7, 5, 0.6),
    enemy(14002, NORMAL, RACE_ALIEN, 50, 0.6, 6, 0.6, move=DIAGONAL),
    enemy(14003, NORMAL, RACE_ALIEN, 45, 0.55, 5, 2.4, attack=RANGED),
    enemy(14004, NORMAL, RACE_ALIEN, 35, 0.8, 30, 0.5, attack=SUICIDE),
    # The first to fourth bosses; each one's template picks its controller.
    enemy(13101, BOSS, RACE_VOID, 4500, 0.25, 45, 0.9, 2.0, enemyArg1=3, enemyArg2=2, enemyArg3=1.5),
    enemy(13102, BOSS, RACE_NATURE, 5000, 0.6, 0, 0, 3.0, enemyArg1=3, enemyArg2=8, enemyArg3=0.8,
          enemyArg4=20, enemyArg5=2, enemyArg6=4),
    enemy(13103, BOSS, RACE_ALIEN, 5500, 0, 35, 0, 4.0),
    enemy(13104, BOSS, RACE_MACHINE, 6000, 0, 30, 0, 2.5, enemyArg1=45, enemyArg2=4, enemyArg3=50,
          enemyArg4=6),
    # The punch king: counts its punches and lands a heavy blow every enemyArg1-th; enrages after
    # enemyArg3 seconds.
    enemy(13501, PUNCHING_BAG, RACE_MACHINE, 100000000, 0.2, 30, 1.0, 1.2, attack=PUNCH_KING, enemyArg1=5,
          enemyArg2=150, enemyArg3=90),
]

# The punch king's five bosses of the day, one a stage of 7001-7005: each shrugs off its own
# debuffs (ignite 1, vulnerable 2, paralysis 3, slow 4, freeze 5, wounded 7); the fourth enrages
# at 45 s instead of the mode's 60.
PUNCH_KING_BOSSES = [
    (11401, RACE_VOID, [3, 5]),
    (12401, RACE_NATURE, [1, 4]),
    (13401, RACE_MACHINE, [2, 7]),
    (14401, RACE_ALIEN, [3, 4, 5]),
    (15401, RACE_ICE, [1, 2]),
]
for boss_id, race, immune in PUNCH_KING_BOSSES:
    ENEMIES.append(enemy(boss_id, PUNCHING_BAG, race, 100000000, 0.2, 30, 1.0, 1.2, attack=PUNCH_KING,
                         enemyArg1=5, enemyArg2=150, enemyArg3=45 if boss_id == 14401 else 0,
                         immunDebuffTypes=immune))

SHORT_VIPER = 4002


def family_snake(family, path):
    """The snake of a family on one road; every road of a family shares its name and body table."""
    info = campaign.FAMILIES[family]
    return enemy(campaign.snake_id(family, path), SNAKE, info.race, 0, info.speed, attack=SNAKE_ATTACK,
                 move=SNAKE_MOVE, snakeType=family, splinePath=path, enemyName=f"snake_name_{family}",
                 enemyDescription=f"snake_desc_{family}")


ENEMIES += [family_snake(f, p) for f in campaign.FAMILIES for p in campaign.PATHS]
ENEMIES += [{**family_snake("venom", p), "enemyID": campaign.early_snake_id(p)} for p in campaign.PATHS]
ENEMIES += [{**family_snake("venom", p), "enemyID": campaign.closing_snake_id(p)} for p in campaign.PATHS]

# ---- snake bodies and roads ----

# The venom snake's bodies as the tutorial was made for: its sixth chest is the scripted epic chest
# and its ninth the roulette chest.
VENOM_BODIES = {
    "SnakeBodyType": [0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1,
                      0, 0, 1, 0, 0],
    "BodyHP": [92, 120, 150, 180, 210, 240, 270, 300, 330, 360, 390, 412, 440, 470, 507, 540, 570, 602, 640, 680, 697,
               720, 760, 792, 830, 860, 887, 920, 950, 982, 1020, 1077, 1120, 1172, 1220, 1267],
}
SHORT_VIPER_BODIES = {"SnakeBodyType": [0, 1, 0, 0], "BodyHP": [60, 80, 100, 120]}


def family_bodies(family, path):
    """Health rising from the head to the tail, with a chest every few bodies; a short road's snake
    has fewer bodies over the same rise."""
    if family == "venom":
        return VENOM_BODIES
    info = campaign.FAMILIES[family]
    bodies = round(info.bodies * campaign.SHORT_ROAD_BODY_SHARE) if path in campaign.SHORT_ROADS else info.bodies
    step = (info.last_hp - info.first_hp) / (bodies - 1)
    return {"SnakeBodyType": [1 if i % info.chest_every == info.chest_every - 1 else 0 for i in range(bodies)],
            "BodyHP": [int(round(info.first_hp + step * i)) for i in range(bodies)]}


def early_venom_bodies():
    """The tutorial's venom snake with a chest only every EARLY_CHEST_EVERY bodies."""
    every = campaign.EARLY_CHEST_EVERY
    return {"SnakeBodyType": [1 if i % every == every - 1 else 0 for i in range(len(VENOM_BODIES["BodyHP"]))],
            "BodyHP": list(VENOM_BODIES["BodyHP"])}


def closing_venom_bodies():
    """The short venom snake that closes a stage: the venom's rise of health over fewer bodies."""
    health = VENOM_BODIES["BodyHP"]
    bodies = campaign.CLOSING_SNAKE_BODIES
    step = (health[-1] - health[0]) / (bodies - 1)
    return {"SnakeBodyType": [0] * (bodies - 1) + [1],
            "BodyHP": [int(round(health[0] + step * i)) for i in range(bodies)]}


SNAKE_BODIES = {SHORT_VIPER: SHORT_VIPER_BODIES}
SNAKE_BODIES.update({campaign.early_snake_id(p): early_venom_bodies() for p in campaign.PATHS})
SNAKE_BODIES.update({campaign.closing_snake_id(p): closing_venom_bodies() for p in campaign.PATHS})
for family_name in campaign.FAMILIES:
    for path_name in campaign.PATHS:
        SNAKE_BODIES[campaign.snake_id(family_name, path_name)] = family_bodies(family_name, path_name)

# ---- waves and stages ----

WAVES = {}


def wave(wave_id, groups, interval=1.0, delay=0.0, hp=1.0, atk=1.0):
    WAVES[wave_id] = {
        "waveID": wave_id, "enemyIDs": [g[0] for g in groups], "enemyCounts": [g[1] for g in groups],
        "spawnIntervals": [interval], "spawnDelays": delay, "waveHpCoefficients": hp, "waveAtkCoefficients": atk,
    }
    return wave_id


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


# How the hero attacks, in a stage's row (campaign.CENTER_ATTACK is how hard its enemies strike).
NORMAL_ATTACK_TYPE, CENTER_ATTACK_TYPE = 1, 2
FIRST_NORMAL_STAGE, FIRST_ELITE_STAGE = 2001, 3001
WAVES_PER_STAGE = 12
# The waves that bring a snake: the first (its family's snake leads the stage, and the lobby shows
# it), and, from the sixth stage on, one more halfway.
SECOND_SNAKE_WAVE, SECOND_SNAKE_FROM = 8, 5
# On the first landscape's bottom roads a short snake comes instead within the last wave, before its
# last walkers, from the tutorial's stage on: "Snake destroyed" reads 100 % as the fight ends. With one snake in
# the first wave, the walkers of the last waves kept coming for half a minute to more than a minute
# after it, bringing offers all the while; in a wave of its own after them, it crawled in alone
# for a minute, with an empty road and no offer.
# The walkers every stage has; everything else is brought in by the ladder.
PLAIN_WALKERS = (1001, 1002)
# Waves in which the stage's featured walker comes, and those in which earlier kinds come back.
FEATURE_WAVES = (2, 4, 6, 9, 11)


@dataclass
class StagePlan:
    """What one ladder stage holds, worked out from the introductions up to it."""
    landscape: campaign.Landscape
    path: str
    center: bool
    feature: int            # the walker in the spotlight, 0 for none
    roster: list            # every other special walker met so far, oldest first
    bosses: list            # the bosses met so far, oldest first
    boss: int
    elite: bool
    partner: str            # the family of the second snake
    index: int


def plan_ladder():
    """One plan per normal stage, in ladder order."""
    plans, walkers, bosses = [], [], []
    elite = pair = False
    landscape_path = "Normal_01"
    for k, (kind, value) in enumerate(campaign.INTRODUCTIONS):
        landscape = campaign.LANDSCAPES[k // campaign.STAGES_PER_LANDSCAPE]
        feature, boss, center, path = 0, 0, False, landscape_path
        if kind == "landscape":
            landscape_path = path = value
        elif kind == "path":
            landscape_path = path = value
        elif kind == "center":
            center, path = True, value
        elif kind == "walker" and value not in PLAIN_WALKERS:
            if value not in walkers:
                walkers.append(value)
            feature = value
        elif kind == "boss":
            if value not in bosses:
                bosses.append(value)
            boss = value
        elif kind == "spotlight":
            feature = value
        elif kind == "elite":
            elite = True
        elif kind == "pair":
            pair = True
        # Once met, the fight from the middle comes back in the eighth stage of every landscape.
        if not center and k > 2 and k % campaign.STAGES_PER_LANDSCAPE == 7:
            center = True
            path = campaign.CENTER_PATHS[(k // campaign.STAGES_PER_LANDSCAPE) % len(campaign.CENTER_PATHS)]
        if not feature and walkers:
            # A stage that brings no walker puts one met before in the spotlight.
            feature = walkers[(k * 7) % len(walkers)]
        if not boss and bosses:
            # The last stage of a landscape meets the latest boss; the others take them in turn.
            last = k % campaign.STAGES_PER_LANDSCAPE == campaign.STAGES_PER_LANDSCAPE - 1
            boss = bosses[-1] if last else bosses[k % len(bosses)]
        partner = landscape.family
        if pair and (kind == "pair" or k % 3 == 0):
            earlier = [l.family for l in campaign.LANDSCAPES[:k // campaign.STAGES_PER_LANDSCAPE]]
            partner = earlier[k % len(earlier)]
        assert kind != "spotlight" or value in walkers, f"stage {k} puts {value} in the spotlight before it is met"
        plans.append(StagePlan(landscape, path, center, feature, [w for w in walkers if w != feature],
                               list(bosses), boss, elite, partner, k))
    return plans


def ladder_wave_groups(plan, level):
    """The groups, health, interval and delay of each of a ladder stage's twelve waves."""
    lead = early_snake(plan.landscape.family, plan.path, level)
    second = early_snake(plan.partner, plan.path, level)
    waves = []
    for n in range(1, WAVES_PER_STAGE + 1):
        groups = [(lead, 1)] if n == 1 else []
        groups.append((1001, 5 + n // 2 + campaign.walker_growth(level)))
        if n % 2 == 0:
            groups.append((1002, 2 + n // 3))
        if n == SECOND_SNAKE_WAVE and level >= SECOND_SNAKE_FROM and not closes_with_a_snake(plan, level):
            groups.append((second, 1))
        if plan.feature and n in FEATURE_WAVES:
            groups.append((plan.feature, 1 + n // 6 + level // 20 - campaign.SPOTLIGHT_FEWER.get(level, 0)))
        if plan.roster and n % 3 == 0:
            groups.append((plan.roster[(level * 3 + n) % len(plan.roster)], 1 + n // 6))
        if len(plan.roster) > 4 and n % 3 == 1 and n > 1:
            groups.append((plan.roster[(level * 5 + n) % len(plan.roster)], 1 + level // 25))
        hp = round(1.0 + 0.08 * (n - 1), 2)
        interval = campaign.SPAWN_INTERVAL_EARLY if n <= campaign.SPAWN_EARLY_WAVES else campaign.SPAWN_INTERVAL_LATE
        if level < campaign.EARLY_STAGES:
            interval = round(interval * campaign.EARLY_SPAWN_SPACING, 2)
        waves.append((groups, hp, interval, 0.5 if n == 1 else 0.0))
    return waves


def closes_with_a_snake(plan, level):
    """Whether the stage ends on a snake of its own: the first landscape's stages
    on the bottom roads, whose lead snake falls long before the last walkers have come."""
    return level < campaign.EARLY_STAGES and not plan.center




def early_snake(family, path, level):
    """A stage's snake of that family on that road: on the first landscape's stages after the
    tutorial's, a venom snake with fewer chests."""
    if family == "venom" and 0 < level < campaign.EARLY_STAGES:
        return campaign.early_snake_id(path)
    return campaign.snake_id(family, path)


def wave_runs(level):
    """The ladder's wave numbers (from 1) that each of a stage's waves holds: one each, or on the
    first landscape the first wave alone and then every EARLY_WAVE_JOIN together."""
    numbers = list(range(1, WAVES_PER_STAGE + 1))
    if level >= campaign.EARLY_STAGES:
        return [[n] for n in numbers]
    join = campaign.EARLY_WAVE_JOIN
    return [numbers[:1]] + [numbers[i:i + join] for i in range(1, len(numbers), join)]


def joined_wave_number(n, level):
    """The wave of a stage that holds the ladder's n-th wave (both from 1)."""
    return next(i for i, run in enumerate(wave_runs(level), 1) if n in run)


def ladder_waves(stage_id, plan, level):
    """The waves of one ladder stage; level is its place on the curve (0 for the first stage). A run
    of the ladder's waves joined into one spawns their groups one after another, at the first
    one's pace and the run's mean health."""
    waves = ladder_wave_groups(plan, level)
    runs = wave_runs(level)
    ids = []
    for run in runs:
        joined = [waves[n - 1] for n in run]
        groups = [g for groups, _, _, _ in joined for g in groups]
        if run is runs[-1] and closes_with_a_snake(plan, level):
            # Before the last ladder wave's walkers, which it outlives.
            groups.insert(len(groups) - len(joined[-1][0]), (campaign.closing_snake_id(plan.path), 1))
        hp = round(sum(w[1] for w in joined) / len(joined), 2)
        ids.append(wave(stage_id * 100 + len(ids) + 1, groups, interval=joined[0][2], delay=joined[0][3], hp=hp))
    return ids


# How the enemies of each normal stage take the races' attacks: fractions, a resistance above 0 and a
# weakness below (0.15 is 15 % less damage). The first landscape keeps to its first ten stages'
# rules; every later one has its own.
FIRST_LANDSCAPE_RESISTS = [([], [])] * 4 + [(["Machine"], [0.15])] * 2 + [(["Machine", "Nature"], [0.15, -0.2])] * 4
LANDSCAPE_RESISTS = {
    "night": FIRST_LANDSCAPE_RESISTS[-1],
    "moss": (["Machine", "Human"], [0.15, -0.1]),
    "dune": (["Nature", "Alien"], [0.2, -0.15]),
    "ember": (["Human", "Ancient"], [0.2, -0.2]),
    "reef": (["Alien", "Machine"], [0.2, -0.15]),
    "frost": (["Human", "Nature", "Machine"], [0.2, 0.15, -0.2]),
}


def stage_resists(k, landscape):
    if k < len(FIRST_LANDSCAPE_RESISTS):
        return FIRST_LANDSCAPE_RESISTS[k]
    return LANDSCAPE_RESISTS[landscape.key]


# A cleared normal or elite stage drops one random equipment box (the currency values of
# RandomEquipment0_1.. to RandomEquipment5_13): the first ten stages one each from the first, then
# the ladder climbs the boxes by tier and by chance of the rarest, reaching the best at the end.
EQUIPMENT_BOXES = list(range(171, 219)) + [1006, 1007, 1111, 1112, 1113]
FIRST_STAGES_ONE_BOX_EACH = 10
# An elite stage drops the box of the normal stage beside it, this many places better.
ELITE_BOX_LEAD = 2


def equipment_box_index(k):
    if k < FIRST_STAGES_ONE_BOX_EACH:
        return k
    rest = len(EQUIPMENT_BOXES) - 1 - FIRST_STAGES_ONE_BOX_EACH
    return FIRST_STAGES_ONE_BOX_EACH + round((k - FIRST_STAGES_ONE_BOX_EACH) * rest /
                                             (campaign.NORMAL_COUNT - 1 - FIRST_STAGES_ONE_BOX_EACH))


def chip_box(n):
    """RandomChip0_n as a currency value: the first three, then the run after the rarity boxes."""
    return 40 + n if n <= 3 else 47 + n


# Each normal and elite stage names a random chip box: the idle and fast patrols pay chips of the
# highest cleared stage in it. A cleared stage itself drops none (chipDorpAmount 0).
LAST_CHIP_BOX, FIRST_ELITE_CHIP_BOX = 73, 11


def elite_partner(j):
    """The normal stage an elite stage stands beside."""
    return min(campaign.NORMAL_COUNT - 1, 2 * j + campaign.ELITE_OFFSET)


def ladder_strength(k, plan):
    """The health and attack of normal stage k, before rounding: the fight from the middle's enemies
    come softer. An elite stage takes its partner's, ELITE_STRENGTH times."""
    center = plan.center
    return (campaign.stage_health(k) * (campaign.CENTER_HEALTH if center else 1),
            campaign.stage_attack(k) * (campaign.CENTER_ATTACK if center else 1))


def family_snake_ids():
    return sorted({campaign.snake_id(f, p) for f in campaign.FAMILIES for p in campaign.PATHS})


PLANS = plan_ladder()
STAGES = []
for k, plan in enumerate(PLANS):
    sid = FIRST_NORMAL_STAGE + k
    resist = stage_resists(k, plan.landscape)
    elites = ([(1101, joined_wave_number(6, k))] + ([(1101, 10)] if k >= 20 else [])) if plan.elite else []
    health, attack = ladder_strength(k, plan)
    STAGES.append(stage(sid, f"stage_name_{sid}", ladder_waves(sid, plan, k), hp=round(health, 2),
                        atk=round(attack, 2), elites=elites,
                        boss=(plan.boss, joined_wave_number(WAVES_PER_STAGE, k)) if plan.boss else (0, 0),
                        attack_type=CENTER_ATTACK_TYPE if plan.center else NORMAL_ATTACK_TYPE,
                        enemyResist=resist[0], enemyResistRate=resist[1],
                        clearEquipReward=EQUIPMENT_BOXES[equipment_box_index(k)], equipDropAmount=1,
                        clearChipReward=chip_box(k + 1), minExpGain=campaign.stage_exp(k),
                        minGoldGain=campaign.stage_gold(k), minKitGain=campaign.stage_kits(k),
                        minBunkerUncommonGain=campaign.stage_bunker_material(k),
                        backgroundSpritePath=f"Sprites/Battle/field_{plan.landscape.key}"))


def lead_snake(snake_id, look, made={}):
    """The snake of `snake_id` in another look: its row and bodies under an id of their own, made
    once for each snake and look."""
    if (snake_id, look) not in made:
        lead_id = campaign.LEAD_SNAKE_BASE + len(made)
        row = next(e for e in ENEMIES if e["enemyID"] == snake_id)
        ENEMIES.append({**row, "enemyID": lead_id, "snakeType": look})
        SNAKE_BODIES[lead_id] = SNAKE_BODIES[snake_id]
        made[(snake_id, look)] = lead_id
    return made[(snake_id, look)]


# Each normal stage's first snake wears the stage's look (campaign.lead_look); its elite stage,
# which fights the same waves, shows it in armour.
for k, row in enumerate(STAGES):
    first = WAVES[row["waveIDs"][0]]["enemyIDs"]
    family = next(e for e in ENEMIES if e["enemyID"] == first[0])["snakeType"]
    look = campaign.lead_look(family, k)
    if look != family:
        first[0] = lead_snake(first[0], look)
# An elite stage fights the waves of the normal stage beside it, in that stage's landscape, harder
# and with the armoured snakes, two elites and the latest boss met.
for j in range(campaign.ELITE_COUNT):
    sid = FIRST_ELITE_STAGE + j
    k = elite_partner(j)
    plan, partner = PLANS[k], STAGES[k]
    health, attack = ladder_strength(k, plan)
    STAGES.append(stage(sid, f"stage_name_{sid}", list(partner["waveIDs"]),
                        hp=round(health * campaign.ELITE_STRENGTH, 2),
                        atk=round(attack * campaign.ELITE_STRENGTH, 2),
                        elites=[(1101, joined_wave_number(4, k)), (1101, joined_wave_number(9, k))],
                        boss=(plan.bosses[-1], joined_wave_number(WAVES_PER_STAGE, k)),
                        attack_type=partner["marineAttackType"], enemyResist=partner["enemyResist"],
                        enemyResistRate=partner["enemyResistRate"],
                        clearEquipReward=EQUIPMENT_BOXES[min(len(EQUIPMENT_BOXES) - 1,
                                                             equipment_box_index(k) + ELITE_BOX_LEAD)],
                        equipDropAmount=1, clearChipReward=chip_box(min(LAST_CHIP_BOX, FIRST_ELITE_CHIP_BOX + 2 * j)),
                        minExpGain=round(campaign.stage_exp(k) * campaign.ELITE_STRENGTH),
                        minGoldGain=int(round(campaign.stage_gold(k) * campaign.ELITE_STRENGTH, -1)),
                        minKitGain=campaign.stage_kits(k) + 1,
                        minBunkerUncommonGain=round(campaign.stage_bunker_material(k) * campaign.ELITE_STRENGTH),
                        backgroundSpritePath=partner["backgroundSpritePath"]))


# The dungeons' stages: twelve waves that grow, with a splitter, a death-spawner and two snakes.
# The horde stages each bring one family, in the horde's own armour.
SPECIAL_WALKERS = [1004, 1005, 1006, 1501, 1502] + list(range(1601, 1618))
HORDE_FAMILIES = ["ember", "frost", "viper", "tide", "stone"]


def dungeon_stage_waves(stage_id, index, snake, base=None):
    base = stage_id * 100 if base is None else base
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
            groups.append((snake, 1))
        if n >= 8:
            groups.append((1003, 2 + index))
        if index >= 1 and n % 2 == 0:
            groups.append((SPECIAL_WALKERS[(index * 5 + n // 2) % len(SPECIAL_WALKERS)], 1 + n // 6))
        hp = round(1.0 + 0.08 * (n - 1), 2)
        ids.append(wave(base + n, groups, interval=0.8 if n < 6 else 0.6, delay=0.5 if n == 1 else 0.0, hp=hp))
    return ids


# The first horde stage stays for the records that name it; the live themes 41 to 45 each climb
# three difficulties, each a fifth tougher than the one before.
STAGES.append(stage(4001, "stage_name_4001", dungeon_stage_waves(4001, 0, campaign.snake_id("ember", "Normal_01")),
                    hp=1.2, atk=1.1))
HORDE_THEMES = {41: "frost", 42: "viper", 43: "tide", 44: "stone", 45: "ember"}
HORDE_DIFFICULTIES = 3
for theme, family in HORDE_THEMES.items():
    for difficulty in range(HORDE_DIFFICULTIES):
        sid = theme * 100 + 1 + difficulty
        STAGES.append(stage(sid, f"stage_name_{sid}",
                            dungeon_stage_waves(sid, min(theme - 41 + difficulty, 4), campaign.snake_id(family, "Normal_01")),
                            hp=round(1.2 * (1 + 0.2 * difficulty), 2), atk=round(1.1 * (1 + 0.15 * difficulty), 2)))
# The lucky dungeon's ladder: twelve stages, each guarded by a boss of the campaign (two share
# theirs, one has none), paying more the higher it lies; some drop gear and chips on a clear. The
# fourth's drop is gold, which a clear's drop never pays. A clear pays gold beside its gems: the
# first stage some 4,000, where a campaign battle pays some 8,400 at the dungeon's opening level
# (at 300 a ticket and ten stamina bought a twentieth of that).
LUCKY_STAGE_COUNT = 12
LUCKY_CLEAR_GOLD, LUCKY_CLEAR_GOLD_STEP = 4000, 400
LUCKY_BOSSES = [13101, 13102, 0, 13103, 13103, 13104, 13201, 13101, 13102, 13103, 13104, 13201]
LUCKY_BOSS_WAVE = 10
LUCKY_GEAR, LUCKY_CHIP = 182, 52  # RandomEquipment2_1, RandomChip0_5
for i, boss in enumerate(LUCKY_BOSSES):
    sid = 5001 + i
    gear = 1 if sid == 5004 else (LUCKY_GEAR if i >= 2 else 0)
    STAGES.append(stage(sid, f"stage_name_{sid}", dungeon_stage_waves(sid, min(1 + i // 3, 4), SHORT_VIPER),
                        hp=round(1.0 + 0.12 * i, 2), atk=round(1.0 + 0.08 * i, 2), boss=(boss, LUCKY_BOSS_WAVE if boss else 0),
                        minExpGain=30 + 10 * i, minGoldGain=LUCKY_CLEAR_GOLD + LUCKY_CLEAR_GOLD_STEP * i, minKitGain=1 + i // 4,
                        minBunkerUncommonGain=i // 3, clearEquipReward=gear, equipDropAmount=1 + i // 4 if gear else 0,
                        clearChipReward=LUCKY_CHIP if i >= 5 else 0, chipDorpAmount=1 + i // 6 if i >= 5 else 0))
# The gold dungeon's ladder: ten vaults, each a little harder than the last and paying more gold.
# Its stage ids are the Ark's too, so its waves are numbered apart from the Ark's.
GOLD_STAGE_COUNT = 10
GOLD_WAVE_BASE = 1_000_000
for i in range(GOLD_STAGE_COUNT):
    sid = 6001 + i
    family = HORDE_FAMILIES[i % len(HORDE_FAMILIES)]
    STAGES.append(stage(sid, f"stage_name_{sid}", dungeon_stage_waves(sid, min(i // 2, 4), campaign.snake_id(family, "Normal_01"),
                                                                      base=GOLD_WAVE_BASE + sid * 100),
                        hp=round(1.0 + 0.15 * i, 2), atk=round(1.0 + 0.1 * i, 2), minGoldGain=200 + 100 * i))
# The punch king's stages: a few waves of walkers around the boss of the day, who comes with the first.
PUNCH_KING_WALKERS = [1001, 1002, 1003, 1005, 1001]
for i, (boss_id, _, _) in enumerate(PUNCH_KING_BOSSES):
    sid = 7001 + i
    walkers = PUNCH_KING_WALKERS[i]
    STAGES.append(stage(sid, f"stage_name_{sid}", [wave(sid * 100 + n, [(walkers, 4 + 2 * n)], interval=1.5)
                                                  for n in range(1, 4)], boss=(boss_id, 1)))
# The guild raid: Stella comes with the first wave and never dies; three waves, each with a short
# viper, the last over and over until the bunker falls. They are light, so that a bunker lasts to
# the laser of the fifth turn, which is what ends the battle.
RAID_WAVES = [[(1001, 5), (SHORT_VIPER, 1)], [(1002, 5), (SHORT_VIPER, 1)],
              [(1001, 3), (1002, 3), (SHORT_VIPER, 1)]]
STAGES.append(stage(9001, "stage_name_9001",
                    [wave(900101 + n, groups, interval=2.0, delay=1.0 if n == 0 else 0.0, hp=0.8)
                     for n, groups in enumerate(RAID_WAVES)], boss=(50101, 1), hp=0.8, atk=0.5))

# ---- Ark, rewards, balancing ----

ARK = []
# Thirty-five stages: enough for the 20-stage unlock, the ranking's 30 and a last stage with no
# next one. They pay in the Ark's own gold and gems; stage 10 pays both slots in gold.
ARK_STAGE_COUNT = 35
ARK_GOLD, ARK_GEM = 1067, 1068
ARK_MAX_WAVES = 12
for i in range(ARK_STAGE_COUNT):
    sid = 6001 + i
    attack = 2 if i == 2 else 1
    # The twelve-wave form of the first stage, or of the third for the Ark stage fought from the
    # middle, whose snake runs to the centre: the Ark keeps the ladder's pace.
    source = 2 if attack == 2 else 0
    ids = [wave(sid * 100 + n, groups, interval=interval, delay=delay, hp=hp)
           for n, (groups, hp, interval, delay) in
           enumerate(ladder_wave_groups(PLANS[source], source)[:min(5 + i, ARK_MAX_WAVES)], 1)]
    second = (ARK_GOLD, 100 + 20 * i) if sid == 6010 else (ARK_GEM, 5 + i // 5)
    ARK.append({"stageID": sid, "marineAttackType": attack, "stageHpCoefficient": round(1 + 0.2 * i, 2),
                "waveIDs": ids, "enemyScale": 1.0, "enemyCounts": [1] * len(ids),
                "spawnIntervals": [1.5] * len(ids), "rewardType1": ARK_GOLD, "rewardAmount1": 50 + 10 * i,
                "rewardType2": second[0], "rewardAmount2": second[1]})

# Every normal stage pays gold at each level reached and experience at every fifth, more the
# further up the ladder.
EXTRA = []
for i, sid in enumerate(range(FIRST_NORMAL_STAGE, FIRST_NORMAL_STAGE + campaign.NORMAL_COUNT)):
    EXTRA.append({"index": 2 * i + 1, "stageID": sid, "currencyType": 1, "isRandomReward": False,
                  **{f"level{n}Reward": 10 + 5 * i for n in range(1, 21)}})
    EXTRA.append({"index": 2 * i + 2, "stageID": sid, "currencyType": 14, "isRandomReward": False,
                  **{f"level{n}Reward": (2 if n % 5 == 0 else 0) for n in range(1, 21)}})
# A gold stage pays gold at every level; the gold dungeon takes its rows by position, so they are
# written in stage order. Its two tickets a day buy a battle each: the first stage pays about what a
# campaign battle pays at the dungeon's opening level (some 8,400 gold, treasure boxes and the
# level-up gold included), and each stage after it a tenth more than the first.
GOLD_STAGE_LEVEL_GOLD, GOLD_STAGE_LEVEL_STEP = 450, 45
GOLD_EXTRA = [{"index": 6000 + n, "stageID": 6000 + n, "currencyType": 1, "isRandomReward": False,
               **{f"level{level}Reward": GOLD_STAGE_LEVEL_GOLD + GOLD_STAGE_LEVEL_STEP * (n - 1)
                  for level in range(1, 21)}} for n in range(1, GOLD_STAGE_COUNT + 1)]
# A lucky stage pays gems by the level reached, a draw below the amount, more the higher it lies.
LUCKY_EXTRA = [{"index": 1000 + n, "stageID": 5000 + n, "currencyType": 2, "isRandomReward": True,
                **{f"level{level}Reward": 3 + (n - 1) // 3 for level in range(1, 21)}} for n in range(1, LUCKY_STAGE_COUNT + 1)]


def served_extra(row):
    """The server's copy of an extra-reward row. A served row is never random, so a random row pays
    there what it pays on average (a draw below the amount): the lucky stage pays the same with a
    server as without one."""
    if not row["isRandomReward"]:
        return row
    return {**row, "isRandomReward": False,
            **{f"level{n}Reward": (row[f"level{n}Reward"] - 1) // 2 for n in range(1, 21)}}

# Every normal stage gets easier for a player who keeps falling at the frontier: its enemies lose
# a share of their health with each failure, down to a floor.
BALANCING = [{"index": i + 1, "stageID": FIRST_NORMAL_STAGE + i,
              **{f"tryValue{n}": campaign.retry_health(n) for n in range(1, 11)}} for i in range(campaign.NORMAL_COUNT)]

# ---- the duel stages ----

VANGUARD_STAGES, VANGUARD_WAVES = [], []
# Each half of the split field shows only the lower 9.8 units of the battle's 14 (up to y 3.58), so
# the campaign's roads, made to come in just above the full view's top edge at 7, ran their first
# third out of sight: a snake's head, slid back a body by every kill, stayed there for most of a
# round, and one half often never showed its snakes at all. The duel's snakes take a road of their
# own that comes in just above the half's top edge and is under the score band within two seconds.
DUEL_PATHS = {
    "Duel_01": [[2.6, 4.0], [2.4, 2.4], [-2.2, 1.8], [-2.3, 0.6], [2.2, 0.0], [2.3, -1.2], [-1.2, -1.8],
                [0.0, -3.6]],
}
# The duel's snakes: the venom snake and the short viper, whole, on the duel road.
DUEL_SNAKES = {4011: 4001, 4012: SHORT_VIPER}
for duel_id, source_id in DUEL_SNAKES.items():
    ENEMIES.append({**next(e for e in ENEMIES if e["enemyID"] == source_id), "enemyID": duel_id,
                    "splinePath": "Duel_01"})
    SNAKE_BODIES[duel_id] = SNAKE_BODIES.get(source_id, VENOM_BODIES)
# What the enemies of a duel stage resist (a positive rate) or take more from (a negative one), by
# race; every third stage has none, and every fifth keeps the snakes' usual health, so a round's
# tooltip can read "tougher" or "faster" instead.
VANGUARD_RESISTS = [(["Human", "Machine"], [0.2, -0.15]), ([], []), (["Alien"], [-0.25]), ([], []),
                    (["Nature", "Ancient", "Human"], [0.1, 0.125, -0.3]), ([], [])]
for i in range(30):
    sid = 8001 + i
    ids = []
    for n in range(1, 4):
        wid = sid * 10 + n
        VANGUARD_WAVES.append({"waveID": wid, "enemyIDs": [4011 if (i + n) % 2 else 4012], "enemyCounts": [1],
                               "spawnIntervals": [1.0], "spawnDelays": 0.0, "waveHpCoefficients": 1.0 + 0.1 * n,
                               "waveAtkCoefficients": 1.0})
        ids.append(wid)
    VANGUARD_STAGES.append({"stageID": sid, "waveIDs": ids, "name": f"stage_name_{sid}",
                            "scale": round(0.9 + 0.01 * (i % 10), 2),
                            "hp": 1.0 if i % 5 == 0 else round(1 + 0.05 * i, 2),
                            "resist": VANGUARD_RESISTS[i % len(VANGUARD_RESISTS)]})

# ---- bunkers and effects ----

# The default bunker and one body per bunker skin (the skins' bunkerId).
BASES = [{"id": i, "baseName": f"bunker_name_{i}", "maxHealth": 3000, "detectionRange": 12,
          "prefabPath": f"Prefabs/Bunker/Base_{i}"} for i in range(1, 6)]

# Effect kinds with the template each plays; kinds share templates by their look.
EFFECT_LOOKS = {
    "Hit": ["MarineHitEffect", "MarinePenetration", "MarauderHitEffect", "CarrierHitEffect",
            "LaserVFX_Hit", "VFX_Terran_Boss_Hit_Normal", "VFX_Terran_Boss_Hit_Charge", "VFX_Frost_Hit",
            "MinionGhostHit"],
    "VesselHit": ["VFX_Vessel_Hit", "VFX_Vessel_Relic_Hit"],
    "VesselSpark": ["VFX_Vessel_Hit_Spark"],
    "VesselShock": ["VesselShockwave"],
    "ThorHit": ["VFX_Thor_Hit"],
    "ThorRelic": ["VFX_Thor_Relic_Skill"],
    "Burst": ["MarineExplosion", "TurretHitExplosion", "VFX_Turret_Skin_Explosion", "VFX_Vessel_Relic_Explo",
              "MarauderMineExplosion", "VFX_Marauder_Explosion", "VFX_Turret_Fire_Explo",
              "FrostExplosion", "VFX_Frost_Ice_Explo", "VFX_ChainVFX_Hit_Explo", "VFX_Ninja_Explo", "VFX_Bunker_Crack", "InterceptorBombing",
              "VFX_AirMan_BlackHole_Explosion",
              "VFX_Ice_Icicle_Die",
              "VFX_Void_Common4_Explo", "VFX_Protoss_Common6_Explo", "VFX_Bunker_Wave",
              "MinionBattleCruiserAoe", "MinionGhostSkillRange", "VFX_Module_Enemy_Damage"],
    "Death": ["TerranMonsterDie", "VoidMonsterDie", "ZergMonsterDie", "VFX_Protoss_Monster_Die",
              "VFX_Ice_Monster_Die", "VFX_Fire_Monster_Die", "VFX_Sea_Monster_Die", "VFX_Terran_Boss_Die",
              "VFX_Zerg_Boss_Die", "VFX_Void_Boss_Die", "VFX_Protoss_Boss_Die", "VFX_Fire_Boss_Die",
              "VFX_Ice_Boss_Die", "VFX_Bunker_Dissolve"],
    "Split": ["VFX_Split_Start", "VFX_Unit_Spawn", "VFX_Zerg_Boss_Spawn", "VFX_Protoss_Elite_Spawn"],
    "Shock": ["ParalysisDebuff", "VFX_Stun", "VulnerabilityDebuff", "VFX_Bunker_Skin_Skill_d"],
    "Frost": ["FreezeEffect", "FrostDisruptionDebuff", "BunkerFreeze", "IceDroneEffect", "FrostTeleportStart",
              "FrostTeleportEnd", "VFX_Ice_Common5_Bite", "VFX_Module_Enemy_Slowdown"],
    "Heal": ["VFX_Unit_Upgrade", "MinionHeroBuff", "VFX_Immunity_Visual"],
    "Evolve": ["InterceptorEvolution"],
    "Beam": ["VFX_Protoss_Common3_Laser", "VFX_Terran_Boss_Laser"],
    "StellaLaser": ["VFX_Stella_Boss_Hand_Laser"],
    "ArchonRupture": ["ArchonBurstLaser"],
    "Aura": ["VFX_Zerg_Elite2_Swarm", "VFX_Protoss_Common4_Stealth", "VFX_Protoss_Common5_Speed",
             "VFX_Terran_Boss_Charge", "VFX_LuckyEnemy_Shiny"],
    "Zap": ["TemplerHitEffect"],
    "Slash": ["VFX_Ninja_Hit", "VFX_Shuriken_Hit"],
    "MinionSand": ["MinionConeAttack", "MinionConeAttackSkill"],
    "MinionShield": ["VFX_Minion_Pelk_Skill_KnockBack"],
    "MinionSplash": ["MinionZealotAoe", "MinionTurtleAoe", "VFX_Minion_Pelk_Hit_Range"],
    "MinionMark": ["MinionGhostSkillHit"],
    "MinionCross": ["VFX_Minion_Pelk_Skill_Cross"],
    "MinionDarkBlast": ["VFX_Minion_Dark_Trap_Explo"],
    "MinionDarkWisp": ["VFX_Minion_Dark_Trap_Black"],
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
# The punch king's target glows until it dies, like a debuff mark; a walker's laser beam shines
# until the walker stops firing, and Stella's until the bunker falls.
LASTING = DEBUFFS | {"VFX_LuckyEnemy_Shiny", "VFX_Protoss_Common3_Laser", "VFX_Stella_Boss_Hand_Laser"}
EFFECTS = []
for look, kinds in EFFECT_LOOKS.items():
    for kind in kinds:
        # Debuff marks stay until taken off; beams flash for one tick and fields glow for a while.
        duration = -1 if kind in LASTING else {"Beam": 0.3, "ArchonRupture": 0.35, "Aura": 3.0, "MinionMark": 0.5,
                                                "MinionCross": 0.3}.get(look, 0)
        EFFECTS.append({"effectID": EFFECT_IDS[kind], "optimizationSetting": look in ("Flash", "Hit", "ThorHit", "VesselHit", "VesselSpark"),
                        "effectName": kind, "effectType": kind, "templatePath": f"Prefabs/Effects/{look}",
                        "preDelay": 0, "duration": duration, "postDelay": 0,
                        "scale": {"x": 1, "y": 1, "z": 1}, "sortingLayer": "", "poolInitialSize": 4,
                        "poolMaxSize": 24 if look in ("Hit", "Flash", "ThorHit") else 12})


def write_table(name, rows):
    (HERE / f"{name}.json").write_text(json.dumps({"datas": rows}, indent=1, ensure_ascii=False) + "\n")


def write_rows(folder, rows, key):
    path = HERE / folder
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir()
    for row in rows:
        (path / f"{row[key]}.json").write_text(json.dumps(row, ensure_ascii=False) + "\n")


def write_json_rows(folder, rows):
    """Rows by file name into a folder of the enemy tables, the folder emptied first."""
    path = ENEMY_TABLES / folder
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir()
    for name, row in rows.items():
        (path / f"{name}.json").write_text(json.dumps(row, ensure_ascii=False) + "\n")


LANGUAGES = ("en", "ko", "ja", "zh-TW")
# Stage names: "2. Lantern Road"; an elite stage takes the place of the stage beside it: "Elite 1: Lantern Road".
ELITE_WORD = ("Elite", "엘리트", "エリート", "精英")


def campaign_texts():
    entries = []
    for k in range(campaign.NORMAL_COUNT):
        place = campaign.LANDSCAPES[k // campaign.STAGES_PER_LANDSCAPE].places[k % campaign.STAGES_PER_LANDSCAPE]
        entries.append((f"stage_name_{FIRST_NORMAL_STAGE + k}", [f"{k + 1}. {name}" for name in place]))
    for j in range(campaign.ELITE_COUNT):
        k = elite_partner(j)
        place = campaign.LANDSCAPES[k // campaign.STAGES_PER_LANDSCAPE].places[k % campaign.STAGES_PER_LANDSCAPE]
        entries.append((f"stage_name_{FIRST_ELITE_STAGE + j}",
                        [f"{word} {j + 1}: {name}" for word, name in zip(ELITE_WORD, place)]))
    for landscape in campaign.LANDSCAPES:
        entries.append((f"landscape_name_{landscape.key}", list(landscape.names)))
    for family, info in campaign.FAMILIES.items():
        entries.append((f"snake_name_{family}", list(info.names)))
        entries.append((f"snake_desc_{family}", list(info.description)))
    lines = ["# Texts of the campaign: the ladder stages' names, the landscapes and the snake families.",
             "# Written by assets/tables/battle/generate_tables.py from campaign.py; edit those and run it.", ""]
    for key, texts in entries:
        lines.append(f"[{key}]")
        lines += [f"{language}: {text}" for language, text in zip(LANGUAGES, texts)]
        lines.append("")
    (HERE.parents[1] / "text" / "campaign.txt").write_text("\n".join(lines), encoding="utf-8")


def main():
    write_table("StageData", STAGES)
    write_table("WaveData", sorted(WAVES.values(), key=lambda w: w["waveID"]))
    write_rows("waves", sorted(WAVES.values(), key=lambda w: w["waveID"]), "waveID")
    write_table("EnemyData", [{**e, "enemyResist": e.get("enemyResist", []),
                               "enemyResistRate": e.get("enemyResistRate", [])} for e in ENEMIES])
    write_rows("enemies", ENEMIES, "enemyID")
    write_table("ArkStageData", ARK)
    write_rows("ark_stages", ARK, "stageID")
    write_table("StageExtraRewardData", [served_extra(row) for row in EXTRA + GOLD_EXTRA + LUCKY_EXTRA])
    write_rows("extra_rewards", EXTRA + GOLD_EXTRA + LUCKY_EXTRA, "index")
    write_table("DynamicBalancingData", BALANCING)
    (HERE / "VanguardStageData.json").write_text(json.dumps(
        {"datas": [{"stageID": s["stageID"], "waveIDs": s["waveIDs"]} for s in VANGUARD_STAGES]}, indent=1) + "\n")
    write_table("VanguardWaveData", VANGUARD_WAVES)
    write_rows("vanguard_stages", [{"stageID": s["stageID"], "stageName": s["name"], "enemyScale": s["scale"],
                                    "stageHpCoefficient": s["hp"], "stageAtkCoefficient": 1.0,
                                    "marineAttackType": "Normal", "waveIDs": s["waveIDs"],
                                    "enemyResist": s["resist"][0], "enemyResistRate": s["resist"][1]}
                                   for s in VANGUARD_STAGES], "stageID")
    write_rows("bases", BASES, "id")
    write_rows("effects", EFFECTS, "effectID")
    write_json_rows("snake_hp", {i: {"EnemyID": i, **b} for i, b in sorted(SNAKE_BODIES.items())})
    write_json_rows("paths", {name: {"knots": knots} for name, knots in {**campaign.PATHS, **DUEL_PATHS}.items()})
    campaign_texts()


if __name__ == "__main__":
    main()
