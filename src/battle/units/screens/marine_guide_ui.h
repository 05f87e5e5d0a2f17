// The first battle's hint that the hero can be dragged: a hand sliding sideways under the hero. It
// lets every touch through to the field and closes with the first drag.
#pragma once
#include "ui/framework/ui_base.h"

namespace cb {

class MarineGuideUI : public UIBase {
public:
    engine::Ref<engine::Node> _hand;
    float swing = 220;  // canvas units each way
    float period = 1.6f;
    FIELDS(_hand, swing, period)

protected:
    void OnCreate() override;

private:
    void Update() override;
    float _time = 0;
    float _handX = 0;
    bool _handPlaced = false;
};

}  // namespace cb
