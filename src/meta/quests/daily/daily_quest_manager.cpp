/*
 * Tracks progress on the day's quests, pays their rewards and starts them over when the server
 * date moves on. Table rows are filtered into a list of active quests, while progress entries and
 * lifetime counters sit in shared records that a load can replace. A reported action goes through
 * UpdateQuestProgress, which raises the counter, then the matching entries, announces the result
 * and arranges a save. Rows must be loaded before InitializeQuestProgress can seed entries, and
 * entries must exist before UpdateLoginQuest counts the login. Resets come from a one-time check
 * after loading and from the check that Update repeats.
 */
#include "meta/quests/daily_quest_manager.h"

#include <algorithm>

#include "battle/bunker/progress/bunker_upgrade_manager.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/data/shared_enums.h"
#include "core/events/event_manager.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "meta/passes/battle_pass_manager.h"
#include "meta/upgrades/hero_upgrade_manager.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

using Condition = EDailyQuestCondition;

const ManagerRegistration<DailyQuestManager> kDailyQuestManagerRow("DailyQuestManager");
const SaveKindRecord<DailyQuestSaveDataType> kDailyQuestKind(ESaveDataType::DailyQuest);

constexpr int kApplyPlace = 9;
constexpr int kGatherPlace = 13;
constexpr int kPollMs = 100;
constexpr double kResetAttemptMinutes = 1.0;
constexpr int32_t kNormalStageBase = 2000, kEliteStageBase = 3000, kLuckyStageBase = 5000;

// Hands the stored record to the manager without waiting for the load to end, since that load may
// itself wait for the server clock. The counters are copied into a new object, so later counting
// does not write into the record.
engine::Task<> ApplyDailyQuests(std::shared_ptr<DailyQuestSaveDataType> record) {
    auto daily = Managers::Find<DailyQuestManager>();
    if (!daily) co_return;
    if (!record) {
        // With no record the player starts from an empty list. The zero date makes
        // LoadFromSaveData stamp today as the last reset.
        daily->LoadFromSaveData({}, 0, false, std::make_shared<CumulativeTrackingData>()).Forget();
        co_return;
    }
    daily
        ->LoadFromSaveData(record->dailyQuestProgress, record->dailyQuestLastResetDate,
                           record->dailyQuestHasDailyLogin,
                           std::make_shared<CumulativeTrackingData>(record->cumulativeTrackingData))
        .Forget();
}
const SaveApplyRegistration<DailyQuestSaveDataType> kApplyDaily(ESaveDataType::DailyQuest, kApplyPlace,
                                                                &ApplyDailyQuests);
const SaveGatherRegistration kGatherDaily(ESaveDataType::DailyQuest, kGatherPlace,
                                          &GatherRecordOf<DailyQuestManager>);

// The lambda runs during static initialization for its side effects, so the row type and the table
// alias are registered before the manager asks for the table; the bool only gives it something to
// initialize.
const bool kRegistered = [] {
    RegisterRowAsset<DailyQuestDataSO>("daily quest row");
    ResourceManager::RegisterAlias(std::string(DailyQuestManager::kTablePath),
                                   "tables/quests/daily/DailyQuestData");
    return true;
}();

// The number of the highest lucky stage cleared (its id less the lucky stages' base).
int32_t HighestLuckyStageCleared(const PlayerDataManager& player) {
    int32_t best = 0;
    for (const std::string& text : player.ClearedStages()) {
        int32_t id = 0;
        // Cleared stages are kept as text, and std::stoi throws on text that does not start with a
        // number or does not fit an int. Such an entry is skipped so that one bad id does not end
        // the search.
        try {
            id = std::stoi(text);
        } catch (const std::exception&) {
            continue;
        }
        // Only ids 5001 to 5999 count as lucky stages. With 2040, 5003 and 5012 cleared, the first
        // is ignored and the result is 12.
        if (id > kLuckyStageBase && id <= kLuckyStageBase + 999) best = std::max(best, id - kLuckyStageBase);
    }
    return best;
}

