/*
 * Runs the ticket spins of the pyramid climb and keeps their result in one saved record, shared
 * with the event core, the services and the analytics. Spin takes the tickets, raises the
 * counters, then picks the global guarantee, the top floor or a normal draw; a target slot moves
 * the climb up through AdvanceFloor. Reaching the top sets a pending flag that blocks further
 * spins until a claim grants the target and FinishTarget calls ResetField. The core's callbacks
 * bring in season and day changes. Services do not exist until PrepareForSeasonAsync has run, so
 * code that may run earlier checks their pointers.
 */
#include "events/burger_pyramid/burger_pyramid_manager.h"

#include <algorithm>
#include <numeric>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/values/enum_names.h"
#include "events/burger_pyramid/burger_pyramid_badges.h"
#include "events/burger_pyramid/burger_pyramid_popups.h"
#include "events/kit/busy_flag.h"
#include "events/kit/event_days.h"
#include "events/kit/event_records.h"
#include "events/kit/event_services.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/currency/currency_manager.h"
#include "player/save/save_kind_registration.h"
#include "server/server_manager.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"
#include "shop/purchase/iap_manager.h"
#include "shop/selection/screens/skin_selection_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

namespace {

// Objects at namespace scope are built during static initialisation, so the manager and its save
// kind are registered without a call from elsewhere.
const ManagerRegistration<BurgerPyramidManager> kRow("BurgerPyramidManager");
const SaveKindRecord<BurgerPyramidSaveData> kKind(ESaveDataType::BurgerPyramid);

// The lambda is called on the spot to initialise the constant, which makes the aliases part of
// static initialisation. The returned true only gives the constant a value.
const bool kFolders = [] {
    event_kit::AliasTableFolder(BurgerPyramidRouletteService::TableDataResourcePath,
                                "tables/events/burger_pyramid/BurgerPyramidTable");
    event_kit::AliasTableFolder(BurgerPyramidRouletteService::ProgressDataResourcePath,
                                "tables/events/burger_pyramid/BurgerPyramidProgressData");
    event_kit::AliasTableFolder(BurgerPyramidQuestService::QuestResourcePath,
                                "tables/events/burger_pyramid/BurgerPyramidQuestData");
    event_kit::AliasTableFolder(BurgerPyramidPassService::PassResourcePath,
                                "tables/events/burger_pyramid/BurgerPyramidPassData");
    event_kit::AliasTableFolder(BurgerPyramidShopService::PackageResourcePath,
                                "tables/events/burger_pyramid/BurgerPyramidPakageData");
    return true;
}();

// An element of a floor array; a short stored array reads 0 and grows when written.
int32_t& At(std::vector<int32_t>& counts, int32_t floor) {
    // Growing before indexing lets a record with an empty or short array be written at floor 5 at
    // once. There is no range check here: Spin clamps the floor and AdvanceFloor tests it before
    // calling.
    if (counts.size() < BurgerPyramidSaveData::kFloors) counts.resize(BurgerPyramidSaveData::kFloors, 0);
    return counts[static_cast<size_t>(floor - 1)];
}
// Floors count from 1 and the array from 0, so floor 3 reads index 2. Unlike At, this leaves the
// array as it is, which suits the const readers.
int32_t Read(const std::vector<int32_t>& counts, int32_t floor) {
    return floor >= 1 && static_cast<size_t>(floor) <= counts.size() ? counts[static_cast<size_t>(floor - 1)]
                                                                     : 0;
}
bool IsFloor(int32_t floor) { return floor >= 1 && floor <= BurgerPyramidManager::MaxFloor; }

void Dispatch(GameEventType key, auto payload) { EventManager::Dispatch(key, payload); }

EventManagerSettings<BurgerPyramidSaveData> BurgerPyramidSettings() {
    using R = BurgerPyramidSaveData;
    // The pointers to members tell the shared core which columns of this record hold the daily
    // date, the seen seasons and the counters, so the core needs no knowledge of the record's own
    // names.
    EventManagerSettings<R> settings{
        EEventType::BurgerPyramid,
        ESaveDataType::BurgerPyramid,
        {&R::bpDailyLastResetDate, &R::bpTutorialSeenSeason, &R::bpShowcaseSeenSeason}};
    settings.fields.counters.seasonTotalSpins = &R::bpSeasonTotalSpins;
    settings.fields.counters.spinsSinceLastJackpot = &R::bpSpinsSinceLastJackpot;
    settings.fields.counters.claimedProgressRewards = &R::bpClaimedProgressRewards;
    settings.busDayClock = EventDayClock::Unscaled;
    return settings;
}

}  // namespace

