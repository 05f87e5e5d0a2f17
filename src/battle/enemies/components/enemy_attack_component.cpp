/*
 * Decides when an enemy may hit the bunker and how its blow lands. UpdateComponent tests the range
 * on each step and, once the delay is over, calls PerformAttack, which sets off the animation and
 * reaches ExecuteAttack at once or after a wait. ExecuteAttack then picks the kind of blow from
 * the row's attack type. Blows that wait carry the spawn version, since the same object can serve
 * a new enemy by the time they wake; the laser relies on a cancel token and a count of beam shows
 * instead.
 */
#include "battle/enemies/components/enemy_attack_component.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/components/enemy_projectile.h"
#include "battle/enemies/components/enemy_stealth_component.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/field/game_clock.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"

namespace cb {

REGISTER_COMPONENT(EnemyAttackComponent, "_projectileTemplate", "_projectileSpawnPoint", "_animator");

namespace {
constexpr engine::Vec2 kDown{0, -1};
// These three stand in when the row gives no positive value: seconds between hits, seconds per
// growth step, and percent added per step.
constexpr float kLaserDefaultTick = 0.5f;
constexpr float kLaserDefaultRamp = 2;
constexpr float kLaserDefaultStepPercent = 10;
constexpr float kCrackOffset = 0.8f;
constexpr float kLaserBeamStretch = 1.1f;
}  // namespace

engine::Task<> EnemyAttackComponent::InitializeAsync(engine::Ref<BaseEnemyController> enemy, EnemyRow row) {
    _enemyController = enemy;
    _enemyData = row;
    _isInAttackRange = false;
    _isAttacking = false;
    _lastAttackTime = 0;
    // A sound name that is already set wins over the one in the row.
    if (_attackSoundName.empty() && row) _attackSoundName = row->attackSoundName;
    _isInitialized = true;
    co_return;
}

// A range from the death transform replaces the row's range as long as it is above zero.
float EnemyAttackComponent::EffectiveAttackRange() const {
    float transformed = _enemyController ? _enemyController->GetDeathTransformAttackRange() : 0;
    if (transformed > 0) return transformed;
    return _enemyData ? _enemyData->attackRange : 0;
}

// The bunker counts as an ellipse, and the range is added to its height at the enemy's sideways
// distance. At dx = 0 the full BASE_Y_RADIUS counts, at 0.6 of BASE_X_RADIUS 0.8 of it, since
// sqrt(1 - 0.36) = 0.8. From the full radius outwards only the range part is left. The min keeps
// the root's argument from going below zero.
bool EnemyAttackComponent::IsInBunkerZone(engine::Vec2 enemy, engine::Vec2 bunker, float range) {
    float dx = std::fabs(enemy.x - bunker.x);
    float dy = std::fabs(enemy.y - bunker.y);
    float t = std::min(dx, BASE_X_RADIUS) / BASE_X_RADIUS;
    float reach = kReachPerRange * range + BASE_Y_RADIUS * std::sqrt(1 - t * t);
    return dy <= reach;
}

// Never negative: with the last attack at 10 and a delay of 3, it gives 1.5 at time 11.5 and 0 at
// time 14.
float EnemyAttackComponent::TimeToNextAttack() const {
    float delay = _enemyData ? _enemyData->attackDelay : 0;
    return std::max(0.0f, _lastAttackTime + delay - Now());
}

// Not of standard layout (it has virtual functions), where the standard leaves offsetof open; the
// compiler gives the plain offsets of a class without virtual bases.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
void EnemyAttackComponent::UpdateComponent() {
    // The part's interface follows the component's own fields, and the walk over the update hooks
    // fetches the part's lines from there (BaseEnemyController::kPartFetchBytes).
    static_assert(CB_FIELD_END(EnemyAttackComponent, _lastAttackTime) <=
                      sizeof(engine::Component) + BaseEnemyController::kPartFetchBytes,
                  "a field that every step reads lies past what is fetched ahead of it");
    if (!CanStep() || !_enemyController || !_enemyController->IsAlive()) return;
    BaseEnemyController& enemy = *_enemyController;
    // A running beam needs no stop here, because LaserLoopAsync asks about the bunker itself at
    // its next tick.
    if (!BattleLinks::IsBaseAlive()) {
        _isInAttackRange = false;
        return;
    }
    // An activating skill counts as leaving the range. When it is over, the enemy enters anew: the
    // delay starts afresh and the rush attack is asked for again.
    if (enemy.IsSkillActivating()) {
        if (_isInAttackRange) {
            StopLaser();
            _isInAttackRange = false;
            _isAttacking = false;
        }
        return;
    }
    bool wasInRange = _isInAttackRange;
    _isInAttackRange = IsInBunkerZone(enemy.Position(), BattleLinks::BasePosition(), EffectiveAttackRange());
    if (!wasInRange && _isInAttackRange) {
        // The wait starts on entry: with a delay of 2, an enemy that arrives at time 10 strikes at
        // 12. Only the rush attack below hits at the moment of entry.
        _lastAttackTime = Now();
        if (enemy.TryActivateRushAttackSkill()) ExecuteSkillAttack();
    } else if (wasInRange && !_isInAttackRange) {
        StopLaser();
        _isAttacking = false;
        return;
    }
    if (!_isInAttackRange || !enemy.CanAttack() || !_enemyController) return;
    // A transformed enemy does not wait and blows up in the step in which it comes into range. For
    // others the factors multiply: 2 seconds with 1.5 and 1.2 become 3.6.
    float delay = enemy.IsTransformed() ? 0 : (_enemyData ? _enemyData->attackDelay : 0);
    delay *= enemy.GetModuleAttackDelayMultiplier() * enemy.GetMagicCircleAttackDelayMultiplier();
    if (Now() - _lastAttackTime >= delay) {
        PerformAttack();
        _lastAttackTime = Now();
    }
}
#pragma clang diagnostic pop

// For blows that waited: the version must still be the one read when the attack began, or the blow
// would belong to an earlier life of the object.
bool EnemyAttackComponent::CanStrike(uint32_t spawnVersion) const {
    return _enemyController && _enemyController->SpawnVersion() == spawnVersion &&
           _enemyController->IsAlive() && BattleLinks::IsBaseAlive();
}

void EnemyAttackComponent::SetTrigger(const char* name) {
    if (auto* animator = _animator.Get()) animator->SetTrigger(name);
}

void EnemyAttackComponent::PerformAttack() {
    if (!BattleLinks::IsBaseAlive() || !_enemyController) return;
    _isAttacking = true;
    // Read before the blow, because the attacker may be dead or gone once it has landed.
    uint32_t version = _enemyController->SpawnVersion();
    if (auto* animator = _animator.Get()) {
        if (_enemyData && _enemyData->attackType == EEnemyAttackType::PunchKingBoss) {
            static const char* const kPunches[] = {ATTACK1_TRIGGER, ATTACK2_TRIGGER, ATTACK3_TRIGGER};
            animator->SetTrigger(kPunches[engine::Random::Global().Range(0, 3)]);
        } else {
            animator->SetTrigger(ATTACK_TRIGGER);
            // Listeners get the hash of the trigger's name. The standard does not fix std::hash
            // values across programs, so compare it only with a hash made the same way and do not
            // store it.
            OnAttackAnimationTriggered.Emit(static_cast<int>(std::hash<std::string_view>{}(ATTACK_TRIGGER)));
        }
        // The wait matches the blow to the animation, so without an animator the blow lands at
        // once.
        if (_attackAnimationDelay > 0)
            DelayedAttackAsync(version).Forget();
        else
            ExecuteAttack();
    } else {
        ExecuteAttack();
    }
    ResetAttackingAsync(version).Forget();
}

// A blow that waited is dropped when its enemy died meanwhile or the object began a new life.
engine::Task<> EnemyAttackComponent::DelayedAttackAsync(uint32_t spawnVersion) {
    co_await engine::DelayMs(engine::WholeMilliseconds(_attackAnimationDelay));
    if (CanStrike(spawnVersion)) ExecuteAttack();
}

engine::Task<> EnemyAttackComponent::ResetAttackingAsync(uint32_t spawnVersion) {
    co_await engine::DelayMs(kAttackResetMs);
    // A reset left over from an earlier life must not end the attack of the new one.
    if (_enemyController && _enemyController->SpawnVersion() == spawnVersion) _isAttacking = false;
}

// Worked out at the moment of asking, so a change of the multiplier during the animation delay
// still counts. The beam asks again on each tick.
float EnemyAttackComponent::Damage() const {
    return _enemyController
               ? _enemyController->FinalAttackDamage * _enemyController->GetOutgoingDamageMultiplier()
               : 0;
}

void EnemyAttackComponent::ExecuteAttack() {
    if (!BattleLinks::IsBaseAlive() || !_enemyController || !_enemyData) return;
    // Comes before the attack type is looked at: a transformed enemy blasts once and dies,
    // whatever its usual attack is.
    if (_enemyController->IsTransformed()) {
        DeathTransformBlast();
        return;
    }
    BattleLinks::PlaySound(_attackSoundName);
    if (auto* stealth = _enemyController->GetEnemyComponent<EnemyStealthComponent>();
        stealth && stealth->IsStealthed())
        stealth->DeactivateStealth();
    // The beam lasts beyond this call, so the laser keeps its attack pose; StopLaser sends it back
    // to idle.
    if (_enemyData->attackType != EEnemyAttackType::Laser) ReturnToIdle();
    switch (_enemyData->attackType) {
        case EEnemyAttackType::Snake:
        case EEnemyAttackType::Melee:
        case EEnemyAttackType::Boss:
            MeleeHit();
            break;
        case EEnemyAttackType::Ranged:
            FireProjectile();
            break;
        case EEnemyAttackType::Suicide:
            // The explosion comes before Die because it takes its place from the living
            // controller. The hit itself may already have removed the enemy, hence the test.
            HitBunker(Damage(), true, true);
            SuicideExplosionEffect();
            if (_enemyController) _enemyController->Die();
            break;
        case EEnemyAttackType::DualMelee:
            DoubleHitAsync(_enemyController->SpawnVersion()).Forget();
            break;
        case EEnemyAttackType::Laser:
            // The attack timer only starts the beam. While it burns, LaserLoopAsync deals the
            // damage, and further attacks change nothing.
            if (!_isLaserActive) StartLaser();
            break;
        case EEnemyAttackType::PunchKingBoss:
            CountedPunch();
            break;
        default:
            break;
    }
}

// Triggers are cleared before one is set, so that one left over from an earlier blow does not fire
// later. Enemies with the rush skill go to the slow idle and need both cleared, or a waiting
// normal idle could win.
void EnemyAttackComponent::ReturnToIdle() {
    auto* animator = _animator.Get();
    if (!animator) return;
    if (_enemyData && _enemyData->skillType == EEnemySkillType::RushAttack) {
        animator->ResetTrigger(IDLE_TRIGGER);
        animator->ResetTrigger(SLOW_IDLE_TRIGGER);
        animator->SetTrigger(SLOW_IDLE_TRIGGER);
    } else {
        animator->ResetTrigger(IDLE_TRIGGER);
        animator->SetTrigger(IDLE_TRIGGER);
    }
}

// The rush blow lands at once on entering the range, without the animation delay, and its damage
// is raised by the rush factor.
void EnemyAttackComponent::ExecuteSkillAttack() {
    if (!BattleLinks::IsBaseAlive() || !_enemyController) return;
    _isAttacking = true;
    SetTrigger(SKILL_ATTACK_TRIGGER);
    BattleLinks::DamageBase(Damage() * _enemyController->GetRushAttackDamageMultiplier(),
                            _enemyController.Get());
    BattleLinks::PlaySound(_attackSoundName);
    PlayCrack();
    ReturnToIdle();
    ResetAttackingAsync(_enemyController->SpawnVersion()).Forget();
}

void EnemyAttackComponent::DeathTransformBlast() {
    BattleLinks::DamageBase(Damage() * _enemyController->GetDeathTransformDamageMultiplier(),
                            _enemyController.Get());
    PlayCrack();
    SuicideExplosionEffect();
    if (_enemyController) _enemyController->Die();
}

// The bunker may strike back and kill the attacker inside this call: check again after it.
void EnemyAttackComponent::HitBunker(float damage, bool frostHook, bool crack) {
    if (!_enemyController) return;
    engine::Ref<BaseEnemyController> enemy = _enemyController;
    // The hooks below run only if the attacker outlives this call.
    BattleLinks::DamageBase(damage, enemy.Get());
    if (frostHook && enemy) enemy->TryActivateFrostAttack();
    if (crack && enemy) PlayCrack();
}

void EnemyAttackComponent::MeleeHit() { HitBunker(Damage(), true, true); }

engine::Task<> EnemyAttackComponent::DoubleHitAsync(uint32_t spawnVersion) {
    if (CanStrike(spawnVersion)) MeleeHit();
    // Bunker or attacker may fall between the two hits, so the second asks again by itself.
    co_await engine::DelayMs(kDoubleHitGapMs);
    if (CanStrike(spawnVersion)) MeleeHit();
}

void EnemyAttackComponent::FireProjectile() {
    engine::Node* node = BattleLinks::TakeFromPool(_projectileTemplate.Get());
    if (!node) return;
    auto* projectile = node->GetComponent<EnemyProjectile>();
    if (!projectile) {
        // A node without the projectile part cannot fly or end by itself, so it is removed and not
        // left in the field.
        node->Destroy();
        return;
    }
    engine::Vec2 from =
        _projectileSpawnPoint ? _projectileSpawnPoint->Position() : _enemyController->Position();
    node->SetPosition(from);
    // The shot flies straight down and is not aimed at the bunker's centre. Its damage is fixed
    // here, so later changes to the enemy do not reach a shot in flight.
    projectile->Initialize(_enemyController, kDown, Damage(), true);
    _enemyController->TryActivateFrostAttack();
}

void EnemyAttackComponent::CountedPunch() {
    ++_punchKingAttackCounter;
    int n = engine::RoundToInt<int>(_enemyData->enemyArg1);
    float pitch = engine::Random::Global().Range(0.8f, 1.2f);
    // With enemyArg1 = 3 the first and second punch are normal hits, and the third deals enemyArg2
    // and starts the count again. With a value below 1 each punch is normal.
    if (n < 1 || _punchKingAttackCounter < n) {
        MeleeHit();
        BattleLinks::PlaySound(kPunchSound, 1, pitch);
        return;
    }
    _punchKingAttackCounter = 0;
    if (_enemyData->enemyArg2 <= 0 || !BattleLinks::IsBaseAlive()) return;
    // The amount comes straight from the row, without the enemy's attack damage or its multiplier.
    BattleLinks::DamageBase(_enemyData->enemyArg2, _enemyController.Get());
    BattleLinks::PlaySound(kPunchSound, 1, pitch);
    PlayCrack();
}

void EnemyAttackComponent::SuicideExplosionEffect() {
    if (!_enemyController || !_enemyData) return;
    const char* effect = nullptr;
    switch (_enemyData->typeName) {
        case EEnemyRaceType::Void:
            effect = "VFX_Void_Common4_Explo";
            break;
        case EEnemyRaceType::AlienE:
            effect = "VFX_Protoss_Common6_Explo";
            break;
        case EEnemyRaceType::Ice:
            effect = "VFX_Ice_Icicle_Die";
            break;
        default:
            // Other races have no explosion of their own, and nothing is played.
            return;
    }
    // A failing effect must not keep the callers from reaching Die, which follows this call.
    try {
        BattleLinks::PlayEffect(effect, _enemyController->Position());
    } catch (...) {
    }
}

// Puts the crack at the attacker's x, on the bunker's side that faces it. From (1, 2) to a bunker
// at (0, 0), d is about (-0.45, -0.89), so the crack lies at (1, 0.72). The angle from straight
// down is about -26.6 degrees, and a share of 0.5 turns the crack by -13.3.
void EnemyAttackComponent::CrackPlacement(engine::Vec2 from, engine::Vec2 bunker, float rotationShare,
                                          engine::Vec2& position, float& degrees) {
    engine::Vec2 d = bunker - from;
    float length = d.Length();
    d = length < 1e-5f ? engine::Vec2{} : d / length;
    position = {from.x, bunker.y - kCrackOffset * d.y};
    // The signed angle from straight down to d.
    float angle = (std::atan2(d.y, d.x) - std::atan2(kDown.y, kDown.x)) * kDegreesPerRadian;
    // With both points in one place there is no direction; atan2(0, 0) would leave 90 degrees
    // here.
    if (length < 1e-5f) angle = 0;
    while (angle > 180) angle -= 360;
    while (angle < -180) angle += 360;
    degrees = angle * rotationShare;
}

void EnemyAttackComponent::PlayCrack() {
    if (!_enemyController) return;
    engine::Vec2 position;
    float degrees = 0;
    CrackPlacement(_enemyController->Position(), BattleLinks::BasePosition(), 0.5f, position, degrees);
    try {
        BattleLinks::PlayEffect("VFX_Bunker_Crack", position, 1, degrees);
    } catch (...) {
    }
}

void EnemyAttackComponent::StartLaser() {
    _isLaserActive = true;
    _laserStartTime = Now();
    // Cancelled before the renewal, so that an older loop still waiting for its tick ends and two
    // loops never hit side by side. The token for the new loop is taken after it.
    _laserCancellationTokenSource->Cancel();
    _laserCancellationTokenSource.Renew();
    ShowBeamAsync().Forget();
    LaserLoopAsync(_laserCancellationTokenSource->Token()).Forget();
}

// The beam's damage grows by a step every ramp seconds; a running beam ignores paralysis.
engine::Task<> EnemyAttackComponent::LaserLoopAsync(engine::CancelToken token) {
    float tick = _enemyData->enemyArg1 > 0 ? _enemyData->enemyArg1 : kLaserDefaultTick;
    float ramp = _enemyData->enemyArg2 > 0 ? _enemyData->enemyArg2 : kLaserDefaultRamp;
    float stepPercent = _enemyData->enemyArg3 > 0 ? _enemyData->enemyArg3 : kLaserDefaultStepPercent;
    try {
        while (_isLaserActive && _enemyController && _enemyController->IsAlive() &&
               BattleLinks::IsBaseAlive() && _isInAttackRange) {
            // Whole ramps since the start: with a ramp of 2 seconds and steps of 10 percent, the
            // factor is 1 for the first 2 seconds, 1.1 up to 4, and 1.2 at 5.
            int k = static_cast<int>(std::floor((Now() - _laserStartTime) / ramp));
            BattleLinks::DamageBase((1 + k * stepPercent / 100) * Damage(), _enemyController.Get());
            if (_enemyController) _enemyController->TryActivateFrostAttack();
            co_await engine::DelayMs(engine::WholeMilliseconds(tick), token);
        }
    } catch (const engine::TaskCanceled&) {
        // Whoever cancelled has already dealt with the flag and the beam. Clearing them here as
        // well could put out a beam that was started since.
        co_return;
    }
    _isLaserActive = false;
    HideBeam();
}

void EnemyAttackComponent::StopLaser() {
    // Makes the call free of effect when no beam burns, so callers need not ask first.
    if (!_isLaserActive) return;
    _isLaserActive = false;
    _laserCancellationTokenSource->Cancel();
    HideBeam();
    ReturnToIdle();
}

// Only the picture of the beam. The damage runs in LaserLoopAsync and goes on even if the layer is
// unknown or the ray meets nothing.
engine::Task<> EnemyAttackComponent::ShowBeamAsync() {
    if (!_enemyController) co_return;
    engine::Node* parent = _projectileSpawnPoint ? _projectileSpawnPoint.Get() : _enemyController->GetNode();
    engine::Vec2 origin = _projectileSpawnPoint ? _projectileSpawnPoint->Position()
                                                : _enemyController->Position() + kDown * kLaserOriginDrop;
    auto base = engine::Physics::World().Layers().Find("Base");
    if (!base) co_return;
    auto hit =
        engine::Physics::World().RayCast(origin, kDown, kLaserRayLength, {engine::LayerMask::Of(*base)});
    if (!hit) co_return;
    engine::Ref<EnemyAttackComponent> self(this);
    // The effect arrives after a wait, and the beam may be off by then. If this show is number 5
    // and HideBeam raises the count to 6, the late effect finds 5 and is stopped at once.
    int show = ++_beamShows;
    // The length follows the distance to the bunker with a tenth added: a hit 3 units below gives
    // a stretch of 3.3.
    BattleLinks::KeptEffect beam = co_await BattleLinks::PlayKeptEffectAsync(
        "VFX_Protoss_Common3_Laser", origin, {1, hit->distance * kLaserBeamStretch}, 0, parent);
    if (!self || show != _beamShows) {
        beam.Stop();
        co_return;
    }
    _laserEffectInstance = beam;
}

void EnemyAttackComponent::HideBeam() {
    // Raised even when no effect is there yet, which makes one that is still loading out of date.
    ++_beamShows;
    _laserEffectInstance.Stop();
}

void EnemyAttackComponent::Cleanup() {
    // Goes first, while the controller and the animator can still be used to put out the beam and
    // return to idle.
    StopLaser();
    OnAttackAnimationTriggered.Clear();
    _isInitialized = false;
    _isEnabled = false;
    _isInAttackRange = false;
    _isAttacking = false;
    // The next life begins its count of punches from the start.
    _punchKingAttackCounter = 0;
}

}  // namespace cb
