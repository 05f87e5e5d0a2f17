"""What a free player's days hold, from the played runs and the game's own tables: when each mode
opens, what a day of it pays and what the shops cost against it (the passes are passes.py's, what
paying buys paid.py's).

A free player's day is the campaign that the day's stamina pays for, the daily quests, and one
day's entries of each open mode. The campaign's pace comes from the climbers' battles (the
experience and level after each, the stamina each took); past the last climbed battle the
climbers' last battles' experience per battle goes on, through the player level table.
"""
import glob
import json
import math
import pathlib
import re
import statistics

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLES = ROOT / "assets/tables"
SECONDS_PER_DAY = 86400
# A mode opens for a free player within this many days of play.
MOST_DAYS_TO_OPEN = 30
# The climbers' last battles whose experience carries the pace past the climb.
PACE_BATTLES = 10
# The mode whose tickets buy gold, beside the campaign's.
GOLD_MODE = "gold"
# The mode of one run a day whose day pays gold.
DAILY_GOLD_MODE = "punch"
# A day's share of a shop's cycles costs at most this many free days of a mode's own currency.
MOST_SHOP_DAYS = 1.0
# The currencies that the report names first; a mode's own currencies follow.
COMMON = ("Gold", "Gem")


def _rows(path):
    data = json.loads((TABLES / path).read_text())
    return data["datas"] if isinstance(data, dict) else data


def stamina_day():
    """Stamina that a day's recovery gives, and what a battle costs, from the stamina settings."""
    settings = {row["settingName"]: row["value"] for row in _rows("player/StaminaSettingData.json")}
    per_day = SECONDS_PER_DAY // settings["RECOVERY_TIME"] * settings["RECOVERY_AMOUNT"]
    return per_day, settings["GAME_STAMINA_COST"]


def daily_quests():
    return [json.loads(pathlib.Path(f).read_text())
            for f in sorted(glob.glob(str(TABLES / "quests/daily/DailyQuestData/*.json")))]


def level_exp():
    """The experience from one level to the next, by the level reached."""
    return {row["playerLevel"]: row["requiredExp"] for row in _rows("player/PlayerLevelData.json")}


def total_exp(level, exp, needs):
    return sum(needs.get(lv, 0) for lv in range(2, level + 1)) + exp


def battles_to_level(climb, target, needs):
    """Per climber, the battles its account needed to reach the player level, carried on past
    the climb at its last battles' experience per battle; None when nothing carries it."""
    counts = []
    for seed in sorted({b["seed"] for b in climb}):
        own = [b for b in climb if b["seed"] == seed and "exp" in b]
        reached = next((i + 1 for i, b in enumerate(own) if b["playerLevel"] >= target), None)
        if reached is None and len(own) > PACE_BATTLES:
            last, back = own[-1], own[-1 - PACE_BATTLES]
            gained = total_exp(last["playerLevel"], last["exp"], needs) - total_exp(back["playerLevel"], back["exp"], needs)
            if gained > 0:
                missing = total_exp(target, 0, needs) - total_exp(last["playerLevel"], last["exp"], needs)
                reached = len(own) + math.ceil(missing / (gained / PACE_BATTLES))
        if reached is not None:
            counts.append(reached)
    return statistics.median(counts) if counts else None


def wallet_change(before, after):
    names = set(before) | set(after)
    return {n: after.get(n, 0) - before.get(n, 0) for n in names if after.get(n, 0) != before.get(n, 0)}


def entries_a_day(mode, opened):
    """The day's entries of the mode as its lobby shows them on opening; None for a ladder."""
    kind, where = mode["entries"]
    if kind == "wallet":
        return opened["wallet"].get(where, 0)
    if kind == "shown":
        found = re.search(r"(\d+)\s*/\s*(\d+)", opened.get("shown", ""))
        return int(found.group(2)) if found else 0
    if kind == "free":
        return where
    return None


# The gold dungeon's first stage: the extra-reward row and the stage row share its id.
GOLD_FIRST_STAGE = 6001


