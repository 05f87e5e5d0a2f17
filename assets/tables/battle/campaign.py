"""The campaign's plan: the landscapes of the normal and elite ladders, the snake families and their
paths, what each stage brings in first, and the one curve that the stages' strength and rewards
follow. generate_tables.py turns it into rows; the balance report tunes the constants of the curve.

Every normal stage brings in one new thing (a walker kind, a skill, a boss, a path or the fight
from the middle) and keeps everything met before it. Ten stages make a landscape: its field, its
snake family and its first path come together, with no new enemy in that stage. Elite stages
follow the normal ladder two stages at a time, with the armoured snakes.
"""
from dataclasses import dataclass


@dataclass(frozen=True)
class Landscape:
    key: str            # the text key's tail and the field picture's name
    family: str         # the snake family met here (its snakeType)
    names: tuple        # the landscape's name: en, ko, ja, zh-TW
    places: tuple       # ten place names, each (en, ko, ja, zh-TW), one per normal stage


# Walker races (EnemyData typeName).
RACE_VOID, RACE_NATURE, RACE_MACHINE, RACE_ALIEN, RACE_ICE = 1, 2, 3, 4, 5

# A snake family: its race, crawl speed, number of bodies, body health from the head to the tail
# before the stage's coefficient, and every how many bodies a chest comes.
@dataclass(frozen=True)
class Family:
    race: int
    speed: float
    bodies: int
    first_hp: float
    last_hp: float
    chest_every: int
    names: tuple        # en, ko, ja, zh-TW
    description: tuple  # en, ko, ja, zh-TW


FAMILIES = {
    "venom": Family(RACE_VOID, 0.9, 36, 92, 1267, 4, ("Venom Snake", "독사", "毒ヘビ", "毒蛇"),
                    ("A long column of bodies, each one its own target.", "몸통 하나하나가 표적인 긴 행렬입니다.", "胴体一つ一つが的になる長い列。", "每節身體都是目標的長隊。")),
    "viper": Family(RACE_NATURE, 1.0, 40, 70, 1050, 4, ("Viper", "바이퍼", "バイパー", "蝰蛇"),
                    ("Fast and long, with many thin bodies to cut through.", "빠르고 길며, 끊어 낼 가는 몸통이 많습니다.", "速くて長く、細い胴体がたくさん続く。", "又快又長，有許多細身體要斬斷。")),
    "stone": Family(RACE_MACHINE, 0.75, 30, 150, 1700, 3, ("Stone Serpent", "바위뱀", "岩ヘビ", "岩蛇"),
                    ("Slow, but every body is a boulder, and chests come often.", "느리지만 몸통마다 바위처럼 단단하고, 상자가 자주 나옵니다.", "遅いが胴体は岩のように硬く、宝箱がよく出る。", "緩慢，但每節身體都像巨石，寶箱常出現。")),
    "ember": Family(RACE_ALIEN, 1.05, 34, 100, 1350, 4, ("Ember Snake", "잿불뱀", "残り火ヘビ", "餘燼蛇"),
                    ("The quickest crawler: it reaches the bunker before you know it.", "가장 빠른 뱀: 눈 깜짝할 새 벙커에 닿습니다.", "最も速いヘビ：気づけばバンカーに届く。", "爬得最快：轉眼就到碉堡。")),
    "tide": Family(RACE_NATURE, 0.95, 38, 85, 1200, 4, ("Tide Serpent", "물결뱀", "潮ヘビ", "潮汐蛇"),
                    ("Rolls in like a wave, long and steady.", "파도처럼 길고 꾸준하게 밀려옵니다.", "波のように長く、絶え間なく押し寄せる。", "如浪潮般又長又穩地湧來。")),
    "frost": Family(RACE_ICE, 0.85, 36, 110, 1450, 4, ("Frost Snake", "서리뱀", "霜ヘビ", "霜蛇"),
                    ("Unhurried, its bodies hard as old ice.", "서두르지 않고, 몸통은 오래된 얼음처럼 단단합니다.", "急がないが、胴体は古い氷のように硬い。", "不慌不忙，身體硬如古冰。")),
}

