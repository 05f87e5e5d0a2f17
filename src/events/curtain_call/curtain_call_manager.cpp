/*
 * Holds the event's record and takes it across days and seasons, while six modules do the play,
 * quests, shop, pass, ranking and progress on top of it. Entering a season sends the last and the
 * new season number to the server; the reply goes through ApplyEnterResponse into the record and
 * either marks a previous-season reward as waiting or starts a reset. A waiting reward puts that
 * reset off until its claim, and both ways end in ResetSeasonDataAfterPrevReward under one busy
 * flag. The modules are null until the first activation, so code outside InitializeModules checks
 * them before use.
 */
#include "events/curtain_call/curtain_call_manager.h"

#include <algorithm>
#include <array>
#include <typeindex>

#include "core/assets/row_asset.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "engine/values/stable_sort.h"
#include "events/curtain_call/curtain_call_badges.h"
#include "events/curtain_call/screens/curtain_call_prev_season_popup.h"
#include "events/event_shop/event_shop_manager.h"
#include "events/kit/busy_flag.h"
#include "events/kit/event_days.h"
#include "events/kit/event_records.h"
#include "events/schedule/event_schedule_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_kind_registration.h"
#include "server/server_manager.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// After the save service, the server client, the clocks, the calendar and the event shop; before
// the store, so that orders restored at launch find the manager.
const ManagerRegistration<CurtainCallManager> kRow("CurtainCallManager", 363, "Lobby", true);
const SaveKindRecord<CurtainCallSaveData> kKind(ESaveDataType::CurtainCall);

// Runs during static initialisation for its side effects; the value itself is not read. The path
// constants must be paired with their folders before the first load through them, such as the one
// in GetRankingRewardList.
const bool kFolders = [] {
    RegisterRowAsset<CurtainCallPercentageDataSO>("CurtainCall wheel row");
    RegisterRowAsset<CurtainCallRankingDataSO>("CurtainCall ranking band");
    event_kit::AliasTableFolder(CurtainCallMiniGameService::PercentageDataPath,
                                "tables/events/curtaincall/CurtainCallPercentageData");
    event_kit::AliasTableFolder(CurtainCallManager::RankingDataPath,
                                "tables/events/curtaincall/CurtainCallRankingData");
    event_kit::AliasTableFolder(CurtainCallQuestService::QuestResourcePath,
                                "tables/events/curtaincall/CurtainCallQuestData");
    event_kit::AliasTableFolder(CurtainCallProgressService::REWARDDATA_PATH,
                                "tables/events/curtaincall/CurtainCallProgressData");
    event_kit::AliasTableFolder(CurtainCallPassService::PassResourcePath,
                                "tables/events/curtaincall/CurtainCallPassData");
    event_kit::AliasTableFolder(CurtainCallShopService::PackageResourcePath,
                                "tables/events/curtaincall/CurtainCallPackageData");
    return true;
}();

// A stamp of zero counts as no day at all, so the zeros written by a season reset make the next
// daily check see a new day.
bool IsSameDay(int64_t stamp, engine::DateTime today) {
    return stamp > 0 && event_kit::DayOfBinary(stamp) == today.Date();
}

// Keeps the map free of None and of amounts below one. Columns with the same currency add up: 100
// and 50 of one type become a single entry of 150.
void AddRewardIfValid(CurtainCallRewardMap& map, ECurrencyType type, int32_t amount) {
    if (type == ECurrencyType::None || amount <= 0) return;
    map[type] += amount;
}

// Adds on top of what the target holds: 300 from the ranking and 200 from the progress of one
// currency make 500 in the total.
void MergeRewards(CurtainCallRewardMap& target, const CurtainCallRewardMap& source) {
    for (const auto& [type, amount] : source)
        if (amount >= 1) target[type] += amount;
}

// The currencies of a band, with up to three entries. The profile frame is not among them; the
// claim and the log text handle it on their own.
CurtainCallRewardMap RowRewards(const CurtainCallRankingDataSO& row) {
    CurtainCallRewardMap rewards;
    AddRewardIfValid(rewards, row.currency1Type, row.rank1Count);
    AddRewardIfValid(rewards, row.currency2Type, row.rank2Count);
    AddRewardIfValid(rewards, row.currency3Type, row.rank3Count);
    return rewards;
}

