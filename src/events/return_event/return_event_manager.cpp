/*
 * Runs the frame of the returning player's event around one save record: it reads the two tables,
 * merges the record with them, listens to game events and tells which event day it is. Start-up
 * loads the tables before the record, because every mission in them must have a progress entry. A
 * change sets _hasPendingChanges and reaches storage through SaveDataAsync, while
 * OnProgressChanged tells listeners to redraw. The calendar counts from eventStartDate until
 * activatedDate is set, which needs a returning player, an expiry still ahead and no newbie
 * training under way.
 */
#include "events/return_event/return_event_manager.h"

#include <algorithm>

#include "core/data/balance_data_manager.h"
#include "core/data/static_tables.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/stable_sort.h"
#include "events/kit/event_days.h"
#include "meta/passes/battle_pass_records.h"
#include "meta/quests/training/newbie_training_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_kind_registration.h"
#include "server/server_manager.h"
#include "server/wire_format.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"

namespace cb {

namespace {

const ManagerRegistration<ReturnEventManager> kRow("ReturnEventManager");
const SaveKindRecord<ReturnEventSaveData> kKind(ESaveDataType::ReturnEvent);

// The bool exists only so that the lambda runs during static initialization. Each alias ties a
// path that LoadData passes as the packed copy to the table's folder.
const bool kFolders = [] {
    event_kit::AliasTableFolder(ReturnEventManager::kQuestTablePath,
                                "tables/events/return_event/ReturnMissionQuestData");
    event_kit::AliasTableFolder(ReturnEventManager::kRewardTablePath,
                                "tables/events/return_event/ReturnMissionRewardData");
    return true;
}();

// The balance table of that name, else the packed copy; no rows when neither reads.
template <class Row>
std::vector<Row> LoadTable(BalanceDataManager* balance, const char* tableName, const char* packedPath) {
    std::string text;
    // A missing manager and a missing table both leave the text empty, which is the one condition
    // that leads to the packed copy.
    if (balance) text = balance->LoadBalanceData(tableName).value_or("");
    if (text.empty()) text = StaticTables::PackedText(packedPath);
    if (text.empty()) return {};
    try {
        // The source is already chosen here, so a text that does not parse gives an empty table
        // and a warning, and start-up goes on.
        return engine::ReadJsonText<ReturnEventTable<Row>>(text).datas;
    } catch (const std::exception& error) {
        engine::Log::Warn("the returning player's table {} did not read: {}", tableName, error.what());
        return {};
    }
}

// All three reports pass through here, so the flag that limits where they go is set in one place.
void SendToAttribution(AnalyticsEventParams params) {
    AnalyticsEventLogger::LogEvent(params.SetSendToAnalytics(false));
}

}  // namespace

// ---------------------------------------------------------------- analytics

void ReturnEventAnalytics::Activated(bool isReturnedUser, const std::string& returningExpiredDate) {
    SendToAttribution(AnalyticsEventParams("return_event_activated")
                          .WithAttributionAction("ReturnEventActivated")
                          .WithParameter("is_returned_user", isReturnedUser)
                          .WithParameter("returning_expired_date", returningExpiredDate));
}

void ReturnEventAnalytics::FirstOpened(int32_t daysSinceActivation) {
    SendToAttribution(AnalyticsEventParams("return_event_opened")
                          .WithAttributionAction("ReturnEventOpened")
                          .WithParameter("days_since_activation", daysSinceActivation));
}

void ReturnEventAnalytics::FirstRewardClaimed(const std::string& rewardKind, int32_t daysSinceActivation) {
    SendToAttribution(AnalyticsEventParams("return_event_first_reward_claimed")
                          .WithAttributionAction("ReturnEventFirstRewardClaimed")
                          .WithParameter("reward_kind", rewardKind)
                          .WithParameter("days_since_activation", daysSinceActivation));
}

// ---------------------------------------------------------------- the frame

engine::Task<> ReturnEventManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    // Rows given through UseTablesForTest stay in place; loading here would replace them.
    if (!_tablesForTest) LoadData();
    co_await LoadSaveDataAsync();
    // Only the first start finds 0 here. The date serves as day 1 until the event is activated.
    if (_saveData->eventStartDate == 0) {
        _saveData->eventStartDate = TodayEncoded();
        _hasPendingChanges = true;
    }
    SubscribeToEvents();
    // Both steps come after the record is loaded and before the save below, so that whatever they
    // leave pending is written with it.
    TryCountDailyLogin();
    SyncVanguardTierProgress();
    if (_hasPendingChanges) co_await SaveDataAsync();
}

