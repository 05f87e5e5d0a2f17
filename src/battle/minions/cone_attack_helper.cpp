/*
 * Strikes what stands in a cone: a range query gives the candidates, a distance and angle test
 * narrows them, and damage with an optional ignite goes to those left. The query fills one static
 * list that each further query overwrites, so a caller that deals damage while walking it must
 * copy it first. The effect runs beside the strike as a forgotten task, so neither a slow nor a
 * missing effect holds back the damage.
 */
#include "battle/minions/cone_attack_helper.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_instance.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_skill_context.h"
#include "core/managers/managers.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"

namespace cb {

namespace {

// Below this product of lengths the angle counts as 0, so a zero forward vector turns the cone
// into a full circle.
constexpr float kMinAngleDenominator = 1e-15f;

// One list serves all queries and keeps its capacity between them; 16 is a starting reserve, not a
// limit.
std::vector<BaseEnemyController*>& EnemiesInCone() {
    static std::vector<BaseEnemyController*> enemies = [] {
        std::vector<BaseEnemyController*> list;
        list.reserve(16);
        return list;
    }();
    return enemies;
}

// Opens each emitter to the cone: a point emitter sprays within the cone, a circle emitter over the
// arc; boxes and lines keep their look.
void OpenEmittersToCone(const EffectInstance& effect, float coneAngle) {
    for (const auto& ref : effect.ParticleSystems()) {
        engine::ParticleEmitter* emitter = ref.Get();
        if (!emitter) continue;
        // The settings are copied and the copy handed over, so the object the emitter holds now is
        // not edited in place.
        auto shaped = std::make_shared<engine::ParticleEffect>(emitter->Effect());
        // A point emitter stops at 180 degrees and a circle at 360: a cone of 240 gives spreads of
        // 180 and 240.
        if (shaped->shape == engine::EmitterShape::Point)
            shaped->spread = 2 * std::clamp(coneAngle / 2, 0.0f, 90.0f);
        else if (shaped->shape == engine::EmitterShape::Circle)
            shaped->spread = std::clamp(coneAngle, 0.0f, 360.0f);
        else
            continue;
        emitter->SetEffect(std::move(shaped));
    }
}

engine::Task<> PlayConeVfxAsync(EEffectType effectType, engine::Vec2 origin, float rotation, float scale,
                                float coneAngle) {
    auto effects = Managers::Find<EffectManager>();
    if (!effects) co_return;
    try {
        EffectManager::EffectRef effect = co_await effects->PlayEffectWithRotationAndScaleAsync(
            effectType, origin, {0, 0, rotation}, {scale, scale, 1}, {});
        // The reference is resolved after the wait, since the effect may be gone or may not have
        // started.
        if (EffectInstance* instance = effect.Get()) OpenEmittersToCone(*instance, coneAngle);
    } catch (const std::exception&) {
        // A cone that cannot show still strikes.
    }
}

}  // namespace

// Keeps living enemies within the radius and within half the cone angle on either side of forward.
// With forward (1, 0), an enemy at (2, 1) lies 26.6 degrees off: a cone of 60 keeps it, one of 50
// does not. Forward need not be a unit vector.
const std::vector<BaseEnemyController*>& ConeAttackHelper::GetEnemiesInCone(engine::Vec2 origin,
                                                                            engine::Vec2 forward,
                                                                            float coneAngle, float radius,
                                                                            bool canDetectStealth) {
    std::vector<BaseEnemyController*>& result = EnemiesInCone();
    // Cleared before the manager is looked up, so a missing manager gives an empty list and not
    // the enemies of the last query.
    result.clear();
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return result;
    const float forwardLength = forward.Length();
    for (const auto& ref : detection->GetEnemiesInRangeFromPosition(origin, radius, canDetectStealth)) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive()) continue;
        const engine::Vec2 toEnemy = enemy->GetNode()->Position() - origin;
        const float d = toEnemy.Length();
        if (d > radius) continue;
        // An enemy almost on the origin has no meaningful direction and counts as inside whatever
        // the angle.
        if (d > kInsideDistance) {
            const float denominator = forwardLength * d;
            // Rounding can push the cosine just past 1 or -1, where acos gives NaN; the comparison
            // below would then be false and let in even an enemy straight behind.
            const float angle = denominator < kMinAngleDenominator
                                    ? 0
                                    : std::acos(std::clamp(forward.Dot(toEnemy) / denominator, -1.0f, 1.0f)) *
                                          minion_math::kDegreesPerRadian;
            if (angle > coneAngle / 2) continue;
        }
        result.push_back(enemy);
    }
    return result;
}

int ConeAttackHelper::ApplyConeAttack(MinionSkillContext* context, engine::Vec2 targetPosition,
                                      float coneAngle, float radius, float damage, EEffectType effectType,
                                      bool applyIgnite, float igniteDuration,
                                      std::optional<engine::Vec2> attackPointOverride) {
    engine::Node* self = context ? context->Transform() : nullptr;
    if (!self) return 0;
    // The override moves the whole cone: range, direction and the position passed with the damage
    // all start from it.
    const engine::Vec2 origin = attackPointOverride.value_or(self->Position());
    const engine::Vec2 direction = minion_math::UnitOrZero(targetPosition - origin);
    if (effectType != EEffectType::None)
        PlayConeVfxWithScale(origin, direction, radius, coneAngle, effectType);
    // Copied: an ignite may start effects that query cones again.
    const std::vector<BaseEnemyController*> enemies =
        GetEnemiesInCone(origin, direction, coneAngle, radius, false);
    int hits = 0;
    for (BaseEnemyController* enemy : enemies) {
        // Checked again here because damage dealt earlier in the loop may have changed a later
        // enemy.
        if (!enemy->IsAlive() || enemy->IsStealthed()) continue;
        enemy->TakeMinionDamage(damage, context->RaceType(), context->MinionId(), origin);
        ++hits;
        if (applyIgnite && igniteDuration > 0) ApplyIgniteDebuff(enemy, damage, igniteDuration);
    }
    return hits;
}

// The life check matters after a strike: an enemy killed by the hit is counted but not ignited.
void ConeAttackHelper::ApplyIgniteDebuff(BaseEnemyController* enemy, float sourceDamage, float duration) {
    if (!enemy || !enemy->IsAlive()) return;
    enemy->ApplyDebuff(EDebuffType::Ignite, 1, 1, sourceDamage, {}, duration, 1);
}

void ConeAttackHelper::PlayConeVfxWithScale(engine::Vec2 origin, engine::Vec2 direction, float radius,
                                            float coneAngle, EEffectType effectType) {
    if (effectType == EEffectType::None || !Managers::Find<EffectManager>()) return;
    // The angle is offset by 90 degrees, so a direction of (0, 1) gives rotation 0 and (1, 0)
    // gives -90.
    const float rotation = direction.LengthSquared() < minion_math::kZeroVectorSqr
                               ? 0
                               : minion_math::AngleDegrees(direction) - 90;
    // The effect is scaled against a base radius of 3, so a strike of radius 6 plays it at scale
    // 2.
    PlayConeVfxAsync(effectType, origin, rotation, radius / kConeEffectBaseRadius, coneAngle).Forget();
}

}  // namespace cb
