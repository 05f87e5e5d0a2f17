/*
 * Runs the claim and season state behind the conveyor: one table row is current, and a claim
 * grants its currency pairs without moving the position. The screen advances it afterwards through
 * SetCurrentSlotIndex, and band changes likewise wait for ApplyLevelTransition. InitializeAsync
 * has to load the table before it restores the record, because restoring rebuilds the band from
 * the saved level. PrepareForSeasonAsync then marks the event active and, for a new season, resets
 * the progress. Changes to saved state go through RequestSave, and DoSaveAsync takes its snapshot
 * when the write runs.
 */
#include "events/revoruze_dazer/revoruze_dazer_manager.h"

#include <algorithm>

#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/values/date_time.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/schedule/event_schedule_rows.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "player/save/save_kind_registration.h"

namespace cb {

namespace {

const ManagerRegistration<RevoruzeDazerManager> kRow("RevoruzeDazerManager");
const SaveKindRecord<RevoruzeDazerSaveData> kKind(ESaveDataType::RevoruzeDazer);

bool IsValidPair(ECurrencyType type, int32_t amount) { return type != ECurrencyType::None && amount > 0; }

// Compares only as many pairs as both columns have: with three currencies and two amounts, the
// third currency is ignored. One valid pair is enough, so a row may mix valid and empty pairs.
bool HasValidReward(const RevoruzeDazerTableDataData& row) {
    const size_t pairs = std::min(row.currencyType.size(), row.amount.size());
    for (size_t i = 0; i < pairs; ++i)
        if (IsValidPair(row.currencyType[i], row.amount[i])) return true;
    return false;
}

}  // namespace

RevoruzeDazerManager::RevoruzeDazerManager() : _saveDebounce([this] { return DoSaveAsync(); }) {}

engine::Task<> RevoruzeDazerManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    _balanceDataManager = Managers::Find<BalanceDataManager>();
    _eventScheduleManager = Managers::Find<EventScheduleManager>();
    _saveDataManager = Managers::Find<SaveDataManager>();
    _playerDataManager = Managers::Find<PlayerDataManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    // The flag keeps a repeated InitializeAsync from subscribing the handler twice; Cleanup clears
    // it, so a later start subscribes again.
    if (!_subscribed) {
        EventManager::Subscribe<EventScheduleEndedEventData>(GameEventType::EventScheduleEnded, this,
                                                             &RevoruzeDazerManager::HandleEventScheduleEnded);
        _subscribed = true;
    }
    _sequence.LoadTableData(_balanceDataManager.Get());
    std::shared_ptr<RevoruzeDazerSaveData> record;
    if (_saveDataManager) {
        try {
            record =
                co_await _saveDataManager->LoadDataAsync<RevoruzeDazerSaveData>(ESaveDataType::RevoruzeDazer);
        } catch (const engine::TaskCanceled&) {
            // Cancellation has to leave the method; caught below, it would be taken for a failed
            // load and the state would be reset to defaults.
            throw;
        } catch (const std::exception& error) {
            engine::Log::Warn("the RevoruzeDazer record did not load: {}", error.what());
        }
    }
    // After a failed load the pointer is still null, which starts the manager from default values.
    LoadFromSaveData(record.get());
}

void RevoruzeDazerManager::Cleanup() {
    if (_subscribed)
        EventManager::Unsubscribe<EventScheduleEndedEventData>(
            GameEventType::EventScheduleEnded, this, &RevoruzeDazerManager::HandleEventScheduleEnded);
    _subscribed = false;
    _saveDebounce.Cancel();
    BaseManager::Cleanup();
}

void RevoruzeDazerManager::OnApplicationPause(bool paused) {
    // A pause may be the last chance to write, so this asks for the immediate save instead of the
    // debounced one; the task is not awaited.
    if (paused) SaveImmediateAsync().Forget();
}

// Only the active flag drops. Season, position and band stay, so preparing the same season again
// switches the event back on without losing progress.
void RevoruzeDazerManager::HandleEventScheduleEnded(const EventScheduleEndedEventData& data) {
    if (!data.Schedule || data.Schedule->eventType != EEventType::RevoruzeDazer) return;
    _isEventActive = false;
    OnStateChanged.Emit();
}

int32_t RevoruzeDazerManager::PlayerLevel() const {
    return _playerDataManager ? _playerDataManager->CurrentLevel : 1;
}

// ---- seasons and bands

