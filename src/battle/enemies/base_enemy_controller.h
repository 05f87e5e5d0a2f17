// The base of every enemy in battle: walkers, elites, bosses, the snake and its bodies. A pooled
// object that the enemy registry takes from its pool, initialises with an enemy id and its row, and
// that returns itself when it dies. It owns the enemy's identity and health, its behaviour parts
// (IEnemyComponent), its debuffs and at most one skill; it answers the parts' questions, runs them
// every frame, takes damage through one pipeline and carries out death and reuse.
//
// Holders keep an enemy as Ref<BaseEnemyController> together with its SpawnVersion(): a changed
// version is a later life of the pooled object, not the enemy they meant.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "battle/enemies/components/i_enemy_component.h"
#include "battle/enemies/enemy_data_so.h"
#include "battle/enemies/enemy_services.h"
#include "battle/enemies/kept_hit_terms.h"
#include "battle/enemies/skills/i_enemy_skill.h"
#include "core/events/event_payloads.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/values/cache_line.h"

namespace engine {
class SpriteRenderer;
class Sequence;
class Collider;
class PhysicsBody;
class Node;
}  // namespace engine

namespace cb {

class BattleMode;
class EnemyBookManager;
struct AttackerChips;
class BaseController;
class DebuffController;
class UnitController;
class CarrierController;
class DamageTextManager;
class EnemyStealthComponent;
class HitWalk;

// Anything that takes debuffs.
class IDebuffable {
public:
    virtual ~IDebuffable() = default;
    virtual void ApplyDebuff(EDebuffType type, float durationMultiplier, int32_t stacks, float sourceDamage,
                             engine::Ref<UnitController> sourceUnit, std::optional<float> fixedDuration,
                             float effectMultiplier) = 0;
};

// The two chip messages every landed hit publishes on the global broker.
struct OnCriticalPerMaxHealthDamage {
    engine::Ref<BaseEnemyController> Enemy;
};
struct OnAllAttackPerMaxHealthDamage {
    engine::Ref<BaseEnemyController> Enemy;
};

class BaseEnemyController : public PooledObject<BaseEnemyController>, public IDebuffable {
public:
    static constexpr int AIRMAN_THIRD_HIT_THRESHOLD = 3;
    static constexpr float AIRMAN_CHIP_DAMAGE_TEXT_Y_OFFSET = 0.3f;
    static constexpr float kFullHealthTolerance = 0.01f;
    // The attacker type of a minion's hit.
    static constexpr EUnitType kMinionAttacker = static_cast<EUnitType>(9999);

    BaseEnemyController();
    BaseEnemyController(const BaseEnemyController& other);
    ~BaseEnemyController() override;

    // What a crowd's step reads past the enemy's first lines, for the walk over the update hooks to
    // fetch ahead (engine::FetchStage): the step's fields, then its parts' lists and its debuffs,
    // then the parts and the debuffs' list.
    static void FetchAheadOfHooks(const BaseEnemyController& enemy, engine::FetchStage stage);
    // Of each part, its flags and the first of its own fields: its vtable and flags lead the part's
    // interface, which the list points to. What a part's step reads every frame lies there.
    static constexpr std::size_t kPartFetchBytes = 2 * engine::kCacheLine;