void ReturnEventManager::Cleanup() {
    UnsubscribeFromEvents();
    BaseManager::Cleanup();
}

void ReturnEventManager::LoadData() {
    auto balance = Managers::Find<BalanceDataManager>();
    // The balance manager may be absent; LoadTable then gets null and goes straight to the packed
    // copy.
    TakeRows(LoadTable<ReturnMissionQuestDataData>(balance.Get(), kQuestTable, kQuestTablePath),
             LoadTable<ReturnMissionRewardDataData>(balance.Get(), kRewardTable, kRewardTablePath));
}

// Adds the progress entries itself, so a test can use the rows without running InitializeAsync;
// the flag keeps them if it does run later.
void ReturnEventManager::UseTablesForTest(std::vector<ReturnMissionQuestDataData> quests,
                                          std::vector<ReturnMissionRewardDataData> rewards) {
    _tablesForTest = true;
    TakeRows(std::move(quests), std::move(rewards));
    AddMissingProgressEntries();
}

// Replaces all three lists, so it may be called again. Reward rows are split by type, and a row
// that is neither Progress nor Login is dropped.
void ReturnEventManager::TakeRows(std::vector<ReturnMissionQuestDataData> quests,
                                  std::vector<ReturnMissionRewardDataData> rewards) {
    _allQuests = std::move(quests);
    engine::StableSortBy(_allQuests, [](const auto& row) { return row.index; });
    _allMilestones.clear();
    _attendanceRewards.clear();
    for (const ReturnMissionRewardDataData& row : rewards) {
        if (row.returnMissionRewardType == EReturnMissionRewardType::Progress) _allMilestones.push_back(row);
        if (row.returnMissionRewardType == EReturnMissionRewardType::Login) _attendanceRewards.push_back(row);
    }
    // Both lists ascend by requiredPoints, which means points in the first and the day number in
    // the second. Rows with equal values keep their table order.
    engine::StableSortBy(_allMilestones, [](const auto& row) { return row.requiredPoints; });
    engine::StableSortBy(_attendanceRewards, [](const auto& row) { return row.requiredPoints; });
}

engine::Task<> ReturnEventManager::LoadSaveDataAsync() {
    // Without a save manager or a stored record, the default record made with the object stays, so
    // _saveData is not null after loading either.
    if (auto saves = Managers::Find<SaveDataManager>())
        if (auto stored = co_await saves->LoadDataAsync<ReturnEventSaveData>(ESaveDataType::ReturnEvent))
            _saveData = stored;
    AddMissingProgressEntries();
}

// A mission new to the table starts at nothing; entries of missions gone from it stay.
void ReturnEventManager::AddMissingProgressEntries() {
    for (const ReturnMissionQuestDataData& row : _allQuests) {
        if (ProgressOf(row.index)) continue;
        // The values are questId, current, isCompleted and isRewardClaimed. The push can relocate
        // the vector, so pointers into questProgress must not be held across this call.
        _saveData->questProgress.push_back({row.index, 0, false, false});
        _hasPendingChanges = true;
    }
}

// Before the player's data has loaded nothing is written and the record stays pending.
engine::Task<> ReturnEventManager::SaveDataAsync() {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves || !saves->IsDataLoaded) co_return;
    // The stamps are set just before the record is handed over, so they describe this save and not
    // the last change.
    _saveData->schemaVersion = CurrentSchemaVersion;
    _saveData->lastSaveClientTimeUtc = Now().ToBinary();
    _saveData->lastSaveAppVersion = WireFormat::GetAppVersion();
    std::shared_ptr<ReturnEventSaveData> record = _saveData;
    // The manager may be gone when the save finishes. The local shared pointer keeps the record
    // alive meanwhile, and self is tested before the member is touched.
    engine::Ref<ReturnEventManager> self(this);
    co_await saves->SaveDataAsync(ESaveDataType::ReturnEvent, engine::ShareRecord(record));
    if (self) _hasPendingChanges = false;
}

// Marks and announces a change without writing it; the change then waits for the next save, at the
// latest the one OnGameOver starts.
void ReturnEventManager::NotifyProgress() {
    _hasPendingChanges = true;
    OnProgressChanged.Emit();
}

// Listeners are told first, and the save is started without waiting for it, so callers go on
// before the record is stored.
void ReturnEventManager::NotifyAndSave() {
    NotifyProgress();
    SaveDataAsync().Forget();
}

