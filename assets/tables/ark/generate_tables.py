#!/usr/bin/env python3
"""The Ark mode's tables (one JSON file a row, in a folder a table) and the module texts.

Run it after a change; never edit its output by hand: python3 generate_tables.py

Rules the rows keep:
- one module of every effect kind 1 to 36 (ids 101-136), each with the values its effect reads;
  besides them a row with too few values, one with weight 0 and one without an id (dropped);
- the milestones of the stage ladder pay Ark gold and gems, and at 10 and 30 also the season
  token and refining stones, which the intro leaves out of its totals;
- ranking bands 1-10, 11-100 and 101 onwards, each with a stage it asks for; reward bands from
  ranks 1, 2, 3, 4, 11 and 101, frames on the top three;
- the slot prices follow the slots' offering order 1, 3, 0, 4;
- the skip package's product id keeps the store's rule ^cb_[a-z0-9_]+$;
- the patrol pays two currencies by the hour (Ark gold and gems, so the screen shows two rates)
  and three in a fast patrol, one of them the same at every stage (interval 0);
- the draw weights: the normal draw's row first, then the special draw's;
- the shop: advert items whose stock comes back by the hour (every 4 and 2 hours, and one that never
  comes back), and store rows (product ids of the store's rule ^cb_[a-z0-9_]+$): one of limit 3
  counted by the season, one without a limit in the main wallet's gold, and revival injections,
  which the shop lists apart;
- the pass: levels reached at 5, 10, 20 and 30 cleared stages (the first at its own number), with
  modules on the paid tracks, which the module package then leaves out.
"""
import json
import pathlib
import shutil

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
TEXT_FILE = ROOT / "assets/text/ark_modules.txt"
ICON_FILE = ROOT / "assets/sprites/icons/ark_modules.json"

ARK_CURRENCY, ARK_GOLD, ARK_GEM, ARK_RARE_KEY, ARK_EPIC_KEY = 1066, 1067, 1068, 1069, 1070
REFINE_CURRENCY = 39

