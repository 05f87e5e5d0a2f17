/*
 * Puts a localized title on the popup and hides it when the close button or the background is
 * tapped. Both buttons are connected on opening and disconnected on closing, so opening the popup
 * again does not make one tap run the handler twice.
 */
#include "meta/relics/ui/relic_description_popup.h"

#include "core/text/localization_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(RelicDescriptionPopup);

void RelicDescriptionPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void RelicDescriptionPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText(kTitleKey));
    for (engine::Button* button : {_closeButton.Get(), _backgroundButton.Get()})
        if (button) button->OnClick(this, &RelicDescriptionPopup::ClosePopup);
}

void RelicDescriptionPopup::Closed(const UIParams& params) {
    for (engine::Button* button : {_closeButton.Get(), _backgroundButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
    UIBase::Closed(params);
}

void RelicDescriptionPopup::ClosePopup() {
    // The sound comes first, so it is requested even when no UI manager is found.
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
