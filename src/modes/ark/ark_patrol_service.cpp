/*
 * Works out patrol payouts from the time elapsed since stamps in the Ark save record, so no timer
 * has to run while the player is away. InitializePatrolTimer must set the stamps first; until then
 * the reward queries come back empty. Hourly and fast rewards are both summed from the table rows
 * by SumRows and paid out by Grant. The getSaveData and save links are called unchecked and must
 * be set, while the other links may be left empty.
 */
#include "modes/ark/ark_patrol_service.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_save_data.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

constexpr std::string_view kPatrolRows = "ScriptableObjects/ArkPatrolData";
// The bool exists only so that its initialiser runs during static setup and registers the alias
// for the path that PackedRows loads.
const bool kRegistered = [] {
    ResourceManager::RegisterAlias("ScriptableObjects/ArkPatrolData", "tables/ark/patrol");
    return true;
}();

const engine::TimeSpan kMaxAccumulation =
    engine::TimeSpan::FromHours(ArkPatrolService::MAX_ACCUMULATION_HOURS);
const engine::TimeSpan kChargePeriod =
    engine::TimeSpan::FromHours(ArkPatrolService::FAST_PATROL_CHARGE_HOURS);

// Rows are copied out of the resource cache and null entries skipped. Without a resource manager
// the list is empty, and then no patrol pays anything.
std::vector<ArkPatrolDataSO> PackedRows() {
    std::vector<ArkPatrolDataSO> rows;
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return rows;
    for (const auto& row : resources->LoadAllCached<ArkPatrolDataSO>(kPatrolRows))
        if (row) rows.push_back(*row);
    return rows;
}

engine::DateTime FromRecord(int64_t binary) { return engine::DateTime::FromBinary(binary); }
// The kind is forced to UTC before packing, matching Now(), so that stamps and the current time
// can be subtracted directly.
int64_t ToRecord(engine::DateTime when) { return when.WithKind(engine::DateTimeKind::Utc).ToBinary(); }

}  // namespace

ArkPatrolService::ArkPatrolService(Links links) : _links(std::move(links)) {
    // The rows are read once, at construction; a later change of the tables does not reach this
    // service.
    _rows = _links.loadRows ? _links.loadRows() : PackedRows();
}

engine::DateTime ArkPatrolService::Now() const {
    engine::Ref<ServerTimeManager> clock =
        _links.getServerTimeManager ? _links.getServerTimeManager() : nullptr;
    return (clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow())
        .WithKind(engine::DateTimeKind::Utc);
}

// True implies that a record exists, which is why callers use their record pointer after this
// check without a null test of their own.
bool ArkPatrolService::IsRunning() const {
    const ArkSaveDataType* record = _links.getSaveData();
    return record && record->isPatrolInitialized;
}

bool ArkPatrolService::IsArkCurrency(ECurrencyType type) { return ArkManager::IsArkWalletCurrency(type); }

int32_t ArkPatrolService::GetStageBonus(const ArkPatrolDataSO& row, int32_t clearedStage) {
    if (row.stageIncreaseInterval < 1) return 0;
    // Integer division makes the bonus rise in steps. With an interval of 10 and an increase of 5,
    // stage 10 gives 9 / 10 = 0, stage 11 gives 5 and stage 25 gives 2 * 5 = 10.
    return (clearedStage - 1) / row.stageIncreaseInterval * row.increaseAmount;
}

ArkPatrolService::Rewards ArkPatrolService::SumRows(EPatrolType type, int32_t clearedStage,
                                                    int32_t times) const {
    Rewards rewards;
    for (const ArkPatrolDataSO& row : _rows) {
        if (row.patrolType != type) continue;
        // The stage bonus is multiplied along with the base: base 50, bonus 10 and 3 hours make
        // 180. Rows that come to nothing add no entry, so an empty result means there is nothing
        // to pay, and callers test for that.
        const int32_t amount = times * (row.baseAmount + GetStageBonus(row, clearedStage));
        if (amount < 1) continue;
        rewards[row.currencyType] += amount;
    }
    return rewards;
}