# The snakes' roads. A bottom path ends just above the bunker at (0, -5); a centre path ends at the
# bunker in the middle of the field. Knots are world positions; the field is about 5.3 wide.
PATHS = {
    # The first road comes in from beyond the right edge (the camera shows about 3.2 to either side)
    # below the HUD's top band, whose lowest pill ends near 5. The first stages' bodies fall about
    # as fast as they come out, each kill sliding the snake back by a body, so that their snake is
    # fought near the road's start: from the top edge (7), as the road came before, its bodies and
    # their numbers stayed under the bars for most of a battle.
    "Normal_01": [[4.2, 4.2], [2.2, 4.1], [-2.2, 3.7], [-2.3, 2.6], [2.2, 2.0], [2.3, 0.9], [-2.1, 0.3],
                  [-2.0, -0.9], [1.2, -1.5], [0.0, -3.6]],
    # Three long switchbacks: a short road, the snake arrives sooner.
    "Normal_02": [[-2.6, 9.0], [-2.4, 6.2], [2.3, 4.8], [2.2, 2.4], [-2.2, 1.2], [-2.0, -1.0], [0.0, -3.6]],
    # Down the middle in a loose S, swinging out to the edges only near the bunker.
    "Normal_03": [[0.0, 9.0], [0.6, 6.5], [-1.4, 4.6], [1.4, 2.8], [-1.0, 1.0], [2.4, 0.0], [2.2, -1.6],
                  [-1.8, -2.2], [0.0, -3.6]],
    # Along the left edge, across, and back up the right before it turns down.
    "Normal_04": [[-2.6, 9.0], [-2.5, 2.2], [-1.0, 0.6], [1.4, 0.8], [2.5, 3.0], [2.4, 5.0], [1.2, 5.6],
                  [0.4, 3.4], [0.6, -0.8], [-1.6, -1.8], [0.0, -3.6]],
    # Six tight switchbacks: the longest road.
    "Normal_05": [[2.6, 9.0], [2.4, 7.0], [-2.2, 6.4], [-2.3, 5.2], [2.2, 4.5], [2.3, 3.3], [-2.1, 2.6],
                  [-2.2, 1.4], [2.1, 0.7], [2.0, -0.5], [-1.8, -1.1], [-1.6, -2.2], [0.0, -3.6]],
    # One wide loop round the upper half, then a run down the right.
    "Normal_06": [[0.0, 9.0], [-1.8, 6.8], [-2.2, 4.2], [0.0, 2.8], [2.2, 4.2], [1.6, 6.2], [0.0, 5.6],
                  [-0.6, 3.4], [1.8, 1.4], [2.3, -0.6], [1.0, -2.2], [0.0, -3.6]],
    # Two S-bends stacked, each narrower than the last.
    "Normal_07": [[-1.6, 9.0], [2.4, 7.2], [2.2, 5.6], [-2.4, 4.8], [-2.2, 3.0], [1.6, 2.2], [1.4, 0.8],
                  [-1.2, 0.2], [-1.0, -1.4], [0.8, -2.2], [0.0, -3.6]],
    # In from the right edge, a hook across the middle and a long diagonal home.
    "Normal_08": [[2.6, 9.0], [2.5, 4.0], [0.4, 3.0], [-2.4, 4.6], [-2.5, 2.0], [-0.6, -0.2], [2.0, -0.6],
                  [2.2, -2.0], [0.0, -3.6]],
    # The fight from the middle comes in at the top right, just above the camera's top edge: from
    # straight above the hero, whose shots fly straight up until the player aims, the bodies fell
    # as they came out and the snake stayed above the camera for the whole battle.
    "Center_01": [[2.6, 7.6], [2.4, 5.5], [-2.6, 3.0], [2.4, 0.8], [0.0, 0.9]],
    # Round the bunker once before it closes in.
    "Center_02": [[-2.6, 9.0], [-2.4, 4.0], [-2.2, -3.6], [2.2, -3.8], [2.4, 3.2], [-1.0, 3.4], [-1.6, -1.6],
                  [1.4, -1.8], [1.2, 0.6], [0.0, 0.9]],
}
CENTER_PATHS = ("Center_01", "Center_02")
# A snake crawls a share of its road a second while its bodies keep their spacing on the field, and
# a body is a target only once it has left the road's start, where the bodies still to come wait
# piled. On the short centre road (18 units, against 20 to 39 for the others) they come out more
# slowly than anywhere else, one every 4 to 5 s however hard the units hit, and with the family's
# whole length its late stages ran a minute and more past their last wave. So its snakes are a
# third shorter, their bodies' health still rising from the family's first to its last; the venom
# snake keeps the bodies that the tutorial was made for.
SHORT_ROADS = ("Center_01",)
SHORT_ROAD_BODY_SHARE = 2 / 3

