// Work off the main loop, on the one worker thread, which runs its jobs in the order given. The
// work must not touch objects or game state; pass it values and take its result.
//
// StartOnWorker hands back a future for a plain call that takes the result when it needs it: the
// content read while the window opens, sounds made ahead, the settings file written. RunOnWorker
// gives a task instead, finished back on the main loop in a task step (the saved documents decoded
// after login):
//
//     Records records = co_await RunOnWorker([documents = std::move(documents)] {
//         return Decode(documents);
//     });
#pragma once
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/tasks/completion_source.h"
#include "engine/tasks/scheduler.h"
#include "engine/tasks/task.h"

namespace engine {

namespace detail {
// Queues `job` for the one worker thread; jobs run in the order given.
void SubmitToWorker(std::function<void()> job);
}  // namespace detail

// Whether the worker has no job queued or running, so that work handed to it now starts at once.
bool WorkerIsIdle();

// The task finishes, or throws what the work threw, in a task step on the main loop; a
// deterministic run (the driver's) waits there for the work, so one seed gives one run.
template <typename F, typename R = std::invoke_result_t<F&>>
Task<R> RunOnWorker(F work) {
    auto source = std::make_shared<CompletionSource<R>>();
    Task<R> task = source->GetTask();
    Scheduler::BeginOutsideWork();
    detail::SubmitToWorker([source = std::move(source), work = std::move(work)]() mutable {
        std::exception_ptr error;
        std::optional<std::conditional_t<std::is_void_v<R>, bool, R>> value;
        try {
            if constexpr (std::is_void_v<R>) {
                work();
                value = true;
            } else {
                value.emplace(work());
            }
        } catch (...) {
            error = std::current_exception();
        }
        // The source moves to the main loop, so that it is only ever touched there.
        Scheduler::Post([source = std::move(source), value = std::move(value), error]() mutable {
            if (error)
                source->TrySetException(error);
            else if constexpr (std::is_void_v<R>)
                source->TrySetResult();
            else
                source->TrySetResult(std::move(*value));
        });
        Scheduler::EndOutsideWork();
    });
    return task;
}

// For a result that a plain call takes when it needs it rather than a task that awaits it (a clip
// made ahead, taken by its load): the work runs on the same worker thread in its turn, and the
// future waits for it if it is not done.
template <typename F, typename R = std::invoke_result_t<F&>>
std::future<R> StartOnWorker(F work) {
    auto job = std::make_shared<std::packaged_task<R()>>(std::move(work));
    std::future<R> result = job->get_future();
    detail::SubmitToWorker([job = std::move(job)] { (*job)(); });
    return result;
}

}  // namespace engine
