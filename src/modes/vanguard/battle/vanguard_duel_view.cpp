// The duel's two fields on one screen: the camera service splits it while the duel's battle runs.
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"
#include "services/camera/duel_view.h"

namespace cb {

namespace {

bool IsDuelBattle() {
    auto scenes = Managers::Find<SceneManager>();
    return scenes && scenes->CurrentGameMode == GameModeType::Vanguard &&
           scenes->CurrentSceneName == "GameScene";
}

const DuelViewRegistration kDuelView({.isShowing = &IsDuelBattle,
                                      .opponentFieldOffset = VanguardOpponentField::FieldOffset()});

}  // namespace

}  // namespace cb