# Snake enemy ids. The venom snakes of the first road and the first centre road keep the ids that
# the tutorial and the duel rounds name; every other family and road gets 41FP: F the family's
# place in FAMILIES, P the road's in PATHS.
FIXED_SNAKE_IDS = {("venom", "Normal_01"): 4001, ("venom", "Center_01"): 4003}


# The first landscape's battles are paced for a player who is still learning them: a card offer
# about every 20 s of fighting, where the later ladder's twelve waves and a chest every fourth body
# offer one every 7 to 9 s. After its first wave, which comes alone so that the first pick comes
# soon, each of its stages joins every two of the ladder's waves into one (`EARLY_WAVE_JOIN`), so
# that a level takes twice the kills, and its venom snakes after the tutorial's stage (whose
# scripted chests need the tutorial's snake whole) carry a chest every `EARLY_CHEST_EVERY` bodies.
# On those stages a new account met 18 to 21 offers in 130 to 180 s.
EARLY_STAGES = 10
EARLY_WAVE_JOIN = 3
EARLY_CHEST_EVERY = 18
# And their enemies come further apart, so that there is more fighting between two picks.
EARLY_SPAWN_SPACING = 1.3
# The early venom snake of road P (its place in PATHS) is EARLY_SNAKE_BASE + P.
EARLY_SNAKE_BASE = 4200


def early_snake_id(path):
    return EARLY_SNAKE_BASE + list(PATHS).index(path)


# The first landscape's bottom-road stages end on a short venom snake of their own, before the
# last walkers (generate_tables.closes_with_a_snake): CLOSING_SNAKE_BODIES bodies over the venom's
# rise of health, the last a chest. A whole venom snake there drew the stages out to six and seven
# minutes, its bodies coming out one by one for two of them.
CLOSING_SNAKE_BASE = 4250
CLOSING_SNAKE_BODIES = 16


def closing_snake_id(path):
    return CLOSING_SNAKE_BASE + list(PATHS).index(path)


def snake_id(family, path):
    fixed = FIXED_SNAKE_IDS.get((family, path))
    if fixed:
        return fixed
    return 4100 + 10 * list(FAMILIES).index(family) + list(PATHS).index(path)


