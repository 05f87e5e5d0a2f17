// How game events become daily quest conditions.
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_types.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/events/event_manager.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/treasure/treasure_box_manager.h"
#include "player/currency/currency_type.h"

namespace cb {

namespace {

using Condition = EDailyQuestCondition;
using E = GameEventType;

// The id ranges touch without overlapping: 2000 to 2999 is normal, 3000 to 3999 elite, 4000 to
// 4999 horde and 5000 to 5999 lucky.
constexpr int32_t kNormalStageBase = 2000, kEliteStageBase = 3000, kHordeStageBase = 4000,
                  kLuckyStageBase = 5000, kStageRangeSize = 1000;

// Half-open, so that 3000 belongs to the elite range and not also to the normal one.
bool InRange(int32_t id, int32_t base) { return id >= base && id < base + kStageRangeSize; }

}  // namespace

// One table for subscribing and unsubscribing, so that Cleanup removes exactly what was added.
template <bool Add>
void DailyQuestManager::ForEachListener() {
    using M = DailyQuestManager;
    M* self = this;
    // T is deduced from the handler's parameter, so the payload type is not repeated in the list
    // below. The if constexpr keeps just the Subscribe or the Unsubscribe branch in each
    // instantiation, so one list serves both directions.
    auto typed = [self]<typename T>(E key, void (M::*method)(const T&)) {
        if constexpr (Add)
            EventManager::Subscribe<T>(key, self, method);
        else
            EventManager::Unsubscribe<T>(key, self, method);
    };
    auto bare = [self](E key, void (M::*method)()) {
        if constexpr (Add)
            EventManager::Subscribe(key, self, method);
        else
            EventManager::Unsubscribe(key, self, method);
    };
    // A new listener needs one line here and is then both added and removed. The choice of typed
    // or bare must follow the handler's signature, or the call does not compile.
    typed(E::CurrencyChanged, &M::OnCurrencyChanged);
    typed(E::EnemyDied, &M::OnEnemyDied);
    bare(E::WaveCompleted, &M::OnWaveCompleted);
    typed(E::StageStarted, &M::OnStageStarted);
    typed(E::StageCompleted, &M::OnStageCompleted);
    typed(E::PlayerLevelChanged, &M::OnPlayerLevelChanged);
    typed(E::UnitUpgradeCompleted, &M::OnUnitUpgradeCompleted);
    typed(E::HeroUpgradeCompleted, &M::OnHeroUpgradeCompleted);
    bare(E::EquipmentRefinementCompleted, &M::OnEquipmentRefinementCompleted);
    bare(E::BunkerUpgradeCompleted, &M::OnBunkerUpgradeCompleted);
    typed(E::TreasureBoxRewardClaimed, &M::OnTreasureBoxRewardClaimed);
    typed(E::PatrolRewardClaimed, &M::OnPatrolRewardClaimed);
    bare(E::ChipObtainedEpicOrHigher, &M::OnChipObtainedEpicOrHigher);
    typed(E::AdWatched, &M::OnAdWatched);
    bare(E::SupplyStaminaClaimed, &M::OnSupplyStaminaClaimed);
    bare(E::DoubleRewardClaimed, &M::OnDoubleRewardClaimed);
    typed(E::SurviveMinutes, &M::OnSurviveMinutes);
    typed(E::GameOver, &M::OnGameOver);
}

void DailyQuestManager::SubscribeListeners() { ForEachListener<true>(); }
void DailyQuestManager::UnsubscribeListeners() { ForEachListener<false>(); }

// Splits one signed change into earn and spend conditions, which take a positive amount: gold -30
// reports SpendGold 30, gold 50 reports EarnGold 50. Stamina counts when spent and EXP when
// gained; their opposite changes are dropped.
void DailyQuestManager::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    const int32_t change = data.ChangeAmount;
    if (change == 0) return;
    // Negating INT32_MIN would overflow, so that one value is clamped to INT32_MAX.
    const int32_t amount = change < 0 ? (change == INT32_MIN ? INT32_MAX : -change) : change;
    switch (data.CurrencyType) {
        case ECurrencyType::Stamina:
            if (change < 0) UpdateQuestProgress(Condition::ConsumeStamina, amount);
            break;
        case ECurrencyType::Gold:
            UpdateQuestProgress(change > 0 ? Condition::EarnGold : Condition::SpendGold, amount);
            break;
        case ECurrencyType::Gem:
            UpdateQuestProgress(change > 0 ? Condition::EarnGem : Condition::SpendGem, amount);
            break;
        case ECurrencyType::EXP:
            if (change > 0) UpdateQuestProgress(Condition::EarnExp, amount);
            break;
        default:
            break;
    }
}

