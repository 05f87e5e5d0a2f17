#!/usr/bin/env python3
"""Writes the skins' packed tables, their pictures and their texts.

One hero skin and one weapon skin per hero token, one unit skin per unit token, five ranks each:
- hero rows 1001.. in blocks of five (rank 1 to 5), weapon rows 2001.. (hero id + 1000);
- every battle unit has a hero skin skill of each category; Carrier's two on-hit skills sit at
  1086 (interceptor pulse) and 1111 (bombing formation), which its controller knows by id;
- skill values are counts 1 to 5 (the blizzard fan and the orb rows exist for 1 to 5 only);
- unit skins are rows 3001.. in blocks of five; their names come from their tokens, so mythic and
  transcend names carry their rarity.
Pictures are the units' own drawings in the skin's colours, each wearing the skin's own emblem. Run
after changing the skins:
python3 generate_tables.py
"""
import colorsys
import importlib.util
import json
import pathlib
import re
import shutil
import sys

sys.dont_write_bytecode = True  # nothing beside the tables but what is committed
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "units"))
from unit_names import unit_names  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
SPRITES = ROOT / "assets" / "sprites"
TEXTS = ROOT / "assets" / "text" / "skins.txt"
RIG = ROOT / "assets" / "animation" / "ui" / "hero_rig"


def currencies():
    text = (ROOT / "src" / "player" / "currency" / "currency_type.h").read_text()
    body = text[text.index("CB_ENUM(ECurrencyType"):]
    body = body[body.index(",", body.index(",") + 1) + 1:body.index(")")]
    values, value = {}, -1
    for item in body.split(","):
        item = item.strip()
        if "=" in item:
            name, number = [p.strip() for p in item.split("=")]
            value = int(number)
        else:
            name, value = item, value + 1
        values[name] = value
    return values


CUR = currencies()
RARITIES = ["legendary", "mythic", "transcend"]
HERO_SKINS = ([f"legendary_{c}" for c in "abcde"] + [f"mythic_{c}" for c in "abcdef"] +
              [f"transcend_{c}" for c in "abcdefghijkl"] + ["mythic_event_a", "transcend_event_a"])
UNITS = {"Turret": 1, "Archon": 2, "DrFrost": 3, "Marauder": 4, "Templer": 5, "Dragoon": 6, "Vessel": 7,
         "Carrier": 8, "Ninja": 10, "Thor": 11, "AirMan": 12}
ALL_UNITS = 9999
MULTI, SPECIAL, NO_SKILL = 1, 2, 0
# hero skin -> (target unit, skill category)
HERO_SKILLS = dict(zip(HERO_SKINS, [
    ("Turret", MULTI), ("Archon", MULTI), ("DrFrost", MULTI), ("Marauder", MULTI), ("Templer", MULTI),
    ("Dragoon", MULTI), ("Vessel", MULTI), ("Carrier", MULTI), ("Ninja", MULTI), ("Thor", MULTI), ("AirMan", MULTI),
    ("Turret", SPECIAL), ("Archon", SPECIAL), ("DrFrost", SPECIAL), ("Marauder", SPECIAL), ("Templer", SPECIAL),
    ("Dragoon", SPECIAL), ("Carrier", SPECIAL), ("Vessel", SPECIAL), ("Ninja", SPECIAL), ("Thor", SPECIAL),
    ("AirMan", SPECIAL), ("Carrier", SPECIAL), (None, NO_SKILL), (None, NO_SKILL)]))
