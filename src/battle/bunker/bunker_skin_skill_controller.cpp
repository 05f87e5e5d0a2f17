/*
 * Runs the battle skills that come with the bunker's skin: a slowing circle, a pulse that
 * paralyses enemies, counter-attacks and a single emergency push-back. A skill counts as equipped
 * while its value from the skin manager is above zero, and that value is also its strength.
 * Start-up finishes at once when the enemy manager exists, or else on the in-game start event;
 * before that Update does nothing. After it, Update drives the three timed skills, while the
 * chance-based counter-attack and the push-back wait for calls from outside.
 */
#include "battle/bunker/bunker_skin_skill_controller.h"

#include "battle/bunker/base_controller.h"
#include "battle/bunker/bunker_links.h"
#include "battle/bunker/bunker_spawning.h"
#include "battle/bunker/magic_circle_controller.h"
#include "battle/bunker/progress/bunker_mode.h"
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(BunkerSkinSkillController);

void BunkerSkinSkillController::Start() {
    // With progress suppressed nothing is looked up or subscribed, so the component stays
    // uninitialized and its skills stay off.
    if (bunker_mode::IsProgressSuppressed()) return;
    _baseController = engine::Ref<BaseController>(GetNode()->GetComponent<BaseController>());
    _bunkerSkinManager = Managers::Find<BunkerSkinManager>();
    _enemyManager = Managers::Find<EnemyManager>();
    _stageManager = Managers::Find<StageManager>();
    if (!_bunkerSkinManager) return;
    if (_enemyManager) return CompleteStartUp();
    _waitsForStart = true;
    EventManager::Subscribe<StageEventData>(GameEventType::InGameStartRequested, this,
                                            &BunkerSkinSkillController::HandleInGameStartRequested);
}

void BunkerSkinSkillController::HandleInGameStartRequested(const StageEventData&) {
    _enemyManager = Managers::Find<EnemyManager>();
    // Still subscribed at this point, so a start event that comes too early leaves the next one to
    // finish the start-up.
    if (!_enemyManager) return;
    EventManager::Unsubscribe<StageEventData>(GameEventType::InGameStartRequested, this,
                                              &BunkerSkinSkillController::HandleInGameStartRequested);
    _waitsForStart = false;
    CompleteStartUp();
}

// Gives the circle and the shield a full cooldown, so neither appears at the very start of the
// battle.
void BunkerSkinSkillController::CompleteStartUp() {
    _isInitialized = true;
    if (IsMagicCircleSkillEquipped()) {
        _magicCircleCooldownRemaining = MAGIC_CIRCLE_COOLDOWN;
        _isMagicCircleInitialized = true;
    }
    if (IsPeriodicShieldSkillEquipped()) _periodicShieldCooldownRemaining = PERIODIC_SHIELD_COOLDOWN;
}

void BunkerSkinSkillController::OnDestroy() {
    EventManager::Unsubscribe<StageEventData>(GameEventType::InGameStartRequested, this,
                                              &BunkerSkinSkillController::HandleInGameStartRequested);
    if (MagicCircleController* circle = _activeMagicCircle.Get()) {
        // Disconnected before Deactivate, so that an end signal sent by that call cannot reach
        // HandleMagicCircleEnded while this component is being destroyed.
        circle->OnDeactivated.DisconnectOwner(this);
        circle->Deactivate();
        circle->GetNode()->Destroy();
    }
    _activeMagicCircle = {};
}

float BunkerSkinSkillController::SkillValue(EBunkerSkinSkillType type) const {
    // A missing manager reads as 0, which the checks below treat as not equipped.
    return _bunkerSkinManager ? _bunkerSkinManager->GetSkillEffect(type) : 0;
}

bool BunkerSkinSkillController::IsMagicCircleSkillEquipped() const {
    return SkillValue(EBunkerSkinSkillType::MagicCircleSlow) > 0;
}
bool BunkerSkinSkillController::IsKnockbackPushSkillEquipped() const {
    return SkillValue(EBunkerSkinSkillType::KnockbackPush) > 0;
}
bool BunkerSkinSkillController::IsPeriodicShieldSkillEquipped() const {
    return SkillValue(EBunkerSkinSkillType::PeriodicShield) > 0;
}
bool BunkerSkinSkillController::IsCounterAttackSkillEquipped() const {
    return SkillValue(EBunkerSkinSkillType::CounterAttackAOE) > 0;
}
float BunkerSkinSkillController::GetMagicCircleSlowdownPercent() const {
    return SkillValue(EBunkerSkinSkillType::MagicCircleSlow);
}
float BunkerSkinSkillController::GetKnockbackPushForce() const {
    return SkillValue(EBunkerSkinSkillType::KnockbackPush);
}
float BunkerSkinSkillController::GetPeriodicShieldPercent() const {
    return SkillValue(EBunkerSkinSkillType::PeriodicShield);
}
float BunkerSkinSkillController::GetCounterAttackDamagePercent() const {
    return SkillValue(EBunkerSkinSkillType::CounterAttackAOE);
}

