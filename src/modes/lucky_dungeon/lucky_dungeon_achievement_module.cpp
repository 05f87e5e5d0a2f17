// The lucky dungeon's achievement ladders: the counters, kept from the game's events or read from
// the player's progress, and the claims, one step at a time.
#include "modes/lucky_dungeon/lucky_dungeon_achievement_module.h"

#include <algorithm>

#include "battle/flow/tables/stage_rows.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "meta/equipment/equipment.h"
#include "meta/quests/daily_quest_manager.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"

namespace cb {

using Q = EDailyQuestCondition;

// The ladders that HasAnyClaimableAchievement checks; one left out here would never be reported by
// it. The first two are read from the player's progress, the other three counted from events.
const std::array<EDailyQuestCondition, 5> LuckyDungeonAchievementModule::kConditions = {
    Q::CompleteStages, Q::EliteStageClear, Q::LuckyStageClear, Q::LuckyDungeonEnemySlain,
    Q::LuckyDungeonEquipmentGet};

namespace {
// Both ends count: 5000 and 5999 are lucky stages, 4999 and 6000 are not.
constexpr int32_t kLuckyStageFirst = 5000, kLuckyStageLast = 5999;
}  // namespace

// May be called again: the flag stops a second subscription, which would count each event twice.
// Cleanup has to run before the module goes, since the subscriptions point back to it.
void LuckyDungeonAchievementModule::Initialize() {
    if (_subscribed) return;
    EventManager::Subscribe<StageEventData>(GameEventType::StageCompleted, this,
                                            &LuckyDungeonAchievementModule::OnStageCompleted);
    EventManager::Subscribe<EnemyEventData>(GameEventType::EnemyDied, this,
                                            &LuckyDungeonAchievementModule::OnEnemyDied);
    EventManager::Subscribe<LuckyDungeonEquipmentGetEventData>(
        GameEventType::LuckyDungeonEquipmentGet, this, &LuckyDungeonAchievementModule::OnEquipmentGet);
    _subscribed = true;
}

void LuckyDungeonAchievementModule::Cleanup() {
    if (_subscribed) {
        EventManager::Unsubscribe<StageEventData>(GameEventType::StageCompleted, this,
                                                  &LuckyDungeonAchievementModule::OnStageCompleted);
        EventManager::Unsubscribe<EnemyEventData>(GameEventType::EnemyDied, this,
                                                  &LuckyDungeonAchievementModule::OnEnemyDied);
        EventManager::Unsubscribe<LuckyDungeonEquipmentGetEventData>(
            GameEventType::LuckyDungeonEquipmentGet, this, &LuckyDungeonAchievementModule::OnEquipmentGet);
        _subscribed = false;
    }
    // The cached managers are dropped as well and looked up again at their next use.
    _sceneManager = {};
    _currencyManager = {};
}

// ---------------------------------------------------------------- countable equipment

bool LuckyDungeonAchievementModule::IsAchievementCountableEquipment(const Equipment* item) {
    // Both tests must pass, and the rarity must be above Uncommon: an Uncommon item fails whatever
    // its tier.
    return item && item->tier >= ACHIEVEMENT_EQUIPMENT_MIN_TIER && item->rarity > EquipmentRarity::Uncommon;
}

// A null list counts as 0, and null items in it are passed over.
int32_t LuckyDungeonAchievementModule::CountAchievementEquipment(
    const std::vector<std::shared_ptr<Equipment>>* equipment) {
    if (!equipment) return 0;
    return static_cast<int32_t>(std::count_if(equipment->begin(), equipment->end(), [](const auto& item) {
        return IsAchievementCountableEquipment(item.get());
    }));
}

// ---------------------------------------------------------------- counting

void LuckyDungeonAchievementModule::OnStageCompleted(const StageEventData& data) {
    if (!data.StageData) return;
    const int32_t id = data.StageData->stageID;
    // Other stages do not touch the counter; the CompleteStages and EliteStageClear ladders need
    // no event here, as they are read from the player's progress.
    if (id >= kLuckyStageFirst && id <= kLuckyStageLast) ApplyAchievementProgress(Q::LuckyStageClear, 1);
}

// Kills come many a battle: counted in memory and stored with the record's next save.
void LuckyDungeonAchievementModule::OnEnemyDied(const EnemyEventData& data) {
    if (!data.EnemyController) return;
    if (!_sceneManager) _sceneManager = Managers::Find<SceneManager>();
    // Only kills in the Lucky mode count; with no scene manager the mode is unknown and the kill
    // is left out.
    if (!_sceneManager || _sceneManager->CurrentGameMode != GameModeType::Lucky) return;
    // Nothing is dispatched here either, so listeners to LuckyDungeonAchievementUpdated are not
    // told of single kills.
    ProgressOf(Q::LuckyDungeonEnemySlain).accumulated += 1;
}

void LuckyDungeonAchievementModule::OnEquipmentGet(const LuckyDungeonEquipmentGetEventData& data) {
    if (data.Count > 0) ApplyAchievementProgress(Q::LuckyDungeonEquipmentGet, data.Count);
}

void LuckyDungeonAchievementModule::ApplyAchievementProgress(EDailyQuestCondition condition, int64_t amount) {
    if (amount == 0) return;
    ProgressOf(condition).accumulated += amount;
    if (condition != Q::LuckyDungeonEnemySlain) Persist();
}

void LuckyDungeonAchievementModule::Persist() {
    // Saving the record also stores the kills counted in memory so far; listeners are told
    // afterwards, when the record is up to date.
    _owner.SaveRecord();
    EventManager::Dispatch(GameEventType::LuckyDungeonAchievementUpdated);
}

// Finds the entry or appends one at zero, so it is for writing; reading goes through FindProgress,
// which adds nothing. Use the reference at once, since a later append may move the entries.
LuckyDungeonAchievementProgress& LuckyDungeonAchievementModule::ProgressOf(EDailyQuestCondition condition) {
    auto& progresses = _owner.MutableSaveData().achievementProgresses;
    for (auto& entry : progresses)
        if (entry.conditionType == static_cast<int32_t>(condition)) return entry;
    return progresses.emplace_back(LuckyDungeonAchievementProgress{static_cast<int32_t>(condition), 0, 0});
}

const LuckyDungeonAchievementProgress* LuckyDungeonAchievementModule::FindProgress(
    EDailyQuestCondition condition) const {
    for (const auto& entry : _owner.SaveData().achievementProgresses)
        if (entry.conditionType == static_cast<int32_t>(condition)) return &entry;
    return nullptr;
}

// Number of steps already claimed, which is also the position of the next one; 0 while there is no
// entry.
int32_t LuckyDungeonAchievementModule::CurrentIndex(EDailyQuestCondition condition) const {
    const LuckyDungeonAchievementProgress* entry = FindProgress(condition);
    return entry ? entry->currentIndex : 0;
}

// ---------------------------------------------------------------- reading

// The two stage ladders follow the player's progress and are never stored.
int64_t LuckyDungeonAchievementModule::GetAchievementAccumulated(EDailyQuestCondition condition) const {
    // These two give the highest cleared stage id, not a count, so requiredValue in their steps is
    // compared with a stage id.
    if (condition == Q::CompleteStages || condition == Q::EliteStageClear) {
        auto player = Managers::Find<PlayerDataManager>();
        if (!player) return 0;
        return condition == Q::CompleteStages ? player->GetHighestClearedLuckyStageID()
                                              : player->GetHighestClearedEliteStageID();
    }
    const LuckyDungeonAchievementProgress* entry = FindProgress(condition);
    return entry ? entry->accumulated : 0;
}

const LuckyDungeonAchievementDataData* LuckyDungeonAchievementModule::GetCurrentAchievement(
    EDailyQuestCondition condition) const {
    const LuckyDungeonDataModule* data = _owner.Data();
    return data ? data->GetAchievementAt(static_cast<int32_t>(condition), CurrentIndex(condition)) : nullptr;
}

// The ladder's final step, whatever the player has claimed; null when the data is missing or the
// ladder has no steps.
const LuckyDungeonAchievementDataData* LuckyDungeonAchievementModule::GetLastAchievement(
    EDailyQuestCondition condition) const {
    const LuckyDungeonDataModule* data = _owner.Data();
    if (!data) return nullptr;
    const auto& steps = data->GetAchievementsByCondition(static_cast<int32_t>(condition));
    return steps.empty() ? nullptr : &steps.back();
}

// The counter runs on over the whole ladder and is not reset by a claim. With steps at 10 and 30
// and 35 counted, the first claim moves the index to 1 and the step at 30 is claimable at once.
bool LuckyDungeonAchievementModule::IsAchievementClaimable(EDailyQuestCondition condition) const {
    const LuckyDungeonAchievementDataData* step = GetCurrentAchievement(condition);
    return step && GetAchievementAccumulated(condition) >= step->requiredValue;
}

bool LuckyDungeonAchievementModule::HasAnyClaimableAchievement() const {
    return std::any_of(kConditions.begin(), kConditions.end(),
                       [this](EDailyQuestCondition condition) { return IsAchievementClaimable(condition); });
}

// ---------------------------------------------------------------- claiming

bool LuckyDungeonAchievementModule::ClaimAchievementReward(EDailyQuestCondition condition, int32_t& granted) {
    // Set first, so a refused claim leaves 0 behind. One call grants one step; a caller that wants
    // all the reached steps repeats it until it returns false.
    granted = 0;
    const LuckyDungeonAchievementDataData* step = GetCurrentAchievement(condition);
    if (!step || GetAchievementAccumulated(condition) < step->requiredValue) return false;
    granted = step->rewardAmount;
    if (!_currencyManager) _currencyManager = Managers::Find<CurrencyManager>();
    if (granted > 0 && _currencyManager)
        _currencyManager->ModifyCurrency(ACHIEVEMENT_REWARD_TYPE, granted, false, true);
    // Moving the index is what bars a second claim of the same step. A stage ladder may get its
    // entry only here, at its first claim, because its counter is not stored.
    ProgressOf(condition).currentIndex += 1;
    Persist();
    return true;
}

}  // namespace cb