void ReturnEventManager::OnGameOver(const GameOverEventData&) {
    // Picks up what is still pending, such as a change whose save returned early because the
    // player's data had not loaded.
    if (_hasPendingChanges) SaveDataAsync().Forget();
}

void ReturnEventManager::SubscribeToEvents() {
    // The flag pairs each subscription with one removal, so a repeated call adds no second set of
    // handlers.
    if (_subscribed) return;
    _subscribed = true;
    using M = ReturnEventManager;
    EventManager::Subscribe<DailyQuestConditionEventData>(GameEventType::DailyQuestConditionUpdated, this,
                                                          &M::OnDailyConditionUpdated);
    EventManager::Subscribe(GameEventType::PunchKingChallengeUsed, this, &M::OnPunchKingChallengeUsed);
    EventManager::Subscribe(GameEventType::RaceTowerChallengeStarted, this, &M::OnRaceTowerEntered);
    EventManager::Subscribe(GameEventType::GuildRaidEntered, this, &M::OnGuildRaidEntered);
    EventManager::Subscribe<EmptyEventData>(GameEventType::VanguardTierChanged, this,
                                            &M::OnVanguardTierChanged);
    EventManager::Subscribe<StageEventData>(GameEventType::StageCompleted, this, &M::OnArkStageCompleted);
    EventManager::Subscribe<GameOverEventData>(GameEventType::GameOver, this, &M::OnGameOver);
}

// Mirrors SubscribeToEvents entry by entry; an event added there must be added here too, or its
// handler stays registered after Cleanup.
void ReturnEventManager::UnsubscribeFromEvents() {
    if (!_subscribed) return;
    _subscribed = false;
    using M = ReturnEventManager;
    EventManager::Unsubscribe<DailyQuestConditionEventData>(GameEventType::DailyQuestConditionUpdated, this,
                                                            &M::OnDailyConditionUpdated);
    EventManager::Unsubscribe(GameEventType::PunchKingChallengeUsed, this, &M::OnPunchKingChallengeUsed);
    EventManager::Unsubscribe(GameEventType::RaceTowerChallengeStarted, this, &M::OnRaceTowerEntered);
    EventManager::Unsubscribe(GameEventType::GuildRaidEntered, this, &M::OnGuildRaidEntered);
    EventManager::Unsubscribe<EmptyEventData>(GameEventType::VanguardTierChanged, this,
                                              &M::OnVanguardTierChanged);
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageCompleted, this, &M::OnArkStageCompleted);
    EventManager::Unsubscribe<GameOverEventData>(GameEventType::GameOver, this, &M::OnGameOver);
}

// ---------------------------------------------------------------- time

engine::DateTime ReturnEventManager::Now() const {
    // InitializeAsync looks the time manager up; until then, or when there is none, the device's
    // UTC clock is used.
    return _serverTimeManager ? _serverTimeManager->NowUnscaled() : engine::DateTime::SystemUtcNow();
}

// Today's UTC date, encoded with the UTC kind, so that equal days compare equal as numbers.
int64_t ReturnEventManager::TodayEncoded() const {
    const engine::DateTime now = Now().ToUniversalTime();
    return now.Date().ToBinary();
}

// MinValue stands for "no expiry known", whether the server manager or its date is missing.
// Callers must test for it before calculating with the result.
engine::DateTime ReturnEventManager::GetEventEndDate() const {
    auto server = Managers::Find<ServerManager>();
    const auto expiry = server ? server->ReturningExpiredUtc() : std::nullopt;
    return expiry ? *expiry : engine::DateTime::MinValue();
}

bool ReturnEventManager::IsExpired() const {
    // An event that never started is not expired, so a caller who needs a running event must test
    // IsActivated as well.
    if (!IsActivated()) return false;
    const engine::DateTime end = GetEventEndDate();
    // An activated event without a known expiry counts as over, and so does the exact moment of
    // expiry.
    return end == engine::DateTime::MinValue() || Now() >= end;
}

engine::TimeSpan ReturnEventManager::GetRemainingTime() const {
    // Zero covers three cases: not activated, no known expiry, and an end already passed. The
    // result is never negative.
    const engine::DateTime end = GetEventEndDate();
    if (!IsActivated() || end == engine::DateTime::MinValue()) return engine::TimeSpan();
    const engine::TimeSpan left = end - Now();
    return left.Ticks() > 0 ? left : engine::TimeSpan();
}

