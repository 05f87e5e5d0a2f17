// Whether the current scene is the duel mode's battle: the scene service knows.
#include "boot/scenes/scene_manager.h"
#include "services/camera/camera_resolution_manager.h"

namespace cb {

bool CameraResolutionManager::IsVanguardGameScene() const {
    auto scenes = GetManager<SceneManager>();
    return scenes && scenes->CurrentGameMode == GameModeType::Vanguard &&
           scenes->CurrentSceneName == "GameScene";
}

}  // namespace cb
