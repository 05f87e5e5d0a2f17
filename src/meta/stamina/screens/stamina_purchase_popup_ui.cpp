/*
 * Runs the popup where the player gets stamina by advert, for gems, or from stored supply bundles.
 * Start caches the managers and the two offer rows, binds the buttons and starts a one-second
 * countdown loop; after that RefreshUI redraws the three panels from what the managers report. A
 * purchase or claim goes through StaminaManager first, and the shared reward popup is opened only
 * once that has succeeded. Work that finishes later, such as the advert callbacks and the paused
 * gem purchase, carries its own references and row copy, so the stamina is granted even if this
 * popup has closed. OnDestroy undoes the subscription, tweens, cells and countdown flag.
 */
#include "meta/stamina/screens/stamina_purchase_popup_ui.h"

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/template_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/stamina/screens/supply_stamina_bundle_component.h"
#include "meta/stamina/stamina_manager.h"
#include "player/currency/currency_manager.h"
#include "services/adverts/rewarded_ad_manager.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/destroy_all.h"
#include "ui/widgets/text/simple_tooltip.h"

namespace cb {

REGISTER_SCREEN(StaminaPurchasePopupUI);

namespace {

constexpr std::string_view kTable = "LocalizationTables";
constexpr std::string_view kAdvertPage = "reward_stamina_recharge";
// Compared by exact match with purchaseType in the purchase rows, so the spelling and case here
// must agree with the data. A type without a matching row leaves its panel hidden.
constexpr std::string_view kGemType = "GEM";
constexpr std::string_view kAdType = "AD";
constexpr float kPressScale = 0.95f;
constexpr float kPressDownSeconds = 0.1f;
constexpr float kPressUpSeconds = 0.15f;
const engine::Color kShortColor{1, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

std::string Text(std::string_view key) { return LocalizationManager::GetLocalizedText(kTable, key); }

// Returns a copy of the first row of the given type, so when several rows share a type the later
// ones are ignored. An empty result means the offer does not exist.
std::optional<StaminaPurchaseDataSO> FirstOfType(const std::vector<StaminaPurchaseDataSO>& rows,
                                                 std::string_view type) {
    for (const StaminaPurchaseDataSO& row : rows)
        if (row.purchaseType == type) return row;
    return std::nullopt;
}

// The gem purchase goes on after its pause even when the popup has closed meanwhile: the player
// asked for it.
engine::Task<> BuyWithGemsAfterPause(engine::Ref<StaminaPurchasePopupUI> popup,
                                     engine::Ref<StaminaManager> stamina, StaminaPurchaseDataSO row) {
    // The pause lasts as long as the press animation: 0.1 s down plus 0.15 s up is 0.25 s, or 250
    // ms. Change them together, or the reward popup may open over a button that is still moving.
    co_await engine::DelayMs(StaminaPurchasePopupUI::kGemPurchaseDelayMs);
    // Both references are tested after the wait, because either object may have gone in the
    // meantime. Without the manager nothing can be bought; without the popup only its own redraw
    // is skipped.
    if (!stamina) co_return;
    // The click handler's checks are 250 ms old by now, so this result decides the outcome, and
    // the cases below repeat the same two refusal messages.
    const EStaminaPurchaseResult result = stamina->TryPurchaseStamina(row.purchaseID);
    switch (result) {
        case EStaminaPurchaseResult::Success:
            AnalyticsEventLogger::LogEvent(
                AnalyticsEventParams("purchase_stamina_gem").WithAttributionAction("Shop"));
            if (popup) popup->OnGemPurchaseSucceeded(row.staminaAmount);
            break;
        case EStaminaPurchaseResult::InsufficientGems:
            ToastManager::ShowToast(StaminaPurchasePopupUI::kTooFewGemsToast);
            break;
        case EStaminaPurchaseResult::DailyLimitReached:
            ToastManager::ShowToast(StaminaPurchasePopupUI::kNoPurchaseLeftToast);
            break;
        // Other results show no toast, but the refresh after the switch still runs, so counts and
        // colours match the manager again.
        default:
            break;
    }
    if (popup) popup->RefreshUI();
}

}  // namespace

// ---------------------------------------------------------------- life

void StaminaPurchasePopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = false;
    uiOptions.isDestroyOnHide = true;
}

// Each manager may be missing, so the methods below test the ones they use. The offer rows are
// read once here and kept, while remaining counts and the gem balance are asked for again at each
// refresh.
void StaminaPurchasePopupUI::Start() {
    _currencyManager = Managers::Find<CurrencyManager>();
    _staminaManager = Managers::Find<StaminaManager>();
    _adManager = Managers::Find<RewardedAdManager>();
    if (_staminaManager) _purchaseOptions = _staminaManager->GetAllStaminaPurchaseOptions();
    _adPurchaseData = FirstOfType(_purchaseOptions, kAdType);
    _gemPurchaseData = FirstOfType(_purchaseOptions, kGemType);
    // Goes through pointers to the members, so the background and the close button get the same
    // handler without copying the references.
    for (engine::Ref<engine::Button>* close : {&_backgroundCloseButton, &_closeButton})
        if (*close) (*close)->OnClick(this, &StaminaPurchasePopupUI::OnCloseClicked);
    if (_adPurchaseButton) _adPurchaseButton->OnClick(this, &StaminaPurchasePopupUI::OnAdPurchaseClicked);
    if (_gemPurchaseButton) _gemPurchaseButton->OnClick(this, &StaminaPurchasePopupUI::OnGemPurchaseClicked);
    if (_claimAllSupplyStaminaButton)
        _claimAllSupplyStaminaButton->OnClick(this, &StaminaPurchasePopupUI::OnClaimAllSupplyStaminaClicked);
    if (_tooltipButton) _tooltipButton->OnClick(this, &StaminaPurchasePopupUI::OnClickTooltipButton);
    // Must stay paired with the Unsubscribe in OnDestroy, with the same event type, owner and
    // handler.
    EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                      &StaminaPurchasePopupUI::HandleCurrencyChanged);
    // Draws before the loop starts, so the bundle cells are already there when the first countdown
    // update looks for them.
    RefreshUI();
    CountdownLoopAsync().Forget();
}

