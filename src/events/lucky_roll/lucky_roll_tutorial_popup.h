// How the LuckyRoll event works, opened on the first visit of each season and by the page's guide
// button; it leads to the wheel's odds.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
}

namespace cb {

class EventLuckyRollTutorialPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _probabilityButton;
    FIELDS(_closeButton, _probabilityButton)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void OnClose();
    void OnProbability();
};

// The second edition's, with its own layout.
class EventLuckyRoll2TutorialPopup : public EventLuckyRollTutorialPopup {};

}  // namespace cb
