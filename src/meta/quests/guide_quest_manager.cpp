/*
 * Runs a chain of guide quests of which one at a time is active: the first, by order, whose reward
 * has not been claimed. Game events reach UpdateQuestProgress as amounts to add or
 * SetQuestProgress as absolute values, and both ignore a condition other than the active quest's.
 * Reaching the target records the quest as completed, but the chain moves on when ClaimQuestReward
 * has paid the reward and stored the claimed id. When a quest becomes active its progress is
 * recomputed from other managers or from lifetime totals where the condition has such a source, so
 * earlier play counts. Changes are saved as whole records, and saving does nothing until the save
 * data has loaded.
 */
#include "meta/quests/guide_quest_manager.h"

#include <algorithm>

#include "battle/flow/tables/stage_rows.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/numeric.h"
#include "engine/values/stable_sort.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/quests/screens/guide_quest_detail_popup_ui.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

namespace {

const ManagerRegistration<GuideQuestManager> kRow("GuideQuestManager");

// The lambda runs during static initialisation for its side effects: the row type and the path
// alias are registered before a manager asks for the rows.
const bool kRegistered = [] {
    RegisterRowAsset<GuideQuestDataSO>("guide quest row");
    ResourceManager::RegisterAlias(std::string(GuideQuestManager::kQuestRowsPath),
                                   "tables/quests/GuideQuestData");
    return true;
}();

using Q = EGuideQuestCondition;

// Every unit whose upgrades advance a unit upgrade quest, so the recomputed count matches the
// count the events gave: the marine is the hero, upgraded apart.
constexpr EUnitType kUpgradedUnits[] = {EUnitType::Archon,  EUnitType::Carrier,  EUnitType::Dragoon,
                                        EUnitType::DrFrost, EUnitType::Marauder, EUnitType::Templer,
                                        EUnitType::Turret,  EUnitType::Vessel,   EUnitType::Ninja,
                                        EUnitType::Thor,    EUnitType::AirMan};

bool Contains(const std::vector<int32_t>& ids, int32_t id) { return std::ranges::find(ids, id) != ids.end(); }

}  // namespace

// ---------------------------------------------------------------- queries

bool GuideQuestManager::IsCurrentQuestCompleted() const {
    // Judged by the numbers, not by _completedQuestIDs, so it holds as soon as the progress
    // reaches the target.
    return _currentActiveQuest && _currentProgress >= _currentActiveQuest->requiredValue;
}

bool GuideQuestManager::CanClaimCurrentQuestReward() const {
    // IsCurrentQuestCompleted is false without an active quest, so the pointer is not followed
    // when it is null.
    return IsCurrentQuestCompleted() && !Contains(_rewardClaimedQuestIDs, _currentActiveQuest->questID);
}

bool GuideQuestManager::IsSaveDataLoaded() const {
    auto saves = GetManager<SaveDataManager>();
    return saves && saves->IsDataLoaded;
}

// ---------------------------------------------------------------- the chain

void GuideQuestManager::LoadGuideQuestData() {
    try {
        auto resources = GetManager<ResourceManager>();
        if (!resources) return;
        auto rows = resources->LoadAllResourcesInFolder<GuideQuestDataSO>(kQuestRowsPath);
        if (rows.empty()) return;
        for (auto& row : rows) {
            if (!row) continue;
            // The shared pointer keeps the row alive; _allGuideQuests and _currentActiveQuest hold
            // plain pointers into these rows.
            _ownedRows.push_back(row);
            _allGuideQuests.push_back(row.get());
        }
        SortChain();
    } catch (const std::exception& error) {
        engine::Log::Warn("the guide quest rows did not load: {}", error.what());
    }
}

