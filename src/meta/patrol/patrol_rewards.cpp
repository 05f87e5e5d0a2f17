// What the patrol pays: the hourly amount of each table row (a base part and a part that grows
// with the cleared stages), the membership bonus on the hours after a membership began, the chip
// rolls of every fourth hour, and the grant of a reward map through the wallet.
#include <algorithm>
#include <charconv>
#include <limits>

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/text/text_utility.h"
#include "core/time/server_time_manager.h"
#include "engine/log/log.h"
#include "engine/values/numeric.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "player/currency/made_items.h"
#include "player/profile/player_data_manager.h"
#include "shop/membership/membership_manager.h"

namespace cb {

namespace {

constexpr int32_t kPercent = 100;

// The initializer runs while the program's statics are set up, so the row types and the two path
// aliases are registered as a side effect. The bool only gives that call a place to live.
const bool kRegistered = [] {
    RegisterRowAsset<PatrolRewardDataSO>("patrol reward row");
    RegisterRowAsset<FastPatrolRewardDataSO>("fast patrol reward table");
    // LoadRewardTables asks by the manager's path constants; the aliases tie those to the table
    // files, so a moved table needs a change only here.
    ResourceManager::RegisterAlias(std::string(PatrolManager::kRewardTablePath),
                                   "tables/patrol/PatrolRewardData");
    ResourceManager::RegisterAlias(std::string(PatrolManager::kFastTablePath),
                                   "tables/patrol/FastPatrolRewardData");
    return true;
}();

// amount + amount × rate / 100, the membership bonus, in 32 bits without wrapping.
int32_t WithBonus(int32_t amount, int32_t rate) {
    // Both factors are widened first, since the product of two 32-bit values can pass 32 bits. The
    // division comes last and drops the fraction: 15 at a rate of 30 gives 15 + 450 / 100 = 19.
    const int64_t raised = int64_t{amount} + int64_t{amount} * rate / kPercent;
    return PatrolManager::ClampToInt(raised);
}

}  // namespace

// ---------------------------------------------------------------- tables

void PatrolManager::LoadRewardTables() {
    // Loads both tables, and an exception ends in a warning instead of reaching the caller. Rows
    // are gathered in a local list, so a failure while reading them leaves the earlier rows in
    // place; a failure in the later fast table load does not undo rows already replaced.
    try {
        auto resources = Managers::Find<ResourceManager>();
        if (!resources) return;
        std::vector<PatrolRewardDataSO> rows;
        for (const auto& asset : resources->LoadAllCached<PatrolRewardDataSO>(kRewardTablePath))
            if (asset) rows.push_back(*asset);
        _rewardRows = std::move(rows);
        auto fast = resources->LoadAllCached<FastPatrolRewardDataSO>(kFastTablePath);
        // Just the first asset counts as the fast patrol table. When there is none, the value held
        // before stays.
        if (!fast.empty() && fast.front()) _fastTable = *fast.front();
    } catch (const std::exception& error) {
        engine::Log::Warn("the patrol reward tables did not load: {}", error.what());
    }
}

// Loads on demand. An empty row list or an absent fast table makes both load again, so a failed
// load is retried at the next call.
void PatrolManager::EnsureTables() {
    if (_rewardRows.empty() || !_fastTable) LoadRewardTables();
}

// Sets the tables directly, without the resource manager. Give it at least one row and a fast
// table; otherwise the next EnsureTables goes to the resources and may replace what was set here.
void PatrolManager::UseTables(std::vector<PatrolRewardDataSO> rows,
                              std::optional<FastPatrolRewardDataSO> fast) {
    _rewardRows = std::move(rows);
    _fastTable = std::move(fast);
}

// ---------------------------------------------------------------- settings that memberships raise

bool PatrolManager::IsPatrolOpen() {
    // Without an unlock manager the patrol counts as open.
    auto gate = Managers::Find<ContentUnlockManager>();
    return !gate || gate->IsContentUnlocked(EContentType::Feature_Patrol);
}

// The rate is a percentage added on top of an amount, and 0 means no bonus. A game without a
// membership manager gets 0.
int32_t PatrolManager::MembershipRewardRate() const {
    auto membership = Managers::Find<MembershipManager>();
    return membership ? membership->GetTotalPatrolRewardIncreaseRate() : 0;
}

int32_t PatrolManager::MembershipMaxTimeIncrease() const {
    auto membership = Managers::Find<MembershipManager>();
    return membership ? membership->GetTotalPatrolMaxTimeIncrease() : 0;
}

// The membership value is a percentage of the base, not a number of hours: a base of 8 with a rate
// of 50 gives 12. The fraction is dropped, so a base of 5 would give 7.
int32_t PatrolManager::MaxAccumulationHours() const {
    const int32_t base = BaseMaxAccumulationHours;
    const int32_t rate = MembershipMaxTimeIncrease();
    return rate < 1 ? base : WithBonus(base, rate);
}

// The unlimited case is an ordinary number too, so callers can compare and count with it without a
// separate flag.
int32_t PatrolManager::MaxDailyFastPatrols() const {
    auto membership = Managers::Find<MembershipManager>();
    return membership && membership->HasUnlimitedQuickPatrol() ? kUnlimited : BaseDailyFastPatrols;
}

// ---------------------------------------------------------------- time

int32_t PatrolManager::WholeMinutesAccrued(engine::DateTime now) const {
    // Integer division truncates toward zero; a check time in the future gives a negative count.
    return PatrolManager::ClampToInt((now - LastPatrolCheckTime).Ticks() / engine::TimeSpan::kTicksPerMinute);
}

// The cap is worked out in 64 bits because the hours may already be clamped to the top of the
// 32-bit range. Only the upper end is limited here: a negative count passes through, and
// CalculateAccumulatedRewards turns it away as less than an hour.
int32_t PatrolManager::CappedMinutesAccrued(engine::DateTime now) const {
    const int64_t cap = int64_t{MaxAccumulationHours()} * kMinutesPerHour;
    return PatrolManager::ClampToInt(std::min<int64_t>(WholeMinutesAccrued(now), cap));
}

// The span the screen shows, held between zero and the cap, so a check time in the future reads as
// zero. std::clamp requires the cap not to lie below zero, so MaxAccumulationHours must stay at
// zero or more.
engine::TimeSpan PatrolManager::GetAccumulatedTime() const {
    const engine::TimeSpan span = Now() - LastPatrolCheckTime;
    const engine::TimeSpan cap = engine::TimeSpan::FromHours(MaxAccumulationHours());
    return std::clamp(span, engine::TimeSpan::Zero(), cap);
}

// ---------------------------------------------------------------- stages

int32_t PatrolManager::GetMaxClearedStageInRange(int32_t min, int32_t max, int32_t defaultValue) {
    // The search starts from defaultValue, so the result is never below it. Pass a value under the
    // range, as the callers do with -1, to tell "none cleared" from a real id.
    auto player = Managers::Find<PlayerDataManager>();
    if (!player) return defaultValue;
    int32_t best = defaultValue;
    for (const std::string& entry : player->ClearedStages()) {
        int32_t id = 0;
        const char* end = entry.data() + entry.size();
        auto [stop, error] = std::from_chars(entry.data(), end, id);
        // An entry counts only when the whole string is one number that fits 32 bits. An empty
        // string, "12a" or a number too large is passed over and the rest are still read.
        if (error != std::errc() || stop != end) continue;
        // The range is half open: min belongs to it and max does not.
        if (id >= min && id < max) best = std::max(best, id);
    }
    return best;
}

int32_t PatrolManager::GetMaxClearedNormalStage() const {
    return GetMaxClearedStageInRange(kNormalStageMin, kNormalStageMax, -1);
}

int32_t PatrolManager::GetMaxClearedEliteStage() const {
    return GetMaxClearedStageInRange(kEliteStageMin, kEliteStageMax, -1);
}

// Counted from the highest ids, not from the number of entries.
int32_t PatrolManager::GetTotalClearedPatrolStages() const {
    // A highest id of kNormalStageMin + 7 counts as 7, and kNormalStageMin itself as 0. The floor
    // at zero also covers the -1 that stands for no cleared stage.
    int32_t count = std::max(0, GetMaxClearedNormalStage() - kNormalStageMin);
    auto unlocks = Managers::Find<StageUnlockManager>();
    const int32_t elite = GetMaxClearedEliteStage() - kEliteStageMin;
    // Elite stages join the count only once the unlock manager confirms the first elite clear;
    // without that manager they are left out. The sign check keeps a missing elite clear from
    // lowering the normal count.
    if (unlocks && unlocks->HasClearedFirstEliteStage() && elite >= 0) count += elite;
    return count;
}

// ---------------------------------------------------------------- hourly amounts

bool PatrolManager::IsMembershipApplicableCurrency(ECurrencyType currencyType) {
    // The reward rate raises these two currencies and no other; the base part and the stage part
    // both ask here, so they cannot disagree.
    return currencyType == ECurrencyType::Gold || currencyType == ECurrencyType::RandomKit;
}

int32_t PatrolManager::GetBaseHourlyRewardAmount(const PatrolRewardDataSO& rewardData,
                                                 bool applyMembershipBonus) const {
    const int32_t rate = applyMembershipBonus ? MembershipRewardRate() : 0;
    if (rate >= 1 && IsMembershipApplicableCurrency(rewardData.currencyType))
        return WithBonus(rewardData.baseAmount, rate);
    return rewardData.baseAmount;
}

// The part of an hour's pay that grows in whole steps. With an interval of 10 and an increase of
// 5, 37 cleared stages make 3 steps and pay 15, while 9 stages pay nothing. A membership rate of
// 20 lifts the 15 to 18.
int32_t PatrolManager::GetStageHourlyRewardAmount(const PatrolRewardDataSO& rewardData, int32_t currentStage,
                                                  bool applyMembershipBonus) const {
    // An interval below 1 must leave before the division further down, where zero would be a
    // divisor.
    const int32_t interval = rewardData.stageIncreaseInterval;
    if (currentStage < 1 || interval < 1 || rewardData.increaseAmount == 0 || currentStage < interval)
        return 0;
    // Despite its name this holds the amount, steps times increase, not the number of steps. The
    // product is taken in 64 bits and then clamped.
    const int32_t steps =
        PatrolManager::ClampToInt(int64_t{currentStage / interval} * rewardData.increaseAmount);
    const int32_t rate = applyMembershipBonus ? MembershipRewardRate() : 0;
    if (rate >= 1 && IsMembershipApplicableCurrency(rewardData.currencyType)) return WithBonus(steps, rate);
    return steps;
}

// The bonus is applied and truncated on each part before they are added. Base 15 and stage 15 at a
// rate of 30 give 19 + 19 = 38, where raising the sum of 30 would give 39.
int32_t PatrolManager::CalculateTotalHourlyReward(const PatrolRewardDataSO& rewardData, int32_t currentStage,
                                                  bool applyMembershipBonus) const {
    return engine::SaturatingAdd(GetBaseHourlyRewardAmount(rewardData, applyMembershipBonus),
                                 GetStageHourlyRewardAmount(rewardData, currentStage, applyMembershipBonus));
}

// The base parts of all Normal rows first, then their stage parts: the order on screen.
PatrolManager::RewardMap PatrolManager::HourRewards(bool bonus, int32_t clearedStages) const {
    // AddRewardAmount ignores amounts below 1, so a row that pays nothing for this hour leaves no
    // entry in the map.
    RewardMap hour;
    for (const PatrolRewardDataSO& row : _rewardRows)
        if (row.patrolType == EPatrolType::Normal)
            AddRewardAmount(hour, row.currencyType, GetBaseHourlyRewardAmount(row, bonus));
    for (const PatrolRewardDataSO& row : _rewardRows)
        if (row.patrolType == EPatrolType::Normal)
            AddRewardAmount(hour, row.currencyType, GetStageHourlyRewardAmount(row, clearedStages, bonus));
    return hour;
}

// The current rate for display, with today's membership bonus and cleared stages. A closed patrol
// gives an empty map, so readers need a fallback for a currency that is not in it.
PatrolManager::RewardMap PatrolManager::CalculateHourlyRewards() {
    EnsureTables();
    if (!IsPatrolOpen()) return {};
    return HourRewards(true, GetTotalClearedPatrolStages());
}

// ---------------------------------------------------------------- accrued rewards

PatrolManager::RewardMap PatrolManager::CalculateAccumulatedRewards() {
    EnsureTables();
    if (!IsPatrolOpen()) return {};
    // Nothing the patrol saves is changed from here on, neither the check time nor the chip
    // counter, so the screen can ask again at each tick.
    const int32_t minutes = CappedMinutesAccrued(Now());
    if (minutes < kMinutesPerHour) return {};
    // Only whole hours pay: 150 minutes make 2 hours, and the other 30 add nothing to this result.
    const int32_t hours = minutes / kMinutesPerHour;
    const int32_t rate = MembershipRewardRate();
    // A membership that only lengthens the patrol counts as active too. Its bonus hour then equals
    // the plain hour, since the rate is 0.
    const bool membershipActive = rate >= 1 || MembershipMaxTimeIncrease() > 0;
    const int32_t activatedAt = MembershipActivationAccumulatedMinutes;
    const int32_t cleared = GetTotalClearedPatrolStages();

    // Hours that had fully passed before the membership began are paid without its bonus.
    const RewardMap plainHour = HourRewards(false, cleared);
    // Both kinds of hour are worked out once; the loop then only adds maps.
    const RewardMap bonusHour = HourRewards(true, cleared);
    RewardMap result;
    for (int32_t k = 1; k <= hours; ++k) {
        // Hour k ends at minute k × 60 and gets the bonus when that lies after the activation.
        // With activation at minute 150, hours 1 and 2 are plain and hour 3, ending at 180, is
        // raised; at exactly 120, hour 2 stays plain. An activation below 1 raises all the hours.
        // The product fits, as it never exceeds the accrued minutes.
        const bool bonus = membershipActive && (activatedAt < 1 || k * kMinutesPerHour > activatedAt);
        MergeRewardDictionary(result, bonus ? bonusHour : plainHour);
    }
    // Hours carried over from earlier claims count toward the next roll. With four hours per roll,
    // 3 carried and 6 new make 9, which gives 2 rolls.
    const int32_t chipHours = engine::SaturatingAdd(PatrolChipRewardClaimCount, hours);
    if (chipHours >= kHoursPerChipRoll) GiveChipReward(result, chipHours / kHoursPerChipRoll);
    return result;
}

// The rolls are shared out over the chip currencies of the highest cleared normal and elite stages.
void PatrolManager::GiveChipReward(RewardMap& rewards, int32_t rolls) const {
    // No chance is involved here: each roll becomes one unit of a chip currency, split as evenly
    // as possible. Without a stage manager no chips are added.
    auto stages = Managers::Find<StageManager>();
    if (rolls <= 0 || !stages) return;
    std::vector<ECurrencyType> chips;
    for (int32_t stageId : {GetMaxClearedNormalStage(), GetMaxClearedEliteStage()}) {
        // A ladder with no cleared stage, or a stage whose row does not load, drops out, and the
        // remaining chip currency takes all the rolls.
        if (stageId < 0) continue;
        if (const StageDataSO* row = stages->LoadStageData(stageId)) chips.push_back(row->clearChipReward);
    }
    // With no chip currency the division below would be by zero.
    if (chips.empty()) return;
    // The remainder goes to the front of the list, where the normal stage stands: 5 rolls over two
    // chips give 3 and 2. If both stages name the same currency, the shares add up in one entry.
    const int32_t count = static_cast<int32_t>(chips.size());
    for (int32_t i = 0; i < count; ++i)
        AddRewardAmount(rewards, chips[i], rolls / count + (i < rolls % count ? 1 : 0));
}

// ---------------------------------------------------------------- granting

bool PatrolManager::NeedsDetailedRewardHandling(ECurrencyType currency) {
    // Currencies listed here are reported as what the wallet made of them. One left out takes the
    // plain path and is reported under its own name and amount.
    return currency == ECurrencyType::RandomKit || CurrencyUtils::IsRandomChip(currency) ||
           CurrencyUtils::IsRandomEquipment(currency) || IsSkinBoxType(currency) ||
           IsSpecificRarityChipType(currency) || IsRandomChipType(currency) ||
           IsRandomEquipmentType(currency);
}

// Tokens come back as what the wallet made of them; a plain currency is listed only when the
// wallet took it.
void PatrolManager::TryGrantSpecialReward(CurrencyManager& wallet, ECurrencyType currency, int32_t amount,
                                          RewardMap& granted, ChipList& chips,
                                          EquipmentList& equipment) const {
    // The wallet fills fresh containers, and they are added to the caller's only after it accepts.
    // A refused token therefore leaves granted, chips and equipment as they were.
    if (NeedsDetailedRewardHandling(currency)) {
        CurrencyManager::CurrencyMap obtained;
        ChipList madeChips;
        EquipmentList madeEquipment;
        if (!wallet.ModifyCurrency(currency, amount, obtained, madeChips, madeEquipment, false, false))
            return;
        MergeRewardDictionary(granted, obtained);
        // Appended, not assigned, because GrantAll passes the same lists through all the
        // currencies of a reward map.
        chips.insert(chips.end(), madeChips.begin(), madeChips.end());
        equipment.insert(equipment.end(), madeEquipment.begin(), madeEquipment.end());
        return;
    }
    if (wallet.ModifyCurrency(currency, amount, false, false)) AddRewardAmount(granted, currency, amount);
}

// Grants a whole map and collects what was really given, which can differ from what was asked.
void PatrolManager::GrantAll(CurrencyManager& wallet, const RewardMap& rewards, RewardMap& granted,
                             ChipList& chips, EquipmentList& equipment) const {
    for (const auto& [currency, amount] : rewards) {
        if (amount < 1) continue;
        // The try sits inside the loop so that one currency that throws is logged and the rest are
        // still paid.
        try {
            TryGrantSpecialReward(wallet, currency, amount, granted, chips, equipment);
        } catch (const std::exception& error) {
            engine::Log::Warn("a patrol reward of {} was not granted: {}", engine::EnumName(currency),
                              error.what());
        }
    }
}

// Items are granted without their own saves; start them here, as the wallet's is.
void PatrolManager::SaveRewardedItemsData(const ChipList& chips, const EquipmentList& equipment) {
    SaveMadeItems(chips, equipment);
}

// Starts the saves that belong to a finished run. The wallet's save is not awaited, so returning
// from here does not mean that it has been stored.
void PatrolManager::SaveAfterRun(const ChipList& chips, const EquipmentList& equipment) const {
    SavePatrolData();
    if (auto wallet = Managers::Find<CurrencyManager>()) wallet->SaveCurrencyDataAsync().Forget();
    SaveRewardedItemsData(chips, equipment);
}

// ---------------------------------------------------------------- reward maps

void PatrolManager::AddRewardAmount(RewardMap& target, ECurrencyType currency, int32_t amount) {
    // The check must come before target[currency], which would create an entry of zero. Callers
    // take an empty map to mean that nothing was paid.
    if (amount <= 0) return;
    int32_t& entry = target[currency];
    entry = engine::SaturatingAdd(entry, amount);
}

// Goes through AddRewardAmount, so merged totals stop at the 32-bit limit and amounts below 1 are
// skipped.
void PatrolManager::MergeRewardDictionary(RewardMap& target, const RewardMap& source) {
    for (const auto& [currency, amount] : source) AddRewardAmount(target, currency, amount);
}

}  // namespace cb
