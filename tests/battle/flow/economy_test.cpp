// The packed economy as one whole: what the lobby's upgrades cost is what the ladders pay.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/records/json.h"

namespace cb {
namespace {

bool IsLadderStage(int64_t id) { return (id >= 2001 && id <= 2999) || (id >= 3001 && id <= 3999); }

engine::Json ReadTable(const std::filesystem::path& file) {
    return engine::Json::Parse(engine::ReadWholeFile(file).value_or("{}"));
}

// Every currency that a ladder stage pays: its clear gains and drops and its treasure boxes.
std::set<int64_t> LadderPays(const std::filesystem::path& tables) {
    std::set<int64_t> paid;
    const engine::Json stages = ReadTable(tables / "battle" / "StageData.json");
    for (const engine::Json& stage : stages["datas"].AsArray()) {
        if (!IsLadderStage(stage["stageID"].AsInt())) continue;
        if (stage["minBunkerUncommonGain"].AsInt() > 0) paid.insert(29);
        for (const char* drop : {"clearEquipReward", "clearChipReward"}) paid.insert(stage[drop].AsInt());
    }
    const engine::Json boxes = ReadTable(tables / "treasure" / "StageRewardData.json");
    for (const engine::Json& row : boxes["datas"].AsArray()) {
        if (!IsLadderStage(row["stageID"].AsInt())) continue;
        for (const char* box : {"firstClear", "healthOverClear", "perfectClear"})
            for (int slot = 1; slot <= 3; ++slot) {
                const std::string prefix = std::string(box) + "Treasure";
                if (row[prefix + "Count" + std::to_string(slot)].AsInt() > 0)
                    paid.insert(row[prefix + "Type" + std::to_string(slot)].AsInt());
            }
    }
    return paid;
}

// The bunker levels cost their own materials; a material that no stage pays would stop every
// player's bunker at the first level that asks for it.
TEST(EconomyTest, EveryMaterialThatABunkerLevelCostsIsPaidOnTheLadders) {
    const std::filesystem::path tables = *engine::Assets::FindRoot() / "tables";
    const std::set<int64_t> paid = LadderPays(tables);
    std::set<int64_t> costs;
    for (const auto& entry : std::filesystem::directory_iterator(tables / "bunker" / "levels"))
        costs.insert(ReadTable(entry.path())["costType"].AsInt());
    ASSERT_FALSE(costs.empty());
    for (int64_t cost : costs) EXPECT_TRUE(paid.contains(cost)) << "no ladder stage pays currency " << cost;
}

// What one currency of an extra-reward row pays over a whole battle, keyed by stage and currency.
std::map<std::pair<int64_t, int64_t>, int64_t> ExtraRewardTotals(const std::vector<engine::Json>& rows) {
    std::map<std::pair<int64_t, int64_t>, int64_t> totals;
    for (const engine::Json& row : rows) {
        int64_t total = 0;
        for (int level = 1; level <= 20; ++level)
            total += row["level" + std::to_string(level) + "Reward"].AsInt();
        totals[{row["stageID"].AsInt(), row["currencyType"].AsInt()}] += total;
    }
    return totals;
}

// With a server the stage manager reads the served table alone: a stage whose extra rewards lie
// only in the packed rows pays nothing per level there.
TEST(EconomyTest, EveryPackedExtraRewardIsPaidByTheServedTableToo) {
    const std::filesystem::path assets = *engine::Assets::FindRoot();
    const engine::Json served = ReadTable(assets / "server" / "balance_tables.json");
    const engine::Json table = ReadTable(assets / served["StageExtraRewardData"].AsString());
    std::vector<engine::Json> packed;
    for (const auto& entry :
         std::filesystem::directory_iterator(assets / "tables" / "battle" / "extra_rewards"))
        packed.push_back(ReadTable(entry.path()));
    ASSERT_FALSE(packed.empty());
    const auto servedTotals = ExtraRewardTotals(table["datas"].AsArray());
    for (const auto& [key, total] : ExtraRewardTotals(packed)) {
        if (total == 0) continue;
        const auto found = servedTotals.find(key);
        EXPECT_TRUE(found != servedTotals.end() && found->second > 0)
            << "stage " << key.first << " pays currency " << key.second << " only without a server";
    }
}

}  // namespace
}  // namespace cb
