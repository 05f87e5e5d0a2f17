#include <gtest/gtest.h>

#include <filesystem>

#include "battle/flow/stage/stage_unlock_manager.h"
#include "engine/device/device.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/gate/gate_fixture.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "support/scratch_folder.h"

namespace cb::testing {
namespace {

// The packed frames: 1 opens at level 10 (ATK 1), 2 at 30 (ATK 2), 3 is timed (event bonus 3),
// 4 permanent (final bonus 3), 5 the hero skin row 1026's, the first of "marine_mythic_a" (final
// bonus 2). Icon 9 is the hero skin "marine_legendary_a"'s, whose rows are 1001 to 1005.
constexpr int32_t kLevel10Frame = 1, kTimedFrame = 3, kPermanentFrame = 4, kHeroSkinFrame = 5;
constexpr int32_t kLevel10Icon = 5, kHeroSkinIcon = 9;
constexpr int32_t kFrameSkinRow = 1026, kIconSkinRow = 1001;

class ProfileUnlocksTest : public GateTest {
protected:
    ProfileUnlocksTest() {
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
    }
    ~ProfileUnlocksTest() override { device_.reset(); }
    int Mark(const std::string& key) { return device_->Settings().GetInt(key, 0); }
    std::shared_ptr<ProgressSaveDataType> Progress() {
        return saves->LoadDataAsync<ProgressSaveDataType>(ESaveDataType::Progress).Result();
    }
    template <typename T>
    T Await(engine::Task<T> task) {
        RunUntilDone(task);
        return task.Result();
    }
    engine::DateTime Now() const { return clock->NowUnscaled(); }

