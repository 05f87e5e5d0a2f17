// What the lobby scene's load sets up: the rewarded adverts on the first entry, and the first
// normal stage, which is always open whatever the saved progress says.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/flow/stage/stage_unlock_manager.h"
#include "boot/scenes/scene_names.h"
#include "core/managers/managers.h"
#include "core/managers/scene_set_ups.h"

namespace cb {
namespace {

engine::Task<> SetUpLobbySceneAsync(engine::Ref<Managers> rootHandle, std::string /*sceneName*/) {
    Managers& root = *rootHandle;  // pinned by the root's own set-up task, which awaits this one
    co_await root.InitializeRewardedAdsOnFirstEntryAsync();
    if (auto unlocks = root.GetManager<StageUnlockManager>()) {
        std::vector<int32_t> unlocked = unlocks->GetUnlockedStages();
        if (std::find(unlocked.begin(), unlocked.end(), stages::kFirstStage) == unlocked.end())
            unlocks->UnlockStage(stages::kFirstStage);
    }
}

const SceneSetUpRegistration kLobbySetUp({"LobbyScene"}, &SetUpLobbySceneAsync);

}  // namespace
}  // namespace cb