// ---- the idle reward ----

void ArkPatrolService::InitializePatrolTimer(engine::DateTime seasonStart) {
    ArkSaveDataType* record = _links.getSaveData();
    if (!record) return;
    // A local start is converted; one of no stated kind is taken as UTC.
    const engine::DateTime start = seasonStart.Kind() == engine::DateTimeKind::Local
                                       ? seasonStart.ToUniversalTime()
                                       : seasonStart.WithKind(engine::DateTimeKind::Utc);
    // Both clocks start at the season's start, not at the moment of the call. Someone who joins 13
    // hours in finds the idle time at its 8 hour cap and two charges ready, with the charge stamp
    // at hour 12.
    record->lastPatrolCheckTime = record->lastFastPatrolChargeTime = ToRecord(start);
    record->isPatrolInitialized = true;
    record->fastPatrolCharges = 0;
    // Must come after the initialised flag is set, since RegainCharges refuses to work without it.
    // Its result can be ignored because the record is saved next anyway.
    RegainCharges(Now());
    _links.save();
}

engine::TimeSpan ArkPatrolService::GetAccumulatedTime() const {
    if (!IsRunning()) return {};
    const engine::TimeSpan idle = Now() - FromRecord(_links.getSaveData()->lastPatrolCheckTime);
    // The lower bound covers a clock that reads earlier than the stamp: the idle time is then
    // zero, not negative.
    return std::clamp(idle, engine::TimeSpan(), kMaxAccumulation);
}

ArkPatrolService::Rewards ArkPatrolService::CalculateAccumulatedRewards() const {
    const ArkSaveDataType* record = _links.getSaveData();
    if (!IsRunning() || record->maxClearedStage <= 0) return {};
    // Cut down to whole hours, so 2 h 50 min pays for 2.
    const auto hours = static_cast<int32_t>(GetAccumulatedTime().TotalHours());
    if (hours < REWARD_INTERVAL_HOURS) return {};
    return SumRows(EPatrolType::Normal, record->maxClearedStage, hours);
}

ArkPatrolService::Rewards ArkPatrolService::CalculateHourlyRewards() const {
    const ArkSaveDataType* record = _links.getSaveData();
    if (!IsRunning() || record->maxClearedStage <= 0) return {};
    return SumRows(EPatrolType::Normal, record->maxClearedStage, 1);
}

ArkPatrolService::Rewards ArkPatrolService::ClaimAccumulatedRewards() {
    Rewards rewards = CalculateAccumulatedRewards();
    // Leaving the stamp alone here lets the waiting time go on counting; a claim after 40 minutes
    // costs the player nothing.
    if (rewards.empty()) return rewards;
    Grant(rewards);
    // Only whole hours are paid: the part of the running hour carries over, time beyond the cap is lost.
    const engine::TimeSpan idle = GetAccumulatedTime();
    const engine::TimeSpan paid = engine::TimeSpan::FromHours(static_cast<int32_t>(idle.TotalHours()));
    // After 2 h 40 min, 2 hours are paid and the stamp is set 40 minutes back. After 11 hours the
    // idle time has been capped at 8, all of it is paid, and the stamp becomes the present.
    _links.getSaveData()->lastPatrolCheckTime = ToRecord(Now() - (idle - paid));
    _links.save();
    return rewards;
}

// Ark wallet currencies go to the Ark manager and the rest to the general wallet. An entry whose
// receiver is not available is passed over.
void ArkPatrolService::Grant(const Rewards& rewards) const {
    ArkManager* ark = _links.getArkManager ? _links.getArkManager() : nullptr;
    engine::Ref<CurrencyManager> wallet = _links.getCurrencyManager ? _links.getCurrencyManager() : nullptr;
    for (const auto& [type, amount] : rewards) {
        if (IsArkCurrency(type)) {
            if (ark) ark->AddCurrency(type, amount);
        } else if (wallet) {
            wallet->ModifyCurrency(type, amount, false, true);
        }
    }
}

