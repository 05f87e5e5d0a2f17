/*
 * Changes how enemies approach and strike: hiding, rushing, jumping back after heavy damage,
 * gliding, and freezing the base on a hit. State passes between the per-frame update, the damage
 * notice and the arrival call; arrival ends an ambush and sets off a glide that has not begun.
 * Where Reset reads the row's arguments, it has to follow the base Initialize. Rewind runs as a
 * coroutine and tests the row and owner again after its waits.
 */
#include "battle/enemies/skills/movement_skills.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/components/enemy_movement_component.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"

namespace cb {

// Ambush: while hidden the owner is out of the detection registry and cannot be hit.
void AmbushSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
    StartAmbush();
}
void AmbushSkill::Reset() {
    _cooldownTimer = Arg2();
    _ambushTimer = 0;
    _isAmbushing = false;
    _hasEnteredAttackRange = false;
}
void AmbushSkill::SetAmbushLook(bool hidden) {
    if (engine::Animator* animator = GetAnimator()) animator->SetBool(kAmbushParameter, hidden);
}
void AmbushSkill::StartAmbush() {
    if (_hasEnteredAttackRange || !IsOwnerAlive()) return;
    _isAmbushing = true;
    _ambushTimer = Arg1();
    // Detection and the collider are taken away together and EndAmbush gives both back, so a start
    // needs its matching end; the flag set above is what lets EndAmbush act.
    BattleLinks::UnregisterFromDetection(Owner());
    Owner()->SetColliderEnabled(false);
    SetAmbushLook(true);
}
void AmbushSkill::EndAmbush() {
    if (!_isAmbushing) return;
    _isAmbushing = false;
    _cooldownTimer = Arg2();
    if (BaseEnemyController* owner = Owner()) {
        BattleLinks::RegisterWithDetection(owner);
        owner->SetColliderEnabled(true);
    }
    SetAmbushLook(false);
}
void AmbushSkill::UpdateSkill() {
    if (!IsOwnerAlive() || _hasEnteredAttackRange) return;
    if (IsInAttackRange()) {
        // Stays set until Reset or Cleanup, so an owner that has arrived does not hide again.
        _hasEnteredAttackRange = true;
        EndAmbush();
    } else if (!_isAmbushing) {
        // The cooldown runs between ambushes, counted from the end of the last one, so the two
        // timers do not overlap.
        _cooldownTimer -= engine::Time::Delta();
        if (_cooldownTimer <= 0) StartAmbush();
    } else {
        _ambushTimer -= engine::Time::Delta();
        if (_ambushTimer <= 0) EndAmbush();
    }
}
void AmbushSkill::Cleanup() {
    // Goes first because it works through the owner; skipped, a hidden owner would be left out of
    // detection with its collider off.
    EndAmbush();
    _isAmbushing = false;
    _hasEnteredAttackRange = false;
    BaseEnemySkill::Cleanup();
}

// Rush attack.
void RushAttackSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
}
void RushAttackSkill::Reset() {
    _isSlowed = false;
    _slowTimer = 0;
    _hasUsedSkillAttack = false;
    _wasSlowed = false;
}
void RushAttackSkill::OnDamageTaken(float) {
    // A hit restarts the slow instead of adding to it: with Arg1 2, hits at 0 and 1.5 seconds slow
    // until 3.5.
    _isSlowed = true;
    _slowTimer = Arg1();
}
void RushAttackSkill::UpdateSkill() {
    if (!IsOwnerAlive()) return;
    if (_isSlowed) {
        _slowTimer -= engine::Time::Delta();
        if (_slowTimer <= 0) _isSlowed = false;
    }
    // Triggers fire on a change alone, so a slow renewed by further hits does not set SlowIdle
    // again.
    if (_isSlowed == _wasSlowed) return;
    SetTrigger(_isSlowed ? "SlowIdle" : "Idle");
    _wasSlowed = _isSlowed;
}
bool RushAttackSkill::OnEnterAttackRange() {
    // A slowed arrival returns false without spending the single use.
    if (_hasUsedSkillAttack || _isSlowed) return false;
    _hasUsedSkillAttack = true;
    return true;
}

