#!/usr/bin/env python3
"""The critter (minion) tables: the ten critters, their skill rows, the shared level table, the three
promotion tables, the recruit drops, and the skill texts. Run it after a change; never edit its
output by hand.

Rules the rows keep:
- a critter's id is its skill type (DazuVazi, 2402, uses type 1001) and its fragments are the
  currency MinionPiece_<id>; each start rarity Uncommon, Rare and Epic has critters, and the
  random piece tokens of a rarity draw from the critters that start there;
- every skill type has six rows, ids ascending: the base attack, then one special per rarity
  (the skill box shows nothing unless it has one icon per row);
- description texts take {0}..{6}, which are the row's arg1..arg7;
- levels run from 1 without gaps and cost gold and critter treats; row L is the price of L;
- every promotion table has ranks 0..3 for every rarity from its start rarity to Mythic, every cost
  above 0; its first step is the unlock price;
- the recruit drops give pieces, random piece tokens and treats.
"""
import json
import pathlib
import re
import sys

sys.dont_write_bytecode = True  # nothing beside the tables but what is committed
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "units"))
from unit_names import unit_names  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
CURRENCY_LIST = ROOT / "src/player/currency/currency_types.list"
TEXT_FILE = ROOT / "assets/text/minion_skills.txt"
ICON_FILE = ROOT / "assets/sprites/icons/minions.json"
MODEL_FOLDER = ROOT / "assets/templates/minions/models"

UNCOMMON, RARE, EPIC, LEGENDARY, MYTHIC = range(5)
RARITIES = ["Uncommon", "Rare", "Epic", "Legendary", "Mythic"]
HUMAN, MACHINE, NATURE, ALIEN, ANCIENT = 1, 2, 3, 4, 5
FAST, MIDDLE, SLOW = 0, 1, 2
PROJECTILE, MELEE, AREA = 0, 1, 2
GOLD = 1
TREAT = "MinionUpgradeCurrency"


def currencies():
    out = {}
    for line in CURRENCY_LIST.read_text().splitlines():
        if line.strip():
            name, value = line.split()
            out[name] = int(value)
    return out


C = currencies()

# id, index, name key, race, start rarity, move, attack, skill type, range
CRITTERS = [
    (2401, 1, NATURE, UNCOMMON, SLOW, PROJECTILE, 2401, 9.0),
    (2202, 2, MACHINE, UNCOMMON, MIDDLE, PROJECTILE, 2202, 8.5),
    (2101, 3, HUMAN, UNCOMMON, MIDDLE, AREA, 2101, 9.0),
    (2501, 4, ALIEN, RARE, FAST, MELEE, 2501, 7.5),
    (2301, 5, ANCIENT, RARE, SLOW, AREA, 2301, 7.0),
    (2402, 6, NATURE, RARE, FAST, PROJECTILE, 1001, 8.5),
    (2201, 7, MACHINE, EPIC, SLOW, PROJECTILE, 2201, 11.0),
    (2102, 8, HUMAN, EPIC, MIDDLE, PROJECTILE, 2102, 13.0),
    (2502, 9, ALIEN, EPIC, MIDDLE, MELEE, 2502, 8.0),
    (2503, 10, ANCIENT, EPIC, SLOW, AREA, 2503, 10.0),
]

