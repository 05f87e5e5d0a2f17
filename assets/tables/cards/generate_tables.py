#!/usr/bin/env python3
"""Writes the card tables and their texts: the card table (balance form, which the local server
delivers and the game packs as its fallback, in table order), the elite offer settings, the unit
priorities of the first stages, the per-stage unit weights, and assets/text/cards.txt.

Run after changing the rules: python3 generate_tables.py

Rules the rows keep:
- card ids are 200000 + 1000 x (unit number + 1) + local id: 0xx spawn, 1xx common, 2xx chain,
  3xx promotion, 4xx combo;
- every unit but the hero has one Spawn card;
- every unit has a repeatable Common card (maxCount 0) and at least four distinct ones;
- picks 4, 8 and 12 of a unit are Promotion cards: one at rank 1, 2 and 3, each taken once, each
  after the one before (so they also form a chain of three);
- effect kinds are only those the unit's processor applies;
- combo conditions name another unit and a rank (EUnitRankType: 4 x unit order + rank).
"""
import json
import pathlib
import re
import sys

sys.dont_write_bytecode = True  # nothing beside the tables but what is committed
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "units"))
from unit_names import unit_names  # noqa: E402

HERE = pathlib.Path(__file__).parent
TEXTS = HERE.parent.parent / "text" / "cards.txt"

SPAWN, COMMON, CHAIN, PROMOTION, COMBO = 0, 1, 2, 3, 4

# (enum name, enum value, order in EUnitRankType and the unit name texts, unit id)
UNITS = [
    ("Marine", 0, 0, 1101), ("Turret", 1, 1, 1201), ("Archon", 2, 2, 1501), ("DrFrost", 3, 3, 1301),
    ("Marauder", 4, 4, 1102), ("Templer", 5, 5, 1502), ("Dragoon", 6, 6, 1401), ("Vessel", 7, 7, 1202),
    ("Carrier", 8, 8, 1402), ("Ninja", 10, 9, 1103), ("Thor", 11, 10, 1503), ("AirMan", 12, 11, 1302),
]
UNIT = {name: (value, order, unit_id) for name, value, order, unit_id in UNITS}

# The units' names per language, as the unit texts give them. A phrase names another unit with
# "{U:<type>}".
UNIT_NAMES = unit_names()


def link(keyword, text):
    return f'<link="{keyword}">{text}</link>'