// The word "none" for an empty list is also what FormatExpectedRewards compares with, so the two
// must change together.
std::string FormatRewardList(const CurtainCallRewardMap& rewards) {
    std::string text;
    for (const auto& [type, amount] : rewards)
        if (amount > 0)
            text += (text.empty() ? "" : ", ") + engine::Compose("{0}:{1}", engine::EnumName(type), amount);
    return text.empty() ? "none" : text;
}

// Drops the "none" before adding the frame, so a row that gives only frame 7 reads "Frame:7" and
// not "none, Frame:7".
std::string FormatExpectedRewards(const CurtainCallRankingDataSO& row) {
    std::string text = FormatRewardList(RowRewards(row));
    if (text == "none") text.clear();
    if (row.rewardFrameId > 0)
        text += (text.empty() ? "" : ", ") + engine::Compose("Frame:{0}", row.rewardFrameId);
    return text.empty() ? "none" : text;
}

}  // namespace

// The saver calls back into this object for the actual write, so it must not outlive the manager.
CurtainCallManager::CurtainCallManager() : _saves([this] { return DoSaveAsync(false); }) {}

// The subscriptions stand before the record is loaded. A daily reset that arrives during the load
// finds no record and returns without effect.
engine::Task<> CurtainCallManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverManager = Managers::Find<ServerManager>();
    _eventScheduleManager = Managers::Find<EventScheduleManager>();
    _saveDataManager = Managers::Find<SaveDataManager>();
    EventManager::Subscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                         &CurtainCallManager::HandleEventScheduleEnded);
    EventManager::Subscribe<TimeEventData>(GameEventType::DailyReset, this,
                                           &CurtainCallManager::OnDailyReset);
    co_await LoadOrCreateSaveDataAsync();
}

// Takes back the two subscriptions made in InitializeAsync, with the same handlers. The modules
// are cleaned up but stay allocated; they are destroyed in OnDestroy.
void CurtainCallManager::Cleanup() {
    BaseManager::Cleanup();
    EventManager::Unsubscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                           &CurtainCallManager::HandleEventScheduleEnded);
    EventManager::Unsubscribe<TimeEventData>(GameEventType::DailyReset, this,
                                             &CurtainCallManager::OnDailyReset);
    CleanupModules();
    _saves.Cancel();
}

// The system may end a paused app without further notice, so the record is written at once instead
// of waiting for a later save. Nobody awaits the result here.
void CurtainCallManager::OnApplicationPause(bool paused) {
    if (paused) SaveImmediateAsync(false).Forget();
}

// The event's own data is not needed: the check compares the stored stamps with the clock, so a
// second event on a day already stamped changes nothing.
void CurtainCallManager::OnDailyReset(const TimeEventData& /*data*/) { EnsureDailyResetConsistency(); }

// ---- modules

void CurtainCallManager::SetEventActive(bool isActive) {
    // Repeating the current state does nothing, which keeps the modules from being initialised
    // twice in a row.
    if (isActive == _isEventActive) return;
    _isEventActive = isActive;
    if (isActive)
        InitializeModules();
    else
        CleanupModules();
}

// Can be called from several places on one path: TryEnterFromScheduleAsync activates before the
// request and ApplyEnterResponse again after it, where the second call finds the flag set and
// returns.
void CurtainCallManager::Activate() {
    if (_isEventActive) return;
    _isEventActive = true;
    InitializeModules();
}

// All six exist before any initialises: the progress module reads the mini game's in its own.
// Paid orders that waited for the pass or the packages are granted once those run.
void CurtainCallManager::InitializeModules() {
    // The modules are made once and kept after a cleanup, so a later activation initialises the
    // same objects again.
    if (!_rankingService)
        _rankingService = engine::Ref<CurtainCallRankingService>(new CurtainCallRankingService());
    if (!_miniGameService)
        _miniGameService = engine::Ref<CurtainCallMiniGameService>(new CurtainCallMiniGameService());
    if (!_questService) _questService = engine::Ref<CurtainCallQuestService>(new CurtainCallQuestService());
    if (!_shopService) _shopService = engine::Ref<CurtainCallShopService>(new CurtainCallShopService());
    if (!_passService) _passService = engine::Ref<CurtainCallPassService>(new CurtainCallPassService());
    if (!_progressService)
        _progressService = engine::Ref<CurtainCallProgressService>(new CurtainCallProgressService());
    // No null check is needed here, since the lines above have just filled all six.
    for (CurtainCallModuleBase* module : Modules()) module->Initialize(this);
    if (auto store = Managers::Find<IAPManager>()) store->ProcessPendingPurchases();
}