# Per skill type: the base attack's args, then the specials Uncommon..Mythic (args in order).
SKILLS = {
    # Turtle: cooldown, shells, shell %; barrage cooldown, shells, shell %, gap; bonus %; extra
    # shells; splash %, radius; critical %.
    2401: ([1.6, 1, 110], [[10, 3, 380, 0.5], [60], [2], [40, 1.5], [25]]),
    # SCV: cooldown, shot %; flame cooldown, duration, acceleration %; added acceleration; cooldown
    # cut; chance of a double flame; damage buff seconds, buff %.
    2202: ([1.4, 137.5], [[30, 10, 20], [10], [6], [30], [8, 25]]),
    # Medic: cooldown, tick interval, tick %, area seconds, radius; buff cooldown, damage %,
    # acceleration %, seconds; added damage; added acceleration; critical points; added seconds.
    2101: ([1.5, 0.5, 39, 2, 1.5], [[15, 20, 20, 4], [10], [10], [5], [2]]),
    # Zealot: cooldown, blades, blade %; flurry cooldown, interval, -, blade %, seconds; bonus %;
    # added seconds; interval cut; splash %, radius.
    2501: ([1.2, 2, 61], [[15, 0.2, 0, 67.5, 5], [30], [2], [0.1], [40, 1]]),
    # Golem: cooldown, cone %, angle, reach; storm cooldown, interval, -, %, angle, radius, seconds;
    # added seconds; follow-up cones; interval cut; ignite for good.
    2301: ([5, 128, 40, 2.5], [[18, 1.5, 0, 7, 40, 4.5, 5], [2], [2], [0.5], [1]]),
    # DazuVazi: cooldown, shots, %, spread low, high; split chance, count, %, pierce with the
    # Carrier; bonus shots; stack per hit, cap; pierce; burst bonus, knockback.
    1001: ([1.5, 3, 100, -20, 20], [[20, 2, 50, 1], [2], [10, 15], [1], [30, 0.5]]),
    # Battlecruiser: cooldown; barrage cooldown (also ignite seconds), missiles, missile %; extra
    # missiles; explosion %, radius; extra missiles; path %.
    2201: ([2.0], [[10, 9, 400], [2], [150, 1.5], [3], [60]]),
    # Ghost: cycle cooldown, shot interval, %, cycle seconds; weakness burst %; stack, cap; interval
    # cut; damage over time %; mark duration factor %.
    2102: ([12, 0.8, 1200, 4], [[2000], [40, 400], [0.25], [1000], [150]]),
    # Pelk: cooldown, spear %; cone %, -, angle, reach; width; explosion chance, %, radius; extra
    # spears; cross %.
    2502: ([1.8, 250], [[0, 180, 0, 90, 3], [10], [25, 120, 1.5], [2], [300]]),
    # DarkPriest: trap cooldown, lifetime, %, detection radius, blast radius; health threshold,
    # bonus %; radius bonus %; split offset; repeat every N, repeats; cut chance, seconds.
    2503: ([4, 8, 300, 1.2, 2.0], [[30, 50], [25], [1.5], [3, 2], [20, 1]]),
}