# name parts: en, ko, ja, zh-TW
THEMES = {
    "legendary_a": ("Star Marshal", "스타 마셜", "スターマーシャル", "星辰元帥"),
    "legendary_b": ("Bolt Runner", "볼트 러너", "ボルトランナー", "閃電跑者"),
    "legendary_c": ("Bulwark", "불워크", "ブルワーク", "堡壘衛士"),
    "legendary_d": ("Leaf Ranger", "잎새 레인저", "リーフレンジャー", "葉影遊俠"),
    "legendary_e": ("Standard Bearer", "기수", "旗手", "掌旗手"),
    "mythic_a": ("Firebrand", "파이어브랜드", "ファイアブランド", "烈焰先鋒"),
    "mythic_b": ("Frostguard", "서리 수호자", "フロストガード", "霜寒守衛"),
    "mythic_c": ("Bonecrusher", "본크러셔", "ボーンクラッシャー", "碎骨者"),
    "mythic_d": ("Skywing", "스카이윙", "スカイウィング", "天翼"),
    "mythic_e": ("Crown Knight", "왕관 기사", "クラウンナイト", "王冠騎士"),
    "mythic_f": ("Stormcaller", "폭풍 소환사", "ストームコーラー", "喚風者"),
    "mythic_event_a": ("Gift Courier", "선물 배달부", "ギフトクーリエ", "禮物信使"),
    "transcend_a": ("Nova Sovereign", "노바 군주", "ノヴァソブリン", "新星君主"),
    "transcend_b": ("Thunder Lord", "천둥 군주", "サンダーロード", "雷霆領主"),
    "transcend_c": ("Inferno", "인페르노", "インフェルノ", "煉獄"),
    "transcend_d": ("Glacier King", "빙하의 왕", "グレイシャーキング", "冰川之王"),
    "transcend_e": ("Fallout", "낙진", "フォールアウト", "輻射塵"),
    "transcend_f": ("High Regent", "대섭정", "ハイリージェント", "至高攝政"),
    "transcend_g": ("Seraph", "세라프", "セラフ", "熾天使"),
    "transcend_h": ("Reaper", "리퍼", "リーパー", "收割者"),
    "transcend_i": ("Shadow Blade", "그림자 칼날", "シャドウブレード", "影刃"),
    "transcend_j": ("Prism", "프리즘", "プリズム", "稜鏡"),
    "transcend_k": ("Cyclone", "사이클론", "サイクロン", "颶風"),
    "transcend_l": ("Champion", "챔피언", "チャンピオン", "冠軍"),
    "transcend_event_a": ("Festival Star", "축제의 별", "フェスティバルスター", "慶典之星"),
}
UNIT_TOKENS = ["turret_legendary_a", "archon_legendary_a", "drfrost_legendary_a", "marauder_legendary_a",
               "templer_legendary_a", "dragoon_mythic_a", "vessel_mythic_a", "carrier_mythic_a", "ninja_mythic_a",
               "thor_mythic_a", "airman_mythic_a", "turret_transcend_a", "archon_transcend_a", "drfrost_transcend_a",
               "templer_transcend_a", "airman_transcend_a", "ninja_transcend_a", "carrier_transcend_a",
               "marauder_transcend_a", "dragoon_transcend_a", "vessel_transcend_a", "ninja_transcend_b",
               "thor_transcend_a"]
UNIT_BY_TOKEN = {u.lower(): u for u in UNITS}
UNIT_THEMES = {
    "legendary_a": ("Vanguard", "선봉", "ヴァンガード", "先鋒"),
    "mythic_a": ("Mythic Nightfall", "신화 황혼", "神話・黄昏", "神話暮光"),
    "transcend_a": ("Transcend Radiance", "초월 광휘", "超越・光輝", "超越光輝"),
    "transcend_b": ("Transcend Eclipse", "초월 일식", "超越・日蝕", "超越日蝕"),
}
# Every skin names its unit as the unit texts do, after the skin's theme: en, ko, ja, zh-TW.
UNIT_NAMES = unit_names()
NAME_GAPS = (" ", " ", "・", "")
# Units whose skin replaces an attack object read `animatorPath` as that object's template; the
# Vessel dresses its vessels itself. The others wear an animation set that shows the skin's drawing
# over the unit's own (the overlay nodes sit in the unit's template, named "Skin_<token>").
ATTACK_OBJECT_UNITS = {"Thor", "Marauder", "Templer", "AirMan", "Archon", "Dragoon", "Vessel"}
# unit -> (its animation set, the path of its drawing's parent below the animator, overlay size)
DRESSED_UNITS = {"Turret": ("turret", "", "1 1"), "DrFrost": ("drfrost", "", "1 1"),
                 "Carrier": ("carrier", "", "0.9 0.9"), "Ninja": ("ninja", "", "0.9 0.9")}
# A unit skin raises the damage of its own unit's race (ERaceDamageType), the race of the unit's rows.
RACE_DAMAGE = {"Human": 0, "Machine": 1, "Nature": 2, "Alien": 3, "Ancient": 4}


def unit_race(unit):
    row = next((ROOT / "assets" / "tables" / "units" / f"{unit}Data").glob("*.json"))
    return RACE_DAMAGE[json.loads(row.read_text())["unitRaceType"]]


RACE_OF = {unit: unit_race(unit) for unit in UNITS}

