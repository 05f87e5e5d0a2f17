/*
 * Translates between unit types and the contents that gate them through two fixed tables, one per
 * direction, which must be edited together when a unit is added.
 */
#include "core/features/content_gate.h"

#include <iterator>

#include "engine/values/enum_names.h"

namespace cb {
namespace {

using C = EContentType;

// Units 1 to 12 by content; index = unit value - 1. Bunker (9) reads as the marine's content.
constexpr C kContentOfUnit[] = {C::Unit_Turret,  C::Unit_Archon,  C::Unit_DrFrost, C::Unit_Marauder,
                                C::Unit_Templer, C::Unit_Dragoon, C::Unit_Vessel,  C::Unit_Carrier,
                                C::Unit_Marine,  C::Unit_Ninja,   C::Unit_Thor,    C::Unit_AirMan};
// Contents 0 to 11 by unit.
constexpr EUnitType kUnitOfContent[] = {EUnitType::Marine,  EUnitType::Turret,   EUnitType::Archon,
                                        EUnitType::DrFrost, EUnitType::Marauder, EUnitType::Templer,
                                        EUnitType::Dragoon, EUnitType::Vessel,   EUnitType::Carrier,
                                        EUnitType::Ninja,   EUnitType::Thor,     EUnitType::AirMan};

}  // namespace

EContentType ContentGate::GetContentTypeFromUnit(EUnitType unitType) {
    const int32_t value = engine::ToUnderlying(unitType);
    // Value 0 must stop here too, since the lookup subtracts 1 and would read index -1.
    if (value < 1 || value > static_cast<int32_t>(std::size(kContentOfUnit))) return C::Unit_Marine;
    return kContentOfUnit[value - 1];
}

// Not a full inverse: unit 9 becomes Unit_Marine, which comes back as Marine.
bool ContentGate::TryGetUnitTypeFromContent(EContentType content, EUnitType& unitType) {
    const int32_t value = engine::ToUnderlying(content);
    if (value < 0 || value >= static_cast<int32_t>(std::size(kUnitOfContent))) {
        // The output is written even on failure, so only the return value tells content 12,
        // UI_HeroUpgrade, from a real Unit_Marine.
        unitType = EUnitType::Marine;
        return false;
    }
    unitType = kUnitOfContent[value];
    return true;
}

}  // namespace cb
