// The horde dungeon's buffs inside a battle: the counters behind the growing damage bonuses, the
// questions the battle code asks about races, slots and cards, and the cooldown accelerations the
// manager sets itself. Outside a horde battle every answer is neutral.
#include "battle/bunker/base_controller.h"
#include "battle/cards/card_manager.h"
#include "battle/damage/cooldown_acceleration_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "battle/units/unit_links.h"
#include "core/events/event_payloads.h"
#include "modes/dungeons/horde_dungeon_manager.h"

namespace cb {

namespace {

// Attack stacks are kept per unit type and kill stacks for the whole battle, so three attacks
// spread over three types earn nothing while any five kills earn a stack.
constexpr int32_t kAttacksPerStack = 3;
constexpr int32_t kKillsPerStack = 5;
// Used as an integer divisor, so a started group of four does not count: 7 selections make 1
// promotion and 8 make 2.
constexpr int32_t kSelectionsPerPromotion = 4;
constexpr int32_t kHealthCheckLevel = 15;
constexpr float kHealthMaintainRatio = 0.5f;
// Edge slots 0 and 4 and middle slots 1 to 3 do not overlap, so a unit is never in both groups.
constexpr int32_t kEdgeSlots[] = {0, 4};
constexpr int32_t kFirstMiddleSlot = 1, kLastMiddleSlot = 3;

std::vector<UnitController*> SpawnedUnits() {
    auto slots = Managers::Find<UnitSpawnManager>();
    return slots ? slots->GetAllSpawnedUnits() : std::vector<UnitController*>{};
}

bool IsEdgeSlot(int32_t slot) { return slot == kEdgeSlots[0] || slot == kEdgeSlots[1]; }

// The spawned units grouped by race in spawn order; units without a race belong to no group.
std::vector<std::vector<EUnitType>> RaceGroups(const std::vector<UnitController*>& units) {
    auto damage = Managers::Find<DamageCalculationManager>();
    std::vector<std::pair<EUnitRaceType, std::vector<EUnitType>>> groups;
    for (UnitController* unit : units) {
        // Without the damage manager no race can be looked up, so every unit is skipped and the
        // result is empty.
        if (!unit || !damage) continue;
        const EUnitRaceType race = damage->GetUnitRaceType(unit->UnitType());
        if (race == EUnitRaceType::None) continue;
        // A linear search over a vector keeps the groups in the order their races first appear:
        // races A, B, A give the groups {A, A} and {B}.
        auto group =
            std::find_if(groups.begin(), groups.end(), [race](const auto& g) { return g.first == race; });
        if (group == groups.end())
            groups.push_back({race, {unit->UnitType()}});
        else
            group->second.push_back(unit->UnitType());
    }
    // The race keys are dropped here, as callers need only each group's size and members; the
    // member lists are moved, which leaves the groups unusable afterwards.
    std::vector<std::vector<EUnitType>> lists;
    for (auto& [race, members] : groups) lists.push_back(std::move(members));
    return lists;
}

}  // namespace

// The mode alone is not enough: until the buff system has been initialized, the bonus getters that
// ask this return 0 even in a horde battle.
bool HordeDungeonManager::IsHordeDungeonContext() const {
    return _isBuffSystemInitialized && IsHordeDungeonNow();
}

// ---------------------------------------------------------------- counters

void HordeDungeonManager::ResetBattleCounters() {
    ResetAttackCounts();
    ResetKillCounts();
    ResetLevelUpCounts();
    ResetHealthMaintainTracking();
    ResetCriticalHitStacks();
    // Not a counter: this sets the cooldown factors anew for the units already on the field and
    // does nothing outside the horde context.
    ApplyNonOverlapTypeCooldownBuff();
}

// Stacks are derived from the counts by remainder, so both maps are cleared together; a leftover
// count would shift the point at which the next stack falls due.
void HordeDungeonManager::ResetAttackCounts() {
    _unitAttackCounts.clear();
    _unitAttackBonusStacks.clear();
}
void HordeDungeonManager::ResetKillCounts() { _totalKillCount = _killCountBonusStacks = 0; }
void HordeDungeonManager::ResetLevelUpCounts() { _totalLevelUpCount = _levelUpBonusStacks = 0; }
// The two flags start as "still possible" and "not yet earned". From there the handlers lead
// either to earned or to lost, and both outcomes hold until this reset.
void HordeDungeonManager::ResetHealthMaintainTracking() {
    _healthMaintainConditionMet = true;
    _healthMaintainBuffActivated = false;
}
// The total and the per-type stacks are cleared together so that the total stays the sum of the
// map.
void HordeDungeonManager::ResetCriticalHitStacks() {
    _criticalHitStacks = 0;
    _unitCriticalStacks.clear();
}

// The hero's attacks count for nothing.
void HordeDungeonManager::OnUnitAttack(EUnitType unitType) {
    if (!IsBuffActive(HordeBuffEffectType::AttackCountDamageBonus) || unitType == EUnitType::Marine) return;
    // A type seen for the first time starts at 0, and the count is raised before the test, so
    // attacks 3, 6 and 9 bring the stacks to 1, 2 and 3.
    if (++_unitAttackCounts[unitType] % kAttacksPerStack == 0) ++_unitAttackBonusStacks[unitType];
}

void HordeDungeonManager::OnEnemyKilled() {
    if (!IsBuffActive(HordeBuffEffectType::KillCountDamageBonus)) return;
    // The kill count is not reset when a stack is earned: 12 kills make 2 stacks, and the next one
    // comes at 15.
    if (++_totalKillCount % kKillsPerStack == 0) ++_killCountBonusStacks;
}

void HordeDungeonManager::OnCriticalHit(EUnitType unitType) {
    if (!IsBuffActive(HordeBuffEffectType::CriticalHitDamageBonus)) return;
    // Both numbers rise by one per hit; ConsumeCriticalHitStacks later takes the same amount from
    // each.
    ++_unitCriticalStacks[unitType];
    ++_criticalHitStacks;
}

// Falling below half health at any time loses the bonus for the battle.
void HordeDungeonManager::OnBaseDamaged(const BaseDamageEventData& data) {
    if (!IsHordeStageId(_currentStageID) || !IsBuffActive(HordeBuffEffectType::HealthMaintainDamageBonus) ||
        !_healthMaintainConditionMet || _healthMaintainBuffActivated || !data.BaseController)
        return;
    // The comparison is strict, so a bunker at exactly half health keeps its chance, matching the
    // "or equal" in the level-up check.
    if (data.BaseController->HealthRatio() < kHealthMaintainRatio) _healthMaintainConditionMet = false;
}

// At level 15 a bunker at half health or more earns the bonus for the rest of the battle.
void HordeDungeonManager::OnLevelUpForHealthMaintain(int32_t level) {
    // Only the call for level 15 decides, and it does so once: afterwards either the bonus is
    // earned or the condition is lost, and both end further checks.
    if (level != kHealthCheckLevel || !IsBuffActive(HordeBuffEffectType::HealthMaintainDamageBonus) ||
        _healthMaintainBuffActivated || !_healthMaintainConditionMet)
        return;
    // Having no current bunker counts as failing the check, and it is tested first so that the
    // ratio is read only when there is one.
    if (UnitLinks::HasCurrentBunker() && UnitLinks::BunkerHealthRatio() >= kHealthMaintainRatio)
        _healthMaintainBuffActivated = true;
    else
        _healthMaintainConditionMet = false;
}

void HordeDungeonManager::OnUnitSpawned(const UnitEventData&) {
    // A new unit can make another unit's race shared, so the factors of all units are worked out
    // again, not just the newcomer's.
    if (IsBuffActive(HordeBuffEffectType::NonOverlapTypeCooldown) ||
        IsBuffActive(HordeBuffEffectType::EdgeUnitsCooldown))
        ApplyNonOverlapTypeCooldownBuff();
}

// ---------------------------------------------------------------- bonuses

int32_t HordeDungeonManager::GetAttackCountDamageBonus(EUnitType unitType) const {
    if (!IsHordeDungeonContext()) return 0;
    // A lookup with find adds no entry for a type that has not attacked, which the index operator
    // would do and a const method cannot.
    auto stacks = _unitAttackBonusStacks.find(unitType);
    if (stacks == _unitAttackBonusStacks.end() || stacks->second <= 0) return 0;
    // With a buff value of 5, a type with 7 attacks holds 2 stacks and gets 10.
    return GetBuffValueByEffectType(HordeBuffEffectType::AttackCountDamageBonus) * stacks->second;
}

int32_t HordeDungeonManager::GetKillCountDamageBonus() const {
    if (!IsHordeDungeonContext()) return 0;
    // Without the buff in force the value is 0, so the product is neutral whatever the stacks say.
    return GetBuffValueByEffectType(HordeBuffEffectType::KillCountDamageBonus) * _killCountBonusStacks;
}

int32_t HordeDungeonManager::GetLevelUpDamageBonus() const {
    if (!IsHordeDungeonContext()) return 0;
    return GetBuffValueByEffectType(HordeBuffEffectType::LevelUpDamageBonus) * _levelUpBonusStacks;
}

bool HordeDungeonManager::IsHealthMaintainBuffActivated() const {
    // Having earned the bonus is not enough; the buff must also still be in force when the
    // question is asked.
    return IsHordeDungeonContext() && _healthMaintainBuffActivated &&
           IsBuffActive(HordeBuffEffectType::HealthMaintainDamageBonus);
}

int32_t HordeDungeonManager::GetHealthMaintainDamageBonus() const {
    return IsHealthMaintainBuffActivated()
               ? GetBuffValueByEffectType(HordeBuffEffectType::HealthMaintainDamageBonus)
               : 0;
}

int32_t HordeDungeonManager::GetCriticalHitDamageBonus(EUnitType unitType) const {
    if (!IsHordeDungeonContext()) return 0;
    auto stacks = _unitCriticalStacks.find(unitType);
    if (stacks == _unitCriticalStacks.end()) return 0;
    // Reading leaves the stacks in place; ConsumeCriticalHitStacks is the call that uses them up.
    return GetBuffValueByEffectType(HordeBuffEffectType::CriticalHitDamageBonus) * stacks->second;
}

int32_t HordeDungeonManager::ConsumeCriticalHitStacks(EUnitType unitType) {
    if (!IsHordeDungeonContext() || !IsBuffActive(HordeBuffEffectType::CriticalHitDamageBonus)) return 0;
    auto stacks = _unitCriticalStacks.find(unitType);
    if (stacks == _unitCriticalStacks.end() || stacks->second <= 0) return 0;
    // The amount is saved before the entry is zeroed. The entry stays in the map at 0, so a second
    // call without new hits returns 0, and other types' stacks are untouched.
    const int32_t taken = stacks->second;
    stacks->second = 0;
    _criticalHitStacks -= taken;
    return taken;
}

// ---------------------------------------------------------------- units, races, slots and cards

int32_t HordeDungeonManager::GetUnitPromotionCount(EUnitType unitType) const {
    auto cards = Managers::Find<CardManager>();
    return cards ? cards->GetUnitSelectionCount(unitType) / kSelectionsPerPromotion : 0;
}

int32_t HordeDungeonManager::GetPromotionCooldownReduction(EUnitType unitType) const {
    if (!IsHordeDungeonContext()) return 0;
    // With 9 selections and a buff value of 5 this is 2 promotions times 5, or 10.
    return GetUnitPromotionCount(unitType) *
           GetBuffValueByEffectType(HordeBuffEffectType::PromotionCooldownReduction);
}

std::vector<EUnitType> HordeDungeonManager::GetOverlappingRaceUnits() const {
    const std::vector<UnitController*> units = SpawnedUnits();
    std::vector<EUnitType> overlapping;
    if (!IsHordeDungeonContext() || units.size() < 2) return overlapping;
    // The result is ordered by race group, not by spawn order: units 1, 2, 3, 4 of races A, B, A,
    // B come out as 1, 3, 2, 4.
    for (const std::vector<EUnitType>& group : RaceGroups(units))
        if (group.size() > 1) overlapping.insert(overlapping.end(), group.begin(), group.end());
    return overlapping;
}

bool HordeDungeonManager::IsUnitInOverlappingRace(EUnitType unitType) const {
    // The race groups are rebuilt on every call, so a loop over many units is better served by
    // fetching the list once.
    const std::vector<EUnitType> units = GetOverlappingRaceUnits();
    return std::find(units.begin(), units.end(), unitType) != units.end();
}

// A unit alone on the field counts as unique, whatever its race.
std::vector<EUnitType> HordeDungeonManager::GetNonOverlappingRaceUnits() const {
    const std::vector<UnitController*> units = SpawnedUnits();
    std::vector<EUnitType> unique;
    if (units.size() < 2) {
        for (UnitController* unit : units)
            if (unit) unique.push_back(unit->UnitType());
        return unique;
    }
    // With two or more units the races are looked up, and a unit without a race then appears
    // neither here nor among the overlapping ones.
    for (const std::vector<EUnitType>& group : RaceGroups(units))
        if (group.size() == 1) unique.push_back(group.front());
    return unique;
}

bool HordeDungeonManager::IsUnitInMiddleSlots(EUnitType unitType) const {
    if (!IsHordeDungeonContext()) return false;
    auto slots = Managers::Find<UnitSpawnManager>();
    UnitController* unit = slots ? slots->GetSpawnedUnit(unitType) : nullptr;
    return unit && unit->SlotIndex >= kFirstMiddleSlot && unit->SlotIndex <= kLastMiddleSlot;
}

std::vector<EUnitType> HordeDungeonManager::GetMiddleSlotUnits() const {
    std::vector<EUnitType> middle;
    for (UnitController* unit : SpawnedUnits())
        if (unit && unit->SlotIndex >= kFirstMiddleSlot && unit->SlotIndex <= kLastMiddleSlot)
            middle.push_back(unit->UnitType());
    return middle;
}

int32_t HordeDungeonManager::GetOtherUnitsCardSelectionTotal(EUnitType excludeUnitType) const {
    auto cards = Managers::Find<CardManager>();
    if (!cards) return 0;
    int32_t total = 0;
    // Only units on the field count. With selections A 3, B 2 and C 4, excluding B gives 7.
    for (UnitController* unit : SpawnedUnits())
        if (unit && unit->UnitType() != excludeUnitType)
            total += cards->GetUnitSelectionCount(unit->UnitType());
    return total;
}

// Units of a race no other unit shares and units in the edge slots run their cooldowns faster;
// a unit that qualifies for both takes both.
void HordeDungeonManager::ApplyNonOverlapTypeCooldownBuff() {
    if (!IsHordeDungeonContext()) return;
    auto slots = Managers::Find<UnitSpawnManager>();
    auto cooldowns = Managers::Find<CooldownAccelerationManager>();
    if (!slots || !cooldowns) return;
    // A missing buff or a value below 1 becomes the factor 1.0, which the "greater than 1" tests
    // in the loop below pass over.
    const auto accelerationOf = [this](HordeBuffEffectType type) {
        const std::optional<HordeDailyBuff> buff = GetActiveBuffByEffectType(type);
        const int32_t value = buff ? buff->GetCurrentValue() : 0;
        return value >= 1 ? horde_buffs::Acceleration(value) : 1.0f;
    };
    const float unique = accelerationOf(HordeBuffEffectType::NonOverlapTypeCooldown);
    const float edge = accelerationOf(HordeBuffEffectType::EdgeUnitsCooldown);
    // The list is built once before the loop, since uniqueness depends on the whole field and not
    // on a single unit.
    const std::vector<EUnitType> uniqueUnits = IsBuffActive(HordeBuffEffectType::NonOverlapTypeCooldown)
                                                   ? GetNonOverlappingRaceUnits()
                                                   : std::vector<EUnitType>{};
    for (UnitController* unit : slots->GetAllSpawnedUnits()) {
        if (!unit) continue;
        // Each factor starts again from 1 and not from the last result, so repeated calls do not
        // compound. Factors of 1.2 for the edge and 1.5 for uniqueness give 1.8.
        float factor = 1;
        if (edge > 1 && IsEdgeSlot(unit->SlotIndex)) factor *= edge;
        if (unique > 1 &&
            std::find(uniqueUnits.begin(), uniqueUnits.end(), unit->UnitType()) != uniqueUnits.end())
            factor *= unique;
        // A factor of 1 is passed on too, so a unit whose race has become shared loses its earlier
        // acceleration.
        cooldowns->SetUnitAcceleration(unit->UnitType(), factor);
    }
}

}  // namespace cb
