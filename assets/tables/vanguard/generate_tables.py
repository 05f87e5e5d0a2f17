"""Writes the duel mode's tier ladder, the balance table "VanguardTierData".

The local server serves tables/vanguard/VanguardTierData.json under its name and scores every
battle with it; the game prefers the served rows to its own fallbacks. Fifteen rows, Bronze2 to
Ultimate: each division needs its tier's `promoteThreshold` points to move up, a win earns the
tier's `winRewardScore` and a loss costs its `losePenalty` (nothing in Bronze). From Gold up the
snakes of both halves grow with `tierHpCoefficient`. Run with python3 from any folder.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# group, tier values from the top division down, threshold, win, loss, snake health, badge
GROUPS = [
    ("Bronze", [102, 101], 300, 40, 0, 1.0, "1"),
    ("Silver", [202, 201], 300, 36, 12, 1.0, "2"),
    ("Gold", [303, 302, 301], 400, 32, 16, 1.1, "3"),
    ("Platinum", [403, 402, 401], 500, 30, 20, 1.25, "4"),
    ("Diamond", [504, 503, 502, 501], 500, 28, 24, 1.4, "5"),
    ("Ultimate", [601], 0, 26, 26, 1.6, "6"),
]


def tier_rows():
    rows = []
    for group, tiers, threshold, win, loss, hp, icon in GROUPS:
        for tier in sorted(tiers):
            rows.append({
                "tier": tier,
                "tierGroup": group,
                "division": len(tiers) - (tier % 100) + 1,
                "tierHpCoefficient": hp,
                "tierNameKey": f"tier_{group.lower()}",
                "promoteThreshold": threshold,
                "winRewardScore": win,
                "losePenalty": loss,
                "isAbsoluteRank": group == "Ultimate",
                "iconKey": icon,
            })
    for index, row in enumerate(rows, start=1):
        row["index"] = index
    return [dict(sorted(row.items(), key=lambda kv: kv[0] != "index")) for row in rows]


def write(name, rows):
    with open(os.path.join(HERE, f"{name}.json"), "w", encoding="utf-8") as out:
        json.dump({"datas": rows}, out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    write("VanguardTierData", tier_rows())
