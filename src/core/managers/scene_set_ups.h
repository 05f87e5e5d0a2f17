// What a feature does when one of its scenes has loaded, registered from the feature's own file;
// the root runs it once per load, after the last scene's per-battle managers have gone:
//
//     static const cb::SceneSetUpRegistration kLobbySetUp({"LobbyScene"}, &SetUpLobbyAsync);
//
// A step of every load (the battle's time scale) registers without scenes and runs before the
// per-battle managers go.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace cb {

class Managers;

struct SceneSetUp {
    using Run = engine::Task<> (*)(engine::Ref<Managers> root, std::string sceneName);
    std::vector<std::string_view> scenes;
    Run run = nullptr;
};

class SceneSetUpRegistration {
public:
    SceneSetUpRegistration(std::initializer_list<std::string_view> scenes, SceneSetUp::Run run);
    explicit SceneSetUpRegistration(void (*everyLoad)());
};

namespace detail {
// The set-ups in the order in which they registered.
const std::vector<SceneSetUp>& SceneSetUps();
const std::vector<void (*)()>& EveryLoadSteps();
}  // namespace detail

}  // namespace cb
