/*
 * Ties a popup to the desktop advert service. The service's displayed and hidden signals open and
 * close the screen through the UI manager, while the buttons only call back into the service. The
 * countdown is polled from Update, and its text is written again only when the whole second
 * changes.
 */
#include "services/adverts/screens/rewarded_ad_overlay_ui.h"

#include <cmath>

#include "core/text/localization_manager.h"
#include "engine/device/outside_world.h"
#include "engine/device/rewarded_ads.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(RewardedAdOverlayUI);

namespace {

engine::DesktopRewardedAds* DesktopAds() {
    // Null when the running advert service is of another kind, so callers test the result before
    // using it.
    return dynamic_cast<engine::DesktopRewardedAds*>(&engine::OutsideWorld::Ads());
}

}  // namespace

void RewardedAdOverlayUI::FollowDesktopAdverts(engine::DesktopRewardedAds& ads, engine::Object* owner) {
    ads.onDisplayed.Connect(owner, [](const engine::AdInfo&) {
        if (auto ui = UIManager::Find()) ui->Show<RewardedAdOverlayUI>();
    });
    ads.onHidden.Connect(owner, [](const engine::AdInfo&) {
        if (auto ui = UIManager::Find()) ui->Hide<RewardedAdOverlayUI>();
    });
}

void RewardedAdOverlayUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The advert's own close and click; the service hides the advert, which closes this screen.
    if (_closeButton)
        _closeButton->OnClick(this, [] {
            if (auto* ads = DesktopAds()) ads->CloseEarly();
        });
    if (_adButton)
        _adButton->OnClick(this, [] {
            if (auto* ads = DesktopAds()) ads->Click();
        });
}

void RewardedAdOverlayUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Forgets the last number, so a reopened screen writes its text even if the count equals the
    // one shown before.
    _shownSeconds = -1;
    ShowSecondsLeft();
}

void RewardedAdOverlayUI::Update() { ShowSecondsLeft(); }

void RewardedAdOverlayUI::ShowSecondsLeft() {
    auto* ads = DesktopAds();
    // Rounded up: 4.2 seconds left reads 5, and 0 appears only once no time is left.
    const int seconds = ads ? static_cast<int>(std::ceil(ads->SecondsLeft())) : 0;
    if (seconds == _shownSeconds || !_countdownText) return;
    _shownSeconds = seconds;
    _countdownText->SetText(LocalizationManager::GetLocalizedTextFormat("ad_overlay_seconds", seconds));
}

}  // namespace cb
