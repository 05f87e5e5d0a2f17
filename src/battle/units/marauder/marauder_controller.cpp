// The Marauder's set-up, its burst, its shells and buckshot along the hero's gun, its card hooks,
// ultra energy and the chip's extra bursts.
#include "battle/units/marauder/marauder_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/damage/cooldown_acceleration_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/marauder/explosive_projectile_controller.h"
#include "battle/units/marauder/floating_lightning_controller.h"
#include "battle/units/marauder/marauder_giga_mine_config.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/random.h"
#include "engine/physics/circle_collider.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/numeric.h"
#include "meta/skins/unit_skin_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

// Turns one attack order into a timed coroutine: a volley of shells, then skin shells, earned
// salvos, buckshot and the return to idle. InitializeAsync has to run first, since it copies the
// unit's row, gathers upgrade, horde and chip values and loads the templates whose pools supply
// the shots. Card hooks change member multipliers and counts, and MakeShot and FireSingleBuckshot
// read those afresh for each shot, so a new multiplier counts from the next shot. A stop takes
// hold at the waits: OnForceStop sets a flag, and the burst asks Stopped when it resumes.
REGISTER_COMPONENT(MarauderController, "_firePoint _muzzlePoint _animator");

namespace {

constexpr float kBuckshotTravelSpread = 0.5f;
constexpr int kExtraBurstPauseMs = 1000;
constexpr int kExtraBurstPausePerShotMs = 200;

// An empty ref counts as dead, so callers can pass a ref without testing it first.
bool Alive(const UnitController::EnemyRef& enemy) { return enemy && enemy->IsAlive(); }

// A run-time stand-in for a template the unit's own template does not name.
template <class T>
T* MakeStandIn(const char* name, float radius) {
    // The node is kept inactive because it is only a model for the pool to copy, not a shell in
    // play.
    engine::Node* node = engine::Node::Create(name);
    node->SetActive(false);
    auto* circle = node->AddComponent<engine::CircleCollider>();
    circle->SetRadius(radius);
    circle->SetTrigger(true);
    return node->AddComponent<T>();
}

}  // namespace

// Falls back to Human until InitializeAsync has stored the row, so it may be called at any time.
EUnitRaceType MarauderController::UnitRace() const {
    return _marauderData ? _marauderData->unitRaceType : EUnitRaceType::Human;
}

// ---- Set-up ----

engine::Task<> MarauderController::InitializeAsync(UnitRow unitData, int32_t slotIndex) {
    // A row of another type ends the set-up here, before the base set-up and the templates.
    const MarauderDataSO* row = unitData.As<MarauderDataSO>();
    if (!row) co_return;
    // The unit keeps its own copy, so it does not depend on how long the caller's row lives. It is
    // stored before the base set-up so that UnitRace already answers from the row.
    _marauderData = std::make_shared<MarauderDataSO>(*row);
    co_await InitializeBase(slotIndex);
    co_await InitializeUnitSpecific(unitData);
}

// Meant to run once per unit: the horde and chip shares are added to _explosionRangeMultiplier and
// the counts rather than assigned, so a second run would count them twice.
engine::Task<> MarauderController::InitializeUnitSpecific(UnitRow) {
    if (_marauderData) {
        const MarauderDataSO& row = *_marauderData;
        CalculateBaseDamage(1, 0);
        BaseCooldown = row.cooldown;
        BaseRange = row.range;
        _fanAngle = row.fanAngle;
        _knockbackForce = row.knockBack;
    }
    // The upgrade's radius replaces the row's and does not add to it; with neither present the
    // radius is 1.
    _explosionRadius =
        ReadUpgradeParameter("explosionRadius").value_or(_marauderData ? _marauderData->explosionRadius : 1);
    ApplyHordeCooldownBuff(HordeBuffEffectType::HumanTypeCooldown);
    // The buff is a whole percentage added to the multiplier: 20 turns 1 into 1.2, and a chip's 25
    // afterwards makes 1.45, not 1.5.
    if (std::optional<int32_t> range = HordeBuffValue(HordeBuffEffectType::TurretGorillaDamageRange);
        range && *range > 0)
        _explosionRangeMultiplier += static_cast<float>(*range) / 100;
    ApplyChipEffects();
    _effectManager = Managers::Find<EffectManager>();
    if (_firePoint) _firePoint->SetLocalPosition({0, 0});
    // A template without a muzzle point flashes at the fire point; if both are missing,
    // PlayMuzzleFlash does nothing.
    if (!_muzzlePoint) _muzzlePoint = _firePoint;
    // This also loads _gigaMineConfig, so it stands before the giga mine set-up.
    LoadTemplates();
    InitializeSkinResource();
    InitializeGigaMineSkinSkill();
    co_return;
}