// A new day: the preparation's check counts the login; the bus's day also clears the packages.
BurgerPyramidManager::BurgerPyramidManager()
    : _core(BurgerPyramidSettings(), {.seasonMoved = [this](int32_t season) { HandleSeasonChange(season); },
                                      .resetSeason = [this](int32_t season) { ResetForNewSeason(season); },
                                      .catchUpDay = [this] { PerformDailyReset(); },
                                      .busDay =
                                          [this] {
                                              // The quests get their day before the shop. Both
                                              // services can still be missing here, since the bus
                                              // may report a day before the first season
                                              // preparation.
                                              PerformDailyReset();
                                              if (_shopService) _shopService->OnDailyReset(false);
                                          },
                                      .scheduleEnded =
                                          [this] {
                                              // The services stay alive after the schedule ends
                                              // and only stop listening;
                                              // InitializeServicesIfNeeded subscribes the quests
                                              // again when a later preparation finds the event
                                              // active.
                                              if (_questService) _questService->UnsubscribeFromEvents();
                                              if (_passService) _passService->UnsubscribeFromEvents();
                                          }}),
      _questBus([this] { return _questService.get(); }) {}

// The managers are looked up and the subscriptions made before the record is awaited. The core is
// marked initialised last, once loading has finished.
engine::Task<> BurgerPyramidManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverManager = Managers::Find<ServerManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _core.Bind();
    _questBus.Subscribe();
    EventManager::Subscribe<BurgerPyramidSpinPerformedEventData>(
        GameEventType::BurgerPyramidSpinPerformed, this, &BurgerPyramidManager::OnSpinPerformed);
    co_await LoadOrCreateSaveDataAsync();
    _core.MarkInitialized();
}

// Events are unsubscribed before the services are disposed, so no spin or quest event is routed to
// a service that is being torn down. A new subscription in InitializeAsync needs its counterpart
// here.
void BurgerPyramidManager::Cleanup() {
    BaseManager::Cleanup();
    _core.Unbind();
    _questBus.Unsubscribe();
    EventManager::Unsubscribe<BurgerPyramidSpinPerformedEventData>(
        GameEventType::BurgerPyramidSpinPerformed, this, &BurgerPyramidManager::OnSpinPerformed);
    _core.CancelSave();
    CleanupServices();
}

// Acts on going to the background, not on the return. The save is requested at once instead of
// through RequestSave, because the app may not run again after a pause.
void BurgerPyramidManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    SendProgressSnapshotLog("session_end");
    SaveImmediateAsync(false).Forget();
}

// ---- the record

engine::Task<> BurgerPyramidManager::LoadOrCreateSaveDataAsync() {
    // The counter is repaired only when a record was actually taken over; a failed load leaves
    // nothing to repair.
    _core.TakeLoaded(co_await _core.LoadAsync());
    if (_core.IsLoaded()) ReconcileSpinsSinceLastJackpot();
}

// Spins since the last jackpot cannot exceed the spins made on the floors of the current climb.
// With floor counts 12, 5, 0, 0, 0 a stored 30 becomes 17, while a stored 9 stays 9. An empty
// array returns early, since its sum of 0 would wipe a valid counter.
void BurgerPyramidManager::ReconcileSpinsSinceLastJackpot() {
    if (!Record() || Record()->bpFloorSpinCounts.empty()) return;
    const int32_t spins =
        std::accumulate(Record()->bpFloorSpinCounts.begin(), Record()->bpFloorSpinCounts.end(), 0);
    Record()->bpSpinsSinceLastJackpot = std::min(Record()->bpSpinsSinceLastJackpot, spins);
}

// The second way a record comes in, handed over by the caller instead of loaded; it needs the same
// repair as LoadOrCreateSaveDataAsync.
engine::Task<> BurgerPyramidManager::LoadFromSaveDataAsync(std::shared_ptr<BurgerPyramidSaveData> data) {
    _core.Adopt(std::move(data));
    ReconcileSpinsSinceLastJackpot();
    return engine::Task<>::Completed();
}

// ---- seasons

engine::Task<> BurgerPyramidManager::PrepareForSeasonAsync(int32_t seasonNumber, EEventType /*eventType*/) {
    // The returned guard is held to the end of the coroutine, across the awaited load. Without it
    // in hand the call ends with nothing changed.
    auto preparing = _core.BeginPreparation();
    if (!preparing) co_return;
    if (_core.NeedsReload()) co_await LoadOrCreateSaveDataAsync();
    // The order matters from here on. The season is entered on a loaded record, the active flag is
    // set before the services because the quest subscription tests it, and the day is caught up
    // last so that the quest service exists to receive it.
    _core.EnterSeason(seasonNumber);
    _core.SetActive(true);
    InitializeServicesIfNeeded();
    _core.CatchUpDay();
}