// In the order of their set-up: ranking, mini game, quests, shop, pass, progress.
std::array<CurtainCallModuleBase*, 6> CurtainCallManager::Modules() const {
    // Plain pointers for a loop; the manager's references keep the objects alive. Entries are null
    // before the first activation, which is why the cleanup and destroy loops test them.
    return {_rankingService.Get(), _miniGameService.Get(), _questService.Get(),
            _shopService.Get(),    _passService.Get(),     _progressService.Get()};
}

// Runs in the same order as the set-up, not in reverse.
void CurtainCallManager::CleanupModules() {
    for (CurtainCallModuleBase* module : Modules())
        if (module) module->Cleanup();
}

void CurtainCallManager::OnDestroy() {
    for (CurtainCallModuleBase* module : Modules())
        if (module) module->Destroy();
    BaseManager::OnDestroy();
}

// Schedules of other events and a repeated end are ignored. The modules stop, but the record stays
// in memory, so an unclaimed reward is still known after the event has closed.
void CurtainCallManager::HandleEventScheduleEnded(const EventScheduleEndedEventData& data) {
    if (!data.Schedule || data.Schedule->eventType != EEventType::CurtainCall || !_isEventActive) return;
    _isEventActive = false;
    CleanupModules();
}

// ---- the record

// A failed load fails the start-up: the composition root tries again rather than play over it.
engine::Task<> CurtainCallManager::LoadOrCreateSaveDataAsync() {
    // Without a save service the session plays on a fresh record, and the save methods finish at
    // once without writing.
    if (!_saveDataManager) {
        _saveData = std::make_shared<CurtainCallSaveData>();
        co_return;
    }
    std::shared_ptr<CurtainCallSaveData> loaded =
        co_await _saveDataManager->LoadDataAsync<CurtainCallSaveData>(ESaveDataType::CurtainCall);
    // Null from a load that did not fail is taken as a player without a record yet, who starts
    // with an empty one.
    _saveData = loaded ? std::move(loaded) : std::make_shared<CurtainCallSaveData>();
}

// Never returns null. Without a record the caller gets a temporary one, and changes to that are
// lost; code whose changes must last has to run after the record is loaded.
std::shared_ptr<CurtainCallSaveData> CurtainCallManager::GetSaveData() const {
    return _saveData ? _saveData : std::make_shared<CurtainCallSaveData>();
}

// Replaces the whole record. A pointer taken from GetSaveData before a wait may therefore point to
// the former record afterwards, so take it again after the wait, as ResetSeasonWithoutRewardAsync
// does.
engine::Task<> CurtainCallManager::LoadFromSaveDataAsync(std::shared_ptr<CurtainCallSaveData> data) {
    _saveData = data ? std::move(data) : std::make_shared<CurtainCallSaveData>();
    return engine::Task<>::Completed();
}

engine::Task<> CurtainCallManager::SaveAsync(bool /*parallel*/) {
    if (!_saveDataManager) return engine::Task<>::Completed();
    return _saves.SaveWithTheWalletAsync();
}

engine::Task<> CurtainCallManager::SaveImmediateAsync(bool /*parallel*/) {
    if (!_saveDataManager) return engine::Task<>::Completed();
    return _saves.SaveImmediateAsync();
}

// Errors reach the callers who wait for the save.
engine::Task<> CurtainCallManager::DoSaveAsync(bool /*parallel*/) {
    // This is the write behind the saver's callback. The record is taken now and not when the save
    // was asked for, so a write that starts late includes the changes made in between.
    if (!_saveDataManager) co_return;
    co_await _saveDataManager->SaveDataAsync(ESaveDataType::CurtainCall, engine::ShareRecord(GetSaveData()));
}

