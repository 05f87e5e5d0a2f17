/*
 * Drives one membership card in two halves: the presenter reads the membership, store and clock
 * services and decides what to show, and the view puts that on its widgets and passes clicks back.
 * The view's Initialize must come first, as it makes the presenter, joins the game events and
 * wires the buttons. From then on events redraw the card, and a timer in Update refreshes the days
 * left and the countdown about once a second. A running permanent membership goes before the
 * time-limited one: it hides both purchases and is the one whose reward is claimed.
 */
#include "shop/membership/screens/membership_item_ui.h"

#include <cmath>

#include <fmt/format.h>

#include "core/events/event_manager.h"
#include "core/events/event_wiring.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "core/time/server_time_manager.h"
#include "engine/app/time.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "lobby/badges/red_dot_manager.h"
#include "shop/membership/membership_manager.h"
#include "shop/purchase/iap_manager.h"
#include "shop/purchase/store_price_list.h"
#include "ui/badges/red_dot_component.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/claimed_overlay.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

// The sale popup's card shows what the membership gives and sells nothing itself, so every button
// and price of a card may be left out.
REGISTER_COMPONENT(MembershipItemUI, "_titleText", "_purchaseButton", "_priceText", "_discountBadge",
                   "_originPriceText", "_lifeTimeGroup", "_permanentPurchaseButton", "_permanentPriceText",
                   "_permanentDiscountBadge", "_permanentDiscountAmountText", "_permanentOriginPriceText",
                   "_claimRewardButton", "_claimRewardText", "_claimRedDot");

namespace {

std::string Text(const char* key) { return LocalizationManager::GetLocalizedText(key); }

void Show(const engine::Ref<engine::Node>& node, bool visible) {
    if (node) node->SetActive(visible);
}
template <class W>
void ShowWidget(const engine::Ref<W>& widget, bool visible) {
    if (widget) widget->GetNode()->SetActive(visible);
}
// Only nullopt leaves the label alone. An empty string is a text like any other and blanks it.
void SetLabel(const engine::Ref<engine::UiText>& label, const std::optional<std::string>& text) {
    if (label && text) label->SetText(*text);
}

int DaysLeft(engine::DateTime expiry, engine::DateTime now) {
    return std::max(0, static_cast<int>(std::ceil((expiry - now).TotalDays())));
}

}  // namespace

// ---------------------------------------------------------------- presenter

void MembershipItemPresenter::Initialize(const MembershipDataSO* timeLimited,
                                         const MembershipDataSO* permanent) {
    // The rows are kept as plain pointers and must outlive the presenter. The services are looked
    // up once here and may be absent, which is why the queries below test them.
    _timeLimited = timeLimited;
    _permanent = permanent;
    _membership = Managers::Find<MembershipManager>();
    _store = Managers::Find<IAPManager>();
    _clock = Managers::Find<ServerTimeManager>();
}

// 0 means there is no time-limited row; RegisterRedDot takes it as a card without a badge.
int32_t MembershipItemPresenter::MembershipIndex() const { return _timeLimited ? _timeLimited->index : 0; }

bool MembershipItemPresenter::StoreReady() const { return _store && _store->IsStoreInitialized(); }

bool MembershipItemPresenter::TimeLimitedCurrent() const {
    return _membership && _timeLimited && _membership->IsMembershipActive(_timeLimited->productId);
}

bool MembershipItemPresenter::PermanentCurrent() const {
    return _membership && _permanent && _membership->IsMembershipActive(_permanent->productId);
}

// Falls back to the time-limited id even when that membership isn't running, so a caller has to
// check separately that there is something to claim. With neither product the id is empty.
std::string MembershipItemPresenter::ServedProductId() const {
    if (PermanentCurrent()) return _permanent->productId;
    return _timeLimited ? _timeLimited->productId : std::string();
}

void MembershipItemPresenter::UpdateUI() {
    // The steps below dereference the row and the membership service, so the card stays as it is
    // while one of them is missing.
    if (!_timeLimited || !_membership) return;
    UpdateButtonStates();
    UpdateRemainingDaysDisplay();
    UpdateRewardClaimedStates();
    UpdatePlaySpeedText();
}