    // Identity and health. These, with the flags, debuffs, skill, flash and kept terms after them,
    // are what every hit reads: they stand together near the object's front, since a crowd's hits
    // meet most enemies cold and each further cache line they spread over is a wait. The bytes from
    // the object's start to the last of them, the flash's sprite, are what the crowd's hitters fetch
    // ahead (kEnemyHitFetchBytes).
    static constexpr std::size_t HitFieldsEnd();
    int32_t EnemyID = 0;
    float CurrentHealth = 0;
    float FinalMaxHealth = 0;
    bool IsOpponent = false;
    float LastAppliedDamage = 0;  // what the pipeline took off in the last landed hit
    float AccumulatedDamage = 0;
    EnemyRow EnemyData;

protected:
    engine::Ref<DebuffController> _debuffController;
    bool _isReturnedToPool = false;
    bool _isBeingDestroyed = false;

private:
    // Restarted, and not moved on since: the sequence's first callback clears it.
    bool _damageFlashRestarted = false;
    // Whether a stealth part is listed: the hits that reveal ask it before the parts' list.
    bool _hasStealthPart = false;
    // Whether the enemy is of this class itself, set as it wakes: a kind derived from it (a snake
    // body, a boss) may add steps of its own to TakeDamage, which a walk's hits then go through.
    bool _baseKind = false;
    bool _isDamageFlashActive = false;
    EnemySkillHandle _currentSkill;
    engine::Ref<engine::Sequence> _damageFlashSequence;
    mutable KeptHitTerms _hitTerms;  // through HitTerms()
    // Every enemy's hits reach the same services, so they are kept once for all of them, not in
    // each enemy's hot fields (through Services()).
    inline static EnemyServices s_services;

protected:
    // Read by the first hit of each frame, which restarts the flash: beside the hits' fields.
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;

public:
    bool IsInitialized = false;
    float FinalAttackDamage = 0;
    engine::Ref<BaseController> BaseControllerRef;  // the bunker, found at initialisation
    bool ShouldGiveExperience = true;
    bool IsSplitEnemy = false;
    std::string SplitGroupID;
    float JetStreamDamageBonus = 0;  // read by snake bodies only

    // Authored parts of the enemy's template, exposed to skills (each optional).
    std::vector<engine::Ref<engine::Node>> _immunityVisualObjects;  // up to four
    engine::Ref<engine::Node> _shieldVisual;
    engine::Ref<engine::Node> _absorptionEnhancementEffect;
    engine::Ref<engine::Node> _projectileDetectionArea;  // the second, disabled trigger area
    FIELDS(_immunityVisualObjects, _shieldVisual, _absorptionEnhancementEffect, _projectileDetectionArea)

    // Life cycle.
    virtual engine::Task<> InitializeAsync(int32_t enemyID, EnemyRow enemyData);
    virtual void Die();
    virtual void ForceStop();
    virtual void Cleanup();
    void ImmediateReturnToPool();
    void OnSpawn() override;
    void OnDespawn() override;
    void ResetToDefaultState();

    bool IsAlive() const { return CurrentHealth > 0 && !_isBeingDestroyed && !_isReturnedToPool; }
    bool IsInPool() const { return _isReturnedToPool; }
    bool IsBeingDestroyed() const { return _isBeingDestroyed; }
    virtual bool IsTargetable() const { return true; }
    virtual bool IsValidAttackTarget() const { return true; }
    engine::Vec2 Position() const;
    engine::Vec2 BasePosition() const;
    engine::SpriteRenderer* SpriteRenderer() const;
    DebuffController* Debuffs() const;
    EEnemyType Type() const { return EnemyData ? EnemyData->enemyType : EEnemyType::None; }
    uint32_t SpawnVersion() const { return engine::Object::SpawnVersion(); }