# What each effect kind does, as a title and a line of description per language: {v} is the value,
# {p} a value that is a fraction, shown as a percent; {c} a value in hundredths (0.01 s), shown
# whole; {d} a value in tenths of a whole, shown as a percent.
PHRASES = {
    "CommonIncreaseDamage": (("Sharper Rounds", "Damage +{v}%"), ("날카로운 탄환", "피해 +{v}%"),
                             ("鋭い弾丸", "ダメージ+{v}%"), ("銳利彈藥", "傷害 +{v}%")),
    "CommonIncreaseAttackSpeed": (("Quick Hands", "Attack speed +{v}%"), ("빠른 손", "공격 속도 +{v}%"),
                                  ("早業", "攻撃速度+{v}%"), ("快手", "攻擊速度 +{v}%")),
    "CommonDecreaseCooltime": (("Overclock", "Cooldown -{v}%"), ("오버클럭", "재사용 대기시간 -{v}%"),
                               ("オーバークロック", "クールダウン-{v}%"), ("超頻", "冷卻時間 -{v}%")),
    "CommonAddKnockback": (("Heavy Impact", "Hits " + link("knockback", "knock back") + " enemies"),
                           ("묵직한 충격", "공격이 적을 " + link("knockback", "넉백") + "시킵니다"),
                           ("重い衝撃", "攻撃が敵を" + link("knockback", "ノックバック") + "させる"),
                           ("沉重衝擊", "攻擊會" + link("knockback", "擊退") + "敵人")),
    "MarineIncreaseProjectileCount": (("Twin Barrels", "+{v} bullet per shot"), ("쌍열 총신", "발사마다 총알 +{v}"),
                                      ("ツインバレル", "1発ごとに弾+{v}"), ("雙管", "每次射擊子彈 +{v}")),
    "MarineIncreasePenetration": (("Armour Piercer", "Bullets " + link("pierce", "pierce") + " {v} more enemy"),
                                  ("철갑탄", "총알이 적을 {v}명 더 " + link("pierce", "관통") + "합니다"),
                                  ("徹甲弾", "弾が敵を{v}体多く" + link("pierce", "貫通") + "する"),
                                  ("穿甲彈", "子彈多" + link("pierce", "貫穿") + " {v} 名敵人")),
    "MarineAddExplosionOnHit": (("Blast Tips", "Bullets burst for " + link("splash", "splash") + " damage ({v}%)"),
                                ("폭발 탄두", "총알이 터져 " + link("splash", "범위") + " 피해 ({v}%)"),
                                ("炸裂弾頭", "弾が炸裂し" + link("splash", "範囲") + "ダメージ({v}%)"),
                                ("爆裂彈頭", "子彈爆炸造成" + link("splash", "濺射") + "傷害 ({v}%)")),
    "MarineAddProjectileReflection": (("Ricochet", "Bullets bounce {v} time"), ("도탄", "총알이 {v}회 튕깁니다"),
                                      ("跳弾", "弾が{v}回跳ねる"), ("跳彈", "子彈反彈 {v} 次")),
    "MarineAddAuxiliaryProjectile": (("Side Guns", "Fires side shots"), ("보조 총열", "측면 사격을 합니다"),
                                     ("サイドガン", "側面にも撃つ"), ("側翼槍", "額外側向射擊")),
    "MarineIncreaseExplosionRadius": (("Wide Blast", "Blast radius +{v}%"), ("광역 폭발", "폭발 범위 +{v}%"),
                                      ("広域爆発", "爆発範囲+{v}%"), ("廣域爆炸", "爆炸範圍 +{v}%")),
    "MarineTriggerStormOnKill": (("Storm Call", "Hits may call a storm ({v}%)"), ("폭풍 소환", "공격 시 폭풍 소환 ({v}%)"),
                                 ("嵐の呼び声", "命中時に嵐を呼ぶ({v}%)"), ("喚風暴", "命中時召喚風暴 ({v}%)")),
    "MarineIncreaseExplosionDamageAndChance": (("Volatile Mix", "Blasts hit harder and more often ({v}%)"),
                                               ("불안정 혼합", "폭발이 더 자주, 더 강하게 ({v}%)"),
                                               ("不安定混合", "爆発がより強く頻繁に({v}%)"),
                                               ("不穩混合", "爆炸更強更頻繁 ({v}%)")),
    "MarineTriggerRuptureOnHit": (("Rupture", "Hits may tear armour ({v}%)"), ("파열", "공격 시 장갑 파열 ({v}%)"),
                                  ("破裂", "命中時に装甲を裂く({v}%)"), ("破裂", "命中時撕裂護甲 ({v}%)")),
    "TurretIncreaseMissileCount": (("Extra Rack", "+{v} missile per volley"), ("추가 발사대", "일제 사격마다 미사일 +{v}"),
                                   ("追加ラック", "斉射ごとにミサイル+{v}"), ("額外發射架", "每輪齊射飛彈 +{v}")),
    "TurretIncreaseExplosionRadius": (("Big Warheads", link("splash", "Splash") + " radius +{v}%"),
                                      ("대형 탄두", link("splash", "범위") + " 반경 +{v}%"),
                                      ("大型弾頭", link("splash", "範囲") + "半径+{v}%"),
                                      ("大型彈頭", link("splash", "濺射") + "半徑 +{v}%")),
    "TurretAddIgniteEffect": (("Incendiary", "Missiles set enemies to " + link("burn", "burn")),
                              ("소이탄", "미사일이 적을 " + link("burn", "화상") + " 상태로 만듭니다"),
                              ("焼夷弾", "ミサイルが敵を" + link("burn", "炎上") + "させる"),
                              ("燃燒彈", "飛彈使敵人" + link("burn", "燃燒"))),
    "TurretAddSmallMissile": (("Micro Missiles", "+{v} small missiles"), ("소형 미사일", "소형 미사일 +{v}"),
                              ("マイクロミサイル", "小型ミサイル+{v}"), ("微型飛彈", "小型飛彈 +{v}")),
    "TurretIncreaseIgniteDamage": (("Hot Fuel", link("burn", "Burn") + " damage +{v}%"),
                                   ("고열 연료", link("burn", "화상") + " 피해 +{v}%"),
                                   ("高熱燃料", link("burn", "炎上") + "ダメージ+{v}%"),
                                   ("高熱燃料", link("burn", "燃燒") + "傷害 +{v}%")),
    "TurretIncreaseDirectDamage": (("Direct Hit", "Direct hit damage +{v}%"), ("직격", "직격 피해 +{v}%"),
                                   ("直撃", "直撃ダメージ+{v}%"), ("直擊", "直擊傷害 +{v}%")),
    "TurretAddBurnAfterExplosion": (("Scorched Earth", "Blasts leave " + link("burn", "burning") + " ground for {v} s"),
                                    ("초토화", "폭발이 {v}초 동안 " + link("burn", "불타는") + " 땅을 남깁니다"),
                                    ("焦土", "爆発が{v}秒間" + link("burn", "燃える") + "地面を残す"),
                                    ("焦土", "爆炸留下" + link("burn", "燃燒") + "地面 {v} 秒")),
    "TurretSmallMissileChain": (("Cluster Chain", "Small missiles may " + link("chain", "chain") + " on ({v}%)"),
                                ("연쇄 집속탄", "소형 미사일이 " + link("chain", "연쇄") + "됩니다 ({v}%)"),
                                ("連鎖クラスター", "小型ミサイルが" + link("chain", "連鎖") + "する({v}%)"),
                                ("連鎖集束", "小型飛彈可" + link("chain", "連鎖") + " ({v}%)")),
    "ArchonIncreaseLaserDuration": (("Long Beam", "Beam lasts +{v}%"), ("긴 광선", "광선 지속 +{v}%"),
                                    ("ロングビーム", "ビーム持続+{v}%"), ("持久光束", "光束持續 +{v}%")),
    "ArchonIncreaseLaserReflection": (("Mirror Facet", "Beam reflects {v} more time"), ("거울 면", "광선이 {v}회 더 반사"),
                                      ("鏡面", "ビームが{v}回多く反射"), ("鏡面", "光束多反射 {v} 次")),
    "ArchonAddSlowDebuff": (("Cold Light", "Beam " + link("slow", "slows") + " enemies"),
                            ("차가운 빛", "광선이 적을 " + link("slow", "둔화") + "시킵니다"),
                            ("冷たい光", "ビームが敵を" + link("slow", "鈍足") + "にする"),
                            ("冷光", "光束使敵人" + link("slow", "減速"))),
    "ArchonAddParalysisDebuff": (("Shock Light", "Beam " + link("stun", "stuns") + " enemies"),
                                 ("충격광", "광선이 적을 " + link("stun", "기절") + "시킵니다"),
                                 ("衝撃光", "ビームが敵を" + link("stun", "スタン") + "させる"),
                                 ("衝擊光", "光束使敵人" + link("stun", "暈眩"))),
    "ArchonAddAuxiliaryLaser": (("Split Beam", "+{v} side beam"), ("분광", "보조 광선 +{v}"),
                                ("分光", "補助ビーム+{v}"), ("分光", "輔助光束 +{v}")),
    "ArchonIncreaseDebuffDuration": (("Lingering Glow", "Debuffs last +{v}%"), ("잔광", "약화 지속 +{v}%"),
                                     ("残光", "弱体持続+{v}%"), ("餘光", "減益持續 +{v}%")),
    "ArchonIncreaseCooldownAcceleration": (("Overclock", "Beam recharges +{v}% faster"),
                                           ("오버클록", "광선 재충전 +{v}% 빨라짐"),
                                           ("オーバークロック", "ビーム再充填+{v}%高速"), ("超頻", "光束充能加快 +{v}%")),
    "ArchonIncreaseLaserWidth": (("Pulse Focus", "Beam hits -{v}% apart"), ("맥동 집중", "광선 피해 간격 -{v}%"),
                                 ("パルス集中", "ビームの命中間隔-{v}%"), ("脈衝聚焦", "光束命中間隔 -{v}%")),
    "ArchonAddRuptureEffect": (("Fracture", "Hits may tear a rift ({v}%)"), ("균열", "공격 시 균열 ({v}%)"),
                               ("亀裂", "命中時に亀裂({v}%)"), ("裂隙", "命中時撕裂裂隙 ({v}%)")),
    "ArchonAddSweepingLaser": (("Sweep", "+{v} sweeping beam"), ("휩쓸기", "휩쓰는 광선 +{v}"),
                               ("薙ぎ払い", "薙ぎ払いビーム+{v}"), ("橫掃", "橫掃光束 +{v}")),
    "DrFrostIncreaseBlizzardDuration": (("Long Winter", "Blizzard lasts +{v}%"), ("긴 겨울", "눈보라 지속 +{v}%"),
                                        ("長い冬", "吹雪持続+{v}%"), ("漫長寒冬", "暴風雪持續 +{v}%")),
    "DrFrostIncreaseBlizzardWidth": (("Wide Front", "Blizzard width +{v}%"), ("넓은 전선", "눈보라 폭 +{v}%"),
                                     ("広い前線", "吹雪の幅+{v}%"), ("寬廣鋒面", "暴風雪寬度 +{v}%")),
    "DrFrostAddFreezeEffect": (("Deep Freeze", "Blizzard may " + link("freeze", "freeze") + " ({v}%)"),
                               ("급속 냉동", "눈보라가 " + link("freeze", "빙결") + " ({v}%)"),
                               ("急速冷凍", "吹雪が" + link("freeze", "凍結") + "させる({v}%)"),
                               ("急凍", "暴風雪可能" + link("freeze", "凍結") + " ({v}%)")),
    "DrFrostDecreaseBlizzardInterval": (("Biting Gusts", "Blizzard ticks {v}% faster"),
                                        ("살을 에는 돌풍", "눈보라 피해 간격 -{v}%"),
                                        ("刺す突風", "吹雪の攻撃間隔-{v}%"),
                                        ("刺骨陣風", "暴風雪傷害間隔 -{v}%")),
    "DrFrostBlizzardEndExplosion": (("Ice Burst", "Blizzard ends in an explosion"), ("얼음 폭발", "눈보라가 끝나며 폭발"),
                                    ("氷の炸裂", "吹雪の終わりに爆発"), ("冰爆", "暴風雪結束時爆炸")),
    "DrFrostSlowBasedDamage": (("Frostbite", "Slowed enemies take +{v}% damage"), ("동상", "둔화된 적 피해 +{v}%"),
                               ("凍傷", "鈍足の敵へのダメージ+{v}%"), ("凍傷", "對減速敵人傷害 +{v}%")),
    "MarauderIncreaseShockDamage": (("Heavy Shells", "Shell damage +{v}%"), ("중포탄", "포탄 피해 +{v}%"),
                                    ("重砲弾", "砲弾ダメージ+{v}%"), ("重砲彈", "砲彈傷害 +{v}%")),
    "MarauderIncreaseExplosionRadius": (("Wide Shells", link("splash", "Splash") + " radius +{v}%"),
                                        ("광역 포탄", link("splash", "범위") + " 반경 +{v}%"),
                                        ("広域砲弾", link("splash", "範囲") + "半径+{v}%"),
                                        ("廣域砲彈", link("splash", "濺射") + "半徑 +{v}%")),
    "MarauderIncreaseShockCount": (("Double Tap", "+{v} shell per attack"), ("연속 사격", "공격마다 포탄 +{v}"),
                                   ("ダブルタップ", "攻撃ごとに砲弾+{v}"), ("連射", "每次攻擊砲彈 +{v}")),
    "MarauderAddFloatingLightning": (("Arc Mines", "+{v} floating " + link("chain", "lightning")),
                                     ("전기 기뢰", "떠다니는 " + link("chain", "번개") + " +{v}"),
                                     ("電気機雷", "浮遊" + link("chain", "雷") + "+{v}"),
                                     ("電弧水雷", "漂浮" + link("chain", "閃電") + " +{v}")),
    "MarauderIncreaseRange": (("Long Barrel", "Range +{v}%"), ("긴 포신", "사거리 +{v}%"),
                              ("ロングバレル", "射程+{v}%"), ("長砲管", "射程 +{v}%")),
    "MarauderAddHighEnergyExplosion": (("High Energy", "Shells explode with high energy"), ("고에너지", "포탄이 고에너지로 폭발"),
                                       ("高エネルギー", "砲弾が高エネルギー爆発"), ("高能量", "砲彈高能爆炸")),
    "TemplerDecreaseCooldown": (("Quick Charge", "Storm cooldown -{v}%"), ("빠른 충전", "폭풍 재사용 대기시간 -{v}%"),
                                ("急速充電", "嵐のクールダウン-{v}%"), ("快速充能", "風暴冷卻 -{v}%")),
    "TemplerAddParalysisEffectPercent": (("Static Field", "Storm may " + link("stun", "stun") + " ({v}%)"),
                                         ("정전기장", "폭풍이 " + link("stun", "기절") + " ({v}%)"),
                                         ("静電場", "嵐が" + link("stun", "スタン") + "させる({v}%)"),
                                         ("靜電場", "風暴可能" + link("stun", "暈眩") + " ({v}%)")),
    "TemplerIncreaseLightningBounceCount": (("Forked Bolt", link("chain", "Chain") + " jumps +{v}"),
                                            ("갈래 번개", link("chain", "연쇄") + " 튕김 +{v}"),
                                            ("分岐雷", link("chain", "連鎖") + "+{v}"),
                                            ("分叉閃電", link("chain", "連鎖") + "跳躍 +{v}")),
    "TemplerTriggerLightningOnHit": (("Thunderclap", "Hits may call lightning ({v}%)"), ("천둥", "공격 시 번개 ({v}%)"),
                                     ("雷鳴", "命中時に雷({v}%)"), ("雷鳴", "命中時召喚閃電 ({v}%)")),
    "TemplerAddStormPhantom": (("Phantom Storm", "Storm leaves a phantom"), ("환영 폭풍", "폭풍이 환영을 남깁니다"),
                               ("幻影の嵐", "嵐が幻影を残す"), ("幻影風暴", "風暴留下幻影")),
    "TemplerIncreaseParalysisDuration": (("Long Shock", link("stun", "Stun") + " lasts +{v}%"),
                                         ("긴 충격", link("stun", "기절") + " 지속 +{v}%"),
                                         ("長い衝撃", link("stun", "スタン") + "持続+{v}%"),
                                         ("長震", link("stun", "暈眩") + "持續 +{v}%")),
    "DragoonIncreaseLaserDamage": (("Focused Arc", "Arc damage +{v}%"), ("집중 전호", "전호 피해 +{v}%"),
                                   ("集束アーク", "アークダメージ+{v}%"), ("聚焦電弧", "電弧傷害 +{v}%")),
    "DragoonIncreaseLaserDuration": (("Long Arc", "Arc lasts +{v}%"), ("긴 전호", "전호 지속 +{v}%"),
                                     ("ロングアーク", "アーク持続+{v}%"), ("持久電弧", "電弧持續 +{v}%")),
    "DragoonDecreaseLaserInterval": (("Rapid Pulse", "Arc ticks faster ({v}%)"), ("빠른 맥동", "전호 간격 단축 ({v}%)"),
                                     ("高速パルス", "アーク間隔短縮({v}%)"), ("快速脈衝", "電弧間隔縮短 ({v}%)")),
    "DragoonIncreaseRefractionCount": (("Refraction", "Arc splits to {v} more enemy"), ("굴절", "전호가 {v}명 더 갈라집니다"),
                                       ("屈折", "アークが{v}体多く分岐"), ("折射", "電弧多分裂 {v} 名敵人")),
    "DragoonStackDamageOnSameTarget": (("Lock On", "Damage builds up to {v}% on one target"),
                                       ("고정 조준", "같은 대상에 피해가 {v}%까지 누적"),
                                       ("ロックオン", "同じ対象へダメージが{v}%まで蓄積"),
                                       ("鎖定", "同一目標傷害累積至 {v}%")),
    "DragoonAddVulnerabilityOnHit": (("Weak Point", "Hits make enemies vulnerable (x{v} long)"),
                                     ("약점", "공격이 적을 취약하게 (지속 x{v})"),
                                     ("弱点", "命中で敵を脆弱に(持続x{v})"), ("弱點", "命中使敵人易傷 (持續 x{v})")),
    "VesselIncreaseVesselDamage": (("Payload", "{U:Vessel} damage +{v}%"), ("탑재량", "{U:Vessel} 피해 +{v}%"),
                                   ("ペイロード", "{U:Vessel}ダメージ+{v}%"), ("載荷", "{U:Vessel}傷害 +{v}%")),
    "VesselIncreaseVesselLifetime": (("Long Flight", "{U:Vessel}s fly {c} s longer"), ("장거리 비행", "{U:Vessel} 비행 {c}초 증가"),
                                     ("長距離飛行", "{U:Vessel}の飛行+{c}秒"), ("長程飛行", "{U:Vessel}飛行 +{c} 秒")),
    "VesselIncreaseMovingVesselSize": (("Wide Hull", "{U:Vessel} size and reach +{v}%"),
                                       ("넓은 선체", "{U:Vessel} 크기와 범위 +{v}%"),
                                       ("ワイドハル", "{U:Vessel}の大きさと範囲+{v}%"),
                                       ("寬體艦身", "{U:Vessel}體積與範圍 +{v}%")),
    "VesselAddSmallVessel": (("Brood", "Drops {v} small {U:Vessel} every 3 s"), ("새끼 무리", "3초마다 소형 {U:Vessel} {v}기 투하"),
                             ("群れ", "3秒ごとに小型{U:Vessel}を{v}機投下"), ("幼群", "每 3 秒投下 {v} 架小型{U:Vessel}")),
    "VesselIncreaseSmallVesselLifetime": (("Brood Fuel", "Small {U:Vessel}s last +{v}%"),
                                          ("새끼 연료", "소형 {U:Vessel} 지속 +{v}%"),
                                          ("群れの燃料", "小型{U:Vessel}持続+{v}%"),
                                          ("幼群燃料", "小型{U:Vessel}持續 +{v}%")),
    "VesselAddRadiationTrail": (("Fallout", "{U:Vessel}s leave a radiation trail"),
                                ("낙진", "{U:Vessel}가 방사능 흔적을 남깁니다"),
                                ("フォールアウト", "{U:Vessel}が放射能の跡を残す"),
                                ("落塵", "{U:Vessel}留下輻射軌跡")),
    "VesselIncreaseTrailDamage": (("Hot Fallout", "Trail damage +{v}%"), ("뜨거운 낙진", "흔적 피해 +{v}%"),
                                  ("熱いフォールアウト", "跡のダメージ+{v}%"), ("熾熱落塵", "軌跡傷害 +{v}%")),
    "VesselTriggerShockwaveOnHit": (("Shock Hull", "Every 20 hits a shockwave " + link("stun", "stuns")),
                                    ("충격 선체", "20회 적중마다 충격파가 " + link("stun", "기절") + "시킵니다"),
                                    ("ショックハル", "20回命中ごとに衝撃波で" + link("stun", "スタン")),
                                    ("震波艦身", "每命中 20 次震波使敵人" + link("stun", "暈眩"))),
    "VesselIncreaseDamageOnHit": (("Heat Up", "Every 20 hits in a flight +20% damage, up to +{d}%"),
                                  ("가열", "비행 중 20회 적중마다 피해 +20%, 최대 +{d}%"),
                                  ("ヒートアップ", "1回の飛行で20回命中ごとにダメージ+20%(最大+{d}%)"),
                                  ("升溫", "每次飛行每命中 20 次傷害 +20%,最多 +{d}%")),
    "VesselAddPenetratingShots": (("Gunship", "The {U:Marauder} fires {v} buckshot from a busy {U:Vessel}"),
                                  ("건쉽", "바쁜 {U:Vessel}에서 {U:Marauder}가 산탄 {v}발을 쏩니다"),
                                  ("ガンシップ", "忙しい{U:Vessel}から{U:Marauder}が散弾を{v}発撃つ"),
                                  ("砲艇", "{U:Marauder}從忙碌的{U:Vessel}射出 {v} 發霰彈")),
    "VesselAddIgniteOnHit": (("Hot Exhaust", "Hits may " + link("burn", "burn") + " ({v}%)"),
                             ("뜨거운 배기", "공격 시 " + link("burn", "화상") + " ({v}%)"),
                             ("熱い排気", "命中時に" + link("burn", "炎上") + "({v}%)"),
                             ("熾熱排氣", "命中時" + link("burn", "燃燒") + " ({v}%)")),
    "CarrierIncreaseInterceptorCount": (("Bigger Hive", "+{v} drone"), ("큰 벌집", "드론 +{v}"),
                                        ("大きな巣", "ドローン+{v}"), ("大型蜂巢", "無人機 +{v}")),
    "CarrierIncreaseInterceptorAttacks": (("Endurance", "Drones attack {v} more time"), ("지구력", "드론 공격 횟수 +{v}"),
                                          ("持久力", "ドローンの攻撃回数+{v}"), ("耐力", "無人機攻擊次數 +{v}")),
    "CarrierAddPulseWave": (("Pulse", "First attack sends a pulse"), ("펄스", "첫 공격이 펄스를 보냅니다"),
                            ("パルス", "最初の攻撃でパルス"), ("脈衝", "首次攻擊發出脈衝")),
    "CarrierIncreasePulseRadius": (("Wide Pulse", "Pulse radius +{v}%"), ("광역 펄스", "펄스 반경 +{v}%"),
                                   ("広域パルス", "パルス半径+{v}%"), ("廣域脈衝", "脈衝半徑 +{v}%")),
    "CarrierAddPulseSlowEffect": (("Heavy Pulse", "Pulse " + link("slow", "slows")),
                                  ("묵직한 펄스", "펄스가 " + link("slow", "둔화") + "시킵니다"),
                                  ("重いパルス", "パルスが" + link("slow", "鈍足") + "にする"),
                                  ("沉重脈衝", "脈衝使敵人" + link("slow", "減速"))),
    "CarrierIncreaseInterceptorProjectiles": (("Twin Stingers", "+{v} drone shot"), ("쌍침", "드론 사격 +{v}"),
                                              ("双針", "ドローン弾+{v}"), ("雙針", "無人機射擊 +{v}")),
    "CarrierAddPulseOnLastAttack": (("Parting Pulse", "Last attack sends a pulse"), ("작별 펄스", "마지막 공격이 펄스를 보냅니다"),
                                    ("別れのパルス", "最後の攻撃でパルス"), ("告別脈衝", "最後一擊發出脈衝")),
    "CarrierEvolveToStage2": (("Veteran Drones", "Drones evolve after {v} attacks"),
                              ("노련한 드론", "드론이 {v}회 공격 후 진화"),
                              ("熟練ドローン", "ドローンが{v}回攻撃後に進化"), ("老練無人機", "無人機攻擊 {v} 次後進化")),
    "CarrierEvolveToStage3": (("Ace Drones", "Evolved drones evolve again after {v} attacks"),
                              ("에이스 드론", "진화한 드론이 {v}회 공격 후 다시 진화"),
                              ("エースドローン", "進化したドローンが{v}回攻撃後に再進化"),
                              ("王牌無人機", "進化無人機攻擊 {v} 次後再次進化")),
    "CarrierInterceptorSplitOnKill": (("Brood Split", "A drone's kill splits off a new drone"),
                                      ("분열 번식", "드론이 처치하면 새 드론이 갈라져 나옵니다"),
                                      ("分裂繁殖", "ドローンが倒すと新しいドローンが分かれる"),
                                      ("分裂繁殖", "無人機擊殺時分裂出新無人機")),
    "CarrierStage2PeriodicLaunch": (("Elite Wing", "Every second swarm leaves evolved"),
                                    ("정예 편대", "두 번째 출격마다 진화한 채 출격"),
                                    ("精鋭編隊", "2回ごとの出撃は進化済み"), ("精銳編隊", "每第二次出擊皆已進化")),
    "CarrierInterceptorWrathLightning": (("Storm Drones", "Drone attacks may call the {U:Thor}'s lightning ({v}%)"),
                                         ("폭풍 드론", "드론 공격이 {U:Thor}의 번개를 부릅니다 ({v}%)"),
                                         ("嵐のドローン", "ドローン攻撃で{U:Thor}の雷({v}%)"),
                                         ("風暴無人機", "無人機攻擊可能召喚{U:Thor}的閃電 ({v}%)")),
    "NinjaIncreaseCriticalChance": (("Killer Instinct", link("critical", "Critical") + " chance +{v}%"),
                                    ("살수 본능", link("critical", "치명타") + " 확률 +{v}%"),
                                    ("殺しの本能", link("critical", "クリティカル") + "率+{v}%"),
                                    ("殺手本能", link("critical", "暴擊") + "率 +{v}%")),
    "NinjaThrowShurikenAfterAttack": (("Shuriken", "Throws a star after each attack"), ("수리검", "공격 후 표창을 던집니다"),
                                      ("手裏剣", "攻撃後に手裏剣を投げる"), ("手裏劍", "攻擊後投擲手裏劍")),
    "NinjaShurikenSplitChance": (("Split Star", "Stars may split ({v}%)"), ("분열 표창", "표창 분열 ({v}%)"),
                                 ("分裂手裏剣", "手裏剣が分裂({v}%)"), ("分裂手裏劍", "手裏劍分裂 ({v}%)")),
    "NinjaAddExplosionOnAttack": (("Blast Kunai", "Attacks explode"), ("폭발 쿠나이", "공격이 폭발합니다"),
                                  ("爆裂クナイ", "攻撃が爆発する"), ("爆裂苦無", "攻擊會爆炸")),
    "NinjaIncreaseExplosionDamage": (("Bigger Bang", "Explosion damage +{p}%"), ("더 큰 폭발", "폭발 피해 +{p}%"),
                                     ("大爆発", "爆発ダメージ+{p}%"), ("更大爆炸", "爆炸傷害 +{p}%")),
    "NinjaAddMainAttack": (("Shadow Clone", "+{v} shadow clone"), ("그림자 분신", "그림자 분신 +{v}"),
                           ("影分身", "影分身+{v}"), ("影分身", "影分身 +{v}")),
    "ThorIncreaseHammerBounceCount": (("Bouncing Hammer", "Hammer bounces +{v}"), ("튕기는 망치", "망치 튕김 +{v}"),
                                      ("跳ねるハンマー", "ハンマー跳ね+{v}"), ("彈跳錘", "錘彈跳 +{v}")),
    "ThorIncreaseAttackRadius": (("Wide Swing", "Attack radius +{v}%"), ("넓은 휘두르기", "공격 반경 +{v}%"),
                                 ("大振り", "攻撃半径+{v}%"), ("大迴旋", "攻擊半徑 +{v}%")),
    "ThorIncreaseChargingTime": (("Wind Up", "Charge time +{v}"), ("기 모으기", "충전 시간 +{v}"),
                                 ("溜め", "チャージ時間+{v}"), ("蓄力", "蓄力時間 +{v}")),
    "ThorCreateWrathLightningOnHit": (("Wrath", "Hits call {v} " + link("chain", "lightning") + " bolt"),
                                      ("분노", "공격 시 " + link("chain", "번개") + " {v}개"),
                                      ("憤怒", "命中時に" + link("chain", "雷") + "{v}本"),
                                      ("憤怒", "命中時召喚 {v} 道" + link("chain", "閃電"))),
    "ThorIncreaseLightningFieldDamage": (("Live Ground", "Lightning field damage +{v}%"), ("전류 지대", "번개 지대 피해 +{v}%"),
                                         ("帯電地帯", "雷フィールドダメージ+{v}%"), ("帶電地帶", "雷場傷害 +{v}%")),
    "ThorCreateLightningFieldAfterExplosion": (("Storm Ground", "Spins end in a lightning field ({v}s)"),
                                               ("폭풍 지대", "회전 후 번개 지대 ({v}초)"),
                                               ("嵐の地", "回転後に雷フィールド({v}秒)"),
                                               ("風暴地帶", "旋轉後留下雷場 ({v}秒)")),
    "ThorIncreaseAttackDuration": (("Long Spin", "Hammer spins +{v}s"), ("긴 회전", "망치 회전 +{v}초"),
                                   ("長い回転", "ハンマー回転+{v}秒"), ("長旋轉", "錘旋轉 +{v}秒")),
    "ThorIncreaseDamageInterval": (("Fast Spin", "Hammer hits {v}% more often"),
                                   ("빠른 회전", "망치 타격 빈도 +{v}%"),
                                   ("速い回転", "ハンマーの打撃頻度+{v}%"), ("快旋轉", "錘擊頻率 +{v}%")),
    "AirManIncreaseDamage": (("Gale Force", "Wind damage +{v}%"), ("강풍", "바람 피해 +{v}%"),
                             ("疾風", "風ダメージ+{v}%"), ("狂風", "風傷害 +{v}%")),
    "AirManIncreaseRange": (("Long Reach", "Range +{v}%"), ("긴 팔", "사거리 +{v}%"),
                            ("ロングリーチ", "射程+{v}%"), ("長臂", "射程 +{v}%")),
    "AirManIncreaseTractionForce": (("Strong Pull", "Pull force +{v}%"), ("강한 끌기", "끌어당기는 힘 +{v}%"),
                                    ("強い引力", "引き寄せ+{v}%"), ("強力牽引", "牽引力 +{v}%")),
    "AirManAddJetStream": (("Jet Stream", "A jet stream runs ahead of each gust"),
                           ("제트 기류", "돌풍 앞에 제트 기류가 흐릅니다"),
                           ("ジェット気流", "突風の前にジェット気流が走る"), ("噴射氣流", "陣風前方出現噴射氣流")),
    "AirManAddAdditionalAttacks": (("Flurry", "+{v} extra gust"), ("연타", "추가 돌풍 +{v}"),
                                   ("連撃", "追加の突風+{v}"), ("連擊", "額外陣風 +{v}")),
    "AirManAddSlowDebuff": (("Headwind", "Gusts " + link("slow", "slow") + " enemies"),
                            ("역풍", "돌풍이 적을 " + link("slow", "둔화")),
                            ("向かい風", "突風が敵を" + link("slow", "鈍足") + "に"),
                            ("逆風", "陣風使敵人" + link("slow", "減速"))),
    "AirManIncreaseWhirlpoolDamage": (("Cyclone", "Whirlwind damage +{v}%"), ("사이클론", "회오리 피해 +{v}%"),
                                      ("サイクロン", "竜巻ダメージ+{v}%"), ("氣旋", "旋風傷害 +{v}%")),
    "AirManCreateWhirlpoolOnExpire": (("Whirlwind", "Spent gusts leave a whirlwind ({p}% damage)"),
                                      ("회오리바람", "끝난 돌풍이 회오리를 남깁니다 (피해 {p}%)"),
                                      ("つむじ風", "消えた突風が竜巻を残す(ダメージ{p}%)"),
                                      ("旋風", "陣風消散後留下旋風 (傷害 {p}%)")),
    "AirManCreateWrathLightningWhileMoving": (("Storm Front", "Gusts call lightning every {v} s"),
                                              ("폭풍 전선", "돌풍이 {v}초마다 번개를 부릅니다"),
                                              ("嵐の前線", "突風が{v}秒ごとに雷を呼ぶ"),
                                              ("風暴鋒面", "陣風每 {v} 秒召喚閃電")),
}