// A death feeds a single condition: a boss adds to KillBosses and not to KillEnemies as well. A
// death without a controller or enemy data cannot be sorted and is skipped.
void DailyQuestManager::OnEnemyDied(const EnemyEventData& data) {
    if (!data.EnemyController || !data.EnemyController->EnemyData) return;
    switch (data.EnemyController->EnemyData->enemyType) {
        case EEnemyType::Elite:
            UpdateQuestProgress(Condition::KillElites, 1);
            break;
        case EEnemyType::Boss:
            UpdateQuestProgress(Condition::KillBosses, 1);
            break;
        default:
            UpdateQuestProgress(Condition::KillEnemies, 1);
            break;
    }
}

void DailyQuestManager::OnWaveCompleted() { UpdateQuestProgress(Condition::CompleteWaves, 1); }

// Counts the attempt at the start, whatever the outcome of the stage. Id 4012 falls in the horde
// range and reports ChallengeSwarmStage; ids outside 2000 to 5999 report nothing.
void DailyQuestManager::OnStageStarted(const StageEventData& data) {
    if (!data.StageData) return;
    const int32_t id = data.StageData->stageID;
    if (InRange(id, kNormalStageBase))
        UpdateQuestProgress(Condition::ChallengeNormalStage, 1);
    else if (InRange(id, kEliteStageBase))
        UpdateQuestProgress(Condition::ChallengeEliteStage, 1);
    else if (InRange(id, kHordeStageBase))
        UpdateQuestProgress(Condition::ChallengeSwarmStage, 1);
    else if (InRange(id, kLuckyStageBase))
        UpdateQuestProgress(Condition::ChallengeLuckyStage, 1);
}

void DailyQuestManager::OnStageCompleted(const StageEventData& data) {
    if (!data.StageData) return;
    const int32_t id = data.StageData->stageID;
    UpdateQuestProgress(Condition::CompleteStages, 1);
    // The attempt was reported with 1 in OnStageStarted; the amount passed here is 0.
    if (InRange(id, kEliteStageBase))
        UpdateQuestProgress(Condition::ChallengeEliteStage, 0);
    else if (InRange(id, kLuckyStageBase))
        UpdateQuestProgress(Condition::ChallengeLuckyStage, 0);
    auto statistics = Managers::Find<GameStatisticsManager>();
    // Without a statistics manager no perfect clear is reported.
    if (statistics && statistics->IsPerfectClear()) UpdateQuestProgress(Condition::PerfectClear, 1);
    // Started after the updates above so that it can include them, and not awaited. Of these
    // handlers, this one and OnGameOver start a save themselves.
    SavePendingChangesAsync().Forget();
}

void DailyQuestManager::OnPlayerLevelChanged(const PlayerLevelChangedData& data) {
    // One event can span several levels: going from 4 to 7 reports 3. A drop or an unchanged level
    // reports nothing.
    const int32_t gained = data.NewLevel - data.OldLevel;
    if (gained > 0) UpdateQuestProgress(Condition::PlayerLevelUp, gained);
}

void DailyQuestManager::OnUnitUpgradeCompleted(const UnitUpgradeCompletedEventData&) {
    UpdateQuestProgress(Condition::UnitUpgrade, 1);
}
void DailyQuestManager::OnHeroUpgradeCompleted(const HeroUpgradeEventData&) {
    UpdateQuestProgress(Condition::HeroUpgrade, 1);
}
void DailyQuestManager::OnEquipmentRefinementCompleted() {
    UpdateQuestProgress(Condition::RefineEquipment, 1);
}
void DailyQuestManager::OnBunkerUpgradeCompleted() { UpdateQuestProgress(Condition::BunkerUpgrade, 1); }
void DailyQuestManager::OnTreasureBoxRewardClaimed(const TreasureBoxRewardClaimedEventData&) {
    UpdateQuestProgress(Condition::ClaimTreasureBox, 1);
}
void DailyQuestManager::OnPatrolRewardClaimed(const PatrolRewardEventData& data) {
    // Patrols of other types do not count. The event's Count is passed on, so one event can add
    // more than 1.
    if (data.PatrolType == EPatrolType::Fast) UpdateQuestProgress(Condition::QuickPatrol, data.Count);
}
void DailyQuestManager::OnChipObtainedEpicOrHigher() { UpdateQuestProgress(Condition::ObtainEpicChip, 1); }
void DailyQuestManager::OnAdWatched(const AdWatchedEventData& data) {
    if (data.IsSuccessful) UpdateQuestProgress(Condition::WatchAds, 1);
}
void DailyQuestManager::OnSupplyStaminaClaimed() { UpdateQuestProgress(Condition::ClaimSupplyStamina, 1); }
void DailyQuestManager::OnDoubleRewardClaimed() { UpdateQuestProgress(Condition::ClaimDoubleReward, 1); }
void DailyQuestManager::OnSurviveMinutes(const SurviveMinutesEventData& data) {
    // Passes on the event's minutes as the amount instead of a fixed 1.
    UpdateQuestProgress(Condition::SurviveMinutes, data.MinutesSurvived);
}
// Reports no condition of its own; the event just starts a save of the progress still pending.
void DailyQuestManager::OnGameOver(const GameOverEventData&) { SavePendingChangesAsync().Forget(); }

}  // namespace cb
