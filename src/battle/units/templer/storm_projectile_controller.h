// The pooled storm of the Stormcaller, in three kinds: the main storm (also the every-fourth burst),
// the phantom that follows it, and the mini storm that springs up at a point. It flies straight,
// strikes the first unhit enemy its path crosses, carries out the options its launcher handed it,
// and re-aims at the nearest unhit enemy near the one it struck until its bounces are spent. The
// Gale launches mini storms of this class too, without an owner.
#pragma once
#include <cstdint>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"

namespace engine {
class TrailRenderer;
}

namespace cb {

class BaseEnemyController;
class DamageCalculationManager;
class EffectManager;
class TemplerController;

// One point of a storm's radiation trail.
struct StormTrailPoint {
    engine::Vec2 position;
    float createTime = 0;
    float duration = 0;
    bool IsExpired(float now) const { return now - createTime > duration; }
};

class StormProjectileController : public PooledObject<StormProjectileController> {
public:
    static constexpr float kHitRadius = 0.5f;
    static constexpr float kMinDirectionLength = 0.01f;
    static constexpr float kMinAimDistance = 0.1f;
    static constexpr float kShareOfSecondaryStorms = 0.25f;
    static constexpr float kTrailDropInterval = 0.2f;
    static constexpr float kTrailHitRadius = 0.5f;
    static constexpr float kParalysisHealthShare = 0.03f;
    static constexpr float kCardSlowDuration = 5;
    static constexpr float kSlowStrength = 0.1f;
    static constexpr float kVisualFadeSeconds = 0.3f;
    static constexpr int kDelayedStormGapMs = 100;

    // Template parts.
    float _maxLifetime = 10;
    engine::Ref<engine::Node> _radiationTrailVisual;
    float _trailTime = 0.18f;
    float _trailWidth = 0.45f;
    engine::Color _trailColor = engine::Color::Rgba8(0xb5, 0x65, 0xff);
    FIELDS(_maxLifetime, _radiationTrailVisual, _trailTime, _trailWidth, _trailColor)

    StormProjectileController() = default;
    StormProjectileController(const StormProjectileController& other);

    // The launcher places the storm, then calls exactly one initialiser and the option setters.
    void Initialize(BaseEnemyController* target, float speed, int32_t bounceCount, float bounceRange,
                    TemplerController* templerController, engine::Node* effect, EUnitRaceType unitRace);
    void InitializeAsPhantom(BaseEnemyController* target, float speed, int32_t bounceCount, float bounceRange,
                             TemplerController* templerController, engine::Node* effect,
                             EUnitRaceType unitRace);
    void InitializeAsMiniStorm(float speed, int32_t bounceCount, float bounceRange,
                               TemplerController* templerController, engine::Node* effect,
                               EUnitRaceType unitRace);
    // A storm without a Templer fights on the field of the unit that raised it (a duel opponent's
    // Gale raises them on the far half); set before the initialiser, which picks the target.
    void SetOwnerlessField(bool isOpponent) { _ownerlessFieldIsOpponent = isOpponent; }
    void EnableParalysisEffect(float durationMultiplier);
    void EnableMiniStormOnParalysis();
    void EnableMaxHealthDamageOnParalysis();
    void SetLightningOnHitChance(float chance);
    void EnableMiniLightningOnHit(int32_t triggerCount);
    void EnableMiniLightningOnDamage(float duration);
    void EnableRadiationTrailOnPath(float duration);
    void EnableKnockbackToAllLightning(float knockbackForce);
    void EnableSlowEffect(float duration);
    void EnableDelayedMiniLightning(float delay, int32_t count);
    void EnableUltraEnergyFirstHit();

    bool IsActive() const { return _isActive && !IsDestroyPending(); }
    engine::Vec2 Direction() const { return _direction; }
    BaseEnemyController* Target() const;
    float ParalysisDurationMultiplier() const { return _paralysisDurationMultiplier; }
    size_t HitCount() const { return _hitEnemies.size(); }
    void DestroyProjectile();

