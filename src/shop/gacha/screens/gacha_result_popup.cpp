/*
 * Shows the chips of a finished draw as cells that appear one by one, and starts further draws
 * from the same box. DisplayGachaResult replaces the cells and runs CreateCellsAsync, which waits
 * between cells and gives up when its display is superseded or the popup closes. A further draw
 * hides the view and sends its chips through OnAdditionalGachaResult to GachaEffectPopup if that
 * is open, not straight into the cells. Two cancel sources guard the waiting code: one for the
 * showing of the popup, one for the display in progress.
 */
#include "shop/gacha/screens/gacha_result_popup.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/chips/ui/chip_description_popup.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/common/currency_icons.h"
#include "shop/gacha/gacha_manager.h"
#include "shop/gacha/screens/gacha_effect_popup.h"
#include "shop/gem/screens/gem_shop_popup.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(GachaResultPopup);

void GachaResultPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &GachaResultPopup::OnCloseButtonClicked);
    if (_singleGachaButton)
        _singleGachaButton->OnClick(this, [this] { OnAdditionalGachaButtonClicked(1).Forget(); });
    if (_tenGachaButton)
        _tenGachaButton->OnClick(this, [this] { OnAdditionalGachaButtonClicked(10).Forget(); });
}

void GachaResultPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Cells still appearing from an earlier showing hold a token of the old source, so cancelling
    // stops them; the renewed source then serves the new showing.
    _lifetimeCts->Cancel();
    _lifetimeCts.Renew();
    if (*_chipCreationCts) (*_chipCreationCts)->Cancel();
    _gachaManager = Managers::Find<GachaManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    if (_gachaManager) {
        // Disconnecting first leaves one connection however often the popup opens; a second would
        // handle the same result twice.
        _gachaManager->OnGachaResult.DisconnectOwner(this);
        _gachaManager->OnGachaResult.Connect(this, &GachaResultPopup::OnAdditionalGachaResult);
    }
    // Icons and managers have to be in place before DisplayGachaResult, whose UpdateButtons reads
    // them. The box type is set ahead of it for the same reason, as the costs depend on it.
    LoadCurrencyIcons();
    if (params.Count() >= 2) {
        if (const EGachaType* type = params.Get<EGachaType>(0)) _currentGachaType = *type;
        if (const Chips* chips = params.Get<Chips>(1)) DisplayGachaResult(*chips).Forget();
    }
    if (_titleText) _titleText->SetText(UIText::Get("congratulations"));
}

void GachaResultPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    _lifetimeCts->Cancel();
    if (*_chipCreationCts) (*_chipCreationCts)->Cancel();
    RemoveCells();
}

void GachaResultPopup::OnDestroy() {
    _lifetimeCts->Cancel();
    if (*_chipCreationCts) (*_chipCreationCts)->Cancel();
    if (_gachaManager) _gachaManager->OnGachaResult.DisconnectOwner(this);
}

void GachaResultPopup::LoadCurrencyIcons() {
    _currencyIcons =
        LoadCurrencyIconPaths(_currencyManager.Get(),
                              {ECurrencyType::Gem, ECurrencyType::RareGachaKey, ECurrencyType::EpicGachaKey});
}

// ---------------------------------------------------------------- the cells

void GachaResultPopup::RemoveCells() {
    for (auto& cell : _chipItems)
        if (cell) {
            cell->OnChipClicked.DisconnectOwner(this);
            cell->GetNode()->Destroy();
        }
    _chipItems.clear();
}

// A newer display cancels the cells still appearing and starts its own list.
engine::Task<> GachaResultPopup::DisplayGachaResult(Chips chips) {
    // An empty result changes nothing: the cells already shown and the view's visibility stay as
    // they are.
    if (chips.empty()) co_return;
    ShowView(true);
    GetNode()->SetAsLastSibling();
    RemoveCells();
    if (*_chipCreationCts) (*_chipCreationCts)->Cancel();
    UpdateButtons();
    // Closing leaves the lifetime source cancelled, and CreateCellsAsync would then stop at its
    // first check without making a cell.
    if (_lifetimeCts->IsCancelled()) _lifetimeCts.Renew();
    auto creation = std::make_shared<engine::CancelSource>();
    *_chipCreationCts = creation;
    co_await CreateCellsAsync(std::move(chips), creation->Token());
    // A newer display may have stored its own source during the wait. Clearing only our own keeps
    // that one within reach of a later cancel.
    if (*_chipCreationCts == creation) _chipCreationCts->reset();
}

