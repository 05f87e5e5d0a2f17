// The short banner that announces a boss in battle: a sound, a fixed time on screen (game time, so
// it follows the battle's speed and waits while paused), then it closes itself.
#pragma once
#include "ui/framework/ui_base.h"

namespace cb {

class BossNotificationUI : public UIBase {
public:
    float autoHideTime = 2;
    FIELDS(autoHideTime)

    engine::Task<> OpenedAsync(UIParams params) override;

protected:
    void OnCreate() override;
};

}  // namespace cb
