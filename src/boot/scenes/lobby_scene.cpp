// The lobby scene: its backdrop. The lobby's screens open over it as the scene service sets the
// lobby up.
#include "boot/scenes/scene_names.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"

namespace cb {
namespace {

void BuildLobbyScene(engine::Scene&) {
    if (!engine::TemplateLibrary::Main().Instantiate(std::string(scenes::kLobby)))
        engine::Log::Error("The lobby could not be built");
}

const bool kRegistered = [] {
    engine::Scenes::Register(std::string(scenes::kLobby), &BuildLobbyScene);
    return true;
}();

}  // namespace
}  // namespace cb
