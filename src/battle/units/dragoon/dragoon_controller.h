// The Dragoon: after a short cast it locks one bowed beam on the best enemy and ticks it for the
// attack's duration, swinging to the next enemy whenever its target dies. Every tick is also when
// its refraction beams, its card effects and the beams of its auxiliary card, chips, relic and skin
// skills act. All of its beams come from two per-unit queues of line objects and connect effects.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "battle/units/dragoon/dragoon_beam.h"
#include "battle/units/enemy_life_set.h"
#include "battle/units/unit_controller.h"
#include "battle/units/unit_data_so.h"
#include "engine/object/fresh.h"
#include "engine/physics/physics_layers.h"
#include "engine/tasks/cancel.h"
#include "services/audio/audio_manager.h"

namespace engine {
class Animator;
}

namespace cb {

struct DragoonPenetratingLaserConfigSO;
class PenetratingLaserController;

class DragoonController : public UnitController {
public:
    static constexpr int INITIAL_POOL_SIZE = 5;

    // Template parts: the unit's start point, animation and the templates its beams are made of
    // (object templates by path; the beam line is replaced by the equipped skin's).
    engine::Ref<engine::Node> _laserStartPoint;
    engine::Ref<engine::Animator> _animator;
    std::string _laserLineTemplatePath;
    std::string _connectEffectTemplatePath;
    std::string _startEffectTemplatePath;
    std::string _explosionEffectTemplatePath;
    std::string _penetratingLaserConfigPath;
    FIELDS(_laserStartPoint, _animator, _laserLineTemplatePath, _connectEffectTemplatePath,
           _startEffectTemplatePath, _explosionEffectTemplatePath, _penetratingLaserConfigPath)

    // Identity.
    EUnitType UnitType() const override { return EUnitType::Dragoon; }
    EAttackType AttackType() const override { return EAttackType::Lightning; }
    EUnitRaceType UnitRace() const override;
    bool CanDetectStealth() const override { return true; }
    ERelicSkillType RelicSkillType() const override { return ERelicSkillType::DragoonLaserBind; }
    bool CanAttack() const override;

    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    void ReduceCooldown(float seconds) override;
    void AccelerateCooldown(float accelerationPercent) override;
    void ActivateUltraEnergyMode() override;

    // Read-only state.
    const DragoonDataSO* DragoonData() const { return _dragoonData.get(); }
    bool IsLightningActive() const { return _isLightningActive; }
    int32_t CurrentMaxChains() const { return _maxChains; }
    int32_t CurrentBranchLimit() const { return _branchLimit; }
    float CurrentChainRange() const { return _chainRange; }
    float ChainDelay() const { return _chainDelay; }
    float LineDuration() const { return _lineDuration; }
    float NextFireTime() const { return _nextFireTime; }
    BaseEnemyController* CurrentTarget() const { return _currentTarget.Get(); }

    // Card hooks.
    void IncreaseLaserDuration(float percent);
    void DecreaseLaserCooldown(float percent);
    void DecreaseLaserInterval(float percent);
    void EnableSameTargetDamageStack(float percent);
    void EnableTargetSwitchDamageStack(float value);
    void IncreaseRefractionCount(int32_t count);
    void EnableAuxiliaryLaser(int32_t count);
    void EnableStatsBoostOnAttack(int32_t maxStacks);
    void EnableStatsBoostOnKill(int32_t maxStacks);
    void EnableExplosionOnDamage(float value);
    void EnableMiniBlizzardOnTarget(float value);
    void IncreaseLaserDamage(float percent);
    void EnableVulnerabilityOnHit(float durationMultiplier);
    void EnableRefractionPull(float force);
    void EnableRefractionExplosion(float rangeMultiplier);
    void EnableMiniLightningOnMainHit(float chancePercent);

    // Refraction beams that other units add from a fixed point (Thor while it charges).
    void CreateSingleRefractionLaserFromPosition(engine::Vec2 start, BaseEnemyController* to,
                                                 BaseEnemyController* from);
    void RemoveRefractionLasersByStartPos(engine::Vec2 start);
    int32_t GetRefractionLaserCountByStartPos(engine::Vec2 start) const;
    void UpdateRefractionLaserTarget(engine::Vec2 start, BaseEnemyController* newTarget);
    void ClearAllRefractionLasers() { ClearRefractionLasers(); }
    size_t RefractionLaserCount() const { return _refractionLasers.size(); }

