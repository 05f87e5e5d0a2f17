/*
 * Runs the Ark shop tab: the draw buttons, the two row lists, the skip package and the module
 * package block. Init binds the buttons, while OnEnable finds ArkManager, subscribes, redraws and
 * rebuilds the lists, and OnDisable unsubscribes. Costs, save data and prices are read from
 * ArkManager and the store at each redraw, so the events mostly serve to trigger one. The shop
 * rows listen for charges themselves; the panel's own handler redraws only the parts outside the
 * lists.
 */
#include "modes/ark/ui/shop/ark_shop_panel.h"

#include "core/data/table_converters.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/game_event_type.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "modes/ark/ark_badges.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_module_package_service.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "modes/ark/ui/shop/ark_gacha_rate_popup.h"
#include "modes/ark/ui/shop/ark_gacha_result_popup.h"
#include "modes/ark/ui/shop/ark_module_package.h"
#include "modes/ark/ui/shop/ark_shop_item.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/text/input_dismiss_tooltip.h"

namespace cb {

REGISTER_COMPONENT(ArkShopPanel, "_normalGoldRedDot", "_normalKeyRedDot", "_specialGemRedDot",
                   "_specialKeyRedDot", "_tooltipObject", "_tooltipText", "_tooltipCloseBtn",
                   "_skipPackageToolTipBtn", "_skipPackageToolTip", "_skipPackageDescriptionOverlay",
                   "_modulePackage", "_arkGemDisplay", "_arkEpicKeyDisplay");

namespace {

constexpr int32_t kFixedArkGems = 1000;
constexpr int32_t kFixedEpicKeys = 5;
constexpr float kErrorToastSeconds = 2;
constexpr const char* kNoPrice = "N/A";

using ArkUi::Show;
using ArkUi::Write;

void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}

// Run when the tab opens and again after a successful draw, since a draw spends currency and may
// change which draws are still available.
void CheckDrawBadges() {
    if (auto* badges = FeatureBadges::Find<ArkBadges>()) badges->CheckArkGachaAvailability();
}

// The currencies the draw buttons spend. One added to SetupButtons belongs here too, or its
// changes would not refresh the draw labels.
bool IsArkDrawCurrency(ECurrencyType type) {
    return type == ECurrencyType::ArkGold || type == ECurrencyType::ArkGem ||
           type == ECurrencyType::ArkRareGachaKey || type == ECurrencyType::ArkEpicGachaKey;
}

}  // namespace

// The target is half the previous best, rounded down, but not below kSkipLeastTarget: a best of 75
// gives 37 if the floor is lower. It is worked out even when nothing is offered, because the
// description text uses it in either case. A best of exactly kSkipOfferAbove is not enough for an
// offer.
ArkShopPanel::SkipOffer ArkShopPanel::DescribeSkipOffer(bool purchased, int32_t previousBest) {
    SkipOffer offer;
    offer.offered = !purchased && previousBest > kSkipOfferAbove;
    offer.targetStage = std::max(previousBest / 2, kSkipLeastTarget);
    return offer;
}

// ---------------------------------------------------------------- set-up and activation

void ArkShopPanel::Init() {
    SetupButtons();
    InitShop();
    InitReviveShop();
    InitializeRedDots();
}

// The four draw buttons share TryGacha and differ just in the draw and the currency: gold or rare
// key for the normal draw, gem or epic key for the special one.
void ArkShopPanel::SetupButtons() {
    ArkUi::Bind(_normalGoldBtn, this,
                [this] { TryGacha(ArkGachaService::kNormalGacha, ECurrencyType::ArkGold); });
    ArkUi::Bind(_normalKeyBtn, this,
                [this] { TryGacha(ArkGachaService::kNormalGacha, ECurrencyType::ArkRareGachaKey); });
    ArkUi::Bind(_specialGemBtn, this,
                [this] { TryGacha(ArkGachaService::kSpecialGacha, ECurrencyType::ArkGem); });
    ArkUi::Bind(_specialKeyBtn, this,
                [this] { TryGacha(ArkGachaService::kSpecialGacha, ECurrencyType::ArkEpicGachaKey); });
    ArkUi::Bind(_normalGachaRateBtn, this, [this] { OpenNormalGachaRatePopup(); });
    ArkUi::Bind(_specialGachaRateBtn, this, [this] { OpenSpecialGachaRatePopup(); });
    ArkUi::Bind(_skipPackageToolTipBtn, this, [this] { OnSkipPackageToolTip(); });
    ArkUi::Bind(_skipPackageDummyButton, this, [this] { OnSkipPackageButtonClicked(); });
}

