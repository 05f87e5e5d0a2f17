// The Shade: a striker that never leaves its slot. Each attack is a sequence of striking chains: a
// start, then one chain per main attack and shadow clone side by side, each striking its enemy and
// then, every 0.3 s, the best enemy near it that no other chain holds, up to its extra-strike limit.
// Strikes hurt directly and set off what cards, chips, the relic and skins add: weakness, a stun, a
// blast, execution, kill and streak bonuses, Thor's lightning and thrown shurikens.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "battle/flow/effects/effect_data.h"
#include "battle/units/family/family_unit_controller.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/values/enum_names.h"

namespace cb {

class ReflectiveShurikenProjectile;
class ShurikenProjectile;
struct SkinSkillEffectConfigSO;
class UnitSkinManager;
struct NinjaDataSO;
// CreateShurikens hands a split chance to Normal stars alone; Small ones get 0 there, and so do
// the Small stars of the ultra ring.
CB_ENUM(EShurikenType, int32_t, Normal = 0, Small = 1)

class NinjaController : public FamilyUnitController {
public:
    static constexpr const char* kShurikenPrefab = "Prefabs/Projectiles/ShurikenProjectile";
    static constexpr const char* kReflectiveShurikenPrefab =
        "Prefabs/Projectiles/ReflectiveShurikenProjectile";
    // Counts enemies new to their sequence, not strikes: striking one enemy five times in a
    // sequence adds 1.
    static constexpr int REFLECTIVE_SHURIKEN_HIT_REQUIRED = 15;
    static constexpr float EXECUTE_HEALTH_THRESHOLD = 0.05f;
    static constexpr float EXECUTE_CHANCE_PERCENT = 1.0f;
    static constexpr float CONSECUTIVE_HIT_MAX_BONUS = 100;
    static constexpr float RELIC_SHURIKEN_EXPLOSION_RADIUS = 1.5f;
    static constexpr int kAnimationMs = 1000;
    static constexpr int kStrikeDelayMs = 100;
    static constexpr int kChainPauseMs = 200;
    static constexpr float kChainReach = 14;
    static constexpr int kChipExtraStartMs = 250;
    static constexpr int kChipExtraPauseMs = 1000;
    static constexpr int kDelayedKillTimeoutMs = 250;
    static constexpr int kDelayedKillCheckMs = 50;
    static constexpr float kExplosionBaseRadius = 0.4f;
    static constexpr float kExplosionShare = 0.25f;
    // With two stars, CreateShurikens sets them 180 degrees apart, so a volley closes in from
    // opposite sides.
    static constexpr int kVolleySize = 2;
    // A fraction, unlike the percent bonus added to it: with _allShurikenSplitBonus at 30, the
    // second volley comes on a draw up to 0.2 + 30 / 100 = 0.5.
    static constexpr float kSecondVolleyChance = 0.2f;
    static constexpr int kRingSize = 12;
    static constexpr float kHomingNormalShare = 0.25f;
    static constexpr float kHomingSmallShare = 0.125f;
    static constexpr int32_t kNormalStraightFactorId = 6;
    static constexpr int32_t kSmallStraightFactorId = 7;
    static constexpr float kKillBonusStep = 100;

    // Template parts.
    float _shurikenSpawnRadius = 3;
    FIELDS(_shurikenSpawnRadius)

    NinjaController() = default;
    // A copy takes only the base part and the spawn radius. Card bonuses, counters, loaded
    // templates and the cancel source start from their member defaults, so a unit made from a
    // template carries none of its battle state. A new template field must be added here as well
    // as to FIELDS, or copies fall back to its default.
    NinjaController(const NinjaController& other)
        : FamilyUnitController(other), _shurikenSpawnRadius(other._shurikenSpawnRadius) {}

    EUnitType UnitType() const override { return EUnitType::Ninja; }
    EAttackType AttackType() const override { return EAttackType::Projectile; }
    EUnitRaceType UnitRace() const override { return EUnitRaceType::Human; }
    bool CanDetectStealth() const override { return true; }
    ERelicSkillType RelicSkillType() const override { return ERelicSkillType::NinjaMythic; }