# (kind, values, English, Korean, Japanese, Traditional Chinese names, English description)
# The descriptions' {0}, {1}, {2} are the module's effect values.
MODULES = [
    (1, [2], ("Card Reactor", "카드 반응로", "カードリアクター", "卡牌反應爐"),
     ("Attack +{0} per Ark card owned", "보유한 아크 카드 1장당 공격력 +{0}", "所持アークカード1枚ごとに攻撃力+{0}",
      "每持有1張方舟卡牌攻擊力+{0}")),
    (2, [10], ("Ballistic Core", "탄도 코어", "弾道コア", "彈道核心"),
     ("Projectile units deal {0}% more damage", "투사체 유닛 피해 {0}% 증가", "投射ユニットのダメージ{0}%上昇",
      "投射單位傷害提升{0}%")),
    (3, [10], ("Blaze Core", "화염 코어", "火炎コア", "烈焰核心"),
     ("Fire units deal {0}% more damage", "화염 유닛 피해 {0}% 증가", "火炎ユニットのダメージ{0}%上昇", "火焰單位傷害提升{0}%")),
    (4, [10], ("Arc Core", "전격 코어", "電撃コア", "電弧核心"),
     ("Electric units deal {0}% more damage", "전기 유닛 피해 {0}% 증가", "電撃ユニットのダメージ{0}%上昇",
      "電擊單位傷害提升{0}%")),
    (5, [10], ("Frost Core", "냉기 코어", "冷気コア", "冰霜核心"),
     ("Ice units deal {0}% more damage", "냉기 유닛 피해 {0}% 증가", "冷気ユニットのダメージ{0}%上昇", "冰霜單位傷害提升{0}%")),
    (6, [10], ("Pulse Core", "에너지 코어", "エネルギーコア", "能量核心"),
     ("Energy units deal {0}% more damage", "에너지 유닛 피해 {0}% 증가", "エネルギーユニットのダメージ{0}%上昇",
      "能量單位傷害提升{0}%")),
    (7, [10], ("Ember Breaker", "불꽃 파쇄기", "ファイアブレイカー", "焰族破壞者"),
     ("{0}% more damage to fire enemies", "화염 적에게 피해 {0}% 증가", "火属性の敵へのダメージ{0}%上昇",
      "對火焰敵人傷害提升{0}%")),
    (8, [10], ("Tide Breaker", "심해 파쇄기", "タイドブレイカー", "潮族破壞者"),
     ("{0}% more damage to sea enemies", "바다 적에게 피해 {0}% 증가", "海属性の敵へのダメージ{0}%上昇",
      "對海洋敵人傷害提升{0}%")),
    (9, [10], ("Exploit Lens", "약점 렌즈", "弱点レンズ", "弱點透鏡"),
     ("{0}% more damage to debuffed enemies", "약화된 적에게 피해 {0}% 증가", "弱体化した敵へのダメージ{0}%上昇",
      "對受減益敵人傷害提升{0}%")),
    (10, [3], ("War Clock", "전쟁 시계", "戦争時計", "戰爭時鐘"),
     ("Damage +{0}% for every minute of battle", "전투 1분마다 피해 +{0}%", "戦闘1分ごとにダメージ+{0}%", "每戰鬥1分鐘傷害+{0}%")),
    (11, [5], ("Last Stand Field", "최후의 방어장", "ラストスタンド", "最後防線"),
     ("Once, when a snake reaches the bunker, all enemies freeze for {0}s", "뱀이 벙커에 닿으면 한 번, 모든 적 {0}초 마비",
      "ヘビが基地に届くと一度、全敵を{0}秒麻痺", "蛇抵達碉堡時一次，全體敵人麻痺{0}秒")),
    (12, [1], ("Head Start", "선발 지원", "先行支援", "先發支援"),
     ("{0} extra card pick at stage start", "스테이지 시작 시 카드 선택 {0}회 추가", "ステージ開始時にカード選択+{0}回",
      "關卡開始時額外選卡{0}次")),
    (13, [50, 2], ("Breakthrough Cache", "돌파 보급", "突破補給", "突破補給"),
     ("At {0}% progress, {1} extra card picks", "진행도 {0}%에서 카드 선택 {1}회", "進行度{0}%でカード選択{1}回",
      "進度{0}%時額外選卡{1}次")),
    (14, [], ("Overclock Relay", "오버클럭 중계기", "オーバークロック", "超頻中繼"),
     ("At 30%, 60% and 90% progress, unit cooldowns finish", "진행도 30%, 60%, 90%에서 유닛 재사용 대기 완료",
      "進行度30%、60%、90%でユニットのクールダウン完了", "進度30%、60%、90%時單位冷卻完成")),
    (15, [30, 20], ("Opening Salvo", "개전 포격", "開戦砲撃", "開戰齊射"),
     ("Up to {0}% progress, damage +{1}%", "진행도 {0}%까지 피해 +{1}%", "進行度{0}%まで ダメージ+{1}%", "進度{0}%前傷害+{1}%")),
    (16, [70, 25], ("Finishing Salvo", "마무리 포격", "終盤砲撃", "終結齊射"),
     ("From {0}% progress, damage +{1}%", "진행도 {0}%부터 피해 +{1}%", "進行度{0}%から ダメージ+{1}%", "進度{0}%後傷害+{1}%")),
    (17, [30, 2], ("Adrenal Spike", "아드레날린", "アドレナリン", "腎上腺素"),
     ("After {0}s, one unit cools down x{1} faster", "{0}초 후 유닛 하나의 재사용 대기 x{1}", "{0}秒後、1ユニットのクールダウンx{1}",
      "{0}秒後一個單位冷卻加速x{1}")),
    (18, [30], ("Second Wind", "두 번째 숨결", "セカンドウィンド", "再起之風"),
     ("{0}% chance to survive one defeat", "{0}% 확률로 패배를 한 번 견딤", "{0}%の確率で一度だけ敗北を回避",
      "{0}%機率抵擋一次失敗")),
    (19, [10], ("Corrosion Mist", "부식 안개", "腐食ミスト", "腐蝕霧"),
     ("Enemies have {0}% less health", "적 체력 {0}% 감소", "敵の体力{0}%減少", "敵人生命減少{0}%")),
    (20, [30], ("Repulsor Wave", "반발 파동", "反発波", "斥力波"),
     ("Once, when a snake reaches the bunker, push all snakes back {0}%", "뱀이 벙커에 닿으면 한 번, 모든 뱀을 {0}% 밀어냄",
      "ヘビが基地に届くと一度、全ヘビを{0}%押し戻す", "蛇抵達碉堡時一次，所有蛇後退{0}%")),
    (21, [30, 20], ("Cornered Fury", "궁지의 분노", "窮地の怒り", "絕境怒火"),
     ("Below {0}% bunker health, damage +{1}%", "벙커 체력 {0}% 이하에서 피해 +{1}%", "基地体力{0}%以下でダメージ+{1}%",
      "碉堡生命低於{0}%時傷害+{1}%")),
    (22, [3], ("Module Array", "모듈 배열", "モジュールアレイ", "模組陣列"),
     ("Damage +{0}% per module owned", "보유 모듈 1개당 피해 +{0}%", "所持モジュール1つごとにダメージ+{0}%", "每持有1個模組傷害+{0}%")),
    (23, [5], ("Momentum Coil", "가속 코일", "加速コイル", "動能線圈"),
     ("Damage +{0}% every minute, stacking", "1분마다 피해 +{0}% 누적", "1分ごとにダメージ+{0}%累積", "每分鐘傷害+{0}%可疊加")),
    (24, [3], ("Stasis Pulse", "정지 파동", "停止パルス", "停滯脈衝"),
     ("Every minute, all enemies freeze for {0}s", "1분마다 모든 적 {0}초 마비", "1分ごとに全敵を{0}秒麻痺", "每分鐘全體敵人麻痺{0}秒")),
    (25, [8], ("Steady Aim", "정밀 조준", "精密照準", "穩定瞄準"),
     ("Damage +{0}%", "피해 +{0}%", "ダメージ+{0}%", "傷害+{0}%")),
    (26, [2, 20], ("Rally Beacon", "집결 신호", "集結ビーコン", "集結信標"),
     ("At one minute, {0} unit kinds deal {1}% more damage", "1분에 유닛 {0}종의 피해 {1}% 증가", "1分時点でユニット{0}種のダメージ{1}%上昇",
      "1分鐘時{0}種單位傷害提升{1}%")),
    (27, [90, 2, 1], ("Supply Drop", "보급 투하", "補給投下", "補給空投"),
     ("Every {0}s, up to {1} times, {2} card pick", "{0}초마다 최대 {1}회 카드 선택 {2}회", "{0}秒ごとに最大{1}回、カード選択{2}回",
      "每{0}秒最多{1}次，選卡{2}次")),
    (28, [10], ("Gem Sifter", "보석 선별기", "ジェムふるい", "寶石篩選器"),
     ("{0}% more Ark gems from stages", "스테이지 아크 보석 {0}% 증가", "ステージのアークジェム{0}%増加", "關卡方舟寶石增加{0}%")),
    (29, [150], ("Gem Broker", "보석 중개인", "ジェムブローカー", "寶石仲介"),
     ("Special draws cost at most {0} Ark gems", "특수 뽑기 비용 최대 아크 보석 {0}", "特殊ガチャの費用は最大アークジェム{0}",
      "特殊抽取最多花費{0}方舟寶石")),
    (30, [20], ("Salvage Claw", "회수 집게", "回収クロー", "回收爪"),
     ("{0} Ark gold for every draw result taken", "뽑기 결과마다 아크 골드 {0}", "ガチャ結果ごとにアークゴールド{0}",
      "每個抽取結果獲得{0}方舟金幣")),
    (31, [500], ("Bulk Contract", "대량 계약", "大口契約", "大宗合約"),
     ("Gold upgrades cost at most {0}", "골드 강화 비용 최대 {0}", "ゴールド強化の費用は最大{0}", "金幣強化最多花費{0}")),
    (32, [15], ("Lucky Ledger", "행운 장부", "幸運の帳簿", "幸運帳本"),
     ("{0}% chance to double stage rewards", "{0}% 확률로 스테이지 보상 2배", "{0}%の確率でステージ報酬2倍", "{0}%機率關卡獎勵加倍")),
    (33, [5, 40], ("Tar Sprayer", "타르 분사기", "タール噴射", "焦油噴灑"),
     ("Every minute, enemies are slowed {1}% for {0}s", "1분마다 적 {0}초간 {1}% 감속", "1分ごとに敵を{0}秒間{1}%減速",
      "每分鐘敵人減速{1}%持續{0}秒")),
    (34, [3], ("Orbital Lance", "궤도 창", "軌道ランス", "軌道長槍"),
     ("Every minute, enemies lose {0}% of their health", "1분마다 적 체력 {0}% 감소", "1分ごとに敵の体力{0}%減少",
      "每分鐘敵人失去{0}%生命")),
    (35, [20], ("Card Sleeve", "카드 슬리브", "カードスリーブ", "卡套"),
     ("{0}% chance of one more card from normal draws", "일반 뽑기에서 {0}% 확률로 카드 1장 추가", "通常ガチャで{0}%の確率でカード1枚追加",
      "普通抽取{0}%機率多得1張卡")),
    (36, [1], ("Wide Slot", "확장 슬롯", "拡張スロット", "擴充槽"),
     ("{0} more result per draw", "뽑기마다 결과 {0}개 추가", "ガチャごとに結果+{0}", "每次抽取多{0}個結果")),
]
FIRST_MODULE_ID = 100
WEIGHT = 10
# The odd rows: a periodic pick that lacks its count of rounds, and one no draw can give.
SHORT_MODULE = (137, 27, [90])
UNWEIGHTED_MODULE = (138, 25, [5])