HERO_CRIT = {"legendary": [1, 1.5, 2, 2.5, 3], "mythic": [2, 2.5, 3, 4, 5], "transcend": [3, 4, 5, 6, 8]}
HERO_UNIT = {"legendary": [3, 4, 5, 6, 8], "mythic": [5, 6, 8, 10, 12], "transcend": [8, 10, 12, 15, 20]}
WEAPON = {"legendary": [2, 3, 4, 5, 6], "mythic": [4, 5, 6, 8, 10], "transcend": [6, 8, 10, 12, 15]}
UNIT_CRIT = {"legendary": [1, 1.5, 2, 2.5, 3], "mythic": [2, 2.5, 3, 3.5, 4], "transcend": [3, 3.5, 4, 5, 6]}
UNIT_RACE = {"legendary": [2, 3, 4, 5, 6], "mythic": [3, 4, 5, 6, 8], "transcend": [5, 6, 8, 10, 12]}
UNIT_SKILL = {"legendary": [5, 7.5, 10, 12.5, 15], "mythic": [8, 10, 12.5, 15, 20], "transcend": [10, 12.5, 15, 20, 25]}


# What each unit's hero skin skill does, as its controller does it: {0} is the unit's name, {1} the
# skill's value (the skin's rank). The fixed counts are those the controllers and the skill configs
# hold (SkinSkillEffectConfig.json, ThorPulseCircleConfig.json, CarrierBombingFormationConfig.json,
# MarauderGigaMineConfig.json, DragoonPenetratingLaserConfig.json).
SKILL_TEXTS = {
    ("Turret", MULTI): ("{0}: every 4th attack, extra volleys at random enemies:\u00a0{1}",
                        "{0}: 4번째 공격마다 무작위 적에게 일제 사격 {1}회 추가", "{0}：4回目の攻撃ごとにランダムな敵へ一斉射撃を{1}回追加",
                        "{0}：每第4次攻擊，向隨機敵人追加{1}輪齊射"),
    ("Turret", SPECIAL): ("{0}: every 24 missile hits, super missiles:\u00a0{1}",
                          "{0}: 미사일 24회 적중마다 슈퍼 미사일 {1}발 발사", "{0}：ミサイルが24回命中するごとにスーパーミサイルを{1}発発射",
                          "{0}：飛彈每命中24次，發射{1}枚超級飛彈"),
    ("Archon", MULTI): ("{0}: every 4th attack, extra lasers:\u00a0{1}", "{0}: 4번째 공격마다 레이저 {1}줄기 추가",
                        "{0}：4回目の攻撃ごとにレーザーを{1}本追加", "{0}：每第4次攻擊，追加{1}道雷射"),
    ("Archon", SPECIAL): ("{0}: every 15 laser hits, a scissor laser for\u00a0{1}s",
                          "{0}: 레이저 15회 적중마다 {1}초 동안 가위 레이저 발동", "{0}：レーザーが15回命中するごとに{1}秒間シザーレーザー",
                          "{0}：雷射每命中15次，展開剪刀雷射{1}秒"),
    ("DrFrost", MULTI): ("{0}: every 4th blizzard, extra blizzards:\u00a0{1}", "{0}: 4번째 눈보라마다 눈보라 {1}개 추가",
                         "{0}：4回目の吹雪ごとに吹雪を{1}つ追加", "{0}：每第4次暴風雪，追加{1}道暴風雪"),
    ("DrFrost", SPECIAL): ("{0}: every 20 blizzard hits, a fan of blizzards:\u00a0{1}",
                           "{0}: 눈보라 20회 적중마다 부채꼴로 눈보라\u00a0{1}개", "{0}：吹雪が20回命中するごとに扇状の吹雪を{1}つ",
                           "{0}：暴風雪每命中20次，扇形放出{1}道暴風雪"),
    ("Marauder", MULTI): ("{0}: every 4th attack, extra shells:\u00a0{1}", "{0}: 4번째 공격마다 포탄 {1}발 추가",
                          "{0}：4回目の攻撃ごとに砲弾を{1}発追加", "{0}：每第4次攻擊，追加{1}發砲彈"),
    ("Marauder", SPECIAL): ("{0}: every 16 shells, giga mines:\u00a0{1}", "{0}: 포탄 16발마다 기가 지뢰 {1}개 설치",
                            "{0}：砲弾16発ごとにギガ地雷を{1}個設置", "{0}：每發射16發砲彈，放置{1}枚巨型地雷"),
    ("Templer", MULTI): ("{0}: every 4th storm, extra storms at other enemies:\u00a0{1}",
                         "{0}: 4번째 폭풍마다 다른 적에게 폭풍 {1}개 추가", "{0}：4回目の嵐ごとに別の敵へ嵐を{1}つ追加",
                         "{0}：每第4道風暴，向其他敵人追加{1}道風暴"),
    ("Templer", SPECIAL): ("{0}: every 36 storm hits, electric orbs:\u00a0{1}",
                           "{0}: 폭풍 36회 적중마다 전기 구체 {1}개 방출", "{0}：嵐が36回命中するごとに電撃オーブを{1}個放つ",
                           "{0}：風暴每命中36次，釋放{1}顆電球"),
    ("Dragoon", MULTI): ("{0}: every 4th attack, extra lasers:\u00a0{1}", "{0}: 4번째 공격마다 레이저 {1}줄기 추가",
                         "{0}：4回目の攻撃ごとにレーザーを{1}本追加", "{0}：每第4次攻擊，追加{1}道雷射"),
    ("Dragoon", SPECIAL): ("{0}: every 3 laser hits, piercing lasers:\u00a0{1}",
                           "{0}: 레이저 3회 적중마다 관통 레이저 {1}줄기 발사", "{0}：レーザーが3回命中するごとに貫通レーザーを{1}本",
                           "{0}：雷射每命中3次，發射{1}道貫穿雷射"),
    ("Vessel", MULTI): ("{0}: every 4th launch, extra vessels:\u00a0{1}", "{0}: 4번째 출격마다 함선 {1}척 추가",
                        "{0}：4回目の出撃ごとに艦を{1}隻追加", "{0}：每第4次出擊，追加{1}艘艦船"),
    ("Vessel", SPECIAL): ("{0}: every 16 vessel hits, radiation fields:\u00a0{1}",
                          "{0}: 함선 16회 적중마다 방사능 지대 {1}개 생성", "{0}：艦が16回命中するごとに放射線フィールドを{1}つ残す",
                          "{0}：艦船每命中16次，留下{1}片輻射區"),
    ("Carrier", MULTI): ("{0}: every 4th launch, extra interceptors:\u00a0{1}", "{0}: 4번째 출격마다 요격기 {1}기 추가",
                         "{0}：4回目の発進ごとにインターセプターを{1}機追加", "{0}：每第4次出擊，追加{1}架攔截機"),
    ("Carrier", SPECIAL): ("{0}: a pulse drone after this many interceptor attacks:\u00a0{1}",
                           "{0}: 요격기 공격 {1}회마다 펄스 드론 출격", "{0}：インターセプターの攻撃{1}回ごとにパルスドローンが出撃",
                           "{0}：攔截機每攻擊{1}次，派出一架脈衝無人機"),
    ("Carrier", "bombing"): ("{0}: every 22 interceptor hits, bombers from each side:\u00a0{1}",
                             "{0}: 요격기 22회 적중마다 양쪽에서 폭격기 {1}기씩 호출",
                             "{0}：インターセプターが22回命中するごとに左右から爆撃機を{1}機ずつ呼ぶ",
                             "{0}：攔截機每命中22次，從兩側各召來{1}架轟炸機"),
    ("Ninja", MULTI): ("{0}: every 4th attack, extra shadow clones:\u00a0{1}", "{0}: 4번째 공격마다 그림자 분신 {1}명 추가",
                       "{0}：4回目の攻撃ごとに影分身を{1}体追加", "{0}：每第4次攻擊，追加{1}個影分身"),
    ("Ninja", SPECIAL): ("{0}: every 15 hits, a rebounding shuriken; rebounds:\u00a0{1}",
                         "{0}: 15회 적중마다 {1}번 튕기는 표창 투척", "{0}：15回命中するごとに{1}回跳ね返る手裏剣を投げる",
                         "{0}：每命中15次，擲出反彈{1}次的手裏劍"),
    ("Thor", MULTI): ("{0}: every 4th attack, extra hammers at the nearest enemies:\u00a0{1}",
                      "{0}: 4번째 공격마다 가까운 적에게 망치 {1}개 추가", "{0}：4回目の攻撃ごとに近くの敵へハンマーを{1}個追加",
                      "{0}：每第4次攻擊，向最近的敵人追加{1}把戰鎚"),
    ("Thor", SPECIAL): ("{0}: every 4 hammer hits, pulse rings:\u00a0{1}",
                        "{0}: 망치 4회 적중마다 펄스 고리 {1}개 방출", "{0}：ハンマーが4回命中するごとにパルスリングを{1}つ放つ",
                        "{0}：戰鎚每命中4次，放出{1}道脈衝環"),
    ("AirMan", MULTI): ("{0}: every 4th attack, extra enemies struck:\u00a0{1}", "{0}: 4번째 공격마다 적 {1}명 추가 공격",
                        "{0}：4回目の攻撃ごとにさらに{1}体の敵を攻撃", "{0}：每第4次攻擊，額外攻擊{1}名敵人"),
    ("AirMan", SPECIAL): ("{0}: every 20 hits, black holes:\u00a0{1}", "{0}: 20회 적중마다 블랙홀 {1}개 생성",
                          "{0}：20回命中するごとにブラックホールを{1}つ開く", "{0}：每命中20次，開啟{1}個黑洞"),
}
# The Carrier's two on-hit skills are told apart by id; the bombing formation's rows start here.
CARRIER_BOMBING_FIRST_ID = 1111