// Both day stamps are set first, so the resets they start find the day current.
void CurtainCallManager::EnsureDailyResetConsistency() {
    if (!_saveData) return;
    auto clock = Managers::Find<ServerTimeManager>();
    // The server's unscaled time decides the day; the device's UTC clock stands in only when there
    // is no time manager.
    const engine::DateTime today = (clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow()).Date();
    // Rebuilt as UTC because the binary form also encodes the kind; the stamp then looks the same
    // whichever kind the clock returned.
    const int64_t stamp = engine::DateTime(today.Ticks(), engine::DateTimeKind::Utc).ToBinary();
    // The two stamps are judged separately. With the package stamp on today and the shop stamp at
    // zero, only the shop's half runs.
    const bool packageDay = IsSameDay(_saveData->ccPackageLastDailyResetDate, today);
    const bool shopDay = IsSameDay(_saveData->ccShopLastDailyResetDate, today);
    // The usual case: on a day already handled neither the quests nor a save is touched, so
    // frequent calls cost little.
    if (packageDay && shopDay) return;
    if (!packageDay) {
        _saveData->ccPackageLastDailyResetDate = stamp;
        // Before the first activation there is no shop module to ask, so yesterday's package
        // counts are cleared directly in the record.
        if (_shopService)
            _shopService->EnsureDailyResetIfNeeded();
        else
            _saveData->ccPackageDailyPurchases.clear();
    }
    // Set when the event shop carries out the reset; the save is then left to it and the request
    // at the end is skipped.
    bool shopManagerSaves = false;
    if (!shopDay) {
        _saveData->ccShopLastDailyResetDate = stamp;
        if (auto eventShop = Managers::Find<EventShopManager>()) {
            eventShop->OnDailyReset();
            shopManagerSaves = true;
        } else {
            _saveData->ccShopDailyPurchases.clear();
        }
    }
    // Comes after both stamps and purchase lists are current, and runs if either of the two was
    // out of date.
    if (_questService) _questService->PerformDailyResetIfNeeded();
    if (!shopManagerSaves) RequestSave();
}

// ---- seasons

engine::Task<ServerReply<CurtainCallEnterResponse>> CurtainCallManager::EnterEventAsync(
    int32_t previousSeasonId, int32_t currentSeasonId) {
    return EnterAsync(previousSeasonId, currentSeasonId, false);
}

engine::Task<ServerReply<CurtainCallEnterResponse>> CurtainCallManager::EnterEventSilentAsync(
    int32_t previousSeasonId, int32_t currentSeasonId) {
    return EnterAsync(previousSeasonId, currentSeasonId, true);
}

// The silent form shows no loading popup.
engine::Task<ServerReply<CurtainCallEnterResponse>> CurtainCallManager::EnterAsync(int32_t previousSeasonId,
                                                                                   int32_t currentSeasonId,
                                                                                   bool silent) {
    // Failures come back as error replies, so callers test for a null reply and for hasError
    // before using the data.
    if (!_serverManager) co_return ErrorReply<CurtainCallEnterResponse>("ServerManager not found");
    // Set before the request because ApplyEnterResponse reads it while handling the reply, and the
    // claim reads it later. Entering with 4 and 5 keeps 4, the season that a claim then settles.
    _lastEnterPreviousSeasonId = previousSeasonId;
    ServerReply<CurtainCallEnterResponse> reply =
        silent ? co_await _serverManager->EnterCurtainCallSilentAsync(previousSeasonId, currentSeasonId)
               : co_await _serverManager->EnterCurtainCallAsync(previousSeasonId, currentSeasonId);
    if (!reply) co_return ErrorReply<CurtainCallEnterResponse>("Null response");
    // An error reply goes back to the caller without touching the record or the current season.
    if (!reply->hasError) ApplyEnterResponse(reply->data ? &*reply->data : nullptr);
    co_return reply;
}

// When the reply started a season reset, the reset stamps the season on success: a failed reset
// leaves the season unentered, so the next check enters and resets again.
engine::Task<> CurtainCallManager::TryEnterFromScheduleAsync(EventScheduleRef schedule) {
    if (!schedule) co_return;
    const int32_t season = schedule->seasonNumber;
    if (season <= 0) co_return;
    // Stands before the early return and the request, so the modules run even when no entry is
    // needed or the server cannot be reached.
    Activate();
    // The reply's season, ranking unlock time and previous ranking live only in memory: after a
    // relaunch the season already entered is entered again once, or the ranking never locks and a
    // reward of the season before that waits for its claim has no ranking to show.
    const bool runHasReply = _currentSeasonId > 0;
    const bool rewardNeedsRanking = HasUnclaimedPreviousSeasonReward() && !_previousSeasonRankingInfo;
    // With season 5 stamped, a reply from this run and no reward lacking its ranking, nothing is
    // sent. The busy flag is shared with CheckUnclaimedRewardsAsync, so the two never have
    // requests under way together.
    if ((GetSaveData()->ccSeasonLastEntered == season && runHasReply && !rewardNeedsRanking) ||
        _isEnterInProgress)
        co_return;
    const event_kit::BusyFlag busy(_isEnterInProgress);
    // Cleared before each entry: ApplyEnterResponse does not touch it when no new season is found,
    // and an old true would keep the season from being stamped.
    _enterStartedReset = false;
    // Season 5 asks with 4 and 5. Season 1 asks with 0 and 1, where 0 means there is no season
    // before it.
    ServerReply<CurtainCallEnterResponse> reply = co_await EnterEventAsync(std::max(season - 1, 0), season);
    if (!reply || reply->hasError || _enterStartedReset) co_return;
    if (auto record = CurrentRecord()) {
        // Reached when no reset was started, for example on the same season after a relaunch, in
        // the first season, or while a reward waits and the claim will do the reset.
        record->ccSeasonLastEntered = season;
        record->seasonNumber = season;
    }
    co_await SaveAsync(false);
}