void StaminaPurchasePopupUI::OnDestroy() {
    EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                        &StaminaPurchasePopupUI::HandleCurrencyChanged);
    if (_showSequence) _showSequence->Kill();
    // PlayPressAnimation runs its tweens on the button nodes, so they are stopped here before the
    // popup goes away.
    for (engine::Ref<engine::Button>* button : {&_adPurchaseButton, &_gemPurchaseButton, &_closeButton,
                                                &_backgroundCloseButton, &_claimAllSupplyStaminaButton})
        if (*button) engine::Tweens::Kill(button->Get()->GetNode());
    DestroyBundleCells();
    _isSupplyStaminaTimerRunning = false;
}

void StaminaPurchasePopupUI::ShowForPurchase() {
    RefreshUI();
    PlayShowAnimation();
}

void StaminaPurchasePopupUI::ShowForInsufficientStamina(int32_t) {
    RefreshUI();
    PlayShowAnimation();
}

void StaminaPurchasePopupUI::OnCloseClicked() {
    // Hides through the UI manager instead of destroying itself; OnCreate has set isDestroyOnHide,
    // which leaves the teardown to the framework.
    if (auto ui = UIManager::Find()) ui->Hide<StaminaPurchasePopupUI>();
}

// ---------------------------------------------------------------- animation

void StaminaPurchasePopupUI::PlayShowAnimation() {
    if (!_popupPanel) return;
    // The tween only has an end value, so the start value of 0 has to be set first. On a second
    // opening the panel would otherwise be at full size already and nothing would be seen to grow.
    _popupPanel->SetLocalScale(0);
    // A repeated opening would otherwise leave two sequences driving the same scale.
    if (_showSequence) _showSequence->Kill();
    engine::Sequence* show = engine::Tweens::MakeSequence(this);
    show->Insert(
        0, engine::Tweens::ScaleTo(_popupPanel.Get(), {1, 1}, kShowSeconds)->SetEase(engine::Ease::OutBack));
    // Kept so that the next opening or OnDestroy can stop it.
    _showSequence = engine::Ref<engine::Sequence>(show);
}

