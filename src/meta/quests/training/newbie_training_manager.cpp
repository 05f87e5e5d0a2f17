/*
 * Runs the beginner training event: quests grouped by day, points earned by claiming them, and
 * milestones those points open on a free and a premium track. Quest counts follow the daily quest
 * manager's lifetime counters; its condition event leads through MapToNewbieCondition and
 * RefreshQuestProgress to RefreshQuest, where quests advance and complete. FinishRefresh then
 * announces and saves the change. The state lives in one shared save record, with
 * _hasPendingChanges marking what is not yet stored. InitializeAsync must have tables and save in
 * place before it syncs, and Cleanup undoes its subscriptions.
 */
#include "meta/quests/training/newbie_training_manager.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/numeric.h"
#include "engine/values/stable_sort.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

using T = ENewbieTrainingCondition;
using D = EDailyQuestCondition;

const ManagerRegistration<NewbieTrainingManager> kNewbieTrainingManagerRow("NewbieTrainingManager");
const SaveKindRecord<NewbieTrainingSaveData> kNewbieTrainingKind(ESaveDataType::NewbieTraining);

const bool kRegistered = [] {
    RegisterRowAsset<NewbieTrainingDataSO>("training quest row");
    RegisterRowAsset<NewbieTrainingRewardDataSO>("training milestone row");
    ResourceManager::RegisterAlias(std::string(NewbieTrainingManager::kQuestTablePath),
                                   "tables/quests/training/NewbieTrainingData");
    ResourceManager::RegisterAlias(std::string(NewbieTrainingManager::kRewardTablePath),
                                   "tables/quests/training/NewbieTrainingRewardData");
    return true;
}();

// Ties a training condition to the daily quest condition whose counter it reads. With
// internalCounter set, a saved quest count that is ahead pushes the shared counter up; without it
// the quest keeps its count until the counter overtakes it.
struct ConditionLink {
    T training;
    D daily;
    bool internalCounter;
};
// Each condition appears once on its side, so the lookup works both ways without ambiguity. The
// searches stop at the first match: a second row for the same condition would never be found from
// that side.
constexpr ConditionLink kLinks[] = {
    {T::LoginDaily, D::LoginDaily, true},
    {T::PlayerLevel, D::PlayerLevelUp, false},
    {T::NormalStageClear, D::CompleteStages, false},
    {T::EliteStageClear, D::ChallengeEliteStage, false},
    {T::GreedDungeonClear, D::ChallengeLuckyStage, false},
    {T::CorruptedZoneEnter, D::ChallengeSwarmStage, true},
    {T::EquipmentEnhance, D::EquipmentEnhance, true},
    {T::EquipmentOptionChange, D::RefineEquipment, true},
    {T::SkillUpgrade, D::UnitUpgrade, false},
    {T::HeroUpgrade, D::HeroUpgrade, false},
    {T::BunkerUpgrade, D::BunkerUpgrade, false},
    {T::ChipSynthesize, D::ChipSynthesis, true},
    {T::EpicChipObtain, D::ObtainEpicChip, true},
    {T::PrecisionCapsuleOpen, D::DrawEpicGacha, true},
    {T::DiamondSpend, D::SpendGem, true},
    {T::StaminaSupplyClaim, D::ClaimSupplyStamina, true},
    {T::QuickPatrol, D::QuickPatrol, true},
    {T::DoubleRewardClaim, D::ClaimDoubleReward, true},
};

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

EDailyQuestCondition NewbieTrainingManager::MapToDailyCondition(T condition) {
    for (const ConditionLink& link : kLinks)
        if (link.training == condition) return link.daily;
    return D::None;
}

ENewbieTrainingCondition NewbieTrainingManager::MapToNewbieCondition(D condition) {
    for (const ConditionLink& link : kLinks)
        if (link.daily == condition) return link.training;
    return T::None;
}

bool NewbieTrainingManager::IsInternalCounterCondition(T condition) {
    for (const ConditionLink& link : kLinks)
        if (link.training == condition) return link.internalCounter;
    return false;
}

// The record exists from construction on, so the getters can read it before any save is loaded.
NewbieTrainingManager::NewbieTrainingManager() : _saveData(std::make_shared<NewbieTrainingSaveData>()) {}

// ---------------------------------------------------------------- start-up