void ArkShopPanel::OnEnable() {
    if (!_arkManager) _arkManager = Managers::Find<ArkManager>();
    if (_arkManager) {
        // Comes before the lists are built, so that the new rows already read the stock after any
        // charge that is due.
        _arkManager->CheckAdCharge();
        // Dropping an earlier connection first keeps the handler from running twice for one charge
        // if the panel was still connected.
        _arkManager->OnShopItemCharged.DisconnectOwner(this);
        _arkManager->OnShopItemCharged.Connect(this, [this] { UpdateUI(); });
    }
    // Each subscription from here on has its counterpart in OnDisable; a new event has to be added
    // in both places.
    EventManager::Subscribe(GameEventType::CurrencyChanged, this, &ArkShopPanel::OnCurrencyChanged);
    EventManager::Subscribe(GameEventType::ArkModulePackageVisibilityChanged, this,
                            &ArkShopPanel::EvaluateModulePackageVisibility);
    EventManager::Subscribe(GameEventType::ArkModulePackagePurchased, this,
                            &ArkShopPanel::OnModulePackageChanged);
    EventManager::Subscribe(GameEventType::ArkModuleStatusChanged, this,
                            &ArkShopPanel::OnModulePackageChanged);
    UpdateUI();
    // BuildList does nothing while ArkManager is unset, so lists skipped in Init are built here.
    // Building them on each activation also gives every row a fresh Setup, and with it a running
    // countdown.
    InitShop();
    InitReviveShop();
    SetupStaticDisplays();
    ArkUi::Bind(_tooltipCloseBtn, this, [this] { CloseTooltip(); });
    // A tooltip left open when the tab was hidden would otherwise still be there on return.
    CloseTooltip();
    InitializeRedDots();
    CheckDrawBadges();
    // The offer may have started or ended while the panel was disabled and not listening, so its
    // state is worked out again here.
    EvaluateModulePackageVisibility();
}

void ArkShopPanel::OnDisable() {
    if (_arkManager) _arkManager->OnShopItemCharged.DisconnectOwner(this);
    EventManager::Unsubscribe(GameEventType::CurrencyChanged, this, &ArkShopPanel::OnCurrencyChanged);
    EventManager::Unsubscribe(GameEventType::ArkModulePackageVisibilityChanged, this,
                              &ArkShopPanel::EvaluateModulePackageVisibility);
    EventManager::Unsubscribe(GameEventType::ArkModulePackagePurchased, this,
                              &ArkShopPanel::OnModulePackageChanged);
    EventManager::Unsubscribe(GameEventType::ArkModuleStatusChanged, this,
                              &ArkShopPanel::OnModulePackageChanged);
}

void ArkShopPanel::InitializeRedDots() {
    // Holds pointers to the members, so the references are not copied; badges that are not
    // assigned are skipped.
    const std::pair<const engine::Ref<RedDotComponent>*, const char*> badges[] = {
        {&_normalGoldRedDot, "Lobby.Ark.Shop.NormalGold"},
        {&_normalKeyRedDot, "Lobby.Ark.Shop.NormalKey"},
        {&_specialGemRedDot, "Lobby.Ark.Shop.SpecialGem"},
        {&_specialKeyRedDot, "Lobby.Ark.Shop.SpecialKey"}};
    for (const auto& [badge, id] : badges)
        if (*badge) (*badge)->SetNodeID(id);
}

// ---------------------------------------------------------------- draws and labels

void ArkShopPanel::UpdateUI() {
    // Without ArkManager the draws count as locked. The lock covers only the gold and gem buttons:
    // the key buttons stay usable below UNLOCK_STAGE.
    const bool unlocked = _arkManager && _arkManager->GetCurrentArkStageID() >= UNLOCK_STAGE;
    Show(_goldGemLockOverlay, !unlocked);
    ShowButton(_normalGoldBtn, unlocked);
    ShowButton(_specialGemBtn, unlocked);
    for (const auto& button : {_normalKeyBtn, _specialKeyBtn})
        if (button) button->interactable = true;
    UpdateSkipPackageUI();
    UpdateCurrencyTexts();
    SetupStaticDisplays();
}

// These labels are the costs of a draw, not what the player holds.
void ArkShopPanel::UpdateCurrencyTexts() {
    if (!_arkManager) return;
    const ArkManager& ark = *_arkManager;
    Write(_normalGoldText,
          std::to_string(ark.GetGachaCost(ArkGachaService::kNormalGacha, ECurrencyType::ArkGold)));
    Write(_normalKeyText,
          std::to_string(ark.GetGachaCost(ArkGachaService::kNormalGacha, ECurrencyType::ArkRareGachaKey)));
    Write(_specialGemText,
          std::to_string(ark.GetGachaCost(ArkGachaService::kSpecialGacha, ECurrencyType::ArkGem)));
    Write(_specialKeyText,
          std::to_string(ark.GetGachaCost(ArkGachaService::kSpecialGacha, ECurrencyType::ArkEpicGachaKey)));
}

