// The Shade's stars: the volley after a strike, the ring of ultra energy, the relic's extra stars
// and blast, and the reflective star of its skin skill after every fifteenth enemy struck.
#include <cmath>
#include <limits>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "battle/units/marauder/marauder_controller.h"
#include "battle/units/ninja/ninja_controller.h"
#include "battle/units/ninja/reflective_shuriken_projectile.h"
#include "battle/units/ninja/shuriken_projectile.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/unit_pattern.h"
#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"
#include "engine/app/random.h"
#include "engine/math/angles.h"
#include "engine/scene/node.h"
#include "meta/skins/skin_skill_effect_config_so.h"

namespace cb {

namespace {

// At or below this distance the enemy counts as standing on the launch point, since dividing by
// such a length could give an infinite direction.
constexpr float kDirectionEpsilon = 0.00001f;
constexpr float kFallbackReflectiveDamage = 0.3f;
constexpr float kFallbackReflectiveSpeed = 15;
constexpr float kFallbackReflectiveLifetime = 5;

}  // namespace

// Each volley goes through CreateShurikens on its own, so a second one gets a fresh random turn
// and a fresh check of whether the target still lives.
void NinjaController::ThrowShurikensAfterAttack(engine::Vec2 attackPosition, BaseEnemyController* target) {
    CreateShurikens(attackPosition, kVolleySize, EShurikenType::Normal, target);
    if (engine::Random::Global().Value() <= kSecondVolleyChance + _allShurikenSplitBonus / 100)
        CreateShurikens(attackPosition, kVolleySize, EShurikenType::Normal, target);
}

// Stars start evenly on a circle around the struck enemy, at a random turn, and close in on it.
void NinjaController::CreateShurikens(engine::Vec2 start, int32_t count, EShurikenType type,
                                      BaseEnemyController* target) {
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!_shurikenTemplate || !pools || count < 1) return;
    ObjectPool<ShurikenProjectile>* pool = pools->GetPool(_shurikenTemplate.Get());
    if (!pool) return;
    // The fraction and the percent bonus are brought to one scale: 0.3 with a bonus of 50 gives
    // 0.8, while 0.7 with 50 is cut to 1. Small stars get 0 whatever the bonuses.
    const float split = type == EShurikenType::Normal
                            ? std::clamp(_shurikenSplitChance + _allShurikenSplitBonus / 100, 0.0f, 1.0f)
                            : 0;
    // One turn is drawn for the whole volley, which keeps the spacing even: with two stars and 50
    // degrees drawn, they start at 50 and 230.
    const float firstAngle = engine::Random::Global().Range(0.0f, 360.0f);
    const float step = 360.0f / static_cast<float>(count);
    for (int32_t i = 0; i < count; ++i) try {
            ShurikenProjectile* star = pool->Get();
            if (!star) continue;
            const float angle = engine::RadiansOf(firstAngle + step * static_cast<float>(i));
            const engine::Vec2 around{std::cos(angle), std::sin(angle)};
            const engine::Vec2 spawn = start + around * _shurikenSpawnRadius;
            // Tested anew for each star. If the target is dead or null, the search runs from this
            // star's own spawn point, so stars of one volley may pick different enemies. With no
            // enemy at all the star flies along -around, through the centre of the circle.
            BaseEnemyController* aim = target && target->IsAlive() ? target : GetNearestAliveTarget(spawn);
            if (aim)
                star->LaunchShuriken(spawn, aim, type, split, this);
            else
                star->LaunchShurikenDirectional(spawn, -around, type, split, this, false);
        } catch (const std::exception&) {
            // One star that cannot be thrown leaves the others.
        }
}

// The search is given BaseRange and the caller's point, not the Shade's position, and the result
// is null if there is no detection manager.
BaseEnemyController* NinjaController::GetNearestAliveTarget(engine::Vec2 from) {
    DetectionManager* detection = GetDetectionManager();
    return detection
               ? detection->GetNearestEnemyFromPosition(from, BaseRange, CanDetectStealth(), IsOpponent).Get()
               : nullptr;
}

