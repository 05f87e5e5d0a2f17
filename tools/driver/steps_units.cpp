// Steps of the battle's units: place one as a card pick places it, and hand a placed unit one card
// effect as a picked card hands it.
#include <cmath>

#include <fmt/format.h>

#include "battle/units/effects/card_effect_processor.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "engine/math/angles.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/values/enum_names.h"
#include "services/camera/camera_resolution_manager.h"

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

// unit-card TYPE EFFECT VALUE: the placed unit of the type takes one card effect (by name,
// "ThorCreateLightningFieldAfterExplosion") with the value, through that unit kind's effect
// processor. Fails when no such unit stands or the processor does not apply the effect.
void UnitCard(Driver& driver, const StepArgs& args) {
    auto type = engine::ParseEnum<cb::EUnitType>(args[0]);
    if (!type) throw StepFailed(fmt::format("{} is no unit type", args[0]));
    auto effect = engine::ParseEnum<cb::ECardEffectType>(args[1]);
    if (!effect) throw StepFailed(fmt::format("{} is no card effect", args[1]));
    auto spawns = cb::Managers::Find<cb::UnitSpawnManager>();
    cb::UnitController* unit = spawns ? spawns->GetSpawnedUnit(*type) : nullptr;
    if (!unit) throw StepFailed(fmt::format("no {} is placed", args[0]));
    cb::ICardEffectProcessor* processor = cb::CardEffectProcessorFactory::GetProcessor(*type);
    const cb::CardEffectData data(0, *effect, static_cast<float>(ParseNumber(args[2])), cb::ECardType::Spawn,
                                  *type, "");
    if (!processor || !processor->ProcessCardEffect(data, unit))
        throw StepFailed(fmt::format("the {} did not take {}", args[0], args[1]));
    driver.Frames(1);
}

// unit-slot SLOT TYPE|empty: what stands in the battle slot (0 to 4, left to right).
void UnitSlot(Driver&, const StepArgs& args) {
    auto spawns = cb::Managers::Find<cb::UnitSpawnManager>();
    if (!spawns) throw StepFailed("no battle is running");
    const auto slot = static_cast<int32_t>(ParseNumber(args[0]));
    if (slot < 0 || slot >= cb::UnitSpawnManager::SLOT_COUNT)
        throw StepFailed(fmt::format("{} is no slot", args[0]));
    cb::UnitController* unit = spawns->GetUnit(slot);
    const std::string standing = unit ? std::string(engine::EnumName(unit->UnitType())) : "empty";
    if (standing != args[1])
        throw StepFailed(fmt::format("slot {} holds {}, not {}", slot, standing, args[1]));
}

// unit-refused TYPE: a placement of the type in the next free slot, as a spawn card asks it, gives
// no unit.
void UnitRefused(Driver& driver, const StepArgs& args) {
    auto type = engine::ParseEnum<cb::EUnitType>(args[0]);
    if (!type) throw StepFailed(fmt::format("{} is no unit type", args[0]));
    auto spawns = cb::Managers::Find<cb::UnitSpawnManager>();
    if (!spawns) throw StepFailed("no battle is running");
    engine::Task<engine::Ref<cb::UnitController>> placing = spawns->SpawnUnitAsync(*type);
    if (!driver.RunUntil([&] { return placing.IsDone(); }, kPlacementSeconds))
        throw StepFailed(fmt::format("the {} placement did not end within {} s", args[0], kPlacementSeconds));
    if (placing.Result()) throw StepFailed(fmt::format("a {} was placed", args[0]));
}

cb::MarineController& Hero() {
    auto spawns = cb::Managers::Find<cb::UnitSpawnManager>();
    cb::MarineController* hero = spawns ? spawns->CenterMarine() : nullptr;
    if (!hero) throw StepFailed("no hero stands in the battle");
    return *hero;
}