def stage_gold(stage_id):
    """A stage's gold from its tables: the extra reward over every level it has, and the clear's."""
    extra = json.loads((TABLES / f"battle/extra_rewards/{stage_id}.json").read_text())
    levels = [v for k, v in extra.items() if re.fullmatch(r"level\d+Reward", k)]
    clear = next(r["minGoldGain"] for r in _rows("battle/StageData.json") if r["stageID"] == stage_id)
    return len(levels), sum(levels), clear

def mode_rows(records, modes, gates, climb, battles_per_day):
    """One row per mode: its opening level and day, its day's entries and what they pay."""
    needs = level_exp()
    rows = []
    for mode in modes:
        runs = [r for r in records if r.get("mode") == mode["key"]]
        pays = []
        for seed in sorted({r["seed"] for r in runs}):
            own = [r for r in runs if r["seed"] == seed and "wallet" in r]
            opened = next((r for r in own if r["label"] == "open"), None)
            paid = next((r for r in own if r["label"] == "paid"), None)
            if opened and paid:
                change = wallet_change(opened["wallet"], paid["wallet"])
                # The entry's own ticket and stamina are what it costs, not what it pays.
                kind, where = mode["entries"]
                if kind == "wallet":
                    change.pop(where, None)
                change.pop("Stamina", None)
                change["EXP"] = (total_exp(paid["playerLevel"], paid.get("exp", 0), needs)
                                 - total_exp(opened["playerLevel"], opened.get("exp", 0), needs))
                pays.append((entries_a_day(mode, opened), change))
        level = gates.get(mode["gate"])
        battles = battles_to_level(climb, level, needs) if level else None
        days = battles / battles_per_day if battles is not None else None
        entries = pays[0][0] if pays else None
        per_run = {}
        for _, change in pays:
            for name, amount in change.items():
                per_run[name] = per_run.get(name, 0) + amount / len(pays)
        per_run = {n: a for n, a in per_run.items() if a}
        rows.append({"key": mode["key"], "name": mode["name"], "level": level, "days": days,
                     "played": len(pays), "entries": entries, "perRun": per_run,
                     "perDay": {n: a * entries for n, a in per_run.items()} if entries else {},
                     "account": mode.get("account", "early"), "paysBy": mode.get("paysBy", "run")})
    return rows


def campaign_day(climb, battles_per_day):
    """What a day of the campaign pays at the climbers' pace: the pay of their battles, per battle,
    times the battles a day's stamina buys."""
    paid = [b.get("paid", {}) for b in climb if "paid" in b]
    if not paid:
        return {}
    total = {}
    for change in paid:
        for name, amount in change.items():
            if name != "Stamina" and amount > 0:
                total[name] = total.get(name, 0) + amount
    return {n: a / len(paid) * battles_per_day for n, a in total.items()}


def quests_day():
    paid = {}
    names = currency_names()
    for quest in daily_quests():
        if quest.get("isActive"):
            name = names.get(quest["rewardType"], str(quest["rewardType"]))
            paid[name] = paid.get(name, 0) + quest["rewardAmount"]
    return paid


def pass_seasons():
    """Each pass's season in days, from the schedule; 0 never ends."""
    return {row["passID"]: row["cycleDay"] for row in _rows("passes/BattlePassSchedule.json")}


def table_rows(path):
    return _rows(path)


def folder_rows(folder):
    """A table kept one row a file."""
    return [json.loads(pathlib.Path(f).read_text()) for f in sorted(glob.glob(str(TABLES / folder / "*.json")))]


def text_of(key, language="en"):
    """The game's text of a key in one language, as the driver shows it."""
    for path in sorted((ROOT / "assets/text").glob("*.txt")):
        lines = path.read_text(encoding="utf-8").splitlines()
        for i, line in enumerate(lines):
            if line.strip() == f"[{key}]":
                for entry in lines[i + 1:]:
                    if entry.startswith(f"{language}: "):
                        return entry.removeprefix(f"{language}: ")
                    if entry.startswith("["):
                        break
    return key


