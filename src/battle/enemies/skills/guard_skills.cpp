/*
 * Turns hits and contacts into protection for the owner. OnDamageTaken gathers damage or starts a
 * guard, ShouldBlockDamage and GetDamageMultiplier answer from the resulting state, and
 * UpdateSkill counts windows and cooldowns down. Initialize stores the owner and row through the
 * base first, since Reset may reach the owner's visuals. The teleport shield puts a coroutine
 * between the damage threshold and the raised shield, and projectile destruction reacts to trigger
 * contacts, through a detection area it switches on and off.
 */
#include "battle/enemies/skills/guard_skills.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/skills/destroyable_projectile.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace cb {

// Shield guard.
void ShieldGuardSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
}
void ShieldGuardSkill::Reset() {
    _accumulatedDamage = 0;
    _isActive = false;
    _timer = 0;
}
void ShieldGuardSkill::OnDamageTaken(float damage) {
    // Hits during a guard add nothing, so the next guard needs the full share again.
    if (_isActive) return;
    _accumulatedDamage += damage;
    // With 400 maximum health the guard rises at 100 damage; hits of 90 and 30 reach 120, and the
    // 20 above are dropped.
    if (_accumulatedDamage < kTriggerShare * FinalMaxHealth()) return;
    _accumulatedDamage = 0;
    _isActive = true;
    _timer = Arg1();
    ApplyMovementStop(Arg1());
    SetTrigger("Defense");
    ShowDefenseText();
}
void ShieldGuardSkill::UpdateSkill() {
    if (!_isActive) return;
    if (_timer > 0) _timer -= engine::Time::Delta();
    if (_timer > 0) return;
    _isActive = false;
    _timer = 0;
    SetTrigger("DefenseEnd");
}

// Damage immunity: one visual per charge, hidden as each is spent.
void DamageImmunitySkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
}
void DamageImmunitySkill::Reset() {
    _isImmunityActive = false;
    // The count and the visuals are restored together, as ShouldBlockDamage uses the count as an
    // index into them.
    _remainingImmunityCount = kCharges;
    _immunityDuration = 0;
    if (BaseEnemyController* owner = Owner())
        for (auto& visual : owner->_immunityVisualObjects)
            if (visual) visual->SetActive(true);
}
bool DamageImmunitySkill::ShouldBlockDamage() {
    if (_remainingImmunityCount <= 0) return false;
    // An open window blocks without spending another charge or lengthening itself: hits at 0 and
    // 0.3 seconds cost one charge, and a hit at 0.4 costs a second.
    if (_isImmunityActive) return true;
    --_remainingImmunityCount;
    _isImmunityActive = true;
    _immunityDuration = kWindowSeconds;
    if (BaseEnemyController* owner = Owner()) {
        // After the decrement the count is the index of the visual to hide: the first charge goes
        // from 4 to 3 and hides entry 3. The size test allows for an owner with fewer visuals than
        // charges.
        auto index = static_cast<size_t>(_remainingImmunityCount);
        if (index < owner->_immunityVisualObjects.size() && owner->_immunityVisualObjects[index])
            owner->_immunityVisualObjects[index]->SetActive(false);
    }
    ShowDefenseText();
    return true;
}
void DamageImmunitySkill::UpdateSkill() {
    if (!_isImmunityActive) return;
    if (_immunityDuration > 0) _immunityDuration -= engine::Time::Delta();
    if (_immunityDuration <= 0) _isImmunityActive = false;
}

// Damage reduction.
void DamageReductionSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
}
void DamageReductionSkill::Reset() {
    _isActive = false;
    _timer = 0;
    _cooldown = 0;
}
void DamageReductionSkill::OnDamageTaken(float) {
    if (_isActive || _cooldown > 0) return;
    _isActive = true;
    _timer = Arg2();
    // Runs alongside the guard: Arg2 3 and Arg3 10 leave 7 seconds in which hits start nothing.
    _cooldown = Arg3();
    SetTrigger("Defense");
    ApplyMovementStop(Arg2());
}
float DamageReductionSkill::GetDamageMultiplier() {
    // Arg1 is a percentage: 30 gives 0.7, and the clamp keeps values above 100 from turning the
    // factor negative.
    return _isActive ? std::clamp(1 - Arg1() / 100, 0.0f, 1.0f) : 1;
}
void DamageReductionSkill::UpdateSkill() {
    if (_isActive) {
        if (_timer > 0) _timer -= engine::Time::Delta();
        if (_timer <= 0) {
            _isActive = false;
            _timer = 0;
            SetTrigger("DefenseEnd");
        }
    }
    if (_cooldown > 0) _cooldown = std::max(0.0f, _cooldown - engine::Time::Delta());
}