void GuideQuestManager::SetGuideQuests(std::vector<GuideQuestDataSO> rows) {
    // Dropped first, because it points into the rows that the next line releases. No quest is
    // active afterwards until a load, a reset or the initialisation picks one.
    _currentActiveQuest = nullptr;
    _ownedRows.clear();
    _allGuideQuests.clear();
    for (GuideQuestDataSO& row : rows) {
        auto owned = std::make_shared<const GuideQuestDataSO>(std::move(row));
        // The address is taken before the pointer is moved away; moving the shared pointer does
        // not move the row itself.
        _allGuideQuests.push_back(owned.get());
        _ownedRows.push_back(std::move(owned));
    }
    SortChain();
}

void GuideQuestManager::SortChain() {
    // Rows with an equal order keep the sequence in which they were loaded.
    engine::StableSort(_allGuideQuests, [](const GuideQuestDataSO* a, const GuideQuestDataSO* b) {
        return a->order < b->order;
    });
}

const GuideQuestDataSO* GuideQuestManager::FirstUnclaimedQuest() const {
    // The place in the chain follows from the claimed ids alone, not from a stored index: with
    // quests 1, 2, 3 and claims 1 and 3 the result is 2. A completed but unclaimed quest is
    // therefore found again after loading.
    for (const GuideQuestDataSO* quest : _allGuideQuests)
        if (!Contains(_rewardClaimedQuestIDs, quest->questID)) return quest;
    return nullptr;
}

void GuideQuestManager::ActivateFirstQuest() { TakeFirstUnclaimedQuest(true); }

// Keeps the progress as loaded before it is recomputed.
void GuideQuestManager::SetCurrentActiveQuest() { TakeFirstUnclaimedQuest(false); }

void GuideQuestManager::TakeFirstUnclaimedQuest(bool fromZero) {
    const GuideQuestDataSO* quest = FirstUnclaimedQuest();
    if (!quest) {
        _currentActiveQuest = nullptr;
        _isAllQuestsCompleted = true;
        return;
    }
    _currentActiveQuest = quest;
    // Without the reset the loaded value stays as the starting point, which matters for conditions
    // that RecalculateCurrentProgress cannot derive.
    if (fromZero) _currentProgress = 0;
    _isAllQuestsCompleted = false;
    RecalculateCurrentProgress();
}

void GuideQuestManager::ActivateNextQuest() {
    if (const GuideQuestDataSO* quest = FirstUnclaimedQuest()) {
        _currentActiveQuest = quest;
        // Cleared before the recomputation, which may leave the value untouched; the finished
        // quest's count would otherwise carry over to the new one.
        _currentProgress = 0;
        // May complete the new quest at once: a level quest for 5 taken by a player at level 7
        // starts at 5 of 5 and can be claimed immediately.
        RecalculateCurrentProgress();
        SaveGuideQuestProgressAsync().Forget();
        return;
    }
    SaveGuideQuestProgressAsync().Forget();
    _currentActiveQuest = nullptr;
    _isAllQuestsCompleted = true;
    // Announces the end of the chain with quest id 0. CompleteCurrentQuest does not send this
    // event; a single quest's completion shows in IsCompleted of the progress event.
    GuideQuestProgressEventData data;
    data.QuestID = 0;
    data.QuestName = "All Clear";
    data.Condition = Q::StageClear;
    data.IsCompleted = true;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::GuideQuestCompleted, data);
}

// ---------------------------------------------------------------- progress

int32_t GuideQuestManager::RecomputedHeroUpgrades() const {
    auto hero = GetManager<HeroUpgradeManager>();
    if (!hero) return 0;
    int32_t total = 0;
    for (const auto& [option, count] : hero->GetProgressForSave().second)
        total = engine::SaturatingAdd(total, count);
    return total;
}

int32_t GuideQuestManager::RecomputedUnitUpgrades() const {
    auto units = GetManager<UnitUpgradeManager>();
    if (!units) return 0;
    int32_t total = 0;
    // A unit at level 1 has no upgrades, so level 4 counts as 3. The lower bound of 0 keeps a unit
    // at level 0 from taking one off the sum.
    for (EUnitType unit : kUpgradedUnits)
        total = engine::SaturatingAdd(total, std::max(0, units->GetUnitLevel(unit) - 1));
    return total;
}