engine::Task<> GachaResultPopup::CreateCellsAsync(Chips chips, engine::CancelToken token) {
    if (_chipItemTemplate.empty() || !_chipDisplayArea) co_return;
    // Taken once, so the loop stays tied to the showing it began in, even if Opened renews the
    // source while the loop waits.
    const engine::CancelToken lifetime = _lifetimeCts->Token();
    for (const auto& chip : chips) {
        if (token.IsCancelled() || lifetime.IsCancelled()) co_return;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_chipItemTemplate, _chipDisplayArea.Get());
        ChipInventoryItem* cell = node ? node->GetComponent<ChipInventoryItem>() : nullptr;
        // A template without the cell component is thrown away and its chip skipped; the remaining
        // chips still get their cells.
        if (!cell) {
            if (node) node->Destroy();
            continue;
        }
        // Numbered by the cells kept so far, so a skipped chip leaves no gap: the first cell is
        // Chip_1, the next Chip_2.
        node->SetName("Chip_" + std::to_string(_chipItems.size() + 1));
        cell->Initialize(chip, true, false);
        cell->OnChipClicked.Connect(this, &GachaResultPopup::OnChipItemClicked);
        _chipItems.emplace_back(cell);
        // The cell waits at zero size until its turn. With the default delay of 0.1 seconds, the
        // first of ten cells starts to grow after about 0.1 seconds and the last after about 1
        // second, reaching full size some 0.3 seconds later.
        node->SetLocalScale({0, 0});
        if (!co_await engine::Quietly(engine::DelayMs(engine::WholeMilliseconds(_chipAppearDelay), token)))
            co_return;
        // Checked again after the wait, because the token passed to the delay covers only this
        // display and not the closing of the popup.
        if (token.IsCancelled() || lifetime.IsCancelled()) co_return;
        // OutBack swings a little past full size before settling, and unscaled time keeps the
        // growth going when game time is slowed or paused.
        if (node && !node->IsDestroyPending())
            engine::Tweens::ScaleTo(node, {1, 1}, kCellGrowSeconds)
                ->SetEase(engine::Ease::OutBack)
                ->SetUnscaled(true);
    }
}

// ---------------------------------------------------------------- drawing again

void GachaResultPopup::UpdateButtons() {
    if (!_gachaManager || !_currencyManager) return;
    UpdateButton(1, _singleGachaDescText.Get(), _singleGachaCostText.Get(), _singleGachaCostIcon.Get());
    UpdateButton(10, _tenGachaDescText.Get(), _tenGachaCostText.Get(), _tenGachaCostIcon.Get());
}

void GachaResultPopup::UpdateButton(int32_t count, engine::UiText* label, engine::UiText* cost,
                                    engine::UiImage* icon) {
    const auto [currency, amount] = _gachaManager->CalculateGachaCost(_currentGachaType, count);
    if (label) label->SetText(UIText::Format("gacha_draw_count_format", {std::to_string(count)}));
    if (cost) cost->SetText(std::to_string(amount));
    // A currency without a loaded icon leaves the previous sprite on the button.
    if (auto found = _currencyIcons.find(currency); icon && found != _currencyIcons.end())
        icon->SetSprite(found->second);
}

// The view hides during the new draw and its reveal, and the next display shows it again. The
// screen itself stays open: a screen whose node goes inactive counts as closed, and the reveal's
// end would then open a second result popup over this forgotten one.
void GachaResultPopup::ShowView(bool shown) {
    for (engine::Node* child : GetNode()->Children()) child->SetActive(shown);
}

engine::Task<> GachaResultPopup::OnAdditionalGachaButtonClicked(int32_t count) {
    if (!_gachaManager) co_return;
    auto ui = UIManager::Find();
    // Tested before the view is hidden, so a player who cannot pay still sees the current chips
    // behind the gem shop.
    if (!_gachaManager->CanDrawGacha(_currentGachaType, count)) {
        if (ui) ui->Show<GemShopPopup>();
        co_return;
    }
    ShowView(false);
    engine::Ref<GachaEffectPopup> presentation(ui ? ui->IsOpened<GachaEffectPopup>() : nullptr);
    if (presentation) presentation->ResetGachaEffect();
    bool drawn = false;
    // The result is success or failure only; the chips travel through OnGachaResult. A count other
    // than 1 or 10 draws nothing and ends as a failed draw.
    if (count == 1)
        drawn = co_await _gachaManager->DrawSingleGachaAsync(_currentGachaType);
    else if (count == 10)
        drawn = co_await _gachaManager->DrawTenGachaAsync(_currentGachaType);
    if (drawn)
        UpdateButtons();
    else if (presentation)
        presentation->InitializeFailed();
}

void GachaResultPopup::OnAdditionalGachaResult(EGachaType gachaType, Chips chips) {
    // The manager's signal also carries results of the other box, which do not belong to this
    // popup.
    if (chips.empty() || gachaType != _currentGachaType) return;
    if (auto ui = UIManager::Find())
        if (GachaEffectPopup* presentation = ui->IsOpened<GachaEffectPopup>())
            presentation->Initialize(std::move(chips));
}

void GachaResultPopup::OnChipItemClicked(ChipInventoryItem* cell) {
    if (!cell || !cell->GetChip()) return;
    // A description that fails to open is swallowed here, so the tap has no effect and the result
    // stays usable.
    try {
        if (auto ui = UIManager::Find()) ui->Show<ChipDescriptionPopup>(UIParams{cell->GetChip()});
    } catch (const std::exception&) {
    }
}

void GachaResultPopup::OnCloseButtonClicked() {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    // The presentation is closed together with the result, so it does not stay open once the chips
    // are dismissed.
    if (auto ui = UIManager::Find()) {
        ui->Hide<GachaEffectPopup>();
        ui->Hide<GachaResultPopup>();
    }
}

}  // namespace cb
