// The battle speeds the player can choose, the stored choice, and the one way to put the game's
// time scale back after anything paused it.
#pragma once
#include <array>

namespace cb {

class GameSpeedConstants {
public:
    static constexpr std::array<float, 4> SPEED_VALUES = {1.0f, 1.5f, 2.0f, 2.8f};
    static constexpr const char* kSpeedIndexKey = "GameSpeedIndex";

    // 1 in the lobby; otherwise the speed of the step, the first for a step out of range.
    static float GetSpeedValue(int speedIndex);
    static bool IsLobbyScene();
    static int GetSavedSpeedIndex();
    // The battle screen's chosen speed while it is open, else the stored one.
    static void RestoreTimeScale();
};

}  // namespace cb
