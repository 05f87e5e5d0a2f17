// What equipment adds in battle: the flat attack of the worn items and of each slot's enhancement,
// and the bonus lines whose stat matches the attacking unit or its race. Nothing in the duel mode.
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/units/unit_row.h"
#include "core/assets/resource_manager.h"
#include "meta/equipment/equipment_manager.h"
#include "modes/ark/ark_manager.h"

namespace cb {

namespace {

// A unit type that matches no unit stat: the race walk.
constexpr auto kNoUnit = static_cast<EUnitType>(9999);

// Supplies the race when no unit row gives one. A unit type that is not listed falls through to
// Human, so a new unit of another race needs its own case here.
EUnitRaceType FallbackRace(EUnitType unitType) {
    switch (unitType) {
        case EUnitType::Marine:
        case EUnitType::Vessel:
        case EUnitType::Ninja:
            return EUnitRaceType::Human;
        case EUnitType::Turret:
        case EUnitType::Marauder:
            return EUnitRaceType::Machine;
        case EUnitType::Archon:
        case EUnitType::Dragoon:
        case EUnitType::Carrier:
            return EUnitRaceType::Alien;
        case EUnitType::DrFrost:
        case EUnitType::AirMan:
            return EUnitRaceType::Nature;
        case EUnitType::Templer:
        case EUnitType::Thor:
            return EUnitRaceType::Ancient;
        default:
            return EUnitRaceType::Human;
    }
}

// The unit type each unit stat names, in stat order from MarineAttack.
constexpr EUnitType kStatUnits[] = {EUnitType::Marine,  EUnitType::Marauder, EUnitType::DrFrost,
                                    EUnitType::Turret,  EUnitType::Vessel,   EUnitType::Dragoon,
                                    EUnitType::Carrier, EUnitType::Archon,   EUnitType::Templer,
                                    EUnitType::Ninja,   EUnitType::Thor,     EUnitType::AirMan};
// Indexed by a race stat's distance from HumanAttack, so the order and count must match the enum
// values from HumanAttack up to AllUnitsAttack.
constexpr EUnitRaceType kStatRaces[] = {EUnitRaceType::Human, EUnitRaceType::Machine, EUnitRaceType::Nature,
                                        EUnitRaceType::Alien, EUnitRaceType::Ancient};

}  // namespace

// Duel mode here is the stage service's vanguard flag. The attack totals below return 0 while it
// is on.
bool EquipmentManager::IsDuelMode() { return VanguardStagePlayService::IsVanguardMode(); }

bool EquipmentManager::IsArkModeActive() const { return ArkManager::IsArkModeOn(); }

bool EquipmentManager::IsBonusTypeApplicable(EquipmentBonusType bonusType, EUnitType unitType,
                                             EUnitRaceType unitRace) {
    const auto stat = static_cast<int32_t>(bonusType);
    constexpr auto kFirstUnitStat = static_cast<int32_t>(EquipmentBonusType::MarineAttack);
    constexpr auto kFirstRaceStat = static_cast<int32_t>(EquipmentBonusType::HumanAttack);
    if (bonusType == EquipmentBonusType::AllUnitsAttack) return true;
    // The distance from MarineAttack is the table index: the fourth unit stat has distance 3 and
    // matches a Turret. kStatUnits therefore needs one entry for each stat before HumanAttack.
    if (stat >= kFirstUnitStat && stat < kFirstRaceStat) return kStatUnits[stat - kFirstUnitStat] == unitType;
    if (stat >= kFirstRaceStat && stat < static_cast<int32_t>(EquipmentBonusType::AllUnitsAttack))
        return kStatRaces[stat - kFirstRaceStat] == unitRace;
    // A stat outside both ranges, other than AllUnitsAttack, applies to nobody.
    return false;
}

// The race in the unit's row wins. FallbackRace steps in when the unit has no row path or the load
// gives no row.
EUnitRaceType EquipmentManager::GetUnitRaceType(EUnitType unitType) const {
    ResourceManager* resources = Resources();
    if (!resources) return EUnitRaceType::Human;
    try {
        if (UnitRow::FixedPath(unitType).empty()) return FallbackRace(unitType);
        bool loadThrew = false;
        const UnitRowInfo* row = UnitRow::LoadFixedInfo(resources, unitType, &loadThrew);
        // A load that threw is kept apart from a row that is merely absent: it gives Human without
        // asking FallbackRace.
        if (loadThrew) return EUnitRaceType::Human;
        return row ? row->race : FallbackRace(unitType);
    } catch (const std::exception&) {
        return EUnitRaceType::Human;
    }
}

float EquipmentManager::GetTotalEquipmentAttackPower() const {
    if (IsDuelMode()) return 0;
    // The cast gives this const method a mutable reference for the bonus lookup below.
    auto& enhancement = const_cast<EquipmentEnhancementData&>(_enhancementData);
    float total = 0;
    for (const auto& [slot, item] : _equippedItems) {
        if (!item) continue;
        // The enhancement belongs to the slot, not the item, so swapping items keeps it, but a
        // slot without an item adds nothing. Items of 100 and 50 with slot bonuses of 20 and 0
        // total 170.
        total = total + (item->attackPower + enhancement.GetEnhancementAttackBonus(slot));
    }
    return total;
}

namespace {
// Only the first two lines count in battle, and line 1 only from Epic upward.
float LinePart(const Equipment& item, EUnitType unitType, EUnitRaceType race) {
    float part = 0;
    if (item.GetOptionStat(0) != EquipmentBonusType::None &&
        EquipmentManager::IsBonusTypeApplicable(item.GetOptionStat(0), unitType, race))
        part = item.GetOptionValue(0);
    // With matching lines of 5 and 3, a rarity below Epic gives 5, and Epic or higher gives 8.
    if (item.rarity >= EquipmentRarity::Epic && item.GetOptionStat(1) != EquipmentBonusType::None &&
        EquipmentManager::IsBonusTypeApplicable(item.GetOptionStat(1), unitType, race))
        part = part + item.GetOptionValue(1);
    return part;
}
}  // namespace

// Each item's matching lines are summed and scaled by that item's own effect before they join the
// total, so one item's effect never raises another item's lines.
float EquipmentManager::GetUnitSpecificAttackBonus(EUnitType unitType) const {
    if (IsDuelMode()) return 0;
    const EUnitRaceType race = GetUnitRaceType(unitType);
    float sum = 0;
    for (const auto& [slot, item] : _equippedItems)
        if (item) sum = sum + ApplyCurrentPartBonusStatAdd(item.get(), LinePart(*item, unitType, race));
    return sum;
}

// With kNoUnit no unit line can match, which leaves the race lines and the AllUnitsAttack lines.
// The unit overload counts those too, so adding both results for one unit would count them twice.
float EquipmentManager::GetUnitSpecificAttackBonus(EUnitRaceType unitRace) const {
    if (IsDuelMode()) return 0;
    float sum = 0;
    for (const auto& [slot, item] : _equippedItems)
        if (item) sum = sum + ApplyCurrentPartBonusStatAdd(item.get(), LinePart(*item, kNoUnit, unitRace));
    return sum;
}

float EquipmentManager::ApplyCurrentPartBonusStatAdd(const Equipment* equipment, float partBonus) const {
    if (!equipment || partBonus <= 0) return partBonus;
    const auto& effect = equipment->equipmentEffect;
    // In Ark mode the lines themselves still count; only this boost is withheld.
    if (!effect || effect->effectType != EEquipmentEffectType::CurrentPartBonusStatAdd ||
        !HasEquipmentEffect(equipment->rarity) || IsArkModeActive() || IsDuelMode())
        return partBonus;
    const float value =
        GetEffectValue(EEquipmentEffectType::CurrentPartBonusStatAdd, ComputeMaxedBonusCount(equipment));
    if (value <= 0) return partBonus;
    // The value is a percentage of the item's own part: a part of 40 with a value of 25 becomes
    // 50.
    return partBonus * (1 + value / 100);
}

}  // namespace cb
