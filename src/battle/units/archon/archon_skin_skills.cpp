// The Archon's skin skills: every fourth attack adds main lasers aimed at the nearest enemies that
// no other of them aims at, and every fifteen new enemies its main lasers meet call up a scissor
// laser where the last of them stood.
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/archon/archon_controller.h"
#include "battle/units/archon/archon_direction.h"
#include "battle/units/archon/scissor_laser_controller.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/values/numeric.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/skin_skill_effect_config_so.h"

namespace cb {

namespace {

// Used when no skin effect config was loaded: a strike the Archon works out at 200 then lands as
// 50.
constexpr float kDefaultScissorDamageMultiplier = 0.25f;
constexpr float kFallbackAngleStep = 15;

// Signed angle that turns `from` onto `to`, in degrees from -180 to 180. Cross and dot both scale
// with the two lengths, so neither vector needs to be normalized: (1, 0) to (0, 2) gives atan2(2,
// 0), which is 90. A zero vector gives atan2(0, 0), which is 0, not an error.
float DegreesBetween(engine::Vec2 from, engine::Vec2 to) {
    return std::atan2(from.Cross(to), from.Dot(to)) * 180 / std::numbers::pi_v<float>;
}

}  // namespace

void ArchonController::InitializeSkinSkills() {
    if (engine::Node* node = PrefabLibrary::Load(_scissorLaserTemplatePath))
        _scissorLaserTemplate =
            engine::Ref<ScissorLaserController>(node->GetComponent<ScissorLaserController>());
    // May stay null; SpawnScissorLaser then falls back to the default multiplier.
    if (auto resources = Managers::Find<ResourceManager>())
        _skinSkillEffectConfig =
            resources->LoadResource<SkinSkillEffectConfigSO>(SkinSkillEffectConfigSO::kPath, false);
    auto skins = Managers::Find<SkinManager>();
    if (!skins) return;
    const auto multi = skins->GetEquippedSkillsByCategoryForUnit(
        EUnitType::Archon, ESkinSkillCategoryType::MultiAttackEveryFourth);
    if (!multi.empty()) {
        _hasMultiAttackSkill = true;
        // Only the first equipped skill of the category counts; the values of several are not
        // added up.
        _multiAttackExtraCount = engine::SaturatingCast<int32_t>(multi.front().skill->GetEffectValue());
    }
    const auto scissor = skins->GetEquippedSkillsByCategoryForUnit(
        EUnitType::Archon, ESkinSkillCategoryType::SpecialAttackOnHit);
    _hasScissorLaserSkill = !scissor.empty();
    _scissorLaserDuration = scissor.empty() ? 0 : scissor.front().skill->GetEffectValue();
    // Hits counted before this call don't carry over into the newly read skill.
    _scissorLaserHitCounter = 0;
}

// Lasers that find no target of their own fan out at +15, -30, +45, -60 ... degrees.
void ArchonController::FireSkinSkillLasers(engine::Vec2 mainDirection) {
    // Doesn't count attacks itself: each call fires the whole extra set, so the caller picks the
    // attack. Zero and negative counts fire nothing.
    if (_multiAttackExtraCount < 1) return;
    const engine::Vec2 start = GetLaserStartPosition();
    std::vector<EnemyRef> available;
    if (GetDetectionManager()) {
        const std::vector<EnemyRef> enemies = GetEnemiesInRangeFieldAware(BaseRange, CanDetectStealth());
        // The enemy the main laser already points at is left out of `available`, so no extra laser
        // is spent on it. Without a detection manager the list stays empty and every extra laser
        // takes a fallback angle.
        const EnemyRef main = FindEnemyInDirection(start, mainDirection, enemies);
        for (const EnemyRef& enemy : enemies)
            if (enemy && enemy->IsAlive() && enemy != main) available.push_back(enemy);
    }
    EnemyLifeSet targeted;
    int fallback = 0;
    for (int32_t i = 0; i < _multiAttackExtraCount; ++i) {
        engine::Vec2 direction;
        float angle = 0;
        if (const EnemyRef target = FindNearestUntargetedEnemy(start, available, targeted)) {
            const engine::Vec2 toward = target->Position() - start;
            // An enemy almost on top of the start point gives no usable direction, and normalizing
            // so short a vector would divide by nearly zero.
            direction = toward.Length() > kShortestDirection ? toward.Normalized() : engine::Vec2{};
            targeted.Insert(target.Get());
            angle = DegreesBetween(mainDirection, direction);
        } else {
            ++fallback;
            // `fallback` counts only the lasers without a target, so the fan starts at its first
            // step whatever `i` is: with four extra lasers and two enemies, the third goes to +15
            // and the fourth to -30.
            angle = static_cast<float>(fallback) * kFallbackAngleStep * (fallback % 2 == 1 ? 1.0f : -1.0f);
            direction = mainDirection.Rotated(angle * std::numbers::pi_v<float> / 180);
        }
        SimulateLaserAsyncWithAngle(start, direction, LaserType::Main, angle).Forget();
    }
}

// At most one scissor laser a call; the rest of the count waits for the next.
void ArchonController::OnMainLaserHit(int32_t uniqueHitCount, engine::Vec2 hitPosition) {
    if (uniqueHitCount <= 0 || !_hasScissorLaserSkill) return;
    _lastHitPosition = hitPosition;
    _scissorLaserHitCounter += uniqueHitCount;
    if (_scissorLaserHitCounter < _scissorLaserHitRequired) return;
    // Subtracts rather than resets, so surplus hits count toward the next laser: with 15 required,
    // 13 held and 4 new make 17, which spawns one and leaves 2.
    _scissorLaserHitCounter -= _scissorLaserHitRequired;
    SpawnScissorLaser(hitPosition);
}

// The hits are already off the count when this runs, so a missing template, manager, pool or
// pooled laser gives no laser and no refund.
void ArchonController::SpawnScissorLaser(engine::Vec2 position) {
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!_scissorLaserTemplate || !pools) return;
    ObjectPool<ScissorLaserController>* pool = pools->GetPool(_scissorLaserTemplate.Get());
    if (!pool) return;
    if (ScissorLaserController* laser = pool->Get())
        laser->Initialize(position, _scissorLaserDuration, _damageInterval,
                          _skinSkillEffectConfig ? _skinSkillEffectConfig->ScissorLaserDamageMultiplier()
                                                 : kDefaultScissorDamageMultiplier,
                          this);
}

}  // namespace cb