// A new season starts at the band's first ordinary row with the final reward open again; the
// conveyor restarts, so no band change is in progress any more.
engine::Task<> RevoruzeDazerManager::PrepareForSeasonAsync(int32_t newSeason) {
    if (!_sequence.IsDataLoaded()) co_return;
    // Makes repeated calls cheap: nothing is rebuilt, saved or signalled when the season is
    // already running with a band.
    if (_isEventActive && newSeason == _currentSeasonNumber && _sequence.HasSequence()) co_return;
    _isEventActive = true;
    const int32_t level = PlayerLevel();
    if (newSeason != _currentSeasonNumber) {
        _sequence.BuildSequenceForLevel(level);
        // The new season number is stored only once a band exists for the player's level.
        // Otherwise the old number stays, and the next call still sees a new season and tries
        // again.
        if (_sequence.HasSequence()) {
            _currentSeasonNumber = newSeason;
            _currentSlotIndex = _sequence.FirstSheetIndex();
            _lastSeasonResetTimestamp = engine::DateTime::SystemUtcNow().ToUnixSeconds();
            _finalRewardClaimed = false;
            _newSeqFirstPos = EConveyorSeqPos::None;
            _newSeqEntrySheetIdx = -1;
            RequestSave();
        }
    } else if (!_sequence.HasSequence()) {
        // Same season but no band, as after loading a record with level 0: the band is built and
        // the position and final reward flag are kept.
        _sequence.BuildSequenceForLevel(level);
        if (_sequence.HasSequence()) RequestSave();
    }
    OnStateChanged.Emit();
}

// When the saved level and the current row disagree, the row wins. With a band built for level 12
// and a current row covering levels 1 to 10, the band is rebuilt for level 1. A missing row or a
// level below 1 changes nothing.
void RevoruzeDazerManager::EnsureSequenceConsistencyForCurrentSlot() {
    const int32_t level = _sequence.CurrentSequenceLevel();
    const RevoruzeDazerTableDataData* row = _sequence.GetSlotData(_currentSlotIndex);
    if (level < 1 || !row) return;
    if (level < row->startLevel || level > row->endLevel) _sequence.BuildSequenceForLevel(row->startLevel);
}

bool RevoruzeDazerManager::NeedsLevelTransition() const {
    return !_sequence.IsLevelInCurrentSequence(PlayerLevel());
}

// Swaps the band only; the current index still names the old row until the screen sets a new one.
void RevoruzeDazerManager::ApplyLevelTransition() {
    _sequence.BuildSequenceForLevel(PlayerLevel());
    OnStateChanged.Emit();
    RequestSave();
}

const RevoruzeDazerTableDataData* RevoruzeDazerManager::GetCurrentActionSlotData() const {
    if (!_sequence.HasSequence()) return nullptr;
    return _sequence.GetSlotData(_currentSlotIndex);
}

// ---- claims

bool RevoruzeDazerManager::IsBandFinished() const {
    // Both tests are needed: the last row has no successor before its claim either, and the flag
    // stays set for the rest of the season, even where further rows follow.
    return _finalRewardClaimed && _sequence.GetNextSheetIndex(_currentSlotIndex) < 0;
}

// A paid row gives false here, since it is granted through OnIapPurchased.
bool RevoruzeDazerManager::CanClaim() const {
    if (_claimAnimationInProgress || IsBandFinished()) return false;
    const RevoruzeDazerTableDataData* row = GetCurrentActionSlotData();
    return row && row->isFree && HasValidReward(*row);
}

bool RevoruzeDazerManager::TryClaimFreeSlot(std::optional<Rewards>& obtainedRewards) {
    return TryClaimSlot(true, nullptr, obtainedRewards);
}

bool RevoruzeDazerManager::OnIapPurchased(const std::string& productId,
                                          std::optional<Rewards>& obtainedRewards) {
    return TryClaimSlot(false, &productId, obtainedRewards);
}

// A pair that fails is logged and skipped: the row counts as claimed, so a retry cannot grant the
// pairs before it a second time.
bool RevoruzeDazerManager::TryClaimSlot(bool expectFree, const std::string* productId,
                                        std::optional<Rewards>& obtainedRewards) {
    // Cleared first, so a refused claim leaves the caller with no value rather than an old one.
    obtainedRewards.reset();
    const RevoruzeDazerTableDataData* row = GetCurrentActionSlotData();
    if (!row || row->isFree != expectFree || !HasValidReward(*row) || !_currencyManager || IsBandFinished())
        return false;
    if (productId && row->LinkPID != *productId) return false;
    // Reached only after every check has passed, so a refused claim keeps the previous claim's
    // chips, equipment and rewards.
    obtainedRewards.emplace();
    _lastClaimedChips.clear();
    _lastClaimedEquipments.clear();
    const size_t pairs = std::min(row->currencyType.size(), row->amount.size());
    for (size_t i = 0; i < pairs; ++i) {
        const ECurrencyType type = row->currencyType[i];
        const int32_t amount = row->amount[i];
        if (!IsValidPair(type, amount)) continue;
        // A true result means the pair is fully handled; otherwise it is credited as plain
        // currency below.
        if (_currencyManager->TryProcessRandomRewardForDisplay(type, amount, &*obtainedRewards,
                                                               &_lastClaimedChips, &_lastClaimedEquipments))
            continue;
        CurrencyManager::CurrencyMap kits;
        if (!_currencyManager->ModifyCurrency(type, amount, kits, false, true)) {
            engine::Log::Warn("a RevoruzeDazer reward of {} x{} was not granted", engine::EnumName(type),
                              amount);
            continue;
        }
        // Adds instead of assigning, so two pairs crediting the same currency are shown together:
        // 50 and 30 give 80.
        for (const auto& [kit, count] : kits) (*obtainedRewards)[kit] += count;
    }
    _lastClaimedRewards = *obtainedRewards;
    // Set before the signal, so listeners that ask IsBandFinished already see the claimed end.
    if (!_finalRewardClaimed && _currentSlotIndex == _sequence.GetCurrentBandLastIndex())
        _finalRewardClaimed = true;
    OnStateChanged.Emit();
    RequestSave();
    return true;
}