// The skip toggle and the seen seasons stay; the exchange tab's mark goes with the season.
void BurgerPyramidManager::ResetForNewSeason(int32_t newSeason) {
    if (!_core.MayResetSeason(newSeason)) return;  // a record not read changes only its number
    // Sent before any field is cleared, because the snapshot reads the old season's number, floor
    // and counts from the same record.
    SendProgressSnapshotLog("season_end");
    BurgerPyramidSaveData& record = *Record();
    record.seasonNumber = newSeason;
    record.lastSeasonResetTimestamp = engine::DateTime::SystemUtcNow().ToUnixSeconds();
    record.bpCurrentFloor = 1;
    // Assigning rather than filling also restores the full length of five, whatever length the
    // stored array had.
    record.bpFloorSpinCounts.assign(MaxFloor, 0);
    record.bpTargetItemClaimed = false;
    record.bpIsTargetPending = false;
    record.bpFieldResetCount = 0;
    record.bpSeasonTotalSpins = 0;
    record.bpSpinsSinceLastJackpot = 0;
    record.bpTotalSpins = 0;
    record.bpCycleJackpotAdvanceCounts.assign(MaxFloor, 0);
    record.bpCycleFloorPityAdvanceCounts.assign(MaxFloor, 0);
    record.bpCycleGlobalPityTriggered = 0;
    record.bpClaimedProgressRewards.clear();
    record.bpConditionProgressList.clear();
    record.bpClaimedQuestIds.clear();
    record.bpDailyLastResetDate = 0;
    record.bpPassCurrentXP = 0;
    record.bpPassCurrentLevel = 0;
    record.bpPassPremiumUnlocked = false;
    record.bpPassClaimedRewards.clear();
    record.bpPackageDailyPurchases.clear();
    record.bpPackageSeasonPurchases.clear();
    record.bpPackageLastDailyResetDate = 0;
    record.bpShopDailyPurchases.clear();
    record.bpShopSeasonPurchases.clear();
    record.bpShopLastDailyResetDate = 0;
    record.bpEventShopTabNew = false;
    // The services are reset after the record's fields, so they start from the cleared values.
    // During the first preparation they do not exist yet and the record alone is reset.
    if (_rouletteService) _rouletteService->ResetForNewSeason();
    if (_questService) _questService->HandleSeasonReset();
    if (_passService) _passService->ResetForNewSeason();
    if (_shopService) _shopService->OnSeasonChanged(newSeason);
    // Tickets do not carry over: the balance left from the old season is emptied together with its
    // progress.
    event_kit::EmptyCurrency(_currencyManager.Get(), ECurrencyType::BurgerPyramidCurrency);
    RequestSave();
}

// Paid orders that waited for the pass or the shop are granted once they exist.
void BurgerPyramidManager::InitializeServicesIfNeeded() {
    const auto running = [this] { return _core.IsScheduleRunning(); };
    // The thresholds are read once, when the roulette service is created. The defaults go in first
    // and stay if the table has none; a table that is returned must hold at least five entries, as
    // five are copied.
    if (event_kit::EnsureService(_rouletteService, this, _currencyManager)) {
        _floorPityThresholds = DefaultFloorPityThresholds;
        if (auto table = _rouletteService->GetPityThresholdsPerFloor(MaxFloor))
            std::copy_n(table->begin(), MaxFloor, _floorPityThresholds.begin());
    }
    event_kit::EnsureService(_questService, this, running);
    // Remembers whether the pass or the shop was made in this call. The second result is merged
    // with |= so that both calls run; a short-circuiting || would skip the shop whenever the pass
    // was new.
    bool created = event_kit::EnsureService(_passService, this, _currencyManager);
    created |= event_kit::EnsureService(_shopService, this, running);
    // Runs on every preparation, not just on creation, because scheduleEnded may have unsubscribed
    // a service that still exists.
    if (_core.IsActive()) _questService->SubscribeToEvents();
    if (created)
        if (auto store = Managers::Find<IAPManager>()) store->ProcessPendingPurchases();
}

void BurgerPyramidManager::CleanupServices() {
    event_kit::DisposeServices(_rouletteService, _questService, _passService, _shopService);
}

// Reached both from the core's catch-up and from the bus's day, so it can run more than once a
// day. The quest service decides itself whether a reset is due; the snapshot is sent on each call
// if there is progress to report.
void BurgerPyramidManager::PerformDailyReset() {
    SendProgressSnapshotLog("daily_reset");
    if (_questService) _questService->PerformDailyResetIfNeeded();
}

