// The skills of the skins in the bunker's skill slots, in battle: the magic circle that slows the
// whole field, the shield pulse that paralyses it, the counter-attack on hits and every 10 s, and
// the one push-back of a snake that reached the end of its path. Nothing acts in the Ark and duel
// modes.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace cb {

struct StageEventData;
class BaseController;
class BaseEnemyController;
class BunkerSkinManager;
class EnemyManager;
class StageManager;
class MagicCircleController;
enum class EBunkerSkinSkillType : int32_t;

class BunkerSkinSkillController : public engine::Component {
public:
    static constexpr float COUNTER_ATTACK_PROC_CHANCE = 0.15f;
    static constexpr float COUNTER_ATTACK_COOLDOWN = 10;
    static constexpr float MAGIC_CIRCLE_COOLDOWN = 40;
    static constexpr float MAGIC_CIRCLE_DURATION = 15;
    static constexpr float PERIODIC_SHIELD_COOLDOWN = 60;
    static constexpr float kCounterStrikeThreshold = 0.1f;
    static constexpr float kOffPathT = 0.01f;
    static constexpr int kOverlapCapacity = 64;

    void TryTriggerCounterAttack(BaseEnemyController* attacker);
    // Spends the push-back once per battle; the percent of the path to push the snake back.
    bool TryTriggerEmergencyKnockback(float& knockbackPercent);
    bool IsMagicCircleSkillEquipped() const;
    bool IsKnockbackPushSkillEquipped() const;
    bool IsPeriodicShieldSkillEquipped() const;
    bool IsCounterAttackSkillEquipped() const;
    float GetMagicCircleSlowdownPercent() const;
    float GetKnockbackPushForce() const;
    float GetPeriodicShieldPercent() const;
    float GetCounterAttackDamagePercent() const;
    bool IsReady() const { return _isInitialized; }
    MagicCircleController* ActiveMagicCircle() const;

    // Set on the bunker's template.
    std::string _magicCirclePrefab;  // a template path ("Prefabs/...")
    float _magicCircleRadius = 5;
    float _counterAttackRadius = 0.5f;
    engine::Ref<engine::Node> _periodicShieldEffect;
    engine::Ref<engine::Node> _periodicShieldEffectCenter;
    FIELDS(_magicCirclePrefab, _magicCircleRadius, _counterAttackRadius, _periodicShieldEffect,
           _periodicShieldEffectCenter)

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    float SkillValue(EBunkerSkinSkillType type) const;
    void HandleInGameStartRequested(const StageEventData& data);
    void CompleteStartUp();
    void UpdateMagicCircle(float deltaTime);
    void SpawnMagicCircle();
    void HandleMagicCircleEnded();
    void UpdatePeriodicShield(float deltaTime);
    void PulseShield();
    void UpdatePeriodicCounterAttack(float deltaTime);
    void StrikeAllEnemies();
    float CounterAttackDamage() const;
    bool Is360Mode() const;

    engine::Ref<BaseController> _baseController;
    engine::Ref<BunkerSkinManager> _bunkerSkinManager;
    engine::Ref<EnemyManager> _enemyManager;
    engine::Ref<StageManager> _stageManager;
    std::vector<engine::Ref<BaseEnemyController>> _aliveEnemiesBuffer;
    std::vector<uint64_t> _counterOverlapBuffer;
    float _counterAttackCooldownRemaining = COUNTER_ATTACK_COOLDOWN;
    float _magicCircleCooldownRemaining = 0;
    float _periodicShieldCooldownRemaining = 0;
    engine::Ref<MagicCircleController> _activeMagicCircle;
    bool _isEmergencyKnockbackUsed = false;
    bool _isInitialized = false;
    bool _isMagicCircleInitialized = false;
    bool _waitsForStart = false;
};

}  // namespace cb
