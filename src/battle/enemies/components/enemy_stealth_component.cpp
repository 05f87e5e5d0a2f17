#include "battle/enemies/components/enemy_stealth_component.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_asset_paths.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/records/record_json.h"
#include "engine/render/sprite_renderer.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(EnemyStealthComponent);

std::optional<StealthMaterial> EnemyStealthComponent::LoadStealthMaterial() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) return std::nullopt;
    auto text =
        resources->LoadResource<engine::TextAsset>(EnemyAssetPaths::Resolve(STEALTH_MATERIAL_PATH), false);
    if (!text) return std::nullopt;
    try {
        return engine::ReadJsonText<StealthMaterial>(text->text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

engine::Task<> EnemyStealthComponent::InitializeAsync(engine::Ref<BaseEnemyController> enemy, EnemyRow row) {
    _enemyController = enemy;
    _enemyData = row;
    // A pooled object lives many lives; each may hide by its threshold again.
    _canUseStealthAgain = true;
    _stealthMaterial = LoadStealthMaterial();
    if (!_stealthMaterial) {
        _isEnabled = false;
    } else {
        if (auto* sprite = enemy ? enemy->SpriteRenderer() : nullptr) _originalMaterial = sprite->material;
        if (row && row->stealthHealthThreshold >= 1 && !_isStealthed) ForceActivateStealth();
    }
    _isInitialized = true;
    co_return;
}

void EnemyStealthComponent::UpdateComponent() {
    if (!CanStep() || !_enemyController || !_enemyController->IsAlive() || !_enemyData) return;
    if (!_enemyData->canStealth || _isStealthed || !_canUseStealthAgain || _enemyData->maxHealth <= 0) return;
    // The row's base health, not the scaled one: scaled enemies hide at a smaller share.
    if (_enemyController->CurrentHealth / _enemyData->maxHealth <= _enemyData->stealthHealthThreshold)
        ForceActivateStealth();
}

void EnemyStealthComponent::DeactivateStealth() {
    if (!_isStealthed) return;
    _isStealthed = false;
    _canUseStealthAgain = false;
    ApplyLook(false);
}

void EnemyStealthComponent::ForceActivateStealth() {
    if (_isStealthed) return;
    _isStealthed = true;
    ApplyLook(true);
}

void EnemyStealthComponent::ForceDeactivateStealth() {
    if (!_isStealthed) return;
    _isStealthed = false;
    ApplyLook(false);
}

void EnemyStealthComponent::SetStealthMaterial(StealthMaterial material) {
    _stealthMaterial = material;
    if (_isStealthed) ApplyLook(true);
}

// The look is the sprite's material, not its colour: the flashes of a hit and a heal set the colour
// and end on white, which took the look off an enemy that stayed hidden.
void EnemyStealthComponent::ApplyLook(bool stealthed) {
    auto* sprite = _enemyController ? _enemyController->SpriteRenderer() : nullptr;
    if (!sprite) return;
    if (stealthed && _stealthMaterial)
        sprite->material = _stealthMaterial->color;
    else if (!stealthed && _originalMaterial)
        sprite->material = *_originalMaterial;
}

void EnemyStealthComponent::Cleanup() {
    _isInitialized = false;
    _isEnabled = false;
    DeactivateStealth();
}

}  // namespace cb
