// The Archon: after a short cast it fires straight lasers from its start point along the hero's
// aim, and they swing with the aim for the laser's duration. Cards add fanned auxiliary lasers and
// sweeping lasers, chips add auxiliary lasers by chance, its relic shoots short fan lasers at random
// enemies, and its skin skills add lasers every fourth attack and call up scissor lasers. Damage
// comes from a tick loop over every live laser, apart from the lasers' creation.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/enemies/enemy_types.h"
#include "battle/units/enemy_life_set.h"
#include "battle/units/unit_controller.h"
#include "battle/units/unit_data_so.h"
#include "engine/object/object_fetch.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/line_renderer.h"

namespace engine {
class Animator;
}

namespace cb {

class DetectionManager;
class EffectManager;
class ScissorLaserController;
struct SkinSkillEffectConfigSO;

CB_ENUM(LaserType, int32_t, Main = 0, Sweeping = 1, Auxiliary = 2, RelicFan = 3)

// One live straight laser segment.
struct ActiveLaser {
    engine::Ref<engine::LineRenderer> line;
    engine::Vec2 startPos;
    engine::Vec2 endPos;
    float createdTime = 0;
    float lastDamageTime = 0;
    LaserType laserType = LaserType::Main;
    std::optional<EDebuffType> associatedDebuff;
    engine::Vec2 direction;
    float length = 0;
    bool followsArchon = false;
    engine::Ref<engine::Node> connectEffect;
    float angleOffset = 0;  // degrees from the hero's aim
    std::optional<float> customDuration;
    std::optional<float> customDamageMultiplier;
    std::optional<EnemyLifeSet> singleHitEnemies;
};

// One live sweeping laser; its angles and timing live in its own task.
struct ActiveSweepingLaser {
    engine::Ref<engine::LineRenderer> line;
    engine::Vec2 startPos;
    engine::Vec2 baseDirection;
    float createdTime = 0;
    float lastDamageTime = 0;
    int32_t laserIndex = 0;
    engine::Vec2 lastEndPos;
    bool wasHittingWall = false;
    float duration = 0;
    float elapsedTime = 0;
    float startAngle = 0;
    float endAngle = 0;
    bool isActive = false;
    bool followsArchon = false;
    engine::Ref<engine::Node> connectEffect;
};

class ArchonController : public UnitController {
public:
    static constexpr size_t MAX_CONNECT_POOL_SIZE = 10;
    static constexpr float RELIC_FLASHLIGHT_DURATION = 0.5f;

    // Template parts.
    engine::Ref<engine::Node> _laserStartPoint;
    engine::Ref<engine::Animator> _animationController;
    std::string _laserLineTemplatePath;
    std::string _connectEffectTemplatePath;
    std::string _startEffectTemplatePath;
    std::string _scissorLaserTemplatePath;
    float _lineGrowthSpeed = 60;
    float _startEffectScaleMultiplier = 1;
    FIELDS(_laserStartPoint, _animationController, _laserLineTemplatePath, _connectEffectTemplatePath,
           _startEffectTemplatePath, _scissorLaserTemplatePath, _lineGrowthSpeed, _startEffectScaleMultiplier)

    // Identity.
    EUnitType UnitType() const override { return EUnitType::Archon; }
    EAttackType AttackType() const override { return EAttackType::Laser; }
    EUnitRaceType UnitRace() const override;
    bool CanDetectStealth() const override { return false; }
    ERelicSkillType RelicSkillType() const override { return ERelicSkillType::ZeusRapidFire; }
    bool CanAttack() const override;

    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    void ReduceCooldown(float seconds) override;
    void AccelerateCooldown(float accelerationPercent) override;
    void ActivateUltraEnergyMode() override;

    const ArchonDataSO* ArchonData() const { return _archonData.get(); }
    engine::Node* LaserLineTemplate() const { return _laserLineTemplate.Get(); }
    float DamageMultiplier() const { return _damageMultiplier; }
    bool IsLaserActive() const { return _isLaserActive; }
    float LastFireTime() const { return _lastFireTime; }
    float LaserWidth() const { return _laserWidth; }
    float DamageInterval() const { return _damageInterval; }
    float LineDuration() const { return _lineDuration; }
    const std::vector<ActiveLaser>& ActiveLasers() const { return _activeLasers; }
    const std::vector<ActiveSweepingLaser>& ActiveSweepingLasers() const { return _activeSweepingLasers; }