    // Damage intake: the five entries of the shared pipeline.
    virtual void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical,
                            EUnitType attackerUnitType, engine::Vec2 damageSource);
    virtual void TakeDamage(float damage, EUnitRaceType attackerRace, EUnitType attackerUnitType,
                            engine::Vec2 damageSource);
    virtual void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical,
                            engine::Vec2 damageSource);
    virtual void TakeDamage(float damage, EUnitRaceType attackerRace, engine::Vec2 damageSource);
    virtual void TakeMinionDamage(float damage, EUnitRaceType attackerRace, int32_t minionId,
                                  engine::Vec2 damageSource);
    // A walk's hit (HitWalk), landed as TakeDamage(damage, race, false, unit, {}) lands it: down
    // the short path with what the walk decided, or else through TakeDamage.
    void TakeWalkHit(HitWalk& walk);

    // Health changes and feedback.
    virtual void Heal(float healAmount);
    virtual void ReduceMaxHealth(float reductionPercent);
    virtual void ShowHealEffect(float healAmount);
    virtual void ShowHealText(float healAmount);
    virtual void ShowDamageEffect(float damage, bool isCritical);
    virtual void ShowDamageText(float damage, bool isCritical);
    virtual engine::Vec2 GetDamageTextOrigin() const;
    virtual int32_t GetDamageTextType(float damage) const;
    virtual void ShowDebuffText(const std::string& debuffName);
    void StopDamageEffects();

    // Debuffs.
    void ApplyDebuff(EDebuffType type, float durationMultiplier, int32_t stacks, float sourceDamage,
                     engine::Ref<UnitController> sourceUnit, std::optional<float> fixedDuration,
                     float effectMultiplier) override;
    virtual void RemoveDebuff(EDebuffType type);
    virtual bool HasDebuff(EDebuffType type) const;
    virtual int32_t GetDebuffStacks(EDebuffType type) const;
    // Kept with the hit terms: an override says when its answer changes (ForgetHitTerms).
    virtual float GetIncomingDamageMultiplier() const;
    float GetIncomingDamageMultiplierForRace(EUnitRaceType attackerRace) const;
    // Called whenever the enemy's debuffs' factors may have changed: its next hit works its kept
    // terms out again.
    void ForgetHitTerms() { _hitTerms.epoch = 0; }

    // Questions the parts ask.
    virtual float GetMoveSpeedMultiplier() const;
    virtual bool CanMove() const;
    virtual bool CanAttack() const;
    virtual float GetOutgoingDamageMultiplier() const;
    float GetModuleAttackDelayMultiplier() const;
    float GetMagicCircleAttackDelayMultiplier() const;
    virtual bool IsStealthed() const;
    virtual bool IsKnockbackActive() const;
    virtual bool ShouldIgnoreProjectile(EUnitType attackerUnitType) const;
    virtual void ApplyKnockback(engine::Vec2 direction, float force);
    virtual void MaintainKnockback(engine::Vec2 direction, float force);
    virtual void ApplyMovementStop(float duration);

    // Skill queries: neutral without a skill.
    bool TryActivateFrostAttack();
    bool TryActivateRushAttackSkill();
    bool IsSkillSlowed() const;
    bool IsSkillActivating() const;
    float GetRushAttackDamageMultiplier() const;
    bool IsGliding() const;
    bool IsTransformed() const;
    float GetDeathTransformDamageMultiplier() const;
    float GetDeathTransformAttackRange() const;
    bool IsAmbushing() const;
    float EvasionFieldRadius() const;
    float EvasionChance() const;
    // A shot that one frame carried from `from` to `to`, and whose sweep is about to hit this enemy
    // (passing within `hitReach`), is first heard where a physics step could have found it in the
    // open projectile-detection area on its way in. True when the skill destroyed it there.
    bool HearsShotOnItsWayIn(engine::Collider& shot, engine::Vec2 from, engine::Vec2 to, float hitReach);
    // The same for a shot whose contact with the enemy's body is about to hit it, after the last
    // frame carried it from `from` to where it stands.
    bool HearsShotOnItsWayIn(engine::Collider& shot, engine::Vec2 from, const engine::Collider& body);

    // Changes made by others.
    void ApplyModuleMovementSlowdown(float percent);
    void ApplyModuleAttackSlowdown(float percent);
    void ApplyMagicCircleSlowdown(float percent);
    void RemoveMagicCircleSlowdown();
    void SetExperienceGrant(bool shouldGive) { ShouldGiveExperience = shouldGive; }
    void SetAsSplitEnemy(std::string groupID, bool shouldGiveExp);
    void ClearSplitInfo();
    void MarkForMechaDroneKill(engine::Ref<CarrierController> carrier) { _mechaDroneKillMarker = carrier; }
    void SetColliderEnabled(bool enabled);
    // The collider that the enemy stands with (its node's first); null once that is gone.
    engine::Collider* BodyCollider() const;
    void RegisterAirManWhirlwindHit(int32_t whirlwindId, float currentHealthDamagePercent,
                                    EUnitRaceType attackerRace, EUnitType attackerType);
    // One shared reduction for every enemy; refused while one runs.
    static bool ApplyGlobalDamageReduction(float reductionPercent, float duration);
    static float GetGlobalDamageReductionMultiplier();
    // The stage's resistances by attacker race; none clears them.
    static void SetGlobalStageResistances(const std::vector<EUnitRaceType>* races,
                                          const std::vector<float>* rates);

    // Parts, by their exact type.
    template <class T>
    T* GetEnemyComponent() const {
        return static_cast<T*>(PartOfType(typeid(T)));
    }
    template <class T>
    T* AddEnemyComponent();
    const std::vector<IEnemyComponent*>& EnemyComponents() const { return _enemyComponents; }
    void DisableComponents();

    // Health bars.
    void InitializeBossHealthBar();
    void SendBossHealthUpdateEvent();
    void SendBossHealthDeactivateEvent();
    void InitializeEliteHealthBar();
    void SendEliteHealthUpdateEvent();
    void SendEliteHealthDeactivateEvent();

    // Unit-type families.
    static bool IsProjectileTypeUnit(EUnitType type);
    static bool IsFireTypeUnit(EUnitType type);
    static bool IsElectricTypeUnit(EUnitType type);
    static bool IsIceTypeUnit(EUnitType type);
    static bool IsEnergyTypeUnit(EUnitType type);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The creation step, once per pooled object.
    virtual void SetupBaseComponents();
    void RegisterExistingEnemyComponents();
    virtual void ApplyStageAndWaveCoefficients(const EnemyDataSO* enemyData);
    // Kept with the hit terms: a rate that changes moves their epoch (KeptHitTerms).
    virtual float GetExtraResistRate(EUnitRaceType attackerRace) const;
    virtual engine::Task<> InitializeComponents();
    void InitializeSkill();
    void ResetSkillStates();
    void CleanupSkill();
    void FindBaseController();
    void UpdateComponents();
    void StepLivingEnemy();
    static void UpdateGlobalDamageReduction();

    // The services a hit reads, kept; found again first if the manager registry changed since.
    static const EnemyServices& Services() { return s_services.Current(); }

    // Pipeline parts that snake bodies reuse.
    void TakeDamageInternal(float damage, EUnitRaceType attackerRace, bool isCritical,
                            EUnitType attackerUnitType, int32_t attackerMinionId, engine::Vec2 damageSource);
    // A crowd's common hit, taken whole and to the bit of the full pipeline; false if it is not one.
    bool TakePlainHit(float damage, EUnitRaceType attackerRace, bool isCritical, EUnitType attackerUnitType,
                      int32_t minionId);
    // What a walk's hits share, decided again (HitWalk); and whether what it decided stands.
    static void DecideWalk(HitWalk& walk);
    static bool WalkStands(const HitWalk& walk);
    // The steps of one hit take the services as the hit found them.
    bool WardsOffHit(IEnemySkill* skill, const EnemyServices& services);
    float IncomingDamage(float damage, EUnitRaceType attackerRace, EUnitType attackerUnitType,
                         const AttackerChips* unitChips, bool& isCritical,
                         const EnemyServices& services) const;
    // The chip steps take the attacker's chips as the hit read them (AttackerChips::For), once
    // for the multipliers and once for the procs (left out while the first row can strike none
    // and the lists stand), rather than each asking for them again.
    float ApplyChipTargetBonuses(float damage, EUnitType attackerUnitType, const AttackerChips& chips,
                                 bool& isCritical) const;
    void LoseHealth(float damage);
    void ProcessChipProcs(bool isCritical, float finalDamage, EUnitType attackerUnitType);
    float CalculateRaceDamageMultiplier(EUnitRaceType attackerRace) const;
    // The resistance before the equipment eases it, and the factor that it gives.
    float RaceResistance(EUnitRaceType attackerRace) const;
    static float RaceFactorOf(float resistance, EUnitRaceType attackerRace);
    static float StageResistRate(EUnitRaceType attackerRace);
    // The race factor, the debuffs' two factors and the global reduction of a hit of that race,
    // kept from the enemy's last hit while none of them can have changed since.
    const KeptHitTerms& HitTerms(EUnitRaceType attackerRace) const {
        const KeptHitTerms& kept = _hitTerms;
        if (kept.epoch == KeptHitTerms::Epoch() && kept.race == attackerRace && kept.row == EnemyData.get())
            return kept;
        return WorkOutHitTerms(attackerRace);
    }
    [[gnu::noinline]] const KeptHitTerms& WorkOutHitTerms(EUnitRaceType attackerRace) const;
    float ApplyHighHealthDamageBonus(const AttackerChips& chips) const;
    float ApplyDebuffedTargetDamageBonus(const AttackerChips& chips) const;
    float ApplyEliteBossTargetDamageBonus(const AttackerChips& chips) const;
    bool CheckIgnoreDamageReductionProc(const AttackerChips& chips) const;
    bool IsFullHealth() const { return CurrentHealth >= FinalMaxHealth - kFullHealthTolerance; }
    float ApplyFullHealthCriticalChipEffect(float damage, EUnitType attackerUnitType,
                                            const AttackerChips& chips, bool& isCritical) const;
    float GetDamageReductionMultiplier() const;
    float SumModuleBonuses(EUnitType attackerUnitType) const;
    float GetEnemyBookDamageBonus() const;
    // The same two for a hit that has asked for the Ark's mode already, the book's as the factor
    // that the hit takes (1 + the bonus).
    float ModuleTerms(BattleMode* arkInItsMode, EUnitType attackerUnitType) const;
    float EnemyBookFactor(const EnemyServices& services, bool arkMode) const;
    const EnemyBookManager* BookOfItsKind(const EnemyServices& services, bool arkMode) const;
    float ProcessCriticalMaxHealthDamage(bool isCritical, float finalDamage, EUnitType attackerUnitType,
                                         const AttackerChips& chips);
    float ProcessProcCriticalDamage(EUnitType attackerUnitType, const AttackerChips& chips);
    float ProcessAllAttackMaxHealthDamage(float finalDamage, EUnitType attackerUnitType,
                                          const AttackerChips& chips);
    float DealProcDamage(float extra, EUnitType attackerUnitType, bool critical);
    bool CheckEvasionFieldAndShouldEvade(const EnemyServices& services) const;
    [[gnu::noinline]] bool EvadesInAField(const EnemyManager& enemies) const;
    void ShowEvasionText();
    void PublishChipMessages(bool isCritical);

    // Death.
    void NotifyMechaDroneKillMarkerIfAny();
    void RecordKillToEnemyBook();
    void PlayDeathSound();
    void PlayDeathEffectAtPosition(engine::Vec2 position);
    // Every hit restarts the tenth of a second of red. Until the restarted sequence has next moved
    // no time has passed on it, so a further hit (a rupture's line, a blizzard's tick: many in one
    // frame) would restart it to the same place: it is left as it is, and asked first, before the
    // sprite and the node, which such a hit need not read.
    bool DamageFlashJustRestarted() const { return _damageFlashRestarted && _damageFlashSequence; }
    void RestartDamageFlash();
    // The ways through a hit's flash and number that make a call of their own, apart from the
    // crowd's common one, which then makes none and saves no registers.
    [[gnu::noinline]] void RestartFlashAndShowDamageText(float damage, bool isCritical);
    [[gnu::noinline]] void ShowDamageTextAsked(float damage, bool isCritical);
    [[gnu::noinline]] void ShowDamageNumber(DamageTextManager& texts, float damage, bool isCritical);
    engine::Task<> HealFlashEffect();

    engine::Ref<engine::PhysicsBody> _rigidbody2D;
    engine::Ref<engine::Collider> _collider2D;
    bool _isUnregistered = false;
    // What a walker's step reads of the enemy on every frame besides its flags: the stop's timer and
    // the slowdowns that its speed and its attack's delay multiply in. They lie just before the lists
    // of parts, inside the lines that the walk over the update hooks fetches ahead of the step.
    float _movementStopTimer = 0;

