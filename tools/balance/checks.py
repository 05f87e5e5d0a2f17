"""The balance report's checks over played battles, and the report page that shows them.

A battle is one line of the driver's battle-record: its stage, whether it was cleared, the battle
clock in seconds, the card offers it made, and each unit's damage, damage per second since it came
and upgrade level, with the run's kind and seed added by report.py.
"""
import json
import math
import pathlib
import statistics

import economy
import modes
import paid
import passes

FIRST_CLEARS_AT_LEAST = 0.95    # 19 of 20 new accounts clear the first stage
TENTH_CLEARS_AT_MOST = 0.20     # 4 of 20 clear the tenth stage with no upgrade bought
MOST_TRIES = 5                  # a spending player needs at most this many battles for a stage
SHORTEST_BATTLE, LONGEST_BATTLE = 120, 360
UNIT_SPREAD = 3.0               # no unit below a third or above three times the median unit
# The first landscape: after the tutorial's stage, whose nine scripted chests set its pace, a card
# offer comes no more often than once in this many seconds of battle clock, and a free player
# clears each stage in at least this share of its tries.
TUTORIAL_STAGE = 2001
EARLY_SECONDS_PER_OFFER = 15
EARLY_CLEAR_SHARE = 0.75
HERO = "Marine"
# The bunker's own skills are recorded beside the units; it fills no unit slot.
NOT_UNITS = (HERO, "Bunker")
# A unit that came in the battle's last moments says little of its damage per second.
LEAST_SECONDS_ON_FIELD = 20
UNIT_TABLES = pathlib.Path(__file__).resolve().parents[2] / "assets/tables/units"
# What the gold dungeon's first stage pays, as its tables give it.
GOLD_LEVELS, GOLD_LEVELS_PAY, GOLD_CLEAR_PAY = economy.stage_gold(economy.GOLD_FIRST_STAGE)
# The tables' numbers that runs of this report decided, each with what was measured: the page
# keeps them, as it is written anew from every run.
TUNED = [
    "- Hammerhead's hammer size 1.8 (1.4 before). The hammer flies straight up the hero's column",
    "  and stops on the first enemy it touches. On the first road the field holds about three",
    "  enemies at a time, most of them killed by the other units before the hammer gets there, and",
    "  103 of 221 throws touched nothing and flew their full 5 s (100 unit battles, each throw",
    "  printed while measuring). At 1.8 the hammer touched in 146 of 234 throws and dealt 32",
    "  damage/s where it dealt 25 (0.46 of the median where 0.36); a cooldown of 3.5 s in place",
    "  of 5 with the smaller hammer gave 27. Some of those touches stopped on the snake's bodies",
    "  still waiting at the road's start, which the shots now pass: on these runs 107 of 216",
    "  throws touch, and the hammer deals 32 damage/s (0.49 of the median).",
    "- The fight from the middle's enemies strike at half strength (`CENTER_ATTACK` 0.5 in",
    "  assets/tables/battle/campaign.py). Its walkers close in on the bunker from every side, and",
    "  those on the sides that the hero is not turned to pile up at it until units come. On the",
    "  third stage a player who points at the nearest enemy only every 20 s (`autoplay 1800 20`,",
    "  seeds 1 to 16) lost 6 of 16 battles at full strength, the bunker falling at 87 to 131 s, and",
    "  clears 15 of 16 at half, with 37 to 96 % of the bunker left; one who points at every look",
    "  keeps it whole either way (175 to 186 s). Fewer walkers (0.6 of them), walkers of half the",
    "  health or the early waves' spawn pace throughout saved none of the lost battles (those fell",
    "  as soon: the bunker is ringed full), and only the blows or the units' kills change that.",
    "- Stage 2045's summoner in the spotlight comes one fewer in each of its five spotlight waves",
    "  (13 in place of 18; `SPOTLIGHT_FEWER` in assets/tables/battle/campaign.py). The summoner is",
    "  the toughest plain walker (800 health), calls a minion every 5 s while it lives and leaps",
    "  across the field every 7 s; with 18 the stage's walkers carried 870k health, the most of any",
    "  stage up to it (573k the next), and it was its road's longest battle on the three climbers'",
    "  mean (277, 271 and 364 s, the last the report's only battle over six minutes; 2044's 291 and",
    "  2047's 284). With 13 the same third climber, on the same account and seed (every battle",
    "  before it played to the second as before), clears it in 289 s; the three take 272, 301 and",
    "  289 s (mean 287 s where 304), beside 2044's 291 and 2047's 283 on the same road now.",
    "- The first landscape is paced for a player still learning it (`EARLY_WAVE_JOIN` 3,",
    "  `EARLY_CHEST_EVERY` 18 and `EARLY_SPAWN_SPACING` 1.3 in assets/tables/battle/campaign.py).",
    "  Six climbers met 18 to 30 card offers a stage there, one every 7 to 9 s of battle (2002:",
    "  19 or 20 in 143 to 150 s; 2008: 30 in 270 s). A level needs the kills of the wave of its",
    "  number, and a chest body raises the level too, so fewer waves alone did not do: a level",
    "  past the last wave needs only one kill more than its number. With the first wave alone and",
    "  every three after it joined into one, a chest every 18th body of the venom snakes after the",
    "  tutorial's stage, and the enemies 1.3 times further apart, the stages offer 11 to 14 cards,",
    "  one in 18 to 23 s. The tutorial's stage keeps its snake's nine chests, which its script",
    "  names by their order: one offer in 12 s.",
    "- The first landscape's stages on the bottom roads end on a short venom snake of their own, in",
    "  a wave after the last walkers (`CLOSING_SNAKE_BODIES` 16 in assets/tables/battle/campaign.py).",
    "  With their one snake in the first wave, the last waves' walkers kept coming after \"Snake",
    "  destroyed\" read 100 %, offers with them: the result came 80, 53 and 77 s after the last body",
    "  fell on 2001, 2002 and 2004 (`clear-wait` in first-hour/first_stages_pace.play). A whole venom",
    "  snake there drew the stages out to 5.4 to 6.4 min (the longest 7.4, past the six above), its",
    "  bodies coming out one by one; with 16 they clear in 4.3 to 5.2 min, one offer in 21 to 23 s",
    "  after the tutorial's stage (14 s on it), and the result comes within a second of the last",
    "  body. The fights from the middle (2003, 2008) keep their one snake, which comes out slowly,",
    "  and end on their last walkers: 2003 some 30 s after it.",
    "- The horde pass's levels come two to an experience, the last at 20",
    "  (assets/tables/passes/generate_tables.py). It gains one experience for each horde stage",
    "  started, and a free player starts three a day: its thresholds rose by two a level, to 78, over",
    "  its seven-day season, which a free week's 21 starts left at level 11 (26 days for the whole",
    "  track); now the last level comes on day 7.",
    "- A gold dungeon stage pays 450 gold at each level reached, 45 more for each stage after the",
    "  first (`GOLD_STAGE_LEVEL_GOLD`, `GOLD_STAGE_LEVEL_STEP` in assets/tables/battle/generate_tables.py).",
    "  At 50 and 25 its first stage paid 1,200 gold for a ticket's battle (the clear's 200 included),",
    "  where a campaign battle at the dungeon's opening level, 15, paid 8,440 (the climbers' median,",
    f"  its treasure boxes and level-up gold included): now {GOLD_LEVELS_PAY:,} over its {GOLD_LEVELS} levels",
    f"  and {GOLD_CLEAR_PAY:,} for the clear, {GOLD_LEVELS_PAY + GOLD_CLEAR_PAY:,} a run.",
    "- A clear's treasure box holds 30 gems and one more every third stage (`GEM_STEPS` in",
    "  assets/tables/treasure/generate_stage_rewards.py), where it held five more a stage. A free",
    "  player's first day climbs most of the ladder, and the campaign paid that day 11,760 gems, near",
    "  the store's largest pack (14,000 for $99.99), so that a bought pack or a gem price meant little;",
    "  now it pays 3,811.",
    "- A lucky dungeon clear pays 4,000 gold and 400 more a stage (`LUCKY_CLEAR_GOLD` in",
    "  assets/tables/battle/generate_tables.py) beside its gems and drops, where its first stage paid",
    "  300 for a ticket and ten stamina, against a campaign battle's 8,440 at the dungeon's opening.",
    "- A race tower floor pays 10,000 gold and 1,000 more a floor (`FLOOR_GOLD` in",
    "  assets/tables/race_tower/generate_race_tower_tables.py), where the first paid 1,200: the tower",
    "  opens at level 60, where a campaign battle pays some 29,000, and its ten challenges a day paid",
    "  less than one battle.",
    "- A race tower floor pays 50 race currency and 5 more a floor (`FLOOR_RACE_CURRENCY` in",
    "  assets/tables/race_tower/generate_race_tower_tables.py), where it paid 10 and 2 more: a day's",
    "  ten challenges of the first floor paid 120, and a day's share of the tower's exchange cost 528",
    "  of it (440 %).",
    "- The punch king's damage bands pay 25,000, 35,000, 50,000 and 70,000 gold (`REWARD_BANDS` in",
    "  assets/tables/punch_king/generate_punch_king_tables.py), where they paid 2,000 to 20,000: the",
    "  mode opens at level 40 with one challenge a day, and a run below the second band paid a tenth",
    "  of a campaign battle's gold there. Its token bands pay 180, 220, 260 and 300 (10 to 100",
    "  before): a run's 10 tokens bought a seventeenth of a day's share of its exchange's rows.",
    "- The live events' passes end within a free week: LuckyRoll's last level at 405 (1,575 before),",
    "  LuckyMinion's at 380 and BurgerPyramid's at 280 (2,660 both), CurtainCall's at 120 (2,100) and",
    "  the watering event's at 190 (475), each in its generator under assets/tables/events. A free week",
    "  of missions gave 12 to 31 % of the mission-fed tracks.",
    "- The minion pass takes a level a draw, the last at 39 (1,950 before), and two daily quests pay",
    "  three recruit tickets in place of 40 gems (assets/tables/quests/daily): its draws were all",
    "  bought, past the minion shop's six free tickets. Its daily cap is 10 XP (500 before, in",
    "  assets/tables/core/balance_data.json): ten levels a day, as 500 held at 50 XP a level.",
    "- The Vanguard pass asks for 17 wins (49 before; `PASS_LEVELS_A_WIN` in",
    "  assets/tables/vanguard/generate_tables.py): the duel opens on eight days of its 28-day season,",
    "  and 49 wins asked for six on every one.",
]