void CurtainCallManager::ApplyEnterResponse(const CurtainCallEnterResponse* data) {
    if (!data) return;
    // A reward check asks with 0 as the current season, so its reply must not overwrite the season
    // and the unlock time of this run.
    if (!_isRewardCheckOnlyMode) {
        _currentSeasonId = data->seasonId;
        _rankingUnlockAt = data->rankingUnlockAt;
    }
    const int32_t recordSeason = _saveData ? _saveData->seasonNumber : 0;
    // Must come before rewardPending is worked out, because it sets the flags that the test reads.
    ApplyPreviousSeasonRanking(data->prevRankingInfo);
    if (_isRewardCheckOnlyMode) return;
    const bool rewardPending =
        _saveData && _saveData->ccPrevSeasonRewardAvailable && !_saveData->ccPrevSeasonRewardClaimed;
    // With the record on season 4 and a reply for 5, a player without a waiting reward is reset
    // now. With one waiting, a reset here would clear the points and milestones that the claim
    // still pays for.
    if (_currentSeasonId > 0 && _currentSeasonId != recordSeason && !rewardPending) {
        const int32_t lastSeason =
            _lastEnterPreviousSeasonId > 0 ? _lastEnterPreviousSeasonId : _currentSeasonId - 1;
        // The first season has none before it to settle: no reset runs, and the entry stamps it.
        _enterStartedReset = lastSeason >= 1;
        // Not awaited: the reply returns to the caller while the reset goes on. That is why
        // _enterStartedReset is set first, for TryEnterFromScheduleAsync to read right after the
        // reply.
        ResetSeasonWithoutRewardAsync(lastSeason, _currentSeasonId).Forget();
    }
    Activate();
}

engine::Task<> CurtainCallManager::ResetSeasonWithoutRewardAsync(int32_t seasonId, int32_t currentSeasonId) {
    // The busy flag is shared with ClaimPreviousSeasonRewardAsync, so one season is not reset on
    // the server by both at the same time.
    if (!_serverManager || seasonId < 1 || _isSeasonResetInProgress) co_return;
    const event_kit::BusyFlag busy(_isSeasonResetInProgress);
    ServerReply<CurtainCallResetResponse> reply =
        co_await _serverManager->ResetCurtainCallLastSeasonDataAsync(seasonId);
    // The record is still untouched here, so a failed request leaves the old season in place.
    if (!reply || reply->hasError) co_return;
    // ResetSeasonDataAfterPrevReward leaves this stamp alone, so it is set here and goes into the
    // same save as the cleared fields.
    GetSaveData()->ccSeasonLastEntered = currentSeasonId;
    ResetSeasonDataAfterPrevReward();
    co_await SaveAsync(false);
    RefreshEntryBadges();
}