void MarauderController::ApplyChipEffects() {
    if (!GetChipEffectManager()) return;
    if (const float range = ChipEffectTotal(EChipEffectType::MarauderExplosionRangePercent); range > 0)
        _explosionRangeMultiplier += range / 100;
    if (const float count = ChipEffectTotal(EChipEffectType::MarauderFloatingLightningCount); count > 0)
        _floatingLightningCount += engine::SaturatingCast(count);
    // The chip's main total is the number of bursts to count and its sub-effect the number of
    // salvos earned. Both must be positive, otherwise _requiredAttackCount stays 0 and
    // StartBurstFire never counts.
    const float needed = ChipEffectTotal(EChipEffectType::MarauderAttackCountDamageBoost);
    const float extra = ChipSubEffectTotal(EChipEffectType::MarauderAttackCountDamageBoost);
    if (needed > 0 && extra > 0) {
        _requiredAttackCount = engine::SaturatingCast(needed);
        _additionalAttacksOnTrigger = engine::SaturatingCast(extra);
    }
    // The largest level among the equipped skills is used directly as the number of extra shells,
    // so level 3 gives three shells and 0 turns the feature off.
    _skinMultiAttackShots = LargestSkinLevel(SkinSkills(ESkinSkillCategoryType::MultiAttackEveryFourth));
    _skinMultiAttackEnabled = _skinMultiAttackShots > 0;
    _skinMultiAttackCounter = 0;
    if (const float penetration = ChipEffectTotal(EChipEffectType::UnitPenetrationBonus); penetration > 0)
        _shockPenetrationCount += engine::SaturatingCast(penetration);
}

// The skin's projectile path may replace the shell; whatever is still missing is built plainly.
void MarauderController::LoadTemplates() {
    // Returns null for an empty path, so each step below simply leaves its template unset and lets
    // the next fallback try.
    auto templateAt = [](const std::string& path) -> engine::Node* {
        return path.empty() ? nullptr : PrefabLibrary::Load(path);
    };
    // The skin's path goes first and overwrites a shell that is already set. If its node carries
    // no ExplosiveProjectileController, the earlier shell stays.
    auto skins = Managers::Find<UnitSkinManager>();
    if (skins && Managers::Find<ResourceManager>())
        if (std::optional<std::string> path = skins->GetEquippedSkinProjectilePrefabPath(UnitType()))
            if (engine::Node* node = templateAt(*path))
                if (auto* shell = node->GetComponent<ExplosiveProjectileController>()) _shellTemplate = shell;
    if (!_shellTemplate)
        if (engine::Node* node = templateAt(_shellPath))
            _shellTemplate = node->GetComponent<ExplosiveProjectileController>();
    if (!_buckshotTemplate)
        if (engine::Node* node = templateAt(_buckshotPath))
            _buckshotTemplate = node->GetComponent<ExplosiveProjectileController>();
    if (!_lightningTemplate)
        if (engine::Node* node = templateAt(_lightningPath))
            _lightningTemplate = node->GetComponent<FloatingLightningController>();
    if (!_shellTemplate)
        _shellTemplate = MakeStandIn<ExplosiveProjectileController>("ExplosiveProjectile", 0.2f);
    if (!_buckshotTemplate)
        _buckshotTemplate = MakeStandIn<ExplosiveProjectileController>("PenetratingBuckshot", 0.15f);
    if (!_lightningTemplate)
        _lightningTemplate = MakeStandIn<FloatingLightningController>("FloatingLightning", 1);
    if (!_gigaMineConfig) _gigaMineConfig = MarauderGigaMineConfigSO::Load(_gigaMineConfigPath);
}