    // The penetrating laser's hit (called by the laser).
    void ApplyPenetratingLaserDamage(BaseEnemyController* enemy, float damageFactor);

    // Target choice; also what the chip extra attacks aim at.
    EnemyRef FindBestTarget();
    // One chip extra attack: a whole attack on the best target; false when there is none.
    bool PerformChipExtraAttack();
    static float CalculateOptimalWaveDirection(engine::Vec2 from, engine::Vec2 to);

protected:
    void OnForceStop() override;
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override {}
    void AttackTarget(BaseEnemyController* target) override;
    bool CanAttackNow() override;
    void ExecuteAttack(BaseEnemyController* target) override;
    void InitializeRelicSkills() override;
    void OnApplyRelicRankEffect(const RelicSkillDataData& data) override;
    void SetupComponents() override;

private:
    friend class DragoonTestAccess;

    using LineRef = engine::Ref<engine::LineRenderer>;
    using NodeRef = engine::Ref<engine::Node>;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The attack.
    engine::Task<> StartChainLightning(EnemyRef firstTarget);
    engine::Task<> RunActivePhase(engine::CancelToken token);
    // Every beam of the attack, made at its start and cleared however it ends.
    void CreateAllBeams();
    void ClearAllBeams();
    // One hit of every beam, the main one on `target`.
    void HitWithAllBeams(BaseEnemyController* target);
    // The wait after a hit: how much game time passed, and the enemy the main beam moves to when its
    // target died meanwhile (the wait ends there).
    struct Interval {
        float elapsed = 0;
        EnemyRef moveTo;
    };
    engine::Task<Interval> WatchIntervalAsync(engine::CancelToken token);
    void CloseAttack(uint64_t generation, bool cancelled);
    void ApplyDamageToTarget(BaseEnemyController* target);
    void ApplyCooldownAfterChainLightning();
    bool IsValid(const EnemyRef& enemy) const;
    engine::Vec2 StartPosition() const;

    // The main beam.
    void CreateSingleLaser();
    engine::Task<> MoveLaserToTarget(EnemyRef target);
    engine::Tween* SwingMainBeam(const EnemyRef& target, engine::Vec2 from);
    engine::Tween* SlideConnectEffect(const EnemyRef& target);
    void CreateConnectEffectAtTarget(engine::Vec2 position);
    void UpdateCurrentLaser();
    void ClearCurrentLaser();

    // Sounds, animation, one-shot effects.
    void PlayAttackStartSound();
    engine::Task<> StartAttackLoopSoundTimer(engine::CancelToken token);
    void StopAttackLoopSound();
    void SetAnimationState(std::string_view trigger);
    void SpawnEffect(engine::Node* effectTemplate, engine::Vec2 position, engine::Node* parent,
                     float lifetime);

    // Pools and drawing.
    void FillPools();
    engine::Node* GetFromLineRendererPool();
    void ReturnToLineRendererPool(engine::LineRenderer* line);
    engine::Node* GetFromConnectEffectPool();
    void ReturnToConnectEffectPool(engine::Node* effect);
    void UpdateLineRenderer(engine::LineRenderer* line, engine::Vec2 from, engine::Vec2 to,
                            float signedWave) const;
    LineRef TakeLine();
    NodeRef TakeConnectEffect(engine::Vec2 position);
    static float RandomWaveSign();
    static void SafeKillSequence(engine::Ref<engine::Tween>& tween);
    static bool IsTweenRunning(const engine::Ref<engine::Tween>& tween);

    // The swing shared by the extra beams, which are found again by kind and place at every step
    // (their lists may change while a swing runs).
    enum class BeamKind { Auxiliary, ChipAuxiliary, Relic, SkillExtra };
    DragoonBeam* BeamAt(BeamKind kind, size_t index);
    engine::Task<> SwingBeamAsync(BeamKind kind, size_t index, EnemyRef target);
    void SlideConnectEffect(DragoonBeam& beam, const EnemyRef& target);
    void PlaceConnectEffect(DragoonBeam& beam, engine::Vec2 position);
    std::optional<DragoonBeam> MakeHiddenBeam();
    void HideBeam(DragoonBeam& beam, bool keepEffect);