def _shown_names():
    """The name the game shows for each unit type, from the units' stat rows."""
    names = {"Bunker": "Bunker"}
    for row_file in UNIT_TABLES.glob("*Data/*.json"):
        row = json.loads(row_file.read_text())
        names[row["unitType"]] = row["unitName"]
    return names


SHOWN_NAMES = _shown_names()


def shown_name(unit):
    return SHOWN_NAMES.get(unit, unit)


def of_kind(battles, kind):
    return [b for b in battles if b.get("kind") == kind]


def share_check(key, title, battles, least=None, most=None):
    seeds = len(battles)
    clears = sum(1 for b in battles if b["cleared"])
    bound = (least if least is not None else most) * seeds
    passed = seeds > 0 and (clears >= bound if least is not None else clears <= bound)
    target = (f"at least {math.ceil(least * seeds)} of {seeds}" if least is not None
              else f"at most {math.floor(most * seeds)} of {seeds}")
    return {"key": key, "title": title, "target": target, "measured": f"{clears} of {seeds} cleared",
            "passed": passed, "clears": clears, "seeds": seeds}


def climb_check(battles, ladder):
    climbers = sorted({b["seed"] for b in battles})
    lines, passed, most = [], bool(climbers), 0
    for seed in climbers:
        own = [b for b in battles if b["seed"] == seed]
        cleared = [b["stage"] for b in own if b["cleared"]]
        tries = {}
        for b in own:
            tries[b["stage"]] = max(tries.get(b["stage"], 0), b.get("try", 1))
        worst = max(tries.values(), default=0)
        most = max(most, worst)
        top = max(cleared, default=None)
        through = set(ladder) <= set(cleared)
        passed &= through and worst <= MOST_TRIES
        place = ladder.index(top) + 1 if top in ladder else 0
        stopped = " (stopped by the time budget)" if any(b.get("stopped") for b in own) else ""
        lines.append(f"climber {seed}: {place} of {len(ladder)} stages cleared, at most {worst} tries{stopped}")
    return {"key": "climb", "title": "A spending player climbs the whole normal ladder",
            "target": f"all {len(ladder)} stages, at most {MOST_TRIES} tries for any",
            "measured": "; ".join(lines) or "no climber played", "passed": passed, "mostTries": most}