LANDSCAPES = [
    Landscape("night", "venom", ("Duskfield", "황혼 들판", "黄昏の野", "黃昏原野"), (
        ("Outpost Gate", "전초기지 관문", "前哨基地の門", "前哨基地之門"),
        ("Lantern Road", "등불 길", "ランタン街道", "燈籠之路"),
        ("The Ring", "고리 진지", "環の陣", "環形陣地"),
        ("Crow Hill", "까마귀 언덕", "カラスの丘", "烏鴉丘"),
        ("Old Watchtower", "옛 감시탑", "古い物見塔", "舊瞭望塔"),
        ("Split Stones", "갈라진 바위", "割れ石", "裂石"),
        ("Bramble Pass", "가시덤불 고개", "いばらの峠", "荊棘隘口"),
        ("Grave Lights", "묘지의 빛", "墓の灯", "墓地幽光"),
        ("Ash Bridge", "잿빛 다리", "灰の橋", "灰燼橋"),
        ("Duskfield Keep", "황혼 성채", "黄昏の砦", "黃昏要塞"),
    )),
    Landscape("moss", "viper", ("Mosswood", "이끼 숲", "苔の森", "苔蘚森林"), (
        ("Green Verge", "푸른 가장자리", "緑の縁", "翠綠邊緣"),
        ("Fern Hollow", "고사리 골짜기", "シダの窪地", "蕨谷"),
        ("Mirror Pond", "거울 연못", "鏡の池", "鏡池"),
        ("Root Maze", "뿌리 미로", "根の迷路", "樹根迷宮"),
        ("Toadstool Ring", "독버섯 고리", "毒キノコの輪", "毒菇環"),
        ("Hunter's Camp", "사냥꾼 야영지", "狩人の野営地", "獵人營地"),
        ("Whisper Glade", "속삭임 숲터", "ささやきの空き地", "低語林地"),
        ("Sunken Shrine", "가라앉은 사당", "沈んだ祠", "沉沒神社"),
        ("Tangleway", "얽힌 길", "絡み道", "糾纏小徑"),
        ("Elder Tree", "고목", "長老の木", "長老之樹"),
    )),
    Landscape("dune", "stone", ("Sunscar Dunes", "태양 흉터 사구", "陽傷の砂丘", "日痕沙丘"), (
        ("Dry Wells", "마른 우물", "涸れ井戸", "枯井"),
        ("Glass Flats", "유리 평원", "ガラスの平原", "玻璃平原"),
        ("Bone Arch", "뼈 아치", "骨のアーチ", "骨拱門"),
        ("Mirage Road", "신기루 길", "蜃気楼の道", "海市蜃樓之路"),
        ("Buried Gate", "묻힌 문", "埋もれた門", "埋沒之門"),
        ("Sandfall", "모래 폭포", "砂の滝", "流沙瀑布"),
        ("Scorpion Ridge", "전갈 능선", "サソリの尾根", "蠍子嶺"),
        ("Sunken Market", "가라앉은 시장", "沈んだ市場", "沉沒市集"),
        ("Storm Basin", "폭풍 분지", "嵐の盆地", "風暴盆地"),
        ("Sunscar Citadel", "태양 흉터 성채", "陽傷の城塞", "日痕城塞"),
    )),
    Landscape("ember", "ember", ("Cinder Reach", "잿더미 땅", "燃えさしの地", "餘燼之地"), (
        ("Smoking Steps", "연기 계단", "煙る段", "冒煙台階"),
        ("Slag Fields", "광재 들판", "鉱滓の原", "熔渣原"),
        ("Lava Moat", "용암 해자", "溶岩の堀", "熔岩護城河"),
        ("Forge Ruins", "대장간 폐허", "鍛冶場の廃墟", "鍛爐廢墟"),
        ("Ember Falls", "불씨 폭포", "残り火の滝", "餘燼瀑布"),
        ("Obsidian Cut", "흑요석 협곡", "黒曜石の切り通し", "黑曜石峽"),
        ("Cinder Crossing", "잿더미 건널목", "燃えさしの渡し", "餘燼渡口"),
        ("Furnace Gate", "용광로 문", "炉の門", "熔爐之門"),
        ("Burning Choir", "불타는 합창", "燃える聖歌隊", "燃燒詩班"),
        ("Caldera Throne", "칼데라 왕좌", "カルデラの玉座", "火山口王座"),
    )),
    Landscape("reef", "tide", ("Tidewrack Coast", "해초 해안", "潮屑の海岸", "潮殘海岸"), (
        ("Salt Landing", "소금 선착장", "塩の船着き場", "鹽碼頭"),
        ("Shell Beach", "조개 해변", "貝の浜", "貝殼海灘"),
        ("Coral Steps", "산호 계단", "サンゴの段", "珊瑚台階"),
        ("Wreck Cove", "난파선 만", "難破船の入り江", "沉船灣"),
        ("Kelp Gardens", "다시마 정원", "昆布の庭", "海帶花園"),
        ("Tidepool Run", "조수 웅덩이 길", "潮だまりの道", "潮池小徑"),
        ("Lighthouse Rock", "등대 바위", "灯台岩", "燈塔礁"),
        ("Drowned Pier", "가라앉은 부두", "沈んだ桟橋", "沉沒棧橋"),
        ("Whirlpool Sound", "소용돌이 해협", "渦潮の海峡", "漩渦海峽"),
        ("Tidewrack Bastion", "해초 해안 요새", "潮屑の要塞", "潮殘堡壘"),
    )),
    Landscape("frost", "frost", ("Rimehold", "서리 요새", "霧氷の地", "霧凇之地"), (
        ("Frozen Ford", "얼어붙은 여울", "凍った浅瀬", "冰封淺灘"),
        ("Icicle Gallery", "고드름 회랑", "つららの回廊", "冰柱迴廊"),
        ("White Silence", "하얀 침묵", "白い静寂", "白色寂靜"),
        ("Glacier Mouth", "빙하 어귀", "氷河の口", "冰川口"),
        ("Snowblind Path", "설맹의 길", "雪盲の道", "雪盲小徑"),
        ("Crystal Hall", "수정 회관", "水晶の広間", "水晶大廳"),
        ("Howling Col", "울부짖는 안부", "吠える鞍部", "咆哮山坳"),
        ("Frostfang Walls", "서리송곳니 성벽", "霜牙の城壁", "霜牙城牆"),
        ("Aurora Rise", "오로라 언덕", "オーロラの丘", "極光高地"),
        ("Rimehold Crown", "서리 요새 왕관", "霧氷の冠", "霧凇之冠"),
    )),
]
STAGES_PER_LANDSCAPE = 10
NORMAL_COUNT = STAGES_PER_LANDSCAPE * len(LANDSCAPES)
ELITE_COUNT = NORMAL_COUNT // 2