// The order of the tests matters. An empty id never reaches the store, a store that isn't ready
// shows the loading text, and only a ready store's answer can turn into the text for an
// unavailable price.
std::string MembershipItemPresenter::GetPriceText(const std::string& productId) const {
    if (productId.empty()) return std::string(kNoPriceText);
    if (!StoreReady()) return Text("membership_price_loading");
    std::string price = _store->GetProductPrice(productId);
    return price == kNoPriceText ? Text("membership_price_unavailable") : price;
}

// The price on the button and the product that OnPurchaseClicked orders both hang on this answer,
// which keeps them in agreement.
bool MembershipItemPresenter::HasArkTimeLimitedDiscount() const {
    return _membership && _membership->IsArkAdRemovalActive() &&
           MembershipDataSOParser::HasDiscountProduct(_timeLimited);
}

void MembershipItemPresenter::UpdateButtonStates() {
    // Tested before the time-limited membership because both can be running at once. With the
    // permanent one there is nothing left to buy, so both purchase buttons and the lifetime group
    // go.
    if (PermanentCurrent()) {
        _view->SetPurchaseButtonVisible(false);
        _view->SetPermanentPurchaseButtonVisible(false);
        _view->SetLifeTimeGroupVisible(false);
        UpdateClaimRewardButton(_permanent->productId);
        return;
    }
    // The running product isn't sold again, but the step up to the permanent one stays on offer
    // next to the claim button.
    if (TimeLimitedCurrent()) {
        _view->SetPurchaseButtonVisible(false);
        _view->SetLifeTimeGroupVisible(true);
        UpdatePermanentPurchaseButton();
        UpdateClaimRewardButton(_timeLimited->productId);
        return;
    }
    if (HasArkTimeLimitedDiscount())
        _view->SetPurchaseButtonWithDiscount(StoreReady(), GetPriceText(_timeLimited->discountProductId),
                                             GetPriceText(_timeLimited->productId));
    else
        _view->SetPurchaseButtonState(true, StoreReady(), GetPriceText(_timeLimited->productId));
    _view->SetLifeTimeGroupVisible(true);
    UpdatePermanentPurchaseButton();
    // Nothing is running here. A countdown left from a membership that has just expired must end
    // too, or it would go on writing to the label of a hidden button.
    _view->SetClaimRewardButtonVisible(false);
    StopCountdown();
}

void MembershipItemPresenter::UpdatePermanentPurchaseButton() {
    // Without a permanent product its widgets are left untouched.
    if (!_permanent) return;
    if (PermanentCurrent()) {
        _view->SetPermanentPurchaseButtonVisible(false);
        return;
    }
    _view->SetPermanentPurchaseButtonVisible(true);
    // Having held the time-limited product at some time is enough; it needn't be running now. The
    // amount in the label is the time-limited product's price text, not a subtraction: with prices
    // of 30, 25 and 5, it shows 5 because the time-limited product costs 5.
    if (_membership->HasEverPurchasedTimeLimited(_timeLimited->productId) &&
        MembershipDataSOParser::HasDiscountProduct(_permanent))
        _view->SetPermanentPurchaseButtonWithDiscount(
            StoreReady(), GetPriceText(_permanent->discountProductId), GetPriceText(_permanent->productId),
            LocalizationManager::GetLocalizedTextFormat("membership_discount_amount",
                                                        GetPriceText(_timeLimited->productId)));
    else
        _view->SetPermanentPurchaseButtonNoDiscount(StoreReady(), GetPriceText(_permanent->productId));
}

// Expects the id of a running membership; UpdateButtonStates passes the permanent one if it runs.
// A claimable reward ends the countdown first, as both write to the same label and the next tick
// would replace the claim text.
void MembershipItemPresenter::UpdateClaimRewardButton(const std::string& activeProductId) {
    if (_membership->CanClaimDailyReward(activeProductId)) {
        StopCountdown();
        _view->SetClaimRewardButtonState(true, true, Text("membership_claim_reward"));
        return;
    }
    // With nullopt the label keeps its old text until the next tick of UpdateCountdownDisplay
    // writes the time left, up to about a second later.
    _view->SetClaimRewardButtonState(true, false, std::nullopt);
    if (auto next = _membership->GetNextClaimTime(activeProductId)) BeginCountdown(*next);
}

