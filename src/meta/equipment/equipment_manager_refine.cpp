// Refinement of a worn item's bonus lines and special effect. One refinement changes one line,
// sometimes two, and re-rolls the effect unless it is locked; a locked line keeps its stat and can
// only grow. The draws come in a fixed order: the double-change roll, the first line, its own
// draw, then the second line and its draws, then the effect.
#include <algorithm>
#include <set>

#include "core/data/balance_value_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/values/numeric.h"
#include "meta/equipment/equipment_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// A maximum of 0 or less means there is none, so no line counts as maxed.
bool IsMaxed(const EquipmentBonusOption& option, float maxValue) {
    return maxValue > 0 && option.value >= maxValue;
}

bool Contains(const std::vector<int32_t>& set, int32_t index) {
    return std::find(set.begin(), set.end(), index) != set.end();
}

}  // namespace

// ---------------------------------------------------------------- prices

int32_t EquipmentManager::GetBalanceValueInt(int32_t balanceId, int32_t fallback) {
    auto values = Managers::Find<BalanceValueManager>();
    if (!values) return fallback;
    return engine::RoundToInt(values->GetValue(balanceId));
}

// Locking the effect costs gems for Mythic and Transcend items; for other rarities the price is 0.
// A table value below 1 is replaced by the default, so the lock cannot become free by way of the
// table.
int32_t EquipmentManager::GetEffectLockGemCost(EquipmentRarity rarity) const {
    if (rarity == EquipmentRarity::Mythic) {
        const int32_t cost =
            GetBalanceValueInt(EFFECT_LOCK_GEM_MYTHIC_BALANCE_ID, EFFECT_LOCK_GEM_MYTHIC_DEFAULT);
        return cost < 1 ? EFFECT_LOCK_GEM_MYTHIC_DEFAULT : cost;
    }
    if (rarity == EquipmentRarity::Transcend) {
        const int32_t cost =
            GetBalanceValueInt(EFFECT_LOCK_GEM_TRANSCEND_BALANCE_ID, EFFECT_LOCK_GEM_TRANSCEND_DEFAULT);
        return cost < 1 ? EFFECT_LOCK_GEM_TRANSCEND_DEFAULT : cost;
    }
    return 0;
}

int32_t EquipmentManager::GetEffectChangeGemCost(EquipmentTier tier) {
    return static_cast<int32_t>(tier) < EFFECT_COST_TIER_THRESHOLD ? EFFECT_CHANGE_GEM_COST_LOW
                                                                   : EFFECT_CHANGE_GEM_COST_HIGH;
}

// Base price of the tier plus a surcharge per locked line: a base of 10 and 5 per lock with 2
// locks makes 20. The sum is formed in 64 bits so that large table values cannot overflow before
// the clamp.
int32_t EquipmentManager::CalculateRefinementCost(EquipmentTier tier, int32_t lockedCount) const {
    const int64_t cost =
        int64_t{GetRefineBaseValue(tier)} + int64_t{GetRefineValuePerLock(tier)} * std::max(lockedCount, 0);
    return static_cast<int32_t>(std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX));
}

// The table holds a percentage, so 30 becomes 0.3. A missing manager or a value of 0 or less gives
// the default, so entering 0 does not switch the double change off. Values over 100 count as
// certain.
float EquipmentManager::GetRefineDoubleChangeChance() const {
    auto values = Managers::Find<BalanceValueManager>();
    const float percent = values ? values->GetValue(REFINE_DOUBLE_CHANGE_BALANCE_ID) : 0;
    const float chance = percent > 0 ? percent / 100 : REFINE_DOUBLE_CHANGE_DEFAULT_PERCENT / 100;
    return std::min(chance, 1.0f);
}

// Drops indexes outside the item's lines and repeats, keeping the requested order: with 3 lines,
// {2, 2, 5, -1, 0} becomes {2, 0}. The size of the result sets the price, so a repeated index
// would otherwise be charged twice.
std::vector<int32_t> EquipmentManager::BuildValidLockedSet(int32_t lineCount,
                                                           const std::vector<int32_t>* requested) {
    std::vector<int32_t> locked;
    if (!requested) return locked;
    for (int32_t index : *requested)
        if (index >= 0 && index < lineCount && !Contains(locked, index)) locked.push_back(index);
    return locked;
}