def skill_key(unit, category, hero_id):
    kind = category
    if unit == "Carrier" and category == SPECIAL and hero_id >= CARRIER_BOMBING_FIRST_ID:
        kind = "bombing"
    return f"hero_skin_skill_{unit.lower()}_{kind}"


def rig_emblems():
    spec = importlib.util.spec_from_file_location("hero_rig", RIG / "generate_hero_rig.py")
    rig = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(rig)
    return rig.SKINS


def rarity_of(name):
    return next(r for r in RARITIES if r in name)


def hero_rows():
    rows, weapons = [], []
    for index, skin in enumerate(HERO_SKINS):
        rarity = rarity_of(skin)
        unit, category = HERO_SKILLS[skin]
        for rank in range(1, 6):
            hero_id = 1001 + index * 5 + rank - 1
            rows.append({"id": hero_id, "heroSkinId": f"marine_{skin}", "skinRarity": RARITIES.index(rarity),
                         "targetUnit": UNITS[unit] if unit else ALL_UNITS, "skinRank": rank,
                         "effectValue1": HERO_CRIT[rarity][rank - 1], "effectValue2": HERO_UNIT[rarity][rank - 1],
                         "skillDescription": skill_key(unit, category, hero_id) if category else "",
                         "skinSkillCategoryType": category, "skillValue": rank,
                         "costType1": CUR[f"marine_{skin}"], "costType2": CUR[f"rankup_marine_{rarity}"],
                         "skinAnimatorPath": f"animation/skins/hero/marine_{skin}"})
            weapons.append({"id": hero_id + 1000, "weaponSkinId": f"weapon_{skin}",
                            "skinRarity": RARITIES.index(rarity), "skinRank": rank, "effectType": 0,
                            "effectValue": WEAPON[rarity][rank - 1],
                            "currencyType1": CUR[f"weapon_{skin}"], "currencyType2": CUR[f"rankup_weapon_{rarity}"],
                            "normalProjectilePath": f"Prefabs/Units/MarineBullet{rarity.title()}",
                            "stimpackProjectilePath": f"Prefabs/Units/MarineStimpackBullet{rarity.title()}",
                            "hitEffectType": 1001, "normalMuzzleType": 1, "stimpackMuzzleType": 2})
    return rows, weapons


