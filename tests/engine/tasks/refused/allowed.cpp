// Must compile: values, handles and shared pointers, and members of objects (which are pinned).
#include <memory>
#include <string>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"

struct Screen : engine::Object {
    engine::Task<int> Open(std::string name, engine::Ref<Screen> parent, std::shared_ptr<int> count) {
        co_await engine::NextFrame();
        co_return static_cast<int>(name.size()) + *count;
    }
    engine::Task<> Refresh() const { co_await engine::NextFrame(); }
};

engine::Task<> Free(Screen& screen) { co_await screen.Open("shop", nullptr, std::make_shared<int>(1)); }