# Base attack then the specials, in English and three more languages; {0}..{6} are arg1..arg7.
SKILL_TEXTS = {
    2401: [("Shell Toss", "Lobs {1} shell every {0}s, each dealing {2}% damage."),
           ("Barrage", "Every {0}s fires {1} shells {3}s apart, each dealing {2}% damage."),
           ("Heavy Shells", "Barrage shells deal {0}% more damage."),
           ("Full Battery", "Barrages fire {0} more shells."),
           ("Shrapnel", "Barrage shells splash {0}% damage within {1}."),
           ("Sure Shot", "Barrage shells gain {0}% critical chance.")],
    2202: [("Rivet Gun", "Fires a rivet every {0}s dealing {1}% damage."),
           ("Overdrive", "Every {0}s speeds up the <Turret> and the <Marauder> by {2}% for {1}s."),
           ("Tuned Engines", "Overdrive speeds them up by {0}% more."),
           ("Quick Fix", "Overdrive comes back {0}s sooner."),
           ("Long Shift", "Overdrive has a {0}% chance to last twice as long."),
           ("Hot Rounds", "Overdrive also raises their damage by {1}% for {0}s.")],
    2101: [("Tonic Cloud", "Every {0}s leaves a cloud dealing {2}% damage every {1}s for {3}s."),
           ("Pep Talk", "Every {0}s raises the damage of the <Archon>, the <Dragoon> and the <Carrier> by {1}% and their speed by {2}% for {3}s."),
           ("Stronger Tonic", "Pep Talk adds {0}% more damage."),
           ("Adrenaline", "Pep Talk adds {0}% more speed."),
           ("Focus", "Pep Talk adds {0} points of critical chance to the hero, the <Archon>, the <Dragoon> and the <Carrier>."),
           ("Long Cheer", "Pep Talk lasts {0}s longer.")],
    2501: [("Twin Slash", "Every {0}s throws {1} blades, each dealing {2}% damage."),
           ("Flurry", "Every {0}s throws a blade every {1}s for {4}s, each dealing {3}% damage."),
           ("Keen Edge", "Flurry blades deal {0}% more damage."),
           ("Endless Flurry", "Flurry lasts {0}s longer."),
           ("Quick Hands", "Flurry blades come {0}s faster."),
           ("Shockwave", "Flurry blades splash {0}% damage within {1}.")],
    2301: [("Sand Slam", "Every {0}s slams a cone of {2} degrees and {3} reach for {1}% damage."),
           ("Sandstorm", "Every {0}s blows a storm for {6}s that deals {3}% damage every {1}s."),
           ("Long Storm", "The storm lasts {0}s longer."),
           ("Aftershock", "Each storm is followed by {0} slams."),
           ("Gale", "The storm strikes {0}s faster."),
           ("Scorching Sand", "Enemies caught in the storm burn for good.")],
    1001: [("Seed Burst", "Every {0}s fires {1} seeds, each dealing {2}% damage."),
           ("Sprout", "Hits have a {0}% chance to split into {1} seeds dealing {2}% damage."),
           ("Bigger Burst", "Bursts fire {0} more seeds."),
           ("Thorns", "Each earlier hit on an enemy adds {0}% damage, up to {1}%."),
           ("Piercing Seeds", "Enemies each seed pierces: {0}."),
           ("Bloom", "Bursts deal {0}% more damage.")],
    2201: [("Cannon", "Fires at the nearest enemy every {0}s."),
           ("Missile Rain", "Every {0}s launches {1} missiles dealing {2}% damage; hit enemies burn for {0}s."),
           ("More Missiles", "Missile Rain launches {0} more missiles."),
           ("Warheads", "Missiles explode for {0}% damage within {1}."),
           ("Full Salvo", "Missile Rain launches {0} more missiles."),
           ("Scorched Path", "Missiles leave a trail dealing {0}% damage.")],
    2102: [("Snipe", "Every {0}s fires for {3}s, a shot every {1}s dealing {2}% damage."),
           ("Weak Spot", "Marks the target; breaking the mark deals {0}% damage."),
           ("Steady Aim", "Each cycle adds {0}% damage, up to {1}%."),
           ("Quick Scope", "Shots come {0}s faster."),
           ("Bleed", "Marked enemies take {0}% damage over time."),
           ("Deep Mark", "Marks last {0}% as long.")],
    2502: [("Spear Throw", "Every {0}s throws a spear dealing {1}% damage."),
           ("Shield Bash", "Bashes a {3}-degree cone of {4} reach for {1}% damage."),
           ("Broad Spear", "Spears grow {0}% wider."),
           ("Burst Spear", "Spears have a {0}% chance to explode for {1}% damage within {2}."),
           ("Volley", "Throws {0} more spears."),
           ("Cross Strike", "Ends with a cross strike dealing {0}% damage.")],
    2503: [("Dusk Trap", "Every {0}s lays a trap for {1}s that blasts for {2}% damage within {4}."),
           ("Reap", "Enemies under {0}% health take {1}% more damage."),
           ("Wide Snare", "Traps grow {0}% larger."),
           ("Split Trap", "Traps split in two, {0} apart."),
           ("Echo", "Every {0}th trap blasts {1} more times."),
           ("Dark Haste", "Traps have a {0}% chance to come back {1}s sooner.")],
}

# The skill texts in the other three languages, by English name. "<Turret>" and the like stand for a
# unit's name in each language, as the unit texts give it.
OTHER_LANGUAGES_FILE = HERE / "skill_texts_translated.json"
UNIT_NAMES = unit_names()
LANGUAGES = ("en", "ko", "ja", "zh-TW")