void MembershipItemPresenter::UpdateRemainingDaysDisplay() {
    const bool permanent = PermanentCurrent();
    const bool timeLimited = TimeLimitedCurrent();
    if (!permanent && !timeLimited) return _view->SetRemainingDaysVisible(false);
    if (permanent) return _view->SetRemainingDaysState(true, Text("VIP_Permanent"));
    // Until the server clock is synced the panel keeps its last state, instead of showing days
    // counted from an unconfirmed time.
    if (!_clock || !_clock->IsServerTimeSynced()) return;
    // Only the time-limited membership gets this far. Its record supplies the expiry: with 36
    // hours left, DaysLeft rounds 1.5 up and the panel shows 2.
    for (const ActiveMembershipData& entry : _membership->ActiveMemberships)
        if (entry.ProductId == _timeLimited->productId) {
            _view->SetRemainingDaysState(true, LocalizationManager::GetLocalizedTextFormat(
                                                   "membership_remaining_days",
                                                   DaysLeft(entry.ExpirationTime, _clock->NowUnscaled())));
            return;
        }
}

void MembershipItemPresenter::UpdateRewardClaimedStates() {
    // The line below marks the cells whenever a claim isn't possible. Without this exit, a card
    // that isn't owned and can't be claimed would look as if its reward had been collected.
    if (!PermanentCurrent() && !TimeLimitedCurrent()) return _view->SetRewardClaimedOverlays(false);
    _view->SetRewardClaimedOverlays(!_membership->CanClaimDailyReward(ServedProductId()));
}

// Writes only when the row unlocks speed; otherwise the label keeps the text it already has.
void MembershipItemPresenter::UpdatePlaySpeedText() {
    if (_timeLimited && _timeLimited->unlockSpeed) _view->SetPlaySpeedText(Text("membership_fast"));
}

void MembershipItemPresenter::ShowPurchaseFailureMessage(const std::string& localizationKey) {
    try {
        // Most failures come as keys; the store's own come as a finished text, shown as it is
        // (and not looked up as a key).
        std::string text = LocalizationManager::FindLocalizedText(localizationKey).value_or(localizationKey);
        // Text can be empty in two ways: the key's entry is blank, or the message itself was empty
        // and matched no key. Both get the general error text, so the toast isn't blank.
        if (text.empty()) text = Text("iap_error_default");
        ToastManager::ShowToast(text, 1, ToastType::Default);
    } catch (const std::exception&) {
        ToastManager::ShowToast(Text("membership_ed_fallback"), 1, ToastType::Default);
    }
}

namespace {
// A free function that holds no card, so the store can still report its result after the card has
// closed.
void OnPurchaseResult(bool success, const std::string& message) {
    // The store leaves its waiting popup to the screen; success shows itself, as the membership's
    // events redraw the screens.
    ServerLoadingPopupUI::Hide();
    if (!success) MembershipItemPresenter::ShowPurchaseFailureMessage(message);
}
}  // namespace

void MembershipItemPresenter::OnPurchaseClicked() {
    if (!_timeLimited || !_store) return;
    if (!_store->IsStoreInitialized())
        return ToastManager::ShowToast(Text("membership_iap_not_initialized"), 0.1f, ToastType::Default);
    _store->PurchaseProduct(
        HasArkTimeLimitedDiscount() ? _timeLimited->discountProductId : _timeLimited->productId,
        &OnPurchaseResult);
}