void ArkShopPanel::OnCurrencyChanged(const CurrencyChangedEventData& data) {
    // Other currencies change often for reasons outside this tab and affect none of these labels.
    if (!IsArkDrawCurrency(data.CurrencyType)) return;
    UpdateCurrencyTexts();
    SetupStaticDisplays();
}

// The two cells show what the package and the pass give, not what the player holds.
void ArkShopPanel::SetupStaticDisplays() {
    if (!_arkManager) return;
    if (_arkGemDisplay) _arkGemDisplay->SetupItem(ECurrencyType::ArkGem, kFixedArkGems);
    if (_arkEpicKeyDisplay) _arkEpicKeyDisplay->SetupItem(ECurrencyType::ArkEpicGachaKey, kFixedEpicKeys);
}

void ArkShopPanel::TryGacha(int32_t gachaIndex, ECurrencyType currency) {
    if (!_arkManager) return;
    // Tested before the draw, so that nothing is attempted when no module is left to draw, and the
    // player is told that rather than a lack of currency.
    if (!_arkManager->HasAvailableGachaItems()) {
        ArkUi::ToastKey("toast_select_full");
        return;
    }
    std::unique_ptr<ArkGachaResults> results = _arkManager->ArkGacha(gachaIndex, currency, false);
    // No result and an empty result are both reported as too little currency, so another cause of
    // failure in ArkGacha would show the same toast.
    if (!results || results->empty()) {
        ArkUi::ToastKey("insufficient_currency");
        return;
    }
    if (auto ui = UIManager::Find()) ui->Show<ArkGachaResultPopup>({*results, false, gachaIndex, currency});
    // Reached only after a successful draw; the failed ones return above and leave the labels as
    // they were.
    UpdateUI();
    CheckDrawBadges();
}

void ArkShopPanel::OpenNormalGachaRatePopup() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Show<ArkGachaRatePopup>({ArkGachaType::Normal});
}

void ArkShopPanel::OpenSpecialGachaRatePopup() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Show<ArkGachaRatePopup>({ArkGachaType::Special});
}

// ---------------------------------------------------------------- the shop rows

void ArkShopPanel::InitShop() { BuildList(_shopContent.Get(), _shopItemTemplate, false); }

void ArkShopPanel::InitReviveShop() { BuildList(_reviveShopContent.Get(), _reviveShopItemTemplate, true); }

// The revive list takes the rows that sell revival injections, the main list every other row.
void ArkShopPanel::BuildList(engine::Node* parent, const engine::TemplateRef& itemTemplate, bool reviveRows) {
    // Checked before the old rows are cleared, so a call without a parent, template or manager
    // leaves the list as it is.
    if (!parent || itemTemplate.Empty() || !_arkManager) return;
    ArkUi::ClearChildren(parent);
    for (const ArkShopDataSO& row : _arkManager->GetArkShopDataList()) {
        // Skips a row when its kind differs from the list's. A revival row passes with reviveRows
        // true and is skipped with false; for any other row it is the reverse, so each row lands
        // in exactly one list.
        if ((row.productType == ECurrencyType::Ark_Revival_Injection) != reviveRows) continue;
        engine::Node* node = itemTemplate.Instantiate(parent);
        auto* item = node ? node->GetComponent<ArkShopItem>() : nullptr;
        if (!item) continue;
        // Named by the row's index in the data, not by its place in the list, so numbers may be
        // missing where rows went to the other list.
        node->SetName("Item" + std::to_string(row.index));
        item->Setup(row, this);
    }
}

// ---------------------------------------------------------------- the skip package

void ArkShopPanel::RefreshAfterSkipPackage() { UpdateSkipPackageUI(); }

// Three states: bought hides the whole section; offered shows the button; neither covers the
// section with the description overlay. Without save data the package counts as not bought and not
// offered, which gives the third state.
void ArkShopPanel::UpdateSkipPackageUI() {
    if (!_arkManager) return;
    const ArkSaveDataType* save = _arkManager->SaveData();
    const bool purchased = save && save->hasPurchasedArkSkipPackage;
    const SkipOffer offer =
        save ? DescribeSkipOffer(purchased, save->prevSeasonHighestClearedStage) : SkipOffer{};
    ShowButton(_skipPackageDummyButton, offer.offered);
    Show(_skipPackageDescriptionOverlay, !purchased && !offer.offered);
    Show(_skipPackageSectionRoot, !purchased);
    Write(_skipPackageDescriptionText,
          UIText::Format("ARK_SKIP_PACKAGE_DESC_1", {std::to_string(offer.targetStage)}));
    UpdateSkipPackagePriceText(purchased);
}