def unit_rows():
    rows = []
    for index, token in enumerate(UNIT_TOKENS):
        unit = UNIT_BY_TOKEN[token.split("_")[0]]
        rarity = rarity_of(token)
        spawn = index % 2 == 0
        card = 200000 + (UNITS[unit] + 1) * 1000 + 111
        if unit in ATTACK_OBJECT_UNITS:
            path = ""
        else:
            path = f"animation/skins/unit/{token}"
        for rank in range(1, 6):
            rows.append({"id": 3001 + index * 5 + rank - 1, "unitSkinId": token, "targetUnit": UNITS[unit],
                         "skinRarity": RARITIES.index(rarity), "skinRank": rank,
                         "effectValue1": UNIT_CRIT[rarity][rank - 1], "effectType2": RACE_OF[unit],
                         "effectValue2": UNIT_RACE[rarity][rank - 1],
                         "skillDescription": "unit_skin_skill_spawn" if spawn else "unit_skin_skill_card",
                         "skinSkillType": 1 if spawn else 2, "skillValue": UNIT_SKILL[rarity][rank - 1],
                         "cardID": 0 if spawn else card,
                         "costType1": CUR[token], "costType2": CUR[f"rankup_unit_{rarity}"], "animatorPath": path})
    return rows


def resource_config():
    def entry(token, unit, hit=0, parts=()):
        return {"unitSkinId": token, "targetUnit": UNITS[unit], "hitEffect": hit, "subObjects": list(parts)}
    sprite = "Sprites/Skin/Unit/{0}/{0}_part"
    return {"_entries": [
        entry("carrier_mythic_a", "Carrier", parts=[{"_subObjectType": 2, "_stage1Sprite": sprite.format("carrier_mythic_a"),
                                                     "_stage2Sprite": sprite.format("carrier_mythic_a"),
                                                     "_stage3Sprite": sprite.format("carrier_mythic_a")}]),
        entry("drfrost_legendary_a", "DrFrost", parts=[{"_subObjectType": 1, "_animator": "animation/units/frozen_drone"}]),
        entry("turret_transcend_a", "Turret", parts=[{"_subObjectType": 3, "_prefab": "Prefabs/Units/TurretMissile"},
                                                     {"_subObjectType": 4, "_prefab": "Prefabs/Units/TurretSmallMissile"}]),
        entry("marauder_transcend_a", "Marauder", parts=[{"_subObjectType": t} for t in (5, 6, 7)]),
        entry("ninja_transcend_a", "Ninja", hit=1001),
    ]}