// Day 1 is the activation's own UTC date (or the first start's, before activation).
int32_t ReturnEventManager::GetCurrentEventDay() const {
    const int64_t from = IsActivated() ? _saveData->activatedDate : _saveData->eventStartDate;
    if (from == 0) return 1;
    const engine::DateTime start = engine::DateTime::FromBinary(from).ToUniversalTime().Date();
    const engine::DateTime today = Now().ToUniversalTime().Date();
    // Calendar dates are compared, not elapsed hours: activated at 23:50 UTC, the event is on day
    // 2 at 00:10, twenty minutes later.
    const int32_t days = static_cast<int32_t>((today - start).Days()) + 1;
    // The day stays at 7 once the week is over, and at 1 if the clock reads earlier than the
    // start.
    return std::clamp(days, 1, kEventDays);
}

int32_t ReturnEventManager::GetDaysSinceActivation() const {
    if (!IsActivated()) return 0;
    // Counts full 24-hour periods from the exact moment, unlike the event day: twenty minutes
    // after a 23:50 activation this is still 0. A clock set before the activation also gives 0.
    const engine::TimeSpan since = Now() - engine::DateTime::FromBinary(_saveData->activatedDate);
    return std::max(0, since.Days());
}

// ---------------------------------------------------------------- activation and the popup

bool ReturnEventManager::IsNewbieInProgress() const {
    auto training = Managers::Find<NewbieTrainingManager>();
    // Without a training manager the player counts as not in training, and the event may start.
    return training && !training->IsExpired() && !training->IsAllRewardsClaimed();
}

// The server decides who returns and until when; the device tests no absence of its own.
void ReturnEventManager::TryActivateForReturningUser() {
    if (IsActivated()) return;
    auto server = Managers::Find<ServerManager>();
    if (!server || !server->IsReturnedUser()) return;
    const auto expiry = server->ReturningExpiredUtc();
    // A refusal writes nothing, so a later call can still activate, for example once the newbie
    // training has ended. An expiry equal to the current time is refused, in step with IsExpired.
    if (!expiry || !(Now() < *expiry) || IsNewbieInProgress()) return;
    // From here on IsActivated is true, which ends later calls at the first line and keeps the
    // report below to one.
    _saveData->activatedDate = Now().ToBinary();
    _hasPendingChanges = true;
    NotifyAndSave();
    ReturnEventAnalytics::Activated(server->IsReturnedUser(), server->ReturningExpiredDateRaw());
}

bool ReturnEventManager::AreAllAttendanceRewardsClaimed() const {
    // For attendance rows requiredPoints is the day. With no such rows the answer is true, and the
    // popup stays away.
    return std::all_of(_attendanceRewards.begin(), _attendanceRewards.end(),
                       [this](const auto& row) { return IsAttendanceClaimed(row.requiredPoints); });
}

bool ReturnEventManager::TryConsumeDailyAttendancePopup() {
    // Activation is tried first, so the call that starts the event can also bring up that day's
    // popup.
    TryActivateForReturningUser();
    if (!IsActivated() || IsExpired() || AreAllAttendanceRewardsClaimed()) return false;
    const int64_t today = TodayEncoded();
    if (today == _saveData->lastAttendancePopupShownDate) return false;
    // Marked before returning, so a second call on the same UTC date gives false. Nothing on the
    // event screen depends on this date, so only a save follows and no progress signal.
    _saveData->lastAttendancePopupShownDate = today;
    _hasPendingChanges = true;
    SaveDataAsync().Forget();
    return true;
}

void ReturnEventManager::TryLogFirstEventOpen() {
    if (_saveData->hasOpenedEvent) return;
    _saveData->hasOpenedEvent = true;
    _hasPendingChanges = true;
    SaveDataAsync().Forget();
    // Reports 0 days when the screen is opened before activation.
    ReturnEventAnalytics::FirstOpened(GetDaysSinceActivation());
}

BattlePassProgressSaveData ReturnEventManager::GetBattlePassProgressData() const {
    BattlePassProgressSaveData pass;
    pass.battlePassTypeID = "ReturnEvent";
    pass.currentLevel = 0;
    for (const ReturnMissionRewardDataData& row : _allMilestones) {
        // The level is the highest index whose points are reached: with index 1 at 100 and index 2
        // at 200 points, a total of 150 gives level 1, and below 100 it stays 0.
        if (row.requiredPoints <= _saveData->totalPassExp)
            pass.currentLevel = std::max(pass.currentLevel, row.index);
        // Track 0 is the only track in use, so the flags after its claim state are false.
        pass.levelRewards.push_back({row.index, IsMilestoneClaimed(row.index, 0), false, false});
    }
    return pass;
}

}  // namespace cb
