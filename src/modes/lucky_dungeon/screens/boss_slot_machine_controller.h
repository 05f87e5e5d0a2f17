// The lucky dungeon lobby's slot machine of boss portraits: three columns that spin when a stage
// is chosen and stop one after the other, left, centre, right, each landing the stage's boss on its
// centre line. A request while it still spins or lands turns it towards the new boss. It decides
// nothing about the game.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace cb {

class SlotColumnController;

class BossSlotMachineController : public engine::Component {
public:
    // The bosses shown when the stage table names none.
    static constexpr int32_t kDefaultBossIDs[] = {11301, 12301, 13301, 14301, 15301};
    static constexpr int32_t kNone = -1;

    engine::Ref<SlotColumnController> _leftSlot, _centerSlot, _rightSlot;
    float _spinDuration = 0.5f;
    float _stopInterval = 0.1f;
    float _stopDuration = 0.3f;
    FIELDS(_leftSlot, _centerSlot, _rightSlot, _spinDuration, _stopInterval, _stopDuration)

    engine::Task<> InitializeAsync(std::vector<int32_t> bossIDs);
    // Fire and forget: spins and lands on the boss.
    void PlaySlotMachineAsync(int32_t targetBossID) { RequestSpin(targetBossID); }
    engine::Task<> SetBossImmediateAsync(int32_t targetBossID);
    engine::Task<> UpdateBossListAsync(std::vector<int32_t> newBossIDs);
    void ResetSlotMachine();

    bool IsInitialized() const { return _isInitialized; }
    bool IsPlaying() const { return _isPlaying; }
    int32_t RequestedBossID() const { return _requestedBossID; }
    const std::vector<int32_t>& BossIDs() const { return _allBossIDs; }

private:
    void OnDestroy() override { ResetSlotMachine(); }

    void RequestSpin(int32_t targetBossID);
    void StartSpinSequence();
    void EnsureSpinning();
    // `sequence` tells this run from a later one that replaced it.
    engine::Task<> RunSpinSequenceAsync(engine::CancelToken token, uint64_t sequence);
    engine::Task<bool> StopColumnsSequentiallyAsync(engine::CancelToken token);
    void CancelCurrentSequence();
    std::vector<SlotColumnController*> Columns() const;

    std::vector<int32_t> _allBossIDs;
    bool _isInitialized = false;
    bool _isPlaying = false;
    std::optional<engine::CancelSource> _sequenceCTS;
    uint64_t _sequence = 0;
    int32_t _requestedBossID = kNone;
    int32_t _currentTargetBossID = kNone;
    std::atomic<bool> _restartRequested = false;
};

}  // namespace cb