// Quotes the reforge price first and the gem price second. It cleans the locks and computes both
// amounts as RefineEquipmentAsync does, so the quote and the charge agree for the same item and
// locks.
std::pair<int32_t, int32_t> EquipmentManager::GetRefineCost(EquipmentType type,
                                                            const std::vector<int32_t>* lockedOptionIndices,
                                                            bool effectLocked) const {
    EquipmentPtr item = GetEquippedItem(type);
    if (!item) return {0, 0};
    const auto locks =
        BuildValidLockedSet(static_cast<int32_t>(item->bonusOptions.size()), lockedOptionIndices);
    return {CalculateRefinementCost(item->tier, static_cast<int32_t>(locks.size())),
            effectLocked ? GetEffectLockGemCost(item->rarity) : 0};
}

// ---------------------------------------------------------------- what can change

std::vector<int32_t> EquipmentManager::RefineCandidates(const Equipment& equipment,
                                                        const std::vector<int32_t>& locked,
                                                        float maxValue) const {
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < equipment.bonusOptions.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        // A line is out only when it is both locked and maxed. A maxed line without a lock can
        // still change its stat, and a locked one below the maximum can still grow.
        if (!(IsMaxed(equipment.bonusOptions[i], maxValue) && Contains(locked, index)))
            candidates.push_back(index);
    }
    return candidates;
}

// Tells whether a refinement has anything to work on, whatever it costs. The conditions mirror
// those in RefineEquipmentAsync and must change together with them, or a refinement would be
// offered and then refused.
bool EquipmentManager::HasRefinableTarget(EquipmentType type, const std::vector<int32_t>* lockedOptionIndices,
                                          bool effectLocked) const {
    EquipmentPtr item = GetEquippedItem(type);
    if (!item || item->rarity <= EquipmentRarity::Rare || item->bonusOptions.empty()) return false;
    const auto locks =
        BuildValidLockedSet(static_cast<int32_t>(item->bonusOptions.size()), lockedOptionIndices);
    if (!RefineCandidates(*item, locks, GetBonusMaxValue(item->tier, item->rarity)).empty()) return true;
    // Reached when each line is locked at its maximum. What is left is the effect, which counts if
    // it is unlocked and the rarity has effects at all.
    if (item->equipmentEffect) return !effectLocked && HasEquipmentEffect(item->rarity);
    return false;
}

// Looks at locks alone, not at values. An item with all lines locked may therefore still be
// refinable according to HasRefinableTarget, as long as one of the lines can grow.
bool EquipmentManager::IsEverythingLocked(EquipmentType type, const std::vector<int32_t>* lockedOptionIndices,
                                          bool effectLocked) const {
    EquipmentPtr item = GetEquippedItem(type);
    if (!item || item->bonusOptions.empty()) return false;
    const auto locks =
        BuildValidLockedSet(static_cast<int32_t>(item->bonusOptions.size()), lockedOptionIndices);
    bool anyTyped = false;
    for (size_t i = 0; i < item->bonusOptions.size(); ++i) {
        // Lines without a stat need no lock. If no line has a stat, the answer is false rather
        // than trivially true.
        if (item->bonusOptions[i].statType == EquipmentBonusType::None) continue;
        anyTyped = true;
        if (!Contains(locks, static_cast<int32_t>(i))) return false;
    }
    if (!anyTyped) return false;
    // An effect that could be re-rolled has to be locked too. One whose rarity has no effects does
    // not stand in the way.
    if (item->equipmentEffect) return !(HasEquipmentEffect(item->rarity) && !effectLocked);
    return true;
}

// ---------------------------------------------------------------- spending

