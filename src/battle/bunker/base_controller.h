// The player's bunker in one battle: the base that the enemies attack. It folds the player's
// bunker progression into its maximum health, runs every enemy hit through one pipeline (reflect
// shield, dodge, immunity thresholds, absorbing charges, damage reduction), heals, fires the bunker
// waves, and reports its destruction to the battle's bunker owner. Its skills and skin skills are
// the two sibling components on the same node.
//
// A hit may re-enter: a counter-attack or a reflected hit can kill the attacker, whose death heals
// the bunker through EnemyDied while the hit is still being taken, and the destruction callback may
// heal the bunker or end the battle. Each step therefore reads the health afresh.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "battle/flow/effects/kept_effect.h"
#include "core/events/event_payloads.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
class SpriteRenderer;
class Collider;
}  // namespace engine

namespace cb {

struct BaseDataSO;
class BaseEnemyController;
class BunkerSkillController;
class BunkerSkinSkillController;

class BaseController : public engine::Component {
public:
    static constexpr float kDefaultDetectionRange = 15;
    static constexpr float kArkMaxHealth = 1000;
    static constexpr float kBossRunHealthBonus = 3000;  // punch king and guild raid
    static constexpr float kTutorialRescueHealth = 1500;
    static constexpr int32_t kTutorialSafeStageId = 2002;
    static constexpr float kHealFlashSeconds = 0.15f;
    static constexpr float kHealEffectSeconds = 2;
    static constexpr std::string_view kDodgeTextKey = "bunker_immune";
    static constexpr std::string_view kTutorialTextKey = "tutorial_extra";
    static constexpr std::string_view kTutorialAnalyticsEvent = "tutorial_63";
    static constexpr std::string_view kDissolveSound = "BunkerDissolve";
    static constexpr std::string_view kBaseLayer = "Base";

    // The health and damage-reduction breakdown of the stats popup.
    struct BunkerStatsData {
        float baseHealth = 0;
        float baseDamageReduction = 0;
        float upgradeHealth = 0;
        float upgradeDamageReduction = 0;
        float skillHealth = 0;
        float skillDamageReduction = 0;
        float chipHealth = 0;
        float chipDamageReduction = 0;
        float skinHealth = 0;
        float totalHealth = 0;
        float totalDamageReduction = 0;
    };

    engine::Task<> InitializeAsync(const BaseDataSO* data);
    void Initialize(const BaseDataSO* data);
    void TakeDamage(float damage, BaseEnemyController* attacker = nullptr);
    void Heal(float amount);
    void ResetHealth();
    void DestroyBase();
    bool ApplyFreeze(float duration);
    void UpdateVisualStateFor360Mode();
    BunkerStatsData GetDetailedStats() const;
    static void AddProgressionShares(BunkerStatsData& stats);
    void ApplyModuleImmunity(int32_t charges);
    bool ApplyMinionDamageReductionBuff(float percent, float duration);
    float GetMinionDamageReductionMultiplier();
    void OnEnemyContact(BaseEnemyController* enemy);
    // Tints the bunker green for a moment and shows the heal effect.
    void PlayHealFlash();

    // Bunker waves.
    void TriggerBunkerWaves(int32_t waveCount);
    void CheckAndTriggerBunkerWavesOnHealthLoss();
    void CheckAndTriggerBunkerWaves() { TriggerBunkerWaves(1); }

    float MaxHealth();
    float HealthRatio();
    float GetHealthPercentage() { return HealthRatio(); }
    bool IsAlive() const { return CurrentHealth > 0; }
    engine::Vec2 Position() const;
    float DetectionRange() const;
    bool IsFrozen() const { return _isFrozen; }
    bool IsInitialized() const { return _isInitialized; }
    const BaseDataSO* BaseData() const { return _baseData; }
    float CurrentShield() const { return _currentShield; }
    void SetCurrentShield(float value) { _currentShield = value; }
    float MaxShield() const { return _maxShield; }
    void SetMaxShield(float value) { _maxShield = value; }
    BunkerSkillController* SkillController() const;
    BunkerSkinSkillController* SkinSkillController() const;

    float CurrentHealth = 0;
    // Raised once per destruction; the bunker owner turns it into the game over.
    engine::Signal<BaseController*> OnBaseDestroyed;

    // Set on the bunker's template.
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    std::string _healEffectPrefab;  // a template path ("Prefabs/...")
    engine::Ref<engine::Collider> _baseCollider;
    std::string _damageEffectPrefab;
    int32_t _defaultBaseDataId = 0;  // a bunker placed directly in a scene sets itself up with this row
    FIELDS(_spriteRenderer, _healEffectPrefab, _baseCollider, _damageEffectPrefab, _defaultBaseDataId)

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The damage pipeline's steps; each true step absorbs the hit.
    bool AbsorbByReflectShield(BaseEnemyController* attacker);
    bool TryDodge(BaseEnemyController* attacker);
    void CheckImmunityThresholds(float ratioBeforeHit);
    bool AbsorbByModuleImmunity();
    void DispatchAbsorbed();
    float ApplyDamageReduction(float damage);
    float ComputeMaxHealth();
    void FillReflectShield();
    void HandleEnemyDied(const EnemyEventData& data);
    void DispatchDamaged(float damage);
    void DispatchHealed(float amount);
    void PlayDestructionDissolve();
    engine::Task<> ShowTutorialExtraMessageAsync();
    engine::Task<> HealFlashAsync();
    engine::Task<> StartFreezeEffectAsync();
    void StopFreezeEffect();
    engine::Task<> RunWaveAsync(float delay);
    engine::Task<> StrikeAsync(engine::Ref<BaseEnemyController> enemy, uint32_t spawnVersion, float delay);

    const BaseDataSO* _baseData = nullptr;
    bool _isInitialized = false;
    float _currentShield = 0;
    float _maxShield = 0;
    std::map<float, bool> _immunityThresholdsTriggered;
    bool _isImmune = false;
    float _immunityEndTime = 0;
    int32_t _reflectShieldCharges = 0;
    bool _hasReflectShieldInitialized = false;
    float _lastHealthPercentageCheckpoint = 100;
    int32_t _moduleImmunityCharges = 0;
    int64_t _maxHealthCachedFrame = -1;
    float _cachedMaxHealth = 0;
    bool _isFrozen = false;
    float _frozenTimer = 0;
    uint32_t _freezeRequest = 0;  // tells a late freeze effect from the freeze it was started for
    KeptEffect _frostEffectInstance;
    float _minionDamageReductionPercent = 0;
    float _minionDamageReductionEndTime = 0;
    bool _isTutorialMessageOpen = false;
    BaseEventData _baseEventData;
    BaseDamageEventData _baseDamageEventData;
    BaseHealEventData _baseHealEventData;
    engine::Ref<BunkerSkillController> _bunkerSkillController;
    engine::Ref<BunkerSkinSkillController> _bunkerSkinSkillController;
};

}  // namespace cb