engine::Task<> NewbieTrainingManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    _dailyQuestManager = Managers::Find<DailyQuestManager>();
    // Tables already given through SetTables are kept.
    if (_allQuests.empty() && _allMilestones.empty()) LoadTables();
    // Awaited before the start date is looked at, since a loaded record replaces _saveData whole
    // and brings its own date.
    co_await LoadSaveAsync();
    if (_saveData->eventStartDate == 0) {
        _saveData->eventStartDate = Now().Date().ToBinary();
        _hasPendingChanges = true;
    }
    // Subscribed before the sync below: when the sync raises a shared counter, this handler
    // refreshes quests of the same condition that the loop has already passed.
    EventManager::Subscribe<DailyQuestConditionEventData>(GameEventType::DailyQuestConditionUpdated, this,
                                                          &NewbieTrainingManager::OnDailyConditionUpdated);
    EventManager::Subscribe<GameOverEventData>(GameEventType::GameOver, this,
                                               &NewbieTrainingManager::OnGameOver);
    // No login of its own here: the daily quests count one login a day, which this event reads.
    SyncAllQuests();
    if (_hasPendingChanges) co_await SaveDataAsync();
}

void NewbieTrainingManager::Cleanup() {
    EventManager::Unsubscribe<DailyQuestConditionEventData>(GameEventType::DailyQuestConditionUpdated, this,
                                                            &NewbieTrainingManager::OnDailyConditionUpdated);
    EventManager::Unsubscribe<GameOverEventData>(GameEventType::GameOver, this,
                                                 &NewbieTrainingManager::OnGameOver);
    BaseManager::Cleanup();
}

void NewbieTrainingManager::LoadTables() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return;
    // SetTables comes last, so a failure while loading leaves the present tables in place and
    // costs only a warning.
    try {
        auto quests = resources->LoadAllCached<NewbieTrainingDataSO>(kQuestTablePath);
        if (quests.empty()) quests = resources->LoadAllCached<NewbieTrainingDataSO>("");
        auto milestones = resources->LoadAllCached<NewbieTrainingRewardDataSO>(kRewardTablePath);
        if (milestones.empty()) milestones = resources->LoadAllCached<NewbieTrainingRewardDataSO>("");
        std::vector<NewbieTrainingDataSO> questRows;
        for (const auto& row : quests)
            if (row) questRows.push_back(*row);
        std::vector<NewbieTrainingRewardDataSO> milestoneRows;
        for (const auto& row : milestones)
            if (row) milestoneRows.push_back(*row);
        SetTables(std::move(questRows), std::move(milestoneRows));
    } catch (const std::exception& error) {
        engine::Log::Warn("the beginner training tables did not load: {}", error.what());
    }
}

void NewbieTrainingManager::SetTables(std::vector<NewbieTrainingDataSO> quests,
                                      std::vector<NewbieTrainingRewardDataSO> milestones) {
    _allQuests = std::move(quests);
    _allMilestones = std::move(milestones);
    // Milestones run from the fewest points up; the stable sort leaves rows with equal points in
    // table order.
    engine::StableSortBy(_allMilestones,
                         [](const NewbieTrainingRewardDataSO& row) { return row.requiredPoints; });
    EnsureQuestEntries();
}

engine::Task<> NewbieTrainingManager::LoadSaveAsync() {
    if (auto saves = Managers::Find<SaveDataManager>()) {
        auto record = co_await saves->LoadDataAsync<NewbieTrainingSaveData>(ESaveDataType::NewbieTraining);
        // A missing record keeps the present one, so _saveData does not become null here.
        if (record) _saveData = std::move(record);
    }
    EnsureQuestEntries();
}

// Gives every quest row a saved entry without touching existing ones. It runs after new tables and
// again after the load, since either can leave rows without an entry.
void NewbieTrainingManager::EnsureQuestEntries() {
    for (const NewbieTrainingDataSO& row : _allQuests) {
        if (GetQuestProgress(row.index)) continue;
        _saveData->questProgress.push_back({row.index, 0, false, false});
        _hasPendingChanges = true;
    }
}

// ---------------------------------------------------------------- saving

engine::Task<> NewbieTrainingManager::SaveDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    // While the save data is not loaded nothing is written and _hasPendingChanges stays set, so
    // OnGameOver can try again.
    if (!saves || !saves->IsDataLoaded) co_return;
    co_await saves->SaveDataAsync(ESaveDataType::NewbieTraining, engine::ShareRecord(_saveData));
    _hasPendingChanges = false;
}

void NewbieTrainingManager::StartSave() { SaveDataAsync().Forget(); }

void NewbieTrainingManager::OnGameOver(const GameOverEventData&) {
    if (_hasPendingChanges) StartSave();
}

// ---------------------------------------------------------------- the event clock

