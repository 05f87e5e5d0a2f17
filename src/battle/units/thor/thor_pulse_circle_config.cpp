/*
 * Registers the pulse ring's settings row and its path alias during static initialisation; the
 * lambda returns a value only so that a constant can trigger it.
 */
#include "battle/units/thor/thor_pulse_circle_config.h"

#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"

namespace cb {

namespace {

const bool kRegistered = [] {
    RegisterRowAsset<ThorPulseCircleConfigSO>("pulse ring settings");
    ResourceManager::RegisterAlias(std::string(ThorPulseCircleConfigSO::kPath),
                                   "tables/skins/ThorPulseCircleConfig");
    return true;
}();

}  // namespace

}  // namespace cb
