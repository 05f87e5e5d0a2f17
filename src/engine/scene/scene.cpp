/*
 * Keeps the builders by name, the active and the persistent scene and at most one requested switch
 * in one shared state. Load only records a request. RunPendingLoad, registered for the destruction
 * phase, tears down the active scene, builds the next, emits Loaded and finishes the task, leaving
 * the persistent scene alone.
 */
#include "engine/scene/scene.h"

#include <map>
#include <optional>

#include "engine/app/frame_phase.h"
#include "engine/log/log.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"
#include "engine/tasks/completion_source.h"

namespace engine {

// The first root of that name decides, even if a later one shares it: "Canvas/Popup/Close" picks
// "Canvas" and hands it "Popup/Close".
Node* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (Node* root : roots_) {
        if (root->Name() != rootName) continue;
        return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

void Scene::DestroyAll() {
    // Each root leaves the list as it goes.
    while (!roots_.empty()) roots_.back()->DestroyImmediate();
}

namespace {

struct PendingLoad {
    std::string name;
    CompletionSource<> done;
};

struct SceneState {
    // The transparent comparison lets IsRegistered look up a string_view without building a
    // string.
    std::map<std::string, Scenes::Builder, std::less<>> builders;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Start");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("Persistent");
    std::optional<PendingLoad> pending;
    Signal<const std::string&> loaded;
};

SceneState& State() {
    static SceneState* state = new SceneState();  // never freed: nodes may outlive static order
    return *state;
}

}  // namespace

void Scenes::Register(std::string name, Builder build) {
    State().builders[std::move(name)] = std::move(build);
}

bool Scenes::IsRegistered(std::string_view name) { return State().builders.count(name) > 0; }

Scene& Scenes::Active() { return *State().active; }

Scene& Scenes::Persistent() { return *State().persistent; }

Signal<const std::string&>& Scenes::Loaded() { return State().loaded; }

Task<> Scenes::Load(std::string name) {
    SceneState& s = State();
    // Thrown before the earlier request is dropped, so that one still runs.
    if (!s.builders.count(name)) throw std::invalid_argument("No scene is registered as '" + name + "'");
    s.pending.reset();  // an earlier request that did not run ends cancelled
    s.pending.emplace(PendingLoad{std::move(name), {}});
    return s.pending->done.GetTask();
}

void Scenes::RunPendingLoad() {
    SceneState& s = State();
    if (!s.pending) return;
    // The slot is emptied before anything runs, so a Load made by the builder or a Loaded listener
    // stays pending for the next run.
    PendingLoad load = std::move(*s.pending);
    s.pending.reset();

    s.active->DestroyAll();
    // Objects destroyed earlier in the frame go before the new scene is built.
    Object::FlushDestroyed();
    // Active before it is built, so that nodes the builder creates without naming a scene land in
    // it.
    s.active = std::make_unique<Scene>(load.name);
    try {
        s.builders[load.name](*s.active);
    } catch (const std::exception& e) {
        Log::Error("Building scene '{}': {}", load.name, e.what());
        load.done.TrySetException(std::current_exception());
        return;
    }
    s.loaded.Emit(load.name);
    load.done.TrySetResult();
}

void Scenes::Shutdown() {
    SceneState& s = State();
    s.pending.reset();
    s.active->DestroyAll();
    s.persistent->DestroyAll();
    Object::FlushDestroyed();
    // Active() must still have a scene to return; the persistent one is emptied but kept.
    s.active = std::make_unique<Scene>("Start");
}

namespace {
// After the frame's deferred destructions, so a scene switch sees them done.
const PhaseRegistration kFlush(Phase::Destruction, "destroy objects", &Object::FlushDestroyed);
const PhaseRegistration kLoad(Phase::Destruction, "switch scene", &Scenes::RunPendingLoad, 1);
}  // namespace

}  // namespace engine
