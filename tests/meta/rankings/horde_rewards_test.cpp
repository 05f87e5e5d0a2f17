// The horde reward tables as the boards read them: grades only at their four cut-lines, the older
// table's lookup by rank, the reward maps, and the shipped rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/records/json.h"
#include "engine/records/record_json.h"
#include "engine/values/enum_names.h"
#include "modes/dungeons/horde_ranking_service.h"

namespace cb {
namespace {

// The id plays no part in the lookup by grade; it lets a test tell which of several similar rows
// was returned.
std::shared_ptr<HordeTierRewardDataSO> TierRow(ETierType tier, int cutline, int id = 0) {
    auto row = std::make_shared<HordeTierRewardDataSO>();
    row->id = id;
    row->HordeRank = tier;
    row->rankingCutline = cutline;
    return row;
}

std::shared_ptr<HordeRankRewardDataSO> RankRow(int cutline) {
    auto row = std::make_shared<HordeRankRewardDataSO>();
    row->rankingCutline = cutline;
    return row;
}

TEST(HordeRewardsTest, TierRowsCountOnlyAtTheirCutLinesAndTheFirstOfAKeyWins) {
    HordeRankingService service;
    service.SetTables(
        {TierRow(ETierType::Gold, 1, 1), TierRow(ETierType::Gold, 10, 2), TierRow(ETierType::Gold, 6, 3),
         TierRow(ETierType::Gold, 6, 4), TierRow(ETierType::Gold, 51, 5)},
        {});
    ASSERT_TRUE(service.GetRankRewardData(ETierType::Gold, 2));
    EXPECT_EQ(service.GetRankRewardData(ETierType::Gold, 2)->id, 3);
    EXPECT_EQ(service.GetRankRewardData(ETierType::Gold, 4)->id, 5);
    EXPECT_FALSE(service.GetRankRewardData(ETierType::Gold, 3)) << "the cut-line 10 names no grade";
    EXPECT_FALSE(service.GetRankRewardData(ETierType::Silver, 1));
    EXPECT_EQ(service.CurrentTier(), ETierType::Bronze) << "until the lobby tells it";
}

// The rows go in unsorted as 10, 1, 3, and the answer is the smallest cut-line not below the rank:
// rank 2 gets 3, not 10. Rank 50 lies past them all and falls to the last row.
TEST(HordeRewardsTest, AnOlderRowCoversEveryRankUpToItsCutLineAndTheLastAllPast) {
    HordeRankingService service;
    EXPECT_FALSE(service.GetRankRewardData(1)) << "an empty table";
    service.SetTables({}, {RankRow(10), RankRow(1), RankRow(3)});
    for (auto [rank, cutline] : {std::pair{1, 1}, {2, 3}, {3, 3}, {10, 10}, {50, 10}}) {
        ASSERT_TRUE(service.GetRankRewardData(rank)) << rank;
        EXPECT_EQ(service.GetRankRewardData(rank)->rankingCutline, cutline) << rank;
    }
    // Rank 0 would fit under the first cut-line, so it has to be turned away explicitly.
    EXPECT_FALSE(service.GetRankRewardData(0));
}

// The first and third pair are both gems and add up to 5 + 3 = 8. The second has a count of 10 but
// -1 for its currency, and must leave no entry at all.
TEST(HordeRewardsTest, ARewardMapTakesPairsWithACountAndSumsACurrencyMetTwice) {
    auto row = TierRow(ETierType::Bronze, 1);
    row->currency1Type = ECurrencyType::Gem;
    row->rank1Count = 5;
    row->currency2Type = static_cast<ECurrencyType>(-1);
    row->rank2Count = 10;
    row->currency3Type = ECurrencyType::Gem;
    row->rank3Count = 3;
    HordeRankingService service;
    service.SetTables({row}, {});
    const std::map<ECurrencyType, int32_t> rewards = service.GetRankRewards(ETierType::Bronze, 1);
    EXPECT_EQ(rewards, (std::map<ECurrencyType, int32_t>{{ECurrencyType::Gem, 8}}));
    // A tier without rows gives an empty map, so a caller can walk the result without a check.
    EXPECT_TRUE(service.GetRankRewards(ETierType::Silver, 1).empty());
}

// The shipped tables: each tier's four grades, and a grade-1 icon that the tier unlocks.
TEST(HordeRewardsTest, EachShippedTierHasFourGradesAndUnlocksItsOwnIcon) {
    const std::filesystem::path root = *engine::Assets::FindRoot();
    std::map<int, engine::Json> icons;
    const engine::Json iconTable =
        engine::Json::Parse(*engine::ReadWholeFile(root / "tables/core/profile_icons.json"));
    // Keyed by icon index, so each tier row below can find its icon directly.
    for (const engine::Json& icon : iconTable["datas"].AsArray()) icons[icon["iconIndex"].AsInt()] = icon;

    std::map<ETierType, std::set<int>> cutlines;
    bool zeroCount = false;
    for (const auto& file :
         std::filesystem::directory_iterator(root / "tables/dungeons/horde_tier_rewards")) {
        const auto row = engine::ReadJsonText<HordeTierRewardDataSO>(*engine::ReadWholeFile(file.path()));
        // Collected for every row, before the skip below, since the cut-lines and the zero count
        // concern all grades while the icon check concerns only the first.
        cutlines[row.HordeRank].insert(row.rankingCutline);
        zeroCount |= row.rank3Count == 0;
        if (row.rankingCutline != 1) continue;
        // Must come before the indexing below, which would otherwise insert an empty icon for an
        // unknown id.
        ASSERT_TRUE(icons.contains(row.rewardIconId)) << file.path();
        const engine::Json& icon = icons[row.rewardIconId];
        EXPECT_EQ(icon["unlockCondition"].AsString(), "HordeTierUnlocked") << row.rewardIconId;
        // The icon names its tier as text, so the enum's name and the table's string have to match
        // letter for letter.
        EXPECT_EQ(icon["unlockValueString"].AsString(), engine::EnumName(row.HordeRank)) << row.rewardIconId;
    }
    EXPECT_EQ(cutlines.size(), 8u);
    // Comparing whole sets catches a missing cut-line as well as an extra one.
    for (const auto& [tier, lines] : cutlines)
        EXPECT_EQ(lines, (std::set<int>{1, 6, 21, 51})) << engine::EnumName(tier);
    EXPECT_TRUE(zeroCount) << "a pair with count 0 shows no item cell";
}

}  // namespace
}  // namespace cb