void StaminaPurchasePopupUI::PlayPressAnimation(engine::Button* button) {
    if (!button) return;
    engine::Node* node = button->GetNode();
    // A quick second tap cuts off the first animation. The targets are absolute (0.95, then 1) and
    // not relative to the current scale, so repeated taps cannot shrink the button for good.
    engine::Tweens::Kill(node);
    engine::Sequence* press = engine::Tweens::MakeSequence(node);
    press->Append(engine::Tweens::ScaleTo(node, {kPressScale, kPressScale}, kPressDownSeconds)
                      ->SetEase(engine::Ease::OutQuad));
    press->Append(engine::Tweens::ScaleTo(node, {1, 1}, kPressUpSeconds)->SetEase(engine::Ease::OutBack));
}

// ---------------------------------------------------------------- drawing

void StaminaPurchasePopupUI::RefreshUI() {
    // Without the stamina manager the panels keep whatever they showed before.
    if (!_staminaManager) return;
    UpdateAdPanel();
    UpdateGemPanel();
    UpdateSupplyPanel();
}

std::string StaminaPurchasePopupUI::RemainingCountText(int32_t remaining) const {
    // Below 1 the bare number is shown in red, so 0 gives a red "0"; a count of 3 goes into the
    // localized sentence instead.
    if (remaining < 1) return engine::Compose("<color=#FF0000>{0}</color>", remaining);
    return LocalizationManager::GetLocalizedTextFormat("stamina_remaining_count", remaining);
}

void StaminaPurchasePopupUI::UpdateAdPanel() {
    if (!_adPurchasePanel || !_staminaManager) return;
    _adPurchasePanel->SetActive(_adPurchaseData.has_value());
    if (!_adPurchaseData) return;
    const StaminaPurchaseDataSO& row = *_adPurchaseData;
    if (_adStaminaTitleText)
        _adStaminaTitleText->SetText(engine::Compose("{0} X{1}", Text("stamina_name"), row.staminaAmount));
    if (_adStaminaAmountText) _adStaminaAmountText->SetText(engine::Compose("{0}", row.staminaAmount));
    const int32_t remaining = _staminaManager->GetAvailableStaminaPurchaseCount(row.purchaseID);
    if (_adRemainingCountText) _adRemainingCountText->SetText(RemainingCountText(remaining));
    // Needs both conditions: with 2 adverts left the button is still off while one is being
    // processed, and with 0 left it stays off when none is.
    if (_adPurchaseButton) _adPurchaseButton->SetInteractable(!_isProcessingAdPurchase && remaining > 0);
}

void StaminaPurchasePopupUI::UpdateGemPanel() {
    // This panel also needs the currency manager, because the cost colour depends on the gem
    // balance.
    if (!_gemPurchasePanel || !_staminaManager || !_currencyManager) return;
    _gemPurchasePanel->SetActive(_gemPurchaseData.has_value());
    if (!_gemPurchaseData) return;
    const StaminaPurchaseDataSO& row = *_gemPurchaseData;
    if (_gemStaminaTitleText)
        _gemStaminaTitleText->SetText(engine::Compose("{0} X{1}", Text("stamina_name"), row.staminaAmount));
    if (_gemStaminaAmountText) _gemStaminaAmountText->SetText(engine::Compose("{0}", row.staminaAmount));
    if (_gemCostText) {
        _gemCostText->SetText(engine::Compose("{0}", row.gemCost));
        // The comparison is strict, so an exact balance counts as enough: with a cost of 50, 50
        // gems show white and 49 show red.
        _gemCostText->color =
            (_currencyManager->GetCurrency(ECurrencyType::Gem) < row.gemCost ? kShortColor : kWhite);
    }
    const int32_t remaining = _staminaManager->GetAvailableStaminaPurchaseCount(row.purchaseID);
    if (_gemRemainingCountText) _gemRemainingCountText->SetText(RemainingCountText(remaining));
    // Unlike the advert button this one stays pressable with no purchases or too few gems, so that
    // OnGemPurchaseClicked can answer with a toast giving the reason.
    if (_gemPurchaseButton) _gemPurchaseButton->SetInteractable(true);
}

