// The patrol's life: start-up, its saved record, the daily reset of the fast patrol counts, the
// announcement of a full patrol, and the claim that moves the check time forward.
#include "meta/patrol/patrol_manager.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/time/server_time_manager.h"
#include "core/time/time_manager.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"
#include "player/currency/currency_manager.h"
#include "player/save/gathered_record.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_handoff.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

// Keeps the patrol's record from load to claim, centred on LastPatrolCheckTime, the moment from
// which the waiting rewards are counted. Loading sets it, a claim moves it forward and the
// tutorial sets it back. The saved record can arrive before or after InitializeAsync, so both
// paths look for a missed daily reset. Update announces a full patrol once and then stays quiet
// until a claim, a load or a daily reset clears the flag. Changes made during play start a save
// through SavePatrolData without waiting for it.
const ManagerRegistration<PatrolManager> kRow("PatrolManager");
const SaveKindRecord<PatrolSaveDataType> kPatrolKind(ESaveDataType::Patrol);

constexpr int kApplyPlace = 13;
constexpr int kGatherPlace = 19;
constexpr int kTimeManagerPollMs = 100;

engine::Task<> ApplyPatrol(std::shared_ptr<PatrolSaveDataType> record) {
    auto patrol = Managers::Find<PatrolManager>();
    if (!patrol) co_return;
    // The record is only read here and its fields are copied. A null one starts the patrol from
    // the present moment.
    if (record) {
        patrol->LoadFromSaveData(*record);
        co_return;
    }
    patrol->InitializeForFirstTime();
    // Nothing else saves the record before the first claim, and the accrual must outlive a restart.
    patrol->SaveRecord();
}

const SaveApplyRegistration<PatrolSaveDataType> kApplyPatrol(ESaveDataType::Patrol, kApplyPlace,
                                                             &ApplyPatrol);
const SaveGatherRegistration kGatherPatrol(
    ESaveDataType::Patrol, kGatherPlace,
    &GatherRecordOf<PatrolManager, &PatrolManager::GetPatrolDataForSave>);

// Dates are compared by their ticks alone: the kind bits of a stored value must not make an
// earlier date look later.
engine::DateTime FromStored(int64_t binary) {
    return engine::DateTime(engine::DateTime::FromBinary(binary).Ticks());
}

}  // namespace

PatrolManager::PatrolManager() = default;

// Can throw while the clock is not synchronised, which is why the start-up checks that call it
// catch exceptions.
engine::DateTime PatrolManager::Now() { return ServerTimeManager::GetSafeServerTime(); }

// ---------------------------------------------------------------- start-up and clean-up

engine::Task<> PatrolManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    // The steps below need the day, so start-up polls until the time manager is ready. If there is
    // no such manager the wait is skipped.
    _timeManager = Managers::Find<TimeManager>();
    while (_timeManager && !_timeManager->IsInitialized()) co_await engine::RealDelayMs(kTimeManagerPollMs);
    LoadRewardTables();
    // Still zero when no record has been loaded. Today's date must be set before the check below,
    // or the zero date would count as a missed day and trigger a reset and a save.
    if (LastDailyResetDate.Ticks() == 0) {
        try {
            LastDailyResetDate = Now().Date();
        } catch (const std::exception&) {
        }
    }
    CheckMissedDailyReset();
    // Guards against a second subscription if initialisation runs again, which would reset and
    // save twice for one event.
    if (!_subscribed) {
        EventManager::Subscribe<TimeEventData>(GameEventType::DailyReset, this, &PatrolManager::OnDailyReset);
        _subscribed = true;
    }
}

void PatrolManager::Cleanup() {
    // The subscription holds this object's address, so it has to end before the manager goes away.
    if (_subscribed) {
        EventManager::Unsubscribe<TimeEventData>(GameEventType::DailyReset, this,
                                                 &PatrolManager::OnDailyReset);
        _subscribed = false;
    }
    BaseManager::Cleanup();
}

// ---------------------------------------------------------------- saved state