STAGE_REWARDS = [  # (reqStage, currency, amount)
    (5, ARK_GOLD, 500), (5, ARK_GEM, 20), (10, ARK_GOLD, 1000), (10, ARK_CURRENCY, 10), (20, ARK_GEM, 60),
    (20, ARK_RARE_KEY, 3), (30, ARK_GOLD, 3000), (30, REFINE_CURRENCY, 5), (30, ARK_EPIC_KEY, 2),
]
OPTION1 = {"index": 1, "slotUnlockCost1": 300, "slotUnlockCost2": 800, "slotUnlockCost3": 2000,
           "slotUnlockCost4": 5000, "rankUnlockCost2": 1500, "rankUnlockCost3": 4000}
OPTION2 = [  # (index, currency, cost, increasePerUse)
    (1, ARK_GOLD, 100, 50), (2, ARK_GOLD, 300, 100), (3, ARK_GEM, 10, 5), (4, ARK_GEM, 50, 25),
]
RANKING_GROUPS = [(1, 1, 10, 30), (2, 11, 100, 10), (3, 101, 0, 1)]
RANKING_REWARDS = [  # (rank, [(currency, count)...], frame)
    (1, [(ARK_CURRENCY, 300), (REFINE_CURRENCY, 30)], 5),
    (2, [(ARK_CURRENCY, 250), (REFINE_CURRENCY, 25)], 4),
    (3, [(ARK_CURRENCY, 200), (REFINE_CURRENCY, 20)], 3),
    (4, [(ARK_CURRENCY, 150), (REFINE_CURRENCY, 15)], 0),
    (11, [(ARK_CURRENCY, 100), (REFINE_CURRENCY, 10)], 0),
    (101, [(ARK_CURRENCY, 50)], 0),
]
NORMAL, FAST = 0, 1
PATROL = [  # (id, currency, kind, base, increase, stages a step)
    (1, ARK_GOLD, NORMAL, 100, 20, 5), (2, ARK_GEM, NORMAL, 2, 1, 10),
    (3, ARK_GOLD, FAST, 500, 100, 5), (4, ARK_GEM, FAST, 20, 5, 10), (5, ARK_RARE_KEY, FAST, 1, 0, 0),
]
GACHA = [  # (index, name, common, chain, promotion, combo, module)
    (1, "Normal", 50, 25, 15, 8, 2), (2, "Special", 30, 30, 20, 15, 5),
]
DAILY, WEEKLY, SEASONAL = 0, 1, 3
GOLD, ARK_REVIVAL_INJECTION = 1, 221
SHOP = [  # (index, product id or "", currency, cycle, amount, most, advert, hours a unit)
    (1, "", ARK_GOLD, DAILY, 300, 3, True, 4), (2, "", ARK_RARE_KEY, DAILY, 1, 3, True, 2),
    (3, "cb_ark_shop_gem_pack", ARK_GEM, SEASONAL, 500, 3, False, 0),
    (4, "cb_ark_shop_epic_keys", ARK_EPIC_KEY, WEEKLY, 3, 3, False, 0),
    (5, "", ARK_GEM, DAILY, 10, 1, True, 0),
    (6, "cb_ark_shop_gold_crate", GOLD, DAILY, 20000, 0, False, 0),
    (7, "cb_ark_shop_revival", ARK_REVIVAL_INJECTION, WEEKLY, 1, 3, False, 0),
]
MODULE_REWARD = None
PASS = [  # (level, stages to clear, free, second track, third track): a reward is (currency, count)
    # or (MODULE_REWARD, module id); the first level's threshold 0 stands for its own number
    (1, 0, (ARK_GOLD, 200), (ARK_GEM, 20), (ARK_RARE_KEY, 2)),
    (2, 5, (ARK_RARE_KEY, 1), (ARK_GOLD, 500), (MODULE_REWARD, 105)),
    (3, 10, (ARK_GEM, 10), (MODULE_REWARD, 110), (ARK_EPIC_KEY, 1)),
    (4, 20, (ARK_GOLD, 500), (ARK_EPIC_KEY, 1), (ARK_GEM, 100)),
    (5, 30, (ARK_GEM, 20), (MODULE_REWARD, 120), (MODULE_REWARD, 125)),
]
SKIP_PACKAGE = {"index": 1, "productId": "cb_ark_skip_package", "rewardArkGem": 1000, "rewardArkEpicGachaKey": 5,
                "rewardArkRareGachaKey": 20}