// ---- fast patrols ----

bool ArkPatrolService::RegainCharges(engine::DateTime now) {
    ArkSaveDataType* record = _links.getSaveData();
    // While the store is full the stamp is not moved, so it grows old; ExecuteFastPatrol relies on
    // this and restarts it.
    if (!record || !record->isPatrolInitialized || record->fastPatrolCharges >= MAX_FAST_PATROL_CHARGES)
        return false;
    // Zero means that the charge clock has not started. It starts now without giving a charge, and
    // true is returned so that the caller saves the new stamp.
    if (record->lastFastPatrolChargeTime == 0) {
        record->lastFastPatrolChargeTime = ToRecord(now);
        return true;
    }
    const engine::DateTime since = FromRecord(record->lastFastPatrolChargeTime);
    const engine::TimeSpan passed = now - since;
    if (passed < kChargePeriod) return false;
    const auto periods = static_cast<int32_t>(passed.Ticks() / kChargePeriod.Ticks());
    record->fastPatrolCharges = std::min(record->fastPatrolCharges + periods, MAX_FAST_PATROL_CHARGES);
    // The stamp moves by whole periods, not to the present, so a started period is kept. After 15
    // hours, two charges are added and the stamp moves 12 hours, leaving 3 hours towards the next
    // one.
    record->lastFastPatrolChargeTime = ToRecord(since + engine::TimeSpan(kChargePeriod.Ticks() * periods));
    return true;
}

void ArkPatrolService::UpdateFastPatrolCharges() {
    if (RegainCharges(Now())) _links.save();
}

int32_t ArkPatrolService::GetRemainingFastPatrolCharges() {
    // Due charges are settled before the count is read, so this getter can change and save the
    // record.
    UpdateFastPatrolCharges();
    return IsRunning() ? _links.getSaveData()->fastPatrolCharges : 0;
}

engine::TimeSpan ArkPatrolService::GetTimeUntilNextCharge() const {
    const ArkSaveDataType* record = _links.getSaveData();
    if (!IsRunning() || record->fastPatrolCharges >= MAX_FAST_PATROL_CHARGES ||
        record->lastFastPatrolChargeTime == 0)
        return {};
    const engine::TimeSpan left = FromRecord(record->lastFastPatrolChargeTime) + kChargePeriod - Now();
    // Zero can mean a full store, a patrol that is not running, or a charge that is due but not
    // yet settled by UpdateFastPatrolCharges. A stamp ahead of the clock shows at most one full
    // period.
    return std::clamp(left, engine::TimeSpan(), kChargePeriod);
}

ArkPatrolService::Rewards ArkPatrolService::CalculateFastPatrolRewards(int32_t clearedStage) const {
    return SumRows(EPatrolType::Fast, clearedStage, 1);
}

std::pair<bool, ArkPatrolService::Rewards> ArkPatrolService::ExecuteFastPatrol(bool) {
    ArkSaveDataType* record = _links.getSaveData();
    if (!IsRunning() || record->maxClearedStage < 1) return {false, {}};
    UpdateFastPatrolCharges();
    if (record->fastPatrolCharges < 1) return {false, {}};
    Rewards rewards = CalculateFastPatrolRewards(record->maxClearedStage);
    // Checked before the charge is spent, so a table without fast rows does not cost the player
    // one.
    if (rewards.empty()) return {false, {}};
    // Has to be read before the charge is taken. Leaving a full store restarts the clock: with a
    // stamp 20 hours old, the next update would otherwise hand back three charges at once. Below
    // full, the stamp stays and the progress towards the next charge is kept.
    const bool wasFull = record->fastPatrolCharges >= MAX_FAST_PATROL_CHARGES;
    record->fastPatrolCharges -= 1;
    if (wasFull || record->lastFastPatrolChargeTime == 0) record->lastFastPatrolChargeTime = ToRecord(Now());
    _links.save();
    Grant(rewards);
    return {true, rewards};
}

}  // namespace cb
