#include "battle/enemies/attacker_chips.h"

#include <array>
#include <type_traits>

namespace cb {

namespace {

constexpr int32_t kCriticalMaxHealthDamage = 403;
constexpr int32_t kProcCriticalDamage = 404;
constexpr int32_t kFullHealthCriticalDamage = 405;
constexpr int32_t kHighHealthDamageBonus = 575;
constexpr int32_t kDebuffedTargetDamageBonus = 576;
constexpr int32_t kEliteBossTargetDamageBonus = 577;
constexpr int32_t kIgnoreDamageReductionProc = 582;
constexpr int32_t kAllAttackMaxHealthDamage = 596;

// Unit types below this value are kept, one row a side; another attacker (a minion's "none") is
// summed on every call.
constexpr size_t kKeptUnitTypes = 16;

struct KeptRow {
    bool kept = false;
    uint64_t version = 0;
    AttackerChips chips;
};

AttackerChips Sum(EUnitType unit, bool isOpponent) {
    AttackerChips chips;
    chips.ignoreDamageReductionProc =
        BattleLinks::UnitChipEffects(kIgnoreDamageReductionProc, unit, isOpponent);
    chips.debuffedTargetBonus = BattleLinks::UnitChipEffects(kDebuffedTargetDamageBonus, unit, isOpponent);
    chips.eliteBossTargetBonus = BattleLinks::UnitChipEffects(kEliteBossTargetDamageBonus, unit, isOpponent);
    chips.debuffedTargetFactor = 1 + chips.debuffedTargetBonus.value / 100;
    chips.eliteBossTargetFactor = 1 + chips.eliteBossTargetBonus.value / 100;
    chips.highHealthBonuses = BattleLinks::UnitChipValuePairs(kHighHealthDamageBonus, unit, isOpponent);
    chips.fullHealthCriticalProduct = BattleLinks::UnitChipProduct(kFullHealthCriticalDamage, unit,
                                                                   isOpponent, chips.anyFullHealthCritical);
    chips.criticalMaxHealthDamage = BattleLinks::GlobalChipEffects(kCriticalMaxHealthDamage, isOpponent);
    chips.procCriticalDamage = BattleLinks::GlobalChipEffects(kProcCriticalDamage, isOpponent);
    chips.allAttackMaxHealthDamage = BattleLinks::GlobalChipEffects(kAllAttackMaxHealthDamage, isOpponent);
    chips.anyTargetBonus = !chips.highHealthBonuses.empty() || chips.debuffedTargetFactor != 1 ||
                           chips.eliteBossTargetFactor != 1;
    // A proc strikes nothing while its sum is at most 0 (the sums are asked that way).
    chips.anyProc = !(chips.criticalMaxHealthDamage.value <= 0) || !(chips.procCriticalDamage.value <= 0) ||
                    !(chips.allAttackMaxHealthDamage.value <= 0);
    // The chance is asked as `sum > 0`.
    chips.anyMultiplier =
        chips.ignoreDamageReductionProc.value > 0 || chips.anyTargetBonus || chips.anyFullHealthCritical;
    return chips;
}

}  // namespace

uint64_t AttackerChips::ListsVersion() {
    attacker_chips::HitCheck& check = attacker_chips::g_hitCheck;
    if (check.read && check.listChanges == BattleLinks::ChipListChanges()) return check.version;
    check.version = BattleLinks::ChipListsVersion();
    check.listChanges = BattleLinks::ChipListChanges();
    check.read = check.openHits > 0;
    return check.version;
}

void AttackerChips::Close() {
    attacker_chips::g_hitCheck.read = false;
    attacker_chips::g_last.chips = nullptr;
}

float AttackerChips::HighHealthBonusBelow(float healthPercent) const {
    float sum = 0;
    for (const auto& [threshold, bonus] : highHealthBonuses)
        if (threshold < healthPercent) sum += bonus;
    return sum;
}

const AttackerChips& AttackerChips::Find(EUnitType unit, bool isOpponent) {
    static std::array<KeptRow, 2 * kKeptUnitTypes> rows;
    static AttackerChips unkept;
    const uint64_t version = ListsVersion();
    const auto value = static_cast<std::make_unsigned_t<std::underlying_type_t<EUnitType>>>(unit);
    if (value >= kKeptUnitTypes) return unkept = Sum(unit, isOpponent);
    KeptRow& row = rows[value + (isOpponent ? kKeptUnitTypes : 0)];
    if (!row.kept || row.version != version) {
        row.chips = Sum(unit, isOpponent);
        row.chips.kept = true;
        row.version = version;
        row.kept = true;
    }
    // Given again by For while the version stands read and the lists unchanged: the row stays as
    // it is until a later version, which only a change of the lists brings inside open hits.
    if (attacker_chips::g_hitCheck.read)
        attacker_chips::g_last = {&row.chips, unit, isOpponent, attacker_chips::g_hitCheck.listChanges};
    return row.chips;
}

}  // namespace cb