    engine::Task<> InitializeAsync(UnitRow unitData, int32_t slotIndex) override;
    void ActivateUltraEnergyMode() override;
    void OnApplyRelicRankEffect(const RelicSkillDataData& data) override;
    // The star code passes its share as a fraction in the first argument, for example a relic
    // percent of 40 as 0.4, and the point of the hit as the last. The result holds both the damage
    // and whether it was critical.
    DamageResult CalculateCurrentDamage(float percentageModifiers, float additionalDamage,
                                        engine::Vec2 targetPosition) override;

    // Card hooks, called by the Shade's card effect processor.
    void ModifyDamageMultiplier(float multiplier) { _damageMultiplier += multiplier; }
    void IncreaseCardShadowCloneCount(int32_t count);
    // Adds to the limit in spite of its name: calls with 2 and then 3 raise it by 5. The inline
    // setters below replace their value instead, so there the last call wins.
    void SetExtraAttackLimit(int32_t count) { _maxAttackCount += count; }
    void SetShurikenThrowChance(float chance);
    void SetShurikenSplitChance(float chance);
    void SetEnemyHealthBasedDamageMax(float percent);
    void SetExplosionOnAttack(bool enabled) { _hasExplosionOnAttack = enabled; }
    void SetExplosionRadiusBonus(float percent) { _explosionRadiusBonus = percent; }
    void SetExplosionDamageBonus(float bonus) { _explosionDamageBonus = bonus; }
    void SetCriticalChanceBonus(float bonus) { _criticalChanceBonus = bonus; }
    void SetWeaknessDebuff(bool enabled) { _hasWeaknessDebuff = enabled; }
    // One percent value with two uses: divided by 100, it raises both the chance of a second
    // volley and the split chance of Normal stars.
    void SetAllShurikenSplitBonus(float percent) { _allShurikenSplitBonus = percent; }
    void SetDamageOnKillMax(float percent);
    void SetFloatingMineOnAttack(bool enabled) { _hasFloatingMineOnAttack = enabled; }
    void SetWrathLightningOnKill(float chance);
    void SetExtraMainAttacks(int32_t count) { _extraMainAttacks = count; }
    void SetChipShadowClone(float chance, int32_t count);

    // Shurikens, thrown after strikes and by the relic and the skin skill.
    void ThrowShurikensAfterAttack(engine::Vec2 attackPosition, BaseEnemyController* target);
    // The target may be null or already dead; each star then looks for its own enemy, and flies
    // straight if it finds none. A count below 1 throws nothing.
    void CreateShurikens(engine::Vec2 start, int32_t count, EShurikenType type, BaseEnemyController* target);
    // Null means no enemy was found or there is no detection manager, and callers must allow for
    // both.
    BaseEnemyController* GetNearestAliveTarget(engine::Vec2 from);
    void CreateCircularShurikens(engine::Vec2 centre);
    void TryFireRelicExtraShuriken(BaseEnemyController* target, engine::Vec2 hitPosition);
    void ApplyRelicShurikenExplosion(engine::Vec2 hitPosition);
    void OnMainAttackHit(BaseEnemyController* target, engine::Vec2 hitPosition);
    // Forgets which enemies were struck but leaves _reflectiveShurikenHitCounter alone. Clearing
    // that too would lose the progress made toward the next reflective star; without this call an
    // enemy already struck could not count again in a later sequence.
    void ResetUniqueEnemyCounter() { _uniqueEnemiesHitThisAttack.clear(); }
    void LaunchReflectiveShuriken(engine::Vec2 launchPosition);
    BaseEnemyController* FindClosestEnemyFromPosition(engine::Vec2 position);

