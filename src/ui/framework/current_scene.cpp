#include "ui/framework/current_scene.h"

#include "engine/scene/scene.h"

namespace cb {

// The scene service loads scenes through the engine, so the engine's active scene is the one it
// reports; until it is up, no change is ever under way.
std::string CurrentSceneName() { return engine::Scenes::Active().Name(); }

bool IsSceneLoading() { return false; }

}  // namespace cb