# The snake that leads a stage's first wave, which the lobby shows on its platform, wears a look of
# its own, so that two stages side by side never show the same snake: a landscape's first stage its
# family's, the next two the family's other looks (tools/art/snakes.py), and round again.
LEAD_LOOKS = ("", "_b", "_c")
# Lead snakes are copies of the snake they stand for in another look, numbered from here.
LEAD_SNAKE_BASE = 4300


def lead_look(family, k):
    """The look of the snake that leads normal stage k (0 is stage 2001)."""
    return family + LEAD_LOOKS[k % STAGES_PER_LANDSCAPE % len(LEAD_LOOKS)]

# What each normal stage brings in first, by its place in the ladder (0 is stage 2001). An entry is
# ("walker", id), ("elite", id), ("boss", id), ("path", name), ("center", path: the fight from the
# middle on that road), ("pair", None: a second family's snake joins), ("landscape", path: a new
# field and family on that road) or, once all is met, ("spotlight", id: a kind met before leads).
# The first stage brings the plain walkers.
INTRODUCTIONS = [
    ("walker", 1001), ("boss", 13101), ("center", "Center_01"), ("walker", 1003), ("elite", 1101),
    ("walker", 1201), ("boss", 13102), ("walker", 1301), ("walker", 1004), ("walker", 1005),
    # Mosswood
    ("landscape", "Normal_02"), ("walker", 1006), ("walker", 1501), ("boss", 13103), ("walker", 1601),
    ("center", "Center_02"), ("walker", 1502), ("walker", 1604), ("walker", 1605), ("boss", 13104),
    # Sunscar Dunes
    ("landscape", "Normal_03"), ("walker", 1606), ("walker", 1608), ("walker", 1609), ("path", "Normal_04"),
    ("walker", 1611), ("walker", 1612), ("walker", 1613), ("boss", 13201), ("walker", 1614),
    # Cinder Reach
    ("landscape", "Normal_05"), ("walker", 1615), ("walker", 1616), ("walker", 1617), ("walker", 1602),
    ("path", "Normal_06"), ("walker", 1603), ("walker", 1610), ("walker", 1607), ("pair", None),
    # Tidewrack Coast: everything has been met; each stage puts one kind in the spotlight or
    # mixes the fights in a new way.
    ("landscape", "Normal_07"), ("spotlight", 1613), ("center", "Center_01"), ("path", "Normal_08"),
    ("spotlight", 1607), ("center", "Center_02"), ("pair", None), ("spotlight", 1614), ("spotlight", 1602),
    ("center", "Center_01"),
    # Rimehold
    ("landscape", "Normal_06"), ("spotlight", 1606), ("center", "Center_02"), ("path", "Normal_05"),
    ("pair", None), ("spotlight", 1615), ("center", "Center_01"), ("spotlight", 1610), ("pair", None),
    ("spotlight", 1603),
]
assert len(INTRODUCTIONS) == NORMAL_COUNT