void MarauderController::InitializeSkinResource() {
    // In Ark mode the skin templates are left unset, so the Active getters answer with the plain
    // ones.
    if (BattleModes::IsOn(GameModeType::Ark)) return;
    auto skins = Managers::Find<UnitSkinManager>();
    if (!skins) return;
    _currentSkinResource = skins->GetEquippedSkinResource(UnitType());
    if (!_currentSkinResource) return;
    // Gives null both when the skin has no such part and when the part names no prefab; the
    // matching skin template then stays empty.
    auto skinNode = [this](ESubObjectType type) -> engine::Node* {
        const SubObjectSkinResource* part = _currentSkinResource->GetSubObjectResource(type);
        return part && !part->_prefab.empty() ? PrefabLibrary::Load(part->_prefab) : nullptr;
    };
    if (engine::Node* node = skinNode(ESubObjectType::MarauderExplosiveProjectile))
        _skinShellTemplate = node->GetComponent<ExplosiveProjectileController>();
    if (engine::Node* node = skinNode(ESubObjectType::MarauderPenetratingBuckshot))
        _skinBuckshotTemplate = node->GetComponent<ExplosiveProjectileController>();
    if (engine::Node* node = skinNode(ESubObjectType::MarauderFloatingLightning))
        _skinLightningTemplate = node->GetComponent<FloatingLightningController>();
}

ExplosiveProjectileController* MarauderController::ActiveShellTemplate() const {
    return _skinShellTemplate ? _skinShellTemplate.Get() : _shellTemplate.Get();
}
FloatingLightningController* MarauderController::ActiveLightningTemplate() const {
    return _skinLightningTemplate ? _skinLightningTemplate.Get() : _lightningTemplate.Get();
}

void MarauderController::SetupComponents() { SetAnimationState("Idle"); }

// Looks the manager up again whenever the stored ref is empty, so a manager that appears after
// set-up, or is replaced, is still found. The result can be null and callers test it.
EffectManager* MarauderController::Effects() {
    if (!_effectManager) _effectManager = Managers::Find<EffectManager>();
    return _effectManager.Get();
}
ObjectPoolManager* MarauderController::Pools() { return Managers::Find<ObjectPoolManager>().Get(); }

// ---- The burst ----

void MarauderController::AttackTarget(BaseEnemyController* target) {
    if (!target || _isFiring) return;
    _lastTarget = EnemyRef(target);
    StartBurstFire(EnemyRef(target)).Forget();
}

// It cannot halt the coroutine directly. The flag makes Stopped true, and the burst leaves at its
// next check after a wait; clearing the pending salvos keeps them from being fired by a later
// burst.
void MarauderController::OnForceStop() {
    _isFiring = false;
    _attackCancelled = true;
    _lastTarget = {};
    _pendingAdditionalAttacks = 0;
}

// IsDestroyed comes first so that a destroyed unit is not asked for anything further.
bool MarauderController::Stopped() const { return IsDestroyed() || !IsAlive() || _attackCancelled; }

UnitController::EnemyRef MarauderController::GetNearestFromList(const std::vector<EnemyRef>& enemies) const {
    const engine::Vec2 here = WorldPosition();
    EnemyRef best;
    float bestDistance = 0;
    for (const EnemyRef& enemy : enemies) {
        if (!Alive(enemy)) continue;
        const float distance = engine::Vec2::Distance(enemy->GetNode()->Position(), here);
        // An empty best takes the first live enemy whatever its distance. The strict comparison
        // lets the earlier one in the list win a tie, and a list with no live enemy returns an
        // empty ref.
        if (!best || distance < bestDistance) {
            best = enemy;
            bestDistance = distance;
        }
    }
    return best;
}

UnitController::EnemyRef MarauderController::NearestInRange() {
    return GetNearestFromList(GetEnemiesInRangeFieldAware(CurrentRange(), CanDetectStealth()));
}