# Days in a shop's purchase cycle; a shop row without one renews daily.
CYCLE_DAYS = {"Daily": 1, "Weekly": 7, "Monthly": 30, "Seasonal": 28, None: 1, 0: 1}
# The shops whose rows are each a file of a folder, and those whose rows share one table.
SHOP_FOLDERS = {"Gold shop": "shop/GoldShopData", "Material shop": "shop/MaterialShopData",
                "Daily shop": "shop/DailyShopData", "Time-limited shop": "shop/TimeLimitedShopData"}
SHOP_TABLES = {"Race tower shop": "race_tower/RaceTowerShopData.json", "Guild shop": "guild/ClanShopData.json"}
# The modes' tabs of the event exchange (its rows one a file, each naming its tab), and the days of
# a row counted by the season where the mode's season is not the exchange's: the punch king's
# record empties its season's counts every week.
EVENT_SHOP = "events/event_shop"
MODE_EXCHANGES = {"Ark exchange": 3, "Punch king exchange": 6, "Vanguard exchange": 12}
MODE_SEASON_DAYS = {"Punch king exchange": 7}


def currency_names():
    import sys
    sys.path.insert(0, str(TABLES))
    import table_kit
    return {value: name for name, value in table_kit.currencies().items()}


def shop_rows(income):
    """Each shop's rows priced in a currency that play earns (no store product, free gift or
    advert): what buying each up to its limit once a cycle costs, by currency, and the days of a
    free player's income that pays it."""
    names = currency_names()
    shops = {name: [json.loads(pathlib.Path(f).read_text()) for f in sorted(glob.glob(str(TABLES / folder / "*.json")))]
             for name, folder in SHOP_FOLDERS.items()}
    shops.update({name: _rows(path) for name, path in SHOP_TABLES.items()})
    exchange = folder_rows(EVENT_SHOP)
    shops.update({name: [row for row in exchange if row["eventType"] == tab] for name, tab in MODE_EXCHANGES.items()})
    rows = []
    for shop, items in shops.items():
        costs, cycles, count = {}, set(), 0
        for item in items:
            if item.get("isFree") or item.get("isAd") or item.get("storeProductID") or not item.get("costAmount"):
                continue
            if item.get("isActive") is False:
                continue
            currency = item["costType"]
            currency = names.get(currency, currency) if isinstance(currency, int) else currency
            currency = next((n for n in names.values() if n.lower() == str(currency).lower()), currency)
            limit = item.get("dailyLimit", item.get("purchaseLimit", 1))
            cycle = item.get("shopCycleType")
            days = MODE_SEASON_DAYS.get(shop, CYCLE_DAYS[cycle]) if cycle == "Seasonal" else CYCLE_DAYS.get(cycle, 1)
            cycles.add(days)
            # An unlimited row is counted once: its price is what one more costs.
            costs[currency] = costs.get(currency, 0) + item["costAmount"] * max(limit, 1) / days
            count += 1
        paid_days = {c: (a / income[c] if income.get(c) else None) for c, a in costs.items()}
        rows.append({"shop": shop, "items": count, "perDay": costs, "days": paid_days})
    return rows


def adverts_day():
    """What the shops' advert rows pay a day, each watched to its limit."""
    paid = {}
    for folder in SHOP_FOLDERS.values():
        for f in glob.glob(str(TABLES / folder / "*.json")):
            item = json.loads(pathlib.Path(f).read_text())
            if not (item.get("isAd") or item.get("costType") == "Ad") or item.get("isActive") is False:
                continue
            days = CYCLE_DAYS.get(item.get("shopCycleType"), 1)
            name = item["rewardType"]
            paid[name] = paid.get(name, 0) + item["rewardAmount"] * max(item.get("dailyLimit", 1), 1) / days
    return paid


def guide_quests():
    """The guide quest chain's rewards, paid once."""
    paid = {}
    for f in glob.glob(str(TABLES / "quests/GuideQuestData/*.json")):
        quest = json.loads(pathlib.Path(f).read_text())
        paid[quest["rewardCurrencyType"]] = paid.get(quest["rewardCurrencyType"], 0) + quest["rewardAmount"]
    return paid


