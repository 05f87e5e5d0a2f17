/*
 * Lets units aim at a raid boss for as long as one of its patterns shows this part. Activation
 * gives the part a hit circle, makes its sprites opaque and lists it with the detection manager;
 * deactivation takes it off that list and switches the circle off. Every damage overload goes
 * through ReportHitOriginToBoss, which yields the boss only while the part is an active target and
 * its owner still resolves; otherwise the hit is dropped.
 */
#include "modes/guild/raid/guild_raid_pattern_controller.h"

#include "battle/flow/detection/detection_manager.h"
#include "core/managers/managers.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(GuildRaidPatternController, "_immunityVisualObjects", "_shieldVisual",
                   "_absorptionEnhancementEffect", "_projectileDetectionArea", "_patternColliderRadius",
                   "_patternColliderCenter");

GuildBossController* GuildRaidPatternController::OwnerBoss() const { return _ownerBoss.Get(); }

// The owner is replaced even when the part is already active, so a repeated call can hand it to
// another boss without registering it twice.
void GuildRaidPatternController::ActivateAsPatternTarget(GuildBossController* owner) {
    _ownerBoss = engine::Ref<GuildBossController>(owner);
    if (_isActiveTarget) return;
    IsInitialized = true;
    // Hits are passed on without touching this value and Die sets it back to 1, so the part does
    // not run out of health while it is shown.
    CurrentHealth = 1;
    _isActiveTarget = true;
    // The circle is set up and enabled before registration, so the detection manager is handed a
    // part that can already be hit.
    EnsurePatternCollider();
    if (_patternCollider) _patternCollider->SetEnabled(true);
    SetSpriteAlpha(1);
    // Listed at once when the part's node is active; otherwise it waits in the registry's retries.
    if (DetectionManager* detection = EnsureDetectionManager()) detection->RegisterEnemy(this);
}

void GuildRaidPatternController::DeactivateAsPatternTarget() {
    // Cleanup calls this whether or not a pattern is showing the part, so a call on an inactive
    // part must do nothing.
    if (!_isActiveTarget) return;
    // Cleared before the manager is called, so IsTargetable is already false during unregistration
    // and later hits are dropped.
    _isActiveTarget = false;
    if (DetectionManager* detection = EnsureDetectionManager()) detection->UnregisterEnemy(this);
    if (_patternCollider) _patternCollider->SetEnabled(false);
}

void GuildRaidPatternController::EnsurePatternCollider() {
    if (!_patternCollider) {
        engine::Node* node = GetNode();
        auto* circle = node->GetComponent<engine::CircleCollider>();
        if (!circle) circle = node->AddComponent<engine::CircleCollider>();
        _patternCollider = engine::Ref<engine::CircleCollider>(circle);
    }
    // Set again at each activation, so a circle found on the node takes the authored radius and
    // centre just as an added one does.
    _patternCollider->SetTrigger(true);
    _patternCollider->SetRadius(_patternColliderRadius);
    _patternCollider->SetOffset(_patternColliderCenter);
    // The inherited reference must name this circle too, or base code that uses it would miss the
    // part's hit area.
    _collider2D = engine::Ref<engine::Collider>(_patternCollider.Get());
}

DetectionManager* GuildRaidPatternController::EnsureDetectionManager() {
    if (!_detectionManager) _detectionManager = Managers::Find<DetectionManager>();
    return _detectionManager.Get();
}

void GuildRaidPatternController::EnsureSpriteRenderers() {
    if (_spriteRenderersCached) return;
    // Set even when no sprite is found, so the search runs once; sprites added under the node
    // later are not picked up.
    _spriteRenderersCached = true;
    std::vector<engine::SpriteRenderer*> found;
    GetNode()->GetComponentsInChildren<engine::SpriteRenderer>(found, true);
    for (engine::SpriteRenderer* sprite : found) _spriteRenderers.emplace_back(sprite);
}

void GuildRaidPatternController::SetSpriteAlpha(float alpha) {
    EnsureSpriteRenderers();
    for (const auto& sprite : _spriteRenderers)
        if (sprite) sprite->color.a = alpha;
}

engine::Vec2 GuildRaidPatternController::HitCircleCentre() const {
    return GetNode()->TransformPoint(_patternColliderCenter);
}

// The gate is opened only when the caller is about to pass the hit on. A gate left open with no
// hit behind it would let the next one through, even one that did not land on a part.
GuildBossController* GuildRaidPatternController::ReportHitOriginToBoss() {
    GuildBossController* boss = _ownerBoss.Get();
    if (!boss || !_isActiveTarget) return nullptr;
    boss->ReportPatternHitOrigin(HitCircleCentre());
    boss->OpenPatternDamageGate();
    return boss;
}

void GuildRaidPatternController::TakeDamage(float damage, EUnitRaceType race, bool isCritical, EUnitType unit,
                                            engine::Vec2 source) {
    if (GuildBossController* boss = ReportHitOriginToBoss())
        boss->TakeDamage(damage, race, isCritical, unit, source);
}
void GuildRaidPatternController::TakeDamage(float damage, EUnitRaceType race, EUnitType unit,
                                            engine::Vec2 source) {
    if (GuildBossController* boss = ReportHitOriginToBoss()) boss->TakeDamage(damage, race, unit, source);
}
void GuildRaidPatternController::TakeDamage(float damage, EUnitRaceType race, bool isCritical,
                                            engine::Vec2 source) {
    if (GuildBossController* boss = ReportHitOriginToBoss())
        boss->TakeDamage(damage, race, isCritical, source);
}
void GuildRaidPatternController::TakeDamage(float damage, EUnitRaceType race, engine::Vec2 source) {
    if (GuildBossController* boss = ReportHitOriginToBoss()) boss->TakeDamage(damage, race, source);
}
void GuildRaidPatternController::TakeMinionDamage(float damage, EUnitRaceType race, int32_t minionId,
                                                  engine::Vec2 source) {
    if (GuildBossController* boss = ReportHitOriginToBoss())
        boss->TakeMinionDamage(damage, race, minionId, source);
}

void GuildRaidPatternController::Cleanup() {
    // Comes before the base cleanup, so the part is off the detection list before inherited state
    // is torn down.
    DeactivateAsPatternTarget();
    BaseEnemyController::Cleanup();
}

}  // namespace cb