MagicCircleController* BunkerSkinSkillController::ActiveMagicCircle() const {
    return _activeMagicCircle.Get();
}

bool BunkerSkinSkillController::Is360Mode() const {
    return _stageManager && _stageManager->Is360AttackModeEnabled;
}

void BunkerSkinSkillController::Update() {
    if (!_isInitialized) return;
    const float delta = engine::Time::Delta();
    UpdateMagicCircle(delta);
    UpdatePeriodicShield(delta);
    UpdatePeriodicCounterAttack(delta);
}

// ---- the magic circle ----

void BunkerSkinSkillController::UpdateMagicCircle(float deltaTime) {
    if (!IsMagicCircleSkillEquipped()) return;
    // Reached when the skill was not equipped at start-up but is now. The circle still waits a
    // full cooldown, with the current frame already counted.
    if (!_isMagicCircleInitialized) {
        _isMagicCircleInitialized = true;
        _magicCircleCooldownRemaining = MAGIC_CIRCLE_COOLDOWN - deltaTime;
    } else if (_magicCircleCooldownRemaining > 0) {
        _magicCircleCooldownRemaining -= deltaTime;
    }
    // While a circle stands the cooldown rests at or below zero, and only the handle stops a
    // second one from spawning. HandleMagicCircleEnded clears the handle and starts the next
    // cooldown.
    if (_magicCircleCooldownRemaining <= 0 && !_activeMagicCircle) SpawnMagicCircle();
}

void BunkerSkinSkillController::SpawnMagicCircle() {
    const float slow = GetMagicCircleSlowdownPercent();
    if (slow <= 0 || _magicCirclePrefab.empty() || !_baseController) return;
    const engine::Vec2 at = _baseController->Position();
    engine::Node* node = PrefabLibrary::Instantiate(_magicCirclePrefab, at.x, at.y, true);
    auto* circle = node ? node->GetComponent<MagicCircleController>() : nullptr;
    // A template without the controller is removed again, as nothing would end it. The cooldown is
    // left untouched by a failed spawn, so the next update tries again.
    if (!circle) {
        if (node) node->Destroy();
        return;
    }
    node->SetRotation(0);
    circle->Initialize(slow, MAGIC_CIRCLE_DURATION, _magicCircleRadius);
    circle->OnDeactivated.Connect(this, &BunkerSkinSkillController::HandleMagicCircleEnded);
    _activeMagicCircle = engine::Ref<MagicCircleController>(circle);
}

void BunkerSkinSkillController::HandleMagicCircleEnded() {
    if (MagicCircleController* circle = _activeMagicCircle.Get()) {
        circle->OnDeactivated.DisconnectOwner(this);
        circle->GetNode()->Destroy();  // at the end of the frame, after its own update has run
    }
    _activeMagicCircle = {};
    // Counted from the end of the circle, so the time between two spawns is the circle's duration
    // plus the cooldown.
    _magicCircleCooldownRemaining = MAGIC_CIRCLE_COOLDOWN;
}

// ---- the shield pulse ----

void BunkerSkinSkillController::UpdatePeriodicShield(float deltaTime) {
    // The countdown stands still while the bunker is dead or the skill is not equipped, and goes
    // on from the same value afterwards.
    if (!IsPeriodicShieldSkillEquipped() || !_baseController || !_baseController->IsAlive()) return;
    if (_periodicShieldCooldownRemaining > 0) _periodicShieldCooldownRemaining -= deltaTime;
    if (_periodicShieldCooldownRemaining > 0) return;
    PulseShield();
    _periodicShieldCooldownRemaining = PERIODIC_SHIELD_COOLDOWN;
}

void BunkerSkinSkillController::PulseShield() {
    // Despite the getter's name the value is used as a duration: 3 paralyses each living enemy for
    // three seconds.
    const float seconds = GetPeriodicShieldPercent();
    if (seconds > 0 && _enemyManager) {
        _enemyManager->GetAliveEnemiesNonAlloc(&_aliveEnemiesBuffer);
        // A copy of the handles is walked, so anything that refills the shared buffer in the
        // meantime cannot disturb the loop.
        const auto targets = _aliveEnemiesBuffer;
        for (const auto& enemy : targets)
            if (enemy && enemy->IsAlive())
                enemy->ApplyDebuff(EDebuffType::Paralysis, 1, 1, 0, {}, seconds, 1);
    }
    // The standard look must be set even in the 360-degree mode, where the centre look replaces it
    // if there is one. The paralysis above does not depend on either.
    if (!_periodicShieldEffect || !_stageManager) return;
    engine::Node* look = Is360Mode() && _periodicShieldEffectCenter ? _periodicShieldEffectCenter.Get()
                                                                    : _periodicShieldEffect.Get();
    RestartLook(look);
}

