#!/usr/bin/env python3
"""The relic tables (balance form, {"datas": [...]}), the relic texts and the relic icons.

Run it after a change; never edit its output by hand: python3 generate_tables.py

Rules the rows keep:
- one relic per fragment currency: 19 Rare (ids 1001-1019), 11 Epic (2001-2011), 11 Legendary
  (3001-3011) and 11 Mythic (4001-4011); relic n of a grade owns the fragments <Grade>_piece<1000+n>;
- the Legendary and the Mythic relics stand for one unit each, the Mythic relic of a unit carrying
  that unit's relic skill; Rare and Epic relics name no unit (9999);
- unit damage is a fraction, as combat adds it; the screens show it as a percentage;
- enhance levels 1-100 without gaps, paid in upgrade material and gold (level 1 is the unlock);
- ranks 1-10 for every grade without gaps: rank 1 is the unlock, paid in fragments only; later
  ranks are paid in fragments or in the grade's rank-up material;
- every skill type has exactly the steps 0, 5 and 10, whose arguments the unit reads;
- the gacha draws fragments and materials of every grade; the rotation features one Mythic
  relic a fortnight from 2026 to 2030, so the server's date is always covered.
"""
import datetime
import importlib.util
import json
import pathlib
import sys

sys.dont_write_bytecode = True  # nothing beside the tables but what is committed
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "units"))
from unit_names import unit_names  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
TEXT_FILE = ROOT / "assets/text/relics.txt"
ICON_FILE = ROOT / "assets/sprites/icons/relics.json"
# The screens' texts are written by hand beside it, in relic_screens.txt.


def currencies():
    """The wallet's currency values by name, read as the wallet's own generator reads them."""
    spec = importlib.util.spec_from_file_location("wallet_tables", ROOT / "assets/tables/player/generate_tables.py")
    wallet = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(wallet)
    return wallet.currencies()


C = currencies()

RARE, EPIC, LEGENDARY, MYTHIC = -1, 0, 1, 2
GRADES = [RARE, EPIC, LEGENDARY, MYTHIC]
GRADE_NAME = {RARE: "Rare", EPIC: "Epic", LEGENDARY: "Legendary", MYTHIC: "Mythic"}
PIECE_PREFIX = {RARE: "RelicRare_piece", EPIC: "RelicEpic_piece", LEGENDARY: "RelicLegend_piece",
                MYTHIC: "RelicMythic_piece"}
FIRST_ID = {RARE: 1001, EPIC: 2001, LEGENDARY: 3001, MYTHIC: 4001}
RANKUP_MATERIAL = {EPIC: "RelicRankupCurrency_Epic", LEGENDARY: "RelicRankupCurrency_Legendary",
                   MYTHIC: "RelicRankupCurrency_Mythic"}
HUMAN, MACHINE, NATURE, ALIEN, ANCIENT = 1, 2, 3, 4, 5
NO_UNIT = 9999
UNIT = {"Turret": 1, "Archon": 2, "DrFrost": 3, "Marauder": 4, "Templer": 5, "Dragoon": 6, "Vessel": 7,
        "Carrier": 8, "Ninja": 10, "Thor": 11, "AirMan": 12}
RACE_OF = {"Turret": MACHINE, "Marauder": MACHINE, "Archon": ALIEN, "Dragoon": ALIEN, "Carrier": ALIEN,
           "DrFrost": NATURE, "AirMan": NATURE, "Templer": ANCIENT, "Thor": ANCIENT, "Vessel": HUMAN,
           "Ninja": HUMAN}
RACE_CYCLE = [HUMAN, MACHINE, NATURE, ALIEN, ANCIENT]
GOLD = "Gold"

