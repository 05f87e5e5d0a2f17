#include "engine/scene/component_hooks.h"

#include <array>
#include <vector>

#include "engine/app/frame_phase.h"
#include "engine/log/log.h"
#include "engine/object/ref.h"
#include "engine/scene/node.h"
#include "engine/values/cache_line.h"
#include "engine/app/probe_hash.h"
#include "engine/app/probe_pick.h"

namespace engine {

namespace {

constexpr int kHookCount = static_cast<int>(Hook::Count);
// A crowd's components and nodes lie far apart in memory, and each hook would wait for its own:
// a walk fetches the component this many places ahead (its first two lines: the base class fills
// more than the first, so what a hook reads of its own fields lies in the second), and the node of
// the one half as far (whose line has come by then), since most hooks read their node. A type that
// reads more (FetchStage) has its stages fetched a quarter as far apart: its own lines once its
// first have come, what they point to with its node, and what that holds.
constexpr std::size_t kFetchAhead = 16;
constexpr std::size_t kFetchStep = kFetchAhead / 4;

// Entries are nulled on removal and the holes closed once no walk is running, so a component
// destroyed, added or disabled from inside a hook never disturbs the walk.
struct HookList {
    std::vector<Component*> items;
    int walking = 0;
    std::size_t holes = 0;
};

struct HookState {
    std::array<HookList, kHookCount> lists;
};

HookState& State() {
    static HookState state;
    return state;
}

void ReportHookError(const Component& c, const char* hook) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("{}.{} failed: {}", c.Type().Name(), hook, e.what());
    }
}

}  // namespace

namespace {

void Push(HookList& list, Component* c, int32_t& index) {
    index = static_cast<int32_t>(list.items.size());
    list.items.push_back(c);
}

void Remove(HookList& list, int32_t& index) {
    if (index < 0) return;
    list.items[static_cast<std::size_t>(index)] = nullptr;
    ++list.holes;
    index = -1;
}

void Compact(HookList& list, Hook hook) {
    if (!list.holes || list.walking > 0) return;
    std::size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        c->HookIndex(hook) = static_cast<int32_t>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
}

const char* HookName(Hook hook) {
    static constexpr const char* kNames[] = {"Start",      "FixedUpdate",        "Update",
                                             "LateUpdate", "OnApplicationPause", "OnApplicationFocus",
                                             "OnLowMemory"};
    return kNames[static_cast<int>(hook)];
}

void FetchStageOf(const Component* c, FetchStage stage) {
    if (c)
        if (auto fetch = c->Type().fetchAhead) fetch(*c, stage);
}

void FetchAhead(const HookList& list, std::size_t i, std::size_t count) {
    auto ahead = [&](std::size_t places) { return i + places < count ? list.items[i + places] : nullptr; };
    if (const Component* c = ahead(kFetchAhead)) {
        __builtin_prefetch(c);
        __builtin_prefetch(reinterpret_cast<const char*>(c) + kCacheLine);
    }
    FetchStageOf(ahead(kFetchAhead - kFetchStep), FetchStage::Own);
    if (const Component* c = ahead(kFetchAhead / 2)) {
        if (c->GetNode()) {
            const char* node = reinterpret_cast<const char*>(c->GetNode());
            __builtin_prefetch(node);
            __builtin_prefetch(node + kCacheLine);
        }
        FetchStageOf(c, FetchStage::Lists);
    }
    FetchStageOf(ahead(kFetchStep), FetchStage::Items);
}

void Walk(Hook hook, bool flag) {
    HookList& list = State().lists[static_cast<int>(hook)];
    ++list.walking;
    // Components added during the walk wait for the next frame (their Start comes first).
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        FetchAhead(list, i, count);
        Component* c = list.items[i];
        if (!c || !c->IsLive() || !c->Started()) continue;
        if (!c->Type().HasHook(hook)) {
            Remove(list, c->HookIndex(hook));
            continue;
        }
        try {
            c->CallHook(hook, flag);
        } catch (...) {
            ReportHookError(*c, HookName(hook));
        }
    }
    --list.walking;
    Compact(list, hook);
}

}  // namespace