SPAWN_PHRASE = (("Deploy {u}", "Places {u} in a free slot"), ("{u} 배치", "빈 슬롯에 {u}을(를) 배치합니다"),
                ("{u}配置", "空きスロットに{u}を配置"), ("部署{u}", "在空位部署{u}"))
PROMOTION_TITLES = (("Promotion I", "진급 I", "昇格 I", "晉升 I"), ("Promotion II", "진급 II", "昇格 II", "晉升 II"),
                    ("Promotion III", "진급 III", "昇格 III", "晉升 III"))
SEP = {"en": "; ", "ko": "; ", "ja": "、", "zh-TW": "; "}
LANGS = ("en", "ko", "ja", "zh-TW")


def fmt_value(v):
    return str(int(v)) if float(v).is_integer() else str(v)


# Per unit: commons (local id, [(effect, value)], maxCount, cardRank, unitLevelLimit), chains
# (local id, effects, parents, maxCount, cardRank), the three promotions' effects, combos (local id,
# effects, condition unit, condition rank, cardRank, unitLevelLimit). A card that a lobby level opens
# has a rank, so that the unit's card list shows it, locked, until that level.

UNIT_CARDS = {
    "Marine": {
        "commons": [(111, [("MarineIncreaseProjectileCount", 1)], 2, 0, 0),
                    (112, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (113, [("CommonIncreaseAttackSpeed", 10)], 3, 0, 0),
                    (114, [("MarineIncreaseProjectileCount", 2)], 1, 2, 0),
                    (115, [("MarineIncreasePenetration", 1)], 2, 0, 0),
                    (116, [("CommonAddKnockback", 1)], 1, 1, 2)],
        "chains": [(211, [("MarineAddExplosionOnHit", 30)], [115], 1, 0),
                   (212, [("MarineAddProjectileReflection", 1)], [111], 2, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("MarineAddAuxiliaryProjectile", 1)],
                       [("CommonIncreaseDamage", 30), ("MarineIncreaseExplosionRadius", 30)],
                       [("CommonIncreaseDamage", 40), ("MarineTriggerStormOnKill", 20)]],
        "combos": [(411, [("MarineIncreaseExplosionDamageAndChance", 25)], "Turret", 2, 2, 0),
                   (412, [("MarineTriggerRuptureOnHit", 20)], "Thor", 2, 3, 3)],
    },
    "Turret": {
        "commons": [(111, [("TurretIncreaseMissileCount", 1)], 0, 0, 0),
                    (112, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (113, [("CommonDecreaseCooltime", 10)], 3, 0, 0),
                    (121, [("TurretIncreaseExplosionRadius", 20)], 2, 0, 0),
                    (132, [("TurretAddIgniteEffect", 1)], 1, 0, 0),
                    (133, [("TurretIncreaseDirectDamage", 25)], 2, 1, 2)],
        "chains": [(221, [("TurretAddSmallMissile", 2)], [111], 2, 0),
                   (231, [("TurretIncreaseIgniteDamage", 30)], [111], 2, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("TurretIncreaseMissileCount", 1)],
                       [("CommonIncreaseDamage", 30), ("TurretIncreaseExplosionRadius", 30)],
                       [("CommonIncreaseDamage", 40), ("TurretAddBurnAfterExplosion", 3)]],
        "combos": [(411, [("TurretSmallMissileChain", 80)], "Marine", 2, 2, 0)],
    },
    "Archon": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("ArchonIncreaseCooldownAcceleration", 15)], 3, 0, 0),
                    (113, [("ArchonIncreaseLaserDuration", 20)], 2, 0, 0),
                    (114, [("ArchonIncreaseLaserWidth", 15)], 2, 0, 0),
                    (115, [("ArchonIncreaseDebuffDuration", 25)], 2, 1, 2)],
        "chains": [(211, [("ArchonAddRuptureEffect", 20)], [113], 2, 0),
                   (212, [("ArchonAddAuxiliaryLaser", 1)], [113], 2, 0),
                   (213, [("ArchonAddParalysisDebuff", 1)], [211, 212], 1, 0),
                   (214, [("ArchonAddSlowDebuff", 1)], [212], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("ArchonIncreaseLaserDuration", 20)],
                       [("CommonIncreaseDamage", 30), ("ArchonAddSweepingLaser", 1)],
                       [("CommonIncreaseDamage", 40), ("ArchonAddAuxiliaryLaser", 1)]],
        "combos": [(411, [("ArchonAddSweepingLaser", 1)], "Marine", 2, 2, 0),
                   (412, [("ArchonIncreaseLaserWidth", 25)], "DrFrost", 2, 3, 0)],
    },
    "DrFrost": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("CommonIncreaseAttackSpeed", 10)], 3, 0, 0),
                    (113, [("DrFrostIncreaseBlizzardDuration", 20)], 2, 0, 0),
                    (114, [("DrFrostIncreaseBlizzardWidth", 20)], 2, 0, 0),
                    (115, [("DrFrostDecreaseBlizzardInterval", 15)], 2, 1, 2)],
        "chains": [(211, [("DrFrostAddFreezeEffect", 15)], [113], 1, 0),
                   (212, [("DrFrostSlowBasedDamage", 20)], [211], 2, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("DrFrostIncreaseBlizzardWidth", 20)],
                       [("CommonIncreaseDamage", 30), ("DrFrostIncreaseBlizzardDuration", 30)],
                       [("CommonIncreaseDamage", 40), ("DrFrostBlizzardEndExplosion", 1)]],
        "combos": [(411, [("DrFrostBlizzardEndExplosion", 1)], "Archon", 2, 2, 0)],
    },
    "Marauder": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("CommonIncreaseAttackSpeed", 10)], 3, 0, 0),
                    (113, [("MarauderIncreaseShockDamage", 20)], 2, 0, 0),
                    (114, [("MarauderIncreaseExplosionRadius", 20)], 2, 0, 0),
                    (115, [("MarauderIncreaseRange", 15)], 2, 1, 2)],
        "chains": [(211, [("MarauderIncreaseShockCount", 1)], [113], 2, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("MarauderIncreaseShockDamage", 20)],
                       [("CommonIncreaseDamage", 30), ("MarauderAddFloatingLightning", 1)],
                       [("CommonIncreaseDamage", 40), ("MarauderAddHighEnergyExplosion", 1)]],
        "combos": [(411, [("MarauderAddFloatingLightning", 2)], "Templer", 2, 2, 0)],
    },
    "Templer": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("TemplerDecreaseCooldown", 10)], 3, 0, 0),
                    (113, [("TemplerAddParalysisEffectPercent", 15)], 2, 0, 0),
                    (114, [("TemplerIncreaseLightningBounceCount", 1)], 2, 0, 0),
                    (115, [("TemplerIncreaseParalysisDuration", 25)], 2, 1, 2)],
        "chains": [(211, [("TemplerTriggerLightningOnHit", 20)], [114], 2, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("TemplerDecreaseCooldown", 15)],
                       [("CommonIncreaseDamage", 30), ("TemplerAddStormPhantom", 1)],
                       [("CommonIncreaseDamage", 40), ("TemplerIncreaseLightningBounceCount", 2)]],
        "combos": [(411, [("TemplerAddStormPhantom", 1)], "Marine", 2, 2, 0)],
    },
    "Dragoon": {
        "commons": [(111, [("DragoonIncreaseLaserDamage", 15)], 0, 0, 0),
                    (112, [("DragoonDecreaseLaserInterval", 10)], 3, 0, 0),
                    (113, [("DragoonIncreaseLaserDuration", 20)], 2, 0, 0),
                    (114, [("DragoonIncreaseRefractionCount", 1)], 2, 0, 0),
                    (115, [("DragoonAddVulnerabilityOnHit", 1)], 2, 1, 2)],
        "chains": [(211, [("DragoonStackDamageOnSameTarget", 150)], [113], 2, 0)],
        "promotions": [[("DragoonIncreaseLaserDamage", 30), ("DragoonIncreaseRefractionCount", 1)],
                       [("DragoonIncreaseLaserDamage", 30), ("DragoonDecreaseLaserInterval", 15)],
                       [("DragoonIncreaseLaserDamage", 40), ("DragoonStackDamageOnSameTarget", 200)]],
        "combos": [(411, [("DragoonAddVulnerabilityOnHit", 1.5)], "Archon", 2, 2, 0)],
    },
    "Vessel": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("VesselIncreaseMovingVesselSize", 20)], 3, 0, 0),
                    (113, [("VesselIncreaseVesselDamage", 20)], 2, 0, 0),
                    (114, [("VesselIncreaseVesselLifetime", 50)], 2, 0, 0),
                    (115, [("VesselAddIgniteOnHit", 15)], 2, 1, 2)],
        "chains": [(211, [("VesselAddSmallVessel", 1)], [113], 2, 0),
                   (212, [("VesselIncreaseSmallVesselLifetime", 50)], [211], 2, 0),
                   (213, [("VesselAddRadiationTrail", 1)], [114], 1, 0),
                   (214, [("VesselIncreaseTrailDamage", 50)], [213], 2, 0),
                   (215, [("VesselTriggerShockwaveOnHit", 1)], [112], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("VesselIncreaseVesselDamage", 20)],
                       [("CommonIncreaseDamage", 30), ("VesselIncreaseDamageOnHit", 10)],
                       [("CommonIncreaseDamage", 40), ("VesselAddSmallVessel", 2)]],
        "combos": [(411, [("VesselAddPenetratingShots", 2)], "Marauder", 2, 2, 0)],
    },
    "Carrier": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("CommonIncreaseAttackSpeed", 10)], 3, 0, 0),
                    (113, [("CarrierIncreaseInterceptorCount", 1)], 2, 0, 0),
                    (114, [("CarrierIncreaseInterceptorAttacks", 1)], 2, 0, 0),
                    (115, [("CarrierIncreaseInterceptorProjectiles", 1)], 1, 1, 2)],
        "chains": [(211, [("CarrierAddPulseWave", 1)], [113], 1, 0),
                   (212, [("CarrierAddPulseOnLastAttack", 1)], [211], 1, 0),
                   (213, [("CarrierEvolveToStage2", 2)], [114], 1, 0),
                   (214, [("CarrierEvolveToStage3", 4)], [213], 1, 0),
                   (215, [("CarrierInterceptorSplitOnKill", 1)], [213], 1, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("CarrierIncreaseInterceptorCount", 1)],
                       [("CommonIncreaseDamage", 30), ("CarrierAddPulseSlowEffect", 1)],
                       [("CommonIncreaseDamage", 40), ("CarrierStage2PeriodicLaunch", 1)]],
        "combos": [(411, [("CarrierAddPulseSlowEffect", 1)], "Vessel", 2, 2, 0),
                   (412, [("CarrierInterceptorWrathLightning", 25)], "Thor", 2, 2, 0)],
    },
    "Ninja": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("NinjaIncreaseCriticalChance", 5)], 3, 0, 0),
                    (113, [("NinjaThrowShurikenAfterAttack", 1)], 1, 0, 0),
                    (114, [("NinjaAddExplosionOnAttack", 1)], 1, 0, 0),
                    (115, [("NinjaIncreaseExplosionDamage", 0.25)], 2, 1, 2)],
        "chains": [(211, [("NinjaShurikenSplitChance", 20)], [113], 2, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("NinjaIncreaseCriticalChance", 5)],
                       [("CommonIncreaseDamage", 30), ("NinjaAddMainAttack", 1)],
                       [("CommonIncreaseDamage", 40), ("NinjaAddMainAttack", 1)]],
        "combos": [(411, [("NinjaIncreaseExplosionDamage", 0.4)], "DrFrost", 2, 2, 0)],
    },
    "Thor": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("CommonDecreaseCooltime", 10)], 3, 0, 0),
                    (113, [("ThorIncreaseAttackDuration", 0.5)], 2, 0, 0),
                    (114, [("ThorIncreaseAttackRadius", 15)], 2, 0, 0),
                    (115, [("ThorIncreaseDamageInterval", 25)], 1, 1, 2)],
        "chains": [(211, [("ThorCreateWrathLightningOnHit", 1)], [113], 2, 0)],
        "promotions": [[("CommonIncreaseDamage", 30), ("ThorIncreaseAttackRadius", 20)],
                       [("CommonIncreaseDamage", 30), ("ThorCreateLightningFieldAfterExplosion", 3)],
                       [("CommonIncreaseDamage", 40), ("ThorIncreaseLightningFieldDamage", 40)]],
        "combos": [(411, [("ThorCreateLightningFieldAfterExplosion", 4)], "Templer", 2, 2, 0)],
    },
    "AirMan": {
        "commons": [(111, [("CommonIncreaseDamage", 15)], 0, 0, 0),
                    (112, [("AirManIncreaseRange", 15)], 3, 0, 0),
                    (113, [("AirManIncreaseTractionForce", 20)], 2, 0, 0),
                    (114, [("AirManAddSlowDebuff", 30)], 1, 0, 0),
                    (115, [("AirManCreateWhirlpoolOnExpire", 0.25)], 1, 1, 2)],
        "chains": [(211, [("AirManAddJetStream", 30)], [113], 1, 0),
                   (212, [("AirManIncreaseWhirlpoolDamage", 25)], [115], 2, 0)],
        "promotions": [[("AirManIncreaseDamage", 30), ("AirManIncreaseRange", 15)],
                       [("AirManIncreaseDamage", 30), ("AirManAddAdditionalAttacks", 1)],
                       [("AirManIncreaseDamage", 40), ("AirManAddAdditionalAttacks", 1)]],
        "combos": [(411, [("AirManCreateWrathLightningWhileMoving", 1)], "Thor", 2, 2, 0)],
    },
}

