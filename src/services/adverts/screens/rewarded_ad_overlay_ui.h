// What the desktop shows while a rewarded advert plays: a card with the seconds left until the
// reward, a close button that ends it early and a picture that counts as the advert's click. It
// opens when the desktop advert service shows an advert and closes when that advert is hidden,
// whichever way it ended.
#pragma once
#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class DesktopRewardedAds;
class UiText;
}  // namespace engine

namespace cb {

class RewardedAdOverlayUI : public UIBase {
public:
    engine::Ref<engine::Button> _adButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::UiText> _countdownText;
    FIELDS(_adButton, _closeButton, _countdownText)

    // Opens and closes the overlay with the adverts of `ads`, from now on.
    static void FollowDesktopAdverts(engine::DesktopRewardedAds& ads, engine::Object* owner);

    void Opened(const UIParams& params) override;

protected:
    void OnCreate() override;

private:
    void Update() override;
    void ShowSecondsLeft();

    int _shownSeconds = -1;
};

}  // namespace cb