def level_ups(climb, battles):
    """The player level that the climbers reach in that many battles (the median), and what the
    level table pays on the way there."""
    reached = []
    for seed in sorted({b["seed"] for b in climb}):
        own = [b for b in climb if b["seed"] == seed][:int(battles)]
        if own:
            reached.append(own[-1]["playerLevel"])
    if not reached:
        return 0, {}
    level = int(statistics.median(reached))
    rows = [r for r in _rows("player/PlayerLevelData.json") if r["playerLevel"] <= level]
    return level, {"Gold": sum(r["rewardGold"] for r in rows), "Gem": sum(r["rewardGem"] for r in rows)}


def day_income(campaign, quests, modes):
    """A free player's day by currency: the campaign, the quests and each open mode's day."""
    total = {}
    for source in [campaign, quests] + [m["perDay"] for m in modes]:
        for name, amount in source.items():
            total[name] = total.get(name, 0) + amount
    return total


def shown_amounts(amounts, most=4):
    order = sorted(amounts, key=lambda n: (n not in COMMON, COMMON.index(n) if n in COMMON else 0, -abs(amounts[n])))
    return ", ".join(f"{n} {amounts[n]:,.0f}" for n in order[:most] if round(amounts[n])) or "nothing in the wallet"


def campaign_gold_at(climb, level):
    """A campaign battle's gold for an account of the level: the median over the climbers' battles
    fought at it (at the nearest level fought, past the climb)."""
    fought = sorted({b["playerLevel"] for b in climb if "paid" in b})
    if not fought or level is None:
        return None
    nearest = min(fought, key=lambda lv: abs(lv - level))
    return statistics.median(b["paid"].get("Gold", 0) for b in climb if b.get("playerLevel") == nearest and "paid" in b)


def checks(modes, climb):
    unplayed = [m["name"] for m in modes if not m["played"]]
    late = [f"{m['name']} ({m['days']:.0f} days)" if m["days"] is not None else f"{m['name']} (never)"
            for m in modes if m["days"] is None or m["days"] > MOST_DAYS_TO_OPEN]
    slowest = max((m for m in modes if m["days"] is not None), key=lambda m: m["days"], default=None)
    daily = [m for m in modes if m["paysBy"] == "run"]
    unpaid = [m["name"] for m in daily if not m["perDay"]]
    gold = next((m for m in modes if m["key"] == GOLD_MODE), None)
    battle_gold = campaign_gold_at(climb, gold["level"]) if gold else None
    run_gold = gold["perRun"].get("Gold", 0) if gold else 0
    gold_check = {"key": "goldMode", "title": "A gold dungeon run pays a campaign battle's gold or more",
                  "target": "at its opening level",
                  "measured": (f"{run_gold:,.0f} against {battle_gold:,.0f}" if battle_gold is not None
                               else "no climb or no gold dungeon run"),
                  "passed": battle_gold is not None and run_gold >= battle_gold}
    punch = next((m for m in modes if m["key"] == DAILY_GOLD_MODE), None)
    punch_battle = campaign_gold_at(climb, punch["level"]) if punch else None
    punch_gold = (punch["perDay"] or {}).get("Gold", 0) if punch else 0
    punch_check = {"key": "dailyGoldMode", "title": f"A day of the {punch['name'].lower() if punch else 'punch king'} "
                   "pays a campaign battle's gold or more", "target": "at its opening level",
                   "measured": (f"{punch_gold:,.0f} against {punch_battle:,.0f}" if punch_battle is not None
                                else "no climb or no run"),
                   "passed": punch_battle is not None and punch_gold >= punch_battle}
    return [
        {"key": "modesPlayed", "title": "Autoplay plays every mode to a result",
         "target": f"all {len(modes)} modes", "measured": f"{len(modes) - len(unplayed)} of {len(modes)} played"
         + (f"; not: {', '.join(unplayed)}" if unplayed else ""), "passed": bool(modes) and not unplayed},
        {"key": "modesOpen", "title": "A free player opens every mode",
         "target": f"within {MOST_DAYS_TO_OPEN} days of play",
         "measured": (f"the last, {slowest['name']}, on day {slowest['days']:.1f}" if slowest else "no climb")
         + (f"; late: {', '.join(late)}" if late else ""), "passed": bool(modes) and not late},
        {"key": "modesPay", "title": "A day of each mode that pays by the run pays",
         "target": f"all {len(daily)} such modes", "measured": f"{len(daily) - len(unpaid)} of {len(daily)} pay"
         + (f"; not: {', '.join(unpaid)}" if unpaid else ""), "passed": bool(daily) and not unpaid},
        gold_check,
        punch_check,
    ]


