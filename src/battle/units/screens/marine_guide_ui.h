// The first battle's hint that the hero can be dragged: a hand sliding sideways over a double arrow
// and the line "drag the screen to move" in the player's language; in the fight from the middle,
// where a touch points the standing hero, a hand tapping in place and the line "touch where to
// shoot". It lets every touch through to the field and closes with the first drag or aim.
#pragma once
#include "ui/framework/ui_base.h"

namespace engine {
class UiText;
}

namespace cb {

class MarineGuideUI : public UIBase {
public:
    static constexpr const char* kGuideTextKey = "marine_drag_guide";
    static constexpr const char* kAimTextKey = "marine_aim_guide";
    static constexpr const char* kTutorialSpeech = "TutorialTextUI";
    static constexpr const char* kArrowsName = "Arrows";
    static constexpr float kTapDip = 0.12f;  // how far the tapping hand shrinks as it presses

    engine::Ref<engine::Node> _hand;
    engine::Ref<engine::UiText> _guideText;
    float swing = 220;  // canvas units each way
    float period = 1.6f;
    FIELDS(_hand, _guideText, swing, period)

    void Opened(const UIParams& params) override;
    // The line for a hero that a drag aims (the fight from the middle) or moves.
    void ShowAimHint(bool aims);

protected:
    void OnCreate() override;

private:
    void Update() override;
    bool AnotherScreenOver();
    float _time = 0;
    float _handX = 0;
    bool _handPlaced = false;
    bool _aims = false;
};

}  // namespace cb
