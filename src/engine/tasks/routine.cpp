/*
 * Ties a routine's coroutine frame to its host: starting pins the host and links the promise into
 * its list, and the promise's destructor undoes both. Handles hold a host reference and an id, so
 * a query or a stop searches that list. A stop destroys a suspended frame at once and flags a
 * running one.
 */
#include "engine/tasks/routine.h"

#include "engine/log/log.h"

namespace engine {

namespace {
// Starts at 1, so the id 0 of a default handle matches no routine.
uint64_t g_nextRoutineId = 1;

RoutinePromise* FromLink(WaitLink* link) { return static_cast<RoutinePromise*>(link->owner); }
}  // namespace

bool Routine::IsRunning() const {
    Object* host = host_.GetObject();
    return host && host->Routines().Contains(id_);
}

void Routine::Stop() {
    if (Object* host = host_.GetObject()) host->Routines().Stop(id_);
}

void RoutineList::Add(RoutinePromise* routine) { routines_.PushBack(&routine->link_); }

bool RoutineList::Contains(uint64_t id) const {
    for (WaitLink* l = routines_.Front(); l; l = l->next)
        if (FromLink(l)->Id() == id) return true;
    return false;
}

bool RoutineList::Stop(uint64_t id) {
    for (WaitLink* l = routines_.Front(); l; l = l->next) {
        if (FromLink(l)->Id() != id) continue;
        // May destroy the frame that holds this link, so the loop must not step on to l->next.
        FromLink(l)->RequestStop();
        return true;
    }
    return false;
}

void RoutineList::StopAll() {
    // Destroying a frame runs its locals' destructors, which may stop other routines: always take
    // the first that is left.
    while (WaitLink* link = routines_.Front()) FromLink(link)->RequestStop();
}

void RoutinePromise::Start(Object& host) {
    link_.owner = this;
    host_ = RefBase(&host);
    id_ = g_nextRoutineId++;
    pinned_ = &host;
    host.Pin();
    host.Routines().Add(this);
}

RoutinePromise::~RoutinePromise() {
    link_.Unlink();
    if (pinned_) pinned_->Unpin();
}

void RoutinePromise::RequestStop() {
    // Unlinked even when the routine is only flagged: StopAll loops until the list is empty and
    // would meet a running one again without end.
    link_.Unlink();
    if (suspended_)
        std::coroutine_handle<RoutinePromise>::from_promise(*this).destroy();
    else
        stopRequested_ = true;  // running now: it stops at its next wait
}

void RoutinePromise::unhandled_exception() {
    try {
        throw;
    } catch (const TaskCanceled&) {
    } catch (const MissingObject& e) {
        // Logged only while the host is there and not being destroyed.
        Object* host = host_.GetObject();
        if (host && !host->IsDestroyPending()) Log::Error("A routine failed: {}", e.what());
    } catch (const std::exception& e) {
        Log::Error("A routine failed: {}", e.what());
    } catch (...) {
        Log::Error("A routine failed with an exception that is not a std::exception");
    }
}

}  // namespace engine
