// Must not compile: the closure, and what it captured, is gone once the expression ends.
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"

engine::Task<> Start(int lives) {
    return [&lives]() -> engine::Task<> {
        co_await engine::NextFrame();
        --lives;
    }();
}