# Relics of each grade: (glyph, en, ko, ja, zh-TW). Legendary and Mythic relics name their unit.
RARE_RELICS = [
    ("gear", "Copper Gear", "구리 톱니", "銅の歯車", "銅齒輪"),
    ("search", "Cracked Lens", "금 간 렌즈", "ひびの入ったレンズ", "裂紋鏡片"),
    ("boot", "Worn Boot", "낡은 장화", "古いブーツ", "舊靴子"),
    ("bell", "Tin Bell", "양철 종", "ブリキの鈴", "錫鈴"),
    ("key", "Brass Key", "황동 열쇠", "真鍮の鍵", "黃銅鑰匙"),
    ("crosshair", "Iron Sight", "쇠 조준기", "鉄の照準", "鐵準星"),
    ("disc", "Glass Marble", "유리 구슬", "ガラス玉", "玻璃珠"),
    ("pillar", "Clay Pillar", "진흙 기둥", "粘土の柱", "陶土柱"),
    ("dice", "Bone Dice", "뼈 주사위", "骨のサイコロ", "骨骰"),
    ("flag", "Torn Pennant", "찢어진 깃발", "破れた旗", "破旗"),
    ("medal", "Stone Medal", "돌 메달", "石のメダル", "石勳章"),
    ("page", "Wax Letter", "밀랍 편지", "封蝋の手紙", "蠟封信"),
    ("potion", "Dusty Flask", "먼지 낀 플라스크", "ほこりのフラスコ", "蒙塵燒瓶"),
    ("hourglass", "Sand Timer", "모래시계", "砂時計", "沙漏"),
    ("coin", "Lucky Token", "행운의 토큰", "幸運のトークン", "幸運代幣"),
    ("leaf", "Pressed Leaf", "눌린 잎사귀", "押し葉", "壓花葉"),
    ("note", "Tuning Fork", "소리굽쇠", "音叉", "音叉"),
    ("drop", "Amber Drop", "호박 방울", "琥珀のしずく", "琥珀滴"),
    ("paw", "Fox Charm", "여우 부적", "狐のお守り", "狐狸護符"),
]
EPIC_RELICS = [
    ("capsule", "Storm Capsule", "폭풍 캡슐", "嵐のカプセル", "風暴膠囊"),
    ("fire", "Ember Lantern", "잉걸불 등불", "残り火のランタン", "餘燼燈籠"),
    ("radiation", "Glow Stone", "빛나는 돌", "光る石", "輝光石"),
    ("speaker", "Thunder Drum", "천둥 북", "雷の太鼓", "雷鼓"),
    ("star", "Star Map", "별 지도", "星図", "星圖"),
    ("gem_heap", "Frost Shards", "서리 파편", "霜の欠片", "霜晶碎片"),
    ("clock", "Sun Dial", "해시계", "日時計", "日晷"),
    ("crown", "Vine Crown", "덩굴 왕관", "蔓の冠", "藤蔓王冠"),
    ("heart", "Warm Heartstone", "따스한 심장석", "温かな心石", "暖心石"),
    ("skull", "Ash Mask", "잿빛 가면", "灰の仮面", "灰燼面具"),
    ("tower", "Echo Tower", "메아리 탑", "こだまの塔", "迴音塔"),
]
LEGENDARY_RELICS = [
    ("Turret", "rocket", "Blast Sight", "폭발 조준경", "爆破スコープ", "爆破瞄準鏡"),
    ("Archon", "gem", "Prism Shard", "프리즘 조각", "プリズムの欠片", "稜鏡碎片"),
    ("DrFrost", "core", "Glacier Heart", "빙하의 심장", "氷河の心臓", "冰川之心"),
    ("Marauder", "shield", "Ram Plate", "충각 판금", "衝角プレート", "衝角板甲"),
    ("Templer", "burst", "Storm Rod", "폭풍 지팡이", "嵐の杖", "風暴權杖"),
    ("Dragoon", "laser", "Beam Lens", "광선 렌즈", "ビームレンズ", "光束透鏡"),
    ("Vessel", "drone", "Drift Anchor", "표류 닻", "漂流の錨", "漂流之錨"),
    ("Carrier", "castle", "Hive Beacon", "벌집 신호기", "巣のビーコン", "蜂巢信標"),
    ("Ninja", "shuriken", "Shadow Veil", "그림자 베일", "影のヴェール", "暗影面紗"),
    ("Thor", "hammer", "Thunder Anvil", "천둥 모루", "雷の金床", "雷霆鐵砧"),
    ("AirMan", "wing", "Gale Feather", "돌풍 깃털", "疾風の羽", "疾風之羽"),
]
# (unit, skill type, glyph, en, ko, ja, zh-TW)
MYTHIC_RELICS = [
    ("Turret", 1, "swords", "Fuse of Ruin", "파멸의 도화선", "破滅の導火線", "毀滅引信"),
    ("Archon", 2, "sword", "Crown of Prisms", "프리즘 왕관", "プリズムの冠", "稜鏡之冠"),
    ("Templer", 3, "globe", "Eye of the Storm", "폭풍의 눈", "嵐の目", "風暴之眼"),
    ("DrFrost", 4, "snowflake", "Everwinter Core", "영원한 겨울 핵", "常冬のコア", "永冬核心"),
    ("Dragoon", 5, "bullseye", "Binding Lens", "속박의 렌즈", "束縛のレンズ", "束縛透鏡"),
    ("Marauder", 6, "gun", "Grapeshot Idol", "산탄 우상", "散弾の偶像", "霰彈神像"),
    ("Vessel", 7, "helmet", "Aegis Hull", "이지스 선체", "イージス船殻", "神盾艦殼"),
    ("Carrier", 8, "people", "Queen's Beacon", "여왕의 신호기", "女王のビーコン", "女王信標"),
    ("Ninja", 9, "eye", "Mask of a Hundred", "백면의 가면", "百面の仮面", "百面之面"),
    ("Thor", 10, "bolt", "Magnet Hammer", "자석 망치", "磁石の鎚", "磁力戰鎚"),
    ("AirMan", 11, "tornado", "Cyclone Wing", "사이클론 날개", "サイクロンの翼", "旋風之翼"),
]
GRADE_TINT = {RARE: "Rare", EPIC: "Epic", LEGENDARY: "Legendary", MYTHIC: "Mythic"}
# The item frame a grade's fragments sit on (the shared rarity scale).
GRADE_RARITY = {RARE: "Rare", EPIC: "Epic", LEGENDARY: "Legendary", MYTHIC: "Mythic"}

