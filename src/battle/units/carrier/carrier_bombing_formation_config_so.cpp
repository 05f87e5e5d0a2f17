/*
 * Registers the formation settings as a row asset during static initialization, with an alias from
 * their resource path to the table, and answers the two lookups that depend on the number of
 * bombers.
 */
#include "battle/units/carrier/carrier_bombing_formation_config_so.h"

#include <algorithm>

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"

namespace cb {

namespace {

const bool kRegistered = [] {
    RegisterRowAsset<CarrierBombingFormationConfigSO>("bombing formation settings");
    ResourceManager::RegisterAlias(std::string(CarrierBombingFormationConfigSO::kPath),
                                   "tables/skins/CarrierBombingFormationConfig");
    return true;
}();

}  // namespace

float CarrierBombingFormationConfigSO::GetWidthFactor(int count) const {
    // With the default growth of 0.35, three bombers give 1.7; a count of 0 or less gives 1.
    return 1 + _widthGrowthPerCount * static_cast<float>(std::max(count - 1, 0));
}

// The reference points into this object, so it must not outlive the settings.
const std::vector<engine::Vec2>& CarrierBombingFormationConfigSO::GetFormationOffsets(int count) const {
    switch (count) {
        case 2:
            return _formationOffsets2;
        case 3:
            return _formationOffsets3;
        case 4:
            return _formationOffsets4;
        case 5:
            return _formationOffsets5;
        default:
            return _formationOffsets1;
    }
}

}  // namespace cb
