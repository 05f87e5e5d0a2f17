"""What several table generators share: the wallet's currency values by name, one file a row,
the texts written in the four languages side by side, the store's price list, and the rows and
quest titles the live events' packages and quests have in common.

A generator in a folder below this one imports it with its folder on the path:

    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[N]))
    import table_kit
"""
import json
import pathlib
import re
import shutil
import sys

sys.dont_write_bytecode = True  # nothing beside the tables but what is committed

ROOT = pathlib.Path(__file__).resolve().parents[2]
CURRENCY_LIST = ROOT / "src/player/currency/currency_types.list"
STORE_PRICES = ROOT / "assets/tables/shop/StorePriceData.json"


def currencies():
    """Name to value, with the list's "Name{a..b} first" ranges spelt out."""
    out = {}
    for line in CURRENCY_LIST.read_text().splitlines():
        if not line.strip():
            continue
        name, value = line.split()
        value = int(value)
        ranged = re.fullmatch(r"(.*)\{(\d+)\.\.(\d+)\}(.*)", name)
        if not ranged:
            out[name] = value
            continue
        head, first, last, tail = ranged.groups()
        for offset, n in enumerate(range(int(first), int(last) + 1)):
            out[f"{head}{n}{tail}"] = value + offset
    return out


def write_row_files(folder, rows):
    """One JSON file a row, numbered from 1, in a folder written anew."""
    folder = pathlib.Path(folder)
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir()
    for number, row in enumerate(rows, 1):
        (folder / f"{number}.json").write_text(json.dumps(row, ensure_ascii=False, indent=1) + "\n")


def text_lines(entries):
    """The lines of a text file's entries, in the order given: each key with its English, Korean,
    Japanese and Traditional Chinese."""
    lines = []
    for key, (en, ko, ja, zh) in entries:
        lines += [f"[{key}]", f"en: {en}", f"ko: {ko}", f"ja: {ja}", f"zh-TW: {zh}", ""]
    return lines


def check_store_prices(product_ids):
    """Fails unless the store's price list names every one of the products."""
    listed = {row["productId"] for row in json.loads(STORE_PRICES.read_text(encoding="utf-8"))["datas"]}
    missing = sorted(set(product_ids) - listed)
    assert not missing, f"StorePriceData.json has no price for {missing}"


def package_row(pid, kind, amount, cycle, limit, cost=("None", 0), ad=False, product=""):
    """One ticket package of a live event: its way of buying, what it gives, its cycle and limit."""
    return {"id": pid, "purchaseType": kind, "rewardAmount": amount, "isAd": ad, "costType": cost[0],
            "costAmount": cost[1], "iapProductId": product, "purchaseLimit": limit, "shopCycleType": cycle}


# What each quest condition of the live events asks, in the four languages, with {n} for the count.
QUEST_ASKS = {
    "LoginDaily": ("Log in on {n} days", "{n}일 접속하기", "{n}日ログインする", "登入 {n} 天"),
    "WatchAds": ("Watch {n} ads", "광고 {n}회 시청", "広告を{n}回見る", "觀看廣告 {n} 次"),
    "ConsumeStamina": ("Spend {n} energy", "에너지 {n} 사용", "エネルギーを{n}使う", "消耗 {n} 體力"),
    "SpendGold": ("Spend {n} gold", "골드 {n} 사용", "ゴールドを{n}使う", "花費 {n} 金幣"),
    "SpendGem": ("Spend {n} gems", "보석 {n} 사용", "宝石を{n}個使う", "花費 {n} 寶石"),
    "KillEnemies": ("Defeat {n} snakes", "뱀 {n}마리 처치", "ヘビを{n}匹倒す", "擊敗 {n} 條蛇"),
    "DrawGacha": ("Open {n} crates", "상자 {n}회 열기", "箱を{n}回開ける", "開啟箱子 {n} 次"),
    "SelectCard": ("Pick {n} cards in battle", "전투에서 카드 {n}장 선택", "バトルでカードを{n}枚選ぶ",
                   "在戰鬥中選擇 {n} 張卡牌"),
    "ChallengeLuckyStage": ("Run the lucky dungeon {n} times", "행운 던전 {n}회 도전", "ラッキーダンジョンに{n}回挑む",
                            "挑戰幸運地城 {n} 次"),
}
LOG_IN_ONCE = ("Log in", "접속하기", "ログインする", "登入遊戲")


def quest_titles(rows, asks=QUEST_ASKS):
    """Each quest row's name key with its title in the four languages; a single day's login reads
    as just logging in."""
    titles = {}
    for row in rows:
        said = asks[row["condition"]]
        if row["condition"] == "LoginDaily" and row["requiredValue"] == 1:
            said = LOG_IN_ONCE
        titles[row["questName"]] = [ask.format(n=row["requiredValue"]) for ask in said]
    return titles