# ---- pictures: a drawing in the skin's colours ----

def shift(svg, turn, saturate=1.0):
    def recolour(match):
        r, g, b = (int(match.group(1)[i:i + 2], 16) / 255 for i in (0, 2, 4))
        h, l, s = colorsys.rgb_to_hls(r, g, b)
        if s < 0.18 or l < 0.12 or l > 0.93:
            return match.group(0)
        r, g, b = colorsys.hls_to_rgb((h + turn) % 1.0, l, min(1.0, s * saturate))
        return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))
    return re.sub(r"#([0-9a-fA-F]{6})\b", recolour, svg)


RARITY_COLOURS = {"legendary": "#ffc233", "mythic": "#ff5468", "transcend": "#b565ff"}
# Each skin's own emblem (a glyph of the icon kit), worn on its drawing: skins of one unit are told
# apart by shape, not by colour alone. A hero skin and its weapon share the emblem that the hero's
# screen rig wears on its chest.
HERO_EMBLEMS = rig_emblems()
UNIT_EMBLEMS = {"legendary_a": "flag", "mythic_a": "eye", "transcend_a": "star", "transcend_b": "globe"}
GLYPHS = SPRITES / "glyphs"


def emblem(glyph, rarity, cx, cy, radius):
    """A glyph in white on a disc of the rarity's colour."""
    body = (GLYPHS / f"{glyph}.svg").read_text()
    body = re.sub(r"^<svg[^>]*>|</svg>\s*$", "", body.strip())
    for key, colour in (("#ff00ff", "#f4f6ff"), ("#990099", "#c9d2f5"), ("#ff99ff", "#ffffff")):
        body = body.replace(key, colour)
    scale = radius * 0.78 / 64
    return (f'<circle cx="{cx}" cy="{cy}" r="{radius}" fill="{RARITY_COLOURS[rarity]}" stroke="#0b0e1f" stroke-width="7"/>'
            f'<g transform="translate({cx} {cy}) scale({scale:.3f})">{body}</g>')


def wearing(svg, badge):
    """The drawing with its emblem on top."""
    return re.sub(r"</svg>\s*$", badge + "</svg>", svg.strip()) + "\n"


def framed(svg, rarity):
    """The drawing inside a rounded frame of the rarity's colour."""
    inner = re.sub(r"^<svg[^>]*>|</svg>\s*$", "", svg.strip())
    box = re.search(r'viewBox="([\d. ]+)"', svg).group(1).split()
    w, h = float(box[2]), float(box[3])
    colour = RARITY_COLOURS[rarity]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" viewBox="0 0 {w:g} {h:g}">'
            f'<rect x="6" y="6" width="{w - 12:g}" height="{h - 12:g}" rx="28" fill="#141a33" stroke="{colour}" stroke-width="10"/>'
            f'<circle cx="{w / 2:g}" cy="{h / 2:g}" r="{min(w, h) * 0.38:g}" fill="{colour}" opacity=".18"/>'
            f'<g transform="translate({w * 0.08:g} {h * 0.08:g}) scale(0.84)">{inner}</g></svg>')