// The upgrades of every unit, each level past the first one step.
int32_t UnitUpgradeSteps(const UnitUpgradeManager& units) {
    int32_t steps = 0;
    for (size_t i = 0; i < engine::NamesOf<EUnitType>().Count(); ++i) {
        const auto unit = static_cast<EUnitType>(engine::NamesOf<EUnitType>().ValueAt(i));
        const int32_t level = units.GetUnitLevel(unit);
        // Level 1 is the starting point and adds nothing. Units at levels 1, 3 and 5 give 0 + 2 +
        // 4 = 6 steps.
        if (level >= 2) steps = engine::SaturatingAdd(steps, level - 1);
    }
    return steps;
}

// A kit reward opens into kits that the claim does not list; any other is counted as it is.
bool GrantReward(CurrencyManager& wallet, ECurrencyType type, int32_t amount) {
    if (type == ECurrencyType::RandomKit) {
        CurrencyManager::CurrencyMap kits;
        return wallet.ModifyCurrency(type, amount, kits, false, true);
    }
    return wallet.ModifyCurrency(type, amount, false, true);
}

// Takes the totals from a copy of the entry, so the event stays consistent whatever listeners do
// to the live one. The increment is the amount reported, which exceeds the difference between the
// totals if the addition saturated.
void AnnounceProgress(const DailyQuestData& row, int32_t previous, const DailyQuestProgress& after,
                      int32_t amount) {
    DailyQuestProgressEventData progress;
    progress.QuestID = row.questID;
    progress.QuestCondition = row.questCondition;
    progress.PreviousProgress = previous;
    progress.CurrentProgress = after.currentProgress;
    progress.TargetValue = after.targetValue;
    progress.ProgressIncrement = amount;
    progress.IsCompleted = after.isCompleted;
    progress.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::DailyQuestProgressUpdated, progress);
}

// The quest's time to completion is read from its record's start and completion stamps.
void AnnounceCompleted(const DailyQuestData& row, const DailyQuestProgress& after) {
    DailyQuestCompletedEventData completed;
    completed.QuestID = row.questID;
    completed.QuestDescription = row.questDescription;
    completed.RewardType = row.rewardType;
    completed.RewardAmount = row.rewardAmount;
    // Both stamps are server times in binary form, so they must be turned back into dates before
    // subtracting. A start at 08:00:00 and an end at 08:02:30 give 150 seconds.
    const engine::TimeSpan taken =
        engine::DateTime::FromBinary(after.completionTime) - engine::DateTime::FromBinary(after.startTime);
    completed.CompletionTime = static_cast<float>(taken.TotalSeconds());
    completed.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::DailyQuestCompleted, completed);
}

// Takes plain values instead of the row, because granting the reward runs listeners that may have
// reloaded the rows by the time this is called.
void AnnounceClaim(int32_t questID, ECurrencyType type, int32_t amount) {
    DailyQuestRewardClaimedEventData claimed;
    claimed.QuestID = questID;
    claimed.RewardType = type;
    claimed.RewardAmount = amount;
    claimed.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::DailyQuestRewardClaimed, claimed);
}

}  // namespace

// Both records exist from construction, so progress reported before any save is loaded has
// somewhere to go, and methods such as UpdateQuestProgress can use the counters without a null
// test.
DailyQuestManager::DailyQuestManager()
    : _saveData(std::make_shared<DailyQuestSaveData>()),
      _cumulativeData(std::make_shared<CumulativeTrackingData>()) {}

// These conditions can fire many times in a battle, so their progress only raises
// _hasPendingChanges and is written later by SavePendingChangesAsync. Other conditions request a
// save at once.
bool DailyQuestManager::IsFrequentInGameCondition(Condition condition) {
    return condition == Condition::KillEnemies || condition == Condition::CompleteWaves;
}

