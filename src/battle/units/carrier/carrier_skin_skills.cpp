// The Carrier's two skin skills counted on its drones' attacks: every n-th attack a V4 drone that
// fires pulses, and every n-th attack two bomber formations crossing the field whose bombs land on
// the densest clusters of enemies.
#include <algorithm>
#include <cmath>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/carrier/bomber_formation_controller.h"
#include "battle/units/carrier/carrier_bombing_formation_config_so.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/carrier/interceptor_controller.h"
#include "core/assets/resource_manager.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/physics/physics.h"
#include "engine/values/numeric.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/skin_skill_effect_config_so.h"
#include "meta/skins/unit_skin_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

// Turns counted drone attacks into two skin effects. The Initialize methods read the equipped
// skill and reset its counter; the Count methods fire the effect when the threshold is reached and
// start again from zero. The V4 effect sends one extra drone, kept with the split drones so that
// the cooldown does not wait for it. The bombing effect flies pooled bombers along two configured
// lanes; a bomb looks for the densest group near its drop point, scatters around it and then
// damages what lies in its radius.
constexpr const char* kRunSound = "CarrierAttack";
// Compared with squared lengths, so 0.0001 stands for a length of 0.01; a shorter vector counts as
// having no direction.
constexpr float kNearZeroSqr = 0.0001f;

// The first equipped skill of the special-attack category whose id the test accepts.
const SkinSkillDataSO* FirstSkill(bool (*accepts)(int)) {
    // Null means that there is no skin manager or no matching skill; both callers then leave their
    // effect switched off.
    auto skins = Managers::Find<SkinManager>();
    if (!skins) return nullptr;
    for (const EquippedSkinSkill& entry : skins->GetEquippedSkillsByCategoryForUnit(
             EUnitType::Carrier, ESkinSkillCategoryType::SpecialAttackOnHit))
        if (entry.skill && accepts(entry.skill->SkillID())) return entry.skill;
    return nullptr;
}

}  // namespace

// ---- choosing the skills ----

void CarrierController::InitializeV4SkinSkill() {
    // The state is cleared before the lookup, so running this again after the skill was taken off
    // disables it, and a new skill starts its count from zero.
    _interceptorV4SkillEnabled = false;
    _interceptorV4AttackCounter = 0;
    const SkinSkillDataSO* skill = FirstSkill(&CarrierController::IsCarrierV4Skill);
    if (!skill) return;
    _interceptorV4SkillEnabled = true;
    // The skill's effect value is the number of attacks per drone. The floor of 1 turns a value of
    // 0 into a drone on every attack.
    _interceptorV4AttackThreshold = std::max(engine::SaturatingCast<int32_t>(skill->GetEffectValue()), 1);
    LoadSkinSkillEffectConfig();
    // Without the config asset the pulse keeps a multiplier of 1.
    _interceptorV4PulseDamage =
        _skinSkillEffectConfig ? _skinSkillEffectConfig->V4PulseDamageMultiplier() : 1;
}

// Here the skill's effect value sets the bombers per side, while the number of attacks between
// runs comes from the config.
void CarrierController::InitializeBombingFormationSkill() {
    _bombingFormationSkillEnabled = false;
    _bombingFormationCounter = 0;
    _bombingFormationPerSide = 0;
    const SkinSkillDataSO* skill = FirstSkill(&CarrierController::IsCarrierBombingSkill);
    if (!skill) return;
    // At least one bomber flies on each side and at most kMaxBombersPerSide, so an effect value of
    // 0 still gives one.
    _bombingFormationPerSide =
        std::clamp(engine::SaturatingCast<int32_t>(skill->GetEffectValue()), 1, kMaxBombersPerSide);
    // Must come before the threshold is read, or kDefaultBombingThreshold would be used although a
    // config exists.
    LoadBombingFormationConfig();
    _bombingFormationThreshold = std::max(
        _bombingFormationConfig ? _bombingFormationConfig->HitThreshold() : kDefaultBombingThreshold, 1);
    // The skill counts as enabled even if the template or the pools are missing below;
    // TriggerBombingFormation tests for them again at each run.
    _bombingFormationSkillEnabled = true;
    LoadTemplates();
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!_bomberTemplate || !pools) return;
    pools->GetPool(_bomberTemplate.Get(), kDronePoolCapacity, kDronePoolMax);
    // Prewarming runs in the background, so the first run has fewer bombers to create at the
    // moment it starts.
    pools->PrewarmPoolAsync(_bomberTemplate, kBomberPrewarm, kDronePoolCapacity, kDronePoolMax).Forget();
    if (auto effects = Managers::Find<EffectManager>())
        effects->PrewarmEffectAsync(EEffectType::InterceptorBombing).Forget();
}

