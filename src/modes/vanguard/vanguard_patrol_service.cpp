/*
 * Turns waiting time into currency in two ways: hours gathered since the last claim, up to a cap,
 * and stored charges that each pay out at once. Nothing ticks here; the save record holds two time
 * stamps and a charge count, and the elapsed time is worked out when a method is called.
 * InitializePatrolTimer has to run first, since claims and timers give nothing until the record is
 * marked initialised. Both kinds of claim take their amounts from RowsFor and hand them to Pay.
 */
#include "modes/vanguard/vanguard_patrol_service.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/time/server_time_manager.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_save_data.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {
constexpr int64_t kTicksPerHour = engine::TimeSpan::kTicksPerSecond * 3600;

const bool kRegistered = [] {
    RegisterRowAsset<VanguardPatrolDataSO>("Vanguard patrol row");
    ResourceManager::RegisterAlias(std::string(VanguardPatrolService::RowFolder), "tables/vanguard/patrol");
    return true;
}();
}  // namespace

// Any callback may be empty; each use tests it first. The save record is fetched anew in each
// public call, so a replaced record is picked up.
VanguardPatrolService::VanguardPatrolService(std::function<VanguardSaveData*()> getSaveData,
                                             std::function<void()> save,
                                             std::function<ServerTimeManager*()> getServerTimeManager,
                                             std::function<CurrencyManager*()> getCurrencyManager,
                                             std::function<EVanguardTier()> getTier,
                                             std::function<int32_t()> getMaxAccumHours,
                                             std::vector<VanguardPatrolDataSO> rows)
    : _getSaveData(std::move(getSaveData)),
      _save(std::move(save)),
      _getServerTimeManager(std::move(getServerTimeManager)),
      _getCurrencyManager(std::move(getCurrencyManager)),
      _getTier(std::move(getTier)),
      _getMaxAccumHours(std::move(getMaxAccumHours)),
      _patrolRewardData(std::move(rows)) {}

engine::DateTime VanguardPatrolService::Now() const {
    ServerTimeManager* clock = _getServerTimeManager ? _getServerTimeManager() : nullptr;
    // The server's clock counts only once it is synced; until then the device's UTC time stands
    // in.
    if (clock && clock->IsServerTimeSynced()) return clock->NowUnscaled().WithKind(engine::DateTimeKind::Utc);
    return engine::DateTime::SystemUtcNow();
}

int32_t VanguardPatrolService::MaxAccumHours() const {
    const int32_t hours = _getMaxAccumHours ? _getMaxAccumHours() : DefaultMaxAccumulationHours;
    // A cap below one hour falls back to the default, so a zero from the callback cannot stop the
    // accumulation.
    return hours >= 1 ? hours : DefaultMaxAccumulationHours;
}

void VanguardPatrolService::InitializePatrolTimer(engine::DateTime seasonStart) {
    VanguardSaveData* save = _getSaveData ? _getSaveData() : nullptr;
    if (!save) return;
    // Both timers start at the season's start, not at the present, so a player who comes later is
    // credited with the time already passed.
    const engine::DateTime start = seasonStart.ToUniversalTime();
    save->lastPatrolCheckTime = start.ToBinary();
    save->isPatrolInitialized = true;
    save->fastPatrolCharges = 0;
    save->lastFastPatrolChargeTime = start.ToBinary();
    // Needs isPatrolInitialized set above, or it would return at once. It is told not to save,
    // because the single save below covers everything.
    Recharge(Now(), *save, false);
    if (_save) _save();
}

