// Waiting for several tasks: WhenAll finishes when every task has (and rethrows the first error in
// argument order); WhenAny finishes with the index of the first task to finish, rethrowing that
// task's error. Tasks that are still running are let go, not cancelled.
#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"

namespace engine {

Task<> WhenAll(std::vector<Task<>> tasks);

template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& task : tasks) results.push_back(co_await task);
    co_return results;
}

template <typename... T>
    requires(sizeof...(T) > 1)
Task<> WhenAll(Task<T>... tasks) {
    (co_await tasks, ...);
}

Task<std::size_t> WhenAny(std::vector<Task<>> tasks);

}  // namespace engine