    // The attack and its lasers.
    engine::Task<> StartLaser(engine::Vec2 direction);
    engine::Vec2 CalculateOptimalLaserDirection(const std::vector<EnemyRef>& enemiesInRange) const;
    engine::Vec2 GetLaserStartPosition() const;
    bool IsEnemyInLaserPath(engine::Vec2 enemyPos, engine::Vec2 laserStart, engine::Vec2 laserEnd) const;
    // That test with the line's own terms worked out once, for a walk that tests a crowd.
    struct LaserPath {
        engine::Vec2 start, direction;
        float length = 0;
        float reachSquared = -1;  // the width as a bound on squared distances (SquaredReach)
        bool tooShort = true;
        // Without branches, so that a walk over a crowd tests several places at once: the
        // distance is worked out also where the place lies beyond an end, and left out there.
        bool Contains(float x, float y) const {
            const float t = (x - start.x) * direction.x + (y - start.y) * direction.y;
            const bool alongTheLine = (t >= 0) & (t <= length);
            const float offX = x - (start.x + direction.x * t);
            const float offY = y - (start.y + direction.y * t);
            return !tooShort & alongTheLine & (offX * offX + offY * offY <= reachSquared);
        }
        bool Contains(engine::Vec2 enemyPos) const { return Contains(enemyPos.x, enemyPos.y); }
    };
    LaserPath PathOf(engine::Vec2 laserStart, engine::Vec2 laserEnd) const;
    engine::Vec2 GetEnemyLaserIntersectionPoint(engine::Vec2 enemyPos, engine::Vec2 laserStart,
                                                engine::Vec2 laserEnd) const;
    EnemyRef FindEnemyInDirection(engine::Vec2 startPos, engine::Vec2 direction,
                                  const std::vector<EnemyRef>& enemies) const;
    EnemyRef FindNearestUntargetedEnemy(engine::Vec2 startPos, const std::vector<EnemyRef>& availableTargets,
                                        const EnemyLifeSet& targetedEnemies) const;
    void ClearAllActiveLasers();

    // The rupture line, also called by the hero's shots and Thor: returns at once.
    void ApplyRuptureEffect(engine::Vec2 centerPosition);

    // The chip extra attacks after a laser that ran its course.
    void TryTriggerAdditionalAttacks();
    bool PerformChipExtraAttack();

    // Card hooks.
    void ModifyLaserDuration(float multiplier);
    void ModifyLaserWidth(float multiplier);
    void ModifyReflectionCount(int32_t amount);
    void AddSweepingLaser(int32_t count);
    void AddAuxiliaryLaser(int32_t count);
    void EnableVulnerabilityDebuff(int32_t percent);
    void EnableSlowDebuff();
    void EnableParalysisDebuff();
    void ModifyDebuffDuration(float multiplier);
    void SetRuptureEffectChance(float chance);
    void ModifyCooldownAcceleration(float accelerationPercent);
    void EnableDebuffBasedDamageIncrease(float damagePerStack, float maxDamageIncrease);
    void IncreaseAuxiliaryLaserDamage(float addPercent);
    void EnableIgniteExplosion(float damageMultiplier);
    void ModifyDamageMultiplier(float multiplier);
    void ModifyCooldown(float accelerationMultiplier);

protected:
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override;
    void AttackTarget(BaseEnemyController* target) override;
    bool CanAttackNow() override;
    void ExecuteAttack(BaseEnemyController* target) override;
    void InitializeRelicSkills() override;
    void OnApplyRelicRankEffect(const RelicSkillDataData& data) override;
    void SetupComponents() override;

private:
    void ApplyArchonRow(const ArchonDataSO& row);
    std::optional<int32_t> ApplyCooldownBuffs();
    void ApplyLineDuration(const ArchonDataSO& row, bool zeusCooldown);
    void ApplyLaserWidth(const ArchonDataSO& row);
    void FindLaserLayers();
    void BeginCast();
    void FireLasers(engine::Vec2 start, engine::Vec2 direction);
    friend class ArchonTestAccess;
    using NodeRef = engine::Ref<engine::Node>;
    using LineRef = engine::Ref<engine::LineRenderer>;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Straight segments.
    engine::Task<> SimulateLaserAsync(engine::Vec2 startPos, engine::Vec2 direction, LaserType laserType);
    engine::Task<> SimulateLaserAsyncWithAngle(engine::Vec2 startPos, engine::Vec2 direction,
                                               LaserType laserType, float angleOffset);
    engine::Task<> ProcessLaserChain(engine::Vec2 currentPos, engine::Vec2 currentDir, LaserType laserType,
                                     bool isFirst, int32_t reflectionCount, float angleOffset);
    engine::Task<> CreateLaserSegmentAsync(engine::Vec2 start, engine::Vec2 end, LaserType laserType,
                                           float angleOffset);
    engine::Task<> AnimateLaserGrowth(LineRef line, engine::Vec2 start, engine::Vec2 end);
    LineRef MakeLine(float width);
    void UpdateActiveLasers();
    void ApplyCooldownAfterLaser();
    void AbandonAttack(int32_t procCount);
    engine::Vec2 AimDirection() const;