bool EquipmentManager::TrySpendRefineCost(int32_t refineCost, int32_t gemCost) {
    // With nothing to pay, this succeeds even when there is no wallet.
    if (refineCost < 1 && gemCost < 1) return true;
    auto wallet = Managers::Find<CurrencyManager>();
    if (!wallet) return false;
    if (refineCost >= 1) {
        // Both balances are checked before the first spend. The branches that need a single
        // currency return from here, so the code below them deals with paying both.
        if (!wallet->CanAfford(ECurrencyType::ReforgeCurrency, refineCost, true)) return false;
        if (gemCost >= 1 && !wallet->CanAfford(ECurrencyType::Gem, gemCost, true)) return false;
        if (gemCost < 1) return wallet->SpendCurrency(ECurrencyType::ReforgeCurrency, refineCost, true);
    } else {
        if (!wallet->CanAfford(ECurrencyType::Gem, gemCost, true)) return false;
        return wallet->SpendCurrency(ECurrencyType::Gem, gemCost, true);
    }
    if (!wallet->SpendCurrency(ECurrencyType::ReforgeCurrency, refineCost, true)) return false;
    if (!wallet->SpendCurrency(ECurrencyType::Gem, gemCost, true)) {
        // The reforge currency is already gone when the gem payment fails, so it is given back and
        // the caller sees a plain refusal.
        wallet->ModifyCurrency(ECurrencyType::ReforgeCurrency, refineCost, false, true);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- line changes

// A tier without a bonus maximum leaves the value as it is: growing toward a maximum of 0 used to
// set the line to 0.
void EquipmentManager::GrowRefineOption(EquipmentBonusOption& option, float maxValue,
                                        std::pair<float, float> growth) {
    // Drawn before the test for a maximum, so the sequence of random numbers is the same for tiers
    // with and without one.
    const float r = _random->Range(growth.first, growth.second);
    if (maxValue <= 0) return;
    // Growth is a share of the maximum, not of the current value. With a maximum of 50 and a draw
    // of 0.1, a line at 20 goes to 25 and one at 48 stops at 50.
    option.value = std::min(option.value + r * maxValue, maxValue);
}

// Changes a line on its first hit: it gets another stat roll or grows, never both.
void EquipmentManager::ApplyRefineFirstSelection(Equipment& equipment, int32_t index, bool locked,
                                                 float maxValue, std::pair<float, float> growth,
                                                 RefineChanges& changes) {
    if (index < 0 || static_cast<size_t>(index) >= equipment.bonusOptions.size()) return;
    EquipmentBonusOption& option = equipment.bonusOptions[static_cast<size_t>(index)];
    // A maxed line is re-rolled without a draw, as it cannot grow. Below the maximum, an unlocked
    // line draws for the re-roll, while a locked one skips that draw and grows. A line that is
    // both locked and maxed does not get here, because RefineCandidates leaves it out.
    const bool retype =
        IsMaxed(option, maxValue) || (!locked && _random->Value() < REFINE_UNFINISHED_REROLL_CHANCE);
    if (retype) {
        // The stat is rolled again but the value stays, so a line at its maximum keeps that
        // number.
        option.statType = GetRandomBonusType(option.statType);
        changes[index] = RefineChangeKind::TypeReroll;
        return;
    }
    GrowRefineOption(option, maxValue, growth);
    changes[index] = RefineChangeKind::ValueGrow;
}

// Handles a second pick that lands on the line the first one changed. The outcome depends on the
// recorded change, and the record then holds the last kind of change for that line.
void EquipmentManager::ApplyRefineSecondReHit(Equipment& equipment, int32_t index, bool locked,
                                              float maxValue, std::pair<float, float> growth,
                                              RefineChanges& changes) {
    if (index == EFFECT_LINE_INDEX || index < 0 ||
        static_cast<size_t>(index) >= equipment.bonusOptions.size())
        return;
    EquipmentBonusOption& option = equipment.bonusOptions[static_cast<size_t>(index)];
    const RefineChangeKind* recorded = changes.Find(index);
    // A line whose stat was just re-rolled is not re-rolled again; it grows, up to the maximum. A
    // locked line grows a second time.
    if (locked || (recorded && *recorded == RefineChangeKind::TypeReroll)) {
        GrowRefineOption(option, maxValue, growth);
        changes[index] = RefineChangeKind::ValueGrow;
        return;
    }
    if (!recorded || *recorded != RefineChangeKind::ValueGrow) return;
    // The line grew on the first hit and may now still get a new stat. If the draw fails it grows
    // once more, and the record already says so.
    if (_random->Value() < REFINE_UNFINISHED_REROLL_CHANCE) {
        option.statType = GetRandomBonusType(option.statType);
        changes[index] = RefineChangeKind::TypeReroll;
        return;
    }
    GrowRefineOption(option, maxValue, growth);
}

// ---------------------------------------------------------------- one refinement

void EquipmentManager::RollRefineOptions(Equipment& equipment, const std::vector<int32_t>& locked,
                                         const std::vector<int32_t>& candidates, float maxValue,
                                         std::pair<float, float> growth, RefineChanges& changes) {
    // Drawn ahead of the line choice although it is needed later, which keeps the draw order
    // fixed. The caller must pass at least one candidate, since the first pick indexes the list
    // directly.
    const float doubleRoll = _random->Value();
    const bool secondPick = doubleRoll < GetRefineDoubleChangeChance();
    const int32_t first =
        candidates[static_cast<size_t>(_random->Below(static_cast<int32_t>(candidates.size())))];
    ApplyRefineFirstSelection(equipment, first, Contains(locked, first), maxValue, growth, changes);
    if (!secondPick) return;
    // A locked line that has just reached the maximum drops out; with none left there is no second
    // pick (the list used to be indexed empty, after the price was paid).
    const std::vector<int32_t> second = RefineCandidates(equipment, locked, maxValue);
    if (second.empty()) return;
    const int32_t pick = second[static_cast<size_t>(_random->Below(static_cast<int32_t>(second.size())))];
    // The line changed first usually stays eligible, so the second pick can hit it again. A
    // different line is treated like a first pick.
    if (changes.Contains(pick))
        ApplyRefineSecondReHit(equipment, pick, Contains(locked, pick), maxValue, growth, changes);
    else
        ApplyRefineFirstSelection(equipment, pick, Contains(locked, pick), maxValue, growth, changes);
}

// Records the cost on the item and then reports the result. It has to run after the changes,
// because the event carries the number of maxed lines as they are now.
void EquipmentManager::AnnounceRefinement(EquipmentType type, Equipment& equipment,
                                          const RefineChanges& changes, int32_t refineCost,
                                          bool effectAttempted) {
    std::vector<int32_t> changedLines;
    // The effect shares the change record under an index of its own. It is taken out here and
    // reported as a flag, so listeners receive real line indexes. A line hit twice appears once.
    for (const auto& [index, kind] : changes)
        if (index != EFFECT_LINE_INDEX) changedLines.push_back(index);
    const bool effectChanged = changes.Contains(EFFECT_LINE_INDEX);
    // This sum feeds the refund on dismantling. Gems paid for locking the effect are not part of
    // it.
    if (refineCost > 0)
        equipment.accumulatedRefineCost = engine::SaturatingAdd(equipment.accumulatedRefineCost, refineCost);

    OnEquipmentRefined.Emit(type, changedLines, effectChanged);
    EquipmentRefineExecutedEventData executed;
    executed.EquipmentId = equipment.equipmentId;
    executed.EquipmentType = type;
    executed.ReforgeCost = refineCost;
    executed.Tier = equipment.tier;
    executed.Rarity = equipment.rarity;
    executed.EffectRefineAttempted = effectAttempted;
    executed.MaxedBonusCount = ComputeMaxedBonusCount(&equipment);
    EventManager::Dispatch(GameEventType::EquipmentRefineExecuted, executed);
}

// Checks, pays, rolls, announces and saves, in that order. False means that nothing was changed on
// the item; true means that the refinement was paid for and carried out.
engine::Task<bool> EquipmentManager::RefineEquipmentAsync(
    EquipmentType type, std::optional<std::vector<int32_t>> lockedOptionIndices, bool effectLocked) {
    EquipmentPtr item = GetEquippedItem(type);
    if (!item || item->rarity <= EquipmentRarity::Rare || item->bonusOptions.empty()) co_return false;
    const std::vector<int32_t> locks =
        BuildValidLockedSet(static_cast<int32_t>(item->bonusOptions.size()),
                            lockedOptionIndices ? &*lockedOptionIndices : nullptr);
    // The effect can change only if the item has one and its rarity supports effects. The player's
    // lock is a separate condition on top.
    const bool effectFixed = !item->equipmentEffect || !HasEquipmentEffect(item->rarity);
    const bool rerollEffect = !effectFixed && !effectLocked;
    const float maxValue = GetBonusMaxValue(item->tier, item->rarity);
    const std::pair<float, float> growth = GetTierGrowthRate(item->tier);

    const std::vector<int32_t> candidates = RefineCandidates(*item, locks, maxValue);
    // Decided before paying, so a request that could change nothing costs nothing. An unlocked
    // effect is reason enough to go on when no line can change.
    if (candidates.empty() && !rerollEffect) co_return false;

    const int32_t refineCost = CalculateRefinementCost(item->tier, static_cast<int32_t>(locks.size()));
    const int32_t gemCost = effectLocked ? GetEffectLockGemCost(item->rarity) : 0;
    if (!TrySpendRefineCost(refineCost, gemCost)) co_return false;

    RefineChanges changes;
    if (!candidates.empty()) RollRefineOptions(*item, locks, candidates, maxValue, growth, changes);
    if (rerollEffect) {
        // Rolled after the lines, so a line that has just reached its maximum already counts
        // towards the maxed lines given to the roll.
        const EquipmentEffectDataData* rolled =
            RollRandomEffect(ComputeMaxedBonusCount(item.get()), item->equipmentEffect->effectType);
        // A roll without a usable result keeps the current effect and reports no effect change,
        // though the event still says that a re-roll was attempted.
        if (rolled && rolled->effectType != EEquipmentEffectType::None) {
            item->equipmentEffect = EquipmentEffectInstance{rolled->id, rolled->effectType};
            changes[EFFECT_LINE_INDEX] = RefineChangeKind::EffectReroll;
        }
    }

    AnnounceRefinement(type, *item, changes, refineCost, rerollEffect);
    // The save follows the announcement because that step adds the price to the item's accumulated
    // cost, which has to be saved as well.
    SaveWithoutWaiting();
    co_return true;
}

}  // namespace cb
