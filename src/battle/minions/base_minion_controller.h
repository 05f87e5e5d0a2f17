// A battle minion: the component on the root of a minion's battle object. The minion manager
// creates the object at the start of a battle and calls Initialize once; from then on the minion
// follows the hero on a damped spring (a long way off it jumps), attacks by itself, drives its
// animator and sounds and feeds the skill gauge above it.
//
// An attack goes one of two ways. With a skill object (made by the skill registry from the row's
// skill type) the skill decides when and how to strike and the controller supplies the target and
// plays the animations; without one the controller strikes on a fixed cooldown through the kind's
// PerformAttack. The ten kinds derive from this class and change only the hooks listed last below.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/minions/minion_preview_settings.h"
#include "battle/minions/minion_skill_cooldown_ui.h"
#include "core/data/shared_enums.h"
#include "engine/animation/animator.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "meta/minions/minion_types.h"

namespace engine {
class Animator;
class Node;
class SpriteRenderer;
struct AnimationEvent;
}  // namespace engine

// A kind's field list: the base's template values, then the kind's own.
#define MINION_CONTROLLER_FIELDS(...)                                                   \
    FIELDS(_animator, _icon, _previewSettings, _useScaleForFacing, _defaultFacingRight, \
           _cooldownUI __VA_OPT__(, ) __VA_ARGS__)
// The base's template values that a kind's template may leave unbound.
#define MINION_CONTROLLER_OPTIONAL_FIELDS "_animator", "_cooldownUI"

namespace cb {

class AudioManager;
class BaseController;
class IMinionSkill;
class MinionSkillContext;
class MinionSkillCooldownUI;
class StageManager;
struct MinionDataSO;
struct MinionSaveData;
struct MinionSkillDataSO;

// The lender's rarity and attack, carried by a minion lent by a guild member.
struct MinionStatOverride {
    MinionStatOverride(EMinionRarity rarity, float attack) : Rarity(rarity), Attack(attack) {}
    const EMinionRarity Rarity;
    const float Attack;
};

class BaseMinionController : public engine::Component {
public:
    static constexpr float FollowStopDistance = 0.4f;
    static constexpr float TeleportDistance = 15.0f;
    static constexpr float WalkingSpeedThreshold = 0.1f;
    static constexpr float WalkingSpeedThresholdSqr = 0.01f;
    static constexpr float HeroMinX = -3.0f;
    static constexpr float HeroMaxX = 3.0f;
    static constexpr float DefaultCooldown = 1.5f;
    static constexpr float DefaultRange = 10.0f;
    static constexpr float DefaultCoefficient = 50.0f;
    static constexpr float RandomOffsetRangeY = 0.1f;
    static constexpr float DirectionChangeThreshold = 0.5f;
    static constexpr float MinionSpawnYOffset = -0.1f;
    static constexpr float kSpringSubStep = 0.02f;
    static constexpr const char* SFX_SUFFIX_NORMAL = "_Normal";
    static constexpr const char* SFX_SUFFIX_SKILL = "_Skill";
    static constexpr const char* kAttackParam = "Attack";
    static constexpr const char* kSkillParam = "Skill";
    static constexpr const char* kIsWalkingParam = "IsWalking";
    static constexpr const char* kIsUsingSkillParam = "IsUsingSkill";
    static constexpr const char* kAttackHitEvent = "OnAttackHit";
    static constexpr const char* kSkillHitEvent = "OnSkillHit";

    // Template values.
    engine::Ref<engine::Animator> _animator;  // the first animator among the children when unset
    std::string _icon;                        // also the gauge's picture when the skill has none
    MinionPreviewSettings _previewSettings;
    bool _useScaleForFacing = true;  // turn by mirroring the scale, else by the sprite's flip
    bool _defaultFacingRight = false;
    engine::Ref<MinionSkillCooldownUI> _cooldownUI;
    MINION_CONTROLLER_FIELDS()

    BaseMinionController() = default;
    BaseMinionController(const BaseMinionController& other);
    ~BaseMinionController() override;

    // Once, after the object is made: the row, the save entry (a temporary one for a rental), the
    // hero it follows and its place beside the hero.
    virtual void Initialize(const MinionDataSO* data, std::shared_ptr<MinionSaveData> saveData,
                            engine::Node* heroTransform, engine::Vec2 offset);
    // Before Initialize, for a minion lent by a guild member.
    void PrepareAsRental(MinionStatOverride statOverride);

    const std::string& Icon() const { return _icon; }
    const MinionDataSO* Data() const { return _data; }
    int32_t MinionId() const;
    int32_t MinionStatKey() const { return MinionId(); }
    bool IsRental() const { return _statOverride.has_value(); }
    float RentalAttack() const { return _statOverride ? _statOverride->Attack : 0; }
    bool IsActive() const { return _isActive; }
    // 1 just used, 0 ready; 0 for a minion without a special skill.
    float SpecialSkillCooldownProgress() const;

    virtual void TriggerAttackAnimation();
    virtual void TriggerSkillAnimation();
    // Animation events at the hit frames of the clips.
    virtual void OnAttackHit();
    virtual void OnSkillHit();
    virtual void ReduceCooldown(float seconds);
    virtual void Deactivate();
    // Back to a blank state in which Initialize may run again.
    virtual void OnReturnToPool();