// Totals for these conditions belong to other managers and are read from them by
// GetCumulativeProgress, so they are not counted here as well. A condition added to this list also
// needs a case in that method, or its lifetime total reads 0.
bool DailyQuestManager::IsExternalCumulativeCondition(Condition condition) {
    switch (condition) {
        case Condition::PlayerLevelUp:
        case Condition::HeroUpgrade:
        case Condition::UnitUpgrade:
        case Condition::CompleteStages:
        case Condition::ChallengeEliteStage:
        case Condition::ChallengeLuckyStage:
        case Condition::BunkerUpgrade:
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------- start-up and clean-up

engine::Task<> DailyQuestManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    // Without the clock manager start-up ends here, with no rows loaded and no listeners
    // subscribed.
    if (!_serverTimeManager) co_return;
    // Starts the one-minute spacing of CheckDailyReset at start-up, which gives the saved reset
    // date time to arrive before Update can act on an empty one.
    _lastResetCheck = _serverTimeManager->NowUnscaled();
    // Rows come before the listeners, so that the first event received already finds the active
    // quests.
    LoadDailyQuestData();
    SubscribeListeners();
    // The offline check compares the saved reset date with today, so it has to follow the load.
    co_await WaitForSaveDataManagerLoadAsync();
    CheckAndProcessOfflineDailyReset();
    CheckDailyReset();
    PrintAllQuestProgress();
}

void DailyQuestManager::Cleanup() {
    UnsubscribeListeners();
    BaseManager::Cleanup();
}

engine::Task<> DailyQuestManager::WaitForSaveDataManagerLoadAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    // With no save manager there is nothing to wait for, and the day starts from fresh entries.
    if (!saves) {
        co_await InitializeQuestProgress();
        UpdateLoginQuest();
        co_return;
    }
    while (!saves->IsDataLoaded) {
        co_await engine::RealDelayMs(kPollMs);
        // The manager can go away during the delay, so the reference is tested again before the
        // loop condition uses it.
        if (!saves) co_return;
    }
    // A filled list means that the saved state has been applied, and LoadFromSaveData has its own
    // seeding and login steps. Only an empty list is seeded here.
    if (_saveData && !_saveData->questProgress.empty()) co_return;
    if (!_saveData) _saveData = std::make_shared<DailyQuestSaveData>();
    co_await InitializeQuestProgress();
    UpdateLoginQuest();
}

// Polls every 100 ms with no time limit, so a caller stays suspended until a clock manager exists
// and has finished its own initialization.
engine::Task<engine::Ref<ServerTimeManager>> DailyQuestManager::WaitForServerTimeManagerAsync() {
    while (true) {
        auto clock = Managers::Find<ServerTimeManager>();
        if (clock && clock->IsInitialized()) co_return clock;
        co_await engine::RealDelayMs(kPollMs);
    }
}

engine::DateTime DailyQuestManager::ServerNow() const { return ServerTimeManager::GetSafeServerTime(); }

// ---------------------------------------------------------------- rows

void DailyQuestManager::LoadDailyQuestData() {
    try {
        auto resources = Managers::Find<ResourceManager>();
        // A missing resource manager or an empty table leaves the rows already held in place. The
        // new rows are gathered in a separate vector for the same reason: an exception on the way
        // changes nothing.
        if (!resources) return;
        auto assets = resources->LoadAllCached<DailyQuestDataSO>(kTablePath);
        if (assets.empty()) return;
        std::vector<DailyQuestData> rows;
        for (const auto& asset : assets)
            if (asset) rows.push_back(*asset);
        _allQuests = std::move(rows);
        // _activeQuests points into _allQuests, so replacing the rows leaves the old pointers
        // dangling until this rebuild. No other code may run between the two steps.
        RebuildActiveQuests();
    } catch (const std::exception& error) {
        engine::Log::Warn("the daily quest table did not load: {}", error.what());
    }
}

void DailyQuestManager::SetQuestTable(std::vector<DailyQuestData> rows) {
    _allQuests = std::move(rows);
    RebuildActiveQuests();
}

