/*
 * Turns the stored speed index into a time scale and puts it on the engine's clock, unless the
 * open battle screen supplies the scale itself.
 */
#include "battle/flow/field/game_speed_constants.h"

#include "battle/flow/battle_neighbours.h"
#include "boot/scenes/scene_names.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/scene.h"

namespace cb {

float GameSpeedConstants::GetSpeedValue(int speedIndex) {
    if (IsLobbyScene()) return 1;
    // A stored index may lie outside the table: 3 gives 2.8, while 4 or -1 gives 1.
    if (speedIndex < 0 || speedIndex >= static_cast<int>(SPEED_VALUES.size())) return SPEED_VALUES[0];
    return SPEED_VALUES[static_cast<size_t>(speedIndex)];
}

bool GameSpeedConstants::IsLobbyScene() { return engine::Scenes::Active().Name() == scenes::kLobby; }

int GameSpeedConstants::GetSavedSpeedIndex() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    return settings ? settings->GetInt(kSpeedIndexKey, 0) : 0;
}

void GameSpeedConstants::RestoreTimeScale() {
    // The managers are tested first, so the screen is not asked before they exist.
    if (Managers::Instance() && BattleNeighbours::IsGameUIOpen())
        engine::Time::SetScale(BattleNeighbours::GameUISelectedSpeed());
    else
        engine::Time::SetScale(GetSpeedValue(GetSavedSpeedIndex()));
}

}  // namespace cb
