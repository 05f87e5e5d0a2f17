// The packed economy as one whole: what the lobby's upgrades cost is what the ladders pay.
#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
}  // namespace cb