    ScratchFolder folder_{"profile-unlocks", ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
};

TEST_F(ProfileUnlocksTest, TimedFramesAreGrantedExtendedAndRefusedWhenAlreadyPast) {
    server->newAccount = true;
    Start();
    EXPECT_FALSE(Await(gate->UnlockTimedProfileFrame(kTimedFrame, Now().AddHours(-1))));
    EXPECT_TRUE(Progress()->timedProfileFrames.empty());
    EXPECT_FALSE(gate->IsProfileFrameUnlocked(kTimedFrame));

    EXPECT_TRUE(Await(gate->UnlockTimedProfileFrame(kTimedFrame, Now().AddDays(1))));
    ASSERT_EQ(Progress()->timedProfileFrames.size(), 1u);
    const int64_t unlocked = Progress()->timedProfileFrames[0].unlockTime;
    EXPECT_TRUE(gate->IsProfileFrameUnlocked(kTimedFrame));
    EXPECT_EQ(Mark(ContentUnlockManager::FrameFirstUnlockKey(kTimedFrame)), 1);
    EXPECT_FLOAT_EQ(gate->GetOwnedFrameParameterTotal(EFrameParameter::finalATK_event), 3);

    // A later expiry extends the entry and keeps when it was first granted; an earlier one is a no-op.
    Frames(5);
    EXPECT_TRUE(Await(gate->UnlockTimedProfileFrame(kTimedFrame, Now().AddDays(3))));
    EXPECT_TRUE(Await(gate->UnlockTimedProfileFrame(kTimedFrame, Now().AddDays(2))));
    ASSERT_EQ(Progress()->timedProfileFrames.size(), 1u);
    EXPECT_EQ(Progress()->timedProfileFrames[0].unlockTime, unlocked);
    EXPECT_GT(UnpackDate(Progress()->timedProfileFrames[0].expirationTime), Now().AddDays(2).AddHours(23));
}

TEST_F(ProfileUnlocksTest, APermanentGrantIsStoredAndMarkedOnce) {
    server->newAccount = true;
    Start();
    EXPECT_TRUE(Await(gate->UnlockPermanentProfileFrame(kPermanentFrame)));
    device_->Settings().SetInt(ContentUnlockManager::FrameFirstUnlockKey(kPermanentFrame), 2);  // seen
    EXPECT_TRUE(Await(gate->UnlockPermanentProfileFrame(kPermanentFrame)));
    EXPECT_EQ(Progress()->permanentProfileFrames, std::vector<int32_t>{kPermanentFrame});
    EXPECT_EQ(Mark(ContentUnlockManager::FrameFirstUnlockKey(kPermanentFrame)), 2);
    EXPECT_TRUE(gate->IsProfileFrameUnlocked(kPermanentFrame));
    EXPECT_EQ(gate->GetAllPermanentProfileFrames(), std::vector<int32_t>{kPermanentFrame});
    EXPECT_TRUE(Await(gate->UnlockPermanentProfileIcon(9)));
    EXPECT_TRUE(gate->IsProfileIconUnlocked(9));
    EXPECT_FLOAT_EQ(gate->GetOwnedFrameParameterTotal(EFrameParameter::None), 0);
}

TEST_F(ProfileUnlocksTest, LevelItemsAreMarkedOnTheStepThatCrossesTheirLevel) {
    server->newAccount = true;
    Start();
    ReachLevel(9);
    EXPECT_EQ(Mark(ContentUnlockManager::FrameFirstUnlockKey(kLevel10Frame)), 0);
    EXPECT_FALSE(gate->IsProfileFrameUnlocked(kLevel10Frame));
    ReachLevel(10);
    EXPECT_EQ(Mark(ContentUnlockManager::FrameFirstUnlockKey(kLevel10Frame)), 1);
    EXPECT_EQ(Mark(ContentUnlockManager::IconFirstUnlockKey(kLevel10Icon)), 1);
    EXPECT_TRUE(gate->IsProfileFrameUnlocked(kLevel10Frame));
    EXPECT_FLOAT_EQ(gate->GetOwnedFrameParameterTotal(EFrameParameter::ATK), 1);
    device_->Settings().SetInt(ContentUnlockManager::FrameFirstUnlockKey(kLevel10Frame), 2);
    ReachLevel(11);
    EXPECT_EQ(Mark(ContentUnlockManager::FrameFirstUnlockKey(kLevel10Frame)), 2);
    // The level-only list counts level rules and nothing else.
    const auto icons = gate->GetUnlockedProfileIcons();
    EXPECT_TRUE(std::ranges::find(icons, kLevel10Icon) != icons.end());
    EXPECT_FALSE(gate->IsHordeTierIconUnlocked("None"));
    EXPECT_FALSE(gate->IsHordeTierIconUnlocked(""));
    EXPECT_FALSE(gate->IsHordeTierIconUnlocked("Gold"));
}

TEST_F(ProfileUnlocksTest, AnExpiredTimedFrameGoesAndTakesOffOnlyAFrameNoLongerOwned) {
    const int64_t past = PackDate(engine::DateTime::SystemUtcNow().AddDays(-1));
    const int64_t future = PackDate(engine::DateTime::SystemUtcNow().AddDays(5));
    // Equipped: the level-10 frame, owned by rule; one timed frame has run out.
    server->SetDocument("currency", R"({"gold":10})");
    server->SetDocument("player", R"({"level":12})");
    server->SetDocument("progress", fmt::format(R"({{"equippedFrameIndex":{},"timedProfileFrames":[
        {{"frameIndex":3,"unlockTime":0,"expirationTime":{}}},{{"frameIndex":5,"unlockTime":0,"expirationTime":{}}}]}})",
                                                kLevel10Frame, past, future));
    Start();
    Frames(2);
    ASSERT_EQ(Progress()->timedProfileFrames.size(), 1u);
    EXPECT_EQ(Progress()->equippedFrameIndex, kLevel10Frame);
    EXPECT_FALSE(gate->IsProfileFrameUnlocked(kTimedFrame));
    EXPECT_EQ(gate->GetAllTimedProfileFrames().size(), 1u);

    // The same expiry with the expired frame itself equipped takes it off.
    Progress()->timedProfileFrames.push_back({kTimedFrame, 0, past});
    Progress()->equippedFrameIndex = kTimedFrame;
    profile->EquippedFrameIndex = kTimedFrame;
    RunUntilDone(gate->CleanupExpiredTimedFramesAsync());
    EXPECT_EQ(Progress()->equippedFrameIndex, 0);
    EXPECT_EQ(profile->EquippedFrameIndex, 0);
}

