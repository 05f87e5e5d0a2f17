/*
 * Gives each object a numbered slot whose generation tells handles whether it still lives, and
 * runs destruction in two stages. Destroy only queues; FlushDestroyed later calls Teardown, which
 * runs the hook, stops routines, cancels the token, advances the generation and drops a pin,
 * freeing the memory once no pin is left. The second half serves deep copies: while a CloneScope
 * is current, copied handles record themselves in it, Map pairs sources with copies, and Finish
 * then redirects the recorded handles.
 */
#include "engine/object/object.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "engine/log/log.h"
#include "engine/object/clone_scope.h"
#include "engine/object/ref.h"
#include "engine/object/type_name.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/routine.h"

namespace engine {

struct Object::Extras {
    RoutineList routines;
    std::optional<CancelSource> destroyed;
};

namespace {

struct SlotTable {
    std::vector<uint32_t> generations{0};  // slot 0 is never handed out
    std::vector<uint32_t> free;
    struct Pending {
        Object* object;
        // Kept beside the pointer so that the flush can tell whether the object is gone without
        // touching its memory.
        uint32_t slot, generation;
    };
    std::vector<Pending> pending;
    std::size_t live = 0;

    // Handles read the generations through this bare pointer, so it must be set again after any
    // growth, which may move the array.
    void Publish() { detail::g_slotGenerations = generations.data(); }
};

SlotTable& Slots() {
    static SlotTable* table = [] {
        auto* t = new SlotTable();  // never freed: objects may outlive static destruction order
        t->Publish();
        return t;
    }();
    return *table;
}

}  // namespace

Object::Object() { AcquireSlot(); }

Object::Object(const Object&) { AcquireSlot(); }

Object::~Object() {
    --Slots().live;
    if (!destroyed_) {
        // Deleted by its owner without Destroy (e.g. a tree freed at shutdown): handles go dead.
        SlotTable& t = Slots();
        // Advancing the generation also makes a queued destruction of this object be passed over
        // by the flush.
        ++t.generations[slot_];
        t.free.push_back(slot_);
    }
    delete extras_;
}

void Object::AcquireSlot() {
    SlotTable& t = Slots();
    if (t.free.empty()) {
        t.generations.push_back(1);
        slot_ = static_cast<uint32_t>(t.generations.size() - 1);
        t.Publish();
    } else {
        // A reused slot keeps its advanced generation: if slot 3 was first held at generation 1,
        // its next holder gets 2, and old handles that remember 1 stay dead.
        slot_ = t.free.back();
        t.free.pop_back();
    }
    generation_ = t.generations[slot_];
    ++t.live;
}

void Object::Destroy() {
    if (destroyPending_ || destroyed_) return;
    destroyPending_ = true;
    Slots().pending.push_back({this, slot_, generation_});
}

void Object::DestroyImmediate() {
    if (destroyed_ || tearingDown_) return;
    // An entry already queued by Destroy may stay: the teardown advances the generation, so the
    // flush skips it.
    destroyPending_ = true;
    Teardown();
}

RoutineList& Object::Routines() {
    if (!extras_) extras_ = new Extras();
    return extras_->routines;
}

void Object::StopRoutines() {
    if (extras_) extras_->routines.StopAll();
}

CancelToken Object::DestroyToken() {
    if (!extras_) extras_ = new Extras();
    if (!extras_->destroyed) extras_->destroyed.emplace();
    // Asked for after destruction, the token comes back already cancelled, so a wait on it does
    // not hang on.
    if (destroyed_) extras_->destroyed->Cancel();
    return extras_->destroyed->Token();
}

void Object::OnDestroyed() {}

void Object::Teardown() {
    // A destroy hook may ask for its own object's destruction again: once is enough.
    if (tearingDown_) return;
    tearingDown_ = true;
    // Pinned for the length of the teardown: hooks may release the last outside pin.
    Pin();
    try {
        OnDestroyed();
    } catch (const std::exception& e) {
        Log::Error("Destroying an object: {}", e.what());
    }
    StopRoutines();
    if (extras_ && extras_->destroyed) extras_->destroyed->Cancel();
    // Must be set before the Unpin below, which frees only a destroyed object; it also keeps the
    // destructor from giving the slot back a second time.
    destroyed_ = true;
    SlotTable& t = Slots();
    ++t.generations[slot_];
    t.free.push_back(slot_);
    Unpin();
}

void Object::FlushDestroyed() {
    SlotTable& t = Slots();
    // Index walk: teardown hooks may request more destructions, which run in this same flush.
    // A pending object may already be gone, torn down with its parent earlier in this walk.
    for (std::size_t i = 0; i < t.pending.size(); ++i) {
        // Copied out, since a hook that queues another destruction may reallocate the list during
        // Teardown.
        SlotTable::Pending entry = t.pending[i];
        if (t.generations[entry.slot] == entry.generation) entry.object->Teardown();
    }
    t.pending.clear();
}

std::size_t Object::PendingDestroyCount() { return Slots().pending.size(); }

std::size_t Object::LiveCount() { return Slots().live; }

// Handles.

void RefBase::ThrowMissing(const char* type) const {
    throw MissingObject(fmt::format("The {} this handle names was destroyed", ReadableTypeName(type)));
}

void RefBase::RetargetForClone() {
    if (CloneScope* scope = CloneScope::Current()) scope->Record(this);
}

void RefBase::ForgetForClone() {
    if (CloneScope* scope = CloneScope::Current()) scope->Forget(this);
}

// Deep copies.

namespace {
CloneScope* g_currentClone = nullptr;
}

CloneScope::CloneScope(std::span<const Object* const> sources) {
    copies_->reserve(sources.size());
    for (const Object* source : sources) copies_->emplace_back(source, nullptr);
    // Sorted for the binary searches below; std::less orders even pointers to unrelated objects,
    // which a plain < does not promise.
    std::sort(copies_->begin(), copies_->end(),
              [](const Copy& a, const Copy& b) { return std::less<>()(a.first, b.first); });
    g_currentClone = this;
    detail::g_cloneActive = true;
}

CloneScope::~CloneScope() {
    g_currentClone = nullptr;
    detail::g_cloneActive = false;
}

CloneScope* CloneScope::Current() { return g_currentClone; }

std::vector<CloneScope::Copy>::iterator CloneScope::LowerBound(const Object* source) {
    return std::lower_bound(
        copies_->begin(), copies_->end(), source,
        [](const Copy& held, const Object* key) { return std::less<>()(held.first, key); });
}

CloneScope::Copy* CloneScope::Find(const Object* source) {
    auto at = LowerBound(source);
    return at != copies_->end() && at->first == source ? &*at : nullptr;
}

void CloneScope::Map(const Object* source, Object* copy) {
    auto at = LowerBound(source);
    if (at != copies_->end() && at->first == source)
        at->second = copy;
    else  // every object a copy maps was collected with its tree; one that was not maps all the same
        copies_->insert(at, {source, copy});
}

void CloneScope::Record(RefBase* ref) {
    // Handles to objects outside the tree are not recorded, so their copies go on naming the same
    // object.
    if (finished_ || !ref->object_) return;
    if (Find(ref->object_)) pending_->push_back(ref);
}

// A handle that dies during the copy, such as a temporary, must leave the list, or Finish would
// write through a dangling pointer. The search runs from the back, where the latest records are.
void CloneScope::Forget(RefBase* ref) {
    std::vector<RefBase*>& pending = *pending_;
    for (std::size_t i = pending.size(); i-- > 0;) {
        if (pending[i] == ref) {
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void CloneScope::Finish() {
    finished_ = true;
    for (RefBase* ref : *pending_) {
        const Copy* found = Find(ref->object_);
        // A source that got no copy leaves the handle on the original.
        if (!found || !found->second) continue;
        ref->object_ = found->second;
        ref->slot_ = found->second->Slot();
        ref->generation_ = found->second->Generation();
    }
    pending_->clear();
}

}  // namespace engine