private:
    float _moduleMovementSlowdown = 0;
    float _moduleAttackSlowdown = 0;
    float _magicCircleMovementSlowdown = 0;
    float _magicCircleAttackSlowdown = 0;

    void ListenToTriggerContacts();
    void HandleProjectileDestruction(engine::Ref<engine::Collider> other);
    void ApplyCoefficients(float& health, float& attack) const;

    // The part listed under a type, null when there is none; a type asked for and absent is
    // listed as absent. An enemy has a few parts, asked for on every hit and step: a short list
    // found by the type's address reads one block where a map hashed the type's name.
    IEnemyComponent*& PartOfType(const std::type_info& type) const;
    void ListPart(const std::type_info& type, IEnemyComponent* part);
    void ClearParts();
    EnemyStealthComponent* StealthPart() const;

    std::vector<IEnemyComponent*> _enemyComponents;
    mutable std::vector<std::pair<const std::type_info*, IEnemyComponent*>> _partsByType;

protected:
    // Read by the flash and the numbers, not by the step: past the lines that it fetches.
    engine::Color _originalSpriteColor{1, 1, 1, 1};
    float _damageTextYOffset = 0;

private:
    bool _listensToTriggerContacts = false;
    engine::Ref<CarrierController> _mechaDroneKillMarker;
    std::optional<std::set<int32_t>> _airManWhirlwindHitIds;
    bool _airManThirdHitTriggered = false;
    BossHealthUpdateEventData _bossHealthEventData;
    bool _bossHealthBarInitialized = false;
    EliteHealthUpdateEventData _eliteHealthEventData;
    bool _eliteHealthBarInitialized = false;
};