# Each kind's icon: a glyph on a hexagon, tinted by what the module works on.
ICON_GLYPHS = {1: "page", 2: "gun", 3: "fire", 4: "bolt", 5: "drop", 6: "core", 7: "fire", 8: "drop", 9: "bullseye",
               10: "clock", 11: "hourglass", 12: "page", 13: "page", 14: "clock", 15: "burst", 16: "burst",
               17: "bolt", 18: "heart", 19: "radiation", 20: "arrow_up", 21: "heart", 22: "chip", 23: "clock",
               24: "hourglass", 25: "crosshair", 26: "flag", 27: "gift", 28: "gem", 29: "gems", 30: "coin",
               31: "coins", 32: "dice", 33: "drop", 34: "laser", 35: "page", 36: "plus"}
ICON_TINTS = ["act", "energy", "danger", "confirm", "orange", "pink"]
# The duel mode draws its season modules in the art of these kinds, named by the kind alone (its
# module art map): each is the picture of the module of that kind.
DUEL_ART_KINDS = (1, 16, 18, 35)


def icon_manifest():
    icons = {}
    uses = {}  # a glyph's later kinds take the next tint, so that no two icons look alike
    for kind, _, _, _ in MODULES:
        glyph = ICON_GLYPHS[kind]
        tint = ICON_TINTS[uses.get(glyph, 0)]
        uses[glyph] = uses.get(glyph, 0) + 1
        icons[f"Sprites/ArkModules/ArkModule_{FIRST_MODULE_ID + kind}"] = {"glyph": glyph, "tint": tint, "frame": "hex"}
    for mid, kind, _ in (SHORT_MODULE, UNWEIGHTED_MODULE):
        icons[f"Sprites/ArkModules/ArkModule_{mid}"] = {"alias": f"Sprites/ArkModules/ArkModule_{FIRST_MODULE_ID + kind}"}
    for kind in DUEL_ART_KINDS:
        icons[f"Sprites/ArkModules/ArkModule_{kind}"] = {"alias": f"Sprites/ArkModules/ArkModule_{FIRST_MODULE_ID + kind}"}
    ICON_FILE.write_text(json.dumps(icons, indent=2) + "\n")


