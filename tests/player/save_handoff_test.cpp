#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/records/record_json.h"
#include "events/half_anniversary/half_anniversary_records.h"
#include "player/player_fixture.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb::testing {
namespace {

// A feature's record as the save service knows it, through its kind's registration: the kinds are
// those of features whose managers do not apply or gather them through the hand-over, so that the
// test's owners are the only ones. One record type for all, so that the kind's registration and the
// test's owners agree whichever registers first.
using TowerRecord = HalfAnniversarySaveData;

std::vector<std::string> g_steps;

engine::Task<> NoteStep(std::string step) {
    g_steps.push_back(std::move(step));
    co_return;
}

class SaveHandoffTest : public PlayerTest {
protected:
    SaveHandoffTest() {
        g_steps.clear();
        server->SetDocument("currency", R"({"gold":1500})");
        server->SetDocument("player", R"({"level":3})");
        server->SetDocument("progress", R"({"clearedStages":["2001"]})");
        server->SetDocument("halfanniversary", R"({"haFlipTotalCount":5})");
    }
};

TEST_F(SaveHandoffTest, OwnersApplyTheirKindsAtTheirPlacesWithTheCachedRecordOrNone) {
    // The kind at 13 runs after the profile's own player (1) and rewards (7), the one at 14
    // after it even though registered first, and a kind without a document is handed none.
    SaveApplyRegistration<TowerRecord> stamina(ESaveDataType::RevoruzeDazer, 14, [](auto record) {
        return NoteStep(record ? "stamina: a record" : "stamina: none");
    });
    engine::Ref<PlayerDataManager> seen = profile;
    SaveApplyRegistration<TowerRecord> patrol(ESaveDataType::HalfAnniversary, 13, [seen](auto record) {
        return NoteStep("patrol " + std::to_string(record ? record->haFlipTotalCount : -1) + " at level " +
                        std::to_string(seen->CurrentLevel));
    });
    StartUp();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"patrol 5 at level 3", "stamina: none"}));
}

engine::Task<> FailingApply(std::shared_ptr<TowerRecord>) {
    throw std::runtime_error("the patrol table is missing");
    co_return;
}

TEST_F(SaveHandoffTest, AFailingOwnerFailsTheStartOfAnExistingAccountAndStopsTheKindsAfterIt) {
    SaveApplyRegistration<TowerRecord> failing(ESaveDataType::Units, 4, &FailingApply);
    SaveApplyRegistration<TowerRecord> later(ESaveDataType::HalfAnniversary, 13,
                                             [](auto) { return NoteStep("patrol"); });
    StartUp();
    EXPECT_THROW(profileInit.Result(), std::runtime_error);
    EXPECT_TRUE(g_steps.empty());
    EXPECT_EQ(profile->CurrentLevel, 3);  // applied before the failure, and kept
}

engine::Task<engine::AnyRecord> GatherTower(engine::DateTime) {
    auto record = std::make_shared<TowerRecord>();
    record->haFlipTotalCount = 7;
    co_return engine::ShareRecord(record);
}
engine::Task<engine::AnyRecord> GatherNothing(engine::DateTime) { co_return engine::AnyRecord(); }

TEST_F(SaveHandoffTest, TheGatherTakesOwnersRecordsInPlaceOrderAndLeavesOutEmptyOnes) {
    SaveGatherRegistration patrol(ESaveDataType::HalfAnniversary, 19, &GatherTower);
    SaveGatherRegistration units(ESaveDataType::Units, 7, &GatherNothing);
    StartUp();
    auto before = saves->SaveImmediateAsync();  // what the start-up queued
    RunUntilDone(before);
    auto all = saves->SaveAllDataAsync();
    RunUntilDone(all);
    ASSERT_TRUE(all.Result());
    auto flush = saves->SaveImmediateAsync();
    RunUntilDone(flush);
    std::vector<std::string> keys;
    for (const auto& [key, text] : server->Batch(server->batches.size() - 1)) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"player", "stageplaytimerecord", "currency", "rewards",
                                              "halfanniversary", "system"}));
    auto stored = saves->CachedRecord(ESaveDataType::HalfAnniversary).As<TowerRecord>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->haFlipTotalCount, 7);
}

}  // namespace
}  // namespace cb::testing
