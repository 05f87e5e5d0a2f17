// The coalesced save of a live event's record: every change asks for a save, and the record is
// handed to the save service once, a short while after the last ask (unscaled time, so a paused
// game or a changed game speed does not hold it). Everyone who asked meanwhile waits for that one
// hand-over. An immediate save (on pause, after a paid order is counted) writes at once.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/tasks/cancel.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"

namespace cb {

class EventSaveDebounce {
public:
    static constexpr double kSaveDebounceSeconds = 0.2;
    static constexpr int kRecheckMs = 50;

    // The write step: hands the record to the save service and swallows its errors.
    using WriteStep = std::function<engine::Task<>()>;
    explicit EventSaveDebounce(WriteStep write);
    ~EventSaveDebounce();
    EventSaveDebounce(const EventSaveDebounce&) = delete;
    EventSaveDebounce& operator=(const EventSaveDebounce&) = delete;

    // Completes once the coalesced write that includes this request has been handed over.
    engine::Task<> SaveAsync();
    // The same, the record also handed over at once: the upload that a wallet change of this frame
    // starts carries it, so that a deed's ticket or reward and the count or claim beside it never
    // go up apart, to be kept one without the other by a game killed between two uploads.
    engine::Task<> SaveWithTheWalletAsync();
    // Cancels the waiting write and writes now; the requests that waited complete with it.
    engine::Task<> SaveImmediateAsync();
    // Ends a waiting write without writing (the owner is going away).
    void Cancel();
    bool IsScheduled() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

}  // namespace cb
