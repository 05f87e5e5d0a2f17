/*
 * Drives three slot columns through a cancellable task that spins them, stops them in turn and
 * starts over when the target changes meanwhile. Requests do not touch a running task: they store
 * the wanted boss and raise _restartRequested, which the task polls between its waits. _sequence
 * numbers the runs, so that one which was cancelled and replaced cannot clear its successor's
 * state. InitializeAsync has to finish before spins, resets or immediate landings have an effect.
 */
#include "modes/lucky_dungeon/screens/boss_slot_machine_controller.h"

#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "modes/lucky_dungeon/screens/slot_column_controller.h"

namespace cb {

REGISTER_COMPONENT(BossSlotMachineController);

// The order left, centre, right is also the order in which the columns stop. Unset references are
// left out, so callers need no null test.
std::vector<SlotColumnController*> BossSlotMachineController::Columns() const {
    std::vector<SlotColumnController*> columns;
    for (const auto* column : {&_leftSlot, &_centerSlot, &_rightSlot})
        if (*column) columns.push_back(column->Get());
    return columns;
}

// ---------------------------------------------------------------- building

engine::Task<> BossSlotMachineController::InitializeAsync(std::vector<int32_t> bossIDs) {
    // With a column missing nothing changes, and the machine keeps whatever state it had.
    if (!_leftSlot || !_centerSlot || !_rightSlot) co_return;
    CancelCurrentSequence();
    _requestedBossID = _currentTargetBossID = kNone;
    // An empty list keeps the bosses of an earlier call; the defaults step in when there are none
    // from before either.
    if (!bossIDs.empty()) _allBossIDs = bossIDs;
    if (_allBossIDs.empty()) _allBossIDs.assign(std::begin(kDefaultBossIDs), std::end(kDefaultBossIDs));
    // Held false while the columns are built, so that a spin requested during the await is ignored
    // instead of running on half-built columns.
    _isInitialized = false;
    co_await engine::WhenAll(_leftSlot->InitializeSlotAsync(_allBossIDs),
                             _centerSlot->InitializeSlotAsync(_allBossIDs),
                             _rightSlot->InitializeSlotAsync(_allBossIDs));
    _isInitialized = true;
}

engine::Task<> BossSlotMachineController::UpdateBossListAsync(std::vector<int32_t> newBossIDs) {
    // An empty list is ignored before anything is cancelled, so a running spin goes on.
    if (newBossIDs.empty()) co_return;
    _allBossIDs = newBossIDs;
    co_await InitializeAsync(_allBossIDs);
}

void BossSlotMachineController::ResetSlotMachine() {
    if (!_isInitialized) return;
    CancelCurrentSequence();
    for (SlotColumnController* column : Columns()) column->ResetPosition();
    _isPlaying = false;
    _requestedBossID = _currentTargetBossID = kNone;
}

// ---------------------------------------------------------------- requests

void BossSlotMachineController::RequestSpin(int32_t targetBossID) {
    // Refuses kNone (-1) and zero, and drops requests that come before the columns are ready; they
    // are not queued.
    if (targetBossID <= 0 || !_isInitialized) return;
    if (targetBossID == _requestedBossID && _isPlaying && !_restartRequested) return;
    _requestedBossID = targetBossID;
    if (!_isPlaying) {
        StartSpinSequence();
        return;
    }
    // The running sequence already lands there.
    if (targetBossID == _currentTargetBossID && !_restartRequested) return;
    // Asking for 12301 during a spin to 11301 raises this flag. Asking for 11301 again before the
    // task notices leaves it raised, and the task then takes the newest id, 11301.
    _restartRequested = true;
}

void BossSlotMachineController::StartSpinSequence() {
    _isPlaying = true;
    _restartRequested = false;
    _sequenceCTS.emplace();
    EnsureSpinning();
    // The run gets its own number, which it compares with _sequence when it ends.
    RunSpinSequenceAsync(_sequenceCTS->Token(), ++_sequence).Forget();
}

void BossSlotMachineController::EnsureSpinning() {
    for (SlotColumnController* column : Columns()) column->StartSpin();
}

// Leaves _requestedBossID and _sequence alone: callers set the former themselves, and the next
// start raises the latter.
void BossSlotMachineController::CancelCurrentSequence() {
    if (_sequenceCTS) _sequenceCTS->Cancel();
    _sequenceCTS.reset();
    _restartRequested = false;
    _isPlaying = false;
    _currentTargetBossID = kNone;
}

// ---------------------------------------------------------------- the sequence

// At least the spin duration of spinning, then the columns stop in turn; a request for another
// boss sends the machine back to spinning towards it.
engine::Task<> BossSlotMachineController::RunSpinSequenceAsync(engine::CancelToken token, uint64_t sequence) {
    try {
        while (!token.IsCancelled()) {
            // Each pass of the outer loop is one full spin and stop towards the newest request.
            _currentTargetBossID = _requestedBossID;
            _restartRequested = false;
            float elapsed = 0;
            while (elapsed < _spinDuration) {
                if (token.IsCancelled()) break;
                if (_restartRequested) {
                    _currentTargetBossID = _requestedBossID;
                    _restartRequested = false;
                    // The spin time starts again for the new boss: with 0.5 seconds, a change
                    // after 0.4 gives about 0.9 seconds of spinning in all.
                    elapsed = 0;
                    EnsureSpinning();
                }
                co_await engine::NextFrame(token);
                // Unscaled time keeps the spin's length the same when the game's time scale is
                // changed or zero.
                elapsed += engine::Time::UnscaledDelta();
            }
            if (token.IsCancelled()) break;
            const bool restart = co_await StopColumnsSequentiallyAsync(token);
            if (token.IsCancelled() || !restart) break;
            // Some columns may have stopped already, so all are set spinning again before the next
            // pass.
            EnsureSpinning();
        }
    } catch (const engine::TaskCanceled&) {
    } catch (const engine::MissingObject&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the boss slot machine stopped: {}", error.what());
    }
    // A later sequence that replaced this one keeps its own state.
    if (sequence != _sequence) co_return;
    _sequenceCTS.reset();
    _isPlaying = false;
    _restartRequested = false;
}

engine::Task<bool> BossSlotMachineController::StopColumnsSequentiallyAsync(engine::CancelToken token) {
    // Fixed for the whole pass, so that the columns cannot land on different bosses; a newer
    // request shows up through the flag instead.
    const int32_t target = _requestedBossID;
    _currentTargetBossID = target;
    const SlotColumnController* last = _rightSlot.Get();
    for (SlotColumnController* column : Columns()) {
        // The landing is given no token, so a cancel or a new request takes effect after this
        // column has stopped.
        co_await column->StopAtBossAsync(target, _stopDuration);
        if (token.IsCancelled()) co_return false;
        if (_restartRequested) co_return true;
        // No pause follows the last column: three stops are separated by two intervals.
        if (column == last) break;
        co_await engine::Delay(_stopInterval, token);
        if (token.IsCancelled()) co_return false;
        if (_restartRequested) co_return true;
    }
    co_return _restartRequested.load();
}

// ---------------------------------------------------------------- at once

engine::Task<> BossSlotMachineController::SetBossImmediateAsync(int32_t targetBossID) {
    if (!_isInitialized) co_return;
    CancelCurrentSequence();
    // Set after the cancel, which clears the current target.
    _requestedBossID = _currentTargetBossID = targetBossID;
    _restartRequested = false;
    // The columns are halted before they are placed, so that none is still spinning when it lands
    // with a duration of 0.
    for (SlotColumnController* column : Columns()) column->ForceStop();
    co_await engine::WhenAll(_leftSlot->LandOnBossAsync(targetBossID, 0),
                             _centerSlot->LandOnBossAsync(targetBossID, 0),
                             _rightSlot->LandOnBossAsync(targetBossID, 0));
}

}  // namespace cb