    // Read by shurikens and the tests.
    float DamageMultiplier() const { return _damageMultiplier; }
    float AllShurikenSplitBonus() const { return _allShurikenSplitBonus; }
    int32_t MaxAttackCount() const { return _maxAttackCount; }
    const NinjaDataSO* NinjaData() const { return _ninjaData; }
    int32_t CardShadowCloneCount() const { return _cardShadowCloneCount; }
    float ShurikenThrowChance() const { return _shurikenThrowChance; }
    float ShurikenSplitChance() const { return _shurikenSplitChance; }
    bool IsAttacking() const { return _isAttacking; }
    ShurikenProjectile* ShurikenTemplate() const;
    // The percentage modifier of a strike on this enemy: the health factor plus the multipliers.
    float StrikeModifier(const BaseEnemyController* target) const;
    // Starts an attack sequence on a target, as the frame loop does once the cooldown allows.
    void AttackTarget(BaseEnemyController* target) override;

protected:
    engine::Task<> InitializeUnitSpecific(UnitRow unitData) override;
    void UpdateUnitSpecific() override {}
    void ExecuteAttack(BaseEnemyController* target) override;
    void OnForceStop() override;
    void InitializeRelicSkills() override;
    void Cleanup() override;
    std::span<const std::string_view> AnimationStates() const override {
        static constexpr std::string_view kStates[] = {"AttackStart", "AttackStartFlipped", "AttackEnd"};
        return kStates;
    }
    AdditionalAttackTiming GetAdditionalAttackTiming() const override;
    EnemyRef PickAdditionalAttackTarget() override;
    engine::Task<> MakeAdditionalAttack(EnemyRef target) override;
    // Additional attacks draw their token from GetAttackToken, so cancelling the attack reaches
    // them too.
    engine::CancelToken AdditionalAttackToken() const override { return GetAttackToken(); }

private:
    // Shared by the chains of one sequence. It can stay incomplete here because this header names
    // it only in references and shared pointers.
    struct SequenceState;

    // Set-up steps.
    engine::Task<> LoadShurikenTemplateAsync();
    void ApplyUpgradeData();
    void ApplyHordeDungeonBuffsToMaxAttackCount();
    void ApplyRelicMaxAttackBonus();
    void ApplyExtraAttackLimitFromChip();
    void ApplyShadowCloneFromChip();
    void ApplyAssassinChips();
    void LoadSkinHitEffect();
    void InitializeSpecialAttackOnHitSkill();
    void CacheReflectiveShurikenTemplate();
    void LoadNinjaSkinSkillEffectConfig();

    // The attack.
    engine::CancelToken GetAttackToken() const;
    engine::Task<> PerformAttackSequence(EnemyRef target);
    int32_t CountShadowChains();
    std::vector<engine::Task<>> StartAttackChains(const EnemyRef& target, int32_t extraLimit,
                                                  engine::CancelToken token);
    // Each argument comes by value because a coroutine keeps such parameters in its own frame. The
    // shared pointer thereby keeps the sequence state alive until the last chain holding it ends,
    // whatever order they end in.
    engine::Task<> PerformAttackChain(EnemyRef target, int32_t remainingExtraAttacks,
                                      std::shared_ptr<SequenceState> sequence, engine::CancelToken token);
    BaseEnemyController* AcquireNextExtraAttackTarget(SequenceState& sequence);
    engine::Task<bool> PerformSingleAttack(EnemyRef target, engine::CancelToken token, bool isFirstAttack);
    engine::Task<bool> WaitForDelayedKillAsync(EnemyRef target, engine::CancelToken token, int timeoutMs,
                                               int checkIntervalMs, engine::Vec2 fallbackPosition);
    void FinalReset();

    // The strike's effects.
    void ApplyWeaknessDebuff(BaseEnemyController* target);
    void ApplyMovementStopEffect(BaseEnemyController* target);
    void TryExecuteLowHealth(BaseEnemyController* target);
    void CreateExplosionEffect(engine::Vec2 centre);
    void HandleWrathLightningOnKill(engine::Vec2 hitPosition);
    void UpdateConsecutiveHitStreak(BaseEnemyController* target);
    void CheckAndApplyBlizzardCombo(BaseEnemyController* target);
    void HandleDamageOnKill();
    void PlaceFloatingMine(engine::Vec2 position);
    float ConsecutiveHitMultiplier(BaseEnemyController* target);
    int GetPriorityRank(const BaseEnemyController* enemy) const;

