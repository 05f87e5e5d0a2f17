// The hero's card modifiers: what each operation changes, with its stacking rule and its limits.
#include "battle/flow/field/game_clock.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/templer/templer_controller.h"
#include "core/managers/managers.h"

namespace cb {

namespace {
constexpr int kMinProjectiles = 1;
constexpr float kMinDamageMultiplier = 0.1f;
constexpr float kMinProjectileSpeed = 1;
constexpr float kMinCooldown = 0.1f;
constexpr float kExplosionChanceStep = 10;
}  // namespace

void MarineController::ModifyProjectileCount(int amount) {
    _maxProjectileCount = std::max(kMinProjectiles, _maxProjectileCount + amount);
}

void MarineController::ModifyDamageMultiplier(float multiplierChange) {
    _damageMultiplier = std::max(kMinDamageMultiplier, _damageMultiplier + multiplierChange);
}

void MarineController::ModifyPenetration(int amount) {
    _penetrationCount = std::max(0, _penetrationCount + amount);
}

void MarineController::ModifyProjectileSpeed(float speedChange) {
    _projectileSpeed = std::max(kMinProjectileSpeed, _projectileSpeed + speedChange);
}

// Compounds: two 50 % cards halve the cooldown twice. During a steampack the saved cooldown
// shrinks too, so that its end restores the shortened value.
void MarineController::ModifyAttackSpeed(float speedMultiplier) {
    BaseCooldown = std::max(kMinCooldown, (1 - speedMultiplier) * BaseCooldown);
    if (_steampackActive)
        _originalBaseCooldown = std::max(kMinCooldown, (1 - speedMultiplier) * _originalBaseCooldown);
}

void MarineController::EnableKnockback(float force) {
    _knockbackForce = force;
    _hasKnockback = true;
}

void MarineController::EnableStormTriggerOnHit(float chancePercent) {
    _triggerStormOnHit = true;
    _stormOnHitChance = chancePercent / 100;
}

void MarineController::EnableExplosionOnHit(float chancePercent) {
    _explosionOnHitEnabled = true;
    _explosionChance = chancePercent / 100;
}

void MarineController::EnableAuxiliaryOnHit(int count) {
    _auxiliaryOnHitCount = count;
    _auxiliaryOnHitEnabled = true;
}

void MarineController::ModifyExplosionRadius(float percentageIncrease) {
    _explosionRadiusMultiplier = _explosionRadiusMultiplier + percentageIncrease / 100;
}

void MarineController::IncreaseExplosionDamageAndChance(float value) {
    _explosionDamageBonus = _explosionDamageBonus + value;
    _explosionChanceBonus = _explosionChanceBonus + kExplosionChanceStep;
}

void MarineController::EnableRuptureOnHit(float chancePercent) {
    _ruptureOnHitEnabled = true;
    _ruptureChance = chancePercent / 100;
}

void MarineController::EnableDisruptOnHit(float chancePercent) {
    _disruptOnHitEnabled = true;
    _disruptChance = chancePercent / 100;
}

EUnitRaceType MarineController::GetCurrentAttackerRace() const {
    if (_damageTypeIsNature) return EUnitRaceType::Nature;
    if (_damageTypeIsMachine) return EUnitRaceType::Machine;
    return UnitRace();
}

// A bullet's storm chance calls here; the Templer of the hero's side makes the storm. The answer
// is true once the storm's cooldown has passed, Templer or not.
bool MarineController::TryTriggerStorm(engine::Vec2 position) {
    const float now = Now();
    if (now - _stormLastTriggerTime < StormTriggerCooldown) return false;
    _stormLastTriggerTime = now;
    auto slots = Managers::Find<UnitSpawnManager>();
    if (!slots) return false;
    if (auto* templer = slots->GetUnitOfType<TemplerController>(IsOpponent))
        templer->CreateMiniStormAtPosition(position);
    return true;
}

}  // namespace cb