# ---- the curve ----
# Stage k of the normal ladder (0 is 2001) and elite stage j (0 is 3001) have these strengths; the
# elite stage j stands beside normal stage 2j + ELITE_OFFSET and is ELITE_STRENGTH times as hard.
# Health climbs steeply through the first landscape, past what the cards of a battle carry alone,
# and then at the pace at which a spending player's equipment and upgrades grow.
HP_BASE, HP_EARLY_GROWTH, HP_LATE_GROWTH, HP_EARLY_STAGES = 1.0, 1.24, 1.035, 10
# The fight from the middle is held on every side at once, and the hero turns to each side in turn:
# its enemies come with less health, so that its battles end with their neighbours' (at 0.8 the
# late ones on the short centre road ran past six minutes). Its elite stages take the same less, so
# that they stay ELITE_STRENGTH times as tough as their partners, not twice.
CENTER_HEALTH = 0.65
# And they strike softer. The walkers close in on the bunker from every side, and those on the sides
# that the hero is not turned to pile up at it until units come: on the third stage a player who
# points only every 20 s lost 6 of 16 battles at full strength, the bunker falling at 87 to 131 s,
# and clears 15 of 16 at half, while one who points at every look keeps the bunker whole either way.
# An elite stage of the fight from the middle strikes softer too, so that it stays ELITE_STRENGTH
# times as hard as its partner: a climber at stage 2008 who points every 20 s lost 2 of 8 on its
# elite stage at full strength, and 1 of 8 at half.
CENTER_ATTACK = 0.5
# Walkers in the spotlight that a stage leaves out of each of its spotlight waves, by its place in the
# ladder. The 45th stage (2045) puts the summoner in the spotlight on the eighth road: the toughest
# plain walker (800 health), 18 of them, each calling a minion every 5 s while it lives and leaping
# across the field every 7 s, so that the units' aim is lost. Its walkers carried 870k health, the
# most of any stage up to it (573k the next), and it was its road's longest battle on the climbers'
# mean (277, 271 and 364 s, the last a weak climber's and the report's only battle over six minutes).
SPOTLIGHT_FEWER = {44: 1}
# The walkers' blows grow slower: the bunker's own upgrades come late.
ATK_BASE, ATK_STEP = 0.6, 0.02
ELITE_OFFSET, ELITE_STRENGTH = 1, 1.35
# Plain walkers that every wave gains along the ladder: one more each WALKER_GROWTH_EVERY stages, at
# most WALKER_GROWTH_MOST (with more, the late battles ran to six minutes).
WALKER_GROWTH_EVERY, WALKER_GROWTH_MOST = 8, 2
# Seconds between two enemies of a wave, in its first waves and in the later ones: they set the
# battle's length.
SPAWN_INTERVAL_EARLY, SPAWN_INTERVAL_LATE, SPAWN_EARLY_WAVES = 1.6, 1.0, 5
# Rewards of a clear at stage k (the minimum gains of the stage row). A clear's experience grows
# with the stage about as fast as the player level's requirement (../player/generate_tables.py), so
# that a player who climbs the normal ladder alone reaches the top level near its last stage.
GOLD_BASE, GOLD_GROWTH = 100, 1.045
EXP_BASE, EXP_STEP = 20, 10
KIT_BASE, KIT_EVERY = 3, 5
# The bunker's upgrade material: the bunker upgrades open late, and what the ladder paid before
# waits for them.
BUNKER_MATERIAL_BASE, BUNKER_MATERIAL_EVERY = 10, 2
# A stage's health at the player's n-th try at the frontier (after n - 1 failures).
RETRY_HEALTH_DROP, RETRY_HEALTH_FLOOR = 0.12, 0.5


def stage_health(k):
    early = min(k, HP_EARLY_STAGES - 1)
    return round(HP_BASE * HP_EARLY_GROWTH ** early * HP_LATE_GROWTH ** (k - early), 2)


def stage_attack(k):
    return round(ATK_BASE + ATK_STEP * k, 2)


def walker_growth(k):
    return min(k // WALKER_GROWTH_EVERY, WALKER_GROWTH_MOST)


def stage_gold(k):
    return int(round(GOLD_BASE * GOLD_GROWTH ** k, -1))


def stage_exp(k):
    return EXP_BASE + EXP_STEP * k


def stage_kits(k):
    return KIT_BASE + k // KIT_EVERY


def stage_bunker_material(k):
    return BUNKER_MATERIAL_BASE + k // BUNKER_MATERIAL_EVERY


def retry_health(n):
    return round(max(RETRY_HEALTH_FLOOR, 1 - RETRY_HEALTH_DROP * (n - 1)), 2)
