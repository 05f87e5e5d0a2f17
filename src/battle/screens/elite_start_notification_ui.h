// The short notice that an elite has entered: the boss banner's twin with its own look. It plays
// the warning sound, holds for a while of game time and closes itself. Nothing in the battle
// opens it yet; it is ready for the elite entrance that wants it.
#pragma once
#include "engine/tasks/waits.h"
#include "ui/popups/boss_notification_ui.h"

namespace cb {

class EliteStartNotificationUI : public BossNotificationUI {
public:
    // The hold time in whole milliseconds.
    int GetHideTime() const { return engine::WholeMilliseconds(autoHideTime); }
};

}  // namespace cb