void PatrolManager::LoadFromSaveData(const PatrolSaveDataType& patrolData) {
    // Read once, so the comparison with the stored time and the fallback values all use the same
    // moment.
    const engine::DateTime now = Now();
    const engine::DateTime stored = FromStored(patrolData.lastPatrolCheckTime);
    // An unset check time starts now; one from the future (a clock set back) counts as now.
    LastPatrolCheckTime = (stored.Ticks() == 0 || stored > now) ? now : stored;
    TodayFastPatrolCount = patrolData.todayFastPatrolCount;
    TodayAdFastPatrolCount = patrolData.todayAdFastPatrolCount;
    TotalPatrolRewardClaimCount = patrolData.totalPatrolRewardClaimCount;
    PatrolChipRewardClaimCount = patrolData.patrolChipRewardClaimCount;
    MembershipActivationAccumulatedMinutes = patrolData.membershipActivationAccumulatedMinutes;
    const engine::DateTime resetDate = FromStored(patrolData.lastDailyResetDate);
    // An unset date counts as today, so the loaded counts are kept and not taken for those of an
    // earlier day.
    LastDailyResetDate = resetDate.Ticks() == 0 ? now.Date() : resetDate;
    // The flag is not part of the record, so a patrol that is already full after a load is
    // announced by a later Update.
    _fullPatrolAnnounced = false;
    // The load runs before the initialisation on a first start, and after it on a later login.
    if (IsInitialized()) CheckMissedDailyReset();
}

// Only sets the values in memory; ApplyPatrol saves them afterwards.
void PatrolManager::InitializeForFirstTime() {
    const engine::DateTime now = Now();
    LastPatrolCheckTime = now;
    TodayFastPatrolCount = 0;
    TodayAdFastPatrolCount = 0;
    TotalPatrolRewardClaimCount = 0;
    LastDailyResetDate = now.Date();
    _fullPatrolAnnounced = false;
}

PatrolSaveDataType PatrolManager::GetPatrolDataForSave() const {
    PatrolSaveDataType record;
    // ToBinary stores the kind bits along with the ticks; FromStored drops them again on load.
    record.lastPatrolCheckTime = LastPatrolCheckTime.ToBinary();
    record.todayFastPatrolCount = TodayFastPatrolCount;
    record.todayAdFastPatrolCount = TodayAdFastPatrolCount;
    record.lastDailyResetDate = LastDailyResetDate.ToBinary();
    record.totalPatrolRewardClaimCount = TotalPatrolRewardClaimCount;
    record.patrolChipRewardClaimCount = PatrolChipRewardClaimCount;
    record.membershipActivationAccumulatedMinutes = MembershipActivationAccumulatedMinutes;
    return record;
}

void PatrolManager::SaveRecord() const { SavePatrolData(); }

void PatrolManager::SavePatrolData() const {
    try {
        auto saves = Managers::Find<SaveDataManager>();
        if (!saves) return;
        // The record is a snapshot taken at this call. A change made afterwards is not in it and
        // needs a save of its own.
        saves
            ->SaveDataAsync(ESaveDataType::Patrol,
                            engine::ShareRecord(std::make_shared<PatrolSaveDataType>(GetPatrolDataForSave())))
            .Forget();
    } catch (const std::exception& error) {
        engine::Log::Warn("the patrol record was not saved: {}", error.what());
    }
}

// ---------------------------------------------------------------- days

void PatrolManager::ResetDailyCounts(engine::DateTime day) {
    TodayFastPatrolCount = 0;
    TodayAdFastPatrolCount = 0;
    // Set together with the counts and before the save, so that neither this session nor the next
    // start resets the same day twice.
    LastDailyResetDate = day;
    // A patrol that is still full after the reset is therefore announced again on the new day.
    _fullPatrolAnnounced = false;
    SavePatrolData();
}

void PatrolManager::OnDailyReset(const TimeEventData& data) {
    // Takes the day from the event, not from the clock, and rebuilds it from its ticks to drop the
    // kind bits.
    ResetDailyCounts(engine::DateTime(data.ResetDateTime.Date().Ticks()));
}

// The reset that passed while the game was closed.
void PatrolManager::CheckMissedDailyReset() {
    try {
        const engine::DateTime today = engine::DateTime(Now().Date().Ticks());
        // Only an earlier date resets. A last reset on the 9th, seen on the 10th, clears the
        // counts and stores the 10th, so a second check that day does nothing. A stored date later
        // than today also leaves the counts alone.
        if (LastDailyResetDate.Date() < today) ResetDailyCounts(today);
    } catch (const std::exception&) {
        // The clock is not synchronised yet; the next daily reset event catches up.
    }
}

// ---------------------------------------------------------------- full patrol

