// Must not compile: a view borrows the caller's characters.
#include <string_view>

#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"

engine::Task<> Show(std::string_view text) {
    co_await engine::NextFrame();
    (void)text.size();
}