void ComponentHooks::Register(Component* c) {
    for (Hook hook :
         {Hook::FixedUpdate, Hook::Update, Hook::LateUpdate, Hook::Pause, Hook::Focus, Hook::LowMemory})
        if (c->Type().HasHook(hook)) Push(State().lists[static_cast<int>(hook)], c, c->HookIndex(hook));
}

void ComponentHooks::Unregister(Component* c) {
    for (int h = 0; h < kHookCount; ++h) {
        HookList& list = State().lists[h];
        Remove(list, c->HookIndex(static_cast<Hook>(h)));
        // The pause, focus and low-memory lists are walked only when that happens, which may be
        // never: closed here once they are mostly holes, they do not grow with every component
        // that ever lived.
        if (list.holes > list.items.size() / 2) Compact(list, static_cast<Hook>(h));
    }
}

void ComponentHooks::QueueStart(Component* c) {
    if (c->HookIndex(Hook::Start) >= 0) return;
    Push(State().lists[static_cast<int>(Hook::Start)], c, c->HookIndex(Hook::Start));
}

void ComponentHooks::RunStart() {
    HookList& list = State().lists[static_cast<int>(Hook::Start)];
    ++list.walking;
    // Runs to the end, including components created by a Start: they start in this same frame.
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        Remove(list, c->HookIndex(Hook::Start));
        // One that stopped being live waits: it is queued again when it becomes live.
        if (!c->IsLive() || c->Started()) continue;
        c->MarkStarted();
        if (!c->Type().HasHook(Hook::Start)) continue;
        try {
            c->CallHook(Hook::Start, false);
        } catch (...) {
            ReportHookError(*c, "Start");
        }
    }
    --list.walking;
    list.items.clear();
    list.holes = 0;
}

void ComponentHooks::Run(Hook hook) {
    if (hook != Hook::Update || !probe::g_on) return Walk(hook, false);
    const bool side = probe::g_walk.Pick();
    probe::g_newFetch = side;
    const uint64_t t0 = probe::Ticks();
    Walk(hook, false);
    probe::g_walk.Add(side, probe::Ticks() - t0);
    probe::g_newFetch = false;
}

void ComponentHooks::NotifyPause(bool paused) { Walk(Hook::Pause, paused); }
void ComponentHooks::NotifyFocus(bool focused) { Walk(Hook::Focus, focused); }
void ComponentHooks::NotifyLowMemory() { Walk(Hook::LowMemory, false); }

std::size_t ComponentHooks::ListedCount(Hook hook) {
    std::size_t n = 0;
    for (Component* c : State().lists[static_cast<int>(hook)].items) n += c != nullptr;
    return n;
}

std::size_t ComponentHooks::SlotCount(Hook hook) {
    return State().lists[static_cast<int>(hook)].items.size();
}

namespace {
const PhaseRegistration kStart(Phase::Start, "component start", &ComponentHooks::RunStart);
const FixedStepRegistration kFixed("component fixed update", [] { ComponentHooks::Run(Hook::FixedUpdate); });
const PhaseRegistration kUpdate(Phase::Update, "component update", [] { ComponentHooks::Run(Hook::Update); });
const PhaseRegistration kLate(Phase::LateUpdate, "component late update",
                              [] { ComponentHooks::Run(Hook::LateUpdate); });
}  // namespace

// Waking in batches.

namespace {
struct WakeState {
    int depth = 0;
    std::vector<Ref<Component>> deferred;
};
WakeState& Wake() {
    static WakeState state;
    return state;
}
}  // namespace

WakeScope::WakeScope() { ++Wake().depth; }

WakeScope::~WakeScope() {
    WakeState& w = Wake();
    if (--w.depth > 0) return;
    // Components added by these Awakes wake at once: the scope is over.
    std::vector<Ref<Component>> deferred;
    deferred.swap(w.deferred);
    for (const Ref<Component>& ref : deferred) {
        Component* c = ref.Get();
        if (c && c->GetNode() && c->GetNode()->ActiveInHierarchy()) c->Wake();
    }
}

bool WakeScope::Active() { return Wake().depth > 0; }

void WakeScope::Defer(Component* component) { Wake().deferred.emplace_back(component); }

}  // namespace engine