void BurgerPyramidManager::RefreshEventBadges() {
    if (auto* badges = FeatureBadges::Find<BurgerPyramidBadges>()) badges->CheckAll();
}

// The roulette's own spins count for its quests; the one that fires the global guarantee raises none.
void BurgerPyramidManager::OnSpinPerformed(const BurgerPyramidSpinPerformedEventData& data) {
    if (_questService) _questService->OnSpinPerformed(data.SpinCount);
}

// ---- seasonal flags and the skip setting

bool BurgerPyramidManager::IsSkipAnimationEnabled() const {
    return event_kit::ReadDeviceFlag(SkipAnimationPrefKey);
}

void BurgerPyramidManager::SetSkipAnimationEnabled(bool enabled) {
    event_kit::WriteDeviceFlag(SkipAnimationPrefKey, enabled);
}

// ---- the climb

bool BurgerPyramidManager::IsTargetPendingClaim() const {
    // Two flags decide: pending is set on reaching the top, and claimed must not be set. Spin uses
    // this to refuse and the claim methods use it to proceed, so a climb is either spinnable or
    // claimable, not both.
    return Record() && !Record()->bpTargetItemClaimed && Record()->bpIsTargetPending;
}

int32_t BurgerPyramidManager::GetCurrentFloor() const { return Record() ? Record()->bpCurrentFloor : 1; }

int32_t BurgerPyramidManager::GetFloorSpinCount(int32_t floor) const {
    return Record() && IsFloor(floor) ? Read(Record()->bpFloorSpinCounts, floor) : 0;
}

int32_t BurgerPyramidManager::GetFloorPityThreshold(int32_t floor) const {
    return IsFloor(floor) ? _floorPityThresholds[static_cast<size_t>(floor - 1)] : 0;
}

bool BurgerPyramidManager::IsFloorPityReached(int32_t floor) const {
    // The top floor is excluded because its default threshold is 0, which any count would satisfy.
    // On the floors below, the count already includes the current spin: with a threshold of 60,
    // the 60th spin on floor 1 is the forced one.
    return floor <= MaxFloor - 1 && GetFloorSpinCount(floor) >= GetFloorPityThreshold(floor);
}

int32_t BurgerPyramidManager::GetRemainingSpinsForFloorPity(int32_t floor) const {
    return std::max(0, GetFloorPityThreshold(floor) - GetFloorSpinCount(floor));
}

// Counted from the floors left, not from the cycle's count: both agree while each floor was left
// at or before its pity.
int32_t BurgerPyramidManager::GetRemainingSpinsForGlobal() const {
    if (!Record()) return GlobalGuaranteedThreshold;
    const int32_t floor = GetCurrentFloor();
    int32_t used = GetFloorSpinCount(floor);
    for (int32_t below = 1; below < floor && below <= MaxFloor; ++below) used += GetFloorPityThreshold(below);
    return std::max(0, GlobalGuaranteedThreshold - used);
}

// The draw is finished before this returns; the task only wraps a ready result for callers that
// await.
engine::Task<BurgerPyramidSpinResult> BurgerPyramidManager::SpinAsync(int32_t ticketCount) {
    return engine::Task<BurgerPyramidSpinResult>::FromResult(Spin(ticketCount));
}