def duration_check(battles):
    clock = sorted(b["seconds"] for b in battles if b["cleared"] and "seconds" in b)
    inside = [s for s in clock if SHORTEST_BATTLE <= s <= LONGEST_BATTLE]
    measured = (f"{len(inside)} of {len(clock)} cleared battles inside; shortest {clock[0] / 60:.1f} min, "
                f"median {statistics.median(clock) / 60:.1f} min, longest {clock[-1] / 60:.1f} min"
                if clock else "no cleared battle")
    return {"key": "duration", "title": "A cleared battle takes 2 to 6 minutes (battle clock)",
            "target": "every cleared battle", "measured": measured,
            "passed": bool(clock) and len(inside) == len(clock)}


def early_stages(battles):
    """Per stage of the first landscape: its tries, clears, median clear time and card offers per
    minute of the cleared battles' clock."""
    rows = {}
    for b in battles:
        row = rows.setdefault(b["stage"], {"tries": 0, "clears": 0, "seconds": [], "offers": 0})
        row["tries"] += 1
        if b["cleared"]:
            row["clears"] += 1
            row["seconds"].append(b.get("seconds", 0))
            row["offers"] += b.get("offers", 0)
    for row in rows.values():
        clock = sum(row["seconds"])
        row["perMinute"] = row["offers"] * 60 / clock if clock else 0
        row["secondsPerOffer"] = clock / row["offers"] if row["offers"] else 0
        row["median"] = statistics.median(row["seconds"]) if row["seconds"] else 0
    return dict(sorted(rows.items()))


