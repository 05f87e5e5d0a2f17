// Where a screen lives: the layer canvas it is drawn on, the lobby tab it belongs to, and whether
// closing it destroys it or keeps it for the next opening.
#pragma once
#include <cstdint>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"

namespace cb {

// The value is also the index of the layer's canvas.
CB_ENUM(eUIPosition, int32_t, UI = 0, HUD = 1, Popup = 2, Navigator = 3, Chat = 4, Tutorial = 5, SubUI = 6,
        TutorialSubUI = 7, Loading = 8)

inline constexpr int kLayerCount = 9;

// The tabs of the lobby's bottom bar.
CB_ENUM(EBottomTabType, int32_t, Shop = 0, HeroUpgrade = 1, Lobby = 2, UnitUpgrade = 3, Dungeon = 4,
        Guild = 5, ComingSoon = 6)

struct UIOptions {
    // Set again by the screen manager on every opening.
    bool isActiveOnLoad = true;
    // False keeps the closed screen, inactive, for the next opening of its type.
    bool isDestroyOnHide = true;
    FIELDS(isActiveOnLoad, isDestroyOnHide)
};

}  // namespace cb