WEIGHTS = {SPAWN: 90, COMMON: 60, CHAIN: 70, PROMOTION: 100, COMBO: 80}


def card_id(unit, local):
    value, _, _ = UNIT[unit]
    return 200000 + 1000 * (value + 1) + local


def rank_condition(unit, rank):
    _, order, _ = UNIT[unit]
    return order * 4 + rank


def row(unit, local, kind, effects, max_count=0, rank=0, level=0, parents=(), condition=0, weight=None):
    cid = card_id(unit, local)
    return {
        "cardID": cid, "cardName": f"card_name_{cid}", "cardDescription": f"card_desc_{cid}",
        "cardType": kind, "targetUnit": UNIT[unit][0],
        "effectTypes": [e for e, _ in effects], "effectValues": [float(v) for _, v in effects],
        "weight": WEIGHTS[kind] if weight is None else weight, "maxCount": max_count, "cardRank": rank,
        "unitLevelLimit": level, "combineCondition": condition,
        "parentCardIDs": [card_id(unit, p) for p in parents],
    }


def build_cards():
    rows = []
    for unit, _, _, _ in UNITS:
        spec = UNIT_CARDS[unit]
        if unit != "Marine":
            rows.append(row(unit, 1, SPAWN, [], max_count=1))
        for local, effects, max_count, rank, level in spec["commons"]:
            # The repeatable card weighs a little more, so a unit never runs dry.
            weight = WEIGHTS[COMMON] + (20 if max_count == 0 else 0)
            rows.append(row(unit, local, COMMON, effects, max_count, rank, level, weight=weight))
        for local, effects, parents, max_count, rank in spec["chains"]:
            rows.append(row(unit, local, CHAIN, effects, max_count, rank, 0, parents))
        for step, effects in enumerate(spec["promotions"]):
            parents = [311 + step - 1] if step else []
            rows.append(row(unit, 311 + step, PROMOTION, effects, 1, step + 1, 0, parents))
        for local, effects, other, other_rank, rank, level in spec["combos"]:
            rows.append(row(unit, local, COMBO, effects, 1, rank, level, condition=rank_condition(other, other_rank)))
    return rows