def early_pace_check(battles):
    rows = {stage: row for stage, row in early_stages(battles).items() if stage != TUTORIAL_STAGE}
    slow = [(stage, row) for stage, row in rows.items() if row["offers"]]
    quickest = min(slow, key=lambda item: item[1]["secondsPerOffer"], default=None)
    measured = (f"{len(rows)} stages; the quickest, {quickest[0]}, one in {quickest[1]['secondsPerOffer']:.1f} s"
                if quickest else "no cleared battle")
    return {"key": "earlyPace", "title": "After the tutorial's stage, the first landscape offers a card at most once in 15 s",
            "target": f"every stage to {max(rows, default='-')}, over its cleared battles", "measured": measured,
            "passed": bool(slow) and all(row["secondsPerOffer"] >= EARLY_SECONDS_PER_OFFER for _, row in slow)}


def early_clears_check(battles):
    rows = early_stages(battles)
    hardest = min(rows.items(), key=lambda item: item[1]["clears"] / item[1]["tries"], default=None)
    measured = (f"{len(rows)} stages; the hardest, {hardest[0]}, cleared in {hardest[1]['clears']} of "
                f"{hardest[1]['tries']} tries" if hardest else "no battle")
    return {"key": "earlyClears", "title": "A free player clears each stage of the first landscape in most tries",
            "target": f"at least {EARLY_CLEAR_SHARE:.0%} of the tries at each stage", "measured": measured,
            "passed": bool(rows) and all(r["clears"] >= EARLY_CLEAR_SHARE * r["tries"] for r in rows.values())}


