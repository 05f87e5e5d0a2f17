// The battle-wide chip effects that act on the whole battle rather than on one unit's hits: timed
// bunker waves, damage growth and snake slowdown per minute played, slows after every kill, attack
// growth per kill, a paralysis after each card pick, a bonus after a revive, cooldown acceleration
// when the bunker fires a wave, and two chances of extra damage worth a share of an enemy's
// maximum health. It rides on the player's hero and lives exactly as long as that hero.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/events/event_payloads.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/tasks/routine.h"
#include "meta/chips/chip_effect_manager.h"

namespace cb {

class BaseEnemyController;
struct OnAllAttackPerMaxHealthDamage;
struct OnClickAdContinue;
struct OnCriticalPerMaxHealthDamage;

// The messages this system trades on the global broker.
struct OnAdditionalAtk {
    float AdditionalAtk = 0;
};
struct OnDamageMinutePercent {
    float Percent = 0;
};

class InjectSDEffectSystem : public engine::Component {
public:
    static constexpr float kMinuteSeconds = 60;
    static constexpr float kMinSnakeSpeedFactor = 0.1f;
    static constexpr int kKillBonusCap = 30;
    static constexpr float kWaveAccelerationChance = 0.05f;
    static constexpr int kSnapshotCapacity = 64;

    // The one live instance, or none.
    static InjectSDEffectSystem* Instance();

    void Init();
    std::pair<float, float> TryGetEffectValueWithType(EChipEffectType type);
    // Sets the summed values of one effect type, as the chip service's list would give them.
    void PrimeEffect(EChipEffectType type, float value, float subValue) {
        _cachedEffect[type] = {value, subValue};
    }
    std::vector<BaseEnemyController*> GetAllEnemies();

    int TotalKillCount() const { return _totalKillCount; }
    float CurrentStagePlayMinute() const { return _currentStagePlayMinute; }

    // The minute tick and the extra-damage roll, for the timers and tests.
    void TickMinute();
    void RollExtraDamage(BaseEnemyController* enemy, EChipEffectType type);

private:
    void Awake() override;
    void OnDestroy() override;
    void CleanUp();
    void HandleEnemyDied(const EnemyEventData& data);
    void HandleStageStarted();
    void HandleCardSelected();
    void HandleBunkerWaveFired();
    void HandleAdContinue(const OnClickAdContinue& message);
    void SlowSnakes();

    std::map<EChipEffectType, std::pair<float, float>> _cachedEffect;
    int _totalKillCount = 0;
    int _aliveCount = 0;
    float _currentStagePlayMinute = 0;
    bool _countsMinutes = false;
    bool _damagePerMinute = false;
    std::vector<engine::Ref<BaseEnemyController>> _detectedSnapshotBuffer;
    // Extra damage never starts another roll: the pipeline's own message of that damage is ignored.
    bool _dealingExtraDamage = false;
    bool _subscribed = false;
    std::vector<engine::Routine> _timers;
};

}  // namespace cb