void GuideQuestManager::RecalculateCurrentProgress() {
    if (!_currentActiveQuest) return;
    const GuideQuestDataSO& quest = *_currentActiveQuest;
    // Kept to tell at the end whether this call changed the progress.
    const int32_t before = _currentProgress;
    const int32_t target = quest.requiredValue;
    auto player = GetManager<PlayerDataManager>();
    switch (quest.condition) {
        case Q::StageClear:
        case Q::EliteStageClear: {
            const int32_t base = quest.condition == Q::StageClear ? kNormalStageBase : kEliteStageBase;
            // All or nothing: the quest names one stage, whose id is the base plus the required
            // value. If it is not cleared, the progress stays as it was.
            if (player && player->IsStageCleared(base + target)) _currentProgress = target;
            break;
        }
        case Q::MarineUpgrade:
            // Before the save data has loaded, the upgrade manager's counts may not be the
            // player's yet, and taking them would overwrite the progress being kept.
            if (IsSaveDataLoaded()) _currentProgress = std::min(RecomputedHeroUpgrades(), target);
            break;
        case Q::UnitUpgrade:
            if (IsSaveDataLoaded()) _currentProgress = std::min(RecomputedUnitUpgrades(), target);
            break;
        case Q::PatrolRewardClaim:
            if (IsSaveDataLoaded()) {
                auto patrol = GetManager<PatrolManager>();
                _currentProgress = std::min(patrol ? patrol->TotalPatrolRewardClaimCount : 0, target);
            }
            break;
        case Q::LevelUp:
            if (player) _currentProgress = std::min(player->CurrentLevel, target);
            break;
        case Q::EquipmentEnhance:
            // The total also includes enhancements made while another quest was active: 7 so far
            // against a target of 5 gives 5.
            _currentProgress = std::min(_totalEquipmentEnhanceCount, target);
            break;
        case Q::ChipEquip:
            _currentProgress = std::min(_totalChipEquipCount, target);
            break;
        // Other conditions have no source to recompute from and keep their current progress.
        default:
            break;
    }
    // Sent even when the number did not change, since this also runs when a different quest has
    // become active.
    DispatchProgressUpdated();
    // Completes when this call brought the progress to the target: from 0 with 4 upgrades and a
    // target of 3 it becomes 3 and completes. A loaded 3 of 3 stays unchanged and is not recorded
    // again.
    if (_currentProgress != before && _currentProgress >= target) CompleteCurrentQuest();
}

void GuideQuestManager::UpdateQuestProgress(EGuideQuestCondition condition, int32_t amount) {
    if (!_currentActiveQuest || _currentActiveQuest->condition != condition) return;
    const int32_t target = _currentActiveQuest->requiredValue;
    // Capped at the target, so 4 of 5 plus 3 gives 5. The saturating sum keeps a large amount from
    // overflowing before the cap applies.
    _currentProgress = std::min(engine::SaturatingAdd(_currentProgress, amount), target);
    DispatchProgressUpdated();
    SaveGuideQuestProgressAsync().Forget();
    // The completed id is not yet in the save requested above; CompleteCurrentQuest requests
    // another once it has added it.
    if (_currentProgress >= target) CompleteCurrentQuest();
}

// Takes the value reached so far, not an increase: for stages it is the id of the stage just
// completed, for levels the new level.
void GuideQuestManager::SetQuestProgress(EGuideQuestCondition condition, int32_t currentValue) {
    if (!_currentActiveQuest || _currentActiveQuest->condition != condition) return;
    const int32_t target = _currentActiveQuest->requiredValue;
    bool completed = false;
    switch (condition) {
        case Q::StageClear:
        case Q::EliteStageClear: {
            const int32_t base = condition == Q::StageClear ? kNormalStageBase : kEliteStageBase;
            // Needs the exact stage. With a required value of 5, base + 5 completes the quest,
            // while base + 6 leaves the progress unchanged.
            if (currentValue == engine::SaturatingAdd(target, base)) {
                _currentProgress = target;
                completed = true;
            }
            break;
        }
        case Q::LevelUp:
            // The new level replaces the stored progress: level 12 against a target of 10 is kept
            // as 10 and completes the quest.
            _currentProgress = std::min(currentValue, target);
            completed = currentValue >= target;
            break;
        default:
            _currentProgress = std::min(currentValue, target);
            completed = _currentProgress >= target;
            break;
    }
    if (completed) CompleteCurrentQuest();
    DispatchProgressUpdated();
    SaveGuideQuestProgressAsync().Forget();
}

