// Level-ups and kills become one queue of offers, shown one at a time, never over the pause screen
// or the result; a stage start replaces the queue; special modes and chips add their own picks.
#include <gtest/gtest.h>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/effects/effect_instance.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "cards_fixture.h"

namespace cb {
namespace {

using testing::CardsTest;

class CardQueueTest : public CardsTest {
protected:
    CardQueueTest() {
        RunStage(2010);
        field_.Place(0, EUnitType::Marine);
    }
    void LevelUp(int32_t level, ESnakeBodyType body) {
        LevelUpEventData data;
        data.NewLevel = level;
        data.SnakeBodyType = body;
        EventManager::Dispatch(GameEventType::LevelUp, data);
    }
    // The player takes the first card and the screen goes.
    void Pick() {
        Cards().SelectCard(0).Forget();
        field_.screenOpen = false;
    }
};

TEST_F(CardQueueTest, SeveralLevelUpsGiveTheirOffersOneAfterAnother) {
    for (int32_t level = 2; level <= 4; ++level) LevelUp(level, ESnakeBodyType::Chest);
    Frames(30);
    EXPECT_EQ(field_.offersShown, 1);
    EXPECT_EQ(field_.offers.back().ChoiceCount, 3);
    EXPECT_FALSE(field_.offers.back().IsEliteSelection);
    for (int shown = 2; shown <= 3; ++shown) {
        Pick();
        Frames(3);
        EXPECT_EQ(field_.offersShown, shown - 1) << "100 ms of quiet between offers";
        Frames(30);
        EXPECT_EQ(field_.offersShown, shown);
    }
    Pick();
    Frames(30);
    EXPECT_FALSE(Cards().HasPendingCardSelectionQueue());
    EXPECT_FALSE(Cards().IsCardSelectionActive);
    for (const CardChoicesEventData& offer : field_.offers)
        EXPECT_GE(Cards().GetCardAcquiredCount(offer.Choices.front()->cardID), 1);
}

TEST_F(CardQueueTest, AKillLevelUpGivesAFaceDownEliteOffer) {
    LevelUp(2, ESnakeBodyType::Normal);
    Frames(30);
    ASSERT_EQ(field_.offersShown, 1);
    const CardChoicesEventData& offer = field_.offers.back();
    EXPECT_TRUE(offer.IsEliteSelection);
    EXPECT_TRUE(offer.Choices.empty());
    ASSERT_NE(offer.EliteSettings, nullptr);
    EXPECT_EQ(offer.ChoiceCount, offer.EliteSettings->cardChoiceCount);
    const CardDataSO* turned = Cards().SelectEliteCardAtSelection(0);
    ASSERT_NE(turned, nullptr);
    EXPECT_NE(turned->cardType, ECardType::Spawn) << "face-down offers hold no unit";
    Cards().ApplyEliteCardEffect(turned).Forget();
    Cards().NotifyCardSelectionComplete();
    EXPECT_FALSE(Cards().IsCardSelectionActive);
}

TEST_F(CardQueueTest, NoOfferOverThePauseOrTheResult) {
    field_.paused = true;
    LevelUp(2, ESnakeBodyType::Chest);
    Frames(60);
    EXPECT_EQ(field_.offersShown, 0);
    field_.paused = false;
    Frames(30);
    EXPECT_EQ(field_.offersShown, 1);
    Pick();
    field_.battleEnded = true;
    LevelUp(3, ESnakeBodyType::Chest);
    Frames(60);
    EXPECT_EQ(field_.offersShown, 1);
    EXPECT_FALSE(Cards().HasPendingCardSelectionQueue());
}

// A chest and a roulette chest killed in one frame: the roulette's slot machine opens at once, while
// the chest's offer is already on its way; the offer waits until the slot machine has closed.
TEST_F(CardQueueTest, AnOfferWaitsForARouletteChestOpenedWhileItCame) {
    LevelUp(2, ESnakeBodyType::Chest);
    field_.slotMachineOpen = true;
    Frames(60);
    EXPECT_EQ(field_.offersShown, 0);
    field_.slotMachineOpen = false;
    Frames(30);
    EXPECT_EQ(field_.offersShown, 1);
}

// The reset cancels the running queue and the stage start queues in the same call: the old run,
// ending a frame later, must not clear the new run's flag, or two runs would show two offers.
TEST_F(CardQueueTest, AStageStartReplacesTheQueueWithOneRun) {
    LevelUp(2, ESnakeBodyType::Chest);
    Frames(30);
    ASSERT_EQ(field_.offersShown, 1);
    RunStage(3005);  // an elite stage opens with two picks
    StartStage();
    EXPECT_FALSE(Cards().IsCardSelectionActive);
    field_.screenOpen = false;
    Frames(30);
    EXPECT_EQ(field_.offersShown, 2);
    LevelUp(2, ESnakeBodyType::Chest);
    Frames(30);
    EXPECT_EQ(field_.offersShown, 2) << "the new request waits behind the open offer";
    for (int shown = 3; shown <= 4; ++shown) {
        Pick();
        Frames(30);
        EXPECT_EQ(field_.offersShown, shown);
    }
}

// The Ark stops the battle for its stage-start picks; when none can be offered the queue itself
// must resume it, since no card screen will.
TEST_F(CardQueueTest, TheArkResumesWhenItsStartPicksFindNoCard) {
    ASSERT_TRUE(Cards().LoadCardTableFromBalanceText(R"({"datas":[]})"));
    SetMode(GameModeType::Ark);
    field_.arkSelections = 2;
    StartStage();
    EXPECT_EQ(engine::Time::Scale(), 0);
    EXPECT_GE(FramesUntil([] { return engine::Time::Scale() > 0; }, 120), 0);
    EXPECT_EQ(field_.offersShown, 0);
}

// A stage start that cuts the Ark's start picks short takes their resume with it: a later queue
// that ends empty must not restart a battle that something else has stopped.
TEST_F(CardQueueTest, AStageStartForgetsTheArksResume) {
    ASSERT_TRUE(Cards().LoadCardTableFromBalanceText(R"({"datas":[]})"));
    SetMode(GameModeType::Ark);
    field_.arkSelections = 2;
    StartStage();
    SetMode(GameModeType::Standard);
    StartStage();
    Frames(30);
    engine::Time::SetScale(0);
    Cards().EnqueueCardSelectionRequest(2, false);
    Frames(60);
    EXPECT_FALSE(Cards().HasPendingCardSelectionQueue());
    EXPECT_EQ(engine::Time::Scale(), 0);
}

TEST_F(CardQueueTest, APunchKingPickThatFindsNoScreenIsOwedNotLost) {
    SetMode(GameModeType::PunchKing);
    field_.screenOpens = false;
    Cards().TriggerPunchKingCardSelection();
    EXPECT_FALSE(Cards().IsCardSelectionActive);
    EXPECT_TRUE(Cards().CurrentChoices.empty());
    EXPECT_EQ(Cards().PendingPunchKingCardSelectionCount(), 1);
    field_.screenOpens = true;
    Cards().NotifyCardSelectionComplete();
    EXPECT_EQ(Cards().PendingPunchKingCardSelectionCount(), 0);
    EXPECT_EQ(field_.offersShown, 1);
    EXPECT_TRUE(Cards().IsCardSelectionActive);
}

// A target's marker can give way at its kind's cap, and its object then mark the next wave's
// target: the first target's death must leave that marker playing, and the second's stop it.
TEST_F(CardQueueTest, ATargetsDeathLeavesTheMarkerThatTookItsObjectAgain) {
    SetMode(GameModeType::PunchKing);
    Managers::Instance()->CreateManager<ObjectPoolManager>(195, true);
    EffectManager* effects = Managers::Instance()->CreateManager<EffectManager>(235, true);
    Frames(3);
    ASSERT_TRUE(effects && effects->IsReady());
    WaveDataSO wave;
    wave.enemyCounts = {1};
    // The wave's one enemy spawns and is marked.
    auto spawnTarget = [&](int32_t waveIndex) {
        Stages().CurrentWaveIndex = waveIndex;
        Stages().CurrentWaveData = &wave;
        EnemyEventData data;
        data.EnemyController = engine::Ref<BaseEnemyController>(
            engine::Node::Create("Target")->AddComponent<BaseEnemyController>());
        Cards().OnEnemySpawnedForPunchKing(data);
        Frames(2);
        return data;
    };
    EnemyEventData first = spawnTarget(0);
    ASSERT_EQ(Cards().PunchKingWaveTargets().size(), 1u);
    const engine::Ref<EffectInstance> marker =
        Cards().PunchKingWaveTargets()[0]->TargetEffectInstance.instance;
    ASSERT_TRUE(marker && marker->IsPlaying());

    const EffectDataSO* row = effects->FindRow(EEffectType::VFX_LuckyEnemy_Shiny);
    ASSERT_NE(row, nullptr);
    for (int i = 0; i < row->poolMaxSize; ++i)
        effects->PlayEffectAsync(EEffectType::VFX_LuckyEnemy_Shiny, {0, 0}).Forget();
    Frames(2);
    ASSERT_FALSE(marker->IsPlaying());  // the oldest play gave way

    EnemyEventData secondTarget = spawnTarget(1);
    ASSERT_EQ(Cards().PunchKingWaveTargets().size(), 2u);
    const KeptEffect& second = Cards().PunchKingWaveTargets()[1]->TargetEffectInstance;
    ASSERT_EQ(second.instance.Get(), marker.Get());
    ASSERT_TRUE(second.IsPlaying());

    Cards().OnEnemyDiedForPunchKing(first);
    Frames(2);
    EXPECT_TRUE(Cards().PunchKingWaveTargets()[0]->HasTriggeredSelection);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_TRUE(marker->IsPlaying());

    Cards().OnEnemyDiedForPunchKing(secondTarget);
    Frames(2);
    EXPECT_FALSE(marker->IsPlaying());
}

// Two spawn cards placed at once would both be given the first free slot.
TEST_F(CardQueueTest, ChipSpawnCardsArePlacedOneAfterAnother) {
    field_.chips = {{573, 202001.0f}, {573, 203001.0f}};
    field_.holdSpawns = true;
    StartStage();
    Frames(2);
    ASSERT_EQ(field_.pendingSpawns.size(), 1u);
    field_.FinishSpawn();
    Frames(2);
    ASSERT_EQ(field_.pendingSpawns.size(), 1u);
    field_.FinishSpawn();
    Frames(2);
    EXPECT_EQ(field_.maxPendingSpawns, 1);
    EXPECT_EQ(field_.UnitSlotIndex(EUnitType::Turret), 1);
    EXPECT_EQ(field_.UnitSlotIndex(EUnitType::Archon), 2);
}

// A unit placed before the stage starts gets its skin card then; the stage-start reset must not
// give it the card a second time.
TEST_F(CardQueueTest, ASkinCardReachesItsUnitOnce) {
    field_.skinCards = std::vector<CardLinks::SkinSkillCard>{{EUnitType::Turret, 202112}};
    field_.Place(4, EUnitType::Turret);
    Cards().ProcessSkinSkillCardForUnit(field_.Unit(4));
    StartStage();
    const auto applied = std::count_if(field_.applied.begin(), field_.applied.end(),
                                       [](const auto& a) { return a.cardId == 202112; });
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(Cards().IsCardAcquired(202112));
    EXPECT_EQ(Cards().GetCardAcquiredCount(202112), 1);
    EXPECT_EQ(Cards().GetUnitSelectionCount(EUnitType::Turret), 1);
}

TEST_F(CardQueueTest, EachBattleAllowsOneRefreshAndChipsAddWholeOnes) {
    EXPECT_FALSE(Cards().CanUseRefreshThisGame()) << "no battle yet";
    EXPECT_EQ(Cards().GetRemainingRefreshCount(), 1);
    StartStage();
    EXPECT_TRUE(Cards().CanUseRefreshThisGame());
    Cards().MarkRefreshUsed();
    EXPECT_FALSE(Cards().CanUseRefreshThisGame());
    EXPECT_EQ(Cards().GetRemainingRefreshCount(), 0);
    StartStage();
    EXPECT_EQ(Cards().GetRemainingRefreshCount(), 1);
    field_.chips = {{571, 1.5f}};
    EXPECT_EQ(Cards().GetMaxRefreshCount(), 2);
}

TEST_F(CardQueueTest, EliteSettingsFollowTheLevel) {
    const EliteRewardDataSO* early = Cards().GetEliteRewardSettings(7);
    const EliteRewardDataSO* mid = Cards().GetEliteRewardSettings(8);
    ASSERT_TRUE(early && mid);
    EXPECT_LE(early->minLevel, 7);
    EXPECT_GE(early->maxLevel, 7);
    EXPECT_NE(early, mid);
    EXPECT_EQ(Cards().GetEliteRewardSettings(50), Cards().GetEliteRewardSettings(1))
        << "the first active row";
}

TEST_F(CardQueueTest, ABatchStaysWithinWhatUnitsMayStillTake) {
    field_.Place(4, EUnitType::Turret);
    field_.slots.erase(0);
    for (int pick = 1; pick <= 10; ++pick) Take(pick % 4 == 0 ? 202311 + pick / 4 - 1 : 202111);
    std::vector<const CardDataSO*> batch = Cards().GetBatchGrantCards(5);
    EXPECT_LE(batch.size(), 2u);
    ASSERT_FALSE(batch.empty());
    // Eleven cards make the promotion due: a batch of two holds it.
    EXPECT_TRUE(
        std::any_of(batch.begin(), batch.end(), [](const CardDataSO* c) { return c->cardID == 202313; }));
}

}  // namespace
}  // namespace cb