// The ring needs no target: each star is launched outward along its own fixed angle, 0, 30, 60 and
// so on to 330, with a split chance of 0.
void NinjaController::CreateCircularShurikens(engine::Vec2 centre) {
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!_shurikenTemplate || !pools) return;
    ObjectPool<ShurikenProjectile>* pool = pools->GetPool(_shurikenTemplate.Get());
    if (!pool) return;
    for (int i = 0; i < kRingSize; ++i) try {
            if (ShurikenProjectile* star = pool->Get()) {
                const float angle = engine::RadiansOf(360.0f / kRingSize * static_cast<float>(i));
                star->LaunchShurikenDirectional(centre, {std::cos(angle), std::sin(angle)},
                                                EShurikenType::Small, 0, this, true);
            }
        } catch (const std::exception&) {
            // One star that cannot be thrown leaves the others.
        }
}

void NinjaController::TryFireRelicExtraShuriken(BaseEnemyController* target, engine::Vec2 hitPosition) {
    if (!_hasRelicSkill || _relicExtraShurikenChance <= 0 || _relicExtraShurikenCount < 1) return;
    if (engine::Random::Global().Value() <= _relicExtraShurikenChance * 0.01f)
        CreateShurikens(hitPosition, _relicExtraShurikenCount, EShurikenType::Normal, target);
}

void NinjaController::ApplyRelicShurikenExplosion(engine::Vec2 hitPosition) {
    if (!_relicShurikenExplosionEnabled) return;
    // Worked out once, before the scan, so each enemy in the blast is dealt the same figure. A
    // relic percent of 50 goes in as 0.5.
    const float damage =
        CalculateCurrentDamage(_relicShurikenExplosionDamagePercent * 0.01f, 0, hitPosition).finalDamage;
    std::vector<engine::ColliderId> found;
    const int count = PhysicsQueryUtil::OverlapCircle(hitPosition, RELIC_SHURIKEN_EXPLOSION_RADIUS,
                                                      PhysicsQueryUtil::EnemyLayerMask(), found);
    for (int i = 0; i < count; ++i) {
        BaseEnemyController* enemy = EnemyBodyOf(found[static_cast<size_t>(i)]);
        // Life is tested at each step because an enemy found by the query may have died from an
        // earlier hit in this loop.
        if (enemy && enemy->IsAlive())
            enemy->TakeDamage(damage, UnitRace(), false, EUnitType::Ninja, hitPosition);
    }
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(EEffectType::VFX_Ninja_Explo, hitPosition);
}

// Each enemy counts once per sequence; the count runs on from sequence to sequence.
void NinjaController::OnMainAttackHit(BaseEnemyController* target, engine::Vec2) {
    if (!_hasReflectiveShurikenSkill || !target) return;
    // The life number is part of the key because enemies are reused: one that died and came back
    // at the same address counts as new.
    const std::pair<const BaseEnemyController*, uint32_t> key{target, target->SpawnVersion()};
    if (std::find(_uniqueEnemiesHitThisAttack.begin(), _uniqueEnemiesHitThisAttack.end(), key) !=
        _uniqueEnemiesHitThisAttack.end())
        return;
    _uniqueEnemiesHitThisAttack.push_back(key);
    ++_reflectiveShurikenHitCounter;
    // Subtracting instead of zeroing keeps any surplus. With 14 on the counter, the next new enemy
    // brings it to 15, one star leaves and the count is 0 again.
    while (_reflectiveShurikenHitCounter >= REFLECTIVE_SHURIKEN_HIT_REQUIRED) {
        _reflectiveShurikenHitCounter -= REFLECTIVE_SHURIKEN_HIT_REQUIRED;
        // The star leaves from the Shade itself, not from the hit, so the hit position goes
        // unused.
        LaunchReflectiveShuriken(GetNode()->Position());
    }
}