# The relic skill steps: (skill type, rank, args, en, ko, ja, zh-TW); {0}.. are arg1..
SKILLS = [
    (1, 0, [1.0, 50], "Rockets blow up again after {0}s for {1}% damage",
     "로켓이 {0}초 뒤 한 번 더 폭발해 {1}% 피해", "ロケットが{0}秒後にもう一度爆発し{1}%のダメージ",
     "火箭在{0}秒後再次爆炸，造成{1}%傷害"),
    (1, 5, [1.5], "Blast zones deal x{0} damage", "폭발 지대 피해 x{0}", "爆発地帯のダメージ x{0}",
     "爆炸區域傷害 x{0}"),
    (1, 10, [3], "Blasts set snakes on fire for {0}s", "폭발이 뱀을 {0}초 동안 불태움",
     "爆発がヘビを{0}秒燃やす", "爆炸使蛇燃燒{0}秒"),
    (2, 0, [20], "Beam ticks {0}% faster", "광선 타격 간격 {0}% 감소", "ビームの間隔が{0}%短くなる",
     "光束間隔縮短{0}%"),
    (2, 5, [4, 0.125], "Every {0}s a flash hits all beams for x{1}", "{0}초마다 섬광이 모든 광선에 x{1} 피해",
     "{0}秒ごとに閃光が全ビームにx{1}", "每{0}秒閃光對所有光束造成x{1}"),
    (2, 10, [30], "+{0}% damage to weakened snakes", "약화된 뱀에게 피해 +{0}%", "弱ったヘビへのダメージ+{0}%",
     "對虛弱的蛇傷害+{0}%"),
    (3, 0, [2, 40, 0.15], "Strikes {0} extra times for {1}% damage", "{0}회 추가 타격, {1}% 피해",
     "追加で{0}回攻撃し{1}%のダメージ", "額外攻擊{0}次，造成{1}%傷害"),
    (3, 5, [30], "+{0}% damage to stunned snakes", "기절한 뱀에게 피해 +{0}%", "気絶したヘビへのダメージ+{0}%",
     "對暈眩的蛇傷害+{0}%"),
    (3, 10, [25], "Chain lightning +{0}% damage", "연쇄 번개 피해 +{0}%", "連鎖雷のダメージ+{0}%",
     "連鎖閃電傷害+{0}%"),
    (4, 0, [1, 10], "Blizzards grow {1}% every {0}s", "눈보라가 {0}초마다 {1}% 커짐", "吹雪が{0}秒ごとに{1}%広がる",
     "暴風雪每{0}秒擴大{1}%"),
    (4, 5, [20, 10, 1], "Blizzards +{0}% damage, ticks {1}% faster, and come back {2}s sooner",
     "눈보라 피해 +{0}%, 타격 {1}% 빠르게, 재사용 {2}초 단축", "吹雪のダメージ+{0}%、間隔-{1}%、再使用が{2}秒早まる",
     "暴風雪傷害+{0}%，間隔-{1}%，冷卻縮短{2}秒"),
    (4, 10, [20, 1], "{0}% chance of {1} extra snowman", "{0}% 확률로 눈사람 {1}개 추가", "{0}%の確率で雪だるま{1}体追加",
     "{0}%機率額外召喚{1}個雪人"),
    (5, 0, [20, 1], "{0}% chance to hit {1} more time", "{0}% 확률로 {1}회 더 타격", "{0}%の確率でさらに{1}回攻撃",
     "{0}%機率再攻擊{1}次"),
    (5, 5, [50, 1.5], "A second laser deals {0}% in radius {1}", "두 번째 레이저가 반경 {1}에 {0}% 피해",
     "2本目のレーザーが半径{1}に{0}%", "第二道雷射在半徑{1}內造成{0}%"),
    (5, 10, [30], "Double strikes +{0}% damage", "이중 타격 피해 +{0}%", "二連撃のダメージ+{0}%", "雙重打擊傷害+{0}%"),
    (6, 0, [30], "Buckshot deals {0}% damage", "산탄이 {0}% 피해", "散弾が{0}%のダメージ", "霰彈造成{0}%傷害"),
    (6, 5, [3], "Hits weaken snakes for {0}s", "타격이 {0}초 동안 뱀을 약화", "攻撃がヘビを{0}秒弱らせる",
     "攻擊使蛇虛弱{0}秒"),
    (6, 10, [2], "Drops {0} mines", "지뢰 {0}개 설치", "地雷を{0}個置く", "放置{0}枚地雷"),
    (7, 0, [20], "Shielded drifters +{0}% damage", "보호막 드리프터 피해 +{0}%", "シールド中のドリフター+{0}%",
     "護盾漂流者傷害+{0}%"),
    (7, 5, [30, 1, 5], "Drifters last {0}% longer and gain {2}% damage every {1}s",
     "드리프터 지속 {0}% 증가, {1}초마다 피해 {2}% 증가", "ドリフターが{0}%長持ちし{1}秒ごとに{2}%強化",
     "漂流者持續時間+{0}%，每{1}秒傷害+{2}%"),
    # The blast at a drifter's return deals its damage times arg1 within arg2 % of its size.
    (7, 10, [0.8, 150], "Drifters explode on their return for x{0} damage within {1}% of their size",
     "드리프터가 돌아올 때 크기의 {1}% 반경에 x{0} 피해로 폭발", "ドリフターが戻る時、大きさの{1}%の範囲にx{0}のダメージで爆発",
     "漂流者返回時爆炸，範圍為體型的{1}%，造成x{0}傷害"),
    (8, 0, [5, 2, 0.5, 3], "Every {0} attacks, {1} special drones strike {3} times",
     "{0}회 공격마다 특수 드론 {1}기가 {3}회 공격", "{0}回攻撃ごとに特殊ドローン{1}機が{3}回攻撃",
     "每{0}次攻擊，{1}架特殊無人機攻擊{3}次"),
    (8, 5, [30, 150], "Special drones: shots {0}% larger, {1}% damage", "특수 드론: 탄 {0}% 확대, {1}% 피해",
     "特殊ドローン：弾が{0}%大きく{1}%のダメージ", "特殊無人機：子彈大{0}%，傷害{1}%"),
    (8, 10, [1], "+{0} special drone", "특수 드론 +{0}", "特殊ドローン+{0}", "特殊無人機+{0}"),
    (9, 0, [1], "+{0} shadow clone", "그림자 분신 +{0}", "影分身+{0}", "影分身+{0}"),
    (9, 5, [1, 25, 2], "+{0} attack; {1}% chance of {2} more stars", "공격 +{0}; {1}% 확률로 표창 {2}개 추가",
     "攻撃+{0}、{1}%の確率で手裏剣{2}枚追加", "攻擊+{0}；{1}%機率多{2}枚手裏劍"),
    (9, 10, [50], "Stars explode for {0}% damage", "표창이 폭발해 {0}% 피해", "手裏剣が爆発し{0}%のダメージ",
     "手裏劍爆炸造成{0}%傷害"),
    (10, 0, [20, 50], "Hammer +{0}% damage, blasts for {1}%", "망치 피해 +{0}%, 폭발 {1}%", "鎚のダメージ+{0}%、爆発{1}%",
     "戰鎚傷害+{0}%，爆炸{1}%"),
    (10, 5, [1], "Pull lasts {0}s longer", "끌어당김 {0}초 연장", "引き寄せが{0}秒長い", "牽引延長{0}秒"),
    (10, 10, [3, 30], "Each blast scatters {0} more for {1}% of its damage", "폭발마다 {1}% 피해의 폭발 {0}개가 흩어짐",
     "爆発ごとに{1}%のダメージの爆発が{0}つ散る", "每次爆炸再散出{0}個造成{1}%傷害的爆炸"),
    (11, 0, [1, 1.2], "+{0} gust, gusts x{1} wider", "돌풍 +{0}, 크기 x{1}", "突風+{0}、大きさx{1}", "強風+{0}，範圍x{1}"),
    (11, 5, [10, 1], "Gusts grow {0}% every {1}s", "돌풍이 {1}초마다 {0}% 커짐", "突風が{1}秒ごとに{0}%大きくなる",
     "強風每{1}秒擴大{0}%"),
    (11, 10, [1], "+{0} gust", "돌풍 +{0}", "突風+{0}", "強風+{0}"),
]