void CarrierController::LoadSkinSkillEffectConfig() {
    // A loaded config is kept. A failed load leaves the field null, so the next call tries again.
    if (_skinSkillEffectConfig) return;
    if (auto resources = Managers::Find<ResourceManager>())
        _skinSkillEffectConfig =
            resources->LoadResource<SkinSkillEffectConfigSO>(SkinSkillEffectConfigSO::kPath, false);
}

void CarrierController::LoadBombingFormationConfig() {
    if (_bombingFormationConfig) return;
    if (auto resources = Managers::Find<ResourceManager>())
        _bombingFormationConfig = resources->LoadResource<CarrierBombingFormationConfigSO>(
            CarrierBombingFormationConfigSO::kPath, false);
}

// ---- counting ----

void CarrierController::CountV4InterceptorAttack() {
    // With a threshold of 5, attacks one to four only raise the counter; the fifth resets it and
    // launches. The reset comes first, so the count is spent even if no drone can be taken.
    if (!_interceptorV4SkillEnabled) return;
    if (++_interceptorV4AttackCounter < _interceptorV4AttackThreshold) return;
    _interceptorV4AttackCounter = 0;
    LaunchV4Interceptor();
}

void CarrierController::CountBombingFormationAttack() {
    if (!_bombingFormationSkillEnabled) return;
    // Works like the V4 counter but keeps its own count, so the two effects can fall on the same
    // attack or on different ones.
    if (++_bombingFormationCounter < _bombingFormationThreshold) return;
    _bombingFormationCounter = 0;
    TriggerBombingFormation();
}

// ---- V4 drone ----

void CarrierController::LaunchV4Interceptor() {
    if (!_interceptorTemplate || !Managers::Find<ObjectPoolManager>()) return;
    std::vector<EnemyRef> targets = GetTargetsInRange();
    // Null when nothing is in range. The drone is launched all the same, unlike in
    // LaunchInterceptor, which refuses a missing target.
    BaseEnemyController* first = GetNearestTarget(targets);
    InterceptorController* drone = TakeDrone();
    if (!drone) return;
    drone->Initialize(this, first, _currentInterceptorAttacks, _additionalProjectiles, _currentDroneSpeed,
                      engine::Random::Global().Range(-kLaunchAngleLimit, kLaunchAngleLimit), UnitRace(),
                      DroneRange(), _currentDroneCooldown, GetPriorityTargetSetting());
    DressDrone(drone);
    drone->MarkAsV4Interceptor(_interceptorV4PulseDamage, _currentInterceptorAttacks);
    // Evolution, splitting and damage stacking follow the same conditions as for a normal drone;
    // the pulse wave upgrades and the starting stage are not set here.
    if (_evolveToStage2After > 0 || _evolveToStage3After > 0)
        drone->SetEvolution(_evolveToStage2After, _evolveToStage3After);
    if (_splitOnKillEnabled) drone->SetSplitOnKill(_splitTargetStage);
    if (_damageStackEnabled) drone->SetDamageStackOnAttack(_damageStackPerAttack);
    // In this list the drone does not delay the main swarm's cooldown, and UpdateUnitSpecific
    // still prunes it.
    _splitInterceptors.emplace_back(drone);
}

// ---- bombing run ----