void MembershipItemPresenter::OnPermanentPurchaseClicked() {
    if (!_permanent || !_store) return;
    if (!_store->IsStoreInitialized())
        return ToastManager::ShowToast(Text("membership_iap_not_initialized"), 0.1f, ToastType::Default);
    // Must stay the same condition as in UpdatePermanentPurchaseButton. If the two differed, the
    // player would be shown one product's price and be charged for the other.
    const bool upgrade = _membership && _membership->HasEverPurchasedTimeLimited(_timeLimited->productId) &&
                         MembershipDataSOParser::HasDiscountProduct(_permanent);
    _store->PurchaseProduct(upgrade ? _permanent->discountProductId : _permanent->productId,
                            &OnPurchaseResult);
}

void MembershipItemPresenter::OnClaimRewardClicked() {
    if (!_timeLimited || !_membership) return;
    const std::string served = ServedProductId();
    // Asked again at the click, because the button may still show the state from before the last
    // claim.
    if (!_membership->CanClaimDailyReward(served))
        return ToastManager::ShowToast(Text("membership_already_claimed"), 1, ToastType::Default);
    // The claim's MembershipRewardClaimed event redraws the card.
    _membership->ClaimDailyMembershipRewardAsync(served).Forget();
}

void MembershipItemPresenter::UpdateCountdownDisplay() {
    // MinValue stands for no countdown. Without a synced clock the text stands still.
    if (_countdownTarget == engine::DateTime::MinValue() || !_clock || !_clock->IsServerTimeSynced()) return;
    const engine::TimeSpan left = _countdownTarget - _clock->NowUnscaled();
    if (left.Ticks() <= 0) {
        // Stopping has to come before the redraw: UpdateButtonStates may begin a new countdown,
        // and a stop after it would wipe the new target.
        StopCountdown();
        UpdateButtonStates();
        return;
    }
    _view->SetCountdownText(FormatCountdownTime(left));
}

std::string MembershipItemPresenter::FormatCountdownTime(engine::TimeSpan left) {
    return TextUtility::FormatClockCountdown(left);
}

// ---------------------------------------------------------------- view

void MembershipItemUI::Initialize(const MembershipDataSO* timeLimited, const MembershipDataSO* permanent) {
    *_presenter = std::make_shared<MembershipItemPresenter>(*this);
    (*_presenter)->Initialize(timeLimited, permanent);
    // Initialize may run again on the same card, for example with other rows; the flag keeps the
    // events from being joined twice. After OnDisable it is false, so the next Initialize joins
    // them again.
    if (!_subscribed) {
        _subscribed = true;
        WireEvents(true);
    }
    // The handlers hold the presenter weakly, so one left from an earlier Initialize does nothing
    // once its presenter is gone. The lock also keeps the presenter alive through the call, even
    // if the action leads to its replacement.
    std::weak_ptr<MembershipItemPresenter> presenter = *_presenter;
    auto call = [presenter](void (MembershipItemPresenter::*action)()) {
        return [presenter, action] {
            if (auto live = presenter.lock()) ((*live).*action)();
        };
    };
    const std::pair<engine::Button*, void (MembershipItemPresenter::*)()> buttons[] = {
        {_purchaseButton.Get(), &MembershipItemPresenter::OnPurchaseClicked},
        {_permanentPurchaseButton.Get(), &MembershipItemPresenter::OnPermanentPurchaseClicked},
        {_claimRewardButton.Get(), &MembershipItemPresenter::OnClaimRewardClicked}};
    for (auto [button, action] : buttons) {
        if (!button) continue;
        // Drops the handler of an earlier Initialize first. Otherwise, after two calls, one tap
        // would run the action twice and could start two purchases.
        button->onClick.DisconnectOwner(this);
        button->OnClick(this, call(action));
    }
    if (timeLimited) BuildRewardCells(*timeLimited);
    if (_titleText && timeLimited)
        _titleText->SetText(LocalizationManager::GetLocalizedText(
            MembershipManager::GetMembershipTier(timeLimited) == 2 ? "vvip" : "vip"));
    if (_claimRewardText)
        _claimRewardText->SetText(LocalizationManager::GetLocalizedText("membership_claim_reward"));
    RegisterRedDot();
    UpdateUI();
}