def write(name, rows):
    (HERE / f"{name}.json").write_text(json.dumps({"datas": rows}, indent=1, ensure_ascii=False) + "\n")


def all_relics():
    """(id, grade, piece currency, race, unit, skill, glyph, names)."""
    relics = []
    for n, (glyph, *names) in enumerate(RARE_RELICS):
        relics.append((FIRST_ID[RARE] + n, RARE, f"{PIECE_PREFIX[RARE]}{1001 + n}", RACE_CYCLE[n % 5], NO_UNIT, 0,
                       glyph, names))
    for n, (glyph, *names) in enumerate(EPIC_RELICS):
        relics.append((FIRST_ID[EPIC] + n, EPIC, f"{PIECE_PREFIX[EPIC]}{1001 + n}", RACE_CYCLE[n % 5], NO_UNIT, 0,
                       glyph, names))
    for n, (unit, glyph, *names) in enumerate(LEGENDARY_RELICS):
        relics.append((FIRST_ID[LEGENDARY] + n, LEGENDARY, f"{PIECE_PREFIX[LEGENDARY]}{1001 + n}", RACE_OF[unit],
                       UNIT[unit], 0, glyph, names))
    for n, (unit, skill, glyph, *names) in enumerate(MYTHIC_RELICS):
        relics.append((FIRST_ID[MYTHIC] + n, MYTHIC, f"{PIECE_PREFIX[MYTHIC]}{1001 + n}", RACE_OF[unit],
                       UNIT[unit], skill, glyph, names))
    return relics