def name_units(text, li):
    """Puts each unit's name, in the language of index li, for the "{U:<type>}" of a phrase."""
    return re.sub(r"\{U:(\w+)\}", lambda m: UNIT_NAMES[m.group(1)][li], text)


def texts_for(card):
    unit = next(name for name, value, _, _ in UNITS if value == card["targetUnit"])
    names = UNIT_NAMES[unit]
    out = {}
    for li, lang in enumerate(LANGS):
        u = names[li]
        if card["cardType"] == SPAWN:
            title, desc = SPAWN_PHRASE[li]
            out[lang] = (title.replace("{u}", u), desc.replace("{u}", u))
            continue
        lines = []
        for effect, value in zip(card["effectTypes"], card["effectValues"]):
            lines.append(PHRASES[effect][li][1].replace("{v}", fmt_value(value)).replace("{p}", fmt_value(round(value * 100, 2)))
                         .replace("{c}", fmt_value(round(value / 100, 2))).replace("{d}", fmt_value(round(value * 10, 2))))
        desc = name_units(SEP[lang].join(lines), li)
        if card["cardType"] == PROMOTION:
            step = card["cardRank"] - 1
            title = f"{u} {PROMOTION_TITLES[step][li]}"
        else:
            title = PHRASES[card["effectTypes"][0]][li][0]
        out[lang] = (title, desc)
    return out