// hero-steampack yes|no [SECONDS]: the hero's steampack runs (within SECONDS) or does not.
void HeroSteampack(Driver& driver, const StepArgs& args) {
    if (args[0] != "yes" && args[0] != "no") throw StepFailed("usage: hero-steampack yes|no [SECONDS]");
    const bool wanted = args[0] == "yes";
    if (args.size() > 1)
        driver.RunUntil([&] { return Hero().IsSteampackActive() == wanted; }, ParseNumber(args[1]));
    if (Hero().IsSteampackActive() != wanted)
        throw StepFailed(fmt::format("the steampack is {}running after {} of {} attacks",
                                     wanted ? "not " : "", Hero().SteampackAttackCount(),
                                     Hero().SteampackTriggerCount()));
}

// hero-cooldown half: the hero attacks twice as often as it does outside the steampack, whatever
// attack speed the cards dealt meanwhile have given it.
void HeroCooldown(Driver&, const StepArgs& args) {
    if (args[0] != "half") throw StepFailed("usage: hero-cooldown half");
    constexpr float kTolerance = 1e-4f;
    const float cooldown = Hero().BaseCooldown;
    const float outside = Hero().CooldownOutsideSteampack();
    if (std::abs(cooldown - outside * 0.5f) > kTolerance)
        throw StepFailed(fmt::format("the hero attacks every {} s, not half of {} s", cooldown, outside));
}

// hero-barrel X Y: the hero's drawn barrel, from its pivot to its muzzle, points at the canvas
// point X Y (within a few degrees), as the player sees it turned.
void HeroBarrel(Driver&, const StepArgs& args) {
    constexpr float kToleranceDegrees = 6;
    cb::MarineController& hero = Hero();
    if (!hero._gunPivot || !hero._muzzleTransform || hero._gunPivot.Get() == hero._muzzleTransform.Get())
        throw StepFailed("the hero has no barrel of its own");
    auto fitting = cb::Managers::Find<cb::CameraResolutionManager>();
    const engine::Camera* camera = fitting ? fitting->MainCamera() : nullptr;
    if (!camera) throw StepFailed("no camera is fitted");
    const engine::Vec2 pivot = hero._gunPivot->Position();
    const engine::Vec2 drawn = hero._muzzleTransform->Position() - pivot;
    const engine::Vec2 wanted = camera->ScreenToWorld({static_cast<float>(ParseNumber(args[0])),
                                                       static_cast<float>(ParseNumber(args[1]))}) -
                                pivot;
    const float drawnDegrees = engine::DegreesOf(std::atan2(drawn.y, drawn.x));
    const float wantedDegrees = engine::DegreesOf(std::atan2(wanted.y, wanted.x));
    const float apart = std::abs(std::remainder(drawnDegrees - wantedDegrees, 360.0f));
    if (apart > kToleranceDegrees)
        throw StepFailed(
            fmt::format("the barrel points at {:.0f} degrees, {:.0f} away from the point at {:.0f}",
                        drawnDegrees, apart, wantedDegrees));
}

const StepRegistration kUnit(
    "unit", "unit TYPE [SLOT]   place a unit (Thor, Carrier ...) in the next free slot or SLOT 0-4", 1, 2,
    &Unit);
const StepRegistration kUnitCard("unit-card",
                                 "unit-card TYPE EFFECT VALUE   a placed unit takes one card effect", 3, 3,
                                 &UnitCard);
const StepRegistration kHeroSteampack("hero-steampack", "hero-steampack yes|no [SECONDS]", 1, 2,
                                      &HeroSteampack);
const StepRegistration kHeroBarrel("hero-barrel",
                                   "hero-barrel X Y (the hero's drawn barrel points at that canvas point)", 2,
                                   2, &HeroBarrel);
const StepRegistration kHeroCooldown("hero-cooldown", "hero-cooldown half", 1, 1, &HeroCooldown);
const StepRegistration kUnitSlot("unit-slot", "unit-slot SLOT TYPE|empty", 2, 2, &UnitSlot);
const StepRegistration kUnitRefused("unit-refused", "unit-refused TYPE", 1, 1, &UnitRefused);

}  // namespace

}  // namespace driver
