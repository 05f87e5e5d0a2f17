// A task started on first use and then shared: the first Get() starts it, later ones return the
// same task (finished or not). For loads that many callers may ask for and that must run once.
#pragma once
#include <functional>
#include <optional>
#include <utility>

#include "engine/tasks/task.h"

namespace engine {

template <typename T = void>
class LazyTask {
public:
    explicit LazyTask(std::function<Task<T>()> start) : start_(std::move(start)) {}

    Task<T> Get() {
        if (!task_) task_.emplace(start_());
        return *task_;
    }
    bool Started() const { return task_.has_value(); }
    // Forgets the task, so that the next Get() starts again (a failed load may be retried).
    void Reset() { task_.reset(); }

private:
    std::function<Task<T>()> start_;
    std::optional<Task<T>> task_;
};

}  // namespace engine
