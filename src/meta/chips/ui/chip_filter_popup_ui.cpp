#include "meta/chips/ui/chip_filter_popup_ui.h"

#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip.h"
#include "ui/animation/panel_touch.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/filter/filter_buttons.h"

namespace cb {

REGISTER_SCREEN(ChipFilterPopupUI, "_popupCanvasGroup", "_backgroundCanvasGroup", "_resetButton",
                "_backgroundButton");

namespace {

template <class T>
T* Make(const std::string& name, engine::Node* parent, std::vector<engine::Ref<engine::Node>>& spawned) {
    if (!parent) return nullptr;
    engine::Node* node = engine::TemplateLibrary::Main().Instantiate(name, parent);
    if (!node) return nullptr;
    spawned.emplace_back(node);
    return node->GetComponent<T>();
}

}  // namespace

void ChipFilterPopupUI::OnCreate() {
    UIBase::OnCreate();
    for (engine::Button* button : {_backgroundButton.Get(), _closeButton.Get()})
        if (button) button->OnClick(this, &ChipFilterPopupUI::Cancel);
    if (_confirmButton) _confirmButton->OnClick(this, &ChipFilterPopupUI::Confirm);
    if (_resetButton) _resetButton->OnClick(this, &ChipFilterPopupUI::Reset);
    if (_popupCanvasGroup) {
        _popupCanvasGroup->alpha = 0;
        SetPanelTouchable(_popupCanvasGroup.Get(), false);
    }
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    if (_popupContainer) _popupContainer->SetLocalScale({0, 0});
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText("chip_filter_title"));
}

void ChipFilterPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _onConfirmCallback = nullptr;
    if (const auto* callback = params.Get<ConfirmCallback>(0)) _onConfirmCallback = *callback;
    if (const auto* options = params.Get<ChipFilterOptions>(1)) {
        _originalOptions = *options;
        _options = *options;
    } else {
        _originalOptions = {};
        _options = {};
    }
    BuildButtons();
    SetStatesFromOptions();
    PlayShow();
}

void ChipFilterPopupUI::DestroyButtons() {
    DestroyAll(_spawnedObjects);
    _slotButtons.clear();
    _unitButtons.clear();
    _slotAll = {};
    _unitAll = {};
}

void ChipFilterPopupUI::BuildButtons() {
    DestroyButtons();
    if (_equipmentFilterContainer && _equipmentAllFilterContainer) BuildEquipmentButtons();
    if (_unitFilterContainer && _unitFilterAllContainer) BuildUnitButtons();
}

// One button a slot type, and the "all" button that turns them together.
void ChipFilterPopupUI::BuildEquipmentButtons() {
    auto* all = Make<EquipmentFilterAllButton>(_equipmentAllTemplate, _equipmentAllFilterContainer.Get(),
                                               _spawnedObjects);
    _slotAll = engine::Ref<EquipmentFilterAllButton>(all);
    std::vector<FilterButtonBase<EquipmentType>*> buttons;
    for (EquipmentType type : engine::EnumValues<EquipmentType>()) {
        auto* button = Make<EquipmentFilterButton>(_equipmentButtonTemplate, _equipmentFilterContainer.Get(),
                                                   _spawnedObjects);
        if (!button) continue;
        button->Initialize(type, ResourceUtility::GetEquipmentPictoIconPath(type),
                           Chip::SlotTypeDisplayName(type), KeepChosenIn(_options.EquipmentTypes), all);
        _slotButtons.emplace_back(button);
        buttons.push_back(button);
    }
    if (all) all->Initialize(LocalizationManager::GetLocalizedText("ui_all"), buttons);
}

// One button a unit, and the "all" button that turns them together.
void ChipFilterPopupUI::BuildUnitButtons() {
    auto* all = Make<UnitFilterAllButton>(_unitAllTemplate, _unitFilterAllContainer.Get(), _spawnedObjects);
    _unitAll = engine::Ref<UnitFilterAllButton>(all);
    std::vector<FilterButtonBase<EUnitType>*> buttons;
    for (EUnitType unit : engine::EnumValues<EUnitType>()) {
        auto* button =
            Make<UnitFilterButton>(_unitButtonTemplate, _unitFilterContainer.Get(), _spawnedObjects);
        if (!button) continue;
        button->Initialize(unit, ResourceUtility::GetUnitIconPath(unit), "", KeepChosenIn(_options.UnitTypes),
                           all);
        _unitButtons.emplace_back(button);
        buttons.push_back(button);
    }
    if (all) all->Initialize(LocalizationManager::GetLocalizedText("ui_all"), buttons);
}

void ChipFilterPopupUI::SetStatesFromOptions() {
    const ChipFilterOptions wanted = _options;
    for (auto& button : _slotButtons)
        if (button) button->SetToggleState(wanted.EquipmentTypes.contains(button->Data()), true);
    for (auto& button : _unitButtons)
        if (button) button->SetToggleState(wanted.UnitTypes.contains(button->Data()), true);
    if (_slotAll) _slotAll->SetToggleState(wanted.EquipmentTypes.empty());
    if (_unitAll) _unitAll->SetToggleState(wanted.UnitTypes.empty());
    _options = wanted;
}

void ChipFilterPopupUI::PlayShow() {
    if (_animationSequence) _animationSequence->Kill();
    engine::Sequence* show =
        UiTweens::PanelEntrance(this, _backgroundCanvasGroup.Get(), BACKGROUND_FADE_DURATION,
                                _popupContainer.Get(), _popupCanvasGroup.Get(), POPUP_SCALE_DURATION);
    show->OnComplete(this, [this] { SetPanelTouchable(_popupCanvasGroup.Get(), true); });
    _animationSequence = engine::Ref<engine::Sequence>(show);
}

void ChipFilterPopupUI::PlayHide() {
    SetPanelTouchable(_popupCanvasGroup.Get(), false);
    if (_animationSequence) _animationSequence->Kill();
    engine::Sequence* hide = engine::Tweens::MakeSequence(this);
    if (_popupContainer)
        hide->Join(engine::Tweens::ScaleTo(_popupContainer.Get(), {0, 0}, POPUP_HIDE_DURATION)
                       ->SetEase(engine::Ease::InBack));
    if (_popupCanvasGroup) hide->Join(UiTweens::GroupAlpha(_popupCanvasGroup.Get(), 0, POPUP_HIDE_DURATION));
    if (_backgroundCanvasGroup)
        hide->Join(UiTweens::GroupAlpha(_backgroundCanvasGroup.Get(), 0, POPUP_HIDE_DURATION));
    hide->OnComplete(this, [this] {
        if (auto ui = UIManager::Find()) ui->Hide(this);
    });
    _animationSequence = engine::Ref<engine::Sequence>(hide);
}

void ChipFilterPopupUI::Confirm() {
    if (_onConfirmCallback) _onConfirmCallback(_options);
    PlayHide();
}

void ChipFilterPopupUI::Cancel() {
    _options = _originalOptions;
    PlayHide();
}

// The rebuilt buttons start as their templates are: type buttons off, all-buttons on.
void ChipFilterPopupUI::Reset() {
    _options = {};
    BuildButtons();
}

void ChipFilterPopupUI::Closed(const UIParams& params) {
    DestroyButtons();
    UIBase::Closed(params);
}

void ChipFilterPopupUI::OnDestroy() {
    if (_animationSequence) _animationSequence->Kill();
}

}  // namespace cb