// Must follow any change to _allQuests, since the list holds addresses of its elements. Conditions
// that depend on upgrades are judged at this moment and not again until the next rebuild.
void DailyQuestManager::RebuildActiveQuests() {
    _activeQuests.clear();
    for (const DailyQuestData& row : _allQuests)
        if (row.isActive && IsQuestValid(row)) _activeQuests.push_back(&row);
}

bool DailyQuestManager::IsQuestValid(const DailyQuestData& row) const {
    // A target or reward of zero or less is refused: such a quest would be complete from the start
    // or pay nothing.
    if (row.questID < 1 || row.questDescription.empty() || row.questCondition == Condition::None ||
        row.targetValue <= 0 || row.rewardAmount <= 0)
        return false;
    if (row.questCondition == Condition::HeroUpgrade) {
        // A hero with no upgrades left could not advance this quest. When the manager is not there
        // yet the quest is kept, and ActiveQuests tests again on each call.
        auto hero = Managers::Find<HeroUpgradeManager>();
        if (hero && hero->IsMaxUpgrade()) return false;
    }
    return true;
}

// Filters at the time of the call, so a quest disappears from the result as soon as the hero or
// the units reach their maximum. _activeQuests itself is untouched, and lookups and progress still
// cover the hidden rows.
std::vector<const DailyQuestData*> DailyQuestManager::ActiveQuests() const {
    auto hero = Managers::Find<HeroUpgradeManager>();
    auto units = Managers::Find<UnitUpgradeManager>();
    const bool heroAtMax = hero && hero->IsMaxUpgrade();
    const bool unitsAtMax = units && units->AreAllUnitsMaxLevel();
    if (!heroAtMax && !unitsAtMax) return _activeQuests;
    std::vector<const DailyQuestData*> visible;
    for (const DailyQuestData* row : _activeQuests) {
        if (heroAtMax && row->questCondition == Condition::HeroUpgrade) continue;
        if (unitsAtMax && row->questCondition == Condition::UnitUpgrade) continue;
        visible.push_back(row);
    }
    return visible;
}

// The pointer leads into the entry vector. It must be fetched again after anything that may add
// entries or replace the state, such as an event dispatch or an await.
DailyQuestProgress* DailyQuestManager::GetQuestProgress(int32_t questID) const {
    return _saveData ? _saveData->GetQuestProgress(questID) : nullptr;
}

// Searches active rows only, so an entry whose row was switched off or became invalid yields null
// and ClaimQuestReward refuses it.
const DailyQuestData* DailyQuestManager::GetQuestData(int32_t questID) const {
    for (const DailyQuestData* row : _activeQuests)
        if (row->questID == questID) return row;
    return nullptr;
}

// Returns the live list and not a copy: resets and claims show through it, and it must not be kept
// across a load that replaces _saveData.
const std::vector<DailyQuestProgress>& DailyQuestManager::GetAllQuestProgress() const {
    return _saveData->questProgress;
}

engine::DateTime DailyQuestManager::LastResetDate() const {
    return _saveData ? engine::DateTime::FromBinary(_saveData->lastResetDate) : engine::DateTime::MinValue();
}

bool DailyQuestManager::HasDailyLogin() const { return _saveData && _saveData->hasDailyLogin; }

// ---------------------------------------------------------------- progress

void DailyQuestManager::UpdateQuestProgress(Condition condition, int32_t amount) {
    bool counterChanged = false;
    if (!IsExternalCumulativeCondition(condition)) {
        _cumulativeData->AddCount(condition, amount);
        counterChanged = true;
    }
    // Sent before the entries change, so a listener that reads progress here still sees the old
    // numbers.
    DailyQuestConditionEventData conditionEvent(condition, amount);
    EventManager::Dispatch(GameEventType::DailyQuestConditionUpdated, conditionEvent);

    // Listeners may reload the rows or the state; walk a copy and look entries up by id.
    std::vector<const DailyQuestData*> matching;
    for (const DailyQuestData* row : _activeQuests)
        if (row->questCondition == condition) matching.push_back(row);
    // Decides for the matching quests, and for a counter that has none, whether to save now or
    // only mark the change.
    const bool frequent = IsFrequentInGameCondition(condition);
    if (!matching.empty()) {
        for (const DailyQuestData* row : matching) UpdateSingleQuestProgress(*row, amount, frequent);
        return;
    }
    // No active quest matches. A counter that rose must still reach the save, while an external
    // condition changed nothing here.
    if (!counterChanged) return;
    if (frequent)
        _hasPendingChanges = true;
    else
        RequestSave();
}