    // Refraction beams.
    void CreateRefractionLasers(BaseEnemyController* mainTarget);
    const std::vector<EnemyRef>& FindRefractionTargets(BaseEnemyController* mainTarget);
    std::vector<EnemyRef> FindRefractionTargetsFromTarget(BaseEnemyController* source);
    void CreateSingleRefractionLaser(BaseEnemyController* from, BaseEnemyController* to);
    void UpdateRefractionLasers();
    void UpdateSingleRefractionLaser(size_t index);
    void RemoveRefractionLaser(size_t index);
    void ClearRefractionLasers();
    void ApplyRefractionDamageToAllTargets();
    void ApplyRefractionCardEffects(BaseEnemyController* target);
    engine::Task<> TriggerRefractionExplosion(engine::Vec2 position);
    void TryCreateRefractionOnSlow(BaseEnemyController* enemy);

    // Card effects on hits.
    void ApplyCardEffects(BaseEnemyController* enemy);
    void TriggerExplosion(engine::Vec2 position);
    void TriggerMiniBlizzard(engine::Vec2 position, BaseEnemyController* enemy);
    void TriggerMiniLightning(engine::Vec2 position);
    void TryApplyMaxHealthReductionOnParalysis(BaseEnemyController* enemy);
    void RecordKillForStatsBoost(BaseEnemyController* enemy);
    void ApplyKillStatsBoostToCurrentAttack();
    void CleanupDeadTargetsFromTracking();
    float BeamModifier() const;

    // The auxiliary beam and the chip beams.
    void CreateAuxiliaryLaser();
    EnemyRef FindAuxiliaryTarget(BaseEnemyController* mainTarget);
    void ProcessAuxiliaryLaserImmediate(BaseEnemyController* mainTarget);
    void ApplyAuxiliaryDamageToTarget(BaseEnemyController* target);
    void UpdateAuxiliaryLaser();
    void ClearAuxiliaryLaser();
    void MoveAuxiliaryLaserToTargetAsync(EnemyRef target);
    void TryCreateChipAuxiliaryLasers();
    void CreateSingleChipAuxiliaryLaser();
    EnemyRef FindChipAuxiliaryTarget(BaseEnemyController* mainTarget, size_t index);
    void ProcessChipAuxiliaryLasersImmediate(BaseEnemyController* mainTarget);
    void ApplyChipAuxiliaryDamageToTarget(BaseEnemyController* target);
    void UpdateChipAuxiliaryLasers();
    void ClearChipAuxiliaryLasers();
    void ClearBeamList(std::vector<DragoonBeam>& beams);
    // A beam of the list whose enemy is gone swings to the next one that `findNext` gives for its
    // index, or hides; the others follow their enemy.
    void UpdateBeamList(std::vector<DragoonBeam>& beams, BeamKind kind,
                        const std::function<EnemyRef(size_t)>& findNext);
    void HitWithBeam(BaseEnemyController* target, float modifier, float damageFactor, bool withCardEffects);

    // The relic.
    void TryApplyRelicExtraHit(BaseEnemyController* enemy, engine::Vec2 position);
    float GetRelicDualStrikeDamageMultiplier(BaseEnemyController* enemy) const;
    void CreateRelicExtraLaserIfActive();
    EnemyRef FindRelicExtraLaserTarget(BaseEnemyController* mainTarget);
    void ProcessRelicExtraLaserImmediate(BaseEnemyController* mainTarget);
    void ApplyRelicExtraDamageToTarget(BaseEnemyController* target);
    void UpdateRelicExtraLaser();
    void ClearRelicExtraLaser();

    // Skin skills.
    void InitializeSkinSkills();
    void CheckAndActivateMultiAttack();
    void IncrementAttackCounter();
    void CreateSkillExtraLasersIfActive();
    std::vector<EnemyRef> FindMultipleDistinctTargets(int32_t count);
    void CreateSkillExtraLasers(int32_t count);
    void ProcessSkillExtraLasersImmediate(BaseEnemyController* mainTarget);
    EnemyRef FindSkillExtraTarget(BaseEnemyController* mainTarget, size_t index);
    void UpdateSkillExtraLasers();
    void ClearSkillExtraLasers();
    void OnMainLaserHitForPenetratingSkill(BaseEnemyController* enemy);
    void FirePenetratingLasers();
    void SpawnPenetratingLaser(engine::Vec2 origin, engine::Vec2 direction);

    // The chip extra attacks after an attack; they run on by themselves.
    void TryTriggerAdditionalAttacks();