def unit_damage(battles):
    """Each unit's damage per second on the field, pooled over the battles it fought in."""
    damage, seconds, battles_in, levels = {}, {}, {}, {}
    for b in battles:
        for unit, stats in b.get("units", {}).items():
            on_field = b.get("seconds", 0) - stats["spawn"]
            if on_field < LEAST_SECONDS_ON_FIELD:
                continue
            damage[unit] = damage.get(unit, 0) + stats["damage"]
            seconds[unit] = seconds.get(unit, 0) + on_field
            battles_in[unit] = battles_in.get(unit, 0) + 1
            levels.setdefault(unit, set()).add(stats["unitLevel"])
    return {u: {"dps": damage[u] / seconds[u], "battles": battles_in[u], "levels": sorted(levels[u])}
            for u in damage}


def units_check(battles):
    units = unit_damage(battles)
    slot_units = {u: v for u, v in units.items() if u not in NOT_UNITS}
    median = statistics.median(v["dps"] for v in slot_units.values()) if slot_units else 0
    for v in units.values():
        v["ratio"] = v["dps"] / median if median else 0
    outside = sorted(u for u, v in slot_units.items() if not 1 / UNIT_SPREAD <= v["ratio"] <= UNIT_SPREAD)
    levels = sorted({lv for v in slot_units.values() for lv in v["levels"]})
    misses = ", ".join(f"{shown_name(u)} {units[u]['ratio']:.2f}x" for u in outside) or "none"
    measured = (f"{len(slot_units)} units, all at level {', '.join(map(str, levels))}; median "
                f"{median:.0f} damage/s; outside: {misses}")
    return {"key": "units", "title": "At equal level every unit deals a third to three times the median unit's damage",
            "target": "every unit but the hero (the bunker's skills aside)", "measured": measured,
            "passed": bool(slot_units) and not outside, "units": units, "median": median}


def free_days(battles):
    """The economy's rows: the modes, the passes, the campaign's and quests' day and its income."""
    per_day, cost = economy.stamina_day()
    battles_per_day = per_day / cost
    climb = of_kind(battles, "climb")
    gates = next((b["gates"] for b in battles if b.get("kind") == "gates"), {})
    records = of_kind(battles, "modes")
    mode_rows = economy.mode_rows(records, modes.MODES, gates, climb, battles_per_day)
    campaign, quests = economy.campaign_day(climb, battles_per_day), economy.quests_day()
    income = economy.day_income(campaign, quests, mode_rows)
    core = passes.core_rows(mode_rows, records, modes.MODES, climb, battles_per_day, per_day, income)
    return {"modes": mode_rows, "passes": core, "events": passes.event_rows(), "campaign": campaign,
            "quests": quests, "income": income, "battlesPerDay": battles_per_day}


def economy_checks(battles):
    days = free_days(battles)
    climb = of_kind(battles, "climb")
    return (economy.checks(days["modes"], climb) + [economy.shop_check(days["income"])]
            + passes.checks(days["passes"], days["events"], bool(climb)))


def played_checks(battles):
    """The economy's checks that the played runs measure: a mode's opening day needs the climb."""
    climbed = bool(of_kind(battles, "climb"))
    return [r for r in economy_checks(battles) if climbed or r["key"] not in ("modesOpen", "goldMode", "dailyGoldMode")]


def evaluate(battles, ladder):
    return economy_checks(battles) + [
        share_check("first", "A new account clears the first stage", of_kind(battles, "first"),
                    least=FIRST_CLEARS_AT_LEAST),
        share_check("tenth", "With no upgrades, the tenth stage holds", of_kind(battles, "tenth"),
                    most=TENTH_CLEARS_AT_MOST),
        climb_check(of_kind(battles, "climb"), ladder),
        duration_check([b for b in battles if b.get("kind") in ("first", "tenth", "climb", "early")]),
        units_check(of_kind(battles, "units")),
        early_pace_check(of_kind(battles, "early")),
        early_clears_check(of_kind(battles, "early")),
    ]


