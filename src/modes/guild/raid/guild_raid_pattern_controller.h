// A part of a raid boss that shows during one of its patterns (a fist, an axe, the hands): the only
// thing on a raid boss that units can aim at. It never takes damage itself; each hit opens the
// owning boss's gate for that one hit and passes it on, with the place where it landed.
#pragma once
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "modes/guild/raid/guild_boss_controller.h"

namespace engine {
class CircleCollider;
}

namespace cb {

class DetectionManager;

class GuildRaidPatternController : public BaseEnemyController {
public:
    // Authored: the hit circle in the part's own space.
    float _patternColliderRadius = 0.5f;
    engine::Vec2 _patternColliderCenter{};
    FIELDS(_immunityVisualObjects, _shieldVisual, _absorptionEnhancementEffect, _projectileDetectionArea,
           _patternColliderRadius, _patternColliderCenter)

    void ActivateAsPatternTarget(GuildBossController* owner);
    void DeactivateAsPatternTarget();
    bool IsActiveTarget() const { return _isActiveTarget; }
    GuildBossController* OwnerBoss() const;

    bool IsTargetable() const override { return _isActiveTarget; }
    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, engine::Vec2 damageSource) override;
    void TakeMinionDamage(float damage, EUnitRaceType attackerRace, int32_t minionId,
                          engine::Vec2 damageSource) override;
    void Die() override { CurrentHealth = 1; }
    void Cleanup() override;

    // The hit circle's centre in the world, as the boss shows its damage numbers from it.
    engine::Vec2 HitCircleCentre() const;

protected:
    // A part neither walks nor attacks.
    void Update() override {}

private:
    // Whether a hit may pass; when it may, the boss has its origin and an open gate.
    GuildBossController* ReportHitOriginToBoss();
    void EnsurePatternCollider();
    DetectionManager* EnsureDetectionManager();
    void EnsureSpriteRenderers();
    void SetSpriteAlpha(float alpha);

    engine::Ref<GuildBossController> _ownerBoss;
    bool _isActiveTarget = false;
    engine::Ref<engine::CircleCollider> _patternCollider;
    engine::Ref<DetectionManager> _detectionManager;
    std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderers;
    bool _spriteRenderersCached = false;
};

}  // namespace cb