UNIT_DAMAGE = {RARE: (0, 0), EPIC: (0, 0), LEGENDARY: (0.03, 0.005), MYTHIC: (0.05, 0.01)}


def relic_data():
    rows = []
    for rid, grade, piece, race, unit, skill, glyph, names in all_relics():
        base, per_rank = UNIT_DAMAGE[grade]
        rows.append({"id": rid, "nameKey": f"relic_name_{rid}", "grade": grade, "raceType": race, "unitType": unit,
                     "unitDmgBase": base, "unitDmgPerRank": per_rank, "skillType": skill,
                     "rankupCurrency": C[piece], "iconPath": f"Sprites/UI/Relic/Icons/{rid}",
                     "descKey": f"relic_desc_{rid}"})
    write("RelicData", rows)


def upgrade_data():
    rows = []
    for level in range(1, 101):
        first = level == 1  # reached by the unlock
        rows.append({"level": level, "typeATK": race_attack(level),
                     "fragment": C["RelicUpgradeCurrency"], "fragmentAmount": 0 if first else 2 + level // 4,
                     "currencyType": C[GOLD], "currencyAmount": 0 if first else 200 + level * 60})
    write("RelicUpgradeData", rows)


UNLOCK_FRAGMENTS = {RARE: 5, EPIC: 10, LEGENDARY: 20, MYTHIC: 30}
RANK_FRAGMENTS = {RARE: (3, 1), EPIC: (5, 2), LEGENDARY: (8, 3), MYTHIC: (10, 4)}
RANK_ATTACK = {RARE: 1, EPIC: 2, LEGENDARY: 4, MYTHIC: 6}


