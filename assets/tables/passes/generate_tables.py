#!/usr/bin/env python3
"""The battle pass tables: the level tables of the daily, horde, skin, minion and level passes, the
row assets that the stand-alone pass screens read, the season schedule, the list of the paid
tracks' store products and the store sheet's names of them. Run it after a change; never edit its
output by hand.

Rules the rows keep:
- the daily, horde, skin and minion rows hold a season threshold: the total XP that stands on the
  level, 0 on level 1 and rising;
- the level pass's rows follow the player level: level 1 adds 0 and is internal level 1, every
  later player level adds LEVEL_STEP and is the next internal level;
- the JSON tables write reward types as numbers, the level pass's second track as a list of names
  paired by position with a list of amounts;
- the row assets of the daily, horde and level passes are the same rows, one file a level, so
  that both views list the same levels;
- every pass has rewards on both paid tracks (the level pass has one), and the rewards as a whole
  hold a random chip box, a random equipment token, a skin box, a membership day, gold, gems and
  one amount of 0 (a level without a free reward).
"""
import json
import pathlib
import shutil
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
TEXT = ROOT / "assets/text/passes_products.txt"
ROW_FOLDER = HERE / "rows"
sys.path.insert(0, str(HERE.parent))
import table_kit  # noqa: E402

LEVELS = 40
LEVEL_STEP = 10  # the level pass's XP of one player level, beside the 1 the profile adds


C = table_kit.currencies()
GOLD, GEM, KIT = "Gold", "Gem", "RandomKit"
CHIP, GEAR, VIP = "RandomChip0_1", "RandomEquipment0_1", "VIPMembershipDay"
SKIN_BOX, UNIT_SKIN_BOX, TREAT = "skinbox_marine_1", "skinbox_unit_1", "MinionUpgradeCurrency"


def threshold_rows(step, free, second, third, empty_free_level=None):
    """Rows whose XP is a season threshold; `free`, `second`, `third` give (name, amount) a level."""
    rows = []
    for level in range(1, LEVELS + 1):
        f, s, t = free(level), second(level), third(level)
        free_amount = 0 if level == empty_free_level else f[1]
        rows.append(dict(level=level, firstRewardType=C[f[0]], firstRewardValue=free_amount,
                         secondRewardType=C[s[0]], secondRewardValue=s[1], thirdRewardType=C[t[0]],
                         thirdRewardValue=t[1], battlePassLevelXP=step(level)))
    return rows


def every(n, level):
    return level % n == 0


DAILY = threshold_rows(
    step=lambda l: 0 if l == 1 else 1 + 3 * (l - 2),
    free=lambda l: (KIT, 2) if every(5, l) else (GOLD, 500 + 100 * l),
    second=lambda l: (CHIP, 1) if every(4, l) else (GEM, 30),
    third=lambda l: (SKIN_BOX, 1) if every(10, l) else (GEAR, 1) if every(5, l) else (GEM, 60),
    empty_free_level=25)
# One XP for each horde stage started and two levels to an XP: a free player's three challenges a
# day reach the last level, at 20 XP, on the season's seventh day.
HORDE = threshold_rows(
    step=lambda l: l // 2,
    free=lambda l: (GOLD, 800 + 150 * l),
    second=lambda l: (GEAR, 1) if every(6, l) else (GEM, 40),
    third=lambda l: (UNIT_SKIN_BOX, 1) if every(10, l) else (CHIP, 2) if every(3, l) else (GEM, 80))
SKIN = threshold_rows(
    step=lambda l: 25 * (l - 1),
    free=lambda l: (GOLD, 1000 + 100 * l),
    second=lambda l: (SKIN_BOX, 1) if every(8, l) else (GEM, 40),
    third=lambda l: (UNIT_SKIN_BOX, 1) if every(5, l) else (GEM, 90))
# One XP for each minion draw and a level to an XP: a free player's three tickets a day from the
# daily quests, beside the minion shop's free days, reach the last level, at 39 XP, within the
# fourteen-day season. At 50 XP a level the free track took 1,950 draws, all of them bought.
MINION = threshold_rows(
    step=lambda l: l - 1,
    free=lambda l: (TREAT, 20 + 5 * l) if l % 2 else (GOLD, 1000 + 100 * l),
    second=lambda l: (VIP, 1) if every(20, l) else (GEM, 50),
    third=lambda l: (CHIP, 2) if every(4, l) else (GEM, 100))


def level_pass_rows():
    rows = []
    for level in range(1, LEVELS + 1):
        names, amounts = [GEM, CHIP], [50 + 5 * level, 1]
        if every(5, level):
            names.append(GEAR)
            amounts.append(1)
        if every(10, level):
            names.append(VIP)
            amounts.append(1)
        rows.append(dict(level=level, firstRewardType=C[GOLD], firstRewardValue=1000 * level,
                         secondRewardType=names, secondRewardValue=amounts,
                         battlePassLevelXP=0 if level == 1 else LEVEL_STEP, internalLevel=level))
    return rows


LEVEL = level_pass_rows()

# Season lengths in days; 0 never ends. The Ark and duel passes follow their modes' seasons.
SCHEDULE = [("DailyBattlePass", 28), ("LevelBattlePass", 0), ("HordeBattlePass", 7), ("SkinBattlePass", 28),
            ("MinionBattlePass", 14), ("ArkPass", 28), ("VanguardPass", 28)]