// ---- state the screen moves

void RevoruzeDazerManager::SetCurrentSlotIndex(int32_t sheetIdx) {
    if (sheetIdx == _currentSlotIndex) return;
    _currentSlotIndex = sheetIdx;
    OnStateChanged.Emit();
    RequestSave();
}

// Saved without a signal, unlike the current index, as are the entry index and the skip setting.
void RevoruzeDazerManager::SetNewSeqFirstPos(EConveyorSeqPos pos) {
    if (pos == _newSeqFirstPos) return;
    _newSeqFirstPos = pos;
    RequestSave();
}

void RevoruzeDazerManager::SetNewSeqEntrySheetIdx(int32_t sheetIdx) {
    if (sheetIdx == _newSeqEntrySheetIdx) return;
    _newSeqEntrySheetIdx = sheetIdx;
    RequestSave();
}

void RevoruzeDazerManager::SetSkipAnimationEnabled(bool enabled) {
    if (enabled == _skipAnimationEnabled) return;
    _skipAnimationEnabled = enabled;
    RequestSave();
}

// ---- the record

RevoruzeDazerSaveData RevoruzeDazerManager::GetSaveData() const {
    RevoruzeDazerSaveData data;
    data.seasonNumber = _currentSeasonNumber;
    data.lastSeasonResetTimestamp = _lastSeasonResetTimestamp;
    data.icSlotIndex = _currentSlotIndex;
    data.icSequenceStartDataIdx = _newSeqEntrySheetIdx;
    data.icSequenceLevel = _sequence.CurrentSequenceLevel();
    data.icNewSeqFirstPos = static_cast<int32_t>(_newSeqFirstPos);
    data.icSkipAnimationEnabled = _skipAnimationEnabled;
    data.icFinalRewardClaimed = _finalRewardClaimed;
    return data;
}

void RevoruzeDazerManager::LoadFromSaveData(const RevoruzeDazerSaveData* data) {
    const RevoruzeDazerSaveData fresh;
    const RevoruzeDazerSaveData& record = data ? *data : fresh;
    _currentSeasonNumber = record.seasonNumber;
    _lastSeasonResetTimestamp = record.lastSeasonResetTimestamp;
    _currentSlotIndex = record.icSlotIndex;
    _newSeqEntrySheetIdx = record.icSequenceStartDataIdx;
    _newSeqFirstPos = static_cast<EConveyorSeqPos>(record.icNewSeqFirstPos);
    _skipAnimationEnabled = record.icSkipAnimationEnabled;
    _finalRewardClaimed = record.icFinalRewardClaimed;
    // Level 0 means no band was built, and PrepareForSeasonAsync builds one later. The consistency
    // check reads the current index, so it must follow the assignments above.
    if (record.icSequenceLevel > 0) {
        _sequence.BuildSequenceForLevel(record.icSequenceLevel);
        EnsureSequenceConsistencyForCurrentSlot();
    } else {
        _sequence.ResetSequence();
    }
}

// Skipped while the save service is blocked or has not loaded the player's documents.
engine::Task<> RevoruzeDazerManager::DoSaveAsync() {
    if (!_saveDataManager || _saveDataManager->IsSavingBlocked || !_saveDataManager->IsDataLoaded) co_return;
    try {
        // Writes a separate copy, so changes made during the wait do not alter the record being
        // saved.
        co_await _saveDataManager->SaveDataAsync(
            ESaveDataType::RevoruzeDazer,
            engine::ShareRecord(std::make_shared<RevoruzeDazerSaveData>(GetSaveData())));
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the RevoruzeDazer record was not saved: {}", error.what());
    }
}

// Without a save service it returns a finished task, so callers can await it or drop it either
// way.
engine::Task<> RevoruzeDazerManager::SaveImmediateAsync() {
    if (!_saveDataManager) return engine::Task<>::Completed();
    return _saveDebounce.SaveImmediateAsync();
}

}  // namespace cb