BurgerPyramidSpinResult BurgerPyramidManager::Spin(int32_t ticketCount) {
    using Result = BurgerPyramidSpinResult;
    // Refusals come before any change, so a spin turned down here costs no ticket and moves no
    // counter. The pending check also keeps a new climb from starting before the last target is
    // claimed.
    if (!IsEventActive()) return Result::Failed(kEventInactive);
    if (Record() && Record()->bpTargetItemClaimed) return Result::Failed(kSeasonCleared);
    if (IsTargetPendingClaim()) return Result::Failed(kAwaitingClaim);
    if (!_currencyManager || !Record() ||
        _currencyManager->GetCurrency(ECurrencyType::BurgerPyramidCurrency) < ticketCount)
        return Result::Failed(kInsufficientTickets);

    // The tickets are the price of one draw: whatever ticketCount is, the counters below rise by
    // one.
    _currencyManager->ModifyCurrency(ECurrencyType::BurgerPyramidCurrency, -ticketCount, false, true);
    BurgerPyramidSaveData& record = *Record();
    const int32_t floor = std::clamp(record.bpCurrentFloor, 1, MaxFloor);
    // Counted before the guarantee and pity checks, which rely on the current spin being included.
    At(record.bpFloorSpinCounts, floor) += 1;
    record.bpTotalSpins += 1;
    record.bpSeasonTotalSpins += 1;
    record.bpSpinsSinceLastJackpot += 1;

    // Tested before the floor's own pity, and the order shows on floor 4. With the default
    // thresholds, floors 1 to 3 stand at 130, so the 20th spin there reaches both 20 and 150, and
    // the global guarantee takes it.
    if (record.bpTotalSpins >= GlobalGuaranteedThreshold) return HandleGlobalGuaranteed();

    // AdvanceFloor and the global guarantee set the pending flag on reaching the top, so this
    // branch serves a record that stands on the top floor without the flag. The spin sets it and
    // hands out the first top item as its result; the grant itself waits for the claim.
    if (floor == MaxFloor) {
        const std::vector<BurgerPyramidTableSO> top = _rouletteService
                                                          ? _rouletteService->GetFloorItems(MaxFloor)
                                                          : std::vector<BurgerPyramidTableSO>{};
        if (top.empty()) return Result::Failed(kFloor5NoItem);
        Result result = Result::FromItem(top.front());
        record.bpIsTargetPending = true;
        Dispatch(GameEventType::BurgerPyramidSpinPerformed,
                 BurgerPyramidSpinPerformedEventData{1, MaxFloor, true});
        RequestSave();
        RefreshEventBadges();
        return result;
    }

    // The spin that brings the floor to its pity is forced.
    const bool forced = IsFloorPityReached(floor);
    Result result = _rouletteService ? _rouletteService->SpinCurrentFloor(forced)
                                     : Result::Failed(BurgerPyramidRouletteService::kNoItemsForFloor);
    // The floor is left only when the draw lands on the target slot. The advance event therefore
    // goes out before the spin event below.
    if (result.IsTarget) AdvanceFloor(forced);
    // Notable wins off the target slot are reported without waiting, so a slow server does not
    // hold up the spin.
    if (result.IsAnnounce && !result.IsTarget)
        SendAnnounceRecordAsync(result.RewardType, result.RewardAmount).Forget();
    // Carries the floor the spin was made on, not the one it may have led to. This manager
    // subscribes to the event too, and that is how the spin reaches the quests.
    Dispatch(GameEventType::BurgerPyramidSpinPerformed,
             BurgerPyramidSpinPerformedEventData{1, floor, result.IsTarget});
    RequestSave();
    RefreshEventBadges();
    return result;
}

// A series ends at a refused or empty spin, a floor advance and a skin box.
engine::Task<std::vector<BurgerPyramidSpinResult>> BurgerPyramidManager::MultiSpinAsync(int32_t spinCount) {
    // The result that ends the series is kept in the list. Asked for 10 spins with 4 tickets and
    // no advance, it returns four draws and a fifth entry refused for lack of tickets. A count of
    // 0 or less gives an empty list.
    std::vector<BurgerPyramidSpinResult> results;
    for (int32_t i = 0; i < spinCount; ++i) {
        results.push_back(Spin(1));
        const BurgerPyramidSpinResult& last = results.back();
        if (!last.Success || last.IsTarget || last.IsTargetItem) break;
    }
    return engine::Task<std::vector<BurgerPyramidSpinResult>>::FromResult(std::move(results));
}

// Leaving a floor credits the spins its pity had left, so the cycle's count stands at the sum of
// the thresholds of the floors left.
void BurgerPyramidManager::AdvanceFloor(bool isPity) {
    if (!Record()) return;
    BurgerPyramidSaveData& record = *Record();
    const int32_t floor = record.bpCurrentFloor;
    if (floor >= 1 && floor <= MaxFloor - 1) {
        // Forced and lucky exits are tallied apart because the cycle analytics report them as
        // separate values for each floor.
        At(isPity ? record.bpCycleFloorPityAdvanceCounts : record.bpCycleJackpotAdvanceCounts, floor) += 1;
        // Leaving floor 1 after 12 spins with a threshold of 60 credits 48, so the cycle's count
        // goes from 12 to 60. On a pity exit the credit is 0 and nothing is added. It must be
        // worked out for the floor being left, before the floor number moves.
        const int32_t credit = GetFloorPityThreshold(floor) - GetFloorSpinCount(floor);
        if (credit >= 1) record.bpTotalSpins += credit;
        record.bpCurrentFloor = floor + 1;
        // The top floor needs no spin of its own: arriving there makes the target claimable, and
        // the next Spin is refused until the claim.
        if (record.bpCurrentFloor == MaxFloor) record.bpIsTargetPending = true;
        Dispatch(GameEventType::BurgerPyramidFloorAdvanced,
                 BurgerPyramidFloorAdvancedEventData{floor, floor + 1});
    }
    RequestSave();
}

