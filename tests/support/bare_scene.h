// A scene with nothing in it, registered under a name and its load begun, for fixtures whose own
// nodes must outlive the switch: the next frame makes it the active scene. The root sends a game
// started on any scene but the title back to the title, which would take a test's nodes with it,
// so fixtures that start a root start on a bare title scene.
#pragma once
#include <string>
#include <string_view>

#include "core/managers/managers.h"
#include "engine/scene/scene.h"

namespace cb::testing {

inline void LoadBareScene(std::string_view name) {
    engine::Scenes::Register(std::string(name), [](engine::Scene&) {});
    engine::Scenes::Load(std::string(name)).Forget();
}

inline void LoadBareTitleScene() { LoadBareScene(Managers::kTitleSceneName); }

}  // namespace cb::testing