void GuideQuestManager::CompleteCurrentQuest() {
    // Records the id and saves, nothing more; the quest stays active until its reward is claimed.
    if (!_currentActiveQuest) return;
    // Once: a quest that waits for its claim reaches its target again on every further event.
    if (Contains(_completedQuestIDs, _currentActiveQuest->questID)) return;
    _completedQuestIDs.push_back(_currentActiveQuest->questID);
    SaveGuideQuestProgressAsync().Forget();
}

void GuideQuestManager::DispatchProgressUpdated() const {
    if (!_currentActiveQuest) return;
    GuideQuestProgressEventData data;
    data.QuestID = _currentActiveQuest->questID;
    data.QuestName = _currentActiveQuest->questName;
    data.Condition = _currentActiveQuest->condition;
    data.CurrentProgress = _currentProgress;
    data.RequiredValue = _currentActiveQuest->requiredValue;
    // Derived from the numbers, so it stays true in each further update of a finished quest that
    // waits for its claim.
    data.IsCompleted = _currentProgress >= _currentActiveQuest->requiredValue;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::GuideQuestProgressUpdated, data);
}

// ---------------------------------------------------------------- claiming

void GuideQuestManager::ClaimQuestReward() {
    if (!_currentActiveQuest) return;
    // Kept in a local because ActivateNextQuest replaces the active quest at the end.
    const GuideQuestDataSO* quest = _currentActiveQuest;
    if (_currentProgress < quest->requiredValue) {
        // An unfinished quest is not an error here: the same call then opens its details and
        // grants nothing.
        if (auto ui = UIManager::Find()) ui->Show<GuideQuestDetailPopupUI>({quest, this});
        return;
    }
    auto wallet = GetManager<CurrencyManager>();
    // Payment comes first. If it fails, no id is recorded and the chain does not advance, so the
    // claim can be tried again.
    if (!wallet || !wallet->ModifyCurrency(quest->rewardCurrencyType, quest->rewardAmount, false, true))
        return;
    // The popup just displays what has already been paid, so the claim goes on even if no popup
    // can be shown.
    if (auto ui = UIManager::Find()) {
        if (auto* popup = ui->Show<RewardClaimPopupUI>()) {
            RewardClaimPopupUI::Rewards rewards;
            rewards.InsertOrAssign(quest->rewardCurrencyType, quest->rewardAmount);
            const std::string description =
                LocalizationManager::GetLocalizedText("LocalizationTables", quest->questName) + " " +
                LocalizationManager::GetLocalizedText("guide_quest_reward_description");
            popup->ShowAlreadyClaimedRewards(rewards,
                                             LocalizationManager::GetLocalizedText("guide_quest_completed"),
                                             description, nullptr);
        }
    }
    // Must happen before ActivateNextQuest, which looks for the first unclaimed quest and would
    // otherwise pick this one again.
    if (!Contains(_rewardClaimedQuestIDs, quest->questID)) _rewardClaimedQuestIDs.push_back(quest->questID);
    EventManager::Dispatch(GameEventType::GuideQuestRewardClaimed);
    ActivateNextQuest();
}

// ---------------------------------------------------------------- saving and loading