// Lifts the climb to the top: the current floor's target reward is granted on the way.
BurgerPyramidSpinResult BurgerPyramidManager::HandleGlobalGuaranteed() {
    std::vector<BurgerPyramidTableSO> top;
    if (_rouletteService) top = _rouletteService->GetFloorItems(MaxFloor);
    BurgerPyramidSpinResult result = top.empty() ? BurgerPyramidSpinResult::Failed(kGlobalPityNoItems)
                                                 : BurgerPyramidSpinResult::FromItem(top.front());
    if (Record()) {
        BurgerPyramidSaveData& record = *Record();
        const int32_t floor = record.bpCurrentFloor;
        // Below the top, the climb skips the floors between, granting one target reward, that of
        // the current floor. On the top floor there is nothing to lift and no advance event, only
        // the pending flag set further down.
        if (floor <= MaxFloor - 1) {
            std::vector<BurgerPyramidTableSO> rows;
            if (_rouletteService) rows = _rouletteService->GetFloorItems(floor);
            auto target =
                std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.isTarget; });
            if (target != rows.end() && target->rewardType != ECurrencyType::None &&
                target->rewardAmount >= 1 && _currencyManager) {
                BurgerPyramidObtained obtained;
                // The two random kits turn into other items when granted, so the overload that
                // fills the obtained list is used. For the other types the list is written by hand
                // from the row.
                if (target->rewardType == ECurrencyType::RandomKit ||
                    target->rewardType == ECurrencyType::RandomEquipmentKit) {
                    _currencyManager->ModifyCurrency(target->rewardType, target->rewardAmount, obtained,
                                                     false, true);
                } else {
                    _currencyManager->ModifyCurrency(target->rewardType, target->rewardAmount, false, true);
                    obtained[target->rewardType] = target->rewardAmount;
                }
                result.TargetItemObtained = std::move(obtained);
            }
            // The climb is moved here without AdvanceFloor, so no spins are credited and neither
            // exit tally rises; this flag is what tells the analytics how the cycle ended.
            record.bpCycleGlobalPityTriggered = 1;
            record.bpCurrentFloor = MaxFloor;
            Dispatch(GameEventType::BurgerPyramidFloorAdvanced,
                     BurgerPyramidFloorAdvancedEventData{floor, MaxFloor});
        }
        record.bpIsTargetPending = true;
        RequestSave();
    }
    RefreshEventBadges();
    return result;
}

// Clears one climb and leaves the season's part alone: season spins, quests, pass and shop
// purchases stay. The reset count goes up by one, and LogCycleComplete derives the cycle number
// from it.
void BurgerPyramidManager::ResetField() {
    if (!Record()) return;
    BurgerPyramidSaveData& record = *Record();
    record.bpCurrentFloor = 1;
    record.bpFloorSpinCounts.assign(MaxFloor, 0);
    record.bpTargetItemClaimed = false;
    record.bpIsTargetPending = false;
    record.bpTotalSpins = 0;
    record.bpSpinsSinceLastJackpot = 0;
    record.bpCycleJackpotAdvanceCounts.assign(MaxFloor, 0);
    record.bpCycleFloorPityAdvanceCounts.assign(MaxFloor, 0);
    record.bpCycleGlobalPityTriggered = 0;
    record.bpFieldResetCount += 1;
    RequestSave();
}

// Includes the spins credited by AdvanceFloor, so it can be higher than the number of spins made:
// 12 on floor 1 and then 3 on floor 2 read as 63.
int32_t BurgerPyramidManager::GetTotalSpins() const { return Record() ? Record()->bpTotalSpins : 0; }

// ---- the target

void BurgerPyramidManager::ClaimPendingTargetItem() {
    if (IsTargetPendingClaim() && !_isClaimingTarget) ClaimPendingTargetItemAsync().Forget();
}

engine::Task<> BurgerPyramidManager::ClaimPendingTargetItemAsync() {
    // Tested again although ClaimPendingTargetItem has done so, because this method is public and
    // can be awaited directly. The busy flag covers the whole await, so a second tap while the
    // choice is open starts no second grant.
    if (!IsTargetPendingClaim() || _isClaimingTarget) co_return;
    const event_kit::BusyFlag busy(_isClaimingTarget);
    std::optional<BurgerPyramidTableSO> target;
    if (_rouletteService) target = _rouletteService->GetTargetItem();
    // A skin box is a row with a box id and no currency of its own, so the player must choose what
    // to receive. A target that is not such a row is granted directly.
    if (target && target->isSkinBox && target->rewardBoxId >= 1 && target->rewardType == ECurrencyType::None)
        co_await GrantTargetSkinBoxAsync(target->rewardBoxId, target->rewardAmount);
    else
        GrantTargetItem();
}

