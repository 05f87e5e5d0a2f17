"""Writes the punch king's two packed tables: rewards by a run's damage and by the previous
season's rank. The game reads them as "JsonFiles/PunchKingRewardData" and
"JsonFiles/PunchKingRankingData"; no server table replaces them.
Run with python3 from any folder.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Currency values as the game numbers them.
GOLD, GEM, RANDOM_KIT, PUNCH_KING = 1, 2, 13, 1172

# (min damage, max damage or -1 for no bound, currency, amount). The gold bands overlap the token
# bands, so a run pays both; the last band has no ceiling. The mode opens at player level 40 with
# one challenge a day, and its lowest band pays a campaign battle's gold there (some 21,000) or more,
# and the tokens for about a day's share of its exchange's rows.
REWARD_BANDS = [
    (0, 99_999, GOLD, 25_000),
    (100_000, 999_999, GOLD, 35_000),
    (1_000_000, 9_999_999, GOLD, 50_000),
    (10_000_000, -1, GOLD, 70_000),
    (0, 499_999, PUNCH_KING, 180),
    (500_000, 4_999_999, PUNCH_KING, 220),
    (5_000_000, 49_999_999, PUNCH_KING, 260),
    (50_000_000, -1, PUNCH_KING, 300),
    (2_000_000, -1, RANDOM_KIT, 2),
]

# The first rank of each reward band of the previous season and its three rewards.
RANK_BANDS = [
    (1, (GEM, 500), (PUNCH_KING, 300), (GOLD, 100_000)),
    (2, (GEM, 400), (PUNCH_KING, 250), (GOLD, 80_000)),
    (3, (GEM, 300), (PUNCH_KING, 200), (GOLD, 60_000)),
    (4, (GEM, 200), (PUNCH_KING, 150), (GOLD, 40_000)),
    (11, (GEM, 100), (PUNCH_KING, 100), (GOLD, 20_000)),
    (51, (GEM, 50), (PUNCH_KING, 50), (GOLD, 10_000)),
]


def write(name, rows):
    with open(os.path.join(HERE, name + ".json"), "w", encoding="utf-8") as out:
        out.write(json.dumps({"datas": rows}, indent=1) + "\n")


def main():
    write("PunchKingRewardData", [{"id": n, "minDamage": lo, "maxDamage": hi, "rewardType": currency,
                                   "rewardAmount": amount}
                                  for n, (lo, hi, currency, amount) in enumerate(REWARD_BANDS, start=1)])
    write("PunchKingRankingData", [{"rankingCutline": cut, "currency1Type": a[0], "rank1Count": a[1],
                                    "currency2Type": b[0], "rank2Count": b[1], "currency3Type": c[0],
                                    "rank3Count": c[1]} for cut, a, b, c in RANK_BANDS])


if __name__ == "__main__":
    main()