TEST_F(ProfileUnlocksTest, TheSaveOfEverythingKeepsTheProfileGrants) {
    server->newAccount = true;
    Start();
    EXPECT_TRUE(Await(gate->UnlockPermanentProfileFrame(kPermanentFrame)));
    EXPECT_TRUE(Await(gate->UnlockPermanentProfileIcon(9)));
    EXPECT_TRUE(Await(gate->UnlockTimedProfileFrame(kTimedFrame, Now().AddDays(1))));
    ReachLevel(2);
    // The progress record is rebuilt from the gate, the stage ladder and the profile; the grants
    // live nowhere else and must come along.
    root->CreateManager<StageUnlockManager>(300, false);
    auto gathered = Await(saves->CollectAllGameDataAsync());
    ASSERT_TRUE(gathered.Contains(ESaveDataType::Progress));
    auto rebuilt = gathered[ESaveDataType::Progress].As<ProgressSaveDataType>();
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, Progress());
    EXPECT_EQ(rebuilt->permanentProfileFrames, std::vector<int32_t>{kPermanentFrame});
    EXPECT_EQ(rebuilt->permanentProfileIcons, std::vector<int32_t>{9});
    EXPECT_EQ(rebuilt->timedProfileFrames.size(), 1u);
    EXPECT_EQ(rebuilt->unlockedFeatures, gate->GetUnlockDataForSave());
}

// The gate listens to the skin services from its start, so a skin unlock raises the badges of the
// items it opens; a rank-up swaps the owned row, and the frame that names the first row stays owned.
TEST_F(ProfileUnlocksTest, AHeroSkinsFrameIsBadgedAtTheUnlockAndStaysThroughItsRankUps) {
    server->newAccount = true;
    auto* skins = root->CreateManager<SkinManager>(333, false);
    root->CreateManager<UnitSkinManager>(334, false);
    Start();
    RunUntilDone(skins->InitializeAsync());
    EXPECT_FALSE(gate->IsProfileFrameUnlocked(kHeroSkinFrame));

    wallet->SetCurrency(ECurrencyType::marine_mythic_a, 1);
    ASSERT_TRUE(Await(skins->UnlockSkinAsync(kFrameSkinRow)));
    EXPECT_EQ(Mark(ContentUnlockManager::FrameFirstUnlockKey(kHeroSkinFrame)), 1);
    EXPECT_TRUE(gate->IsProfileFrameUnlocked(kHeroSkinFrame));
    wallet->SetCurrency(ECurrencyType::marine_legendary_a, 1);
    ASSERT_TRUE(Await(skins->UnlockSkinAsync(kIconSkinRow)));
    EXPECT_EQ(Mark(ContentUnlockManager::IconFirstUnlockKey(kHeroSkinIcon)), 1);

    wallet->SetCurrency(ECurrencyType::rankup_marine_mythic, 1);
    ASSERT_TRUE(Await(skins->RankUpSkinAsync(kFrameSkinRow, ECurrencyType::rankup_marine_mythic)));
    ASSERT_FALSE(skins->IsSkinUnlocked(kFrameSkinRow));
    EXPECT_TRUE(gate->IsProfileFrameUnlocked(kHeroSkinFrame));
    EXPECT_FLOAT_EQ(gate->GetOwnedFrameParameterTotal(EFrameParameter::finalATK), 2);
    EXPECT_TRUE(gate->IsProfileIconUnlocked(kHeroSkinIcon));
}

// The profile popup's tabs are lit while one of their items waits to be looked at.
TEST_F(ProfileUnlocksTest, TheTabsOfTheProfilePopupFollowTheirItems) {
    server->newAccount = true;
    auto* dots = root->CreateManager<RedDotManager>(355, false);
    Start();
    ReachLevel(10);
    dots->CheckInitialStates();
    EXPECT_TRUE(dots->IsRedDotActive(fmt::format("Lobby.Profile.Icon_{}", kLevel10Icon)));
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Profile.IconTab"));
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Profile.FrameTab"));

    // The popup marks each icon seen and checks it again; the tab goes dark with the last.
    for (const auto& icon : gate->GetProfileIconData()->GetAllIcons()) {
        const std::string key = ContentUnlockManager::IconFirstUnlockKey(icon.iconIndex);
        if (Mark(key) != 1) continue;
        EXPECT_TRUE(dots->IsRedDotActive("Lobby.Profile.IconTab")) << icon.iconIndex;
        device_->Settings().SetInt(key, 2);
        dots->CheckProfileIconFirstUnlock(icon.iconIndex);
    }
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.Profile.IconTab"));
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Profile.FrameTab"));
}

}  // namespace
}  // namespace cb::testing