def markdown(results, battles, walls):
    lines = ["# Balance report", "",
             "Made by `tools/balance/report.py` from battles played on the real game by the driver's",
             "autoplay (cards picked at random by the run's seed, the hero dragged about, or in the fight",
             "from the middle pointed at the enemy closest to the bunker, the retry offer declined), and",
             "from every mode around the campaign played through its own lobby, with the wallet written",
             "down before and after.",
             "Redraw it from the last run's battles with",
             "`tools/balance/report.py --redraw build/balance/battles.jsonl`.", "",
             "![Clears, tries, battle lengths and unit damage](balance.svg)", "",
             "| Check | Target | Measured | |", "|---|---|---|---|"]
    for r in results:
        lines.append(f"| {r['title']} | {r['target']} | {r['measured']} | {'pass' if r['passed'] else 'miss'} |")
    early = early_stages(of_kind(battles, "early"))
    if early:
        lines += ["", "The first landscape, climbed by new accounts that spend only what the battles pay (the "
                  f"first stage is the tutorial's, whose nine scripted chests set its pace):", "",
                  "| Stage | Cleared | Median clear | Offers per minute | One offer in |", "|---|---|---|---|---|"]
        for stage, row in early.items():
            lines.append(f"| {stage} | {row['clears']} of {row['tries']} tries | {row['median'] / 60:.1f} min | "
                         f"{row['perMinute']:.1f} | {row['secondsPerOffer']:.0f} s |")
    days = free_days(battles)
    lines += economy.markdown(days["modes"], passes.markdown(days["passes"], days["events"]), days["campaign"],
                              days["quests"], days["battlesPerDay"], of_kind(battles, "climb"))
    lines += paid.markdown(days["income"])
    units = next(r for r in results if r["key"] == "units")["units"]
    if units:
        lines += ["", "Damage per second on the field at equal level (the hero and the bunker's skills are shown, not compared):", "",
                  "| Unit | Damage/s | × median | Battles |", "|---|---|---|---|"]
        for unit, v in sorted(units.items(), key=lambda item: -item[1]["dps"]):
            lines.append(f"| {shown_name(unit)} | {v['dps']:.0f} | {v['ratio']:.2f} | {v['battles']} |")
    lines += ["", "Tuned from these runs:", ""] + TUNED
    if walls:
        played = sum(w["battleSeconds"] for w in walls)
        spent = sum(w["wall"] for w in walls)
        lines += ["", f"Speed: {len(battles)} battles, {played / 60:.0f} minutes of battle clock played in "
                  f"{spent / 60:.0f} minutes of process time ({played / spent:.1f} times real time per process, "
                  "launches and lobbies included)."]
    lines += ["", "How the runs play:", "",
              "- first and tenth: `account early` (a player just past the tutorial), then the stage; the tenth",
              "  stage is opened for the run, and nothing is bought.",
              "- climb: the driver's `campaign` step: each normal stage in order until cleared or five",
              "  battles; after every battle the stage's treasure boxes are claimed and the wallet goes on",
              "  equipment, hero, unit and bunker upgrades, one of each kind at a time while anything is",
              "  affordable. Stamina is refilled before a battle, as waiting for it would. A stage that a",
              "  player keeps failing at the frontier gets easier with each failure, as the game makes it.",
              "- early: as climb, over the first landscape's ten stages alone.",
              "- units: `account early` raised to the top player level (every unit open, none upgraded) on",
              "  the first stage; damage per second counts from the moment a unit came, for units on the",
              "  field 20 s or longer.",
              "- modes: each mode's own lobby opened by its buttons, the day's entries read there, one run",
              "  played by autoplay (CurtainCall's game by a pick a round at random) and left by the",
              "  result's button, the wallet written down at the opening and after. A mode's opening day",
              "  is the climbers' battles to its level at a day's stamina, carried past the climb at their",
              "  last battles' experience per battle. The Ark's and the duel's results are read from their",
              "  result's title: a ladder mode counts no entries, and a free player's day of it is taken as",
              f"  a sitting of {passes.LADDER_SITTING} battles, at the played runs' share won. The duel is played",
              "  with the lobby's auto battle switched on, as its lobby offers, and the autoplay's touches",
              "  taking the hero over for a while; it plays a sitting's worth of matches or more.",
              "- the live events' passes: from their tables, each mission claimed once a season and each",
              "  free or advert package taken to its limit every day of a week's event.", ""]
    return "\n".join(lines)
