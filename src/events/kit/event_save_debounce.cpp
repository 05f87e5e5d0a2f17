#include "events/kit/event_save_debounce.h"

#include "engine/app/time.h"
#include "engine/tasks/waits.h"

namespace cb {

struct EventSaveDebounce::State {
    WriteStep write;
    std::mutex saveLock;
    std::shared_ptr<engine::CompletionSource<>> pendingSaveTcs;
    bool saveScheduled = false;
    double lastSaveRequestTime = 0;
    std::optional<engine::CancelSource> saveDebounceCts;
    // Which wait is the current one: a cancelled wait that wakes late must not end its successor.
    uint64_t waitGeneration = 0;
    bool closed = false;
};

namespace {

using State = EventSaveDebounce::State;

void CompletePendingSave(State& state, std::exception_ptr error = nullptr) {
    std::shared_ptr<engine::CompletionSource<>> taken;
    {
        std::lock_guard lock(state.saveLock);
        taken = std::exchange(state.pendingSaveTcs, nullptr);
    }
    if (!taken) return;
    if (error)
        taken->TrySetException(error);
    else
        taken->TrySetResult();
}

engine::Task<> RunDebouncedSaveAsync(std::shared_ptr<State> state, uint64_t generation,
                                     engine::CancelToken token) {
    try {
        if (co_await engine::Quietly(engine::RealDelay(EventSaveDebounce::kSaveDebounceSeconds, token))) {
            bool cancelled = false;
            while (engine::Time::RealTime() - state->lastSaveRequestTime <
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
        CompletePendingSave(*state, std::current_exception());
    }
    std::lock_guard lock(state->saveLock);
    if (state->waitGeneration == generation) state->saveScheduled = false;
}

engine::Task<> WriteNowAsync(std::shared_ptr<State> state) {
    co_await state->write();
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

bool EventSaveDebounce::IsScheduled() const { return _state->saveScheduled; }

engine::Task<> EventSaveDebounce::SaveAsync() {
    engine::Task<> waited;
    std::optional<uint64_t> startWait;
    engine::CancelToken token;
    {
        std::lock_guard lock(_state->saveLock);
        _state->lastSaveRequestTime = engine::Time::RealTime();
        if (!_state->pendingSaveTcs) _state->pendingSaveTcs = std::make_shared<engine::CompletionSource<>>();
        waited = _state->pendingSaveTcs->GetTask();
        if (!_state->saveScheduled) {
            _state->saveScheduled = true;
            if (_state->saveDebounceCts) _state->saveDebounceCts->Cancel();
            _state->saveDebounceCts.emplace();
            token = _state->saveDebounceCts->Token();
            startWait = ++_state->waitGeneration;
        }
    }
    if (startWait) RunDebouncedSaveAsync(_state, *startWait, token).Forget();
    return waited;
}

// A request that comes in after the cancel starts a wait of its own, since the cancelled wait no
// longer counts as scheduled.
engine::Task<> EventSaveDebounce::SaveImmediateAsync() {
    Cancel();
    return WriteNowAsync(_state);
}

void EventSaveDebounce::Cancel() {
    std::lock_guard lock(_state->saveLock);
    if (_state->saveDebounceCts) _state->saveDebounceCts->Cancel();
    _state->saveScheduled = false;
    ++_state->waitGeneration;
}

}  // namespace cb