void PatrolManager::Update() {
    // The flag comes first, so once the announcement is made each further update ends here.
    // Without a synchronised clock the elapsed time cannot be worked out.
    if (_fullPatrolAnnounced || !_serverTimeManager || !_serverTimeManager->IsServerTimeSynced()) return;
    // A zero check time means neither a load nor a first start has set it; measured from there,
    // the patrol would look full at once.
    if (LastPatrolCheckTime.Ticks() == 0) return;
    // The accumulated time stops at the cap, so a full patrol is one that equals it, and the
    // strict comparison lets that case through.
    if (GetAccumulatedTime().TotalHours() < MaxAccumulationHours()) return;
    // Set before the dispatch, so nothing a listener does can lead to a second announcement.
    _fullPatrolAnnounced = true;
    EventManager::Dispatch(GameEventType::PatrolRewardAvailable);
}

// ---------------------------------------------------------------- claim

PatrolManager::RewardMap PatrolManager::ClaimAccumulatedRewards(ChipList& rewardedChips,
                                                                EquipmentList& rewardedEquipments) {
    rewardedChips.clear();
    rewardedEquipments.clear();
    const RewardMap rewards = CalculateAccumulatedRewards();
    // Both early exits come before the check time moves, so a claim that pays nothing loses none
    // of the gathered time.
    if (rewards.empty()) return {};
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return {};

    RewardMap granted;
    GrantAll(*wallet, rewards, granted, rewardedChips, rewardedEquipments);

    const engine::DateTime now = Now();
    // Whole hours only, and read before the check time moves below. With a cap of 8 hours, 2 h 50
    // min counts as 2 hours and moves the check time on by 2, leaving 50 minutes for the next
    // claim; 9 h 30 min counts as 8 and starts again from now.
    const int32_t hours = CappedMinutesAccrued(now) / kMinutesPerHour;
    // Keeps the hours that did not complete a chip roll: 3 left over plus 6 new ones make 9, which
    // is two rolls of 4 and a remainder of 1.
    PatrolChipRewardClaimCount = (hours + PatrolChipRewardClaimCount) % kHoursPerChipRoll;
    // At the cap the time beyond it and the partial hour are dropped; below it the partial hour
    // carries over.
    if ((now - LastPatrolCheckTime).TotalHours() >= MaxAccumulationHours())
        LastPatrolCheckTime = now;
    else
        LastPatrolCheckTime = LastPatrolCheckTime + engine::TimeSpan::FromHours(hours);
    TotalPatrolRewardClaimCount = engine::SaturatingAdd(TotalPatrolRewardClaimCount, 1);
    // These minutes describe the accrual that has just been paid and must not carry into the next
    // one.
    MembershipActivationAccumulatedMinutes = 0;
    _fullPatrolAnnounced = false;

    // Sent after the check time has moved, because the patrol badge answers this event by reading
    // the accumulated time again and would otherwise stay on.
    DispatchClaimed(EPatrolType::Normal, granted, false, 1);
    SavePatrolData();
    // The wallet and the granted items are saved separately from the patrol record, so all three
    // saves have to be started here.
    wallet->SaveCurrencyDataAsync().Forget();
    SaveRewardedItemsData(rewardedChips, rewardedEquipments);
    return granted;
}

void PatrolManager::DispatchClaimed(EPatrolType type, const RewardMap& granted, bool usedAd,
                                    int32_t count) const {
    PatrolRewardEventData data;
    data.PatrolType = type;
    for (const auto& [currency, amount] : granted) data.Rewards[currency] = amount;
    data.UsedAd = usedAd;
    data.Count = count;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::PatrolRewardClaimed, data);
}

void PatrolManager::AddPatrolTimeForTutorial(int32_t seconds) {
    try {
        // Sets the accrual, whatever it was before: 4200 seconds leave exactly 1 h 10 min
        // gathered.
        LastPatrolCheckTime = Now() - engine::TimeSpan::FromSeconds(seconds);
        SavePatrolData();
        // Sent directly, without waiting for a full patrol and without touching the announced
        // flag. The badge checks again on this event, and 70 minutes pass its one-hour mark.
        EventManager::Dispatch(GameEventType::PatrolRewardAvailable);
    } catch (const std::exception& error) {
        engine::Log::Warn("the patrol guide's time was not added: {}", error.what());
    }
}

void PatrolManager::OnMembershipActivated() {
    try {
        // Notes how much had gathered, within the cap, when the membership began. The next claim
        // sets it back to 0.
        MembershipActivationAccumulatedMinutes = CappedMinutesAccrued(Now());
        SavePatrolData();
    } catch (const std::exception& error) {
        engine::Log::Warn("the membership's patrol start was not recorded: {}", error.what());
    }
}

}  // namespace cb