void CarrierController::TriggerBombingFormation() {
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!pools || !_bomberTemplate || _bombingFormationPerSide < 1) return;
    // Tries the load again in case it failed at initialization. Without a config there are no
    // lanes, so the run is dropped and the next one needs a full count.
    LoadBombingFormationConfig();
    if (!_bombingFormationConfig) return;
    const CarrierBombingFormationConfigSO& config = *_bombingFormationConfig;
    const int n = _bombingFormationPerSide;
    const std::string skin =
        _cachedInterceptorSkinResource ? _cachedInterceptorSkinResource->_stage3Sprite : std::string();
    // Both sides share one set of offsets; each lane's own direction turns it into place.
    const std::vector<engine::Vec2>& offsets = config.GetFormationOffsets(n);
    SpawnFormationSide(config.LeftStart(), config.LeftEnd(), offsets, config.FormationScale(),
                       config.GetWidthFactor(n), skin);
    SpawnFormationSide(config.RightStart(), config.RightEnd(), offsets, config.FormationScale(),
                       config.GetWidthFactor(n), skin);
    AudioUtils::RequestPlaySFX(kRunSound, 1, 1);
}

// An offset (x, y) stands x to the right of the lane and y ahead along it.
void CarrierController::SpawnFormationSide(engine::Vec2 start, engine::Vec2 end,
                                           const std::vector<engine::Vec2>& offsets, float scale,
                                           float widthFactor, const std::string& skinSprite) {
    if (offsets.empty()) return;
    auto pools = Managers::Find<ObjectPoolManager>();
    ObjectPool<BomberFormationController>* pool =
        pools ? pools->GetPool(_bomberTemplate.Get(), kDronePoolCapacity, kDronePoolMax) : nullptr;
    if (!pool) return;
    const engine::Vec2 flight = end - start;
    // Normalizes the flight direction. A lane whose start and end nearly coincide uses straight up
    // instead, which avoids a division by zero.
    const engine::Vec2 d =
        flight.LengthSquared() <= kNearZeroSqr ? engine::Vec2{0, 1} : flight * (1 / flight.Length());
    // The direction turned a quarter clockwise: flying up (0, 1) gives right (1, 0), and flying
    // right (1, 0) gives (0, -1).
    const engine::Vec2 right{d.y, -d.x};
    for (const engine::Vec2& offset : offsets) {
        // The width factor changes the sideways part alone, the scale both. Flying up with offset
        // (2, 3), width factor 0.5 and scale 2, the sum is (1, 3) and the result (2, 6).
        const engine::Vec2 o = (d * offset.y + right * (offset.x * widthFactor)) * scale;
        // The same shift is added to both ends, so the bombers fly parallel paths and the
        // formation keeps its shape.
        SpawnBomber(*pool, start + o, end + o, skinSprite);
    }
}

void CarrierController::SpawnBomber(ObjectPool<BomberFormationController>& pool, engine::Vec2 start,
                                    engine::Vec2 end, const std::string& skinSprite) {
    // If the pool has no bomber to give, this place in the formation stays empty and the others
    // still fly.
    if (BomberFormationController* bomber = pool.Get())
        bomber->Initialize(this, start, end, skinSprite, _bombingFormationConfig);
}

// ---- bombs ----

void CarrierController::ApplyBombingAtDensest(engine::Vec2 nearPos, engine::Vec2 direction,
                                              float searchRadius, float radius, float damageMultiplier) {
    // The target point is chosen first and scattered afterwards, so a bomb can land beside the
    // cluster it was aimed at. Without a config it lands exactly on the chosen point.
    engine::Vec2 impact = FindDensestEnemyPosition(nearPos, direction, searchRadius, radius);
    if (const CarrierBombingFormationConfigSO* config = _bombingFormationConfig.get()) {
        engine::Random& random = engine::Random::Global();
        // This scatter runs along the world's x axis, whatever the flight direction, and adds to
        // the disc scatter below.
        if (config->DropLateralScatter() > 0)
            impact.x += random.Range(-config->DropLateralScatter(), config->DropLateralScatter());
        if (config->DropScatterRadius() > 0) {
            engine::Vec2 disc;
            // Draws points in a square until one lies in the unit circle, which spreads the hits
            // evenly over the disc. (0.9, 0.9) has a squared length of 1.62 and is drawn again;
            // (0.6, 0.6) with 0.72 is kept.
            do {
                disc = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
            } while (disc.LengthSquared() > 1);
            impact = impact + disc * config->DropScatterRadius();
        }
    }
    ApplyBombingExplosion(impact, radius, damageMultiplier);
}

