// Skills that open a field around their owner for a while: hits on enemies inside an evasion field
// may miss, normal enemies inside a stealth field hide, and normal enemies inside a speed field run
// faster. An open field's owner is listed with the enemy registry.
#pragma once
#include <vector>

#include "battle/enemies/skills/base_enemy_skill.h"

namespace cb {

class EvasionFieldSkill : public BaseEnemySkill {
public:
    static constexpr float kTriggerShare = 0.1f;
    static constexpr const char* kFieldEffect = "VFX_Zerg_Elite2_Swarm";
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    void UpdateSkill() override;
    void Reset() override;
    void Cleanup() override;
    void OnDamageTaken(float damage) override;
    bool IsOpen() const { return _isActive; }

private:
    void Close();
    float _accumulatedDamage = 0;
    bool _isActive = false;
    float _timer = 0;
    float _cooldown = 0;
};

// The shared cycle of the stealth and speed fields: a cooldown from spawn, then open for a while,
// then the cooldown again. One that would open while its owner stands at the bunker never opens.
class TimedFieldSkill : public BaseEnemySkill {
public:
    void UpdateSkill() override;
    void Reset() override;
    void Cleanup() override;
    bool IsOpen() const { return _isActive; }

protected:
    virtual float OpenSeconds() const = 0;
    virtual float CooldownSeconds() const = 0;
    virtual void OnOpen() = 0;
    virtual void Apply() = 0;
    virtual void Release() = 0;
    void Close();
    // The living normal enemies within the field's radius, but the owner.
    void CollectInRange(float radius, std::vector<engine::Ref<BaseEnemyController>>& out);

    bool _isActive = false;
    float _timer = 0;
    float _cooldown = 0;
    bool _initialized = false;
    std::vector<engine::Ref<BaseEnemyController>> _affectedEnemies;

private:
    std::vector<engine::Ref<BaseEnemyController>> _aliveEnemiesBuffer;  // reused each frame
};

class StealthFieldSkill : public TimedFieldSkill {
public:
    static constexpr const char* kFieldEffect = "VFX_Protoss_Common4_Stealth";
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;

private:
    float OpenSeconds() const override { return Arg2(); }
    float CooldownSeconds() const override { return Arg1(); }
    void OnOpen() override;
    void Apply() override;
    void Release() override;
};

class SpeedFieldSkill : public TimedFieldSkill {
public:
    static constexpr const char* kFieldEffect = "VFX_Protoss_Common5_Speed";
    void Initialize(engine::Ref<BaseEnemyController> owner, EnemyRow row) override;
    bool IsInSpeedField(const BaseEnemyController* enemy) const;
    float SpeedBoostPercent() const { return Arg4(); }

private:
    float OpenSeconds() const override { return Arg1(); }
    float CooldownSeconds() const override { return Arg2(); }
    void OnOpen() override;
    void Apply() override;
    void Release() override;
    std::vector<engine::Ref<BaseEnemyController>> _inRange;
};

}  // namespace cb
