// Fast patrols: instant runs paid with stamina that pay the Fast rows of the patrol table, a
// weighted number of chips and equipment items of the highest cleared normal stage, and random
// kits split between two unlocked units. They never touch the idle patrol's accrual.
#include <algorithm>
#include <array>

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/data/shared_enums.h"
#include "engine/app/random.h"
#include "engine/values/numeric.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// Rolls and pays the fast patrols. Both run methods check the limits and the stamina first, take
// their rewards from CalculateFastPatrolRewards, hand them to GrantAll, then raise the counters,
// send the claimed event and save. The single run rolls before it charges, while the bulk run
// charges for the whole batch and then rolls each run separately. The day's counts are members of
// PatrolManager, and the draws made here come from the one global random source.
struct UnitKit {
    ECurrencyType kit;
    EUnitType unit;
};

// A unit's kit can only come out of a split if it has a row here; being unlocked is not enough.
constexpr std::array kUnitKits{
    UnitKit{ECurrencyType::ArchonKit, EUnitType::Archon},
    UnitKit{ECurrencyType::CarrierKit, EUnitType::Carrier},
    UnitKit{ECurrencyType::DragoonKit, EUnitType::Dragoon},
    UnitKit{ECurrencyType::DrFrostKit, EUnitType::DrFrost},
    UnitKit{ECurrencyType::MarauderKit, EUnitType::Marauder},
    UnitKit{ECurrencyType::TemplerKit, EUnitType::Templer},
    UnitKit{ECurrencyType::TurretKit, EUnitType::Turret},
    UnitKit{ECurrencyType::VesselKit, EUnitType::Vessel},
    UnitKit{ECurrencyType::NinjaKit, EUnitType::Ninja},
    UnitKit{ECurrencyType::ThorKit, EUnitType::Thor},
    UnitKit{ECurrencyType::AirManKit, EUnitType::AirMan},
};
// Handed out when the unlock manager is absent or none of the listed units is unlocked, so the kit
// list never ends up empty.
constexpr std::array kFallbackKits{ECurrencyType::TurretKit, ECurrencyType::ArchonKit,
                                   ECurrencyType::MarauderKit};

// Both ends can be rolled. The upper end of Range is exclusive, hence the + 1 at the call:
// Range(1, 4) gives 1, 2 or 3.
constexpr int32_t kMissingTableMinChips = 1, kMissingTableMaxChips = 3;

}  // namespace

// ---------------------------------------------------------------- weights

int32_t FastPatrolRewardDataSO::GetWeightedRandomCount(const std::vector<RewardWeightEntry>& entries) {
    if (entries.empty()) return 1;
    int64_t total = 0;
    for (const RewardWeightEntry& entry : entries) total += entry.weight;
    // With no positive total there is nothing to roll against, so the first entry's count is used.
    if (total < 1) return entries.front().count;
    // Walks the running sum until it passes the roll. With weights 50, 30 and 20 the roll is
    // 0..99: a roll of 49 stops at the first entry, 50 at the second (50 is not above 50, 80 is)
    // and 80 at the third. The sum is kept in 64 bits and clamped because the roll takes 32-bit
    // bounds.
    const int64_t roll = engine::Random::Global().Range(0, PatrolManager::ClampToInt(total));
    int64_t running = 0;
    for (const RewardWeightEntry& entry : entries) {
        running += entry.weight;
        if (running > roll) return entry.count;
    }
    return entries.back().count;
}

// The expected count of such a roll. Counts 1, 2, 3 with weights 50, 30, 20 give (50 + 60 + 60) /
// 100 = 1.7. A total of zero or less gives 0, which also avoids the division by zero.
float FastPatrolRewardDataSO::Average(const std::vector<RewardWeightEntry>& entries) {
    int64_t total = 0, weighted = 0;
    for (const RewardWeightEntry& entry : entries) {
        total += entry.weight;
        weighted += int64_t{entry.count} * entry.weight;
    }
    if (total <= 0) return 0;
    return static_cast<float>(weighted) / static_cast<float>(total);
}