engine::Task<> GuideQuestManager::SaveGuideQuestProgressAsync() {
    auto saves = GetManager<SaveDataManager>();
    // Before loading has finished, the members may still hold defaults, and writing them would
    // replace the player's stored progress.
    if (!saves || !saves->IsDataLoaded) co_return;
    try {
        // A new record with copies of the lists, so changes made while the save is under way do
        // not alter what is being written.
        auto record = std::make_shared<GuideQuestSaveDataType>();
        record->guideQuestCompletedQuestIDs = _completedQuestIDs;
        record->guideQuestRewardClaimedQuestIDs = _rewardClaimedQuestIDs;
        record->guideQuestCurrentProgress = _currentProgress;
        record->totalChipEquipCount = _totalChipEquipCount;
        record->totalEquipmentEnhanceCount = _totalEquipmentEnhanceCount;
        co_await saves->SaveDataAsync(ESaveDataType::GuideQuest, engine::ShareRecord(record));
    } catch (const engine::TaskCanceled&) {
        // Cancellation must reach the task, so it is passed on; other exceptions end in the next
        // handler. Each later save writes the whole state, not a difference.
        throw;
    } catch (const std::exception&) {
    }
}

void GuideQuestManager::LoadFromSaveData(const std::vector<int32_t>& completedIds,
                                         const std::vector<int32_t>& claimedIds, int32_t progress,
                                         int32_t chipEquipTotal, int32_t enhancementTotal) {
    // The chain loads once, here or at initialisation, whichever comes first: a second load would
    // double the rows.
    if (_allGuideQuests.empty()) LoadGuideQuestData();
    _completedQuestIDs = completedIds;
    _rewardClaimedQuestIDs = claimedIds;
    _currentProgress = progress;
    _totalChipEquipCount = chipEquipTotal;
    _totalEquipmentEnhanceCount = enhancementTotal;
    // Comes last, because choosing the quest reads the claimed ids and recomputing its progress
    // reads the two totals.
    SetCurrentActiveQuest();
}

void GuideQuestManager::LoadFromSaveData(const std::vector<int32_t>& completedIds,
                                         const std::vector<int32_t>& claimedIds, int32_t progress) {
    // For data without lifetime totals; both start at 0.
    LoadFromSaveData(completedIds, claimedIds, progress, 0, 0);
}

void GuideQuestManager::LoadFromSaveData(const std::vector<int32_t>& completedAndClaimedIds,
                                         int32_t progress) {
    // One list serves as both completed and claimed, so the chain continues after those quests and
    // does not offer their rewards again.
    LoadFromSaveData(completedAndClaimedIds, completedAndClaimedIds, progress, 0, 0);
}

void GuideQuestManager::LoadProgress(const std::vector<int32_t>& completedIds, int32_t progress) {
    _completedQuestIDs = completedIds;
    _currentProgress = progress;
    // Leaves the claimed ids and totals as they are. If the rows are not loaded yet, the values
    // are just stored and InitializeAsync picks the quest from them.
    if (!_allGuideQuests.empty()) SetCurrentActiveQuest();
}

GuideQuestManager::SaveData GuideQuestManager::GetSaveData() const {
    return {_completedQuestIDs, _rewardClaimedQuestIDs, _currentProgress, _totalChipEquipCount,
            _totalEquipmentEnhanceCount};
}

void GuideQuestManager::ResetToDefaultValues() {
    _currentProgress = 0;
    _totalChipEquipCount = 0;
    _totalEquipmentEnhanceCount = 0;
    _completedQuestIDs.clear();
    _rewardClaimedQuestIDs.clear();
    _isAllQuestsCompleted = false;
    // Runs after the claimed ids and totals are cleared, so it starts at the head of the chain.
    // The progress need not stay 0, as a level quest takes the player's current level again.
    ActivateFirstQuest();
}

// ---------------------------------------------------------------- lifecycle

engine::Task<> GuideQuestManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    if (_allGuideQuests.empty()) LoadGuideQuestData();
    // Loaded progress may already be present at this point and is kept. With none, a quest starts
    // from 0, unless an earlier load or reset has already made one active.
    if (!_completedQuestIDs.empty() || _currentProgress > 0)
        SetCurrentActiveQuest();
    else if (!_currentActiveQuest)
        ActivateFirstQuest();
}