// The first case that applies wins: bought, then no product to sell, then a store that is not
// ready, then the price. "loading" thus means only that the store is missing or not initialised,
// while an empty price from a ready store shows "N/A".
void ArkShopPanel::UpdateSkipPackagePriceText(bool purchased) {
    if (!_skipPackagePriceText) return;
    if (purchased) {
        _skipPackagePriceText->SetText(UIText::Get("purchase_completed"));
        return;
    }
    const ArkSkipPackageDataSO* row = _arkManager ? _arkManager->GetArkSkipPackageData() : nullptr;
    if (!row || row->productId.empty()) {
        _skipPackagePriceText->SetText(kNoPrice);
        return;
    }
    auto store = Managers::Find<IAPManager>();
    if (!store || !store->IsStoreInitialized()) {
        _skipPackagePriceText->SetText(UIText::Get("loading"));
        return;
    }
    const std::string price = store->GetProductPrice(row->productId);
    _skipPackagePriceText->SetText(price.empty() ? kNoPrice : price);
}

// The store grants the package; a failure is always told as a cancellation.
void ArkShopPanel::OnSkipPackageButtonClicked() {
    if (!_arkManager) return;
    const ArkSaveDataType* save = _arkManager->SaveData();
    const ArkSkipPackageDataSO* row = _arkManager->GetArkSkipPackageData();
    auto store = Managers::Find<IAPManager>();
    // Missing save data does not block the purchase; only a save that records the package as
    // bought does.
    if ((save && save->hasPurchasedArkSkipPackage) || !row || row->productId.empty() || !store) return;
    // The callback captures nothing, so the store can answer after the panel is gone.
    store->PurchaseProduct(row->productId, [](bool success, const std::string&) {
        if (success) return;
        ToastManager::ShowToast(UIText::Get("iap_error_user_cancelled"), kErrorToastSeconds,
                                ToastType::Error);
        ServerLoadingPopupUI::Hide();
    });
}

void ArkShopPanel::OnSkipPackageToolTip() {
    if (!_skipPackageToolTip) return;
    // Activated before Show, so that the tooltip is not asked to display while its node is
    // switched off. Without a button it is shown with no anchor node.
    _skipPackageToolTip->GetNode()->SetActive(true);
    _skipPackageToolTip->Show(UIText::Get("ARK_SKIP_DESC"),
                              _skipPackageToolTipBtn ? _skipPackageToolTipBtn->GetNode() : nullptr);
}

void ArkShopPanel::ShowTooltip(const std::string& text) {
    Show(_tooltipObject, true);
    Write(_tooltipText, text);
}

void ArkShopPanel::CloseTooltip() { Show(_tooltipObject, false); }

// ---------------------------------------------------------------- the module package offer

bool ArkShopPanel::IsModulePackageCurrentlyVisible() const {
    ArkModulePackageService* service = _arkManager ? _arkManager->ModulePackage() : nullptr;
    if (!service) return false;
    // A bought package keeps the block on show after the offer itself has ended, so the player can
    // still see the bought modules.
    return service->IsPurchasedThisSeason() || service->IsVisible();
}

void ArkShopPanel::EvaluateModulePackageVisibility() {
    if (!_modulePackage) return;
    const bool visible = IsModulePackageCurrentlyVisible();
    // Compares the block's own switch, not its state in the hierarchy, which would read as hidden
    // whenever a parent is. Leaving on no change also saves a layout rebuild for each event.
    if (visible == _modulePackage->ActiveSelf()) return;
    _modulePackage->SetActive(visible);
    RebuildLayoutsDeferred().Forget();
}

void ArkShopPanel::OnModulePackageChanged() {
    // Visibility goes first: the refresh skips a block that is not active, so one that has just
    // been switched on would otherwise keep its old content.
    EvaluateModulePackageVisibility();
    RefreshModulePackageView();
}

// The grant announces the bought modules with the event.
void ArkShopPanel::OnModulePackagePurchased(const ArkModulePackagePurchasedEventData&) {
    OnModulePackageChanged();
}

void ArkShopPanel::RefreshModulePackageView() {
    // A hidden block is left alone.
    if (!_modulePackage || !_modulePackage->ActiveInHierarchy()) return;
    if (auto* offer = _modulePackage->GetComponentInChildren<ArkModulePackage>(true)) offer->RefreshAll();
}

// Waits a frame after the block is switched, then rebuilds. A cancelled wait ends it early, and
// IsLive is tested once more because the panel may have gone during the wait.
engine::Task<> ArkShopPanel::RebuildLayoutsDeferred() {
    if (!co_await engine::Quietly(engine::NextFrame(DestroyToken()))) co_return;
    if (IsLive()) RebuildLayouts();
}

void ArkShopPanel::RebuildLayouts() {
    // Targets are rebuilt in list order, so where one contains another, their order in
    // _layoutRebuildTargets decides which is measured first. Empty entries are skipped.
    for (const auto& target : _layoutRebuildTargets)
        if (target) engine::UiLayout::RebuildNow(target.Get());
}

}  // namespace cb
