// The RevoruzeDazer reward conveyor: the player faces one row of a level-banded table at a time; a
// free row is claimed with a tap, a paid row by buying its store product, and the screen then moves
// the conveyor on. The manager keeps the position, claims and grants, follows seasons and band
// changes and keeps a small record under the kit's coalesced save.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/ordered_map.h"
#include "events/kit/event_save_debounce.h"
#include "events/revoruze_dazer/revoruze_dazer_records.h"
#include "events/revoruze_dazer/revoruze_dazer_sequence_service.h"
#include "player/currency/currency_type.h"

namespace cb {

class BalanceDataManager;
class Chip;
class CurrencyManager;
class Equipment;
class EventScheduleManager;
class PlayerDataManager;
class SaveDataManager;
struct EventScheduleEndedEventData;

class RevoruzeDazerManager : public BaseManager {
public:
    using Rewards = engine::OrderedMap<ECurrencyType, int32_t>;
    static constexpr double SaveDebounceSeconds = EventSaveDebounce::kSaveDebounceSeconds;

    RevoruzeDazerManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Brings the conveyor into that season; cheap and repeatable, complete when it returns.
    engine::Task<> PrepareForSeasonAsync(int32_t newSeason);
    bool IsEventActive() const { return _isEventActive; }
    int32_t CurrentSeasonNumber() const { return _currentSeasonNumber; }
    int32_t CurrentSlotIndex() const { return _currentSlotIndex; }
    int32_t SequenceLevel() const { return _sequence.CurrentSequenceLevel(); }
    EConveyorSeqPos NewSeqFirstPos() const { return _newSeqFirstPos; }
    int32_t NewSeqEntrySheetIdx() const { return _newSeqEntrySheetIdx; }
    RevoruzeDazerSequenceService& SequenceService() { return _sequence; }
    bool IsFinalRewardClaimed() const { return _finalRewardClaimed; }
    const Rewards& LastClaimedRewards() const { return _lastClaimedRewards; }
    const std::vector<std::shared_ptr<Chip>>& LastClaimedChips() const { return _lastClaimedChips; }
    const std::vector<std::shared_ptr<Equipment>>& LastClaimedEquipments() const {
        return _lastClaimedEquipments;
    }

    // ---- band changes, for the screen
    void EnsureSequenceConsistencyForCurrentSlot();
    bool NeedsLevelTransition() const;
    void ApplyLevelTransition();
    int32_t ComputeNewSeqEntrySheetIdx(int32_t prevTopLeftSheetIdx) const {
        return _sequence.GetContinuationSheetIndex(prevTopLeftSheetIdx);
    }

    const RevoruzeDazerTableDataData* GetSlotData(int32_t sheetIdx) const {
        return _sequence.GetSlotData(sheetIdx);
    }
    int32_t GetNextSheetIndex(int32_t sheetIdx) const { return _sequence.GetNextSheetIndex(sheetIdx); }
    const RevoruzeDazerTableDataData* GetCurrentActionSlotData() const;

    // No claim animation runs and the current row is free, holds a valid reward and is not the
    // claimed end of its band.
    bool CanClaim() const;
    // The current row is its band's end, claimed, with nothing after it.
    bool IsBandFinished() const;
    bool TryClaimFreeSlot(std::optional<Rewards>& obtainedRewards);
    // The grant of a paid row bought in the store: only the current row, when it is paid and sold as
    // that product. Otherwise nothing is granted and the order waits.
    bool OnIapPurchased(const std::string& productId, std::optional<Rewards>& obtainedRewards);

    void BeginClaimAnimation() { _claimAnimationInProgress = true; }
    void EndClaimAnimation() { _claimAnimationInProgress = false; }
    void SetCurrentSlotIndex(int32_t sheetIdx);
    void SetNewSeqFirstPos(EConveyorSeqPos pos);
    void SetNewSeqEntrySheetIdx(int32_t sheetIdx);
    bool IsSkipAnimationEnabled() const { return _skipAnimationEnabled; }
    void SetSkipAnimationEnabled(bool enabled);

    RevoruzeDazerSaveData GetSaveData() const;
    void LoadFromSaveData(const RevoruzeDazerSaveData* data);

    void RequestSave() { SaveAsync().Forget(); }
    engine::Task<> SaveAsync() { return _saveDebounce.SaveWithTheWalletAsync(); }
    engine::Task<> SaveImmediateAsync();

    engine::Signal<> OnStateChanged;

private:
    void OnApplicationPause(bool paused) override;
    int32_t PlayerLevel() const;
    bool TryClaimSlot(bool expectFree, const std::string* productId, std::optional<Rewards>& obtainedRewards);
    engine::Task<> DoSaveAsync();
    void HandleEventScheduleEnded(const EventScheduleEndedEventData& data);

    engine::Ref<BalanceDataManager> _balanceDataManager;
    engine::Ref<EventScheduleManager> _eventScheduleManager;
    engine::Ref<SaveDataManager> _saveDataManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    engine::Ref<CurrencyManager> _currencyManager;
    RevoruzeDazerSequenceService _sequence;
    bool _isEventActive = false;
    int32_t _currentSeasonNumber = 0;
    int32_t _currentSlotIndex = 0;
    EConveyorSeqPos _newSeqFirstPos = EConveyorSeqPos::None;
    int32_t _newSeqEntrySheetIdx = -1;
    int64_t _lastSeasonResetTimestamp = 0;
    bool _skipAnimationEnabled = false;
    bool _claimAnimationInProgress = false;
    bool _finalRewardClaimed = false;
    Rewards _lastClaimedRewards;
    std::vector<std::shared_ptr<Chip>> _lastClaimedChips;
    std::vector<std::shared_ptr<Equipment>> _lastClaimedEquipments;
    EventSaveDebounce _saveDebounce;
    bool _subscribed = false;
};

}  // namespace cb