def write_folder(name, rows):
    folder = HERE / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for key, row in rows:
        (folder / f"{key}.json").write_text(json.dumps(row, ensure_ascii=False) + "\n")


def module_rows():
    rows = []
    for kind, values, _, _ in MODULES:
        mid = FIRST_MODULE_ID + kind
        rows.append((mid, {"moduleId": mid, "moduleName": f"ark_module_name_{mid}",
                           "moduleDescription": f"ark_module_desc_{mid}", "moduleType": kind,
                           "effectValues": values, "weight": WEIGHT}))
    for (mid, kind, values), weight in ((SHORT_MODULE, WEIGHT), (UNWEIGHTED_MODULE, 0)):
        rows.append((mid, {"moduleId": mid, "moduleName": f"ark_module_name_{FIRST_MODULE_ID + kind}",
                           "moduleDescription": f"ark_module_desc_{FIRST_MODULE_ID + kind}", "moduleType": kind,
                           "effectValues": values, "weight": weight}))
    rows.append(("0", {"moduleId": 0, "moduleName": "", "moduleDescription": "", "moduleType": 0,
                       "effectValues": [], "weight": WEIGHT}))
    return rows


def pass_rows():
    rows = []
    for level, stages, first, second, third in PASS:
        row = {"level": level, "firstRewardType": first[0], "firstRewardValue": first[1]}
        for name, (currency, count) in (("second", second), ("third", third)):
            module = currency is MODULE_REWARD
            row[f"{name}RewardType"] = 0 if module else currency
            row[f"{name}RewardValue"] = 1 if module else count
            row[f"{name}SlotModuleId"] = count if module else 0
        row["battlePassLevelXP"] = stages
        rows.append((level, row))
    return rows


