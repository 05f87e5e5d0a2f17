#include "events/lucky_roll/lucky_roll_tutorial_popup.h"

#include "engine/ui/button.h"
#include "events/event_shop/event_reward_probability_popup.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(EventLuckyRollTutorialPopup);
REGISTER_SCREEN(EventLuckyRoll2TutorialPopup);

void EventLuckyRollTutorialPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void EventLuckyRollTutorialPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_closeButton) {
        _closeButton->onClick.Clear();
        _closeButton->OnClick(this, &EventLuckyRollTutorialPopup::OnClose);
    }
    if (_probabilityButton) {
        _probabilityButton->onClick.Clear();
        _probabilityButton->OnClick(this, &EventLuckyRollTutorialPopup::OnProbability);
    }
}

void EventLuckyRollTutorialPopup::OnClose() {
    AudioUtils::PlayButtonClick(1.0f);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// The odds of the edition the page switched the manager to: one source serves both.
void EventLuckyRollTutorialPopup::OnProbability() {
    AudioUtils::PlayButtonClick(1.0f);
    if (auto ui = UIManager::Find())
        ui->Show<EventRewardProbabilityPopup>(UIParams{EventRewardProbabilitySource::LuckyRollRoulette});
}

}  // namespace cb