void DailyQuestManager::UpdateSingleQuestProgress(const DailyQuestData& row, int32_t amount, bool frequent) {
    DailyQuestProgress* entry = GetQuestProgress(row.questID);
    // A completed entry is frozen until the next reset, so later actions neither raise it nor
    // announce it again.
    if (!entry || entry->isCompleted) return;
    const int32_t previous = entry->currentProgress;
    entry->UpdateProgress(amount);
    // The events below use this copy, because a listener may add entries or reload the state and
    // leave the pointer dangling.
    const DailyQuestProgress after = *entry;
    _saveData->SetQuestProgress(after);
    if (frequent)
        _hasPendingChanges = true;
    else
        RequestSave();

    AnnounceProgress(row, previous, after, amount);
    // With a target of 10, a count of 8 and an amount of 5, the entry goes to 13 and completes, so
    // the progress event from 8 to 13 is followed by the completed event. The test against the
    // previous count keeps that event to the step that crosses the target.
    if (after.isCompleted && previous < after.targetValue) AnnounceCompleted(row, after);
}

void DailyQuestManager::UpdateLoginQuest() {
    if (!_saveData || _saveData->hasDailyLogin) return;
    // Set before progress is reported, so a listener that leads back here cannot count the login
    // twice. It is set even if no entry exists to advance, which is why callers seed the entries
    // first. ResetAllProgress clears it for the next day.
    _saveData->hasDailyLogin = true;
    UpdateQuestProgress(Condition::LoginDaily, 1);
}

// ---------------------------------------------------------------- queries

int32_t DailyQuestManager::GetConditionProgress(Condition condition, bool cumulative) const {
    return cumulative ? GetCumulativeProgress(condition) : GetDailyProgress(condition);
}

// Reports the first active quest with this condition. If two share it, with targets of 10 and 50,
// the second entry is not consulted.
int32_t DailyQuestManager::GetDailyProgress(Condition condition) const {
    for (const DailyQuestData* row : _activeQuests) {
        if (row->questCondition != condition) continue;
        const DailyQuestProgress* entry = GetQuestProgress(row->questID);
        return entry ? entry->currentProgress : 0;
    }
    return 0;
}

int32_t DailyQuestManager::GetCumulativeProgress(Condition condition) const {
    if (!IsExternalCumulativeCondition(condition)) return _cumulativeData->GetCount(condition);
    auto player = Managers::Find<PlayerDataManager>();
    switch (condition) {
        case Condition::CompleteStages: {
            const int32_t id = player ? player->GetHighestClearedNormalStageID() : 0;
            // Stage ids carry a base: 2015 is the 15th normal stage and gives 15, while an id of
            // 2000 or less gives 0. Elite ids work the same way from 3000.
            return id > kNormalStageBase ? id - kNormalStageBase : 0;
        }
        case Condition::ChallengeEliteStage: {
            const int32_t id = player ? player->GetHighestClearedEliteStageID() : 0;
            return id > kEliteStageBase ? id - kEliteStageBase : 0;
        }
        case Condition::ChallengeLuckyStage:
            return player ? HighestLuckyStageCleared(*player) : 0;
        case Condition::PlayerLevelUp:
            // The level is returned as it is, so level 7 gives 7, unlike the unit and bunker
            // totals, which leave out the first level.
            return player ? player->CurrentLevel : 0;
        case Condition::UnitUpgrade: {
            auto units = Managers::Find<UnitUpgradeManager>();
            return units ? UnitUpgradeSteps(*units) : 0;
        }
        case Condition::HeroUpgrade: {
            auto hero = Managers::Find<HeroUpgradeManager>();
            return hero ? hero->TotalUpgradeCount() : 0;
        }
        case Condition::BunkerUpgrade: {
            auto bunker = Managers::Find<BunkerUpgradeManager>();
            const int32_t level = bunker ? bunker->CurrentLevel() : 0;
            // Counts upgrades made and not the level reached: level 4 gives 3, and level 1 or a
            // missing manager gives 0.
            return level >= 2 ? level - 1 : 0;
        }
        default:
            return 0;
    }
}