// The season's fields start again; the milestone flags too, cleared in place since the progress
// module holds the same list. The previous-season fields and the season last entered stay.
void CurtainCallManager::ResetSeasonDataAfterPrevReward() {
    std::shared_ptr<CurtainCallSaveData> record = GetSaveData();
    record->ccCurrentPoint = 0;
    // From here on ApplyEnterResponse finds the record's season equal to the reply's and starts no
    // second reset.
    record->seasonNumber = _currentSeasonId;
    record->ccMiniGameInProgress = false;
    record->ccMiniGameMultiplierIndex = 0;
    record->ccMiniGameWinStreak = 0;
    record->ccMiniGameMaxWinStreak = 0;
    record->ccPendingSyncPoint = 0;
    record->ccPendingSyncSeasonId = 0;
    record->ccDailyLastResetDate = 0;
    record->ccConditionProgressList.clear();
    record->ccClaimedQuestIds.clear();
    record->ccShopDailyPurchases.clear();
    record->ccShopSeasonPurchases.clear();
    record->ccShopLastDailyResetDate = 0;
    record->ccEventShopTabNew = false;
    record->ccPackageDailyPurchases.clear();
    record->ccPackageSeasonPurchases.clear();
    // Zero stands for no day, as for the shop's stamp above, so the next daily check treats both
    // as out of date.
    record->ccPackageLastDailyResetDate = 0;
    record->ccProgressRewardAccepted.clear();
    // The modules are told after the record's fields are cleared, so what they read from it
    // already belongs to the new season. They may be null when the event was never activated in
    // this run.
    if (_passService) _passService->ResetForNewSeason();
    if (_questService) _questService->HandleSeasonReset();
    if (_miniGameService) _miniGameService->SyncPointFromServer(0);
    // Told last, when the record already has the new season number and empty purchase lists.
    if (auto eventShop = Managers::Find<EventShopManager>())
        eventShop->OnSeasonChanged(EEventType::CurtainCall, _currentSeasonId);
}

// The server's reply comes first, then an active schedule, then the season last entered from the
// record. Zero means that no season is known.
int32_t CurtainCallManager::ResolveSeasonId() const {
    if (_currentSeasonId > 0) return _currentSeasonId;
    if (_eventScheduleManager)
        for (const EventScheduleRef& schedule : _eventScheduleManager->GetActiveEventSchedules())
            if (schedule && schedule->eventType == EEventType::CurtainCall) return schedule->seasonNumber;
    return _saveData ? std::max(_saveData->ccSeasonLastEntered, 0) : 0;
}

// Called after the reward flags or the season change, so the entry's badge follows the record.
// Without registered badges it does nothing.
void CurtainCallManager::RefreshEntryBadges() {
    if (auto* badges = FeatureBadges::Find<CurtainCallBadges>()) badges->CheckAll();
}

// ---- the previous season

bool CurtainCallManager::HasUnclaimedPreviousSeasonReward() const {
    // Looks at the record alone, so it can be true after a relaunch while the ranking itself is
    // not in memory. The popup needs both and tests both.
    return _saveData && _saveData->ccPrevSeasonRewardAvailable && !_saveData->ccPrevSeasonRewardClaimed;
}

// A row of its own is enough for a reward; its size follows the rank at the claim.
void CurtainCallManager::ApplyPreviousSeasonRanking(const std::optional<CurtainCallRankData>& info) {
    // Stored even when empty, so the ranking of an earlier reply does not linger.
    _previousSeasonRankingInfo = info;
    std::shared_ptr<CurtainCallSaveData> record = GetSaveData();
    if (!info || !info->myRankInfo) {
        record->ccPrevSeasonRewardAvailable = false;
        record->ccPrevSeasonRewardSeasonId = 0;
        record->ccPrevSeasonRewardClaimed = false;
    } else {
        record->ccPrevSeasonRewardAvailable = true;
        // The season sent with the entry wins. If 0 was sent, a current season of 5 gives 4, while
        // a current season of 1 gives 0, meaning unknown.
        const int32_t season = _lastEnterPreviousSeasonId > 0 ? _lastEnterPreviousSeasonId
                               : _currentSeasonId - 1 >= 1    ? _currentSeasonId - 1
                                                              : 0;
        // The same ranking can arrive again. If season 4 is already claimed, a second reply for 4
        // keeps the claimed flag and nothing is pending; only a different season opens a new
        // reward.
        if (season > 0 && season != record->ccPrevSeasonRewardSeasonId) {
            record->ccPrevSeasonRewardSeasonId = season;
            record->ccPrevSeasonRewardClaimed = false;
        }
    }
    RequestSave();
    RefreshEntryBadges();
}

