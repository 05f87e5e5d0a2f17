#include "events/kit/event_save_debounce.h"

#include "engine/app/time.h"
#include "engine/tasks/waits.h"

namespace cb {

struct EventSaveDebounce::State {
    WriteStep write;
    std::mutex _saveLock;
    std::shared_ptr<engine::CompletionSource<>> _pendingSaveTcs;
    bool _saveScheduled = false;
    double _lastSaveRequestTime = 0;
    std::optional<engine::CancelSource> _saveDebounceCts;
    // Which wait is the current one: a cancelled wait that wakes late must not end its successor.
    uint64_t _waitGeneration = 0;
    bool closed = false;
};

namespace {

using State = EventSaveDebounce::State;

std::shared_ptr<engine::CompletionSource<>> TakePendingSave(State& state) {
    std::lock_guard lock(state._saveLock);
    return std::exchange(state._pendingSaveTcs, nullptr);
}

void CompletePendingSave(State& state) {
    if (auto taken = TakePendingSave(state)) taken->TrySetResult();
}

void FailPendingSave(State& state, std::exception_ptr error) {
    if (auto taken = TakePendingSave(state)) taken->TrySetException(std::move(error));
}

engine::Task<> RunDebouncedSaveAsync(std::shared_ptr<State> state, uint64_t generation,
                                     engine::CancelToken token) {
    try {
        if (co_await engine::Quietly(engine::RealDelay(EventSaveDebounce::kSaveDebounceSeconds, token))) {
            bool cancelled = false;
            while (engine::Time::RealTime() - state->_lastSaveRequestTime <
                   EventSaveDebounce::kSaveDebounceSeconds) {
                if (!co_await engine::Quietly(engine::RealDelayMs(EventSaveDebounce::kRecheckMs, token))) {
                    cancelled = true;
                    break;
                }
            }
            if (!cancelled && !state->closed) {
                co_await state->write();
                CompletePendingSave(*state);
            }
        }
    } catch (const engine::TaskCanceled&) {
    } catch (...) {
        FailPendingSave(*state, std::current_exception());
    }
    std::lock_guard lock(state->_saveLock);
    if (state->_waitGeneration == generation) state->_saveScheduled = false;
}

// A failed write fails the requests it took over from the cancelled wait, as a failed
// debounced write does, rather than leaving them to whichever write comes next.
engine::Task<> WriteNowAsync(std::shared_ptr<State> state) {
    try {
        co_await state->write();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (...) {
        FailPendingSave(*state, std::current_exception());
        throw;
    }
    CompletePendingSave(*state);
}

}  // namespace

EventSaveDebounce::EventSaveDebounce(WriteStep write) : _state(std::make_shared<State>()) {
    _state->write = std::move(write);
}

EventSaveDebounce::~EventSaveDebounce() {
    Cancel();
    _state->closed = true;
}

bool EventSaveDebounce::IsScheduled() const { return _state->_saveScheduled; }

engine::Task<> EventSaveDebounce::SaveAsync() {
    engine::Task<> waited;
    std::optional<uint64_t> startWait;
    engine::CancelToken token;
    {
        std::lock_guard lock(_state->_saveLock);
        _state->_lastSaveRequestTime = engine::Time::RealTime();
        if (!_state->_pendingSaveTcs)
            _state->_pendingSaveTcs = std::make_shared<engine::CompletionSource<>>();
        waited = _state->_pendingSaveTcs->GetTask();
        if (!_state->_saveScheduled) {
            _state->_saveScheduled = true;
            if (_state->_saveDebounceCts) _state->_saveDebounceCts->Cancel();
            _state->_saveDebounceCts.emplace();
            token = _state->_saveDebounceCts->Token();
            startWait = ++_state->_waitGeneration;
        }
    }
    if (startWait) RunDebouncedSaveAsync(_state, *startWait, token).Forget();
    return waited;
}

// The write steps swallow their own errors, and the coalesced write after the last ask still
// completes the waiting requests.
engine::Task<> EventSaveDebounce::SaveWithTheWalletAsync() {
    if (!_state->closed) _state->write().Forget();
    return SaveAsync();
}

// A request that comes in after the cancel starts a wait of its own, since the cancelled wait no
// longer counts as scheduled.
engine::Task<> EventSaveDebounce::SaveImmediateAsync() {
    Cancel();
    return WriteNowAsync(_state);
}

void EventSaveDebounce::Cancel() {
    std::lock_guard lock(_state->_saveLock);
    if (_state->_saveDebounceCts) _state->_saveDebounceCts->Cancel();
    _state->_saveScheduled = false;
    ++_state->_waitGeneration;
}

}  // namespace cb