// The cycle reset and its bus event; the event carries the climb's spins, read before the reset.
void BurgerPyramidManager::FinishTarget(ECurrencyType rewardType, int32_t rewardAmount) {
    const int32_t spinsToTarget = GetSpinsSinceLastJackpot();
    ResetField();
    Dispatch(GameEventType::BurgerPyramidTargetGranted,
             BurgerPyramidTargetGrantedEventData{rewardType, rewardAmount, spinsToTarget});
}

// Returns nothing, and changes nothing, when the record, the service or the target row is missing,
// so the target stays pending. Otherwise the server record is started first, the reward is added
// next and the climb is reset last, since the record needs the counts the reset clears.
std::optional<BurgerPyramidObtained> BurgerPyramidManager::GrantTargetItemAndGetObtained() {
    if (!Record() || !_rouletteService) return std::nullopt;
    const auto target = _rouletteService->GetTargetItem();
    if (!target) return std::nullopt;
    SendTargetRewardRecordAsync(target->rewardType, target->rewardAmount).Forget();
    BurgerPyramidObtained obtained;
    if (_currencyManager)
        _currencyManager->ModifyCurrency(target->rewardType, target->rewardAmount, obtained, false, true);
    FinishTarget(target->rewardType, target->rewardAmount);
    return obtained;
}

