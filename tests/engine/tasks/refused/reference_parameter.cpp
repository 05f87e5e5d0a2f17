// Must not compile: the caller's string could be gone before the task resumes.
#include <string>

#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"

engine::Task<> Greet(const std::string& name) {
    co_await engine::NextFrame();
    (void)name.size();
}
