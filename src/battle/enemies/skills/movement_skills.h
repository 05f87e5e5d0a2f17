// Skills that change how their owner moves or attacks: hiding in ambush until it first reaches the
// bunker, a charge on arrival that hits slow it out of, jumping back after heavy damage, a fast
// diagonal glide when weakened, and freezing the bunker with its hits.
#pragma once
#include "battle/enemies/skills/base_enemy_skill.h"

namespace cb {

// The one flag _isAmbushing answers both whether damage is blocked and whether the skill is
// active, so the two cannot disagree. Arg1 gives the ambush duration and Arg2 the cooldown.
class AmbushSkill : public BaseEnemySkill {
public:
    static constexpr const char* kAmbushParameter = "IsAmbushing";
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override;
    void Reset() override;
    void Cleanup() override;
    bool ShouldBlockDamage() override { return _isAmbushing; }
    bool IsSkillActive() override { return _isAmbushing; }
    bool IsAmbushing() const { return _isAmbushing; }
    float AmbushDuration() const { return Arg1(); }
    float CooldownDuration() const { return Arg2(); }

private:
    void StartAmbush();
    void EndAmbush();
    void SetAmbushLook(bool hidden);

    float _cooldownTimer = 0;
    float _ambushTimer = 0;
    bool _isAmbushing = false;
    bool _hasEnteredAttackRange = false;
};

class RushAttackSkill : public BaseEnemySkill {
public:
    static constexpr float kSlowedSpeed = 0.5f;
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override;
    void Reset() override;
    void OnDamageTaken(float damage) override;
    bool OnEnterAttackRange() override;
    // The slowdown is a factor worked out on demand, so clearing _isSlowed brings back exactly 1
    // and no earlier speed has to be saved.
    float GetMoveSpeedMultiplier() override { return _isSlowed ? kSlowedSpeed : 1; }
    bool IsSlowed() override { return _isSlowed; }
    // Arg2 is a percentage on top of normal damage: 50 gives 1 + 50 / 100 = 1.5, and 0 leaves the
    // damage as it is.
    float GetSkillAttackDamageMultiplier() const { return 1 + Arg2() / 100; }

private:
    bool _isSlowed = false;
    float _slowTimer = 0;
    bool _hasUsedSkillAttack = false;
    bool _wasSlowed = false;
};

class RewindSkill : public BaseEnemySkill {
public:
    static constexpr float kStopSeconds = 1.6f;
    static constexpr float kStepSeconds = 0.25f;
    static constexpr int kPauseMs = 500;
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override {}
    void Reset() override;
    void OnDamageTaken(float damage) override;
    // Zero rather than a small factor: a speed multiplied by it is nil for as long as
    // _isActivating holds.
    float GetMoveSpeedMultiplier() override { return _isActivating ? 0 : 1; }
    bool IsSkillActive() override { return _isActivating; }
    // Static and handed the shared_ptr by value, which the coroutine keeps in its frame: the skill
    // object outlives every suspension even if its other holders let go.
    static engine::Task<> RewindAsync(std::shared_ptr<RewindSkill> skill);

private:
    static engine::Task<> StepBackAsync(std::shared_ptr<RewindSkill> skill, float step);
    float _accumulatedDamage = 0;
    bool _isActivating = false;
};

class GlideSkill : public BaseEnemySkill {
public:
    static constexpr float kGlideAngle = 25;
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override;
    void Reset() override;
    void Cleanup() override;
    bool OnEnterAttackRange() override;
    // The stored boost counts only while gliding; once _isGliding falls the answer is 1, whatever
    // _speedBoostMultiplier still holds.
    float GetMoveSpeedMultiplier() override { return _isGliding ? _speedBoostMultiplier : 1; }
    bool IsGliding() const { return _isGliding; }

private:
    void StartGlide();
    bool _hasTransitioned = false;
    bool _isGliding = false;
    float _speedBoostMultiplier = 1;
};

// Acts through OnAttackHit alone. Update and reset are empty because the class adds no state of
// its own.
class FrostAttackSkill : public BaseEnemySkill {
public:
    void UpdateSkill() override {}
    void Reset() override {}
    bool OnAttackHit() override;
};

}  // namespace cb
