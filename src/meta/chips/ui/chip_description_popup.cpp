#include "meta/chips/ui/chip_description_popup.h"

#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "meta/chips/chip.h"
#include "meta/chips/ui/chip_info_display.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ChipDescriptionPopup);

void ChipDescriptionPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backgroundButton) _backgroundButton->OnClick(this, &ChipDescriptionPopup::CloseAnimated);
}

void ChipDescriptionPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (const auto* chip = params.Get<std::shared_ptr<Chip>>(0); chip && *chip && _chipInfoDisplayComponent) {
        _chipInfoDisplayComponent->SetChip(*chip, {});
        _chipInfoDisplayComponent->SetLockToggleVisible(false);
    }
    if (!_popupPanel) return;
    engine::Tweens::Kill(_popupPanel.Get());
    UiTweens::GrowIn(_popupPanel.Get(), 0, _openAnimationDuration);
}

void ChipDescriptionPopup::CloseAnimated() {
    if (!_popupPanel) {
        HideNow();
        return;
    }
    engine::Tweens::Kill(_popupPanel.Get());
    engine::Tweens::ScaleTo(_popupPanel.Get(), {0, 0}, _closeAnimationDuration)
        ->SetEase(engine::Ease::InBack)
        ->SetUnscaled()
        ->OnComplete(this, &ChipDescriptionPopup::HideNow);
}

void ChipDescriptionPopup::HideNow() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void ChipDescriptionPopup::Closed(const UIParams& params) {
    if (_popupPanel) engine::Tweens::Kill(_popupPanel.Get());
    UIBase::Closed(params);
}

void ChipDescriptionPopup::OnDestroy() {
    if (_popupPanel) engine::Tweens::Kill(_popupPanel.Get());
}

}  // namespace cb
