#include "engine/tasks/combinators.h"

namespace engine {

Task<> WhenAll(std::vector<Task<>> tasks) {
    for (auto& task : tasks) co_await task;
}

namespace {
using Winner = std::shared_ptr<CompletionSource<std::size_t>>;

Task<> ReportWhenDone(Task<> task, Winner winner, std::size_t index) {
    try {
        co_await task;
    } catch (...) {
        // The error is rethrown by WhenAny from the task itself.
    }
    winner->TrySetResult(index);
}
}  // namespace

Task<std::size_t> WhenAny(std::vector<Task<>> tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny of no tasks");
    auto winner = std::make_shared<CompletionSource<std::size_t>>();
    for (std::size_t i = 0; i < tasks.size() && !winner->IsDone(); ++i)
        ReportWhenDone(tasks[i], winner, i).Forget();
    std::size_t index = co_await winner->GetTask();
    co_await tasks[index];  // finished: rethrows its error without waiting
    co_return index;
}

}  // namespace engine