    std::shared_ptr<const DragoonDataSO> _dragoonData;
    int32_t _maxChains = 3;
    int32_t _branchLimit = 0;
    float _chainRange = 5;
    float _chainDelay = 0.1f;
    float _lineDuration = 1;
    int32_t _segmentCount = 20;
    bool _isLightningActive = false;
    float _nextFireTime = 0;
    float _laserMoveSpeed = 0.15f;
    float _effectMoveSpeed = 0.15f;

    // The main beam.
    LineRef _currentLaser;
    NodeRef _currentConnectEffect;
    EnemyRef _currentTarget;
    uint32_t _currentTargetVersion = 0;
    engine::Vec2 _currentLaserEndPos;
    float _currentSignedWave = 0;
    engine::Ref<engine::Tween> _laserMoveSequence;
    engine::Ref<engine::Tween> _effectMoveSequence;

    // Templates and pools.
    NodeRef _laserLineTemplate;
    NodeRef _connectEffectTemplate;
    NodeRef _startEffectTemplate;
    NodeRef _explosionEffectTemplate;
    std::deque<NodeRef> _lineRendererPool;
    std::deque<NodeRef> _connectEffectPool;

    // Damage stack and card switches.
    float _additionalDamageMultiplier = 1;
    bool _damageStackEnabled = false;
    bool _targetSwitchDamageStackEnabled = false;
    float _currentDamageMultiplier = 1;
    float _maxDamageMultiplier = 1;
    float _damageStackIncrement = 0.1f;
    EnemyRef _previousTarget;
    bool _explosionOnDamageEnabled = false;
    bool _miniBlizzardEnabled = false;
    EnemyLifeSet _miniBlizzardCreatedTargets;
    bool _vulnerabilityOnHitEnabled = false;
    float _vulnerabilityDurationMultiplier = 1;
    bool _miniLightningOnMainHitEnabled = false;
    float _miniLightningChance = 30;
    bool _refractionPullEnabled = false;
    float _refractionPullForce = 5;
    bool _refractionExplosionEnabled = false;
    float _refractionExplosionRangeMultiplier = 1;
    bool _attackedStatsBoostEnabled = false;
    bool _killStatsBoostEnabled = false;
    int32_t _killStatsBoostStacks = 0;
    int32_t _killStatsBoostMaxStacks = 10;
    EnemyLifeSet _processedKillsThisAttack;
    float _baseDuration = 1;
    float _baseCooldownForKillBoost = 0;
    std::vector<EnemyRef> _explosionEnemiesBuffer;

    // Refraction beams, in creation order.
    std::vector<RefractionBeam> _refractionLasers;
    std::vector<EnemyRef> _refractionCandidates;
    std::vector<EnemyRef> _detectedBuffer;

    // Auxiliary and chip beams.
    bool _auxiliaryLaserEnabled = false;
    std::optional<DragoonBeam> _auxiliaryLaser;
    std::vector<DragoonBeam> _chipAuxiliaryLasers;

    // Relic.
    bool _relicExtraHitEnabled = false;
    float _relicExtraHitChance = 0;
    int32_t _relicExtraHitCount = 0;
    bool _relicExtraLaserEnabled = false;
    float _relicExtraLaserDamageMultiplier = 1;
    float _relicExtraLaserRadius = 0;
    bool _relicDualStrikeEnabled = false;
    float _relicDualStrikeIncreasePercent = 0;
    std::optional<DragoonBeam> _relicExtraLaser;

    // Skin skills.
    bool _hasMultiAttackSkill = false;
    int32_t _multiAttackExtraCount = 0;
    int32_t _attackCounter = 0;
    bool _isMultiAttackActive = false;
    std::vector<DragoonBeam> _skillExtraLasers;
    bool _hasPenetratingLaserSkill = false;
    int32_t _penetratingLaserCount = 0;
    int32_t _penetratingLaserHitCounter = 0;
    engine::LayerMask _wallLayerMask;
    std::shared_ptr<const DragoonPenetratingLaserConfigSO> _penetratingLaserConfig;
    engine::Ref<PenetratingLaserController> _penetratingLaserTemplate;

    // The running attack.
    engine::Fresh<engine::CancelSource> _chainLightningCancellationTokenSource;
    bool _hasAttackSource = false;
    uint64_t _attackGeneration = 0;
    SfxHandle _attackLoopAudioSource;
};

}  // namespace cb