// Every whole six hours since the charge time add a charge; the periods cut off by the cap are spent too.
bool VanguardPatrolService::Recharge(engine::DateTime now, VanguardSaveData& save, bool saveOnChange) {
    // At the cap the charge time is left as it is; ExecuteFastPatrol restarts it when a charge is
    // used.
    if (!save.isPatrolInitialized || save.fastPatrolCharges >= MaxFastPatrolChargesValue) return false;
    // A zero stamp means no period has begun: one starts now and no charge is given.
    if (save.lastFastPatrolChargeTime == 0) {
        save.lastFastPatrolChargeTime = now.ToBinary();
        if (saveOnChange && _save) _save();
        return false;
    }
    const engine::DateTime since = engine::DateTime::FromBinary(save.lastFastPatrolChargeTime);
    const int64_t elapsed = now.Ticks() - since.Ticks();
    const int64_t period = FastPatrolChargeHours * kTicksPerHour;
    // Also catches a negative span, when the clock reads earlier than the stamp.
    if (elapsed < period) return false;
    const auto n = static_cast<int32_t>(elapsed / period);
    const int32_t before = save.fastPatrolCharges;
    save.fastPatrolCharges = std::min(before + n, MaxFastPatrolChargesValue);
    // The stamp moves by whole periods, not to the present: after 15 hours two periods are spent
    // and 3 hours count towards the next charge.
    save.lastFastPatrolChargeTime =
        engine::DateTime(since.Ticks() + n * period, engine::DateTimeKind::Utc).ToBinary();
    if (saveOnChange && _save) _save();
    return save.fastPatrolCharges > before;
}

void VanguardPatrolService::UpdateFastPatrolCharges() {
    if (VanguardSaveData* save = _getSaveData ? _getSaveData() : nullptr) Recharge(Now(), *save, true);
}

// Not a pure read: due charges are added and saved before the count is returned.
int32_t VanguardPatrolService::GetRemainingFastPatrolCharges() {
    VanguardSaveData* save = _getSaveData ? _getSaveData() : nullptr;
    if (!save || !save->isPatrolInitialized) return 0;
    Recharge(Now(), *save, true);
    return save->fastPatrolCharges;
}

engine::TimeSpan VanguardPatrolService::GetTimeUntilNextCharge() const {
    const VanguardSaveData* save = _getSaveData ? _getSaveData() : nullptr;
    if (!save || !save->isPatrolInitialized || save->fastPatrolCharges >= MaxFastPatrolChargesValue ||
        save->lastFastPatrolChargeTime == 0)
        return {};
    const int64_t period = FastPatrolChargeHours * kTicksPerHour;
    // No charge is added here, so an elapsed period reads as zero until another call recharges.
    // The upper clamp keeps a clock set back from showing more than one period.
    const int64_t left =
        engine::DateTime::FromBinary(save->lastFastPatrolChargeTime).Ticks() + period - Now().Ticks();
    return engine::TimeSpan(std::clamp<int64_t>(left, 0, period));
}

engine::TimeSpan VanguardPatrolService::GetAccumulatedTime() const {
    const VanguardSaveData* save = _getSaveData ? _getSaveData() : nullptr;
    if (!save || !save->isPatrolInitialized) return {};
    const int64_t elapsed = Now().Ticks() - engine::DateTime::FromBinary(save->lastPatrolCheckTime).Ticks();
    // A clock behind the stamp gives zero, and time past the cap is cut off.
    return engine::TimeSpan(std::clamp<int64_t>(elapsed, 0, MaxAccumHours() * kTicksPerHour));
}

int32_t VanguardPatrolService::TierStepsAboveSilver1(EVanguardTier tier) {
    const std::vector<VanguardTierDataSO>* rows = VanguardTierTable::RowsSorted();
    if (!rows || rows->empty()) return 0;
    int silver = -1, mine = -1;
    // Steps are counted by place in the sorted table, not by enum value: Silver1 at place 3 and
    // the tier at place 7 give 4. A tier below Silver1, or one of the two missing, gives 0.
    for (size_t i = 0; i < rows->size(); ++i) {
        if ((*rows)[i].tier == EVanguardTier::Silver1) silver = static_cast<int>(i);
        if ((*rows)[i].tier == tier) mine = static_cast<int>(i);
    }
    if (silver < 0 || mine < 0) return 0;
    return std::max(mine - silver, 0);
}

int32_t VanguardPatrolService::GetTierBonus(const VanguardPatrolDataSO& row, EVanguardTier tier) {
    // An interval below 1 means no bonus and keeps the division below from dividing by zero.
    if (row.tierIncreaseInterval < 1) return 0;
    // The division drops the remainder before multiplying: 5 steps, an interval of 2 and an
    // increase of 10 give 20, not 25.
    return TierStepsAboveSilver1(tier) / row.tierIncreaseInterval * row.increaseAmount;
}