// Finds out, without a loading popup, whether the record's season has left a reward. True means
// that both the reward flag and the ranking are there for ShowUnclaimedRewardPopup, or that the
// server's reply has just set the flag.
engine::Task<bool> CurtainCallManager::CheckUnclaimedRewardsAsync() {
    if (HasUnclaimedPreviousSeasonReward() && _previousSeasonRankingInfo) co_return true;
    std::shared_ptr<CurtainCallSaveData> record = GetSaveData();
    const int32_t previous = record->seasonNumber;
    // A season already claimed is not asked about again, and neither is a record that has no
    // season.
    if (previous <= 0 ||
        (record->ccPrevSeasonRewardClaimed && record->ccPrevSeasonRewardSeasonId == previous) ||
        _isEnterInProgress)
        co_return false;
    _isEnterInProgress = true;
    _isRewardCheckOnlyMode = true;
    struct Clear {
        CurtainCallManager& manager;
        // Lowers both flags on every way out, an exception included; a flag left up would block
        // later entries or keep their replies from setting the season.
        ~Clear() { manager._isEnterInProgress = manager._isRewardCheckOnlyMode = false; }
    } clear{*this};
    // Zero as the current season asks only about the past one. The call also stores `previous` as
    // the last season sent, which a following claim then settles.
    ServerReply<CurtainCallEnterResponse> reply = co_await EnterEventSilentAsync(previous, 0);
    co_return reply && !reply->hasError && HasUnclaimedPreviousSeasonReward();
}

void CurtainCallManager::ShowUnclaimedRewardPopup() {
    if (!HasUnclaimedPreviousSeasonReward() || !_previousSeasonRankingInfo) return;
    if (auto ui = UIManager::Find())
        ui->ShowQueued(std::type_index(typeid(CurtainCallPrevSeasonRewardPopup)),
                       UIParams{*_previousSeasonRankingInfo});
}

// The server's reset comes first, so a failed request grants nothing and leaves the reward open
// for another try. Then the rewards are granted, the record is cleared and saved, and Success is
// set at the very end.
engine::Task<CurtainCallPrevSeasonClaimResult> CurtainCallManager::ClaimPreviousSeasonRewardAsync() {
    CurtainCallPrevSeasonClaimResult result;
    if (!_serverManager || _isSeasonResetInProgress || !_saveData ||
        !_saveData->ccPrevSeasonRewardAvailable || _saveData->ccPrevSeasonRewardClaimed)
        co_return result;
    const int32_t lastSeason =
        _lastEnterPreviousSeasonId > 0 ? _lastEnterPreviousSeasonId : _currentSeasonId - 1;
    // With nothing sent and a current season of 1 the result is 0: there is no earlier season to
    // settle.
    if (lastSeason < 1) co_return result;
    const event_kit::BusyFlag busy(_isSeasonResetInProgress);
    ServerReply<CurtainCallResetResponse> reply =
        co_await _serverManager->ResetCurtainCallLastSeasonDataAsync(lastSeason);
    if (!reply || reply->hasError) co_return result;
    CurtainCallRewardMap total;
    CurtainCallRewardMap ranking = co_await ClaimPreviousSeasonRankingRewardsAsync();
    if (!ranking.empty()) {
        result.RankingRewards = ranking;
        MergeRewards(total, ranking);
    }
    CurtainCallRewardMap progress;
    // Has to run before ResetSeasonDataAfterPrevReward, which sets the points to zero and empties
    // the list of accepted milestones.
    if (_progressService && _progressService->ClaimRewardsIfCan(progress)) {
        result.ProgressRewards = progress;
        MergeRewards(total, progress);
        ToastManager::ShowToast(
            LocalizationManager::GetLocalizedText("curtaincall_unclaimed_progress_reward_granted"),
            kToastSeconds, ToastType::Default);
    }
    result.TotalRewards = total;
    LogPrevSeasonRewardResult(total, result.RankingRewards, result.ProgressRewards);
    // The reward's season id stays as it is, so the same ranking arriving later does not reopen
    // the claim. Flags and cleared fields go into one save.
    _saveData->ccPrevSeasonRewardAvailable = false;
    _saveData->ccPrevSeasonRewardClaimed = true;
    ResetSeasonDataAfterPrevReward();
    co_await SaveAsync(false);
    RefreshEntryBadges();
    result.Success = true;
    co_return result;
}