def gun(colour, accent):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
            f'<path d="M40 150L150 96H206C218 96 226 104 226 116V132C226 144 218 150 206 150H170L150 186H104L112 150Z" '
            f'fill="{colour}" stroke="#0b0e1f" stroke-width="8" stroke-linejoin="round"/>'
            f'<rect x="150" y="110" width="60" height="14" rx="7" fill="{accent}"/>'
            f'<path d="M104 186L92 226H126L138 186Z" fill="#3d2b73" stroke="#0b0e1f" stroke-width="8" stroke-linejoin="round"/>'
            f'<circle cx="70" cy="140" r="10" fill="{accent}" stroke="#0b0e1f" stroke-width="6"/></svg>')


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def pictures():
    marine = (SPRITES / "Units" / "Marine.svg").read_text()
    for folder in ("Hero", "Weapon", "Unit"):
        shutil.rmtree(SPRITES / "Skin" / folder, ignore_errors=True)
    for index, skin in enumerate(HERO_SKINS):
        rarity = rarity_of(skin)
        turn = (0.09 + index * 0.137) % 1.0
        badge = emblem(HERO_EMBLEMS[skin], rarity, 190, 186, 40)
        coat = shift(marine, turn, 1.2)
        hero = wearing(coat, badge)
        # The hero's screen rig wears the same colours; its chest emblem stands in for the badge.
        write(SPRITES / "UI" / "HeroRig" / f"coat_{skin}.svg", coat)
        write(SPRITES / "Skin" / "Hero" / f"marine_{skin}" / f"marine_{skin}_skin_frame.svg", framed(hero, rarity))
        write(SPRITES / "Skin" / "Hero" / f"marine_{skin}" / f"marine_{skin}_full.svg", hero)
        body = shift("#3f7dff", turn, 1.2)
        accent = RARITY_COLOURS[rarity]
        gun_badge = emblem(HERO_EMBLEMS[skin], rarity, 196, 184, 36)
        folder = SPRITES / "Skin" / "Weapon" / f"weapon_{skin}"
        write(folder / f"weapon_{skin}_anim.svg", wearing(gun(body, accent), gun_badge))
        write(folder / f"weapon_{skin}_outGame.svg", framed(wearing(gun(body, accent), gun_badge), rarity))
        write(folder / f"weapon_{skin}_inGame.svg", wearing(gun(body, "#f4f6ff"), gun_badge))
    for index, token in enumerate(UNIT_TOKENS):
        unit = UNIT_BY_TOKEN[token.split("_")[0]]
        rarity = rarity_of(token)
        badge = emblem(UNIT_EMBLEMS[token.split("_", 1)[1]], rarity, 200, 200, 38)
        drawing = wearing(shift((SPRITES / "Units" / f"{unit}.svg").read_text(), 0.18 + (index * 0.21) % 0.7, 1.15),
                          badge)
        folder = SPRITES / "Skin" / "Unit" / token
        write(folder / f"{token}.svg", framed(drawing, rarity))
        write(folder / f"{token}_full.svg", drawing)
        write(folder / f"{token}_part.svg", shift((SPRITES / "Units" / "Carrier.svg").read_text(), 0.3)
              if unit == "Carrier" else drawing)


# ---- texts ----

def entry(key, en, ko, ja, zh):
    return f"[{key}]\nen: {en}\nko: {ko}\nja: {ja}\nzh-TW: {zh}\n"


def texts():
    out = ["# Skins: names of the hero, weapon and unit skins, their skill texts and bonus lines.\n"]
    weapon = ("Rifle", "소총", "ライフル", "步槍")
    for skin in HERO_SKINS:
        name = THEMES[skin]
        out.append(entry(f"marine_{skin}_name", *name))
        # Japanese parts the name from its weapon with ・ as a unit skin's name does: a run of katakana
        # as long as グレイシャーキングライフル is wider than a toast's line and would split anywhere.
        out.append(entry(f"weapon_{skin}_name", *(f"{n} {w}" if i != 2 else f"{n}・{w}" for i, (n, w) in
                                                  enumerate(zip(name, weapon)))))
    for token in UNIT_TOKENS:
        unit = UNIT_BY_TOKEN[token.split("_")[0]]
        theme = UNIT_THEMES[token.split("_", 1)[1]]
        out.append(entry(f"{token}_name", *(f"{t}{gap}{u}" for t, gap, u in zip(theme, NAME_GAPS, UNIT_NAMES[unit]))))
    for (unit, kind), lines in SKILL_TEXTS.items():
        out.append(entry(f"hero_skin_skill_{unit.lower()}_{kind}", *lines))
    out.append(entry("unit_skin_skill_spawn", "{0} stands on the field from the start; {0} damage\u00a0+{{value}}%",
                     "{0}이(가) 시작부터 전장에 배치; {0} 피해\u00a0+{{value}}%", "{0}が開始時から配置され、{0}のダメージ\u00a0+{{value}}%",
                     "{0}開場即上陣，傷\u2060害\u2060\u00a0\u2060+{{value}}%"))
    out.append(entry("unit_skin_skill_card", "{0} starts with the card {{cardname}}; {0} damage\u00a0+{{value}}%",
                     "{0}이(가) {{cardname}} 카드를 가지고 시작; {0} 피해\u00a0+{{value}}%",
                     "{0}は{{cardname}}カードを持って開始し、{0}のダメージ\u00a0+{{value}}%",
                     "{0}帶著卡牌 {{cardname}} 開場，傷\u2060害\u2060\u00a0\u2060+{{value}}%"))
    formats = {
        "critical_damage_format": ("Critical damage +{0}%", "치명타 피해 +{0}%", "クリティカルダメージ +{0}%", "暴擊傷害 +{0}%"),
        "all_unit_final_damage_format": ("All units' damage +{0}%", "모든 유닛 피해 +{0}%", "全\u2060ユニットのダメージ +{0}%", "全體單位傷害 +{0}%"),
        "hero_final_damage_format": ("Hero damage +{0}%", "영웅 피해 +{0}%", "ヒーローのダメージ +{0}%", "英雄傷害 +{0}%"),
        "unit_final_damage_format": ("{0} damage +{1}%", "{0} 피해 +{1}%", "{0}のダメージ +{1}%", "{0}傷害 +{1}%"),
        "unitskin_effect": ("{0} damage +{1}%", "{0} 피해 +{1}%", "{0}のダメージ +{1}%", "{0}傷害 +{1}%"),
        "skin_equip_success": ("{0} equipped", "{0} 장착 완료", "{0}を装備しました", "已裝備 {0}"),
        "skin_unequip_success": ("{0} unequipped", "{0} 장착 해제", "{0}を外しました", "已卸下 {0}"),
        "skin_unlock": ("Unlock", "해금", "解放", "解鎖"),
        "skin_rank_up": ("Rank up", "승급", "ランクアップ", "升階"),
        "skin_skills": ("Skin skills", "스킨 스킬", "スキンスキル", "造型技能"),
        "skin_effects": ("Skin effects", "스킨 효과", "スキン効果", "造型效果"),
    }
    for key, values in formats.items():
        out.append(entry(key, *values))
    write(TEXTS, "\n".join(out))


