/*
 * Supplies the table that ties each listed unit kind to a function creating its processor. The
 * factory runs through the rows once per build and calls each create function, so a rebuild gets
 * new processors while the table itself stays the same.
 */
#include "battle/units/effects/card_effect_processors.h"

#include "battle/units/effects/airman_effect_processor.h"
#include "battle/units/effects/archon_effect_processor.h"
#include "battle/units/effects/carrier_effect_processor.h"
#include "battle/units/effects/dragoon_effect_processor.h"
#include "battle/units/effects/drfrost_effect_processor.h"
#include "battle/units/effects/marauder_effect_processor.h"
#include "battle/units/effects/marine_effect_processor.h"
#include "battle/units/effects/ninja_effect_processor.h"
#include "battle/units/effects/templer_effect_processor.h"
#include "battle/units/effects/thor_effect_processor.h"
#include "battle/units/effects/turret_effect_processor.h"
#include "battle/units/effects/vessel_effect_processor.h"

namespace cb {

// The hero's processor first; the other unit families join in the registry's order (Marauder,
// Turret, Vessel, DrFrost, Archon, Templer, Dragoon, Carrier, Ninja, Thor, AirMan) as they land.
const std::vector<CardEffectProcessorEntry>& CardEffectProcessorEntries() {
    // Built on the first call and not at load time, because the factory already asks for the rows
    // while static variables are being initialised, and C++ sets no order for that between source
    // files. Row order matters: a lookup by effect kind stops at the first processor that supports
    // it.
    static const std::vector<CardEffectProcessorEntry> entries = {
        {EUnitType::Marine, [] { return std::make_unique<MarineEffectProcessor>(); }},
        {EUnitType::Marauder, [] { return std::make_unique<MarauderEffectProcessor>(); }},
        {EUnitType::Turret, [] { return std::make_unique<TurretEffectProcessor>(); }},
        {EUnitType::Vessel, [] { return std::make_unique<VesselEffectProcessor>(); }},
        {EUnitType::DrFrost, [] { return std::make_unique<DrFrostEffectProcessor>(); }},
        {EUnitType::Archon, [] { return std::make_unique<ArchonEffectProcessor>(); }},
        {EUnitType::Templer, [] { return std::make_unique<TemplerEffectProcessor>(); }},
        {EUnitType::Dragoon, [] { return std::make_unique<DragoonEffectProcessor>(); }},
        {EUnitType::Carrier, [] { return std::make_unique<CarrierEffectProcessor>(); }},
        {EUnitType::Ninja, [] { return std::make_unique<NinjaEffectProcessor>(); }},
        {EUnitType::Thor, [] { return std::make_unique<ThorEffectProcessor>(); }},
        {EUnitType::AirMan, [] { return std::make_unique<AirManEffectProcessor>(); }},
    };
    // The reference stays valid between calls, since the static table is not rebuilt.
    return entries;
}

}  // namespace cb