// ---------------------------------------------------------------- claims

bool DailyQuestManager::ClaimQuestReward(int32_t questID) {
    const DailyQuestData* row = GetQuestData(questID);
    DailyQuestProgress* entry = GetQuestProgress(questID);
    // All three are needed: the row for the reward, the entry to record the claim, and an entry
    // that allows it. Refusing here changes nothing, so the player can try again.
    if (!row || !entry || !entry->CanClaimReward()) return false;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;

    // Copy what the claim needs: the grant raises CurrencyChanged, whose listeners may report
    // progress and touch the entry list before this claim is recorded.
    const ECurrencyType rewardType = row->rewardType;
    const int32_t rewardAmount = row->rewardAmount;
    // The grant comes before the entry is marked, so a refused grant leaves the reward open to be
    // claimed later.
    if (!GrantReward(*wallet, rewardType, rewardAmount)) return false;

    // Looked up again because listeners to the grant may have moved or replaced the entries,
    // leaving the earlier pointer stale.
    entry = GetQuestProgress(questID);
    if (!entry) return false;
    entry->ClaimReward();
    _saveData->SetQuestProgress(*entry);
    RequestSave();

    // One point of pass experience for each claim, whatever the reward. The claim still succeeds
    // when there is no pass manager.
    if (auto passes = Managers::Find<BattlePassManager>())
        passes->AddBattlePassXP(std::string(kDailyPassId), 1);

    // Comes last, so that listeners find the entry already marked as claimed.
    AnnounceClaim(questID, rewardType, rewardAmount);
    return true;
}

// ---------------------------------------------------------------- saving

void DailyQuestManager::RequestSave() { SaveQuestProgressAsync().Forget(); }

// Takes a snapshot by value, so progress made while the save is being written does not alter the
// record. Only the counts are copied from the counters, as their lookup cache can be rebuilt.
std::shared_ptr<DailyQuestSaveDataType> DailyQuestManager::BuildSaveRecord() const {
    auto record = std::make_shared<DailyQuestSaveDataType>();
    if (_saveData) {
        record->dailyQuestProgress = _saveData->questProgress;
        record->dailyQuestLastResetDate = _saveData->lastResetDate;
        record->dailyQuestHasDailyLogin = _saveData->hasDailyLogin;
    }
    if (_cumulativeData) record->cumulativeTrackingData.counts = _cumulativeData->counts;
    return record;
}

engine::Task<> DailyQuestManager::SaveQuestProgressAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    // Saving before the stored data has loaded would overwrite it with the empty starting state,
    // so such requests are dropped.
    if (!saves || saves->IsSavingBlocked || !saves->IsDataLoaded) co_return;
    co_await saves->SaveDataAsync(ESaveDataType::DailyQuest, engine::ShareRecord(BuildSaveRecord()));
}

engine::Task<> DailyQuestManager::SavePendingChangesAsync() {
    // Joins the frequent changes into one write: forty kills raise the flag forty times and cost a
    // single save here.
    if (!_hasPendingChanges) co_return;
    co_await SaveQuestProgressAsync();
    _hasPendingChanges = false;
}

// ---------------------------------------------------------------- daily reset

void DailyQuestManager::Update() {
    if (IsInitialized()) CheckDailyReset();
}