def with_unit_names(text, language):
    for unit, names in UNIT_NAMES.items():
        text = text.replace(f"<{unit}>", names[LANGUAGES.index(language)])
    return text


def write(name, rows):
    (HERE / f"{name}.json").write_text(json.dumps({"datas": rows}, indent=1, ensure_ascii=False) + "\n")


def write_rows(folder, rows, key):
    out = HERE / folder
    out.mkdir(exist_ok=True)
    for old in out.glob("*.json"):
        old.unlink()
    for row in rows:
        (out / f"{row[key]}.json").write_text(json.dumps(row, indent=1) + "\n")


def critters():
    rows = []
    for cid, index, race, rarity, move, attack, skill, reach in CRITTERS:
        rows.append({"index": index, "id": cid, "name": f"minion_name_{cid}", "raceType": race,
                     "minionRarity": rarity, "moveType": move, "attackType": attack, "skillType": skill,
                     "range": reach, "rankupCurrencyType": C[f"MinionPiece_{cid}"],
                     "prefabPath": f"Prefabs/Minions/{cid}", "iconPath": f"Sprites/Minions/Icons/{cid}"})
    write_rows("minions", rows, "id")


def skill_rows():
    rows = []
    for skill, (base, specials) in SKILLS.items():
        assert len(specials) == 5, skill
        for n, args in enumerate([base] + specials):
            assert len(args) <= 7, skill
            args = list(args) + [0] * (7 - len(args))
            row_id = skill * 10 + n
            rows.append({"id": row_id, "skillType": skill, "isBaseAttack": n == 0,
                         "iconPath": f"Sprites/Minions/Skills/{skill}_{n}",
                         "skillName": f"minion_skill_name_{row_id}", "skllDesc": f"minion_skill_desc_{row_id}",
                         "skillRarity": max(n - 1, 0), **{f"arg{i + 1}": v for i, v in enumerate(args)}})
    write("MinionSkillData", rows)


MAX_LEVEL = 40


def level_rows():
    rows = []
    for level in range(1, MAX_LEVEL + 1):
        rows.append({"level": level, "atkInc": 12 * level + level * level // 2,
                     "fragment": C[TREAT], "fragmentAmount": 0 if level == 1 else 2 + level // 2,
                     "currencyType": GOLD, "currencyAmount": 0 if level == 1 else 150 * level})
    write("MinionUpgradeData", rows)


# (rarity at the first step, table name, cost field, inheritance at the first step)
GRADE_TABLES = [(UNCOMMON, "UncommonMinionGradeData", "uncommonFragmentCost", 40),
                (RARE, "RareMinionGradeData", "rareFragmentCost", 55),
                (EPIC, "EpicMinionGradeData", "EpicFragmentCost", 75)]
RANKS = range(4)


def grade_rows():
    for start, name, cost_field, inheritance in GRADE_TABLES:
        rows = []
        for step, (rarity, rank) in enumerate((r, k) for r in range(start, MYTHIC + 1) for k in RANKS):
            rows.append({"id": (start + 1) * 1000 + step + 1, "minionRarity": rarity, "rank": rank,
                         "atkInheritance": inheritance + 6 * step + 10 * (rarity - start),
                         "eliteBossDmgBonus": round(0.5 + 0.25 * step, 2),
                         cost_field: (10 + 5 * start) if step == 0 else 4 + 3 * step + 6 * (rarity - start)})
        write(name, rows)


PIECE_WEIGHT = {UNCOMMON: 60, RARE: 30, EPIC: 12}