void GuideQuestManager::Cleanup() {
    Unsubscribe();
    BaseManager::Cleanup();
}

void GuideQuestManager::Start() { Subscribe(); }

void GuideQuestManager::OnDestroy() {
    Unsubscribe();
    BaseManager::OnDestroy();
}

void GuideQuestManager::Subscribe() {
    // Cleanup and OnDestroy both unsubscribe; the flag makes the second call do nothing and keeps
    // handlers from being registered twice.
    if (_subscribed) return;
    _subscribed = true;
    WireEvents(true);
}

void GuideQuestManager::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    WireEvents(false);
}

// One list serves both directions, so a handler added here is also removed again on Unsubscribe.
void GuideQuestManager::WireEvents(bool subscribe) {
    WireEvent<PlayerLevelChangedData>(subscribe, GameEventType::PlayerLevelChanged, this,
                                      &GuideQuestManager::OnPlayerLevelChanged);
    WireEvent<StageEventData>(subscribe, GameEventType::StageCompleted, this,
                              &GuideQuestManager::OnStageCompleted);
    WireEvent<UnitUpgradeCompletedEventData>(subscribe, GameEventType::UnitUpgradeCompleted, this,
                                             &GuideQuestManager::OnUnitUpgradeCompleted);
    WireEvent<HeroUpgradeEventData>(subscribe, GameEventType::HeroUpgradeCompleted, this,
                                    &GuideQuestManager::OnHeroUpgradeCompleted);
    WireEvent<PatrolRewardEventData>(subscribe, GameEventType::PatrolRewardClaimed, this,
                                     &GuideQuestManager::OnPatrolRewardClaimed);
    // Bare only: the enhancement is also sent with a payload, and both forms would count twice.
    WireEvent(subscribe, GameEventType::EquipmentEnhancementCompleted, this,
              &GuideQuestManager::OnEquipmentEnhancementCompleted);
    WireEvent(subscribe, GameEventType::ChipEquipped, this, &GuideQuestManager::OnChipEquipped);
}

void GuideQuestManager::OnPlayerLevelChanged(const PlayerLevelChangedData& data) {
    SetQuestProgress(Q::LevelUp, data.NewLevel);
}

void GuideQuestManager::OnStageCompleted(const StageEventData& data) {
    if (!data.StageData || !_currentActiveQuest) return;
    const Q condition = _currentActiveQuest->condition;
    // The active quest decides whether the stage is measured from the normal or the elite base; a
    // stage of the other kind then fails the exact id comparison.
    if (condition == Q::StageClear || condition == Q::EliteStageClear)
        SetQuestProgress(condition, data.StageData->stageID);
}

void GuideQuestManager::OnUnitUpgradeCompleted(const UnitUpgradeCompletedEventData&) {
    // One per event, matching RecomputedUnitUpgrades, where each level above the first counts as
    // one.
    UpdateQuestProgress(Q::UnitUpgrade, 1);
}

void GuideQuestManager::OnHeroUpgradeCompleted(const HeroUpgradeEventData&) {
    UpdateQuestProgress(Q::MarineUpgrade, 1);
}

void GuideQuestManager::OnPatrolRewardClaimed(const PatrolRewardEventData&) {
    UpdateQuestProgress(Q::PatrolRewardClaim, 1);
}

void GuideQuestManager::OnEquipmentEnhancementCompleted() {
    // Counted whatever quest is active, so 3 enhancements made during another quest give a later
    // quest for 5 a start at 3. It precedes the update, whose save then includes the new total.
    _totalEquipmentEnhanceCount = engine::SaturatingAdd(_totalEquipmentEnhanceCount, 1);
    UpdateQuestProgress(Q::EquipmentEnhance, 1);
}

void GuideQuestManager::OnChipEquipped() {
    // Follows the same rule as the enhancement total: counted first, then reported as progress.
    _totalChipEquipCount = engine::SaturatingAdd(_totalChipEquipCount, 1);
    UpdateQuestProgress(Q::ChipEquip, 1);
}

}  // namespace cb
