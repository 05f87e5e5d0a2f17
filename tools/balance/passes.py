"""Each pass's free track against a free player's days: what feeds the pass, how much a free day
gives it (a free week, for a live event's pass), and whether the track's last level comes within
the pass's season.

A day's count comes from the played runs where the game leaves it to play: the horde's challenges
as its lobby shows them, the player levels at the climbers' pace, the minion tickets that the
free day pays, the Ark stages cleared in a sitting of battles at the played runs' share. The rest
is the game's own tables and rules: the daily quests, a day's stamina, the duel's open days, the
live events' missions and free packages.
"""
import math

import economy

# A ladder mode counts no entries: a free player's day of it is a sitting of this many battles, as
# many as a day's gold dungeon tickets and horde challenges together.
LADDER_SITTING = 5
# The duel opens on two days of each week (Tuesday and Wednesday).
DUEL_OPEN_DAYS_A_WEEK = 2
DAYS_A_WEEK = 7
# A pass without a season is played out within this many days.
MOST_DAYS_WITHOUT_SEASON = economy.MOST_DAYS_TO_OPEN
MINION_SHOP = "shop/SpecialPriceShopMinionData"
MINION_TICKET = "MinionGachaCurrency"
# The live events' passes: their level rows, the missions that feed them, and what else feeds the
# pass (None when the missions' XP is the pass's), with the packages that give that currency free.
EVENT_PASSES = {
    "LuckyRoll": ("lucky/LuckyRollPassData", "lucky/LuckyRollQuestData", None),
    "LuckyRoll2": ("lucky/LuckyRoll2PassData", "lucky/LuckyRoll2QuestData", None),
    "LuckyMinion": ("lucky_minion/LuckyMinionPassData", "lucky_minion/LuckyMinionQuestData", None),
    "BurgerPyramid": ("burger_pyramid/BurgerPyramidPassData", "burger_pyramid/BurgerPyramidQuestData", None),
    # One XP a ticket spent on its game, one a water poured on its tree.
    "CurtainCall": ("curtaincall/CurtainCallPassData", "curtaincall/CurtainCallQuestData",
                    ("tickets spent", "curtaincall/CurtainCallPackageData")),
    "VuzivazizEdodade": ("vuzivazizedodade/VuzivazizEdodadePassData", "vuzivazizedodade/VuzivazizEdodadeQuestData",
                         ("water poured", "vuzivazizedodade/VuzivazizEdodadeEventPackageData")),
}
EVENT_SCHEDULE = "events/schedule"


def _last_threshold(rows):
    return max(max(row["battlePassLevelXP"], 0) for row in rows)


def _row(pass_id, levels, needed, source, per_day, days, season, most=None):
    """A pass's row: it passes when its days fit its season (or `most` days without one)."""
    bound = season or most
    return {"pass": pass_id, "levels": levels, "needed": needed, "source": source, "perDay": per_day,
            "days": days, "season": season, "bound": bound,
            "passed": days is not None and (not bound or days <= bound)}


def won_share(records, mode):
    """The share of the mode's played runs whose result showed its won title, and how many ran."""
    outcomes = [r for r in records if r.get("mode") == mode["key"] and r.get("label") == "outcome"]
    if not outcomes:
        return None, 0
    won = economy.text_of(mode["outcome"][1])
    return sum(1 for r in outcomes if r.get("shown", "").strip() == won) / len(outcomes), len(outcomes)


def daily_rows(mode_rows_by_key, stamina_per_day):
    """The passes fed by a daily count of the day itself: quests, horde starts, stamina."""
    seasons = economy.pass_seasons()
    active_quests = sum(1 for q in economy.daily_quests() if q.get("isActive"))
    horde = mode_rows_by_key.get("horde", {}).get("entries") or 0
    feeds = {
        # One experience for each daily quest claimed.
        "DailyBattlePass": ("daily quests claimed", active_quests),
        # One for each horde stage started: the day's challenges.
        "HordeBattlePass": ("horde challenges", horde),
        # The stamina spent: a day's recovery.
        "SkinBattlePass": ("stamina spent", stamina_per_day),
    }
    rows = []
    for pass_id, (source, per_day) in feeds.items():
        levels = economy.table_rows(f"passes/{pass_id}.json")
        needed = _last_threshold(levels)
        rows.append(_row(pass_id, len(levels), needed, source, per_day, needed / per_day if per_day else None,
                         seasons.get(pass_id, 0)))
    return rows