void StaminaPurchasePopupUI::DestroyBundleCells() { DestroyAll(_supplyStaminaBundleComponents); }

// The cells are rebuilt from the manager each time; the old ones go at the end of the frame, so a
// claim button that started this refresh is never destroyed under its own handler.
void StaminaPurchasePopupUI::UpdateSupplyPanel() {
    if (!_supplyStaminaPanel || !_staminaManager) {
        if (_supplyStaminaPanel) _supplyStaminaPanel->SetActive(false);
        return;
    }
    _supplyStaminaPanel->SetActive(true);
    const int32_t live = _staminaManager->GetAvailableSupplyStaminaBundleCount();
    if (_supplyStaminaTitleText)
        _supplyStaminaTitleText->SetText(LocalizationManager::GetLocalizedTextFormat(
            "supply_stamina_storage_limit", live, _staminaManager->GetMaxSupplyStaminaBundleCount()));
    // Must come before the new cells are made, since MakeBundleCell appends to the same list and
    // the countdown update relies on positions in it.
    DestroyBundleCells();
    const int32_t perBundle = _staminaManager->GetStaminaPerBundle();
    // The in-progress cell is made first so that it takes position 0. UpdateCountdowns treats the
    // front cell as the one being produced and those after it as finished bundles.
    if (auto* cell = MakeBundleCell()) {
        cell->GetNode()->SetName("InProgress");
        cell->SetInProgressState(perBundle, _staminaManager->GetTimeToNextSupplyStaminaCreation());
    }
    for (const auto& [index, seconds] : _staminaManager->GetAvailableSupplyStaminaBundleInfos())
        if (auto* cell = MakeBundleCell()) {
            cell->GetNode()->SetName("Bundle_" + std::to_string(index));
            // The cell receives the manager's bundle index, not its position in the list, and
            // hands that index back to OnSupplyStaminaBundleClicked when claimed.
            cell->SetCompletedState(index, perBundle, seconds, this,
                                    &StaminaPurchasePopupUI::OnSupplyStaminaBundleClicked);
        }
    ShowClaimAllButton(live > 0);
}

// Instantiates the template under the container and records its component in the cell list, which
// is how DestroyBundleCells finds it later. Returns null if the container, the template instance
// or the component is missing, so callers test the result.
SupplyStaminaBundleComponent* StaminaPurchasePopupUI::MakeBundleCell() {
    if (!_supplyStaminaContainer) return nullptr;
    engine::Node* made = engine::TemplateLibrary::Main().Instantiate(_supplyStaminaBundlePrefab,
                                                                     _supplyStaminaContainer.Get());
    if (!made) return nullptr;
    auto* cell = made->GetComponent<SupplyStaminaBundleComponent>();
    if (!cell) {
        // A node without the component would never enter the list and so would stay in the
        // container after later rebuilds; it is removed at once.
        made->Destroy();
        return nullptr;
    }
    _supplyStaminaBundleComponents.emplace_back(cell);
    return cell;
}

void StaminaPurchasePopupUI::ShowClaimAllButton(bool claimable) {
    if (_claimAllSupplyStaminaButton) _claimAllSupplyStaminaButton->SetInteractable(claimable);
    if (_claimAllButtonText) {
        _claimAllButtonText->SetText(
            Text(claimable ? "supply_stamina_claim_all" : "supply_stamina_claim_unavailable"));
        _claimAllButtonText->color = (claimable ? kWhite : _dimmedColor);
    }
}