FIXED_TEXTS = {
    "combine_info_title": ("{0}: combo cards", "{0}: 조합 카드", "{0}: コンボカード", "{0}: 組合卡"),
    "unknown_unit": ("Unknown unit", "알 수 없는 유닛", "不明なユニット", "未知單位"),
    "card_select_claim": ("Taken", "획득함", "獲得済み", "已取得"),
    "nothave": ("Not taken", "미획득", "未獲得", "未取得"),
    "toast_leveln": ("Unit level {0} needed", "유닛 레벨 {0} 필요", "ユニットレベル{0}が必要", "需要單位等級 {0}"),
    "label_spawn": ("Deploy card", "배치 카드", "配置カード", "部署卡"),
    "label_normal": ("Upgrade card", "강화 카드", "強化カード", "強化卡"),
    "label_chain": ("Chain card", "연쇄 카드", "連鎖カード", "連鎖卡"),
    "label_promotion": ("Promotion card", "진급 카드", "昇格カード", "晉升卡"),
    "label_combo": ("Combo card", "조합 카드", "コンボカード", "組合卡"),
    "chain_title_branch": ("Branching chain", "분기 연쇄 카드", "分岐連鎖カード", "分支連鎖卡"),
    "chain_title_three_step": ("Three-step chain", "3단계 연쇄 카드", "3段階連鎖カード", "三階段連鎖卡"),
    "chain_title_merge": ("Branch and merge chain", "분기 합류 연쇄 카드", "分岐合流連鎖カード", "分支匯合連鎖卡"),
    "selected_cards_title": ("All chosen cards", "선택한 카드 전체", "選んだカード一覧", "已選卡牌一覽"),
    "combo_rank_now": ("Now", "현재", "現在", "目前"),
    "combo_rank_needed": ("Needs", "필요", "必要", "需要"),
    "selected_cards_none": ("No cards for this unit yet", "아직 이 유닛의 카드가 없습니다", "このユニットのカードはまだありません",
                            "此單位尚無卡牌"),
}


