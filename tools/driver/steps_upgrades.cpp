// Steps of the upgrades' scenarios: a unit's lobby level as upgrades would leave it.
#include <fmt/format.h>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "meta/upgrades/unit_upgrade_manager.h"

namespace driver {

namespace {

// unit-level TYPE N: the unit's level, as bought.
void UnitLevel(Driver&, const StepArgs& args) {
    auto units = cb::Managers::Find<cb::UnitUpgradeManager>();
    if (!units) throw StepFailed("the unit upgrades are not running");
    auto type = engine::ParseEnum<cb::EUnitType>(args[0]);
    if (!type) throw StepFailed(fmt::format("no unit {}", args[0]));
    cb::UnitUpgradeManager::SavedLevels levels = units->GetUnitLevelsForSave();
    const auto& order = cb::UnitUpgradeManager::SaveOrder();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == *type) levels[i] = static_cast<int32_t>(ParseNumber(args[1]));
    units->LoadUnitLevels(levels);
}

const StepRegistration kUnitLevel("unit-level", "unit-level TYPE N", 2, 2, &UnitLevel);

}  // namespace

}  // namespace driver