// ---------------------------------------------------------------- counts

std::pair<int32_t, int32_t> PatrolManager::GetRemainingFastPatrolCounts() const {
    // Floored at 0, so a count that stands above the current limit does not show as a negative
    // remainder.
    return {std::max(0, MaxDailyFastPatrols() - TodayFastPatrolCount),
            std::max(0, MaxDailyAdFastPatrols - TodayAdFastPatrolCount)};
}

// ---------------------------------------------------------------- one run's rewards

bool PatrolManager::IsHeroUnitForPatrol(EUnitType unitType) { return unitType == EUnitType::Marine; }

std::vector<ECurrencyType> PatrolManager::GetUnlockedUnitKitsForPatrol() const {
    std::vector<ECurrencyType> kits;
    if (auto gate = Managers::Find<ContentUnlockManager>())
        for (const UnitKit& entry : kUnitKits)
            if (!IsHeroUnitForPatrol(entry.unit) && gate->IsUnitUnlocked(entry.unit))
                kits.push_back(entry.kit);
    // Must stay after the unlock check: it only fills a list that came out empty and never mixes
    // with unlocked kits.
    if (kits.empty()) kits.assign(kFallbackKits.begin(), kFallbackKits.end());
    return kits;
}

PatrolManager::RewardMap PatrolManager::SplitRandomKitIntoTwoTypes(int32_t amount) const {
    const std::vector<ECurrencyType> kits = GetUnlockedUnitKitsForPatrol();
    RewardMap split;
    if (amount <= 0 || kits.empty()) return split;
    // A single kind takes the whole amount. The redraw below depends on this exit, since with one
    // kit it could never find a different second index and would not end.
    if (kits.size() == 1) {
        AddRewardAmount(split, kits.front(), amount);
        return split;
    }
    const int32_t count = static_cast<int32_t>(kits.size());
    auto& random = engine::Random::Global();
    const int32_t first = random.Range(0, count);
    int32_t second = first;
    while (second == first) second = random.Range(0, count);
    // The first kit drawn takes the odd one: 7 splits into 4 and 3, and the two parts always add
    // up to the amount.
    AddRewardAmount(split, kits[first], amount - amount / 2);
    AddRewardAmount(split, kits[second], amount / 2);
    return split;
}

PatrolManager::RewardMap PatrolManager::CalculateFastPatrolRewards() {
    const int32_t cleared = GetTotalClearedPatrolStages();
    // Has to come before the rows and the fast table are read below.
    EnsureTables();
    RewardMap rewards;
    // A later Fast row of the same currency replaces the earlier amount.
    for (const PatrolRewardDataSO& row : _rewardRows) {
        if (row.patrolType != EPatrolType::Fast) continue;
        // The false leaves the membership bonus out of fast patrols.
        const int32_t amount = CalculateTotalHourlyReward(row, cleared, false);
        if (amount >= 1) rewards.InsertOrAssign(row.currencyType, amount);
    }
    const int32_t chips =
        _fastTable ? _fastTable->GetRandomChipCount()
                   : engine::Random::Global().Range(kMissingTableMinChips, kMissingTableMaxChips + 1);

    const int32_t stageId = GetMaxClearedNormalStage();
    // Chips and equipment are taken from a stage's clear rewards, so a negative id leaves the run
    // with the currency rows alone.
    if (stageId < 0) return rewards;
    auto stages = Managers::Find<StageManager>();
    const StageDataSO* stage = stages ? stages->LoadStageData(stageId) : nullptr;
    // Equipment hangs on the chip roll too: a roll of 0 chips brings no equipment either. Without
    // the fast table the equipment count is 1.
    if (chips >= 1 && stage) {
        AddRewardAmount(rewards, stage->clearChipReward, chips);
        const int32_t equipment = _fastTable ? _fastTable->GetRandomEquipmentCount() : 1;
        AddRewardAmount(rewards, stage->clearEquipReward, equipment);
    }
    if (const int32_t* kits = rewards.Find(ECurrencyType::RandomKit)) {
        // Copied before the erase, because the pointer leads into the map and is no longer valid
        // once the entry is gone.
        const int32_t amount = *kits;
        rewards.Erase(ECurrencyType::RandomKit);
        MergeRewardDictionary(rewards, SplitRandomKitIntoTwoTypes(amount));
    }
    return rewards;
}