// Teleport shield.
void TeleportShieldSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
}
void TeleportShieldSkill::Reset() { DeactivateShield(); }
// Serves both as the reset and as the end of a spent shield; clearing _isActivated lets damage
// count towards another teleport.
void TeleportShieldSkill::DeactivateShield() {
    _accumulatedDamage = 0;
    _remainingShieldCount = 0;
    _isShieldActive = false;
    _isActivated = false;
    _isShieldImmunityActive = false;
    _shieldImmunityDuration = 0;
    if (BaseEnemyController* owner = Owner(); owner && owner->_shieldVisual)
        owner->_shieldVisual->SetActive(false);
}
void TeleportShieldSkill::OnDamageTaken(float damage) {
    if (_isActivated) return;
    _accumulatedDamage += damage;
    if (_accumulatedDamage < FinalMaxHealth() * Arg1() / 100) return;
    // Set before the coroutine starts, so further hits cannot start a second teleport during the
    // waits.
    _isActivated = true;
    TeleportAsync(std::static_pointer_cast<TeleportShieldSkill>(shared_from_this())).Forget();
}

engine::Task<> TeleportShieldSkill::TeleportAsync(std::shared_ptr<TeleportShieldSkill> skill) {
    if (!skill->HasRow() || !skill->IsOwnerAlive()) co_return;
    engine::Vec2 p = skill->OwnerPosition();
    // Only x is drawn anew; the height is read before the waits, during which the owner is held
    // still.
    engine::Vec2 target{engine::Random::Global().Range(-kTeleportHalfWidth, kTeleportHalfWidth), p.y};
    skill->ApplyMovementStop(kTeleportStopSeconds);
    skill->SetTrigger("TeleportOut");
    co_await engine::DelayMs(kTeleportStepMs);
    // The owner may die or the row may go during a wait, so both are tested again after each one.
    if (!skill->HasRow() || !skill->IsOwnerAlive()) co_return;
    skill->OwnerNode()->SetPosition(target);
    skill->SetTrigger("TeleportIn");
    co_await engine::DelayMs(kTeleportStepMs);
    if (!skill->HasRow() || !skill->IsOwnerAlive()) co_return;
    skill->RaiseShield();
}

void TeleportShieldSkill::RaiseShield() {
    _isShieldActive = true;
    _isShieldImmunityActive = true;
    _shieldImmunityDuration = kWindowSeconds;
    // The cast truncates: 2.9 gives 2 charges, and a value below 1 gives 0, so the next block test
    // takes the shield down and lets the hit through.
    _remainingShieldCount = static_cast<int>(Arg2());
    BattleLinks::PlayEffectFollowing(kShieldEffect, OwnerNode());
    if (BaseEnemyController* owner = Owner(); owner && owner->_shieldVisual)
        owner->_shieldVisual->SetActive(true);
}

bool TeleportShieldSkill::ShouldBlockDamage() {
    if (!_isShieldActive) return false;
    if (_remainingShieldCount <= 0) {
        DeactivateShield();
        return false;
    }
    if (_isShieldImmunityActive) return true;
    _isShieldImmunityActive = true;
    _shieldImmunityDuration = kWindowSeconds;
    --_remainingShieldCount;
    BattleLinks::PlayEffectFollowing(kShieldEffect, OwnerNode());
    ShowDefenseText();
    // The hit that spends the last charge is still blocked, although the shield is already down
    // when this returns true.
    if (_remainingShieldCount < 1) DeactivateShield();
    return true;
}

void TeleportShieldSkill::UpdateSkill() {
    if (!_isShieldImmunityActive) return;
    _shieldImmunityDuration -= engine::Time::Delta();
    if (_shieldImmunityDuration <= 0) _isShieldImmunityActive = false;
}

// Projectile destruction: the detection area is open while the owner walks and is ready.
void ProjectileDestructionSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
}
void ProjectileDestructionSkill::Reset() {
    _cooldown = 0;
    if (BaseEnemyController* owner = Owner(); owner && owner->_projectileDetectionArea)
        owner->_projectileDetectionArea->SetActive(false);
}
void ProjectileDestructionSkill::UpdateSkill() {
    BaseEnemyController* owner = Owner();
    if (!owner || !owner->_projectileDetectionArea) return;
    bool inRange = IsInAttackRange();
    bool open = !inRange && _cooldown <= 0;
    // The cooldown stands still while the owner is in attack range.
    if (!inRange && _cooldown > 0) _cooldown = std::max(0.0f, _cooldown - engine::Time::Delta());
    if (owner->_projectileDetectionArea->ActiveSelf() != open)
        owner->_projectileDetectionArea->SetActive(open);
}
void ProjectileDestructionSkill::OnTriggerContact(engine::Ref<engine::Collider> other) {
    if (_cooldown > 0 || !other) return;
    IDestroyableProjectile* projectile = IDestroyableProjectile::Of(other->GetNode());
    if (!projectile || !projectile->CanBeDestroyed()) return;
    engine::Vec2 d = projectile->ProjectileNode()->Position() - OwnerPosition();
    float length = d.Length();
    // A shot at the owner's own position has no direction, so the angle test and its division are
    // skipped.
    if (length > 1e-5f) {
        // Positive for shots below the owner. An offset of (1, -2) gives 2 / 2.24 = 0.89, above
        // cos 45 = 0.71, and the shot is destroyed; (2, -1) gives 0.45 and is let through.
        float cosine = -d.y / length;  // against straight down
        if (cosine < std::cos(kMaxAngleDegrees * 3.14159265358979f / 180)) return;
    }
    projectile->DestroyByEnemy();
    _cooldown = Arg1();
    SetTrigger("ProjectileDestruction");
}

}  // namespace cb