// The candidate with the most others within the cluster radius; a tie goes to the one nearer to
// the drop point, then to the earlier one.
engine::Vec2 CarrierController::FindDensestEnemyPosition(engine::Vec2 nearPos, engine::Vec2 direction,
                                                         float searchRadius, float clusterRadius) {
    // The buffer is a member so that its memory is reused from bomb to bomb; it must be emptied
    // first, or positions from the last search would count.
    _densityBuffer.clear();
    const float forwardLimit = _bombingFormationConfig ? _bombingFormationConfig->ForwardSearchLimit() : 1;
    const bool directed = direction.LengthSquared() > kNearZeroSqr;
    std::vector<engine::ColliderId> found;
    engine::Physics::World().OverlapCircle(nearPos, searchRadius, {_enemyLayerMask}, found);
    // Every candidate is compared with every other below, so this cap also bounds that quadratic
    // work.
    if (found.size() > static_cast<size_t>(kBombingOverlapCapacity)) found.resize(kBombingOverlapCapacity);
    for (engine::ColliderId id : found) {
        BaseEnemyController* enemy = EnemyBodyOf(id);
        if (!enemy || !enemy->IsAlive() || enemy->IsOpponent != IsOpponent) continue;
        // Skips enemies too far ahead along the flight; those behind or to the side pass. With
        // direction (0, 1) and a limit of 1, an enemy at (3, 0.5) from the drop point stays and
        // one at (0, 2) is left out.
        if (directed && direction.Dot(enemy->Position() - nearPos) > forwardLimit) continue;
        // An enemy is entered once for each of its colliders found, so one with two colliders
        // weighs double in the count.
        _densityBuffer.push_back(enemy->Position());
    }
    // With no candidate the bomb falls at the drop point itself.
    if (_densityBuffer.empty()) return nearPos;
    const float clusterSqr = clusterRadius * clusterRadius;
    size_t best = 0;
    // Each candidate counts itself, so a count is at least 1 and the first one always replaces the
    // -1.
    int bestCount = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < _densityBuffer.size(); ++i) {
        const engine::Vec2 p = _densityBuffer[i];
        int count = 0;
        for (const engine::Vec2& q : _densityBuffer)
            if ((q - p).LengthSquared() <= clusterSqr) ++count;
        const float distance = (p - nearPos).LengthSquared();
        // With counts 3, 5, 5 and squared distances 1, 9, 4, the second beats the first by count
        // and the third beats the second by distance. Squared distances give the same order as
        // real ones and need no root.
        if (count > bestCount || (count == bestCount && distance < bestDistance)) {
            best = i;
            bestCount = count;
            bestDistance = distance;
        }
    }
    return _densityBuffer[best];
}

// Each bomb deals the calculated base damage times its multiplier to every enemy collider of the
// Carrier's side within its radius, so an enemy with several colliders there is hit once for each
// while it lives; the effect shows even where it hit nobody.
void CarrierController::ApplyBombingExplosion(engine::Vec2 position, float radius, float damageMultiplier) {
    std::vector<engine::ColliderId> found;
    engine::Physics::World().OverlapCircle(position, radius, {_enemyLayerMask}, found);
    if (found.size() > static_cast<size_t>(kBombingOverlapCapacity)) found.resize(kBombingOverlapCapacity);
    DamageCalculationManager* calculator = GetDamageCalculationManager();
    for (engine::ColliderId id : found) {
        BaseEnemyController* enemy = EnemyBodyOf(id);
        if (!enemy || !enemy->IsAlive() || enemy->IsOpponent != IsOpponent) continue;
        // Used when there is no calculator: the Carrier's BaseDamage times the multiplier, without
        // a critical hit. A BaseDamage of 40 and a multiplier of 1.5 give 60.
        float damage = BaseDamage * damageMultiplier;
        bool critical = false;
        if (calculator) {
            // Calculated inside the loop, so each hit gets its own result and its own critical
            // flag instead of sharing one for the whole bomb.
            const DamageResult result = calculator->CalculateUnitDamage(
                EUnitType::Carrier, _commonDamagePercentageModifier, 0, position, false, IsOpponent, 1);
            damage = result.baseDamage * damageMultiplier;
            critical = result.isCritical;
        }
        enemy->TakeDamage(damage, UnitRace(), critical, EUnitType::Carrier, position);
    }
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::InterceptorBombing, position);
}

}  // namespace cb
