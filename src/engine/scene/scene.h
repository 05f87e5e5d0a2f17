// Scenes: a named set of root nodes. One scene is active at a time; Scenes::Load switches to
// another at the end of the frame, destroying every node of the old one except those kept across
// scenes (Node::KeepAcrossScenes), which live in the persistent scene. Features register how to
// build their scene by name.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<Node*>& Roots() const { return roots_; }
    // "Canvas/Popup/Close": the first name is a root. Inactive nodes are found too.
    Node* Find(std::string_view path) const;

    // The first component of type T on any node, roots in order, each depth first.
    template <typename T>
    T* FindComponent(bool includeInactive = false) const {
        for (Node* root : roots_)
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Node* root : roots_) root->GetComponentsInChildren<T>(found, includeInactive);
        return found;
    }

    // Destroys every root at once (scene teardown and shutdown).
    void DestroyAll();

    // For Node only.
    std::vector<Node*>& RootList() { return roots_; }

private:
    std::string name_;
    std::vector<Node*> roots_;
};

class Scenes {
public:
    using Builder = std::function<void(Scene&)>;

    // From a feature's .cpp: how to build the scene of that name.
    static void Register(std::string name, Builder build);
    static bool IsRegistered(std::string_view name);

    static Scene& Active();
    static Scene& Persistent();
    // Searches the active scene, then the persistent one.
    template <typename T>
    static T* FindComponent(bool includeInactive = false) {
        if (T* found = Active().FindComponent<T>(includeInactive)) return found;
        return Persistent().FindComponent<T>(includeInactive);
    }

    // Switches at this frame's destruction step: the old scene's nodes are destroyed, the new one
    // is built, Loaded is emitted, then the task finishes. A later request replaces an earlier
    // one that has not run yet (which then ends cancelled).
    static Task<> Load(std::string name);
    static Signal<const std::string&>& Loaded();

    // Runs a requested switch; called by the frame loop.
    static void RunPendingLoad();
    // Destroys every scene, the persistent one too (quitting, or before a new game).
    static void Shutdown();
};

}  // namespace engine