void DailyQuestManager::CheckDailyReset() {
    if (!IsInitialized() || !_serverTimeManager || !_serverTimeManager->IsServerTimeSynced()) return;
    const engine::DateTime now = _serverTimeManager->NowUnscaled();
    // Compares calendar dates and not elapsed hours. A reset at 23:50 is followed by another just
    // after midnight, while a clock that has moved back to an earlier date does nothing.
    if (now.Date() <= LastResetDate().Date()) return;
    if ((now - _lastResetCheck).TotalMinutes() < kResetAttemptMinutes) return;
    // Stamped before the reset starts, because the reset may suspend and Update would otherwise
    // start another one on its next call.
    _lastResetCheck = now;
    PerformDailyReset().Forget();
}

// The day's reset: every entry starts again, and takes today's target of its row, so that a
// changed table never leaves a bar that is full and cannot be claimed.
engine::Task<> DailyQuestManager::PerformDailyReset() {
    if (!_serverTimeManager) {
        _serverTimeManager = co_await WaitForServerTimeManagerAsync();
        if (!_serverTimeManager) co_return;
    }
    _saveData->ResetAllProgress();
    // Resetting an entry leaves its target alone, so the target is copied from the row with the
    // same id. Entries with no active row keep their old target.
    for (DailyQuestProgress& entry : _saveData->questProgress)
        for (const DailyQuestData* row : _activeQuests)
            if (row->questID == entry.questID) entry.targetValue = row->targetValue;
    _saveData->lastResetDate = ServerNow().Date().ToBinary();
    // Adds entries for active rows that had none. This must come before the login is counted, or a
    // newly added login quest would miss it.
    co_await InitializeQuestProgress();
    UpdateLoginQuest();
    co_await SaveQuestProgressAsync();
}

void DailyQuestManager::CheckAndProcessOfflineDailyReset() {
    if (_offlineResetChecked) return;
    // Set before the clock is tested, so the check is made once. If the clock is not synchronized
    // at that moment, the change of day is left to CheckDailyReset.
    _offlineResetChecked = true;
    if (!_serverTimeManager || !_serverTimeManager->IsServerTimeSynced()) return;
    const engine::DateTime today = _serverTimeManager->NowUnscaled().Date();
    // A zero date means that no reset was ever recorded and leads to one. A last reset on the 3rd
    // with today the 4th also passes, while the same date returns.
    if (_saveData->lastResetDate != 0 && LastResetDate().Date() >= today) return;
    _saveData->ResetAllProgress();
    for (DailyQuestProgress& entry : _saveData->questProgress)
        for (const DailyQuestData* row : _activeQuests)
            if (row->questID == entry.questID) entry.targetValue = row->targetValue;
    _saveData->lastResetDate = today.ToBinary();
    InitializeQuestProgress().Forget();
    UpdateLoginQuest();
    RequestSave();
}

engine::Task<> DailyQuestManager::InitializeQuestProgress() {
    if (!_serverTimeManager) {
        _serverTimeManager = co_await WaitForServerTimeManagerAsync();
        if (!_serverTimeManager) co_return;
    }
    for (const DailyQuestData* row : _activeQuests) {
        // Existing entries keep their progress, so the method can be repeated after every load or
        // reset and fills only the gaps.
        if (_saveData->GetQuestProgress(row->questID)) continue;
        DailyQuestProgress entry;
        entry.questID = row->questID;
        entry.currentProgress = 0;
        entry.targetValue = row->targetValue;
        entry.startTime = ServerNow().ToBinary();
        // Growing the vector may move its elements, which invalidates entry pointers obtained
        // earlier.
        _saveData->questProgress.push_back(entry);
    }
}

// ---------------------------------------------------------------- loading saved state

