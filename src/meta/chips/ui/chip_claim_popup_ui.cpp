/*
 * Fills a popup with reward cells and animates them in. Opened and the two public Show methods all
 * lead to Fill, which replaces the texts, the callback and the cells; of the three, only Opened
 * goes on to PlayShowAnimation, which needs the cells to exist already. The cells and the running
 * sequence belong to one showing, and Closed ends both.
 */
#include "meta/chips/ui/chip_claim_popup_ui.h"

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/chips/ui/chip_detail_popup.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ChipClaimPopupUI, "_backgroundCanvasGroup", "_popupContainer");

void ChipClaimPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backgroundButton) _backgroundButton->OnClick(this, &ChipClaimPopupUI::OnBackgroundClicked);
    // Scale and alpha start at zero so that nothing shows at full size before the entrance runs.
    if (_popupContainer) _popupContainer->SetLocalScale({0, 0});
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    // Captured at creation, ahead of the Fit that Fill calls once the cells are in place.
    _panelFit.Capture(_cellsView.Get());
}

// Position 1 is a text key and 2 a literal text; a value of another type leaves that text empty.
void ChipClaimPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (!params.Empty())
        if (const auto* chips = params.Get<std::vector<ChipPtr>>(0)) {
            // The title travels as a key because Fill translates it; the description travels as
            // finished text, so its default is translated here.
            std::optional<std::string> title = std::string(kDefaultTitleKey);
            // A position that was not passed keeps its default: [chips] shows both default texts,
            // while [chips, key] replaces the title only.
            if (params.Count() >= 2) {
                const auto* key = params.Get<std::string>(1);
                title = key ? std::optional<std::string>(*key) : std::nullopt;
            }
            std::optional<std::string> description =
                LocalizationManager::GetLocalizedText(kDefaultDescriptionKey);
            if (params.Count() >= 3) {
                const auto* text = params.Get<std::string>(2);
                description = text ? std::optional<std::string>(*text) : std::nullopt;
            }
            std::function<void()> onClose;
            if (const auto* callback = params.Get<UIAction>(3)) onClose = *callback;
            Fill(*chips, std::move(title), std::move(description), std::move(onClose));
        }
    // Runs even when no chip list came, and after Fill, because it animates the cells found in
    // _cells.
    PlayShowAnimation();
}

void ChipClaimPopupUI::ShowCompositionChipss(std::vector<ChipPtr> chips, std::optional<std::string> titleKey,
                                             std::optional<std::string> description,
                                             std::function<void()> onClose) {
    Fill(std::move(chips), std::move(titleKey), std::move(description), std::move(onClose));
}

void ChipClaimPopupUI::ShowAlreadyClaimedRewards(std::vector<ChipPtr> chips,
                                                 std::optional<std::string> titleKey,
                                                 std::optional<std::string> description,
                                                 std::function<void()> onClose) {
    Fill(std::move(chips), std::move(titleKey), std::move(description), std::move(onClose));
}

void ChipClaimPopupUI::Fill(std::vector<ChipPtr> chips, std::optional<std::string> titleKey,
                            std::optional<std::string> description, std::function<void()> onClose) {
    // Stored before the check of the cell parent, so the callback still runs on closing when there
    // is no place for cells.
    _rewards = std::move(chips);
    _onClose = std::move(onClose);
    if (_titleText)
        _titleText->SetText(titleKey ? LocalizationManager::GetLocalizedText(*titleKey) : std::string());
    if (_descriptionText) _descriptionText->SetText(description.value_or(""));
    if (!_cellParent) return;
    // Cells of an earlier Fill go first; otherwise a second call would add its cells after the old
    // ones.
    ReleaseCells();
    for (const ChipPtr& chip : _rewards) {
        // Null chips and quantities of 0 or less get no cell, so _cells can be shorter than
        // _rewards and the two must not be matched by index.
        if (!chip || chip->quantity <= 0) continue;
        engine::Node* node = engine::TemplateLibrary::Main().Instantiate(_cellTemplate, _cellParent.Get());
        auto* cell = node ? node->GetComponent<ChipInventoryItem>() : nullptr;
        if (!cell) continue;
        cell->Initialize(chip, true, false);
        cell->OnChipClicked.Connect(this, &ChipClaimPopupUI::OnCellClicked);
        _cells.emplace_back(cell);
    }
    _panelFit.Fit();
}

// Disconnects before destroying, so a cell on its way out can't call back into this popup.
void ChipClaimPopupUI::ReleaseCells() {
    for (auto& cell : _cells)
        if (cell) {
            cell->OnChipClicked.DisconnectOwner(this);
            cell->GetNode()->Destroy();
        }
    _cells.clear();
}

void ChipClaimPopupUI::PlayShowAnimation() {
    // Two sequences running together would drive the same scales and fade.
    if (_showSequence) _showSequence->Kill();
    if (_popupContainer) _popupContainer->SetActive(true);
    AudioUtils::RequestPlaySFX("RewardPopup", 1, 1);
    engine::Sequence* show = UiTweens::PopupEntrance(
        this, _backgroundCanvasGroup.Get(), _popupContainer.Get(), _animationDuration, BACKGROUND_FADE_ALPHA);
    // The cells wait for the panel, then follow one another. With the default 0.3 and 0.1, the
    // first starts at 0.3 seconds and the third at 0.5, ending at 0.8. A cell that is gone leaves
    // its turn empty.
    for (size_t i = 0; i < _cells.size(); ++i) {
        if (!_cells[i]) continue;
        engine::Node* cell = _cells[i]->GetNode();
        cell->SetLocalScale({0, 0});
        show->Insert(
            _animationDuration + static_cast<float>(i) * _itemAnimationDelay,
            engine::Tweens::ScaleTo(cell, {1, 1}, ITEM_ANIMATION_DURATION)->SetEase(engine::Ease::OutBounce));
    }
    // Unscaled time keeps the entrance running while the game's time is slowed or stopped.
    show->SetUnscaled();
    _showSequence = engine::Ref<engine::Sequence>(show);
}

void ChipClaimPopupUI::OnCellClicked(ChipInventoryItem* cell) {
    if (!cell || !cell->GetChip()) return;
    if (auto ui = UIManager::Find()) ui->Show<ChipDetailPopup>({cell->GetChip()});
}

void ChipClaimPopupUI::OnBackgroundClicked() {
    // The callback is moved out and the member cleared before the call, so a second click can't
    // run it twice and a callback that calls Fill again keeps the new one it sets.
    if (_onClose) {
        auto callback = std::move(_onClose);
        _onClose = nullptr;
        callback();
    }
    if (auto ui = UIManager::Find()) ui->Hide(this);
    AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
}

void ChipClaimPopupUI::Closed(const UIParams& params) {
    // Stopped before the cells are released, because its tweens scale their nodes.
    if (_showSequence) _showSequence->Kill();
    ReleaseCells();
    UIBase::Closed(params);
}

// Covers a popup destroyed while its entrance is still running.
void ChipClaimPopupUI::OnDestroy() {
    if (_showSequence) _showSequence->Kill();
}

}  // namespace cb
