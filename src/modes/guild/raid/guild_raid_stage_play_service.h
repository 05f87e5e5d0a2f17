// The guild raid's stage run. It brings the raid boss once, then runs the stage's waves without
// end, the last one again and again. The raid has no clear: the battle ends when the bunker falls,
// and then the damage dealt to the boss goes to the server and into the result screen, once.
#pragma once
#include <cstdint>

#include "battle/flow/stage/base_stage_play_service.h"
#include "battle/mode/mode_events.h"

namespace cb {

class GuildRaidStagePlayService : public BaseStagePlayService {
public:
    static constexpr int WAVE_INTERVAL_MS = 300;

    void Initialize(IStageServiceContext* context) override;
    void ResetState() override;
    void Cleanup() override;
    engine::Task<> ProcessWavesAsync(engine::CancelToken token) override;
    bool CheckClearCondition() override { return false; }
    void OnStageCompleted() override { ShowResult(); }
    void OnGuildRaidGameOver() { ShowResult(); }

    void OnDamageUpdated(const GuildRaidDamageEventData& data) { _lastTotalDamage = data.TotalDamage; }
    // Whether the field still holds a wave's enemies: any snake, or an enemy other than a boss kind.
    static bool HasAliveWaveEnemies(const EnemyManager& enemies);
    // The largest of the last total announced, the boss's own count and its float total.
    int64_t ResolveFinalDamage() const;
    void ShowResult();

    int64_t LastTotalDamage() const { return _lastTotalDamage; }
    bool IsResultShown() const { return _resultShown; }

private:
    void SyncWaveDataState(const WaveDataSO* wave, int32_t index);
    engine::Task<> RunWaveAsync(engine::Ref<EnemyManager> enemies, int32_t cursor, engine::CancelToken token);

    int64_t _lastTotalDamage = 0;
    bool _resultShown = false;
};

}  // namespace cb
