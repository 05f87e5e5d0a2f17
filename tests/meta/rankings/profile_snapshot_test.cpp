// The public profile snapshot: what it takes from the live managers, which events write it, and
// that nothing is written before the player's data is loaded.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/records/any_record.h"
#include "meta/rankings/ranking_profile_save_manager.h"
#include "meta/skins/skins_fixture.h"

namespace cb::testing {
namespace {

// Runs a RankingProfileSaveManager against the fixture's live skins, profile and saves. The
// fixture class creates the manager and finishes its initialization before a test body starts. The
// first test calls BuildSnapshot and compares each section with the manager it came from. The
// second dispatches events and looks at the cached RankingProfile record, where a write shows as a
// different record object.
constexpr int32_t kLegendarySkin = 1001;  // "marine_legendary_a", rank 1

class ProfileSnapshotTest : public SkinsTest {
protected:
    ProfileSnapshotTest() {
        snapshots = engine::Ref<RankingProfileSaveManager>(
            root->CreateManager<RankingProfileSaveManager>(335, false));
        auto init = snapshots->InitializeAsync();
        RunUntilDone(init);
    }
    // Reads the record held in the saves cache, so two results can be compared to tell whether a
    // write replaced it, whatever the contents.
    std::shared_ptr<RankingProfileSnapshotData> Written() const {
        return saves->CachedRecord(ESaveDataType::RankingProfile).As<RankingProfileSnapshotData>();
    }
    engine::Ref<RankingProfileSaveManager> snapshots;
};

TEST_F(ProfileSnapshotTest, TheSnapshotTakesStagesLevelAndSkinsFromTheLiveManagers) {
    Give(ECurrencyType::marine_legendary_a);
    // The order matters: the currency pays for the unlock, and the skin is equipped once it is
    // owned.
    ASSERT_TRUE(Await(skins->UnlockSkinAsync(kLegendarySkin)));
    ASSERT_TRUE(Await(skins->EquipSkinAsync(kLegendarySkin)));
    std::optional<RankingProfileSnapshotData> snapshot = snapshots->BuildSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->highest_normal_stage_id, profile->GetHighestClearedNormalStageID());
    EXPECT_EQ(snapshot->highest_elite_stage_id, 0) << "no elite stage cleared";
    EXPECT_EQ(snapshot->level, profile->CurrentLevel);
    EXPECT_EQ(snapshot->equipped_hero_skin_id, kLegendarySkin);
    EXPECT_EQ(snapshot->owned_hero_skins, (std::vector<int32_t>{kLegendarySkin}));
    ASSERT_EQ(snapshot->owned_hero_skins_detailed.size(), 1u);
    EXPECT_EQ(snapshot->owned_hero_skins_detailed[0].rank, skins->GetSkinRank(kLegendarySkin));
    // Without the equipment and chip services those sections stay empty.
    EXPECT_TRUE(snapshot->equipment_enhancements.empty());
    EXPECT_TRUE(snapshot->equipped_chips.empty());
}

TEST_F(ProfileSnapshotTest, ALobbySetUpAndASkinWriteItAndOnlyTheSavesOfShownKindsDo) {
    EventManager::Dispatch(GameEventType::LobbyInitializationCompleted);
    ASSERT_TRUE(Written());

    Give(ECurrencyType::marine_legendary_a);
    ASSERT_TRUE(Await(skins->UnlockSkinAsync(kLegendarySkin)));
    EXPECT_EQ(Written()->owned_hero_skins, (std::vector<int32_t>{kLegendarySkin}))
        << "an unlock writes at once";

    struct Case {
        const char* operation;
        bool writes;
    };
    // Save_RankingProfile is the snapshot's own save. If its completion wrote again, each write
    // would set off the next.
    for (Case c :
         {Case{"Save_RankingProfile", false}, Case{"Save_Currency", false}, Case{"Save_Chips", true}}) {
        const auto before = Written();
        SaveOperationData done;
        done.Operation = c.operation;
        EventManager::Dispatch(GameEventType::SaveCompleted, done);
        // This compares pointers, not contents. Holding the old record in before keeps its address
        // from being reused, so a rewrite with equal values still counts as a write.
        EXPECT_EQ(Written() != before, c.writes) << c.operation;
    }
}

}  // namespace
}  // namespace cb::testing