// Every wait may end the burst; whichever way it ends, the unit stops firing.
engine::Task<> MarauderController::StartBurstFire(EnemyRef target) {
    // Lifts the flag of an earlier OnForceStop; without this the new burst would end at its first
    // check.
    _attackCancelled = false;
    _isFiring = true;
    // The guard lives in the coroutine's frame, so every co_return below clears _isFiring. Left
    // set, it would make AttackTarget refuse all later orders.
    struct FiringGuard {
        MarauderController* unit;
        ~FiringGuard() { unit->_isFiring = false; }
    } guard{this};
    // With 3 required, bursts one and two only count; the third resets the counter and earns the
    // salvos, which are fired later in this same burst. Chip bursts from MakeAdditionalAttack pass
    // through here too and count alike.
    if (_requiredAttackCount > 0 && ++_attackCountForBonus >= _requiredAttackCount) {
        _attackCountForBonus = 0;
        _pendingAdditionalAttacks = _additionalAttacksOnTrigger;
    }
    SetAnimationState("Attack");
    // Fixed for the whole burst, so a shock card taken now adds its shells from the next burst on.
    // Two cards of one shell each give 3 shots here.
    const int32_t shots = 1 + _additionalShockCount;
    if (!co_await FireVolleyAsync(target, shots)) co_return;
    // Returns no result: after a stop, the checks behind the later waits still end the burst.
    co_await FireSkinMultiAttackAsync();
    if (!co_await FireAdditionalSalvosAsync(shots)) co_return;
    if (_penetratingBuckshotCount > 0) {
        co_await engine::DelayMs(kBuckshotDelayMs);
        if (Stopped()) co_return;
        FirePenetratingBuckshots();
    }
    co_await engine::DelayMs(kIdleDelayMs);
    if (Stopped()) co_return;
    SetAnimationState("Idle");
    // Comes last, after the final Stopped check, so a stopped burst never sets off extra ones.
    TryTriggerAdditionalAttacks();
}

// The burst's shots at the target, or at the nearest enemy once it has died; false when the
// burst was stopped.
engine::Task<bool> MarauderController::FireVolleyAsync(EnemyRef target, int32_t shots) {
    for (int32_t i = 0; i < shots; ++i) {
        if (!Alive(target)) {
            // Running out of targets breaks the loop but still returns true, so the skin shells,
            // salvos and buckshot go ahead. Only a stop returns false.
            if (!GetDetectionManager()) break;
            target = NearestInRange();
            if (!target) break;
        }
        if (!Alive(target)) continue;
        FireExplosiveProjectile(target.Get());
        TryTriggerGigaMine();
        // No wait follows the last shot. Three shots leave at about 0, 350 and 700 ms, and the
        // next stage starts at once.
        if (i + 1 == shots) break;
        co_await engine::DelayMs(kShotGapMs);
        if (Stopped()) co_return false;
    }
    co_return true;
}

// Every so many bursts the skin fires its extra shells straight ahead.
engine::Task<> MarauderController::FireSkinMultiAttackAsync() {
    // The order of the tests matters: without the skill the counter does not move. With a trigger
    // of 4, bursts one to three return here and the fourth fires and starts over.
    if (!_skinMultiAttackEnabled || _skinMultiAttackShots < 1 ||
        ++_skinMultiAttackCounter < SkinMultiAttackTrigger)
        co_return;
    _skinMultiAttackCounter = 0;
    for (int32_t i = 0; i < _skinMultiAttackShots; ++i) {
        co_await engine::DelayMs(SkinMultiAttackDelayMs);
        if (Stopped()) break;
        // Without a target the damage is reckoned at the zero position, which brings no
        // close-range bonus.
        FireExplosiveProjectile(nullptr);
    }
}

// The salvos that the card's attack count earned: each at an enemy not yet picked this time when
// there is one, with as many shots as a burst; false when the burst was stopped.
engine::Task<bool> MarauderController::FireAdditionalSalvosAsync(int32_t shots) {
    if (_pendingAdditionalAttacks <= 0) co_return true;
    const int32_t steps = _pendingAdditionalAttacks;
    // Emptied before the first wait, so salvos left over when the loop ends early are not carried
    // into the next burst.
    _pendingAdditionalAttacks = 0;
    std::vector<EnemyRef> picked;
    for (int32_t step = 0; step < steps; ++step) {
        if (IsDestroyed() || !IsAlive() || !GetDetectionManager()) break;
        std::optional<EnemyRef> chosen = PickSalvoTarget(picked);
        if (!chosen) break;
        EnemyRef salvoTarget = *chosen;
        if (!Alive(salvoTarget)) continue;
        // Only the enemy chosen at the start of a salvo is remembered. One that takes over below,
        // when the first dies, can still be picked by a later salvo.
        picked.push_back(salvoTarget);
        for (int32_t shot = 0; shot < shots; ++shot) {
            if (!Alive(salvoTarget)) salvoTarget = NearestInRange();
            // With nobody left in range only this salvo ends; the next step waits its gap and
            // searches again.
            if (!salvoTarget) break;
            FireExplosiveProjectile(salvoTarget.Get());
            TryTriggerGigaMine();
            if (shot + 1 == shots) break;
            co_await engine::DelayMs(kSalvoShotGapMs);
            if (Stopped()) co_return false;
        }
        if (step + 1 == steps) break;
        co_await engine::DelayMs(kSalvoStepGapMs);
        if (Stopped()) co_return false;
    }
    co_return true;
}

