// Skills that protect their owner: a guard after heavy damage, four short immunity charges, a timed
// damage reduction, a teleport that raises a charge shield, and the destruction of shots that come
// close from below.
#pragma once
#include "battle/enemies/skills/base_enemy_skill.h"

namespace cb {

// Answers block queries with true for Arg1 seconds once enough damage has been taken.
class ShieldGuardSkill : public BaseEnemySkill {
public:
    // Share of the final maximum health, summed over hits.
    static constexpr float kTriggerShare = 0.25f;
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override;
    void Reset() override;
    void OnDamageTaken(float damage) override;
    bool ShouldBlockDamage() override { return _isActive; }

private:
    float _accumulatedDamage = 0;
    bool _isActive = false;
    float _timer = 0;
};

// Charges do not come back with time; Reset alone restores them.
class DamageImmunitySkill : public BaseEnemySkill {
public:
    static constexpr int kCharges = 4;
    static constexpr float kWindowSeconds = 0.38f;
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override;
    void Reset() override;
    bool ShouldBlockDamage() override;

private:
    int _remainingImmunityCount = kCharges;
    bool _isImmunityActive = false;
    float _immunityDuration = 0;
};

// A hit outside the cooldown starts it, however small the damage. Arg1 is the percentage taken
// off, Arg2 the duration and Arg3 the cooldown, both in seconds.
class DamageReductionSkill : public BaseEnemySkill {
public:
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override;
    void Reset() override;
    void OnDamageTaken(float damage) override;
    float GetDamageMultiplier() override;

private:
    bool _isActive = false;
    float _timer = 0;
    float _cooldown = 0;
};

// Arg1 is the share of maximum health, in percent, that sets off the teleport, and Arg2 the number
// of charges the shield gets.
class TeleportShieldSkill : public BaseEnemySkill {
public:
    static constexpr float kTeleportHalfWidth = 2.27f;
    // Outlasts the two teleport steps of 0.3 seconds each, so the stop covers the jump and both
    // animations' waits.
    static constexpr float kTeleportStopSeconds = 0.8f;
    static constexpr int kTeleportStepMs = 300;
    static constexpr float kWindowSeconds = 1;
    static constexpr const char* kShieldEffect = "VFX_Immunity_Visual";
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override;
    void Reset() override;
    void OnDamageTaken(float damage) override;
    bool ShouldBlockDamage() override;
    // The teleport and the shield after it; holds the skill while it waits.
    static engine::Task<> TeleportAsync(std::shared_ptr<TeleportShieldSkill> skill);

private:
    void DeactivateShield();
    void RaiseShield();

    float _accumulatedDamage = 0;
    int _remainingShieldCount = 0;
    bool _isShieldActive = false;
    // Spans the time from the threshold to the shield's end, unlike _isShieldActive, which begins
    // when the shield is up.
    bool _isActivated = false;
    bool _isShieldImmunityActive = false;
    float _shieldImmunityDuration = 0;
};

// Destroys one shot per cooldown of Arg1 seconds.
class ProjectileDestructionSkill : public BaseEnemySkill {
public:
    // Measured to either side of straight down, so the covered cone is 90 degrees wide.
    static constexpr float kMaxAngleDegrees = 45;
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override;
    void Reset() override;
    void OnTriggerContact(engine::Ref<engine::Collider> other) override;
    bool HearsTriggerContacts() const override { return true; }

private:
    float _cooldown = 0;
};

}  // namespace cb
