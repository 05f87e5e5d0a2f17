/*
 * Runs the fields an enemy opens around itself and keeps the battle registry in step with them.
 * The evasion field opens from accumulated damage, while the stealth and speed fields share a
 * timed cycle that calls their own OnOpen, Apply and Release. Apply refreshes the list of affected
 * enemies while the field counts down, and Release empties it and takes the owner off the
 * registry. Cleanup closes an open field before the base cleanup, as the unregister call needs the
 * owner.
 */
#include "battle/enemies/skills/field_skills.h"

#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/components/enemy_stealth_component.h"
#include "engine/app/time.h"

namespace cb {

namespace {
bool Contains(const std::vector<engine::Ref<BaseEnemyController>>& list, const BaseEnemyController* enemy) {
    return std::any_of(list.begin(), list.end(), [enemy](const auto& ref) { return ref.Get() == enemy; });
}
}  // namespace

// Evasion field.
void EvasionFieldSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
}
void EvasionFieldSkill::Reset() {
    // Tested before the flag is cleared below, so an open field does not leave its owner listed.
    if (_isActive && Owner()) BattleLinks::UnregisterEvasionFieldActive(Owner());
    _accumulatedDamage = 0;
    _isActive = false;
    _timer = 0;
    _cooldown = 0;
}
void EvasionFieldSkill::OnDamageTaken(float damage) {
    // The cooldown starts when the field opens, not when it closes: with Arg2 4 and Arg3 10 the
    // field is open for 4 seconds and hits go uncounted for 6 more.
    if (_cooldown > 0) return;
    _accumulatedDamage += damage;
    // At 500 maximum health this takes 50 damage, summed over hits; any surplus is dropped.
    if (_accumulatedDamage < kTriggerShare * FinalMaxHealth()) return;
    _accumulatedDamage = 0;
    _isActive = true;
    _timer = Arg2();
    _cooldown = Arg3();
    ApplyMovementStop(Arg2());
    BattleLinks::PlayEffectFollowing(kFieldEffect, OwnerNode(), Arg2());
    BattleLinks::RegisterEvasionFieldActive(Owner());
}
void EvasionFieldSkill::UpdateSkill() {
    if (_isActive) {
        if (_timer > 0) _timer -= engine::Time::Delta();
        if (_timer <= 0) Close();
    }
    if (_cooldown > 0) _cooldown = std::max(0.0f, _cooldown - engine::Time::Delta());
}
void EvasionFieldSkill::Close() {
    _isActive = false;
    _timer = 0;
    if (Owner()) BattleLinks::UnregisterEvasionFieldActive(Owner());
}
void EvasionFieldSkill::Cleanup() {
    if (_isActive) Close();
    BaseEnemySkill::Cleanup();
}

// The timed fields.
void TimedFieldSkill::UpdateSkill() {
    if (!HasRow()) return;
    if (_isActive) {
        if (_timer > 0) {
            _timer -= engine::Time::Delta();
            Apply();
            // Comes after Apply, so Close releases the list as it stands in this last frame.
            if (_timer <= 0) Close();
        }
        return;
    }
    // Zero means resting, not ready: a field whose cooldown starts at 0, or was left at 0 by Reset
    // or by the range test below, stays shut until Initialize sets a new one.
    if (_cooldown <= 0) return;
    _cooldown -= engine::Time::Delta();
    if (_cooldown > 0) return;
    _cooldown = 0;
    if (IsInAttackRange()) return;
    _isActive = true;
    _timer = OpenSeconds();
    ApplyMovementStop(OpenSeconds());
    OnOpen();
    Apply();
}

void TimedFieldSkill::Close() {
    _isActive = false;
    _timer = 0;
    _cooldown = CooldownSeconds();
    Release();
}

void TimedFieldSkill::Reset() {
    if (_isActive || !_affectedEnemies.empty()) Release();
    _isActive = false;
    _timer = 0;
    _cooldown = 0;
    _initialized = false;
}

void TimedFieldSkill::Cleanup() {
    Reset();
    BaseEnemySkill::Cleanup();
}

void TimedFieldSkill::CollectInRange(float radius, std::vector<engine::Ref<BaseEnemyController>>& out) {
    // Cleared first, so a missing owner yields an empty list and not the previous one.
    out.clear();
    BaseEnemyController* owner = Owner();
    if (!owner) return;
    engine::Vec2 centre = owner->Position();
    BattleLinks::GetAliveEnemiesNonAlloc(&_aliveEnemiesBuffer);
    for (const auto& ref : _aliveEnemiesBuffer) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || enemy == owner || !enemy->IsAlive() || enemy->Type() != EEnemyType::Normal) continue;
        if ((enemy->Position() - centre).Length() <= radius) out.push_back(ref);
    }
}

// Stealth field: hides the normal enemies around, and lets them go as they leave.
void StealthFieldSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    _cooldown = Arg1();
    _initialized = true;
}
void StealthFieldSkill::OnOpen() {
    BattleLinks::RegisterStealthFieldActive(Owner());
    BattleLinks::PlayEffectFollowing(kFieldEffect, OwnerNode(), Arg2());
}
void StealthFieldSkill::Apply() {
    std::vector<engine::Ref<BaseEnemyController>> inside;
    CollectInRange(Arg3(), inside);
    // Enemies without the component are removed here, which is why the next loop can dereference
    // it unchecked.
    std::erase_if(inside,
                  [](const auto& ref) { return !ref->template GetEnemyComponent<EnemyStealthComponent>(); });
    for (const auto& ref : inside) ref->GetEnemyComponent<EnemyStealthComponent>()->ForceActivateStealth();
    // Compares the previous list with the new one: with enemies 1 and 2 before and 2 and 3 now, 1
    // is revealed and 2 stays hidden without a gap.
    for (const auto& ref : _affectedEnemies)
        if (ref && ref->IsAlive() && !Contains(inside, ref.Get()))
            if (auto* stealth = ref->GetEnemyComponent<EnemyStealthComponent>())
                stealth->ForceDeactivateStealth();
    _affectedEnemies = std::move(inside);
}
void StealthFieldSkill::Release() {
    for (const auto& ref : _affectedEnemies)
        if (ref && ref->IsAlive())
            if (auto* stealth = ref->GetEnemyComponent<EnemyStealthComponent>())
                stealth->ForceDeactivateStealth();
    _affectedEnemies.clear();
    if (Owner()) BattleLinks::UnregisterStealthFieldActive(Owner());
}

// Speed field: the normal enemies around run faster; boosts do not stack.
void SpeedFieldSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    // The arguments are the other way round from the stealth field: here Arg1 is the open time and
    // Arg2 the cooldown.
    _cooldown = Arg2();
    _initialized = true;
}
void SpeedFieldSkill::OnOpen() {
    BattleLinks::RegisterSpeedFieldActive(Owner());
    BattleLinks::PlayEffectFollowing(kFieldEffect, OwnerNode(), Arg1());
}
void SpeedFieldSkill::Apply() {
    CollectInRange(Arg3(), _inRange);
    // Swapping keeps the storage of both buffers; the old list left in _inRange is cleared by the
    // next CollectInRange. Nothing is set on the enemies themselves, so Release has none to
    // restore.
    std::swap(_affectedEnemies, _inRange);
}
void SpeedFieldSkill::Release() {
    _affectedEnemies.clear();
    if (Owner()) BattleLinks::UnregisterSpeedFieldActive(Owner());
}
bool SpeedFieldSkill::IsInSpeedField(const BaseEnemyController* enemy) const {
    return Contains(_affectedEnemies, enemy);
}

}  // namespace cb