// Replaces the cells of an earlier call. A claimed mark is taken from its cell's root node, so
// destroying the mark's node removes the whole cell.
void MembershipItemUI::BuildRewardCells(const MembershipDataSO& row) {
    if (!_rewardParent) return;
    for (auto& mark : _claimedMarks)
        if (mark) mark->GetNode()->Destroy();
    _rewardCells.clear();
    _claimedMarks.clear();
    for (const auto& [currency, amount] : row.RewardPairs()) {
        // A currency with an amount of 0 gets no cell.
        if (amount < 1) continue;
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(_rewardCellTemplate, _rewardParent.Get());
        auto* cell = node ? node->GetComponentInChildren<ItemDisplayComponent>(true) : nullptr;
        // A template without an ItemDisplayComponent can't show a reward, so its node is removed
        // again and leaves no gap in the row.
        if (!cell) {
            if (node) node->Destroy();
            continue;
        }
        cell->SetupItem(currency, amount);
        cell->SetShowDetailPopup(true);
        _rewardCells.emplace_back(cell);
        // The entry may be an empty reference when the template has no overlay. It is added all
        // the same, so that both lists have the same length and order; users of the marks test
        // each one.
        _claimedMarks.emplace_back(node->GetComponent<ClaimedOverlay>());
    }
}

// Runs after the presenter is made, since the badge's node is named after its index: index 1 gives
// "Lobby.Membership.Item1". The node is added only if the manager doesn't know it yet, so opening
// the card again reuses it.
void MembershipItemUI::RegisterRedDot() {
    auto dots = Managers::Find<RedDotManager>();
    if (!_claimRedDot || !*_presenter || !dots || MembershipIndex() == 0) return;
    const std::string node = fmt::format("Lobby.Membership.Item{}", MembershipIndex());
    if (!dots->IsRedDotActive(node) && !dots->GetAllNodes().Contains(node))
        dots->AddNode(node, fmt::format("멤버십 {}", MembershipIndex()), "Lobby.Membership");
    // The id goes in before the registration, so that the component registers under this card's
    // node.
    _claimRedDot->SetNodeID(node);
    _claimRedDot->RegisterToManager();
}

void MembershipItemUI::UpdateUI() {
    if (*_presenter) (*_presenter)->UpdateUI();
}

// Only buttons and prices depend on the store, so the days left and the claimed marks needn't be
// redrawn.
void MembershipItemUI::OnStoreReady() {
    if (*_presenter) (*_presenter)->UpdateButtonStates();
}

void MembershipItemUI::Update() {
    // Unscaled time keeps the refresh at its pace when the game is paused or sped up. Setting the
    // timer to 0 drops the part beyond the interval, but no error adds up, as both displays are
    // worked out afresh from the clock.
    _timer += engine::Time::UnscaledDelta();
    if (_timer < REMAINING_DAYS_UPDATE_INTERVAL || !*_presenter) return;
    _timer = 0;
    (*_presenter)->UpdateRemainingDaysDisplay();
    (*_presenter)->UpdateCountdownDisplay();
}

// The flag makes a second call do nothing.
void MembershipItemUI::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    WireEvents(false);
}

// One list serves joining and leaving, so an event added here is also left again.
void MembershipItemUI::WireEvents(bool subscribe) {
    WireEvent(subscribe, GameEventType::IAPInitialized, this, &MembershipItemUI::OnStoreReady);
    WireEvent(subscribe, GameEventType::MembershipActivated, this, &MembershipItemUI::OnMembershipChanged);
    WireEvent(subscribe, GameEventType::MembershipExpired, this, &MembershipItemUI::OnMembershipChanged);
    WireEvent(subscribe, GameEventType::DailyReset, this, &MembershipItemUI::OnMembershipChanged);
}

// Only Initialize joins the events, so a card that is enabled again needs a new Initialize before
// it reacts to them.
void MembershipItemUI::OnDisable() {
    if (*_presenter) (*_presenter)->StopCountdown();
    Unsubscribe();
    MembershipItemPresenter::UnregisterRedDot(_claimRedDot.Get());
}