// ---- the counter-attack ----

float BunkerSkinSkillController::CounterAttackDamage() const {
    // A skill value of 150 and an attack power of 40 give 60.
    return GetCounterAttackDamagePercent() / 100.0f * BunkerLinks::BaseAttackPower();
}

void BunkerSkinSkillController::TryTriggerCounterAttack(BaseEnemyController* attacker) {
    if (!_isInitialized || !_bunkerSkinManager || GetCounterAttackDamagePercent() <= 0) return;
    if (!attacker || !attacker->IsAlive()) return;
    // A roll equal to the chance still strikes. With a chance of 0.3, for example, 0.25 strikes
    // and 0.31 does not.
    if (engine::Random::Global().Range(0.0f, 1.0f) > COUNTER_ATTACK_PROC_CHANCE) return;
    const float damage = CounterAttackDamage();
    if (damage <= 0) return;
    // Copied before any damage, because the attacker may not survive its own counter-attack and
    // the effect is still played here afterwards.
    const engine::Vec2 centre = attacker->Position();
    std::vector<engine::ColliderId> found;
    PhysicsQueryUtil::OverlapCircle(centre, _counterAttackRadius, PhysicsQueryUtil::EnemyLayerMask(), found);
    // The cap applies to colliders before they are matched to enemies, so colliders without an
    // enemy use up places too.
    if (found.size() > static_cast<size_t>(kOverlapCapacity)) found.resize(kOverlapCapacity);
    // The colliders are resolved to handles before the first hit, since a strike can remove
    // enemies that are later in the list.
    std::vector<engine::Ref<BaseEnemyController>> targets;
    for (engine::ColliderId id : found) {
        if (BaseEnemyController* enemy = EnemyBodyOf(id)) targets.emplace_back(enemy);
    }
    for (const auto& enemy : targets)
        if (enemy && enemy->IsAlive())
            enemy->TakeDamage(damage, EUnitRaceType::Human, false, EUnitType::Marine, centre);
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::VFX_Bunker_Skin_Skill_d, centre);
}

void BunkerSkinSkillController::UpdatePeriodicCounterAttack(float deltaTime) {
    if (!IsCounterAttackSkillEquipped()) return;
    _counterAttackCooldownRemaining -= deltaTime;
    if (_counterAttackCooldownRemaining > kCounterStrikeThreshold) return;
    // Restarted before the strike, so a round with no enemies on the field also costs a full
    // cooldown.
    _counterAttackCooldownRemaining = COUNTER_ATTACK_COOLDOWN;
    StrikeAllEnemies();
}

void BunkerSkinSkillController::StrikeAllEnemies() {
    if (!_enemyManager || !_bunkerSkinManager || GetCounterAttackDamagePercent() <= 0) return;
    _enemyManager->GetAliveEnemiesNonAlloc(&_aliveEnemiesBuffer);
    if (_aliveEnemiesBuffer.empty()) return;
    const float damage = CounterAttackDamage();
    auto effects = Managers::Find<EffectManager>();
    const auto targets = _aliveEnemiesBuffer;
    for (const auto& enemy : targets) {
        // Checked for each enemy right before its hit, as an earlier hit in this loop may have
        // killed or switched it off.
        if (!enemy || !enemy->IsAlive() || !enemy->GetNode()->ActiveInHierarchy()) continue;
        // Snake bodies that have not entered their path yet are spared.
        if (auto* body = dynamic_cast<SnakeBody*>(enemy.Get()); body && body->CurrentPositionT() < kOffPathT)
            continue;
        // Read before the damage, which may remove the enemy; the effect then still plays where it
        // stood.
        const engine::Vec2 at = enemy->Position();
        enemy->TakeDamage(damage, EUnitRaceType::None, false, EUnitType::Marine, at);
        if (effects) effects->PlayEffectUnawaited(EEffectType::VFX_Bunker_Skin_Skill_d, at);
    }
}

// ---- the push-back ----

bool BunkerSkinSkillController::TryTriggerEmergencyKnockback(float& knockbackPercent) {
    // Reset first, so the caller reads 0 whenever the result is false. On true it holds the push
    // strength, and moving the enemies is left to the caller.
    knockbackPercent = 0;
    if (_isEmergencyKnockbackUsed || !_bunkerSkinManager) return false;
    const float percent = GetKnockbackPushForce();
    if (percent <= 0) return false;
    knockbackPercent = percent;
    // Spent only once a push is granted. A call made while the skill is not equipped leaves it
    // available, and after one success later calls return false.
    _isEmergencyKnockbackUsed = true;
    return true;
}

}  // namespace cb