def write_texts(cards):
    blocks = ["# Card names and descriptions, and the texts of the card panels. Written by",
              "# assets/tables/cards/generate_tables.py: change it there.", ""]
    for key, values in FIXED_TEXTS.items():
        blocks.append(f"[{key}]")
        blocks += [f"{lang}: {text}" for lang, text in zip(LANGS, values)]
        blocks.append("")
    for card in cards:
        texts = texts_for(card)
        for kind, index in (("name", 0), ("desc", 1)):
            blocks.append(f"[card_{kind}_{card['cardID']}]")
            blocks += [f"{lang}: {texts[lang][index]}" for lang in LANGS]
            blocks.append("")
    TEXTS.write_text("\n".join(blocks))


# Elite offers: face-down rows by battle level, more cards later in the battle. At least one must be
# active, or lucky requests go round for ever. The two chances are percent of a draw from 0 to 100.
ELITE = [
    {"settingID": 1, "settingName": "elite_early", "settingDescription": "", "bonusSelectionChance": 10,
     "allCardsChance": 2, "adSelectionPerStage": 1, "cardChoiceCount": 2, "minLevel": 1, "maxLevel": 3,
     "isActive": True},
    {"settingID": 2, "settingName": "elite_rising", "settingDescription": "", "bonusSelectionChance": 12,
     "allCardsChance": 3, "adSelectionPerStage": 1, "cardChoiceCount": 3, "minLevel": 4, "maxLevel": 7,
     "isActive": True},
    {"settingID": 3, "settingName": "elite_mid", "settingDescription": "", "bonusSelectionChance": 15,
     "allCardsChance": 4, "adSelectionPerStage": 2, "cardChoiceCount": 4, "minLevel": 8, "maxLevel": 14,
     "isActive": True},
    {"settingID": 4, "settingName": "elite_late", "settingDescription": "", "bonusSelectionChance": 20,
     "allCardsChance": 5, "adSelectionPerStage": 2, "cardChoiceCount": 5, "minLevel": 15, "maxLevel": 20,
     "isActive": True},
]