def rankup_data():
    rows, index = [], 1
    for grade in GRADES:
        for rank in range(1, 11):
            if rank == 1:
                fragments, material, amount = UNLOCK_FRAGMENTS[grade], 0, 0
            else:
                base, step = RANK_FRAGMENTS[grade]
                fragments = base + step * rank
                material = C[RANKUP_MATERIAL[grade]] if grade in RANKUP_MATERIAL else 0
                amount = 10 * rank if material else 0
            rows.append({"id": index, "grade": grade, "rank": rank, "atk": RANK_ATTACK[grade] * rank,
                         "fragmentAmount": fragments, "currencyType": material, "currencyAmount": amount})
            index += 1
    write("RelicRankupData", rows)


def skill_data():
    rows = []
    for index, (skill, rank, args, *texts) in enumerate(SKILLS, start=1):
        row = {"id": 9000 + index, "skillType": skill, "rank": rank, "skllDesc": f"relic_skill_{skill}_{rank}"}
        for a in range(7):
            row[f"arg{a + 1}"] = args[a] if a < len(args) else 0
        rows.append(row)
    write("RelicSkillData", rows)


DROP_WEIGHTS = {RARE: 5500, EPIC: 3000, LEGENDARY: 1200, MYTHIC: 300}
PIECES_PER_DRAW = {RARE: 3, EPIC: 2, LEGENDARY: 2, MYTHIC: 1}