// Rewind: two jumps back, with a pause, holding the skill alive while it waits.
void RewindSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
}
void RewindSkill::Reset() {
    _accumulatedDamage = 0;
    _isActivating = false;
}
void RewindSkill::OnDamageTaken(float damage) {
    if (_isActivating) return;
    _accumulatedDamage += damage;
    if (_accumulatedDamage < FinalMaxHealth() * Arg1() / 100) return;
    _accumulatedDamage = 0;
    RewindAsync(std::static_pointer_cast<RewindSkill>(shared_from_this())).Forget();
}

engine::Task<> RewindSkill::StepBackAsync(std::shared_ptr<RewindSkill> skill, float step) {
    engine::Node* node = skill->OwnerNode();
    if (!node) co_return;
    skill->SetTrigger("RewindFly");
    co_await engine::Tweens::Move(node, node->Position() + engine::Vec2{0, step}, kStepSeconds)
        ->SetEase(engine::Ease::OutQuad)
        ->AsTask();
}

// The handle is taken by value, so the coroutine's frame owns a copy; a reference could dangle
// once OnDamageTaken returns.
engine::Task<> RewindSkill::RewindAsync(std::shared_ptr<RewindSkill> skill) {
    if (!skill->HasRow() || !skill->IsOwnerAlive()) co_return;
    skill->_isActivating = true;
    // Arg2 is the whole distance: 3 gives two jumps of 1.5 each, towards positive y.
    float step = skill->Arg2() * 0.5f;
    skill->ApplyMovementStop(kStopSeconds);
    co_await StepBackAsync(skill, step);
    if (skill->HasRow() && skill->IsOwnerAlive()) {
        co_await engine::DelayMs(kPauseMs);
        if (skill->HasRow() && skill->IsOwnerAlive()) co_await StepBackAsync(skill, step);
    }
    // Cleared even when the owner died between the jumps; left set, it would make OnDamageTaken
    // ignore hits until Reset.
    skill->_isActivating = false;
    if (skill->IsOwnerAlive()) skill->SetTrigger("Idle");
}

// Glide.
void GlideSkill::Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) {
    BaseEnemySkill::Initialize(owner, row);
    Reset();
}
void GlideSkill::Reset() {
    _hasTransitioned = false;
    _isGliding = false;
    _speedBoostMultiplier = 1 + Arg2() / 100;
}
void GlideSkill::UpdateSkill() {
    if (_hasTransitioned || !IsOwnerAlive() || FinalMaxHealth() <= 0) return;
    // At 40 of 100 health the share is 40, so an Arg1 of 50 starts the glide; the test above keeps
    // a zero maximum out of the division.
    if (Arg1() >= CurrentHealth() / FinalMaxHealth() * 100) StartGlide();
}
bool GlideSkill::OnEnterAttackRange() {
    if (!_isGliding) StartGlide();
    return false;
}
void GlideSkill::StartGlide() {
    if (_hasTransitioned || !IsOwnerAlive()) return;
    // Set once for both callers, so the health test and the arrival cannot each start a glide.
    _hasTransitioned = true;
    _isGliding = true;
    bool startLeft = engine::Random::Global().Range(0.0f, 1.0f) < 0.5f;
    if (auto* movement = Owner()->GetEnemyComponent<EnemyMovementComponent>())
        movement->TransitionToDiagonal(startLeft, kGlideAngle);
    SetTrigger("Glide");
}
void GlideSkill::Cleanup() {
    _hasTransitioned = false;
    _isGliding = false;
    BaseEnemySkill::Cleanup();
}

// Frost attack: a landed hit may freeze the bunker and shield every enemy for a while.
bool FrostAttackSkill::OnAttackHit() {
    // Arg1 is a chance in percent: 25 lets about a quarter of the hits through, 0 none.
    if (!(engine::Random::Global().Range(0.0f, 100.0f) < Arg1())) return false;
    bool froze = BattleLinks::FreezeBase(Arg3());
    // Both calls are made before their results are joined; writing them directly around || would
    // skip the damage reduction whenever the freeze succeeded.
    bool reduced = BaseEnemyController::ApplyGlobalDamageReduction(Arg2(), Arg3());
    return froze || reduced;
}

}  // namespace cb