// What the wallet obtained stands in the map: a token that became items is listed as the items.
engine::Task<CurtainCallRewardMap> CurtainCallManager::ClaimPreviousSeasonRankingRewardsAsync() {
    CurtainCallRewardMap granted;
    // A player without a rank gets an empty map; the claim goes on and can still pay progress
    // rewards.
    if (!_previousSeasonRankingInfo || !_previousSeasonRankingInfo->myRankInfo ||
        _previousSeasonRankingInfo->myRankInfo->rank < 1)
        co_return granted;
    const auto& mine = *_previousSeasonRankingInfo->myRankInfo;
    std::optional<CurtainCallRankingDataSO> row = GetRankingRewardDataForRank(mine.rank, mine.minigame_point);
    if (!row) co_return granted;
    CurtainCallRewardMap rewards = RowRewards(*row);
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet || rewards.empty()) co_return rewards;
    bool any = false;
    for (const auto& [type, amount] : rewards) {
        if (amount < 1) continue;
        CurrencyManager::CurrencyMap obtained;
        // A currency the wallet refuses is left out of the result, and the others are still tried.
        if (!wallet->ModifyCurrency(type, amount, obtained, false, false)) continue;
        any = true;
        // An empty map means that the wallet reported no conversion, so the amount is listed under
        // its own type.
        if (obtained.empty()) {
            granted[type] += amount;
            continue;
        }
        for (const auto& [obtainedType, obtainedAmount] : obtained)
            if (obtainedAmount > 0) granted[obtainedType] += obtainedAmount;
    }
    // One save after the loop covers all the currencies, and none is started if every change was
    // refused.
    if (any) wallet->SaveCurrencyDataAsync().Forget();
    // The frame is no currency, so it is unlocked separately and does not appear in the returned
    // map.
    if (row->rewardFrameId >= 1)
        if (auto unlocks = Managers::Find<ContentUnlockManager>())
            co_await unlocks->UnlockPermanentProfileFrame(row->rewardFrameId);
    co_return granted;
}

// Puts what the band promises next to what was granted, so a difference shows in a single log
// line. Without a ranking the rank is 0, no row is found and the expected part reads "none".
void CurtainCallManager::LogPrevSeasonRewardResult(const CurtainCallRewardMap& total,
                                                   const CurtainCallRewardMap& ranking,
                                                   const CurtainCallRewardMap& progress) {
    const int32_t rank = _previousSeasonRankingInfo && _previousSeasonRankingInfo->myRankInfo
                             ? _previousSeasonRankingInfo->myRankInfo->rank
                             : 0;
    std::optional<CurtainCallRankingDataSO> row = GetRankingRewardDataForRank(rank, 0);
    engine::Log::Info(
        "CurtainCall previous season settled: rank {}, expected {}, ranking {}, progress {}, total {}", rank,
        row ? FormatExpectedRewards(*row) : "none", FormatRewardList(ranking), FormatRewardList(progress),
        FormatRewardList(total));
}

// Loaded on first use and then kept. An empty table is not remembered as loaded, so the next call
// reads it again.
const std::vector<CurtainCallRankingDataSO>& CurtainCallManager::GetRankingRewardList() {
    if (!_rankingRewardList.empty()) return _rankingRewardList;
    std::vector<CurtainCallRankingDataSO> rows =
        event_kit::LoadTableRows<CurtainCallRankingDataSO>(RankingDataPath);
    // The band search needs ascending ranks, and the stable sort keeps rows of equal rank in table
    // order, which decides which of them is the later one.
    engine::StableSort(rows, [](const auto& a, const auto& b) { return a.rank < b.rank; });
    _rankingRewardList = std::move(rows);
    return _rankingRewardList;
}

// Sorts like the normal load, so lookups behave the same. An empty list makes the next lookup load
// the table.
void CurtainCallManager::UseRankingRowsForTest(std::vector<CurtainCallRankingDataSO> rows) {
    engine::StableSort(rows, [](const auto& a, const auto& b) { return a.rank < b.rank; });
    _rankingRewardList = std::move(rows);
}

// Bands run from a row's rank up to the next row's; of rows with one rank, the later one holds.
std::optional<CurtainCallRankingDataSO> CurtainCallManager::GetRankingRewardDataForRank(int32_t rank,
                                                                                        int32_t /*point*/) {
    const std::vector<CurtainCallRankingDataSO>& rows = GetRankingRewardList();
    if (rank <= 0 || rows.empty()) return std::nullopt;
    // With rows at ranks 1, 2, 4 and 11, rank 3 gets the row of 2, rank 10 the row of 4 and rank
    // 500 the last row, whose band has no end. With two rows at 4, the first spans nothing and the
    // second matches.
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool last = i + 1 == rows.size();
        if (rank >= rows[i].rank && (last || rank < rows[i + 1].rank)) return rows[i];
    }
    // Reached when the rank lies above the first band: with a first row at 3, rank 2 gets no
    // reward.
    return std::nullopt;
}

}  // namespace cb