// ---------------------------------------------------------------- runs

engine::Task<PatrolManager::FastPatrolResult> PatrolManager::ExecuteFastPatrol(bool useAd) {
    FastPatrolResult result;
    if (!IsPatrolOpen()) co_return result;
    // Advert runs and plain runs have separate daily limits, but both pay the stamina cost below.
    if (useAd ? TodayAdFastPatrolCount >= MaxDailyAdFastPatrols
              : TodayFastPatrolCount >= MaxDailyFastPatrols())
        co_return result;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) co_return result;
    // Short of stamina, the wallet opens the stamina purchase popup itself.
    if (!wallet->CanAfford(ECurrencyType::Stamina, FastPatrolStaminaCost, true)) co_return result;
    // Rolled before the stamina is taken, so a run that would bring nothing costs nothing and does
    // not use up one of the day's runs.
    const RewardMap rewards = CalculateFastPatrolRewards();
    if (rewards.empty()) co_return result;

    wallet->ModifyCurrency(ECurrencyType::Stamina, -FastPatrolStaminaCost, false, false);
    GrantAll(*wallet, rewards, result.rewards, result.chips, result.equipment);
    // A reference, so the increment lands in the member that was checked above. Nothing is awaited
    // between that check and here, so no other run can slip in between.
    int32_t& used = useAd ? TodayAdFastPatrolCount : TodayFastPatrolCount;
    used = engine::SaturatingAdd(used, 1);
    TotalPatrolRewardClaimCount = engine::SaturatingAdd(TotalPatrolRewardClaimCount, 1);
    DispatchClaimed(EPatrolType::Fast, result.rewards, useAd, 1);
    SaveAfterRun(result.chips, result.equipment);
    result.success = true;
    co_return result;
}

engine::Task<PatrolManager::FastPatrolResult> PatrolManager::ExecuteFastPatrolBulk(int32_t count,
                                                                                   bool useAd) {
    FastPatrolResult result;
    // Bulk is for two or more runs without adverts; a single run goes through ExecuteFastPatrol.
    if (useAd || count <= 1) co_return result;
    const bool unlimited = MaxDailyFastPatrols() >= kUnlimited;
    // The batch is refused as a whole, not shortened: with a limit of 3 and one run used, 2 are
    // left and a request for 3 gets nothing.
    if (!unlimited && count > GetRemainingFastPatrolCounts().first) co_return result;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) co_return result;
    // Multiplied in 64 bits, so a huge count cannot wrap into a negative cost. Ten runs at 5
    // stamina cost 50.
    const int32_t cost = PatrolManager::ClampToInt(int64_t{FastPatrolStaminaCost} * count);
    if (!wallet->CanAfford(ECurrencyType::Stamina, cost, false)) co_return result;

    wallet->ModifyCurrency(ECurrencyType::Stamina, -cost, false, false);
    for (int32_t run = 0; run < count; ++run) {
        // Each run rolls afresh, so chip counts, equipment and kit kinds can differ within a
        // batch, while the results gather in one shared outcome.
        const RewardMap rewards = CalculateFastPatrolRewards();
        if (!rewards.empty()) GrantAll(*wallet, rewards, result.rewards, result.chips, result.equipment);
    }
    TodayFastPatrolCount = engine::SaturatingAdd(TodayFastPatrolCount, count);
    // The batch is one claim however many runs it holds: a bulk of 3 adds 3 to the day's count and
    // 1 here, and the event carries the 3.
    TotalPatrolRewardClaimCount = engine::SaturatingAdd(TotalPatrolRewardClaimCount, 1);
    DispatchClaimed(EPatrolType::Fast, result.rewards, false, count);
    SaveAfterRun(result.chips, result.equipment);
    result.success = !result.rewards.empty();
    co_return result;
}

}  // namespace cb
