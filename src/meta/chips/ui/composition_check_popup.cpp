#include "meta/chips/ui/composition_check_popup.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/chips/chip_manager.h"
#include "meta/chips/ui/chip_claim_popup_ui.h"
#include "meta/chips/ui/chip_popup_entrance.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(CompositionCheckPopup, "_canvasGroup", "_contentTransform", "_backgroundButton");

namespace {
constexpr std::string_view kShow = "show";
constexpr float kToastDuration = 0.1f;
}  // namespace

void CompositionCheckPopup::OnCreate() {
    UIBase::OnCreate();
    for (engine::Button* button : {_cancelButton.Get(), _backgroundButton.Get()})
        if (button) {
            button->onClick.DisconnectOwner(this);
            button->OnClick(this, &CompositionCheckPopup::ClosePopup);
        }
    if (_acceptButton) {
        _acceptButton->onClick.DisconnectOwner(this);
        _acceptButton->OnClick(this, &CompositionCheckPopup::Accept);
    }
}

void CompositionCheckPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The chip service's live list, or a copy of it.
    if (const auto* live = params.Get<std::vector<SynthesizeDtos>*>(0); live && *live)
        UpdateUI(**live);
    else if (const auto* copy = params.Get<std::vector<SynthesizeDtos>>(0))
        UpdateUI(*copy);
    else
        return;
    PlayShowAnimation();
}

void CompositionCheckPopup::UpdateUI(const std::vector<SynthesizeDtos>& entries) {
    if (!_chipContainer) return;
    for (engine::Node* child : _chipContainer->Children()) child->Destroy();
    _cells.clear();
    for (const SynthesizeDtos& entry : entries)
        for (const ChipPtr& source : entry.SourceChips) {
            engine::Node* node =
                engine::TemplateLibrary::Main().Instantiate(_chipTemplate, _chipContainer.Get());
            auto* cell = node ? node->GetComponent<ChipInventoryItem>() : nullptr;
            if (!cell) continue;
            cell->Initialize(source, true, false);
            _cells.emplace_back(cell);
        }
}

void CompositionCheckPopup::PlayShowAnimation() {
    if (!_canvasGroup || !_contentTransform) return;
    if (auto running = _activeTweens.find(std::string(kShow));
        running != _activeTweens.end() && running->second)
        running->second->Kill();
    engine::Sequence* show =
        PlayChipPopupEntrance(this, _canvasGroup.Get(), _contentTransform.Get(), INITIAL_SCALE,
                              ANIMATION_FADE_DURATION, ANIMATION_SCALE_DURATION);
    show->OnComplete(this, [this] { _activeTweens.erase(std::string(kShow)); });
    _activeTweens[std::string(kShow)] = engine::Ref<engine::Sequence>(show);
}

void CompositionCheckPopup::Accept() {
    auto chips = Managers::Find<ChipManager>();
    if (!chips) return;
    if (chips->GetCompositionAvailableChipsDTO().empty()) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("toast_nomerge"), kToastDuration,
                                ToastType::Default);
        return;
    }
    auto ui = UIManager::Find();
    if (!ui) return;
    std::vector<ChipPtr> made = chips->ExecuteSynthesis();
    ui->Show<ChipClaimPopupUI>({std::move(made)});
    ClosePopup();
}

void CompositionCheckPopup::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void CompositionCheckPopup::StopTweens() {
    for (auto& [name, tween] : _activeTweens)
        if (tween) tween->Kill();
    _activeTweens.clear();
}

void CompositionCheckPopup::Closed(const UIParams& params) {
    StopTweens();
    UIBase::Closed(params);
}

void CompositionCheckPopup::OnDestroy() { StopTweens(); }

}  // namespace cb