void NinjaController::LaunchReflectiveShuriken(engine::Vec2 launchPosition) {
    // Must run before the template is tested below. If the template is still null, nothing is
    // thrown, though OnMainAttackHit has already taken the fifteen hits off its counter.
    CacheReflectiveShurikenTemplate();
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!_reflectiveShurikenTemplate || !pools) return;
    engine::Vec2 direction{0, 1};
    if (BaseEnemyController* closest = FindClosestEnemyFromPosition(launchPosition)) {
        const engine::Vec2 toEnemy = closest->Position() - launchPosition;
        const float distance = toEnemy.Length();
        // A zero vector is allowed here because Launch turns it into straight up, the same
        // direction used when no enemy is found.
        direction = distance <= kDirectionEpsilon ? engine::Vec2{} : toEnemy * (1 / distance);
    }
    const SkinSkillEffectConfigSO* tuning = _skinSkillEffectConfig;
    ObjectPool<ReflectiveShurikenProjectile>* pool = pools->GetPool(_reflectiveShurikenTemplate.Get());
    ReflectiveShurikenProjectile* star = pool ? pool->Get() : nullptr;
    if (!star) return;
    star->Launch(launchPosition, direction,
                 tuning ? tuning->ReflectiveShurikenSpeed() : kFallbackReflectiveSpeed,
                 tuning ? tuning->ReflectiveShurikenLifetime() : kFallbackReflectiveLifetime,
                 tuning ? tuning->ReflectiveShurikenDamageMultiplier() : kFallbackReflectiveDamage,
                 _reflectiveShurikenReflections, this);
}

BaseEnemyController* NinjaController::FindClosestEnemyFromPosition(engine::Vec2 position) {
    DetectionManager* detection = GetDetectionManager();
    if (!detection) return nullptr;
    // No range is passed, unlike in GetNearestAliveTarget, so distance alone does not rule an
    // enemy out here.
    detection->GetDetectedEnemiesByFieldNonAlloc(CanDetectStealth(), IsOpponent, &_factionScanBuffer);
    BaseEnemyController* closest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const EnemyRef& ref : _factionScanBuffer) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive()) continue;
        // Squared distances order enemies the same way as true ones and spare the square root. At
        // equal distance the one listed first stays.
        const float d = (enemy->Position() - position).LengthSquared();
        if (d < best) {
            best = d;
            closest = enemy;
        }
    }
    return closest;
}

// Frostbot's blizzards double the strike limit of a sequence whose enemy stands in one.
void NinjaController::CheckAndApplyBlizzardCombo(BaseEnemyController* target) {
    // Cleared first, so that a null target or a side without Frostbot leaves no combo from an
    // earlier sequence.
    _isBlizzardComboActive = false;
    if (!target) return;
    if (auto* drFrost = unit_pattern::PartnerOnSide<DrFrostController>(IsOpponent))
        _isBlizzardComboActive = drFrost->IsEnemyInBlizzardArea(target);
}

// Each strike may call Thor's wrath lightning at the hit.
void NinjaController::HandleWrathLightningOnKill(engine::Vec2 killPosition) {
    // A draw above the chance ends the call: at 25, draws over 25 stop here. Thor is then sought
    // on the Shade's own side, and without him nothing happens.
    if (engine::Random::Global().Range(0.0f, 100.0f) > _wrathLightningOnKillChance) return;
    if (!Managers::Instance()) return;
    if (auto* thor = unit_pattern::PartnerOnSide<ThorController>(IsOpponent))
        thor->CreateWrathLightningAtPosition(killPosition);
}

// The Bruiser of the Shade's side places one floating lightning mine at the point.
void NinjaController::PlaceFloatingMine(engine::Vec2 position) {
    // Without that partner the call does nothing, so a caller need not test for one.
    if (auto* marauder = unit_pattern::PartnerOnSide<MarauderController>(IsOpponent))
        marauder->CreateFloatingLightning(position, 1, {});
}

}  // namespace cb