VanguardPatrolService::Rewards VanguardPatrolService::RowsFor(EPatrolType type, int32_t times) const {
    Rewards rewards;
    const EVanguardTier tier = _getTier ? _getTier() : EVanguardTier::None;
    for (const VanguardPatrolDataSO& row : _patrolRewardData) {
        if (row.patrolType != type) continue;
        // The bonus is part of each hour's amount: 3 hours at base 100 and bonus 20 give 360.
        const int32_t amount = times * (row.baseAmount + GetTierBonus(row, tier));
        // Rows of one currency add up. Amounts of zero or less are left out, so an empty result
        // means there is nothing to pay, which both claims test for.
        if (amount > 0) rewards[row.currencyType] += amount;
    }
    return rewards;
}

VanguardPatrolService::Rewards VanguardPatrolService::CalculateHourlyRewards() const {
    return RowsFor(EPatrolType::Normal, 1);
}

VanguardPatrolService::Rewards VanguardPatrolService::CalculateAccumulatedRewards() const {
    const VanguardSaveData* save = _getSaveData ? _getSaveData() : nullptr;
    if (!save || !save->isPatrolInitialized) return {};
    // Only whole hours pay, so 2 hours 50 minutes count as 2.
    const auto hours = static_cast<int32_t>(GetAccumulatedTime().Ticks() / kTicksPerHour);
    return hours == 0 ? Rewards{} : RowsFor(EPatrolType::Normal, hours);
}

void VanguardPatrolService::Pay(const Rewards& rewards) {
    CurrencyManager* wallet = _getCurrencyManager ? _getCurrencyManager() : nullptr;
    if (!wallet) return;
    for (const auto& [currency, amount] : rewards) {
        wallet->ModifyCurrency(currency, amount, false, true);
        // The balance is read after the change, so the logged figure follows the payment.
        VanguardAnalytics::AccumulateCurrencyFlow(currency, amount, "patrol", wallet->GetCurrency(currency));
    }
}

// A started hour carries over to the next claim; time beyond the cap is lost.
VanguardPatrolService::Rewards VanguardPatrolService::ClaimAccumulatedRewards() {
    Rewards rewards = CalculateAccumulatedRewards();
    VanguardSaveData* save = _getSaveData ? _getSaveData() : nullptr;
    // With nothing to pay the stamp stays put, and a first hour still running goes on counting.
    if (rewards.empty() || !save) return rewards;
    Pay(rewards);
    // After 2 hours 50 minutes the new stamp lies 50 minutes back. At the cap the time is an exact
    // number of hours, so the remainder is zero and the count starts afresh.
    const int64_t remainder = GetAccumulatedTime().Ticks() % kTicksPerHour;
    save->lastPatrolCheckTime =
        engine::DateTime(Now().Ticks() - remainder, engine::DateTimeKind::Utc).ToBinary();
    if (_save) _save();
    return rewards;
}

VanguardPatrolService::Rewards VanguardPatrolService::ExecuteFastPatrol() {
    VanguardSaveData* save = _getSaveData ? _getSaveData() : nullptr;
    if (!save || !save->isPatrolInitialized) return {};
    const engine::DateTime now = Now();
    // Periods that have run out are credited first, so a charge that has just come due can be used
    // in this call.
    Recharge(now, *save, true);
    if (save->fastPatrolCharges <= 0) return {};
    Rewards rewards = RowsFor(EPatrolType::Fast, 1);
    // Returns before the charge is taken, so a table without matching rows costs the player
    // nothing.
    if (rewards.empty()) return rewards;
    // Leaving the full state starts the six-hour recharge now.
    if (save->fastPatrolCharges >= MaxFastPatrolChargesValue || save->lastFastPatrolChargeTime == 0)
        save->lastFastPatrolChargeTime = now.ToBinary();
    // The charge is taken and the save callback run before the payment; the accumulated claim pays
    // first and saves after.
    --save->fastPatrolCharges;
    if (_save) _save();
    Pay(rewards);
    return rewards;
}

}  // namespace cb
