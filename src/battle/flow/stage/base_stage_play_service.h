// The stage run of a special mode, on behalf of the stage manager: start, the loop over the waves,
// each wave's elites and boss, the clear test and the stop, as a chain of virtual steps that a
// mode's service replaces where it differs. Unlike the stage manager's own loop it never records
// kills and never pauses for an Ark row.
#pragma once
#include <cstdint>
#include <memory>
#include <set>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace cb {

class EnemyManager;
class IStageServiceContext;
struct StageDataSO;
struct WaveDataSO;

class BaseStagePlayService : public engine::Object {
public:
    static constexpr int kWavePauseMs = 300;
    static constexpr int kSpawnPollMs = 100;

    virtual void Initialize(IStageServiceContext* context);
    virtual void ResetState();
    virtual void Cleanup();
    virtual engine::Task<> StartStageAsync(std::shared_ptr<const StageDataSO> stage,
                                           engine::CancelToken token);
    virtual void StopStage();
    virtual engine::Task<> ProcessWavesAsync(engine::CancelToken token);
    virtual void OnWaveCompleted();
    virtual bool CheckClearCondition();
    virtual void OnStageCompleted();

    bool IsActive() const { return _isActive; }
    int32_t CurrentWaveIndex() const { return _currentWaveIndex; }
    const StageDataSO* CurrentStageData() const { return _currentStageData; }

protected:
    virtual engine::Task<> OnBeforeStageStartAsync(std::shared_ptr<const StageDataSO> stage,
                                                   engine::CancelToken token);
    virtual engine::Task<> StartCurrentWaveAsync(engine::CancelToken token);
    virtual engine::Task<> WaitForSpawnCompletionAsync(engine::CancelToken token);
    virtual engine::Task<> SpawnEliteAndBossAsync(engine::Ref<EnemyManager> enemies,
                                                  engine::CancelToken token);
    virtual engine::Task<> SpawnElitesForWaveAsync(engine::Ref<EnemyManager> enemies, int32_t waveNumber,
                                                   engine::CancelToken token);
    virtual engine::Task<> SpawnBossForWaveAsync(engine::Ref<EnemyManager> enemies, int32_t waveNumber,
                                                 engine::CancelToken token);
    virtual bool CheckAllElitesKilled() const;

    IStageServiceContext* _context = nullptr;
    bool _isActive = false;
    const StageDataSO* _currentStageData = nullptr;
    std::shared_ptr<const StageDataSO> _currentStageRow;
    int32_t _currentWaveIndex = 0;
    const WaveDataSO* _currentWaveData = nullptr;
    bool _isStageCompleted = false;
    bool _hasReachedLevel20 = false;
    std::set<int32_t> _killedEliteIDs;
    bool _isBossKilled = false;
};

}  // namespace cb