void StaminaPurchasePopupUI::HandleCurrencyChanged(const CurrencyChangedEventData& payload) {
    // These are the currencies the popup deals in; changes to others are ignored, which spares a
    // rebuild of the bundle cells.
    if (payload.CurrencyType == ECurrencyType::Gem || payload.CurrencyType == ECurrencyType::Stamina)
        RefreshUI();
}

// ---------------------------------------------------------------- countdowns

engine::Task<> StaminaPurchasePopupUI::CountdownLoopAsync() {
    _isSupplyStaminaTimerRunning = true;
    // The token ends the wait when the popup is destroyed, so the loop does not resume on a dead
    // object.
    const engine::CancelToken token = DestroyToken();
    // The loop also ends once the flag is cleared or the node is inactive in the hierarchy. Start
    // is the only place that launches it.
    while (_isSupplyStaminaTimerRunning && GetNode()->ActiveInHierarchy()) {
        UpdateCountdowns();
        co_await engine::DelayMs(kCountdownTickMs, token);
    }
}

void StaminaPurchasePopupUI::UpdateCountdowns() {
    if (_supplyStaminaBundleComponents.empty() || !_staminaManager) return;
    // Times are read from the manager on each tick instead of being counted down here, so a late
    // tick does not build up an error.
    if (auto& first = _supplyStaminaBundleComponents.front())
        first->UpdateInProgressCountdown(_staminaManager->GetTimeToNextSupplyStaminaCreation());
    const auto infos = _staminaManager->GetAvailableSupplyStaminaBundleInfos();
    // Cell i belongs to infos[i - 1] because cell 0 is the one in progress. Four cells and three
    // infos update cells 1 to 3. Both bounds are needed, since the manager's list may have changed
    // length since the last rebuild: with two infos left, the loop stops after cell 2.
    for (size_t i = 1; i < _supplyStaminaBundleComponents.size() && i <= infos.size(); ++i)
        if (auto& cell = _supplyStaminaBundleComponents[i])
            cell->UpdateExpirationCountdown(infos[i - 1].second);
}

// ---------------------------------------------------------------- buying

void StaminaPurchasePopupUI::OnAdPurchaseClicked() {
    // The processing flag turns away a second click while an advert is still pending.
    if (!_adPurchaseData || !_currencyManager || _isProcessingAdPurchase) return;
    PlayPressAnimation(_adPurchaseButton.Get());
    if (!_staminaManager ||
        _staminaManager->GetAvailableStaminaPurchaseCount(_adPurchaseData->purchaseID) < 1) {
        ToastManager::ShowToast(kNoPurchaseLeftToast);
        return;
    }
    // Has to leave before the flag is set: no callback would come to clear it, and the button
    // would stay disabled.
    if (!_adManager) return;
    // Set before UpdateAdPanel, which reads it to disable the button straight away.
    _isProcessingAdPurchase = true;
    UpdateAdPanel();
    // The advert answers later, when the popup may be gone; the stamina is granted either way.
    engine::Ref<StaminaPurchasePopupUI> self(this);
    engine::Ref<StaminaManager> stamina = _staminaManager;
    // Copied out of the popup because the callback may run after the member it came from is gone.
    StaminaPurchaseDataSO row = *_adPurchaseData;
    _adManager->ShowRewardedAd(
        std::string(kAdvertPage),
        [self, stamina, row] {
            // The purchase comes before the test of self, so a closed popup does not cost the
            // player the stamina. ShowRewardPopupFor is static and accepts an empty popup
            // reference for the same reason.
            if (stamina) {
                const EStaminaPurchaseResult result = stamina->TryPurchaseStamina(row.purchaseID);
                if (result == EStaminaPurchaseResult::Success)
                    StaminaPurchasePopupUI::ShowRewardPopupFor(
                        self, row.staminaAmount, "stamina_ad_complete_title", "stamina_ad_complete_desc");
                else if (result == EStaminaPurchaseResult::DailyLimitReached ||
                         result == EStaminaPurchaseResult::AdNotAvailable)
                    ToastManager::ShowToast(kNoPurchaseLeftToast);
            }
            if (!self) return;
            self->_isProcessingAdPurchase = false;
            self->RefreshUI();
        },
        [self] {
            // No purchase is made on this path, so freeing the flag and redrawing the advert panel
            // is enough.
            if (!self) return;
            self->_isProcessingAdPurchase = false;
            self->UpdateAdPanel();
        });
}