engine::DateTime NewbieTrainingManager::Now() const {
    // The clock found at start-up; without it, the registered clock or the system's.
    return _serverTimeManager ? _serverTimeManager->NowUnscaled() : ServerTimeManager::NowOrSystemTime();
}

// Keeps the saved ticks but labels them UTC and cuts them to midnight, so the day arithmetic
// starts from a calendar day whatever kind was stored.
engine::DateTime NewbieTrainingManager::StartDate() const {
    const engine::DateTime start = engine::DateTime::FromBinary(_saveData->eventStartDate);
    return engine::DateTime(start.Ticks(), engine::DateTimeKind::Utc).Date();
}

int32_t NewbieTrainingManager::GetCurrentEventDay() const {
    // Both sides are midnights, so the division gives whole days. Start on the 10th, now the 12th:
    // 2 days passed, event day 3. The clamp holds a clock behind the start at day 1 and stops the
    // count at kLastQuestDay.
    const int64_t days = (Now().Date().Ticks() - StartDate().Ticks()) / engine::TimeSpan::kTicksPerDay;
    return static_cast<int32_t>(std::clamp<int64_t>(days + 1, 1, kLastQuestDay));
}

engine::DateTime NewbieTrainingManager::GetEventEndDate() const {
    return StartDate().AddDays(EventDurationDays);
}

// Without a start date this answers false while GetRemainingTime answers zero, so zero time left
// does not by itself mean expired. Once started the two agree: at the end tick itself the event is
// over and nothing remains.
bool NewbieTrainingManager::IsExpired() const {
    if (_saveData->eventStartDate == 0) return false;
    return Now().Ticks() >= GetEventEndDate().Ticks();
}

engine::TimeSpan NewbieTrainingManager::GetRemainingTime() const {
    if (_saveData->eventStartDate == 0) return engine::TimeSpan(0);
    const int64_t left = GetEventEndDate().Ticks() - Now().Ticks();
    return engine::TimeSpan(left > 0 ? left : 0);
}

// ---------------------------------------------------------------- quests

std::vector<const NewbieTrainingDataSO*> NewbieTrainingManager::GetQuestsByDay(int32_t day) const {
    std::vector<const NewbieTrainingDataSO*> rows;
    for (const NewbieTrainingDataSO& row : _allQuests)
        if (row.dayIndex == day) rows.push_back(&row);
    return rows;
}

// Each day is listed once, in rising order: rows on days 2, 1, 2 give 1 and 2.
std::vector<int32_t> NewbieTrainingManager::GetAvailableDays() const {
    std::vector<int32_t> days;
    for (const NewbieTrainingDataSO& row : _allQuests)
        if (!Contains(days, row.dayIndex)) days.push_back(row.dayIndex);
    std::sort(days.begin(), days.end());
    return days;
}

// The pointer leads into the save record's vector. Adding entries or loading another record can
// invalidate it, so fetch it anew after either. Null means the quest has no entry.
NewbieTrainingQuestProgress* NewbieTrainingManager::GetQuestProgress(int32_t questId) {
    for (NewbieTrainingQuestProgress& entry : _saveData->questProgress)
        if (entry.questId == questId) return &entry;
    return nullptr;
}

const NewbieTrainingQuestProgress* NewbieTrainingManager::GetQuestProgress(int32_t questId) const {
    return const_cast<NewbieTrainingManager*>(this)->GetQuestProgress(questId);
}

// Brings one quest up to its lifetime counter and returns whether this call changed its entry.
// Callers check _dailyQuestManager first, as it is dereferenced at once.
bool NewbieTrainingManager::RefreshQuest(const NewbieTrainingDataSO& row) {
    const D daily = MapToDailyCondition(row.condition);
    const int32_t lifetime = _dailyQuestManager->GetConditionProgress(daily, true);
    NewbieTrainingQuestProgress* entry = GetQuestProgress(row.index);
    // A completed quest is frozen: its count stays at the required value even as the counter runs
    // on.
    if (!entry || entry->isCompleted) return false;
    bool changed = false;
    if (IsInternalCounterCondition(row.condition) && lifetime < entry->current) {
        // The shared counter fell behind this quest: raise it, which the nested refresh finds equal.
        const int32_t questId = row.index;
        const int32_t current = entry->current;
        // With a saved count of 5 and a counter of 3, the counter gains 2. The nested refresh this
        // sets off can reach the same quest, so its entry is looked up again afterwards.
        _dailyQuestManager->UpdateQuestProgress(daily, current - lifetime);
        entry = GetQuestProgress(questId);
        if (!entry) return false;
    } else if (entry->current < lifetime) {
        // Taken over as an absolute value, not added, so repeating the refresh changes nothing. A
        // lower counter never pulls the count down.
        entry->current = lifetime;
        changed = true;
    }
    // Completion is tested again because the nested refresh may already have completed the quest;
    // without that the event would go out twice. The count is cut to the requirement, so 7 of 5 is
    // stored as 5.
    if (entry->current >= row.requiredValue && !entry->isCompleted) {
        entry->current = row.requiredValue;
        entry->isCompleted = true;
        NewbieTrainingQuestEventData completed(row.index);
        EventManager::Dispatch(GameEventType::NewbieTrainingQuestCompleted, completed);
        changed = true;
    }
    return changed;
}