template <class T>
T* BaseEnemyController::AddEnemyComponent() {
    T* part = GetNode()->template GetOrAddComponent<T>();
    for (IEnemyComponent* listed : _enemyComponents)
        if (listed == part) return part;
    _enemyComponents.push_back(part);
    ListPart(typeid(T), part);
    return part;
}

// The enemy is not of standard layout (it has virtual functions), where the standard leaves
// offsetof open; the compiler gives the plain offsets of a class without virtual bases.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
constexpr std::size_t BaseEnemyController::HitFieldsEnd() {
    using E = BaseEnemyController;
    constexpr std::size_t end = CB_FIELD_END(E, _spriteRenderer);
    constexpr std::size_t hitFieldEnds[] = {
        CB_FIELD_END(E, EnemyID),
        CB_FIELD_END(E, CurrentHealth),
        CB_FIELD_END(E, FinalMaxHealth),
        CB_FIELD_END(E, IsOpponent),
        CB_FIELD_END(E, LastAppliedDamage),
        CB_FIELD_END(E, AccumulatedDamage),
        CB_FIELD_END(E, EnemyData),
        CB_FIELD_END(E, _debuffController),
        CB_FIELD_END(E, _isReturnedToPool),
        CB_FIELD_END(E, _isBeingDestroyed),
        CB_FIELD_END(E, _damageFlashRestarted),
        CB_FIELD_END(E, _hasStealthPart),
        CB_FIELD_END(E, _isDamageFlashActive),
        CB_FIELD_END(E, _currentSkill),
        CB_FIELD_END(E, _damageFlashSequence),
        CB_FIELD_END(E, _hitTerms),
    };
    static_assert(std::ranges::max(hitFieldEnds) <= end,
                  "a field every hit reads lies past the flash's sprite, beyond what is fetched ahead");
    return end;
}
#pragma clang diagnostic pop

// How much of an enemy a crowd's hitters (a rupture's line, a blizzard's tick) fetch ahead of its
// hit: every line that the bytes up to the end of the hit's fields touch, wherever the object lies.
// Worked out at compile time: a hit's field moved past the last of them fails to compile. The bytes
// count from the enemy's front and the fetch starts at its object base (FetchOf), which lies there
// while it comes first among the enemy's bases: the enemies' tests check that it does.
inline constexpr std::size_t kEnemyHitFetchBytes = BaseEnemyController::HitFieldsEnd();

}  // namespace cb
