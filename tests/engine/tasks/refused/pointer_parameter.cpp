// Must not compile: a raw pointer can dangle across a wait.
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"

engine::Task<> Count(int* counter) {
    co_await engine::NextFrame();
    ++*counter;
}