# The first stages recommend the hero's cards first, then the early units.
PRIORITY = [{"unitId": UNIT[u][2], "priority": p} for p, u in enumerate(
    ["Marine", "Turret", "Archon", "DrFrost", "Marauder", "Vessel", "Dragoon", "Templer", "Carrier", "Ninja", "Thor",
     "AirMan"], start=1)]

# Per-stage unit weights: the first stage leans on the hero and the turret.
WEIGHT_SETTINGS = [
    {"stageID": 2001, "marine": 1.5, "turret": 1.5, "archon": 1, "drFrost": 1, "marauder": 1, "templer": 1,
     "dragoon": 1, "vessel": 1, "carrier": 1, "ninja": 1, "thor": 1, "airMan": 1},
    {"stageID": 2002, "marine": 1.2, "turret": 1.2, "archon": 1.2, "drFrost": 1, "marauder": 1, "templer": 1,
     "dragoon": 1, "vessel": 1, "carrier": 1, "ninja": 1, "thor": 1, "airMan": 1},
]


def main():
    cards = build_cards()
    ids = [c["cardID"] for c in cards]
    assert len(ids) == len(set(ids)), "card ids repeat"
    for required in (201111, 201114, 202001, 202111, 202112, 202113, 202121, 202132, 202221, 202231):
        assert required in ids, required
    for c in cards:
        for e in c["effectTypes"]:
            assert e in PHRASES, e
        # The unit's card list and the new-card popup show a lobby-level card under its rank.
        assert c["unitLevelLimit"] <= 1 or c["cardRank"] >= 1, c["cardID"]
    (HERE / "CardData.json").write_text(json.dumps({"datas": cards}, indent=1, ensure_ascii=False) + "\n")
    (HERE / "EliteRewardData.json").write_text(json.dumps(ELITE, indent=1) + "\n")
    (HERE / "UnitPriority.json").write_text(json.dumps(PRIORITY, indent=1) + "\n")
    (HERE / "UnitWeightSetting.json").write_text(json.dumps(WEIGHT_SETTINGS, indent=1) + "\n")
    write_texts(cards)


if __name__ == "__main__":
    main()