def gacha_tables():
    write("RelicGachaConfigData", [{"index": 1, "ticketGemPrice": 250, "pityCount": 50,
                                    "legendaryGuaranteeInterval": 10}])
    write("RelicDropData", [{"index": i, "relicGrade": g, "weight": DROP_WEIGHTS[g]}
                            for i, g in enumerate(GRADES, start=1)])
    items, index, mythic_rows = [], 1, []
    for grade in GRADES:
        for rid, g, piece, *_ in all_relics():
            if g != grade:
                continue
            if grade == MYTHIC:
                mythic_rows.append(index)
            items.append({"index": index, "relicGrade": grade, "ECurrencyType": C[piece],
                          "amount": PIECES_PER_DRAW[grade], "weight": 100})
            index += 1
        material = RANKUP_MATERIAL.get(grade, "RelicUpgradeCurrency")
        items.append({"index": index, "relicGrade": grade, "ECurrencyType": C[material],
                      "amount": 20 if grade == RARE else 5, "weight": 400})
        index += 1
    write("RelicWeightTable", items)

    # One featured Mythic relic a fortnight, its fragments four times as likely.
    rotation, start = [], datetime.datetime(2026, 1, 5, tzinfo=datetime.timezone.utc)
    fortnight = datetime.timedelta(days=14)
    n = 0
    while start.year < 2031:
        item = items[mythic_rows[n % len(mythic_rows)] - 1]
        end = start + fortnight
        rotation.append({"index": n + 1, "ECurrencyType": item["ECurrencyType"], "weightTableIndex": item["index"],
                         "addWeight": 300, "startTimestamp": int(start.timestamp()),
                         "endTimestamp": int(end.timestamp()) - 1})
        start, n = end, n + 1
    write("RelicRotateTable", rotation)

    pity = [{"index": i, "relicGrade": MYTHIC, "ECurrencyType": C[piece], "amount": 15, "weight": 100}
            for i, (rid, g, piece, *_) in enumerate((r for r in all_relics() if r[1] == MYTHIC), start=1)]
    write("RelicPityData", pity)


# ---------------------------------------------------------------- texts and icons

def text(key, en, ko, ja, zh):
    return f"[{key}]\nen: {en}\nko: {ko}\nja: {ja}\nzh-TW: {zh}\n"


# What a relic gives, with the numbers of its rows: its rank's attack while owned, its level's attack
# for its race's units while owned (not for a Rare relic, which never levels), its unit's damage while
# equipped (Legendary and Mythic), and a Mythic relic's skill.
RACE_NAMES = {HUMAN: ("Human", "인간형", "人間型", "人類"), MACHINE: ("Machine", "기계형", "機械型", "機械"),
              NATURE: ("Nature", "자연형", "自然型", "自然"), ALIEN: ("Alien", "외계형", "異星型", "異星"),
              ANCIENT: ("Ancient", "고대형", "古代型", "古代")}
UNIT_NAMES = unit_names()
UNIT_BY_NUMBER = {number: unit for unit, number in UNIT.items()}


def race_attack(level):
    return 2 + level * 2


def percent(fraction):
    return f"{fraction * 100:g}"


def description(grade, race, unit):
    rank_attack = RANK_ATTACK[grade]
    parts = [(f"Attack +{rank_attack} a rank.", f"랭크마다 공격력 +{rank_attack}.", f"ランクごとに攻撃力+{rank_attack}。",
              f"每階攻擊 +{rank_attack}。")]
    if grade != RARE:
        first, step = race_attack(1), race_attack(2) - race_attack(1)
        r = RACE_NAMES[race]
        parts.append((f"{r[0]} units' attack +{first} at level 1, +{step} a level after.",
                       f"{r[1]} 유닛 공격력 레벨 1에 +{first}, 이후 레벨마다 +{step}.",
                       f"{r[2]}ユニットの攻撃力がレベル1で+{first}、以後レベルごとに+{step}。",
                       f"{r[3]}單位攻擊在1級時 +{first}，之後每級 +{step}。"))
    if unit != NO_UNIT:
        base, per_rank = UNIT_DAMAGE[grade]
        first, step = percent(base + per_rank), percent(per_rank)
        n = UNIT_NAMES[UNIT_BY_NUMBER[unit]]
        parts.append((f"Equipped: {n[0]} damage +{first}% at rank 1, +{step}% a rank after.",
                       f"장착 시: {n[1]} 피해 랭크 1에 +{first}%, 이후 랭크마다 +{step}%.",
                       f"装備中：{n[2]}のダメージがランク1で+{first}%、以後ランクごとに+{step}%。",
                       f"裝備時：{n[3]}傷害在1階時 +{first}%，之後每階 +{step}%。"))
    if grade == MYTHIC:
        n = UNIT_NAMES[UNIT_BY_NUMBER[unit]]
        parts.append((f"It also wakes the {n[0]}'s relic skill, which grows at ranks 5 and 10.",
                       f"{n[1]}의 유물 스킬도 깨우며, 스킬은 랭크 5와 10에서 강해집니다.",
                       f"{n[2]}の遺物スキルも目覚めさせ、ランク5と10で強化されます。",
                       f"同時喚醒{n[3]}的遺物技能，於第5與第10階增強。"))
    gaps = (" ", " ", "", "")
    return tuple(gap.join(part[i] for part in parts) for i, gap in enumerate(gaps))