# The paid tracks sold in the store: the list's index, the product, its price in USD, and its names.
PRODUCTS = [
    (1, "cb_pass_daily_premium", 4.99, ("Mission pass: premium track", "미션 패스: 프리미엄 트랙",
                                        "ミッションパス：プレミアムトラック", "任務通行證：高級路線")),
    (2, "cb_pass_daily_elite", 9.99, ("Mission pass: elite track", "미션 패스: 엘리트 트랙",
                                      "ミッションパス：エリートトラック", "任務通行證：菁英路線")),
    (3, "cb_pass_level_premium", 9.99, ("Level pass: premium track", "레벨 패스: 프리미엄 트랙",
                                        "レベルパス：プレミアムトラック", "等級通行證：高級路線")),
    (4, "cb_pass_horde_elite", 7.99, ("Horde pass: elite track", "호드 패스: 엘리트 트랙",
                                      "ホードパス：エリートトラック", "獸群通行證：菁英路線")),
    (5, "cb_pass_skin_premium", 4.99, ("Skin pass: premium track", "스킨 패스: 프리미엄 트랙",
                                       "スキンパス：プレミアムトラック", "造型通行證：高級路線")),
    (6, "cb_pass_skin_elite", 9.99, ("Skin pass: elite track", "스킨 패스: 엘리트 트랙",
                                     "スキンパス：エリートトラック", "造型通行證：菁英路線")),
    (7, "cb_pass_ark_elite", 9.99, ("Ark pass: elite track", "아크 패스: 엘리트 트랙",
                                    "アークパス：エリートトラック", "方舟通行證：菁英路線")),
    (11, "cb_pass_minion_premium", 4.99, ("Critter pass: premium track", "크리터 패스: 프리미엄 트랙",
                                          "クリッターパス：プレミアムトラック", "小夥伴通行證：高級路線")),
    (12, "cb_pass_minion_elite", 9.99, ("Critter pass: elite track", "크리터 패스: 엘리트 트랙",
                                        "クリッターパス：エリートトラック", "小夥伴通行證：菁英路線")),
    (13, "cb_pass_vanguard_elite", 9.99, ("Vanguard pass: elite track", "뱅가드 패스: 엘리트 트랙",
                                          "ヴァンガードパス：エリートトラック", "先鋒通行證：菁英路線")),
]


def dumps(value):
    return json.dumps(value, ensure_ascii=False, indent=1) + "\n"


def outputs():
    tables = {
        "DailyBattlePass.json": dumps({"datas": DAILY}),
        "HordeBattlePass.json": dumps({"datas": HORDE}),
        "SkinBattlePass.json": dumps({"datas": SKIN}),
        "MinionPassData.json": dumps({"datas": MINION}),
        "LevelBattlePass.json": dumps({"datas": LEVEL}),
        "BattlePassSchedule.json": dumps({"datas": [dict(index=i + 1, passID=p, cycleDay=d)
                                                    for i, (p, d) in enumerate(SCHEDULE)]}),
        "PassIDList.json": dumps({"datas": [dict(index=i, productId=p) for i, p, _, _ in PRODUCTS]}),
    }
    rows = {
        "daily": {f"daily_{r['level']:02d}.json": dumps(r) for r in DAILY},
        "horde": {f"horde_{r['level']:02d}.json": dumps(r) for r in HORDE},
        "level": {f"level_{r['level']:02d}.json": dumps(dict(r, secondRewardType=[C[n] for n in r["secondRewardType"]]))
                  for r in LEVEL},
    }
    return tables, rows


def product_texts():
    lines = ["# The store sheet's names of the passes' paid tracks, written by",
             "# assets/tables/passes/generate_tables.py.", ""]
    lines += table_kit.text_lines((f"store_product_{product}", names) for _, product, _, names in PRODUCTS)
    return "\n".join(lines)


def check():
    table_kit.check_store_prices(p for _, p, _, _ in PRODUCTS)
    for name, rows in (("daily", DAILY), ("horde", HORDE), ("skin", SKIN), ("minion", MINION)):
        steps = [r["battlePassLevelXP"] for r in rows]
        assert steps[0] == 0 and steps == sorted(steps), f"{name}: thresholds start at 0 and rise"
        assert any(r["secondRewardValue"] > 0 for r in rows) and any(r["thirdRewardValue"] > 0 for r in rows)
    assert LEVEL[0]["battlePassLevelXP"] == 0 and LEVEL[0]["internalLevel"] == 1
    assert dict(SCHEDULE)["LevelBattlePass"] == 0, "the level pass never ends"


def main():
    check()
    tables, rows = outputs()
    text = product_texts()
    wanted = {HERE / n: body for n, body in tables.items()}
    for folder, named in rows.items():
        wanted.update({ROW_FOLDER / folder / n: body for n, body in named.items()})
    wanted[TEXT] = text
    if "--check" in sys.argv:
        stale = [str(p.relative_to(ROOT)) for p, body in wanted.items()
                 if not p.is_file() or p.read_text(encoding="utf-8") != body]
        if stale:
            sys.exit("out of date, run generate_tables.py: " + ", ".join(stale))
        return
    shutil.rmtree(ROW_FOLDER, ignore_errors=True)
    for path, body in wanted.items():
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(body, encoding="utf-8")


if __name__ == "__main__":
    main()