def level_row(climb, battles_per_day):
    """The level pass follows the player level: its last row's level at the climbers' pace."""
    rows = economy.table_rows("passes/LevelBattlePass.json")
    last = max(row["level"] for row in rows)
    battles = economy.battles_to_level(climb, last, economy.level_exp()) if climb else None
    days = battles / battles_per_day if battles is not None else None
    per_day = f"{(last - 1) / days:.0f} levels" if days else "no climb played"
    return _row("LevelBattlePass", len(rows), f"player level {last}", "player levels at the climbers' pace", per_day,
                days, economy.pass_seasons().get("LevelBattlePass", 0), MOST_DAYS_WITHOUT_SEASON)


def minion_row(income):
    """One experience for each minion draw: the tickets a free day pays, after the minion shop's
    free rows, each on sale on one day of its schedule."""
    rows = economy.table_rows("passes/MinionPassData.json")
    needed = _last_threshold(rows)
    once = sum(amount for row in economy.folder_rows(MINION_SHOP) if row.get("isFree") and not row.get("productID")
               for name, amount in zip(row["rewardTypes"], row["rewardAmounts"]) if name == MINION_TICKET)
    per_day = income.get(MINION_TICKET, 0)
    days = max(needed - once, 0) / per_day if per_day else None
    return _row("MinionBattlePass", len(rows), needed, f"minion draws (and the shop's {once} free tickets)",
                f"{per_day:.0f}", days, economy.pass_seasons().get("MinionBattlePass", 0))


def ark_row(records, mode):
    """The Ark pass's level follows the last Ark stage cleared: a sitting a day at the clears'
    share of the played runs."""
    rows = economy.folder_rows("ark/pass")
    last_stage = max(max(row["battlePassLevelXP"], row["level"]) for row in rows)
    share, played = won_share(records, mode)
    per_day = share * LADDER_SITTING if share is not None else None
    days = last_stage / per_day if per_day else None
    shown = f"{per_day:.1f} ({LADDER_SITTING} battles, {share:.0%} of {played} cleared)" if share is not None else "not played"
    return _row("ArkPass", len(rows), f"stage {last_stage}", "Ark stages cleared", shown, days,
                economy.pass_seasons().get("ArkPass", 0))


def duel_row(records, mode):
    """One experience for each duel won: a sitting of matches on each open day, at the played
    matches' share of wins."""
    rows = economy.folder_rows("vanguard/pass")
    wins = _last_threshold(rows)
    share, played = won_share(records, mode)
    per_day = share * LADDER_SITTING * DUEL_OPEN_DAYS_A_WEEK / DAYS_A_WEEK if share is not None else None
    shown = (f"{per_day:.2f} ({LADDER_SITTING} matches on {DUEL_OPEN_DAYS_A_WEEK} days a week, "
             f"{share:.0%} of {played} won)" if share is not None else "not played")
    return _row("VanguardPass", len(rows), wins, "duels won", shown, wins / per_day if per_day else None,
                economy.pass_seasons().get("VanguardPass", 0))


def event_days():
    """A live event's season in days, from its calendar rows (the shortest)."""
    spans = [(row["endTimestamp"] + 1 - row["startTimestamp"]) / economy.SECONDS_PER_DAY
             for row in economy.folder_rows(EVENT_SCHEDULE)]
    return math.floor(min(spans)) if spans else 0


def free_packages_a_day(folder):
    """What an event's free and advert packages give a day, each taken to its limit."""
    return sum(row["rewardAmount"] * max(row["purchaseLimit"], 1) for row in economy.folder_rows(folder)
               if row.get("purchaseType") in ("Free", "Ad") and row.get("shopCycleType") == "Daily")


