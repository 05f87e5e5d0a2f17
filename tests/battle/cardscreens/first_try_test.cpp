// The first elite try of a stage is remembered in the player's saved progress: in the record as it
// stands when it is written, also when that record arrives only after the offer opened, and never
// in an empty stand-in that would replace the stored one.
#include <algorithm>

#include "battle/cardscreens/card_screens_fixture.h"
#include "engine/records/json.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/scheduler.h"
#include "player/save/progress_records.h"
#include "player/save/save_data_manager.h"

namespace cb::testing {
namespace {

// The stored documents come when the test lets them.
class HeldSaveServer : public SaveServerLink {
public:
    engine::CompletionSource<ServerReply<std::vector<GameDataItem>>> load;
    int uploads = 0;

    bool Exists() const override { return true; }
    bool IsLoggedIn() const override { return true; }
    bool IsNewAccount() const override { return false; }
    std::string CurrentGamerId() const override { return "gamer-1"; }
    engine::Task<ServerReply<>> SaveAll(engine::Json) override {
        ++uploads;
        return engine::Task<ServerReply<>>::FromResult(ServerReply<>(ServerResponse<>()));
    }
    engine::Task<ServerReply<std::vector<GameDataItem>>> LoadAll() override { return load.GetTask(); }
    engine::Task<> WaitForNetwork() override { return engine::Task<>::Completed(); }

    // A stored account whose progress holds `progress` (a JSON object's text).
    void Deliver(const std::string& progress) {
        ServerResponse<std::vector<GameDataItem>> reply;
        reply.data = std::vector<GameDataItem>{{"currency", engine::Json::Parse(R"({"gold":500})")},
                                               {"player", engine::Json::Parse(R"({"totalGamePlayCount":3})")},
                                               {"progress", engine::Json::Parse(progress)}};
        load.TrySetResult(ServerReply<std::vector<GameDataItem>>(reply));
    }
};

class FirstTryTest : public CardScreensTest {
protected:
    FirstTryTest() {
        // As in a driven run, a task step waits for the load's decoding on the worker thread.
        engine::Scheduler::SetDeterministic(true);
        saves_ = Managers::Instance()->CreateManager<SaveDataManager>(290, false);
        saves_->SetServerLink(server_);
        saves_->InitializeAsync().Forget();
        Frames(1);
    }

    std::shared_ptr<ProgressSaveDataType> Progress() {
        return saves_->CachedRecord(ESaveDataType::Progress).As<ProgressSaveDataType>();
    }
    static bool Lists(const ProgressSaveDataType& record, int stage) {
        const auto& stages = record.eliteCardFirstTryBonusAppliedStages;
        return std::find(stages.begin(), stages.end(), stage) != stages.end();
    }
    // A three-card elite offer on the stage, whose chances never win by themselves.
    void OpenEliteOffer(int32_t stage) {
        Battle(stage, {{2, EUnitType::Marine}, {0, EUnitType::Archon}});
        never_ = *Cards().GetEliteRewardSettings(1);
        never_.bonusSelectionChance = 0;
        never_.allCardsChance = 0;
        never_.adSelectionPerStage = 0;
        CardChoicesEventData offer;
        offer.IsEliteSelection = true;
        offer.ChoiceCount = 3;
        offer.EliteSettings = &never_;
        Cards().IsCardSelectionActive = true;
        UIManager::Find()->Show<CardSelectionUI>({offer});
        ASSERT_TRUE(WaitForPick());
    }
    // Taps the first card; true when the bonus pick was won: the offer then waits for a second
    // card, where otherwise the claim button comes with advert cards.
    bool FirstPickWinsTheBonus() {
        Tap(3);
        EXPECT_GE(FramesUntil([this] { return Widget(3).IsRevealed() && !Screen()->IsTouchBlocked(); }), 0);
        Frames(5);
        return Screen() && !Screen()->_claimButtonPanel->ActiveSelf();
    }

    std::shared_ptr<HeldSaveServer> server_ = std::make_shared<HeldSaveServer>();
    SaveDataManager* saves_ = nullptr;
    EliteRewardDataSO never_;
};

constexpr const char* kStoredProgress =
    R"({"clearedStages":[2001,2002],"unlockedNormalStages":[2001,2002,2003],"unlockedFeatures":[4,7]})";

TEST_F(FirstTryTest, AProgressRecordThatArrivesAfterTheOfferOpenedGetsTheFirstTryBesideWhatItHolds) {
    OpenEliteOffer(2003);
    ASSERT_EQ(Progress(), nullptr) << "the stored documents have not come yet";
    EXPECT_TRUE(FirstPickWinsTheBonus());
    Frames(10);
    EXPECT_EQ(Progress(), nullptr) << "no stand-in is saved while the record is away";
    EXPECT_FALSE(saves_->IsQueued(ESaveDataType::Progress));

    server_->Deliver(kStoredProgress);
    ASSERT_GE(FramesUntil([this] { return saves_->IsQueued(ESaveDataType::Progress); }, 300), 0);
    std::shared_ptr<ProgressSaveDataType> record = Progress();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(Lists(*record, 2003));
    EXPECT_EQ(record->unlockedNormalStages, (std::vector<int32_t>{2001, 2002, 2003}));
    EXPECT_EQ(record->unlockedFeatures.size(), 2u);
}

TEST_F(FirstTryTest, AStageTheRecordListsTakesTheChancesOnlyAndNothingIsWritten) {
    server_->Deliver(
        R"({"unlockedNormalStages":[2001,2002,2003],"eliteCardFirstTryBonusAppliedStages":[2003]})");
    Frames(5);
    ASSERT_NE(Progress(), nullptr);
    ASSERT_TRUE(Lists(*Progress(), 2003));
    OpenEliteOffer(2003);
    EXPECT_FALSE(FirstPickWinsTheBonus()) << "the pick leaves advert cards and the claim button";
    EXPECT_FALSE(saves_->IsQueued(ESaveDataType::Progress));
}

TEST_F(FirstTryTest, TheFirstTryIsWrittenOnceIntoTheCachedRecord) {
    server_->Deliver(kStoredProgress);
    Frames(5);
    std::shared_ptr<ProgressSaveDataType> held = Progress();
    ASSERT_NE(held, nullptr);
    OpenEliteOffer(2003);
    EXPECT_TRUE(FirstPickWinsTheBonus());
    EXPECT_TRUE(saves_->IsQueued(ESaveDataType::Progress));
    EXPECT_EQ(Progress(), held) << "the save cache's own record, changed in place";
    EXPECT_EQ(std::count(held->eliteCardFirstTryBonusAppliedStages.begin(),
                         held->eliteCardFirstTryBonusAppliedStages.end(), 2003),
              1);
    EXPECT_EQ(held->unlockedFeatures.size(), 2u);
}

}  // namespace
}  // namespace cb::testing