def drop_rows():
    rows = []
    for cid, index, race, rarity, *_ in CRITTERS:
        rows.append({"currencyType": C[f"MinionPiece_{cid}"], "amount": 2, "weight": PIECE_WEIGHT[rarity]})
    rows += [{"currencyType": C["RandomMinionUncommonPiece"], "amount": 3, "weight": 50},
             {"currencyType": C["RandomMinionRarePiece"], "amount": 2, "weight": 25},
             {"currencyType": C["RandomMinionEpicPiece"], "amount": 1, "weight": 10},
             {"currencyType": C[TREAT], "amount": 10, "weight": 90},
             {"currencyType": GOLD, "amount": 800, "weight": 60}]
    for n, row in enumerate(rows, start=1):
        row["index"] = n
    write_rows("drops", [{"index": r["index"], "currencyType": r["currencyType"], "amount": r["amount"],
                          "weight": r["weight"]} for r in rows], "index")


# The glyph of each skill type's icons; the six rows of a type differ by their frame's rarity.
SKILL_GLYPHS = {2401: "burst", 2202: "gear", 2101: "potion", 2501: "swords", 2301: "tornado", 1001: "leaf",
                2201: "rocket", 2102: "crosshair", 2502: "shield", 2503: "skull"}
ROW_FRAMES = ["Common"] + RARITIES


def icons():
    """Critter icons (the drawn critter), their piece icons and the skill icons."""
    manifest = {}
    for cid, index, race, rarity, *_ in CRITTERS:
        manifest[f"Sprites/Minions/Icons/{cid}"] = {"alias": f"Sprites/Minions/{cid}"}
        manifest[f"Sprites/Currency/MinionPiece_{cid}_Icon"] = {
            "glyph": f"Sprites/Minions/{cid}", "frame": "item_box", "frameTint": RARITIES[rarity],
            "badge": "fragment"}
    for skill, glyph in SKILL_GLYPHS.items():
        for n, frame in enumerate(ROW_FRAMES):
            entry = {"glyph": glyph, "tint": "act" if n == 0 else frame, "frame": "round", "frameTint": frame}
            if n == 0:
                entry["badge"] = "sword"
            manifest[f"Sprites/Minions/Skills/{skill}_{n}"] = entry
    manifest["Sprites/UI/Minion/star_full"] = {"alias": "Sprites/UI/Card/rank_star"}
    manifest["Sprites/UI/Minion/star_empty"] = {"alias": "Sprites/UI/Bunker/star_empty"}
    ICON_FILE.write_text(json.dumps(manifest, indent=1) + "\n")


def screen_models():
    """The screen model of each critter (its picture, breathing) and the registry that names them."""
    MODEL_FOLDER.mkdir(parents=True, exist_ok=True)
    for old in MODEL_FOLDER.glob("*.xml"):
        old.unlink()
    entries = []
    for cid, *_ in CRITTERS:
        name = f"MinionModel_{cid}"
        (MODEL_FOLDER / f"{name}.xml").write_text(
            f"<!-- The screen model of critter {cid}; written by assets/tables/minions/generate_tables.py. -->\n"
            f'<Node name="{name}" anchors="stretch" component="Animator" controller="animation/minions/preview_idle">\n'
            f'  <Image name="Picture" sprite="Sprites/Minions/{cid}" preserveAspect="true" raycastTarget="false"/>\n'
            "</Node>\n")
        entries.append({"_minionId": cid, "_prefab": name})
    (HERE / "ui_prefab_registry.json").write_text(json.dumps({"_entries": entries}, indent=1) + "\n")


def skill_texts():
    translated = json.loads(OTHER_LANGUAGES_FILE.read_text())
    out = ["# The critter skill names and descriptions; written by assets/tables/minions/generate_tables.py.", ""]
    for skill, texts in SKILL_TEXTS.items():
        for n, (name, desc) in enumerate(texts):
            row_id = skill * 10 + n
            for key, english in ((f"minion_skill_name_{row_id}", name), (f"minion_skill_desc_{row_id}", desc)):
                other = translated[english]
                texts = {"en": english, **other}
                out += [f"[{key}]"] + [f"{lang}: {with_unit_names(texts[lang], lang)}" for lang in LANGUAGES] + [""]
    TEXT_FILE.write_text("\n".join(out))


if __name__ == "__main__":
    critters()
    skill_rows()
    level_rows()
    grade_rows()
    drop_rows()
    skill_texts()
    icons()
    screen_models()
