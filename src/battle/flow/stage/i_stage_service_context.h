// What a mode's stage play service may do to the running stage: read the tables, set the current
// stage and wave, and announce them. The stage manager implements it and hands itself to each
// service, so a service never touches the tables or the event bus itself.
#pragma once
#include <cstdint>
#include <string>

#include "boot/scenes/game_mode_type.h"
#include "engine/tasks/task.h"

namespace cb {

struct StageDataSO;
struct WaveDataSO;
struct ArkStageDataSO;

class IStageServiceContext {
public:
    virtual ~IStageServiceContext() = default;

    virtual engine::Task<const WaveDataSO*> LoadWaveDataAsync(int32_t waveId) = 0;
    virtual engine::Task<const StageDataSO*> LoadStageDataAsync(int32_t stageId) = 0;
    virtual engine::Task<const ArkStageDataSO*> GetArkStageDataAsync(int32_t stageId) = 0;
    virtual void AddWaveDataToCache(int32_t waveId, WaveDataSO wave) = 0;
    virtual float GetStageAttackCoefficient() const = 0;
    virtual float GetStageHealthCoefficient() const = 0;
    virtual float GetWaveAttackCoefficient(int32_t waveIndex) const = 0;
    virtual float GetWaveHealthCoefficient(int32_t waveIndex) const = 0;
    virtual void CalculateDynamicBalanceHpMultiplier(int32_t stageId) = 0;
    virtual void DispatchStageStartedEvent(const StageDataSO* stage) = 0;
    virtual void DispatchStageCompletedEvent(const StageDataSO* stage) = 0;
    virtual void DispatchStageStoppedEvent() = 0;
    virtual void DispatchWaveStartedEvent(const WaveDataSO* wave, int32_t waveIndex) = 0;
    virtual void DispatchWaveCompletedEvent() = 0;
    virtual void LogStageEvent(int32_t stageId, std::string eventType, bool voluntaryExit) = 0;
    virtual void RecordStageClear(int32_t stageId, float baseHealthPercentage, bool perfectClear) = 0;
    virtual GameModeType GetCurrentGameMode() const = 0;
    virtual bool IsSandboxModeActive() const = 0;
    virtual void SetCurrentArkStageData(const ArkStageDataSO* arkStage) = 0;
    virtual const ArkStageDataSO* GetCurrentArkStageData() const = 0;
    virtual void SyncCurrentStageData(const StageDataSO* stage) = 0;
    virtual void SyncCurrentWaveData(const WaveDataSO* wave, int32_t waveIndex) = 0;
};

}  // namespace cb
