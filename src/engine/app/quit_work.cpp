/*
 * Keeps a list of owners and their work, and at quitting runs the entries whose owner still lives,
 * each behind its own exception guard.
 */
#include "engine/app/quit_work.h"

#include <vector>

#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/tasks/combinators.h"

namespace engine {

namespace {

struct Entry {
    Ref<Object> owner;
    QuitWork::Work work;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

// Takes the work by value: the coroutine's frame then holds the callable, captures included,
// across its suspensions.
Task<> RunLogged(QuitWork::Work work) {
    try {
        co_await work();
    } catch (const std::exception& error) {
        Log::Warn("Work before quitting failed: {}", error.what());
    }
}

}  // namespace

void QuitWork::Add(Object* owner, Work work) {
    // Entries of dead owners go too, so the list does not grow with them.
    std::erase_if(Entries(), [owner](const Entry& e) { return !e.owner || e.owner.Get() == owner; });
    Entries().push_back({Ref<Object>(owner), std::move(work)});
}

Task<> QuitWork::RunAll() {
    std::vector<Task<>> running;
    for (const Entry& entry : Entries())
        if (entry.owner) running.push_back(RunLogged(entry.work));
    co_await WhenAll(std::move(running));
}

}  // namespace engine