def ranking_reward_rows():
    rows = []
    for rank, pairs, frame in RANKING_REWARDS:
        row = {"rank": rank}
        for n in range(1, 5):
            currency, count = pairs[n - 1] if n <= len(pairs) else (0, 0)
            row[f"currency{n}Type"] = currency
            row[f"rank{n}Count"] = count
        row["rewardFrameId"] = frame
        row["minClearStage"] = 0
        rows.append((rank, row))
    return rows


def texts():
    parts = ["# The Ark modules' names and effects. Written by assets/tables/ark/generate_tables.py; edit it and run it.",
             ""]
    for kind, _, names, descriptions in MODULES:
        mid = FIRST_MODULE_ID + kind
        for key, words in ((f"ark_module_name_{mid}", names), (f"ark_module_desc_{mid}", descriptions)):
            parts.append(f"[{key}]")
            for language, text in zip(("en", "ko", "ja", "zh-TW"), words):
                parts.append(f"{language}: {text}")
            parts.append("")
    TEXT_FILE.write_text("\n".join(parts))


def main():
    write_folder("modules", module_rows())
    write_folder("stage_rewards", [(n + 1, {"index": n + 1, "reqStage": stage, "currencyType": currency,
                                            "amount": amount})
                                   for n, (stage, currency, amount) in enumerate(STAGE_REWARDS)])
    write_folder("option1", [(1, OPTION1)])
    write_folder("option2", [(index, {"index": index, "currencyType": currency, "cost": cost,
                                      "increasePerUse": step}) for index, currency, cost, step in OPTION2])
    write_folder("ranking_groups", [(index, {"index": index, "startRanking": start, "endRanking": end,
                                             "minClearStage": stage}) for index, start, end, stage in RANKING_GROUPS])
    write_folder("ranking_rewards", ranking_reward_rows())
    write_folder("skip_packages", [(1, SKIP_PACKAGE)])
    write_folder("pass", pass_rows())
    write_folder("shop", [(index, {"index": index, "productId": product, "productType": currency, "shopCycleType": cycle,
                                   "rewardAmount": amount, "maxCount": most, "isAd": advert, "adCoolTime": hours})
                          for index, product, currency, cycle, amount, most, advert, hours in SHOP])
    write_folder("patrol", [(rid, {"patrolRewardID": rid, "currencyType": currency, "patrolType": kind,
                                   "baseAmount": base, "increaseAmount": step, "stageIncreaseInterval": every})
                            for rid, currency, kind, base, step, every in PATROL])
    write_folder("gacha", [(index, {"index": index, "gachaTypeName": name, "commonWeight": common,
                                    "chainWeight": chain, "promotionWeight": promotion, "comboWeight": combo,
                                    "moduleWeight": module})
                           for index, name, common, chain, promotion, combo, module in GACHA])
    texts()
    icon_manifest()


if __name__ == "__main__":
    main()