# ---- battle looks: the unit's own animation set, with the skin's overlay switched on ----

ANIMATION = ROOT / "assets" / "animation"


def dressed_set(unit_set, overlays, wanted, out_folder, name):
    """Copies a unit's animation set whose clips also show one overlay and hide the others."""
    controller = json.loads((ANIMATION / "units" / f"{unit_set}.controller").read_text())
    for state in controller["states"]:
        source = json.loads((ROOT / "assets" / f"{state['clip']}.anim").read_text())
        length = source.get("length", 1)
        source["tracks"] = source.get("tracks", []) + [
            {"path": overlay, "property": "active", "keys": [[0, int(overlay == wanted)], [length, int(overlay == wanted)]]}
            for overlay in overlays]
        clip = state["clip"].rsplit("/", 1)[1]
        write(ANIMATION / "skins" / out_folder / name / f"{clip}.anim", json.dumps(source, indent=1) + "\n")
        state["clip"] = f"animation/skins/{out_folder}/{name}/{clip}"
    controller["name"] = name
    write(ANIMATION / "skins" / out_folder / f"{name}.controller", json.dumps(controller, indent=1) + "\n")


def battle_looks():
    shutil.rmtree(ANIMATION / "skins", ignore_errors=True)
    heroes = [f"Skin_marine_{skin}" for skin in HERO_SKINS]
    for skin in HERO_SKINS:
        dressed_set("marine", heroes, f"Skin_marine_{skin}", "hero", f"marine_{skin}")
    overlays = []
    for token in UNIT_TOKENS:
        unit = UNIT_BY_TOKEN[token.split("_")[0]]
        if unit not in DRESSED_UNITS:
            continue
        unit_set, parent, size = DRESSED_UNITS[unit]
        mine = [f"{parent}Skin_{t}" for t in UNIT_TOKENS if UNIT_BY_TOKEN[t.split("_")[0]] == unit]
        dressed_set(unit_set, mine, f"{parent}Skin_{token}", "unit", token)
        overlays.append((unit, token, size))
    # The overlay nodes each template needs, for pasting after its drawing.
    for unit, token, size in overlays:
        print(f'{unit}: <Object name="Skin_{token}" active="false" component="SpriteRenderer" '
              f'sprite="Sprites/Skin/Unit/{token}/{token}_full" size="{size}" order="121"/>')


def dump(folder, rows):
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for row in rows:
        (folder / f"{row['id']}.json").write_text(json.dumps(row) + "\n")


def main():
    heroes, weapons = hero_rows()
    dump(HERE / "hero", heroes)
    dump(HERE / "weapon", weapons)
    dump(HERE / "unit", unit_rows())
    (HERE / "UnitSkinResourceConfig.json").write_text(json.dumps(resource_config(), indent=1) + "\n")
    pictures()
    texts()
    battle_looks()


if __name__ == "__main__":
    main()