engine::Task<> DailyQuestManager::LoadFromSaveData(std::vector<DailyQuestProgress> questProgress,
                                                   int64_t lastResetDate, bool hasDailyLogin,
                                                   std::shared_ptr<CumulativeTrackingData> cumulativeData) {
    // A null argument leaves the current counters in place, unlike LoadCumulativeData, which would
    // replace them with empty ones.
    if (cumulativeData) LoadCumulativeData(std::move(cumulativeData));
    if (_activeQuests.empty()) LoadDailyQuestData();
    if (!_saveData) _saveData = std::make_shared<DailyQuestSaveData>();
    // This may suspend for long. The arguments are held by value, so they outlive the caller, and
    // the entries are replaced only after the wait.
    if (!_serverTimeManager) _serverTimeManager = co_await WaitForServerTimeManagerAsync();
    _saveData->questProgress = std::move(questProgress);
    if (lastResetDate != 0) {
        _saveData->lastResetDate = lastResetDate;
    } else {
        if (!_serverTimeManager) co_return;
        _saveData->lastResetDate = ServerNow().Date().ToBinary();
    }
    // Restored before UpdateLoginQuest, which would otherwise count a second login for a player
    // returning on the same day.
    _saveData->hasDailyLogin = hasDailyLogin;
    co_await InitializeQuestProgress();
    UpdateLoginQuest();
}

engine::Task<> DailyQuestManager::LoadSaveData(std::shared_ptr<DailyQuestSaveData> saveData) {
    if (_activeQuests.empty()) LoadDailyQuestData();
    // Adopts the caller's object instead of copying it, so both share the state from here on. Null
    // gives an empty state.
    _saveData = saveData ? std::move(saveData) : std::make_shared<DailyQuestSaveData>();
    _saveData->InitializeWithServerTime();
    InitializeQuestProgress().Forget();
    UpdateLoginQuest();
    co_return;
}

void DailyQuestManager::LoadCumulativeData(std::shared_ptr<CumulativeTrackingData> data) {
    _cumulativeData = data ? std::move(data) : std::make_shared<CumulativeTrackingData>();
    // The cache holds positions in a list, and data that arrives from elsewhere may carry
    // positions that no longer fit its own list.
    _cumulativeData->InvalidateCache();
}

engine::Task<> DailyQuestManager::ResetToDefaultValues() {
    if (!_serverTimeManager) {
        _serverTimeManager = co_await WaitForServerTimeManagerAsync();
        if (!_serverTimeManager) co_return;
    }
    auto fresh = std::make_shared<DailyQuestSaveData>();
    fresh->lastResetDate = ServerNow().Date().ToBinary();
    _saveData = std::move(fresh);
    // Cleared before the login is counted, so that this login becomes the first entry of the new
    // counters.
    _cumulativeData->Reset();
    if (!_activeQuests.empty()) co_await InitializeQuestProgress();
    UpdateLoginQuest();
    co_await SaveQuestProgressAsync();
    PrintAllQuestProgress();
}

// ---------------------------------------------------------------- debug facilities

void DailyQuestManager::ManualDailyReset() { PerformDailyReset().Forget(); }

bool DailyQuestManager::CheckInitializationStatus() {
    if (_activeQuests.empty()) LoadDailyQuestData();
    if (!_saveData) _saveData = std::make_shared<DailyQuestSaveData>();
    for (const DailyQuestData* row : _activeQuests)
        if (!_saveData->GetQuestProgress(row->questID)) {
            // One call seeds every missing entry, so the search stops at the first gap.
            InitializeQuestProgress().Forget();
            break;
        }
    return !_activeQuests.empty() && _saveData;
}

void DailyQuestManager::TestStaminaConsumption(int32_t amount) {
    if (!CheckInitializationStatus()) return;
    CurrencyChangedEventData change;
    change.CurrencyType = ECurrencyType::Stamina;
    change.ChangeAmount = -amount;
    change.NewAmount = 15;
    // Calls the handler directly with a negative change, which stands for spending. The wallet is
    // not touched and other listeners to currency changes hear nothing.
    OnCurrencyChanged(change);
}

void DailyQuestManager::PrintAllQuestProgress() const {
    for (const DailyQuestData* row : _activeQuests) {
        const DailyQuestProgress* entry = GetQuestProgress(row->questID);
        // The target shown is the row's, which can differ from the entry's if the table changed
        // since the last reset.
        engine::Log::Debug("daily quest {}: {}/{}", row->questID, entry ? entry->currentProgress : 0,
                           row->targetValue);
    }
}

}  // namespace cb