// The nearest live enemy in range that no salvo has picked yet, else the nearest of all; nothing
// when none is in range.
std::optional<UnitController::EnemyRef> MarauderController::PickSalvoTarget(
    const std::vector<EnemyRef>& picked) {
    std::vector<EnemyRef> inRange = GetEnemiesInRangeFieldAware(CurrentRange(), CanDetectStealth());
    // Dead enemies go before the empty test, so whichever list is used below holds a live enemy
    // and the returned ref is not empty.
    std::erase_if(inRange, [](const EnemyRef& e) { return !Alive(e); });
    if (inRange.empty()) return std::nullopt;
    std::vector<EnemyRef> fresh;
    for (const EnemyRef& enemy : inRange)
        if (std::none_of(picked.begin(), picked.end(),
                         [&](const EnemyRef& p) { return p.Get() == enemy.Get(); }))
            fresh.push_back(enemy);
    // With enemies A and B in range and three salvos, the first two take one each; the third finds
    // no fresh one and goes back to the nearer.
    return GetNearestFromList(fresh.empty() ? inRange : fresh);
}

// Shells fly along the hero's gun; the target decides only where the damage is reckoned.
engine::Vec2 MarauderController::GunDirection() const { return UnitOrZero(GetMarineGunDirection()); }

void MarauderController::FireExplosiveProjectile(BaseEnemyController* target) {
    ObjectPoolManager* pools = Pools();
    if (!_shellTemplate || !pools) return;
    const engine::Vec2 direction = GunDirection();
    // Sound and flash come before the pool is asked, so they play even when it has no shell to
    // give.
    AudioUtils::RequestPlaySFX("BullgomAttack", 1, 1);
    PlayMuzzleFlash(direction);
    ObjectPool<ExplosiveProjectileController>* pool = pools->GetPool(_shellTemplate.Get());
    ExplosiveProjectileController* shell = pool ? pool->Get() : nullptr;
    if (!shell) return;
    // The shell comes from a pool and may still lie where its last flight ended, so it is placed
    // before Initialize starts it.
    shell->GetNode()->SetPosition(_firePoint ? _firePoint->Position() : WorldPosition());
    shell->Initialize(MakeShot(target, direction));
    // Set on every shot, since a reused shell may carry the scale from before ultra energy.
    shell->GetNode()->SetLocalScale(_projectileScaleMultiplier);
}

// A shell's values as the Marauder's cards and chips stand, its damage reckoned at the target.
ExplosiveShot MarauderController::MakeShot(BaseEnemyController* target, engine::Vec2 direction) {
    // A null target gives the zero vector, which CalculateCloseRangeDamageMultiplier reads as no
    // position and answers with 1.
    const engine::Vec2 at = target ? target->GetNode()->Position() : engine::Vec2{};
    const float damage = CalculateCurrentDamage(_directHitDamageMultiplier, 0, at).baseDamage;
    const float explosionDamage = CalculateExplosionDamage(_explosionDamageMultiplier, at);
    ExplosiveShot shot;
    shot.damage = damage;
    shot.explosionDamage = explosionDamage;
    shot.direction = direction;
    shot.speed = _projectileSpeed;
    shot.explosionRadius = _explosionRadius;
    shot.fanAngle = _fanAngle;
    shot.knockbackForce = _knockbackForce;
    shot.unitRace = UnitRace();
    shot.explosionRangeMultiplier = _explosionRangeMultiplier;
    shot.owner = this;
    shot.target = target;
    shot.highEnergy = _hasHighEnergyExplosion;
    shot.delayed = _hasDelayedExplosion;
    shot.additional = _hasAdditionalExplosion;
    shot.vesselSpawn = _hasVesselSpawn;
    shot.hitCountDamageBonus = _hitCountDamageBonus;
    shot.maxHitCountDamage = _maxHitCountDamage;
    shot.directHitDamageMultiplier = _directHitDamageMultiplier;
    shot.explosionDamageMultiplier = _explosionDamageMultiplier;
    shot.isShockShot = true;
    shot.penetrationCount = _shockPenetrationCount;
    shot.explosionPullForce = _explosionPullForce;
    return shot;
}

