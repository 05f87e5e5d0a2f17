// Which lobby tabs the player may open, as the content gate decides (by player level, play count
// and stages). The gate installs its answers when it starts; without it every tab reads as locked,
// which is how the tab bar must behave while the gate is missing.
#pragma once
#include <functional>

#include "ui/framework/ui_position.h"

namespace cb {

class TabUnlocks {
public:
    struct Source {
        std::function<bool(EBottomTabType)> isTabUnlocked;
        // The player level that opens a tab, for the locked toast.
        std::function<int(EBottomTabType)> requiredLevel;
    };

    static bool IsTabUnlocked(EBottomTabType tab);
    static int RequiredLevel(EBottomTabType tab);
    static void SetSource(Source source);
};

}  // namespace cb
