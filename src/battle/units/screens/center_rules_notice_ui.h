// The notice that a fight from the middle opens with: it changes the rules of the battles before
// it (no bunker, the enemies close in on the hero from every side, a drag aims where it moved), and
// says so for a few seconds of the battle's own time, letting every touch through to the field.
#pragma once
#include "ui/framework/ui_base.h"

namespace cb {

class CenterRulesNoticeUI : public UIBase {
public:
    float holdSeconds = 5;
    FIELDS(holdSeconds)

    engine::Task<> OpenedAsync(UIParams params) override;

protected:
    void OnCreate() override;
};

}  // namespace cb