// Only displays what has already been granted; without a UI or popup the reward is kept and just
// not shown.
void BurgerPyramidManager::ShowTargetReward(const BurgerPyramidObtained& obtained) {
    auto ui = UIManager::Find();
    if (!ui) return;
    if (auto* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(
            obtained, LocalizationManager::GetLocalizedText("congratulations"),
            LocalizationManager::GetLocalizedText("skin_select_box_unit_transcend_name"), nullptr);
}

void BurgerPyramidManager::GrantTargetItem() {
    if (auto obtained = GrantTargetItemAndGetObtained()) ShowTargetReward(*obtained);
}

// Closing the choice grants nothing: the target stays pending for another claim.
engine::Task<> BurgerPyramidManager::GrantTargetSkinBoxAsync(int32_t rewardBoxId, int32_t rewardAmount) {
    auto ui = UIManager::Find();
    if (!Record() || !ui) co_return;
    engine::Ref<SkinSelectionPopup> popup(ui->Show<SkinSelectionPopup>());
    if (!popup) co_return;
    // The manager may be gone by the time the player has chosen. The reference is tested after the
    // await, before any member is touched.
    engine::Ref<BurgerPyramidManager> self(this);
    const std::optional<ECurrencyType> choice =
        co_await popup->ShowAndGetSelectionAsync(rewardBoxId, std::nullopt);
    if (!self || !choice || *choice == ECurrencyType::None) co_return;
    SendTargetRewardRecordAsync(*choice, rewardAmount).Forget();
    BurgerPyramidObtained obtained;
    bool granted = false;
    if (_currencyManager)
        granted = _currencyManager->ModifyCurrency(*choice, rewardAmount, obtained, false, true);
    FinishTarget(*choice, rewardAmount);
    if (granted) ShowTargetReward(obtained);
}

// Compares season numbers instead of keeping a yes or no flag, so a new season opens the showcase
// again without the season reset having to clear it.
bool BurgerPyramidManager::CanUseShowcase() const {
    return IsEventActive() && Record() && Record()->bpShowcaseSeenSeason != _core.Season();
}

// A popup that cannot open marks the season's showcase seen all the same.
engine::Task<> BurgerPyramidManager::ShowShowcaseAsync() {
    if (!CanUseShowcase()) co_return;
    auto ui = UIManager::Find();
    if (!ui) co_return;
    engine::Ref<BurgerPyramidManager> self(this);
    engine::Ref<BurgerPyramidShowcasePopup> popup(ui->Show<BurgerPyramidShowcasePopup>());
    if (popup) co_await popup->PlayAndWaitForCloseAsync();
    if (self) MarkShowcaseSeen();
}

// ---- notable wins

engine::Task<> BurgerPyramidManager::GetRewardInfoListAsync() {
    if (!_serverManager) co_return;
    // A failed call empties the list without a word.
    try {
        event_kit::TakeWinList(
            RewardInfoList, OnRewardInfoListUpdated,
            co_await _serverManager->GetBurgerPyramidRecordListAsync(_core.Season(), RewardInfoListCount));
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on, ahead of the general handler, so that it is not taken for a
        // failed call and does not empty the list.
        throw;
    } catch (const std::exception&) {
        RewardInfoList.clear();
    }
}

BurgerPyramidRecordRequest BurgerPyramidManager::MakeRecordRequest(ECurrencyType rewardType,
                                                                   int32_t rewardAmount) const {
    BurgerPyramidRecordRequest request;
    event_kit::FillPlayerPart(request);
    request.applied_pass_type = _passService && Record() && Record()->bpPassPremiumUnlocked ? 1 : 0;
    // Read while the climb's count still stands, so for a target this must run before
    // FinishTarget.
    request.select_count = GetSpinsSinceLastJackpot();
    request.rewardItem = RewardItem{engine::EnumName(rewardType), rewardAmount};
    request.season_number = _core.Season();
    return request;
}

engine::Task<> BurgerPyramidManager::SendAnnounceRecordAsync(ECurrencyType rewardType, int32_t rewardAmount) {
    if (!_serverManager) co_return;
    try {
        auto reply =
            co_await _serverManager->BurgerPyramidRecordAsync(MakeRecordRequest(rewardType, rewardAmount));
        // The reply can bring a fresh win list, which is adopted here without a separate fetch.
        event_kit::AdoptWinListReply(RewardInfoList, OnRewardInfoListUpdated, reply);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("a BurgerPyramid win was not recorded: {}", error.what());
    }
}

// Builds its request at once, before the caller's cycle reset clears the counts it carries.
engine::Task<> BurgerPyramidManager::SendTargetRewardRecordAsync(ECurrencyType rewardType,
                                                                 int32_t rewardAmount) {
    if (!_serverManager) co_return;
    // Logged before the first await, while the record still describes the finished cycle.
    LogCycleComplete();
    BurgerPyramidRecordRequest request = MakeRecordRequest(rewardType, rewardAmount);
    try {
        auto reply = co_await _serverManager->BurgerPyramidRecordAsync(std::move(request));
        // The spin counter is reset here only when the server's reply was adopted. ResetField
        // clears the same counter on its own, so the local climb restarts without waiting for the
        // server.
        if (event_kit::AdoptWinListReply(RewardInfoList, OnRewardInfoListUpdated, reply))
            ResetSpinsSinceLastJackpot();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("a BurgerPyramid target was not recorded: {}", error.what());
    }
}

// ---- analytics

void BurgerPyramidManager::SendProgressSnapshotLog(const std::string& reason) const {
    if (!Record()) return;
    const BurgerPyramidSaveData& record = *Record();
    // A climb with no spins on floor 1 has no progress to report, so repeated pauses or day
    // changes send nothing for it.
    if (record.bpTotalSpins == 0 && record.bpCurrentFloor == 1) return;
    AnalyticsEventParams event("burger_pyramid_progress_snapshot");
    event.WithParameter("season_number", record.seasonNumber)
        .WithParameter("completed_cycles", record.bpFieldResetCount)
        .WithParameter("current_floor", record.bpCurrentFloor);
    for (int32_t floor = 1; floor <= MaxFloor - 1; ++floor)
        event.WithParameter("floor" + std::to_string(floor) + "_spins",
                            Read(record.bpFloorSpinCounts, floor));
    // The total holds credited spins while the floor values hold real ones, so the two need not
    // add up: 12 spins on floor 1 and 3 on floor 2 go out beside a total of 63.
    event.WithParameter("total_spins", record.bpTotalSpins).WithParameter("snapshot_reason", reason);
    AnalyticsEventLogger::LogEvent(event.AttributionOnly());
}

void BurgerPyramidManager::LogCycleComplete() const {
    // Stands in for a missing record, so the event is still sent with the default values.
    const BurgerPyramidSaveData empty;
    const BurgerPyramidSaveData& record = Record() ? *Record() : empty;
    AnalyticsEventParams event("burger_pyramid_cycle_complete");
    event.WithParameter("season_number", _core.Season())
        .WithParameter("cycle_number", record.bpFieldResetCount + 1);
    // Covers floors 1 to 4, the ones that can be left by a slot or by pity; the top floor ends
    // with a claim instead. A short stored array is reported as 0 for the floors it lacks.
    const auto floors = [&](const char* suffix, const std::vector<int32_t>& counts) {
        for (int32_t floor = 1; floor <= MaxFloor - 1; ++floor)
            event.WithParameter("floor" + std::to_string(floor) + suffix, Read(counts, floor));
    };
    floors("_jackpot", record.bpCycleJackpotAdvanceCounts);
    floors("_floor_pity", record.bpCycleFloorPityAdvanceCounts);
    event.WithParameter("global_pity_triggered", record.bpCycleGlobalPityTriggered);
    floors("_spins", record.bpFloorSpinCounts);
    AnalyticsEventLogger::LogEvent(event.AttributionOnly());
}

}  // namespace cb