void NewbieTrainingManager::RefreshQuestProgress(T condition) {
    if (!_dailyQuestManager) return;
    bool changed = false;
    for (size_t i = 0; i < _allQuests.size(); ++i) {
        const NewbieTrainingDataSO& row = _allQuests[i];
        if (row.condition != condition) continue;
        // RefreshQuest stands on the left so that it runs for every matching row; with the
        // operands swapped, the first change would short-circuit the rest.
        changed = RefreshQuest(row) || changed;
    }
    FinishRefresh(changed);
}

void NewbieTrainingManager::SyncAllQuests() {
    if (!_dailyQuestManager) return;
    bool changed = false;
    for (const NewbieTrainingDataSO& row : _allQuests) {
        if (MapToDailyCondition(row.condition) == D::None) continue;
        changed = RefreshQuest(row) || changed;
    }
    FinishRefresh(changed);
}

// Ends a pass with at most one progress event and one save, however many quests moved.
void NewbieTrainingManager::FinishRefresh(bool changed) {
    if (!changed) return;
    _hasPendingChanges = true;
    EventManager::Dispatch(GameEventType::NewbieTrainingProgressUpdated);
    StartSave();
}

void NewbieTrainingManager::OnDailyConditionUpdated(const DailyQuestConditionEventData& data) {
    const T condition = MapToNewbieCondition(data.Condition);
    if (condition != T::None) RefreshQuestProgress(condition);
}

// A linked condition adds to the shared daily counter and not to the quest, which follows when the
// condition event comes back.
void NewbieTrainingManager::UpdateQuestProgress(T condition, int32_t amount) {
    if (!_dailyQuestManager) return;
    const D daily = MapToDailyCondition(condition);
    if (daily != D::None)
        _dailyQuestManager->UpdateQuestProgress(daily, amount);
    else
        RefreshQuestProgress(condition);
}

void NewbieTrainingManager::UpdateLoginQuest() { UpdateQuestProgress(T::LoginDaily, 1); }

bool NewbieTrainingManager::ClaimQuestReward(int32_t questId) {
    const NewbieTrainingDataSO* row = nullptr;
    for (const NewbieTrainingDataSO& candidate : _allQuests)
        if (candidate.index == questId) {
            row = &candidate;
            break;
        }
    NewbieTrainingQuestProgress* entry = GetQuestProgress(questId);
    if (!row || !entry || !entry->isCompleted || entry->isRewardClaimed) return false;
    entry->isRewardClaimed = true;
    // Claimed points go to the event's total, which decides the milestones. The saturating sum
    // stops at the type's limit instead of wrapping.
    _saveData->totalPassExp = engine::SaturatingAdd(_saveData->totalPassExp, row->passExp);
    _hasPendingChanges = true;
    EventManager::Dispatch(GameEventType::NewbieTrainingProgressUpdated);
    StartSave();
    return true;
}

// ---------------------------------------------------------------- milestones

const NewbieTrainingRewardDataSO* NewbieTrainingManager::FindMilestone(int32_t index) const {
    for (const NewbieTrainingRewardDataSO& row : _allMilestones)
        if (row.index == index) return &row;
    return nullptr;
}

// A track the milestone does not offer answers true, as nothing is left to take there. A Normal
// row is free only, the others premium only, so CanClaimMilestone refuses the wrong track and
// IsAllRewardsClaimed is not held up by it. An index without a row is judged by the saved lists
// alone.
bool NewbieTrainingManager::IsMilestoneClaimed(int32_t index, int32_t trackIndex) const {
    if (const NewbieTrainingRewardDataSO* row = FindMilestone(index)) {
        const bool free = row->newbieRewardType == ENewbieRewardType::Normal;
        if ((trackIndex == kFreeTrack && !free) || (trackIndex == kPremiumTrack && free)) return true;
    }
    return trackIndex == kFreeTrack ? Contains(_saveData->claimedMilestoneIndices, index)
                                    : Contains(_saveData->claimedPremiumMilestoneIndices, index);
}

