// Steps of the upgrades' scenarios: a unit's lobby level as upgrades would leave it, and the content
// gate, which the game does not start yet, standing with every content open.
#include <fmt/format.h>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/values/enum_names.h"
#include "meta/quests/content_unlock_manager.h"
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

// content-gate: the content gate runs, every content open.
void ContentGate(Driver&, const StepArgs&) {
    cb::Managers* root = cb::Managers::Instance();
    if (!root) throw StepFailed("the game's managers are not running");
    constexpr int32_t kGatePriority = 321;
    if (!cb::Managers::Find<cb::ContentUnlockManager>())
        root->CreateManager<cb::ContentUnlockManager>(kGatePriority, false);
}

const StepRegistration kContentGate("content-gate", "content-gate", 0, 0, &ContentGate);
const StepRegistration kUnitLevel("unit-level", "unit-level TYPE N", 2, 2, &UnitLevel);

}  // namespace

}  // namespace driver