void MarauderController::PlayMuzzleFlash(engine::Vec2 direction) {
    EffectManager* effects = Effects();
    if (!effects || !_muzzlePoint) return;
    // A gun angle of 90 degrees gives a rotation of 0, so the effect is taken to point up when
    // unrotated. A zero direction has no angle and leaves it unrotated.
    const float angle = direction.LengthSquared() > 0 ? AngleDegrees(direction) - 90 : 0;
    effects->PlayEffectUnawaited(EEffectType::MarauderMuzzleFlash, _muzzlePoint->Position(),
                                 EffectVector3{0, 0, angle}, {});
}

// A fan from -15 to +15 degrees about the gun; a single pellet flies at -15.
std::vector<float> MarauderController::BuckshotFanAngles(int32_t count) const {
    std::vector<float> angles;
    // The spread is split over the gaps between pellets, not the pellets: 4 pellets have 3 gaps of
    // 10 degrees and fly at -15, -5, 5 and 15. The test also keeps a count of 1 from dividing by
    // 0.
    const float step = count >= 2 ? kBuckshotSpreadDegrees / static_cast<float>(count - 1) : 0;
    for (int32_t i = 0; i < count; ++i)
        angles.push_back(step * static_cast<float>(i) - kBuckshotSpreadDegrees / 2);
    return angles;
}

void MarauderController::FirePenetratingBuckshots() {
    if (!_buckshotTemplate || !Pools() || !_firePoint) return;
    const engine::Vec2 d = GunDirection();
    const engine::Vec2 from = _firePoint->Position();
    // All pellets share one damage position. Once the last target is dead it lies one unit ahead
    // of the fire point, which counts as close range.
    const engine::Vec2 damageAt = Alive(_lastTarget) ? _lastTarget->GetNode()->Position() : from + d;
    // Bonus pellets widen the count, not the fan: 3 from cards and 2 earned give 5 pellets over
    // the same 30 degrees.
    for (float angle : BuckshotFanAngles(_penetratingBuckshotCount + _currentBonusBuckshot))
        FireSingleBuckshot(from, RotatedDegrees(d, angle), damageAt);
    // The bonus is spent by one fan and has to be earned again.
    _currentBonusBuckshot = 0;
}

// One straight along the direction; two straight up and down; more spread round the circle.
void MarauderController::FirePenetratingBuckshotsFromPosition(engine::Vec2 firePosition, int32_t shotCount,
                                                              engine::Vec2 baseDirection) {
    if (!_buckshotTemplate || !Pools()) return;
    engine::Vec2 d = UnitOrZero(baseDirection);
    // A zero direction would leave the pellets without a course, so up takes its place.
    if (d.LengthSquared() == 0) d = {0, 1};
    if (shotCount == 1) {
        FireSingleBuckshot(firePosition, d, firePosition);
    } else if (shotCount == 2) {
        FireSingleBuckshot(firePosition, {0, 1}, firePosition);
        FireSingleBuckshot(firePosition, {0, -1}, firePosition);
    } else {
        // Steps of a full circle over the count: 4 shots fly at 0, 90, 180 and 270 degrees from
        // the base. A count of 0 or less skips the loop, so the division is never reached.
        for (int32_t i = 0; i < shotCount; ++i)
            FireSingleBuckshot(
                firePosition,
                RotatedDegrees(d, 360.0f / static_cast<float>(shotCount) * static_cast<float>(i)),
                firePosition);
    }
}