SHARD = ("{0} shard", "{0} 조각", "{0}のかけら", "{0}碎片")


def texts():
    parts = ["# Texts of the relics: their names, fragments and skill steps. Written by\n"
             "# assets/tables/relics/generate_tables.py; change the generator, not this file.\n"]
    for rid, grade, piece, race, unit, skill, glyph, names in all_relics():
        parts.append(text(f"relic_name_{rid}", *names))
        parts.append(text(f"relic_desc_{rid}", *description(grade, race, unit)))
        parts.append(text(f"currency_name_{piece}", *(fmt.format(n) for fmt, n in zip(SHARD, names))))
    for skill, rank, args, *lines in SKILLS:
        parts.append(text(f"relic_skill_{skill}_{rank}", *lines))
    TEXT_FILE.write_text("\n".join(parts))


def icons():
    manifest = {}
    for rid, grade, piece, race, unit, skill, glyph, names in all_relics():
        tint = GRADE_TINT[grade]
        manifest[f"Sprites/UI/Relic/Icons/{rid}"] = {"glyph": glyph, "tint": tint, "scale": 0.9}
        manifest[f"Sprites/Currency/{piece}_Icon"] = {"glyph": glyph, "tint": tint, "frame": "item_box",
                                                     "frameTint": GRADE_RARITY[grade], "badge": "fragment"}
    # The gacha's ticket, the two materials of each grade and the boxes.
    manifest["Sprites/Currency/Relic_Gacha_ticket_Icon"] = {"glyph": "ticket", "tint": "Legendary", "frame": "item_box",
                                                            "frameTint": "Legendary", "badge": "pillar"}
    manifest["Sprites/Currency/RelicUpgradeCurrency_Icon"] = {"glyph": "potion", "tint": "energy", "frame": "item_box",
                                                              "frameTint": "Rare", "badge": "pillar"}
    for grade, material in RANKUP_MATERIAL.items():
        manifest[f"Sprites/Currency/{material}_Icon"] = {"glyph": "gems", "tint": GRADE_TINT[grade],
                                                        "frame": "item_box", "frameTint": GRADE_RARITY[grade],
                                                        "badge": "pillar"}
    for box, grade, badge in BOXES:
        manifest[f"Sprites/Currency/{box}_Icon"] = {"glyph": "chest", "tint": GRADE_TINT[grade], "frame": "item_box",
                                                   "frameTint": GRADE_RARITY[grade], "badge": badge}
    # The screens' own pictures: the high rank stars and an empty equip socket.
    manifest["Sprites/UI/Icons/Lobby/Relic"] = {"glyph": "pillar", "tint": "Mythic", "frame": "tile"}
    manifest["Sprites/UI/Relic/star_high"] = {"glyph": "star", "tint": "danger"}
    manifest["Sprites/UI/Relic/slot_empty"] = {"glyph": "plus", "tint": "muted", "frame": "round", "frameTint": "raised"}
    ICON_FILE.write_text(json.dumps(manifest, indent=1) + "\n")


# The relic boxes: (box, grade of the relics it names, corner badge telling the boxes of a grade apart).
BOXES = [("Relicbox_Epic_1", EPIC, "pillar"), ("Relicbox_Legendary_1", LEGENDARY, "pillar"),
         ("Relicbox_Mityic_0", MYTHIC, "star"), ("Relicbox_Mityic_1", MYTHIC, "pillar"),
         ("Relicbox_Mythic_1", MYTHIC, "crown"), ("Relic_piecebox_Epic", EPIC, "fragment")]


if __name__ == "__main__":
    relic_data()
    upgrade_data()
    rankup_data()
    skill_data()
    gacha_tables()
    texts()
    icons()
