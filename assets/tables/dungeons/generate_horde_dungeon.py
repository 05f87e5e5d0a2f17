#!/usr/bin/env python3
"""Writes the horde dungeon's stage rewards, its daily buff table and their texts.

horde_rewards/: one row per horde stage of the live themes 41 to 45, ten reward pairs each: one at
every even level from 2 to 18 and one for the clear. Later difficulties pay more.

HordeBuffData.json: one buff per effect type, its id 100000 + effect - 1 (the battle tests some buffs
by id), with its values at the three levels; its description holds the value as {0}. A buff
without a special value falls back to its epic value at level 3; a buff of weight 0 is never drawn
for a player's own buffs.

../../text/horde.txt: the themes' and stages' names and the buffs' names and descriptions.

../../sprites/icons/horde_buffs.json: each buff's icon, "Sprites/Buffs/" and its id in six digits, a glyph
of what it changes on a slot of its own colour.

Run after changing the rules: python3 generate_horde_dungeon.py
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
TEXT = HERE.parents[1] / "text" / "horde.txt"
LANGUAGES = ("en", "ko", "ja", "zh-TW")

THEMES = {
    41: ("Frost", "서리", "霜", "霜"),
    42: ("Moss", "이끼", "苔", "苔"),
    43: ("Tide", "파도", "潮", "潮"),
    44: ("Stone", "바위", "岩", "岩"),
    45: ("Ember", "잿불", "残り火", "餘燼"),
}
DIFFICULTIES = 3
ROMAN = ("I", "II", "III")

# ---- stage rewards

# The pairs of a stage at the levels 2, 4, ... 18 and the clear: (currency, amount at difficulty 1).
REWARD_PLAN = [("Gold", 500), ("Gem", 10), ("Gold", 1000), ("RandomEquipmentKit", 1), ("Gold", 1500),
               ("Gem", 20), ("RandomChip0_1", 1), ("Gold", 3000), ("Gem", 30), ("Gem", 50)]
PAIR_NAMES = [("rewardType%d" % level, "rewardAmount%d" % level) for level in range(2, 20, 2)] + \
             [("clearRewardType", "clearRewardAmount")]


def reward_rows():
    rows = []
    for theme in THEMES:
        for difficulty in range(DIFFICULTIES):
            row = {"stageID": theme * 100 + 1 + difficulty}
            for (type_name, amount_name), (currency, amount) in zip(PAIR_NAMES, REWARD_PLAN):
                row[type_name] = currency
                row[amount_name] = max(1, round(amount * (1 + 0.5 * difficulty)))
            rows.append(row)
    return rows

# ---- buffs

# effect: (name by language, description by language, normal, epic, special, weight). A value of 0
# for special leaves level 3 at the epic value.
BUFFS = {
    1: (("Hero Focus", "영웅 집중", "ヒーロー集中", "英雄專注"),
        ("The hero's shots deal {0}% more damage but reach a quarter less far.", "영웅의 사격 피해가 {0}% 증가하지만 사거리가 4분의 1 줄어듭니다.", "ヒーローの射撃ダメージが{0}%増えるが、射程が4分の1短くなる。", "英雄射擊傷害增加{0}%，但射程減少四分之一。"), 20, 35, 50, 10),
    2: (("Wide Blast", "광역 폭발", "広域爆発", "廣域爆炸"),
        ("Rocket Tower explosions deal {0}% more damage; its direct hits deal a quarter less.", "로켓 타워의 폭발 피해가 {0}% 증가하고 직격 피해는 4분의 1 줄어듭니다.", "ロケット塔の爆発ダメージが{0}%増え、直撃ダメージは4分の1減る。", "火箭塔爆炸傷害增加{0}%，直擊傷害減少四分之一。"), 30, 45, 60, 10),
    3: (("Quick Lightning", "빠른 번개", "素早い雷", "迅捷閃電"),
        ("The Prism's cooldown is {0}% shorter; its lines last a quarter less.", "프리즘의 재사용 대기시간이 {0}% 줄고 선의 지속시간이 4분의 1 줄어듭니다.", "プリズムのクールダウンが{0}%短くなり、線の持続が4分の1減る。", "稜鏡冷卻縮短{0}%，光線持續時間減少四分之一。"), 15, 25, 35, 10),
    4: (("Broad Lightning", "넓은 번개", "太い雷", "寬闊閃電"),
        ("The Prism's beam is {0}% wider; its cooldown is a quarter longer.", "프리즘의 광선이 {0}% 넓어지고 재사용 대기시간이 4분의 1 늘어납니다.", "プリズムのビームが{0}%太くなり、クールダウンが4分の1延びる。", "稜鏡光束寬度增加{0}%，冷卻延長四分之一。"), 30, 50, 0, 8),
    5: (("Wide Blizzard", "넓은 눈보라", "広い吹雪", "寬廣暴風雪"),
        ("Blizzards are {0}% wider but last a quarter less.", "눈보라가 {0}% 넓어지지만 지속시간이 4분의 1 줄어듭니다.", "吹雪が{0}%広がるが、持続が4分の1減る。", "暴風雪範圍擴大{0}%，但持續時間減少四分之一。"), 30, 50, 70, 8),
    8: (("Chain Prayer", "연쇄 기도", "連鎖の祈り", "連鎖祈禱"),
        ("The Stormcaller's bolts bounce {0} more times; its cooldown is a quarter longer.", "폭풍술사의 번개가 {0}번 더 튕기고 재사용 대기시간이 4분의 1 늘어납니다.", "嵐呼びの稲妻が{0}回多く跳ね、クールダウンが4分の1延びる。", "喚風者閃電多彈跳{0}次，冷卻延長四分之一。"), 1, 2, 3, 8),
    9: (("Swarm Launch", "편대 출격", "編隊出撃", "編隊出擊"),
        ("The Hive Ship launches {0} more fighters, each attacking two times fewer.", "하이브쉽이 전투기를 {0}기 더 띄우고 전투기마다 공격 횟수가 2번 줄어듭니다.", "ハイブシップが戦闘機を{0}機多く出し、各機の攻撃回数が2回減る。", "蜂巢艦多出動{0}架戰機，每架攻擊次數減少2次。"), 1, 2, 3, 8),
    10: (("Blade Edge", "칼날 끝", "刃先", "刀鋒"),
         ("The Shade's strikes deal {0}% more damage with fewer attacks.", "셰이드의 공격 피해가 {0}% 증가하지만 공격 횟수가 줄어듭니다.", "シェイドの攻撃ダメージが{0}%増えるが、攻撃回数が減る。", "影刃攻擊傷害增加{0}%，但攻擊次數減少。"), 40, 60, 80, 8),
    11: (("Long Charge", "긴 충전", "長い溜め", "長時間蓄力"),
         ("The Hammerhead's charge lasts {0}% longer and its blast grows wider.", "해머헤드의 충전이 {0}% 길어지고 폭발 범위가 넓어집니다.", "ハンマーヘッドの溜めが{0}%長くなり、爆発範囲が広がる。", "錘頭蓄力延長{0}%，爆炸範圍擴大。"), 20, 35, 50, 8),
    12: (("Far Pull", "먼 끌림", "遠い引力", "遠距吸引"),
         ("Gale's orbs fly {0}% farther and reach wider.", "게일의 구체가 {0}% 더 멀리 날아가고 범위가 넓어집니다.", "ゲイルの球が{0}%遠くまで飛び、範囲が広がる。", "疾風光球飛行距離增加{0}%，範圍擴大。"), 20, 35, 50, 8),
    13: (("Lasting Fire", "오래 타는 불", "燃え続ける炎", "持久烈焰"),
         ("Burns on enemies last {0}% longer.", "적의 화상 지속시간이 {0}% 늘어납니다.", "敵の炎上が{0}%長く続く。", "敵人燃燒持續時間延長{0}%。"), 30, 50, 70, 10),
    14: (("Lasting Shock", "오래 가는 감전", "続く感電", "持久麻痺"),
         ("Paralysis on enemies lasts {0}% longer.", "적의 마비 지속시간이 {0}% 늘어납니다.", "敵の麻痺が{0}%長く続く。", "敵人麻痺持續時間延長{0}%。"), 30, 50, 70, 10),
    15: (("Lasting Chill", "오래 가는 냉기", "続く冷気", "持久寒氣"),
         ("Slows on enemies last {0}% longer.", "적의 감속 지속시간이 {0}% 늘어납니다.", "敵の減速が{0}%長く続く。", "敵人減速持續時間延長{0}%。"), 30, 50, 70, 10),
    16: (("Human Drill", "인간형 훈련", "人型訓練", "人類訓練"),
         ("Human units (hero, Bruiser, Shade) cool down {0}% faster.", "인간형 유닛(영웅, 브루저, 셰이드)의 재사용 대기시간이 {0}% 줄어듭니다.", "人型ユニット（ヒーロー、ブルーザー、シェイド）のクールダウンが{0}%短くなる。", "人類單位（英雄、重拳手、影刃）冷卻縮短{0}%。"), 10, 15, 20, 12),
    17: (("Machine Tuning", "기계 정비", "機械整備", "機械調校"),
         ("Machine units (Rocket Tower, Drifter) cool down {0}% faster.", "기계 유닛(로켓 타워, 드리프터)의 재사용 대기시간이 {0}% 줄어듭니다.", "機械ユニット（ロケット塔、ドリフター）のクールダウンが{0}%短くなる。", "機械單位（火箭塔、漂流者）冷卻縮短{0}%。"), 10, 15, 20, 12),
    18: (("Ancient Rite", "고대 의식", "古代の儀式", "遠古儀式"),
         ("Ancient units (Stormcaller, Hammerhead, Prism) cool down {0}% faster.", "고대 유닛(폭풍술사, 해머헤드, 프리즘)의 재사용 대기시간이 {0}% 줄어듭니다.", "古代ユニット（嵐呼び、ハンマーヘッド、プリズム）のクールダウンが{0}%短くなる。", "遠古單位（喚風者、錘頭、稜鏡）冷卻縮短{0}%。"), 10, 15, 20, 12),
    19: (("Alien Pulse", "외계 맥동", "異星の脈動", "異星脈動"),
         ("Alien units (Hive Ship, Shellbeam) cool down {0}% faster.", "외계 유닛(하이브쉽, 껍질빔)의 재사용 대기시간이 {0}% 줄어듭니다.", "異星ユニット（ハイブシップ、シェルビーム）のクールダウンが{0}%短くなる。", "異星單位（蜂巢艦、殼光炮）冷卻縮短{0}%。"), 10, 15, 20, 12),
    20: (("Nature's Call", "자연의 부름", "自然の呼び声", "自然召喚"),
         ("Nature units (Frostbot, Gale) cool down {0}% faster.", "자연 유닛(서리봇, 게일)의 재사용 대기시간이 {0}% 줄어듭니다.", "自然ユニット（フロストボット、ゲイル）のクールダウンが{0}%短くなる。", "自然單位（霜凍機、疾風）冷卻縮短{0}%。"), 10, 15, 20, 12),
    22: (("Ricochet", "도탄", "跳弾", "跳彈"),
         ("The hero's shots bounce {0} more times.", "영웅의 사격이 {0}번 더 튕깁니다.", "ヒーローの射撃が{0}回多く跳ねる。", "英雄射擊多彈跳{0}次。"), 1, 2, 3, 8),
    23: (("Long Lines", "긴 선", "長い線", "長線"),
         ("Shellbeam and Prism lines last {0}% longer.", "껍질빔과 프리즘의 선이 {0}% 더 오래 지속됩니다.", "シェルビームとプリズムの線が{0}%長く続く。", "殼光炮與稜鏡光線持續延長{0}%。"), 20, 35, 50, 8),
    24: (("Wide Reach", "넓은 범위", "広い範囲", "廣域覆蓋"),
         ("Blizzards and lightning beams are {0}% wider.", "눈보라와 번개 광선이 {0}% 넓어집니다.", "吹雪と雷のビームが{0}%広がる。", "暴風雪與閃電光束寬度增加{0}%。"), 20, 35, 0, 8),
    25: (("Big Bang", "대폭발", "大爆発", "大爆炸"),
         ("The Hammerhead's blasts and Gale's orbs reach {0}% wider.", "해머헤드의 폭발과 게일의 구체 범위가 {0}% 넓어집니다.", "ハンマーヘッドの爆発とゲイルの球の範囲が{0}%広がる。", "錘頭爆炸與疾風光球範圍擴大{0}%。"), 20, 35, 50, 8),
    26: (("Extra Payload", "추가 탄두", "追加弾頭", "額外彈頭"),
         ("The Rocket Tower fires {0} more missiles and each fighter shot {0} more projectiles.", "로켓 타워가 미사일을 {0}발 더 쏘고 전투기의 사격마다 투사체가 {0}발 늘어납니다.", "ロケット塔がミサイルを{0}発多く撃ち、戦闘機の射撃ごとに弾が{0}発増える。", "火箭塔多發射{0}枚飛彈，戰機每次射擊多{0}發彈。"), 1, 2, 0, 8),
    27: (("Slow Orbit", "느린 궤도", "遅い軌道", "緩慢軌道"),
         ("Gale's orbs and Drifters move {0}% slower and linger on their targets.", "게일의 구체와 드리프터가 {0}% 느려져 대상 위에 오래 머뭅니다.", "ゲイルの球とドリフターが{0}%遅くなり、標的に長くとどまる。", "疾風光球與漂流者速度降低{0}%，停留目標更久。"), 15, 25, 35, 8),
    28: (("Long Storm", "긴 폭풍", "長い嵐", "長效風暴"),
         ("Blizzards and Drifters last {0}% longer.", "눈보라와 드리프터가 {0}% 더 오래 지속됩니다.", "吹雪とドリフターが{0}%長く続く。", "暴風雪與漂流者持續延長{0}%。"), 20, 35, 50, 8),
    29: (("Spread Fire", "확산 사격", "拡散射撃", "擴散射擊"),
         ("The hero fires {0} more projectiles and each fighter shot {0} more.", "영웅의 투사체가 {0}발 늘고 전투기의 사격마다 {0}발 늘어납니다.", "ヒーローの弾が{0}発増え、戦闘機の射撃ごとに{0}発増える。", "英雄多發射{0}發彈，戰機每次射擊多{0}發。"), 1, 2, 3, 8),
    30: (("Heavy Shells", "중포탄", "重砲弾", "重型砲彈"),
         ("Rocket Tower and Bruiser explosions reach {0}% wider.", "로켓 타워와 브루저의 폭발 범위가 {0}% 넓어집니다.", "ロケット塔とブルーザーの爆発範囲が{0}%広がる。", "火箭塔與重拳手爆炸範圍擴大{0}%。"), 20, 35, 50, 8),
    31: (("Lone Specialist", "고독한 전문가", "孤高の専門家", "孤獨專家"),
         ("Units whose race no other unit shares cool down {0}% faster.", "같은 종족이 없는 유닛의 재사용 대기시간이 {0}% 빨라집니다.", "同じ種族が他にいないユニットのクールダウンが{0}%速くなる。", "沒有同種族夥伴的單位冷卻加快{0}%。"), 15, 25, 35, 10),
    32: (("Kinship", "동족애", "同族の絆", "同族之誼"),
         ("Units sharing their race with another deal {0}% more damage.", "같은 종족이 있는 유닛의 피해가 {0}% 증가합니다.", "同じ種族が他にいるユニットのダメージが{0}%増える。", "擁有同種族夥伴的單位傷害增加{0}%。"), 15, 25, 35, 10),
    33: (("Flank Guard", "측면 경계", "側面警戒", "側翼警戒"),
         ("Units in the two outer slots cool down {0}% faster.", "양쪽 끝 슬롯의 유닛 재사용 대기시간이 {0}% 빨라집니다.", "両端のスロットのユニットのクールダウンが{0}%速くなる。", "兩側外格單位冷卻加快{0}%。"), 15, 25, 35, 10),
    34: (("Center Line", "중앙 전열", "中央戦列", "中央戰線"),
         ("Units in the three middle slots deal {0}% more damage.", "가운데 세 슬롯의 유닛 피해가 {0}% 증가합니다.", "中央の3スロットのユニットのダメージが{0}%増える。", "中間三格單位傷害增加{0}%。"), 15, 25, 35, 10),
    35: (("Team Study", "팀 연구", "チーム研究", "團隊研究"),
         ("Each card taken by the other units adds {0}% damage.", "다른 유닛이 고른 카드 한 장마다 피해가 {0}% 증가합니다.", "他のユニットが選んだカード1枚ごとにダメージが{0}%増える。", "其他單位每選一張卡，傷害增加{0}%。"), 1, 2, 3, 8),
    36: (("Slow Start", "느린 출발", "遅い出だし", "緩慢起步"),
         ("No cards are offered for the level-ups up to level {0}.", "레벨 {0}까지는 레벨 업 때 카드가 제시되지 않습니다.", "レベル{0}までのレベルアップではカードが出ない。", "升到{0}級前不提供卡牌。"), 3, 5, 0, 6),
    37: (("Glass Bunker", "유리 벙커", "ガラスの掩体", "玻璃碉堡"),
         ("The bunker keeps {0}% of its health but hits half as hard again.", "벙커 체력이 {0}%가 되지만 공격력이 1.5배가 됩니다.", "掩体の体力が{0}%になるが、攻撃力が1.5倍になる。", "碉堡血量變為{0}%，但攻擊力提升至1.5倍。"), 80, 70, 60, 6),
    38: (("Veteran Pace", "노련한 속도", "熟練の速さ", "老練節奏"),
         ("Each promotion of a unit speeds its cooldown by {0}%.", "유닛이 승급할 때마다 재사용 대기시간이 {0}% 빨라집니다.", "ユニットの昇格ごとにクールダウンが{0}%速くなる。", "單位每次晉升，冷卻加快{0}%。"), 10, 20, 30, 8),
    39: (("Last Stand", "최후의 저항", "最後の抵抗", "背水一戰"),
         ("Each quarter of lost bunker health adds {0}% attack power.", "잃은 벙커 체력 4분의 1마다 공격력이 {0}% 증가합니다.", "失った掩体体力の4分の1ごとに攻撃力が{0}%増える。", "碉堡每損失四分之一血量，攻擊力增加{0}%。"), 10, 15, 20, 8),
    40: (("Few but Proud", "소수 정예", "少数精鋭", "精兵簡政"),
         ("{0} fewer deploy slots.", "배치 슬롯이 {0}칸 줄어듭니다.", "配置スロットが{0}枠減る。", "部署格減少{0}格。"), 1, 2, 0, 4),
    41: (("Promotion Luck", "승급 행운", "昇格の幸運", "晉升好運"),
         ("Promotion cards come {0}% more often.", "승급 카드가 {0}% 더 자주 나옵니다.", "昇格カードが{0}%出やすくなる。", "晉升卡出現率提高{0}%。"), 20, 35, 50, 8),
    42: (("Chain Luck", "연쇄 행운", "連鎖の幸運", "連鎖好運"),
         ("Chain cards come {0}% more often.", "연쇄 카드가 {0}% 더 자주 나옵니다.", "連鎖カードが{0}%出やすくなる。", "連鎖卡出現率提高{0}%。"), 20, 35, 50, 8),
    43: (("Combo Luck", "콤보 행운", "コンボの幸運", "連擊好運"),
         ("Combo cards come {0}% more often.", "콤보 카드가 {0}% 더 자주 나옵니다.", "コンボカードが{0}%出やすくなる。", "連擊卡出現率提高{0}%。"), 20, 35, 50, 8),
    44: (("Underdog", "약자의 기회", "弱者の好機", "弱者機會"),
         ("Cards of the least used unit come {0}% more often.", "가장 적게 쓴 유닛의 카드가 {0}% 더 자주 나옵니다.", "最も使っていないユニットのカードが{0}%出やすくなる。", "最少使用單位的卡出現率提高{0}%。"), 30, 50, 70, 0),
    45: (("Sharp Eyes", "날카로운 눈", "鋭い目", "銳利之眼"),
         ("Critical chance +{0}%, but hits deal a quarter less damage.", "치명타 확률이 {0}% 오르지만 피해가 4분의 1 줄어듭니다.", "クリティカル率が{0}%上がるが、ダメージが4分の1減る。", "暴擊率提高{0}%，但傷害減少四分之一。"), 15, 25, 35, 8),
    46: (("Rhythm", "리듬", "リズム", "節奏"),
         ("Every three attacks of a unit add {0}% to its damage.", "유닛이 세 번 공격할 때마다 피해가 {0}% 증가합니다.", "ユニットの3回の攻撃ごとにダメージが{0}%増える。", "單位每攻擊三次，傷害增加{0}%。"), 1, 2, 3, 8),
    47: (("Bloodlust", "피의 갈망", "血の渇望", "嗜血"),
         ("Every five kills add {0}% damage.", "적을 다섯 처치할 때마다 피해가 {0}% 증가합니다.", "敵を5体倒すごとにダメージが{0}%増える。", "每擊殺五名敵人，傷害增加{0}%。"), 1, 2, 3, 8),
    48: (("Growth", "성장", "成長", "成長"),
         ("Each level-up adds {0}% damage to deployed units.", "레벨 업마다 배치된 유닛의 피해가 {0}% 증가합니다.", "レベルアップごとに配置ユニットのダメージが{0}%増える。", "每次升級，已部署單位傷害增加{0}%。"), 2, 3, 4, 8),
    49: (("Steady Hold", "굳건한 방어", "堅守", "穩固防守"),
         ("Reach level 15 with the bunker at half health or more: deployed units deal {0}% more damage.", "벙커 체력 절반 이상으로 레벨 15에 도달하면 배치된 유닛의 피해가 {0}% 증가합니다.", "掩体の体力が半分以上でレベル15に達すると、配置ユニットのダメージが{0}%増える。", "以碉堡半血以上升到15級時，已部署單位傷害增加{0}%。"), 20, 35, 50, 8),
    50: (("Follow-up", "연계 타격", "追撃", "追擊"),
         ("A unit's next hit deals {0}% more for each critical hit it scored since.", "유닛의 다음 공격이 그동안 낸 치명타 하나마다 {0}% 더 강해집니다.", "ユニットの次の攻撃が、それまでのクリティカル1回ごとに{0}%強くなる。", "單位下一擊，依先前每次暴擊增加{0}%傷害。"), 5, 10, 15, 8),
}


def buff_rows():
    rows = []
    for effect, (_, _, normal, epic, special, weight) in sorted(BUFFS.items()):
        rows.append({"buffId": 100000 + effect - 1, "buffName": f"horde_buff_name_{effect}",
                     "buffDescription": f"horde_buff_desc_{effect}", "effectType": effect, "weight": weight,
                     "normalValue": normal, "epicValue": epic, "specialValue": special})
    return rows


# The glyph of each buff, by what it changes; the tint tells buffs of one glyph apart.
BUFF_GLYPHS = {1: "gun", 2: "burst", 3: "bolt", 4: "laser", 5: "snowflake", 8: "bolt", 9: "drone", 10: "shuriken",
               11: "hammer", 12: "tornado", 13: "fire", 14: "bolt", 15: "snowflake", 16: "person", 17: "gear",
               18: "pillar", 19: "globe", 20: "leaf", 22: "crosshair", 23: "laser", 24: "snowflake", 25: "burst",
               26: "rocket", 27: "tornado", 28: "hourglass", 29: "gun", 30: "burst", 31: "speed", 32: "people",
               33: "speed", 34: "bullseye", 35: "list", 36: "lock", 37: "bunker", 38: "arrow_up", 39: "heart",
               40: "tower", 41: "star", 42: "note", 43: "swords", 44: "dice", 45: "eye", 46: "sword", 47: "skull",
               48: "xp", 49: "shield", 50: "crown"}
BUFF_TINTS = ["Epic", "Rare", "Legendary", "Mythic", "Uncommon", "orange", "pink"]


def buff_icons():
    icons = {}
    seen = {}
    for effect in sorted(BUFFS):
        glyph = BUFF_GLYPHS[effect]
        tint = BUFF_TINTS[seen.get(glyph, 0) % len(BUFF_TINTS)]
        seen[glyph] = seen.get(glyph, 0) + 1
        icons[f"Sprites/Buffs/{100000 + effect - 1:06d}"] = {"glyph": glyph, "tint": tint, "frame": "slot", "frameTint": "raised"}
    return icons


def texts():
    entries = []
    for index, (theme, names) in enumerate(THEMES.items()):
        entries.append((f"horde_dungeon_theme_{'abcde'[index]}", list(names)))
        for difficulty in range(DIFFICULTIES):
            sid = theme * 100 + 1 + difficulty
            entries.append((f"stage_name_{sid}", [f"{prefix}{name} {ROMAN[difficulty]}" for prefix, name in
                                                  zip(("Horde: ", "호드: ", "ホード：", "獸群："), names)]))
    for effect, (names, descriptions, *_) in sorted(BUFFS.items()):
        entries.append((f"horde_buff_name_{effect}", list(names)))
        entries.append((f"horde_buff_desc_{effect}", list(descriptions)))
    lines = ["# Texts of the horde dungeon: its themes, its stages and its daily buffs.",
             "# Written by assets/tables/dungeons/generate_horde_dungeon.py; edit it and run it.", ""]
    for key, values in entries:
        lines.append(f"[{key}]")
        lines += [f"{language}: {value}" for language, value in zip(LANGUAGES, values)]
        lines.append("")
    TEXT.write_text("\n".join(lines), encoding="utf-8")


def main():
    folder = HERE / "horde_rewards"
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir()
    for row in reward_rows():
        (folder / f"{row['stageID']}.json").write_text(json.dumps(row, ensure_ascii=False) + "\n")
    (HERE / "HordeBuffData.json").write_text(json.dumps({"datas": buff_rows()}, indent=1, ensure_ascii=False) + "\n")
    texts()
    lines = ",\n".join(f'  "{path}": {json.dumps(icon)}' for path, icon in buff_icons().items())
    (HERE.parents[1] / "sprites" / "icons" / "horde_buffs.json").write_text("{\n" + lines + "\n}\n")


if __name__ == "__main__":
    main()