void MarauderController::FireSingleBuckshot(engine::Vec2 from, engine::Vec2 direction,
                                            engine::Vec2 damagePosition) {
    ObjectPoolManager* pools = Pools();
    if (!pools || !_buckshotTemplate) return;
    ObjectPool<ExplosiveProjectileController>* pool = pools->GetPool(_buckshotTemplate.Get());
    ExplosiveProjectileController* pellet = pool ? pool->Get() : nullptr;
    if (!pellet) return;
    pellet->GetNode()->SetPosition(from);
    ExplosiveShot shot;
    // A quarter of a direct hit, then the buckshot cards: a hit of 100 gives 25, and 37.5 with
    // +50%. The close-range bonus is already inside, through the override of
    // CalculateCurrentDamage.
    shot.damage = CalculateCurrentDamage(_directHitDamageMultiplier, 0, damagePosition).baseDamage *
                  kBuckshotDamageShare * _buckshotDamageMultiplier;
    shot.direction = direction;
    shot.speed = _projectileSpeed;
    shot.knockbackForce = _knockbackForce * kHalf;
    shot.unitRace = UnitRace();
    shot.explosionRangeMultiplier = _explosionRangeMultiplier;
    shot.owner = this;
    shot.directHitDamageMultiplier = _buckshotDamageMultiplier;
    shot.penetrationCount = kBuckshotPenetrations;
    shot.isPenetratingBuckshot = true;
    // The random part spreads where the pellets of one fan end. The base of 4 gives 4 to 4.5, and
    // a +50% range card scales the whole sum to 6 to 6.75.
    shot.maxTravelDistance =
        (_baseTravelDistance + engine::Random::Global().Range(0.0f, kBuckshotTravelSpread)) *
        _buckshotRangeMultiplier;
    pellet->Initialize(shot);
    pellet->GetNode()->SetLocalScale(_projectileScaleMultiplier);
}

void MarauderController::OnEnemyAttackedByShock() {
    // With a maximum of 3, the fourth hit before the next fan adds nothing. The default maximum of
    // 0 turns the bonus off.
    if (_maxBuckshotOnKill > 0)
        _currentBonusBuckshot = std::min(_currentBonusBuckshot + 1, _maxBuckshotOnKill);
}

// ---- Damage ----

float MarauderController::CalculateCloseRangeDamageMultiplier(engine::Vec2 targetPosition) const {
    // The exact origin stands for no position, so callers without a target pass a zero vector and
    // get 1.
    if (!_hasCloseRangeDamageBonus || (targetPosition.x == 0 && targetPosition.y == 0)) return 1;
    const float reach = BaseRange * _rangeMultiplier;
    // Distance as a share of the card-scaled range. With range 10, a target at 2.5 and a bonus of
    // 0.4 the result is 1 + 0.4 * 0.75 = 1.3. At or beyond the range, or with no range at all, it
    // is 1.
    const float r = reach > 0 ? engine::Vec2::Distance(WorldPosition(), targetPosition) / reach : 1;
    return 1 + _closeRangeDamageBonusMax * (1 - std::min(r, 1.0f));
}

// This override and the one for explosions fold the close-range factor into the modifier, so
// callers must not multiply it in again.
DamageResult MarauderController::CalculateCurrentDamage(float percentageModifiers, float additionalDamage,
                                                        engine::Vec2 targetPosition) {
    return UnitController::CalculateCurrentDamage(
        percentageModifiers * CalculateCloseRangeDamageMultiplier(targetPosition), additionalDamage,
        targetPosition);
}

float MarauderController::CalculateExplosionDamage(float percentageModifiers, engine::Vec2 targetPosition) {
    return UnitController::CalculateExplosionDamage(
        percentageModifiers * CalculateCloseRangeDamageMultiplier(targetPosition), targetPosition);
}

// ---- Extra bursts, ultra energy, relic ranks ----

FamilyUnitController::AdditionalAttackTiming MarauderController::GetAdditionalAttackTiming() const {
    // The pause grows with the burst, as more shells take longer: 3 extra shells give 1000 + 3 *
    // 200 = 1600 ms.
    return {500, kExtraBurstPauseMs + kExtraBurstPausePerShotMs * _additionalShockCount,
            EAdditionalPause::AfterHit};
}

UnitController::EnemyRef MarauderController::PickAdditionalAttackTarget() {
    if (!GetDetectionManager()) return {};
    std::vector<EnemyRef> inRange = GetEnemiesInRangeFieldAware(CurrentRange(), CanDetectStealth());
    if (inRange.empty()) return {};
    // The size is handed over as the upper bound, so the index relies on the integer Range leaving
    // that bound out. A dead pick yields an empty ref; there is no second draw.
    EnemyRef pick =
        inRange[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(inRange.size())))];
    return Alive(pick) ? pick : EnemyRef{};
}

engine::Task<> MarauderController::MakeAdditionalAttack(EnemyRef target) {
    // Calls StartBurstFire directly, past the _isFiring test in AttackTarget, and does not wait
    // for the burst. _lastTarget is left as it was.
    StartBurstFire(target).Forget();
    co_return;
}

