// Steps of the battle's units: place one as a card pick places it.
#include <fmt/format.h>

#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/scene/node.h"
#include "engine/values/enum_names.h"

namespace driver {

namespace {

constexpr double kPlacementSeconds = 10;

// unit TYPE [SLOT]: places a unit of the type (by name, "Thor") through the battle's unit
// placement, in the next free slot or in SLOT (0 to 4, left to right), and waits until it stands
// there initialised. Fails when the placement gives no unit: no battle, no free slot, the slot
// taken, or a type that cannot be placed.
void Unit(Driver& driver, const StepArgs& args) {
    auto type = engine::ParseEnum<cb::EUnitType>(args[0]);
    if (!type) throw StepFailed(fmt::format("{} is no unit type", args[0]));
    auto spawns = cb::Managers::Find<cb::UnitSpawnManager>();
    if (!spawns) throw StepFailed("no battle is running");
    engine::Task<engine::Ref<cb::UnitController>> placing;
    if (args.size() > 1) {
        const double slot = ParseNumber(args[1]);
        if (slot < 0 || slot >= cb::UnitSpawnManager::SLOT_COUNT || slot != static_cast<int>(slot))
            throw StepFailed(
                fmt::format("{} is no slot (0 to {})", args[1], cb::UnitSpawnManager::SLOT_COUNT - 1));
        placing = spawns->SpawnUnitAsync(*type, static_cast<int32_t>(slot));
    } else {
        placing = spawns->SpawnUnitAsync(*type);
    }
    if (!driver.RunUntil([&] { return placing.IsDone(); }, kPlacementSeconds))
        throw StepFailed(fmt::format("the {} was not placed within {} s", args[0], kPlacementSeconds));
    engine::Ref<cb::UnitController> unit = placing.Result();
    if (!unit || !unit->IsInitialized)
        throw StepFailed(fmt::format("no {} was placed{}", args[0],
                                     args.size() > 1 ? fmt::format(" in slot {}", args[1]) : ""));
    driver.Frames(1);
}

const StepRegistration kUnit(
    "unit", "unit TYPE [SLOT]   place a unit (Thor, Carrier ...) in the next free slot or SLOT 0-4", 1, 2,
    &Unit);

}  // namespace

}  // namespace driver
