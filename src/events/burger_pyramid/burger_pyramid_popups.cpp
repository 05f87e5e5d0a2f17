#include "events/burger_pyramid/burger_pyramid_popups.h"

#include "core/text/localization_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(EventBurgerPyramidTutorialPopup);
REGISTER_SCREEN(BurgerPyramidShowcasePopup, "_backgroundCloseButton", "_nameText", "_descriptionText",
                "_floorInfoText");

void BurgerPyramidShowcasePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (auto& button : {_closeButton, _backgroundCloseButton, _confirmButton})
        if (button) button->OnClick(this, &BurgerPyramidShowcasePopup::OnClickClose);
}

void BurgerPyramidShowcasePopup::OnDestroy() {
    for (auto& button : {_closeButton, _backgroundCloseButton, _confirmButton})
        if (button) button->onClick.DisconnectOwner(this);
    Finish();
}

// The floor line names the top floor and the spins of the global guarantee, as fixed numbers.
void BurgerPyramidShowcasePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_nameText)
        _nameText->SetText(LocalizationManager::GetLocalizedText("skin_select_box_unit_transcend_name"));
    if (_descriptionText)
        _descriptionText->SetText(LocalizationManager::GetLocalizedText("burger_pyramid_showcase_desc"));
    if (_floorInfoText)
        _floorInfoText->SetText(LocalizationManager::GetLocalizedTextFormat(
            "burger_pyramid_showcase_floor_info", kTopFloor, kGlobalGuaranteeSpins));
    _closed.emplace();
}

void BurgerPyramidShowcasePopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Finish();
}

void BurgerPyramidShowcasePopup::OnClickClose() {
    AudioUtils::PlayButtonClick(1.0f);
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void BurgerPyramidShowcasePopup::Finish() {
    if (_closed) _closed->TrySetResult();
}

engine::Task<> BurgerPyramidShowcasePopup::PlayAndWaitForCloseAsync() {
    if (!_closed) _closed.emplace();
    co_await _closed->GetTask();
}

}  // namespace cb