void MarauderController::ActivateUltraEnergyMode() {
    // A refused entry changes nothing, which keeps the range bonus below from being added again.
    if (!EnterUltraEnergyMode()) return;
    _projectileScaleMultiplier = 2;
    // Added, not multiplied: 1.2 becomes 3.2.
    _explosionRangeMultiplier += 2;
}

void MarauderController::InitializeRelicSkills() {
    // Cleared before the base call, because ranks arrive through OnApplyRelicRankEffect; clearing
    // afterwards would wipe any that the base call applies.
    _relicBuckshotEnabled = _relicVulnerableEnabled = _relicMineEnabled = false;
    _relicBuckshotDamagePercent = _relicVulnerableDuration = 0;
    _relicMineCount = 0;
    UnitController::InitializeRelicSkills();
}

void MarauderController::OnApplyRelicRankEffect(const RelicSkillDataData& row) {
    // Ranks other than 0, 5 and 10 change nothing here. Each case sets only its own fields, so the
    // effects of several ranks stand side by side.
    switch (row.rank) {
        case 0:
            _relicBuckshotEnabled = true;
            _relicBuckshotDamagePercent = row.arg1;
            break;
        case 5:
            _relicVulnerableEnabled = true;
            _relicVulnerableDuration = row.arg1;
            break;
        case 10:
            _relicMineEnabled = true;
            // At least one mine, even when the row's value is 0.
            _relicMineCount = std::max(1, engine::SaturatingCast(row.arg1));
            break;
        default:
            break;
    }
}

// ---- Card hooks ----

void MarauderController::ModifyDamageMultiplier(float multiplier) {
    // Cards add up instead of compounding: two of +0.2 give 1.4, not 1.44. The floor of 0.01 keeps
    // large negative cards from making the damage zero or negative.
    _directHitDamageMultiplier = std::max(0.01f, _directHitDamageMultiplier + multiplier);
    _explosionDamageMultiplier = std::max(0.01f, _explosionDamageMultiplier + multiplier);
}
// Direct hits only; explosions keep their multiplier.
void MarauderController::ModifyShockDamageMultiplier(float multiplier) {
    _directHitDamageMultiplier = std::max(0.01f, _directHitDamageMultiplier + multiplier);
}
void MarauderController::EnableHitCountBasedDamage(float perHit, float maximum) {
    // Both values are replaced, so a second card overrides the first.
    _hitCountDamageBonus = perHit;
    _maxHitCountDamage = maximum;
}
void MarauderController::EnableCloseRangeDamageBonus(float percent) {
    _hasCloseRangeDamageBonus = true;
    _closeRangeDamageBonusMax = percent / 100;
}
void MarauderController::ModifyAttackSpeed(float share) {
    // The share shortens the time between attacks, so the factor is divided by what remains: 0.2
    // gives 1 / 0.8 = 1.25. It has to stay below 1, where the divisor reaches 0.
    _cooldownAccelerationFactor =
        std::max(CooldownAccelerationManager::kMinStoredFactor, _cooldownAccelerationFactor / (1 - share));
}
void MarauderController::ModifyCooldown(float share) {
    // The share lengthens the cooldown: 0.25 gives 1 / 1.25 = 0.8, and a negative share speeds the
    // unit up. The stored factor never falls below the minimum.
    _cooldownAccelerationFactor =
        std::max(CooldownAccelerationManager::kMinStoredFactor, _cooldownAccelerationFactor / (1 + share));
}

// The unit's own factor joins the service's total as the other sources do, by its excess over 1,
// within the same bounds.
float MarauderController::GetCooldownAcceleration() {
    const float shared = UnitController::GetCooldownAcceleration();
    // A factor of exactly 1 means no card has touched it, and the shared value passes through
    // without the bounds below.
    if (_cooldownAccelerationFactor == 1) return shared;
    // Only the excess is added: a shared 1.5 and an own 1.25 give 1.75, not 1.875.
    const float total = shared + (_cooldownAccelerationFactor - 1);
    // A sum that is not a usable rate falls back to normal speed, so slowing cards cannot stop the
    // cooldown or reverse it.
    if (!std::isfinite(total) || total <= 0) return 1;
    return std::min(total, CooldownAccelerationManager::MAX_ACCELERATION);
}

}  // namespace cb