def shop_check(income):
    """The shops that a mode's own currency pays for: a day's share of their rows within a free
    day of that currency (gold and gems buy from every shop, and are weighed in its table)."""
    own = [(shop["shop"], currency, days) for shop in shop_rows(income)
           for currency, days in shop["days"].items() if currency not in COMMON and days is not None]
    over = [f"{shop} {days:.0%} of a day's {currency}" for shop, currency, days in own if days > MOST_SHOP_DAYS]
    return {"key": "shopDays", "title": "A day of each shop that a mode's own currency pays for costs a free day of it "
            "or less", "target": f"{len(own)} such shops",
            "measured": "; ".join(f"{shop} {days:.0%}" for shop, _, days in own) or "none",
            "passed": bool(own) and not over}


def markdown(modes, pass_lines, campaign, quests, battles_per_day, climb):
    income = day_income(campaign, quests, modes)
    level, level_pay = level_ups(climb, battles_per_day)
    adverts = adverts_day()
    lines = ["", "A free player's day: the campaign that a day's stamina pays for "
             f"({battles_per_day:.0f} battles at the climbers' pace), the daily quests, and each open mode's "
             "entries (each run played once on an account just at the mode's opening level, its wallet "
             "spent on upgrades; the seasonal modes on a grown account, as their own scripts play them).", "",
             "| Source | Opens at | Day of play | Entries a day | One run pays | A day pays |",
             "|---|---|---|---|---|---|",
             f"| Campaign | level 1 | 1 | {battles_per_day:.0f} battles | | {shown_amounts(campaign)} |",
             f"| Daily quests | level 1 | 1 | {sum(1 for q in daily_quests() if q.get('isActive'))} quests | | "
             f"{shown_amounts(quests)} |",
             f"| Level-ups, within the campaign's first day | level 1 | 1 | levels 2 to {level} | | "
             f"{shown_amounts(level_pay)} |",
             f"| Shop adverts | level 1 | 1 | each to its limit | | {shown_amounts(adverts)} |",
             f"| Guide quests, once | level 1 | 1 | the chain | | {shown_amounts(guide_quests())} |"]
    for m in modes:
        opens = f"level {m['level']}" if m["level"] else "-"
        day = f"{m['days']:.1f}" if m["days"] is not None else "-"
        entries = m["entries"] if m["entries"] is not None else "a stage or match at a time"
        per_run = shown_amounts(m["perRun"]) if m["perRun"] or m["paysBy"] == "run" else "its season's tiers"
        per_day = shown_amounts(m["perDay"]) if m["entries"] and m["paysBy"] == "run" else "-"
        if not m["played"]:
            entries, per_run, per_day = "not played", "-", "-"
        lines.append(f"| {m['name']} | {opens} | {day} | {entries} | {per_run} | {per_day} |")
    lines += pass_lines
    lines += ["", "The shops' rows that play pays for (no store product, gift or advert), each bought to its "
              "limit once a cycle, by the day, against that free day's income:", "",
              "| Shop | Rows | A day's share of its cycles costs | Of a free day's income |", "|---|---|---|---|"]
    for shop in shop_rows(income):
        share = ", ".join(f"{c} {shop['days'][c]:.0%}" if shop["days"][c] is not None else f"{c}: not paid by it"
                          for c in shop["perDay"])
        lines.append(f"| {shop['shop']} | {shop['items']} | {shown_amounts(shop['perDay'])} | {share} |")
    return lines