    // Damage.
    engine::Task<> ProcessContinuousDamage();
    void CheckAndDamageEnemiesInLaser();
    void DamageEnemiesInStraightLasers();
    bool LaserMayHit(const ActiveLaser& laser, const EnemyRef& enemy) const;
    void HitWithStraightLaser(const ActiveLaser& laser, const EnemyRef& enemy);
    void DamageEnemiesInSweepingLasers();
    void RememberHitEnemies();
    void CastCandidates(engine::Vec2 start, engine::Vec2 end, std::vector<EnemyRef>& out) const;
    void ApplyDebuffsToEnemy(BaseEnemyController* enemy, const ActiveLaser& laser);
    void ApplyDebuffsToEnemyFromSweeping(BaseEnemyController* enemy);
    float CalculateDebuffBasedDamageBonus(BaseEnemyController* enemy) const;
    void CheckAndTriggerIgniteExplosion(BaseEnemyController* enemy);
    engine::Task<> RunRupture(engine::Vec2 centerPosition);
    void RollRupture(BaseEnemyController* enemy, engine::Vec2 start, engine::Vec2 end);
    bool ShareTheTicksCrowd(DetectionManager& detection);
    // A crowd member as a line's hits read it: the handle it is hit through, and where the handle's
    // generation and the object's first lines lie, which a walk asks for a few members ahead.
    struct CrowdMember {
        EnemyRef enemy;
        engine::ObjectFetch fetch;
    };
    // A crowd's places come as a list for each coordinate, so that a walk tests several at once.
    static void TakeCrowd(DetectionManager& detection, std::vector<EnemyRef>& enemies,
                          std::vector<CrowdMember>& members, std::vector<float>& xs, std::vector<float>& ys);
    void HitCrowdOnLine(const LaserPath& path, const std::vector<CrowdMember>& members,
                        const std::vector<float>& xs, const std::vector<float>& ys);
    void ApplyRelicDamageIntervalReduction();

    // Sweeping, auxiliary and relic lasers, connect effects.
    engine::Task<> SimulateSweepingLaser(engine::Vec2 startPos, engine::Vec2 baseDirection,
                                         int32_t laserIndex);
    ActiveSweepingLaser* CreateSweepingLaser(engine::Vec2 startPos, engine::Vec2 baseDirection,
                                             int32_t laserIndex);
    ActiveSweepingLaser* FindSweeping(const LineRef& line);
    void RemoveSweepingLaser(const LineRef& line);
    void HandleSweepingLaserWallCollision(ActiveSweepingLaser& laser, engine::Vec2 currentEndPos,
                                          bool isHittingWall);
    int32_t TryGetProcAuxiliaryLaserCount();
    engine::Node* GetPooledConnectEffect();
    void ReturnConnectEffectToPool(engine::Node* effect);
    engine::Task<> SpawnConnectEffect(engine::Vec2 position, float duration);
    engine::Node* SpawnConnectEffectForLaser(engine::Vec2 position, float duration);
    engine::Task<> ReturnConnectEffectAfterDuration(NodeRef effect, float duration);
    void ConnectEffectToLaser(engine::Vec2 endPos, LaserType laserType);
    void ConnectEffectToSweepingLaser(engine::Vec2 endPos);
    void ClearConnectEffectPool();
    void SpawnEffect(engine::Node* effectTemplate, float duration);
    engine::Task<> StartRelicFlashlightAsync();
    engine::Task<> CreateRelicFanLaserSegmentAsync(engine::Vec2 start, engine::Vec2 end);

    // Presentation.
    void PlayAttackSound();
    void SetAnimationState(bool isCasting, bool isAttacking);
    static std::string GetAnimationStateName(bool isCasting, bool isAttacking);
    void SetIdleState() { SetAnimationState(false, false); }
    void SetCastingState() { SetAnimationState(true, false); }
    void SetAttackingState() { SetAnimationState(false, true); }
    void ValidateTemplateAssignments();