// Exactly enough points qualify: a total of 100 opens a milestone that requires 100. The premium
// track needs its unlock as well.
bool NewbieTrainingManager::CanClaimMilestone(const NewbieTrainingRewardDataSO& row,
                                              int32_t trackIndex) const {
    return _saveData->totalPassExp >= row.requiredPoints && !IsMilestoneClaimed(row.index, trackIndex) &&
           (trackIndex != kPremiumTrack || _saveData->isPremiumUnlocked);
}

bool NewbieTrainingManager::ClaimMilestoneReward(int32_t milestoneIndex, int32_t trackIndex,
                                                 std::optional<CurrencyMap>& obtainedRewards,
                                                 std::vector<std::shared_ptr<Chip>>& generatedChips) {
    // Emptied first, so a refusal before the grant leaves nothing from an earlier call in the
    // outputs.
    obtainedRewards.reset();
    generatedChips.clear();
    const NewbieTrainingRewardDataSO* row = FindMilestone(milestoneIndex);
    if (!row || !CanClaimMilestone(*row, trackIndex)) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;

    // Granted first, recorded after: a refused grant must not use the milestone up.
    CurrencyMap granted;
    std::vector<std::shared_ptr<Equipment>> equipment;
    const ECurrencyType rewardType = row->rewardType;
    if (!wallet->ModifyCurrency(rewardType, row->rewardAmount, granted, generatedChips, equipment, false,
                                true))
        return false;
    obtainedRewards = std::move(granted);
    auto& claimed = trackIndex == kFreeTrack ? _saveData->claimedMilestoneIndices
                                             : _saveData->claimedPremiumMilestoneIndices;
    if (!Contains(claimed, milestoneIndex)) claimed.push_back(milestoneIndex);
    _hasPendingChanges = true;
    NewbieTrainingMilestoneEventData claimedEvent(milestoneIndex);
    EventManager::Dispatch(GameEventType::NewbieTrainingMilestoneClaimed, claimedEvent);
    StartSave();
    return true;
}

bool NewbieTrainingManager::IsAllRewardsClaimed() const {
    // Without milestones the answer is false, so tables that did not load are not taken for a
    // finished event.
    if (_allMilestones.empty()) return false;
    for (const NewbieTrainingQuestProgress& entry : _saveData->questProgress)
        if (!entry.isCompleted || !entry.isRewardClaimed) return false;
    // A premium milestone keeps this false for a player who has not unlocked that track, since it
    // cannot have been claimed.
    for (const NewbieTrainingRewardDataSO& row : _allMilestones)
        if (!IsMilestoneClaimed(row.index, kFreeTrack) || !IsMilestoneClaimed(row.index, kPremiumTrack))
            return false;
    return true;
}

BattlePassProgressSaveData NewbieTrainingManager::GetBattlePassProgressData() const {
    BattlePassProgressSaveData view;
    view.battlePassTypeID = std::string(kPassTypeId);
    // The level is the highest index among reached milestones: with indices 1, 2, 3 at 100, 200,
    // 300 points, a total of 250 gives level 2.
    for (const NewbieTrainingRewardDataSO& row : _allMilestones)
        if (row.requiredPoints <= _saveData->totalPassExp)
            view.currentLevel = std::max(view.currentLevel, row.index);
    view.isSecondTrackUnlocked = _saveData->isPremiumUnlocked;
    // Read from the raw lists, unlike IsMilestoneClaimed: a track the row does not offer shows as
    // unclaimed here.
    for (const NewbieTrainingRewardDataSO& row : _allMilestones)
        view.levelRewards.push_back({row.index, Contains(_saveData->claimedMilestoneIndices, row.index),
                                     Contains(_saveData->claimedPremiumMilestoneIndices, row.index), false});
    return view;
}

void NewbieTrainingManager::UnlockPremium() {
    // A repeated unlock ends here, without another event or save. After the first one, premium
    // milestones already reached can be claimed at once, because CanClaimMilestone reads the flag
    // on each call.
    if (_saveData->isPremiumUnlocked) return;
    _saveData->isPremiumUnlocked = true;
    _hasPendingChanges = true;
    EventManager::Dispatch(GameEventType::NewbieTrainingProgressUpdated);
    StartSave();
}

}  // namespace cb