    void OnSpawn() override;
    void OnDespawn() override;

    // One strike on an enemy, in the order the rules give; public for the tests.
    void HitEnemy(BaseEnemyController* enemy);

private:
    void Awake() override;
    void Update() override;

    void CommonInitialize(BaseEnemyController* target, float speed, int32_t bounceCount, float bounceRange,
                          TemplerController* templerController, engine::Node* effect, EUnitRaceType unitRace);
    void ChooseLaunchDirection();
    void PickMiniStormTarget();
    bool OwnerField() const;
    bool _ownerlessFieldIsOpponent = false;
    void CheckCollisions(engine::Vec2 from, engine::Vec2 to);
    void Strike(DamageCalculationManager& calculator, TemplerController* owner,
                const engine::Ref<BaseEnemyController>& held, uint32_t version, engine::Vec2 at);
    void ApplyHitOptions(TemplerController* owner, BaseEnemyController* alive,
                         const engine::Ref<BaseEnemyController>& held, uint32_t version, engine::Vec2 at);
    void BounceToNearbyEnemies(BaseEnemyController* hitEnemy);
    BaseEnemyController* NearestUnhitEnemy(engine::Vec2 centre) const;
    void ApplyParalysis(BaseEnemyController* enemy);
    void ApplySlow(BaseEnemyController* enemy);
    void DropTrailPoint();
    void ResetOptions();
    void ClearTrails();
    void FaceDirection();
    engine::Task<> TriggerRelicMultiHitAsync(engine::Ref<BaseEnemyController> enemy, uint32_t spawnVersion,
                                             engine::Ref<TemplerController> templer, float baseDamage);
    engine::Task<> TriggerDelayedMiniLightning(engine::Ref<BaseEnemyController> enemy, uint32_t spawnVersion,
                                               engine::Ref<TemplerController> templer, int32_t count,
                                               float delay);

    float _spawnTime = 0;
    bool _isActive = true;
    bool _isPhantom = false;
    bool _isMiniStorm = false;
    engine::Ref<BaseEnemyController> _target;
    engine::Vec2 _direction;
    float _currentMoveSpeed = 0;
    int32_t _remainingBounces = 0;
    int32_t _maxBounces = 0;
    float _bounceRange = 0;
    engine::Ref<TemplerController> _templerController;
    engine::Ref<engine::Node> _currentEffect;
    engine::Ref<EffectManager> _effectManager;
    EUnitRaceType _unitRace = EUnitRaceType::Human;
    // Enemies hit in this flight, each with the life it was in.
    std::vector<std::pair<engine::Ref<BaseEnemyController>, uint32_t>> _hitEnemies;
    std::vector<engine::Ref<BaseEnemyController>> _scanBuffer;
    std::vector<engine::Ref<engine::TrailRenderer>> _trailRenderers;
    std::vector<StormTrailPoint> _radiationTrails;
    float _lastTrailTime = 0;
    bool _is360Mode = false;

    bool _paralysisEffectEnabled = false;
    float _paralysisDurationMultiplier = 1;
    bool _miniStormOnParalysisEnabled = false;
    bool _maxHealthDamageOnParalysis = false;
    float _lightningOnHitChance = 0;
    bool _miniLightningOnHitEnabled = false;
    int32_t _miniLightningTriggerCount = 0;
    int32_t _currentMiniLightningCount = 0;
    bool _miniLightningOnDamageEnabled = false;
    float _miniLightningDamageTrackingDuration = 2;
    bool _radiationTrailEnabled = false;
    float _radiationTrailDuration = 2;
    bool _paralyzingEnabled = false;
    float _paralyzingChange = 5;
    bool _applySlowEnabled = false;
    float _chipSlowDuration = 0;
    bool _delayedMiniLightningEnabled = false;
    float _delayedMiniLightningDelay = 0;
    int32_t _delayedMiniLightningCount = 0;
    bool _ultraEnergyFirstHitEnabled = false;
    bool _isFirstHit = true;
};

}  // namespace cb
