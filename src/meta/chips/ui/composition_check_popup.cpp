/*
 * Asks the player to confirm a synthesis and then runs it. Opened passes the list to UpdateUI,
 * which flattens the source chips into _sources, and FillCell looks a chip up there by index when
 * its cell is built. Accept does not use that list: it asks ChipManager again and lets it carry
 * out the syntheses. The entrance animation is kept in _activeTweens so it can be stopped when the
 * popup is shown again, closed or destroyed.
 */
#include "meta/chips/ui/composition_check_popup.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/chips/chip_manager.h"
#include "meta/chips/ui/chip_claim_popup_ui.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/deferred_cells.h"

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
            // Removed before connecting, so running this method again still leaves one handler on
            // the button.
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
    // Reached only when a list was passed; without one the popup keeps its cells and plays no
    // entrance.
    PlayShowAnimation();
}

void CompositionCheckPopup::UpdateUI(const std::vector<SynthesizeDtos>& entries) {
    if (!_chipContainer) return;
    for (engine::Node* child : _chipContainer->Children()) {
        // Out of the layout at once: destruction waits for the end of the frame.
        child->SetActive(false);
        child->Destroy();
    }
    _sources.clear();
    // Chips keep the order of the entries and are not merged: two entries with three sources each
    // give six cells.
    for (const SynthesizeDtos& entry : entries)
        _sources.insert(_sources.end(), entry.SourceChips.begin(), entry.SourceChips.end());
    DeferredCells* cells = Cells();
    // Reset comes before the Add calls and ties cell index i to _sources[i], so _sources must be
    // complete by now and stay unchanged until the next UpdateUI.
    cells->Reset(_chipTemplate, [this](size_t index, engine::Node& widget) { FillCell(index, widget); });
    for (size_t i = 0; i < _sources.size(); ++i) cells->Add();
}

// Needs a non-null _chipContainer, which UpdateUI has tested. The component is fetched or added
// once and then reused for later lists.
DeferredCells* CompositionCheckPopup::Cells() {
    if (!_deferredCells) {
        auto* cells = _chipContainer->GetOrAddComponent<DeferredCells>();
        _deferredCells = engine::Ref<DeferredCells>(cells);
    }
    return _deferredCells.Get();
}

void CompositionCheckPopup::FillCell(size_t index, engine::Node& widget) const {
    if (index >= _sources.size()) return;
    if (auto* cell = widget.GetComponent<ChipInventoryItem>()) cell->Initialize(_sources[index], true, false);
}

void CompositionCheckPopup::PlayShowAnimation() {
    if (!_canvasGroup || !_contentTransform) return;
    // A sequence still running is killed first; two at once would both drive the same alpha and
    // scale.
    if (auto running = _activeTweens.find(std::string(kShow));
        running != _activeTweens.end() && running->second)
        running->second->Kill();
    engine::Sequence* show =
        UiTweens::FadeAndGrowIn(this, _canvasGroup.Get(), _contentTransform.Get(), INITIAL_SCALE,
                                ANIMATION_FADE_DURATION, ANIMATION_SCALE_DURATION);
    // The entry removes itself at the end, so the map does not hold on to a finished sequence.
    show->OnComplete(this, [this] { _activeTweens.erase(std::string(kShow)); });
    _activeTweens[std::string(kShow)] = engine::Ref<engine::Sequence>(show);
}

void CompositionCheckPopup::Accept() {
    auto chips = Managers::Find<ChipManager>();
    if (!chips) return;
    // Asked again at the press, as the possible syntheses may have changed since the popup opened.
    // With none left the player gets a toast and the popup stays open.
    if (chips->GetCompositionAvailableChipsDTO().empty()) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("toast_nomerge"), kToastDuration,
                                ToastType::Default);
        return;
    }
    // Found before the synthesis runs, so no chips are consumed when there is no way to show what
    // was made.
    auto ui = UIManager::Find();
    if (!ui) return;
    std::vector<ChipPtr> made = chips->ExecuteSynthesis();
    ui->Show<ChipClaimPopupUI>({std::move(made)});
    ClosePopup();
}

void CompositionCheckPopup::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

// Clearing the map makes a second call harmless, as happens when Closed is followed by OnDestroy.
void CompositionCheckPopup::StopTweens() {
    for (auto& [name, tween] : _activeTweens)
        if (tween) tween->Kill();
    _activeTweens.clear();
}

void CompositionCheckPopup::Closed(const UIParams& params) {
    StopTweens();
    UIBase::Closed(params);
}

// Covers destruction without a Closed call before it: the completion handler captures this object
// and must not run after it is gone.
void CompositionCheckPopup::OnDestroy() { StopTweens(); }

}  // namespace cb