void StaminaPurchasePopupUI::OnGemPurchaseClicked() {
    if (!_gemPurchaseData || !_staminaManager || !_currencyManager) return;
    PlayPressAnimation(_gemPurchaseButton.Get());
    // The purchase limit is tested before the balance, so a player with neither purchases nor gems
    // left sees the limit message.
    if (_staminaManager->GetAvailableStaminaPurchaseCount(_gemPurchaseData->purchaseID) < 1) {
        ToastManager::ShowToast(kNoPurchaseLeftToast);
        return;
    }
    if (_currencyManager->GetCurrency(ECurrencyType::Gem) < _gemPurchaseData->gemCost) {
        ToastManager::ShowToast(kTooFewGemsToast);
        return;
    }
    // The references and the row are passed by value and live in the coroutine, which therefore
    // does not depend on this popup's members.
    BuyWithGemsAfterPause(engine::Ref<StaminaPurchasePopupUI>(this), _staminaManager, *_gemPurchaseData)
        .Forget();
}

void StaminaPurchasePopupUI::OnGemPurchaseSucceeded(int32_t stamina) {
    ShowRewardPopupFor(engine::Ref<StaminaPurchasePopupUI>(this), stamina, "stamina_gem_complete_title",
                       "stamina_gem_complete_desc");
}

// ---------------------------------------------------------------- bundles and the tooltip

void StaminaPurchasePopupUI::OnSupplyStaminaBundleClicked(int32_t bundleIndex) {
    // A refused claim ends quietly, without a reward popup.
    if (!_staminaManager || !_staminaManager->ClaimSupplyStaminaBundle(bundleIndex)) return;
    ShowRewardPopupFor(engine::Ref<StaminaPurchasePopupUI>(this), _staminaManager->GetStaminaPerBundle(),
                       "supply_stamina_claimed_title", "supply_stamina_claimed_desc");
}

void StaminaPurchasePopupUI::OnClaimAllSupplyStaminaClicked() {
    if (!_staminaManager) return;
    // The manager returns the total stamina claimed, and that total is what the reward popup
    // shows; zero means there was nothing to claim.
    const int32_t amount = _staminaManager->ClaimAllSupplyStaminaBundles();
    if (amount > 0)
        ShowRewardPopupFor(engine::Ref<StaminaPurchasePopupUI>(this), amount,
                           "supply_stamina_claimed_all_title", "supply_stamina_claimed_all_desc");
}

void StaminaPurchasePopupUI::OnClickTooltipButton() {
    if (!_tooltip) return;
    _tooltip->Initialize(Text("ui_stamina_purchase_tooltip"));
    _tooltip->Show().Forget();
}

// The stamina is already in the wallet; the shared popup only shows it.
void StaminaPurchasePopupUI::ShowRewardPopupFor(engine::Ref<StaminaPurchasePopupUI> popup, int32_t stamina,
                                                std::string_view titleKey, std::string_view descriptionKey) {
    RewardClaimPopupUI::Rewards rewards;
    rewards.InsertOrAssign(ECurrencyType::Stamina, stamina);
    auto ui = UIManager::Find();
    auto* shown = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    // If the reward popup cannot be shown, its closing callback will never run, so the refresh
    // happens here instead.
    if (!shown) {
        if (popup) popup->RefreshUI();
        return;
    }
    shown->ShowAlreadyClaimedRewards(rewards, Text(titleKey), Text(descriptionKey), [popup] {
        if (popup) popup->RefreshUI();
    });
}

}  // namespace cb