    // Skin skills.
    void InitializeSkinSkills();
    void FireSkinSkillLasers(engine::Vec2 mainDirection);
    void OnMainLaserHit(int32_t uniqueHitCount, engine::Vec2 hitPosition);
    void SpawnScissorLaser(engine::Vec2 position);

    std::shared_ptr<const ArchonDataSO> _archonData;
    NodeRef _laserLineTemplate;
    NodeRef _connectEffectTemplate;
    NodeRef _startEffectTemplate;
    std::vector<EDebuffType> _activeDebuffTypes;
    std::vector<std::pair<int32_t, EDebuffType>> _activeDebuffTypesWithPercent;
    float _debuffDurationMultiplier = 1;
    float _laserLength = 20;
    float _lineDuration = 1;
    int32_t _maxReflections = 0;
    float _reflectionDelay = 0.05f;
    float _damageInterval = 0.1f;
    int32_t _sweepingLaserCount = 0;
    int32_t _auxiliaryLaserCount = 0;
    float _laserWidth = 0.5f;
    float _ruptureEffectChance = 0;
    bool _isLaserActive = false;
    float _lastFireTime = 0;
    float _currentLaserDuration = 0;
    std::vector<ActiveLaser> _activeLasers;
    std::vector<ActiveSweepingLaser> _activeSweepingLasers;
    std::vector<EnemyRef> _hitEnemies;
    std::vector<EnemyRef> _hitEnemiesThisFrame;
    std::vector<ActiveLaser> _lasersSnapshotCache;
    std::vector<ActiveSweepingLaser> _sweepingLasersSnapshotCache;
    engine::LayerMask _firstLaserReflectMask;
    engine::LayerMask _reflectionLaserReflectMask;
    engine::LayerMask _enemyLayerMask;
    int32_t _enemyLayer = -1;
    engine::Ref<EffectManager> _effectManager;
    float _damageMultiplier = 1;
    bool _debuffBasedDamageEnabled = false;
    float _debuffBasedDamagePerStack = 0.6f;
    float _debuffBasedMaxDamageIncrease = 3;
    int32_t _auxiliaryLaserReflections = 0;
    float _auxiliaryLaserAddDamagePercent = 0;
    bool _igniteExplosionEnabled = false;
    float _igniteExplosionDamageMultiplier = 0.25f;

    // Skin skills.
    bool _hasMultiAttackSkill = false;
    int32_t _multiAttackExtraCount = 0;
    int32_t _attackCounter = 0;
    bool _pendingMultiAttackLasers = false;
    bool _hasScissorLaserSkill = false;
    int32_t _scissorLaserHitRequired = 15;
    float _scissorLaserDuration = 0;
    int32_t _scissorLaserHitCounter = 0;
    engine::Vec2 _lastHitPosition;
    engine::Ref<ScissorLaserController> _scissorLaserTemplate;
    std::shared_ptr<const SkinSkillEffectConfigSO> _skinSkillEffectConfig;

    // Connect effects.
    std::deque<NodeRef> _connectEffectPool;
    std::vector<NodeRef> _activeConnectEffects;

    // Distinct main-laser hits, each enemy by its life: a pooled enemy back as someone new counts.
    EnemyLifeSet _mainLaserHitEnemiesThisAttack;
    int32_t _newMainLaserHitsThisTick = 0;

    // Relic.
    float _relicDamageIntervalReductionPercent = 0;
    bool _relicFlashlightEnabled = false;
    float _relicFlashlightInterval = 0;
    float _relicFlashlightDamageMultiplier = 0.125f;
    bool _relicVulnerableBonusEnabled = false;
    float _relicVulnerableBonusDamage = 0;

    // The detected enemies and where each stood, taken once a damage tick for the ruptures that
    // its hits start (and again when the registry changes), so that each of them walks flat
    // places instead of every enemy's node.
    std::vector<EnemyRef> _ruptureEnemiesBuffer;
    std::vector<CrowdMember> _ruptureCrowd;
    std::vector<float> _ruptureEnemyXs, _ruptureEnemyYs;
    uint64_t _ruptureCrowdVersion = 0;
    bool _ruptureCrowdTaken = false;
    bool _damageTickRunning = false;
    int32_t _ruptureCrowdWalks = 0;  // ruptures walking the crowd now: one started by a hit nests
};

}  // namespace cb