def event_rows():
    """Each live event's pass against a free week of the event: its missions, each claimed once a
    season, and for a pass fed by the event's own currency the free packages of every day."""
    days = event_days()
    rows = []
    for name, (pass_folder, quest_folder, feed) in EVENT_PASSES.items():
        levels = economy.folder_rows(f"events/{pass_folder}")
        needed, quests = _last_threshold(levels), economy.folder_rows(f"events/{quest_folder}")
        if feed:
            source, packages = feed
            daily = free_packages_a_day(f"events/{packages}")
            season = sum(q["rewardAmount"] for q in quests) + daily * days
            shown = f"{season} a week ({daily} a day from its free packages, the rest its missions once)"
        else:
            source, season = "its missions, each once", sum(q["passExp"] for q in quests)
            shown = f"{season} a week"
        row = _row(f"{name} event pass", len(levels), needed, source, shown, None, days)
        row.update(passed=season >= needed, reach=f"{season * 100 // needed}%" if needed else "-")
        rows.append(row)
    return rows


def core_rows(mode_rows, records, modes, climb, battles_per_day, stamina_per_day, income):
    """The game's own passes, each with its daily count."""
    by_key = {m["key"]: m for m in modes}
    return (daily_rows({m["key"]: m for m in mode_rows}, stamina_per_day)
            + [level_row(climb, battles_per_day), minion_row(income), ark_row(records, by_key["ark"]),
               duel_row(records, by_key["duel"])])


def _days_check(key, title, rows, target):
    late = [r for r in rows if not r["passed"]]
    measured = "; ".join(f"{r['pass']} {r['days']:.1f} of {r['bound']} days" if r["days"] is not None
                         else f"{r['pass']} never" for r in rows)
    return {"key": key, "title": title, "target": target, "measured": measured, "passed": bool(rows) and not late}


def checks(core, events, climbed):
    """One check a kind of feed; the level pass's needs the climb."""
    by_pass = {r["pass"]: r for r in core}
    daily = [by_pass[p] for p in ("DailyBattlePass", "HordeBattlePass", "SkinBattlePass")]
    results = [
        _days_check("passes", "A free player's day plays each pass's free track out within its season", daily,
                    f"{len(daily)} passes"),
        _days_check("minionPass", "A free player's tickets play the minion pass's free track out within its season",
                    [by_pass["MinionBattlePass"]], "its season"),
        _days_check("arkPass", "A free player's Ark clears reach the Ark pass's last stage within its season",
                    [by_pass["ArkPass"]], "its season"),
        _days_check("duelPass", "A free player's duel wins play the Vanguard pass's free track out within its season",
                    [by_pass["VanguardPass"]], "its season"),
        {"key": "eventPasses", "title": "A free week of each live event plays its pass's free track out",
         "target": f"{len(events)} passes, in a week of the event",
         "measured": "; ".join(f"{r['pass'].removesuffix(' event pass')} {r['reach']}" for r in events),
         "passed": bool(events) and all(r["passed"] for r in events)},
    ]
    if climbed:
        results.insert(1, _days_check("levelPass", "A free player reaches the level pass's last level",
                                      [by_pass["LevelBattlePass"]], f"within {MOST_DAYS_WITHOUT_SEASON} days"))
    return results


def markdown(core, events):
    lines = ["", "Passes fed by that day (free track to its last level):", "",
             "| Pass | Levels | The last needs | Fed by | A day | Days | Season |", "|---|---|---|---|---|---|---|"]
    for p in core:
        days = f"{p['days']:.1f}" if p["days"] is not None else "never"
        season = f"{p['season']} days" if p["season"] else "none"
        lines.append(f"| {p['pass']} | {p['levels']} | {p['needed']} | {p['source']} | {p['perDay']} | {days} | {season} |")
    lines += ["", "The live events' passes, fed by a free week of the event (free track to its last level):", "",
              "| Pass | Levels | The last needs | Fed by | A free week gives | Of the last |", "|---|---|---|---|---|---|"]
    for p in events:
        lines.append(f"| {p['pass']} | {p['levels']} | {p['needed']} | {p['source']} | {p['perDay']} | {p['reach']} |")
    return lines