    // For tests and the kinds.
    IMinionSkill* Skill() const { return _skill.get(); }
    MinionSkillContext* SkillContext() const { return _skillContext.get(); }
    engine::Node* HeroTransform() const;
    std::shared_ptr<MinionSaveData> SaveData() const { return _saveData; }
    engine::Vec2 Velocity() const { return _currentVelocity; }
    engine::Vec2 TargetOffset() const { return _targetOffset; }
    bool IsStationary() const { return _isStationary; }
    float SpecialSkillCooldown() const { return _cachedSpecialSkillCooldown; }
    float LastAttackTime() const { return _lastAttackTime; }
    bool IsFacingRight() const { return _isFacingRight; }
    engine::Animator* GetAnimator() const;

protected:
    // The follow spring of a move type.
    virtual float GetMaxSpeed(EMinionMoveType moveType) const;
    virtual float GetSpringStiffness(EMinionMoveType moveType) const;
    virtual float GetDamping(EMinionMoveType moveType) const;
    virtual void InitializeCooldownUI();
    virtual void InitializeAnimator();
    virtual void InitializeSkillSystem();
    // The kind's skill type; the base takes the row's, or a basic one by the attack type.
    virtual EMinionSkillType GetSkillType() const;
    virtual void ConfigureSkill(IMinionSkill* skill, MinionSkillContext* context);
    // Kinds cache their services or place themselves here; call the base first.
    virtual void OnInitialized();
    virtual void UpdateCooldownUI();
    virtual void UpdateMovement();
    virtual void InitializeFacing();
    virtual void SetFacingRight(bool faceRight);
    virtual void UpdateFacing(engine::Vec2 destination);
    virtual void UpdateAnimation();
    virtual void UpdateIsUsingSkillAnimation(bool isUsingSkill);
    virtual void PlayAttackSound();
    virtual void PlaySkillSound();
    virtual void UpdateCombat();
    virtual void UpdateCombatWithSkill();
    virtual void UpdateCombatLegacy();
    virtual engine::Node* FindTarget();
    // The normal attack of a minion without a skill object.
    virtual void PerformAttack(engine::Node* target) = 0;
    // One legacy hit: the lender's attack for a rental, else base attack x coefficient x guild bonus.
    virtual float CalculateDamage();
    virtual void OnDeactivated() {}
    virtual void ResetAnimationState();
    virtual void CleanupSkillSystem();

    static float Now();
    // Sets the animator's "Attack" trigger: the normal attack clip of a minion without a skill.
    void PlayAttackAnimation();
    // The template component at a path ("Prefabs/Minions/TurtleShell"), or none.
    template <class T>
    static engine::Ref<T> TemplateAt(const std::string& path) {
        engine::Node* node = TemplateNodeAt(path);
        return engine::Ref<T>(node ? node->GetComponent<T>() : nullptr);
    }
    static engine::Node* TemplateNodeAt(const std::string& path);
    // The battle's bunker, looked up again whenever the one kept is gone or dead.
    BaseController* CurrentBunker();
    // The bunker's position, or the minion's own without a bunker.
    engine::Vec2 GetBunkerPosition();
    // The nearest visible enemy within range of a point.
    static engine::Node* NearestEnemyFrom(engine::Vec2 position, float range);
    // What ConfigureSkill hands over, each only when set: a shot template by path, a point, and the
    // animator with the names of its attack and skill triggers.
    static void StoreShotTemplate(MinionSkillContext* context, const char* key, const std::string& path);
    static void StorePoint(MinionSkillContext* context, const char* key,
                           const engine::Ref<engine::Node>& point);
    void StoreAnimator(MinionSkillContext* context, bool withSkillTrigger) const;
    // Holds the minion still for an animation of that length.
    void LockMovementFor(float seconds);
    void SetTargetOffset(engine::Vec2 offset) { _targetOffset = offset; }
    StageManager* CachedStageManager() const;

    const MinionDataSO* _data = nullptr;
    std::shared_ptr<MinionSaveData> _saveData;
    bool _isActive = false;
    engine::Vec2 _currentVelocity;
    float _cachedRange = DefaultRange;
    std::shared_ptr<IMinionSkill> _skill;
    std::shared_ptr<MinionSkillContext> _skillContext;

private:
    void Update() override;
    void OnDestroy() override;

    void CacheDataValues();
    void CacheSpecialSkillCooldown();
    void InjectSkillTierData(EMinionSkillType skillType);
    void OnAnimatorEvent(const engine::AnimationEvent& event);
    bool IsSkillExecuting() const;
    void DrawNewJitter();
    void Teleport(engine::Vec2 destination);
    void IntegrateSpring(engine::Vec2 destination, float distance);
    bool ReadHasOverriddenSkillAnimation() const;
    void PlaySound(const std::string& name) const;

    engine::Ref<engine::Node> _heroTransform;
    engine::Vec2 _targetOffset;
    engine::Vec2 _randomDestinationOffset;
    engine::Vec2 _lastHeroDirection;
    bool _wasMoving = false;
    std::optional<MinionStatOverride> _statOverride;
    bool _isStationary = false;
    float _cachedCooldown = DefaultCooldown;
    float _lastAttackTime = 0;
    float _lastSpecialSkillTime = 0;
    float _cachedSpecialSkillCooldown = 0;
    bool _wasExecutingSkill = false;
    float _attackLockEndTime = 0;
    float _cachedAttackAnimLength = 0;
    float _cachedSkillAnimLength = 0;
    bool _hasIsWalkingParam = false;
    bool _hasAttackParam = false;
    bool _hasSkillParam = false;
    bool _hasIsUsingSkillParam = false;
    bool _hasOverriddenSkillAnimation = false;
    bool _wasWalking = false;
    bool _wasUsingSkill = false;
    bool _isFacingRight = false;
    uint64_t _animatorListener = 0;
    engine::Ref<engine::SpriteRenderer> _baseSpriteRenderer;
    std::string _cachedAttackSfxName;
    std::string _cachedSkillSfxName;
    engine::Ref<AudioManager> _audioManager;
    engine::Ref<StageManager> _cachedStageManager;
    engine::Ref<BaseController> _cachedBunker;
};

}  // namespace cb