void MembershipItemPresenter::UnregisterRedDot(RedDotComponent* component) {
    if (component) component->UnregisterFromManager();
}

void MembershipItemUI::SetPurchaseButtonVisible(bool visible) { ShowWidget(_purchaseButton, visible); }

void MembershipItemUI::SetPurchaseButtonState(bool visible, bool interactable,
                                              const std::optional<std::string>& price) {
    ShowWidget(_purchaseButton, visible);
    if (_purchaseButton) _purchaseButton->SetInteractable(interactable);
    SetLabel(_priceText, price);
    // Clears the badge and the struck price that SetPurchaseButtonWithDiscount may have turned on
    // before; otherwise they would stay beside a full price.
    Show(_discountBadge, false);
    ShowWidget(_originPriceText, false);
}

void MembershipItemUI::SetPurchaseButtonWithDiscount(bool interactable, const std::string& discountPrice,
                                                     const std::string& originalPrice) {
    ShowWidget(_purchaseButton, true);
    if (_purchaseButton) _purchaseButton->SetInteractable(interactable);
    SetLabel(_priceText, discountPrice);
    Show(_discountBadge, true);
    ShowWidget(_originPriceText, true);
    SetLabel(_originPriceText, originalPrice);
}

void MembershipItemUI::SetPermanentPurchaseButtonVisible(bool visible) {
    ShowWidget(_permanentPurchaseButton, visible);
}

// Doesn't touch the button's own visibility; UpdatePermanentPurchaseButton turns it on beforehand.
void MembershipItemUI::SetPermanentPurchaseButtonNoDiscount(bool interactable, const std::string& price) {
    if (_permanentPurchaseButton) _permanentPurchaseButton->SetInteractable(interactable);
    SetLabel(_permanentPriceText, price);
    Show(_permanentDiscountBadge, false);
    ShowWidget(_permanentOriginPriceText, false);
    ShowWidget(_permanentDiscountAmountText, false);
}

void MembershipItemUI::SetPermanentPurchaseButtonWithDiscount(bool interactable,
                                                              const std::string& discountPrice,
                                                              const std::string& originalPrice,
                                                              const std::string& discountAmount) {
    if (_permanentPurchaseButton) _permanentPurchaseButton->SetInteractable(interactable);
    SetLabel(_permanentPriceText, discountPrice);
    Show(_permanentDiscountBadge, true);
    ShowWidget(_permanentOriginPriceText, true);
    SetLabel(_permanentOriginPriceText, originalPrice);
    ShowWidget(_permanentDiscountAmountText, true);
    SetLabel(_permanentDiscountAmountText, discountAmount);
}

void MembershipItemUI::SetLifeTimeGroupVisible(bool visible) { Show(_lifeTimeGroup, visible); }

void MembershipItemUI::SetClaimRewardButtonVisible(bool visible) { ShowWidget(_claimRewardButton, visible); }

void MembershipItemUI::SetClaimRewardButtonState(bool visible, bool interactable,
                                                 const std::optional<std::string>& text) {
    ShowWidget(_claimRewardButton, visible);
    if (_claimRewardButton) _claimRewardButton->SetInteractable(interactable);
    SetLabel(_claimRewardText, text);
}

// The countdown shares the claim button's label, which is why the claim text is passed in again
// once the reward can be claimed.
void MembershipItemUI::SetCountdownText(const std::string& text) { SetLabel(_claimRewardText, text); }

void MembershipItemUI::SetRemainingDaysVisible(bool visible) { Show(_remainingDaysPanel, visible); }

void MembershipItemUI::SetRemainingDaysState(bool visible, const std::optional<std::string>& text) {
    Show(_remainingDaysPanel, visible);
    SetLabel(_remainingDaysText, text);
}

void MembershipItemUI::SetRewardClaimedOverlays(bool isClaimed) {
    for (auto& mark : _claimedMarks)
        if (mark) mark->SetClaimedState(isClaimed);
}

void MembershipItemUI::SetPlaySpeedText(const std::string& text) { SetLabel(_speedText, text); }

}  // namespace cb
