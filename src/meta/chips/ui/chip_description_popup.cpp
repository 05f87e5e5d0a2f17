#include "meta/chips/ui/chip_description_popup.h"

#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "meta/chips/chip.h"
#include "meta/chips/ui/chip_info_display.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ChipDescriptionPopup);

namespace {

// The info panel's parts are placed down from its top: how far down the given one ends.
float BottomBelowTop(const engine::Node* part) {
    const auto* rect = part ? part->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->spec.sizeDelta.y - rect->spec.anchoredPosition.y : 0;
}

}  // namespace

void ChipDescriptionPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backgroundButton) _backgroundButton->OnClick(this, &ChipDescriptionPopup::CloseAnimated);
    if (auto* panel = _popupPanel ? _popupPanel->GetComponent<engine::RectTransform>() : nullptr)
        _tallestPanel = panel->spec.sizeDelta.y;
}

void ChipDescriptionPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (const auto* chip = params.Get<std::shared_ptr<Chip>>(0); chip && *chip && _chipInfoDisplayComponent) {
        _chipInfoDisplayComponent->SetChip(*chip, {});
        _chipInfoDisplayComponent->SetLockToggleVisible(false);
        FitPanelToChip();
    }
    if (!_popupPanel) return;
    engine::Tweens::Kill(_popupPanel.Get());
    UiTweens::GrowIn(_popupPanel.Get(), 0, _openAnimationDuration);
}

// A chip for no unit in particular leaves its units' row out, and the panel gives up its height:
// it stood 480 of empty panel under the effect, the hint to close outside it over the lobby's start.
void ChipDescriptionPopup::FitPanelToChip() {
    auto* panel = _popupPanel ? _popupPanel->GetComponent<engine::RectTransform>() : nullptr;
    engine::Node* units = _chipInfoDisplayComponent->_unitCardBox.Get();
    if (!panel || !units || _tallestPanel <= 0) return;
    const engine::Node* effect = _chipInfoDisplayComponent->GetNode()->FindDescendant(kEffectWell);
    const float unitsRow =
        units->ActiveSelf() || !effect ? 0 : BottomBelowTop(units) - BottomBelowTop(effect);
    panel->SetSizeWithCurrentAnchors(1, _tallestPanel - unitsRow);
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