    const NinjaDataSO* _ninjaData = nullptr;
    int32_t _maxAttackCount = 0;
    int32_t _extraMainAttacks = 0;
    float _shurikenThrowChance = 0;
    // A fraction that is capped at its use: CreateShurikens adds _allShurikenSplitBonus / 100 and
    // clamps the sum to 0..1.
    float _shurikenSplitChance = 0;
    bool _enemyHealthBasedDamageEnable = false;
    float _enemyHealthBasedDamageMax = 0;
    bool _hasExplosionOnAttack = false;
    float _explosionRadiusBonus = 0;
    float _explosionDamageBonus = 0;
    float _criticalChanceBonus = 0;
    bool _hasWeaknessDebuff = false;
    float _allShurikenSplitBonus = 0;
    bool _damageOnKillMaxEnable = false;
    float _damageOnKillMax = 0;
    bool _hasFloatingMineOnAttack = false;
    // On a scale of 0 to 100, compared with a draw from that range, so 25 means about one call in
    // four.
    float _wrathLightningOnKillChance = 0;
    int32_t _cardShadowCloneCount = 0;
    float _chipShadowCloneChance = 0;
    int32_t _chipShadowCloneCount = 0;
    bool _isAttacking = false;
    float _currentDamageOnKillBonus = 0;
    int32_t _attackCounter = 0;
    // Also the key by which the object pool is found. While it is null, CreateShurikens and
    // CreateCircularShurikens return without throwing.
    engine::Ref<ShurikenProjectile> _shurikenTemplate;
    bool _isBlizzardComboActive = false;
    // Starts at 1 and grows by addition: two bonuses of 0.5 give 2, not 2.25.
    float _damageMultiplier = 1;
    EEffectType _currentHitEffect = EEffectType::VFX_Ninja_Hit;
    engine::Ref<UnitSkinManager> _unitSkinManager;
    engine::Ref<ReflectiveShurikenProjectile> _reflectiveShurikenTemplate;
    // Not owned, and may be null, in which case LaunchReflectiveShuriken takes its fallback
    // tuning.
    const SkinSkillEffectConfigSO* _skinSkillEffectConfig = nullptr;
    bool _hasReflectiveShurikenSkill = false;
    int32_t _reflectiveShurikenReflections = 0;
    int32_t _reflectiveShurikenHitCounter = 0;
    // Enemies counted once per sequence, by instance and life.
    std::vector<std::pair<const BaseEnemyController*, uint32_t>> _uniqueEnemiesHitThisAttack;
    std::vector<EnemyRef> _factionScanBuffer;
    mutable engine::Fresh<engine::CancelSource> _attackCts;
    bool _executeChipActive = false;
    bool _consecutiveHitChipActive = false;
    float _consecutiveHitBonusPerHit = 0;
    // An address alone does not identify an enemy, since a reused one can return at the same place
    // in memory; _consecutiveTargetSpawnVersion tells its lives apart.
    const BaseEnemyController* _consecutiveTargetId = nullptr;
    int32_t _consecutiveHitCount = 0;
    // Signed and 64 bits wide, so the starting -1 differs from every unsigned 32-bit life number.
    int64_t _consecutiveTargetSpawnVersion = -1;
    int32_t _relicExtraAttackCount = 0;
    // In percent: TryFireRelicExtraShuriken multiplies it by 0.01, so 35 passes on a draw up to
    // 0.35. At 0 that method returns before drawing.
    float _relicExtraShurikenChance = 0;
    int32_t _relicExtraShurikenCount = 0;
    bool _relicShurikenExplosionEnabled = false;
    float _relicShurikenExplosionDamagePercent = 0;
};

}  // namespace cb
