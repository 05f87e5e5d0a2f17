/*
 * Runs the roulette event's page and the small panel that sells its ticket. InitializeAsync comes
 * first: it finds the managers and wires the buttons and both child panels; ShowAsync then fills
 * the page, starts the countdown and waits for the season's preparation before the roulette is set
 * up. A spin click goes to the roulette when a ticket is affordable and to the purchase panel
 * otherwise. Both children answer through signals, which refresh the badges and open the rewards
 * popup.
 */
#include "events/zozavuzu/zozavuzu_event_panel.h"

#include <memory>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "events/zozavuzu/zozavuzu_badges.h"
#include "events/zozavuzu/zozavuzu_manager.h"
#include "events/zozavuzu/zozavuzu_roulette_panel.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(ZozavuzuPurchasePanel, "_bgCloseButton");
REGISTER_COMPONENT(ZozavuzuEventPanel, "_skipCheckmark", "_remainingTimeText", "_probabilityButton",
                   "_dailyGemDisplay", "_dailyGemButton");

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int kCountdownStepMs = 1000;
constexpr const char* kCountdownFormat = "remaining_time_format_full";
constexpr const char* kEnded = "00:00:00";

// Dropping the owner's earlier handler first lets initialization run again without one click
// firing twice. Handlers connected by other owners stay, and an unset button is skipped.
void Rebind(engine::Ref<engine::Button>& button, engine::Object* owner, std::function<void()> handler) {
    if (!button) return;
    button->onClick.DisconnectOwner(owner);
    button->onClick.Connect(owner, std::move(handler));
}

}  // namespace

// ---------------------------------------------------------------- the purchase panel

void ZozavuzuPurchasePanel::Initialize(ZozavuzuManager* manager, IAPManager* iapManager) {
    _manager = engine::Ref<ZozavuzuManager>(manager);
    _iapManager = engine::Ref<IAPManager>(iapManager);
    Rebind(_buyButton, this, [this] { OnBuyClicked(); });
    Rebind(_bgCloseButton, this, [this] { Hide(); });
    // Initialization ends hidden, so running it again also closes a panel that was open.
    Hide();
}

void ZozavuzuPurchasePanel::OnDestroy() {
    if (_buyButton) _buyButton->onClick.DisconnectOwner(this);
    if (_bgCloseButton) _bgCloseButton->onClick.DisconnectOwner(this);
}

void ZozavuzuPurchasePanel::Show() {
    if (_itemDisplay) _itemDisplay->SetupItem(ECurrencyType::ZozavuzuCurrency, 1);
    // With no current product the price text keeps whatever it last showed.
    if (const JackpotPriceDataData* product = _manager ? _manager->GetCurrentIapProduct() : nullptr;
        product && _buyPriceText) {
        const std::string price =
            _iapManager ? _iapManager->GetProductPrice(product->productId) : std::string();
        // The product id stands in when there is no store manager or it has no price to give, so
        // the label is not left blank.
        _buyPriceText->SetText(price.empty() ? product->productId : price);
    }
    GetNode()->SetActive(true);
}

void ZozavuzuPurchasePanel::Hide() { GetNode()->SetActive(false); }

void ZozavuzuPurchasePanel::OnBuyClicked() {
    const JackpotPriceDataData* product = _manager ? _manager->GetCurrentIapProduct() : nullptr;
    // While _buying is set a purchase still awaits its answer, and further clicks are dropped so
    // that a second one cannot start.
    if (!product || !_iapManager || _buying) return;
    BuyAsync(product->productId).Forget();
}

// The ticket itself comes through the store's grant; this waits only for the store's answer.
engine::Task<> ZozavuzuPurchasePanel::BuyAsync(std::string productId) {
    engine::Ref<ZozavuzuPurchasePanel> self(this);
    _buying = true;
    // The answer lives in shared storage because the store may call back after this panel is
    // destroyed. The callback captures only that storage, not the panel. If it fires before
    // PurchaseProduct returns, the loop below is skipped.
    auto answer = std::make_shared<std::optional<bool>>();
    _iapManager->PurchaseProduct(productId,
                                 [answer](bool success, const std::string&) { *answer = success; });
    while (!answer->has_value()) {
        co_await engine::NextFrame();
        // The panel may have gone during the wait, so no member may be touched until this check
        // has passed.
        if (!self) co_return;
    }
    _buying = false;
    // A failed purchase leaves the panel open with _buying cleared, so the player can press buy
    // again.
    if (!**answer) co_return;
    OnPurchaseSuccess.Emit();
    Hide();
}

// ---------------------------------------------------------------- the page

engine::Task<> ZozavuzuEventPanel::InitializeAsync(EventScheduleRef schedule) {
    SetSchedule(std::move(schedule));
    _manager = Managers::Find<ZozavuzuManager>();
    _currencyManager = Managers::Find<CurrencyManager>();
    _iapManager = Managers::Find<IAPManager>();
    // The red dot is looked up or added once and then kept; only its node id is set again on later
    // calls.
    if (_spinButton && !_spinRedDot)
        _spinRedDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_spinButton->GetNode()));
    if (_dailyGemButton && !_dailyGemRedDot)
        _dailyGemRedDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_dailyGemButton->GetNode()));
    if (_spinRedDot) _spinRedDot->SetNodeID(kSpinNode);
    if (_dailyGemRedDot) _dailyGemRedDot->SetNodeID(kDailyGemNode);
    if (_roulettePanel) {
        _roulettePanel->Initialize(_manager.Get());
        _roulettePanel->OnSpinCompleted.DisconnectOwner(this);
        _roulettePanel->OnSpinCompleted.Connect(this, &ZozavuzuEventPanel::OnSpinCompleted);
    }
    if (_purchasePanel) {
        _purchasePanel->Initialize(_manager.Get(), _iapManager.Get());
        _purchasePanel->OnPurchaseSuccess.DisconnectOwner(this);
        _purchasePanel->OnPurchaseSuccess.Connect(this, &ZozavuzuEventPanel::OnPurchaseSucceeded);
    }
    Rebind(_spinButton, this, [this] { OnSpinClicked(); });
    Rebind(_skipToggleButton, this, [this] { OnSkipToggled(); });
    Rebind(_probabilityButton, this, [this] { OnProbabilityClicked(); });
    Rebind(_dailyGemButton, this, [this] { OnDailyGemClicked(); });
    // Nothing here is awaited: the work is done by the time the call returns, and the caller gets
    // a finished task.
    return engine::Task<>::Completed();
}

void ZozavuzuEventPanel::OnDestroy() {
    StopCountdown();
    if (_spinRedDot) _spinRedDot->UnregisterFromManager();
    if (_dailyGemRedDot) _dailyGemRedDot->UnregisterFromManager();
    if (_roulettePanel) _roulettePanel->OnSpinCompleted.DisconnectOwner(this);
    if (_purchasePanel) _purchasePanel->OnPurchaseSuccess.DisconnectOwner(this);
    // The loop takes the addresses of the members, so one that was never set is seen as null and
    // skipped.
    for (auto* button : {&_spinButton, &_skipToggleButton, &_probabilityButton, &_dailyGemButton})
        if (*button) (*button)->onClick.DisconnectOwner(this);
}

// The board is bound once, after the first preparation; later shows prepare again and keep it.
engine::Task<> ZozavuzuEventPanel::ShowAsync() {
    // Without a manager or a schedule the page still opens, but with no refresh, countdown or
    // preparation.
    if (!_manager || !Schedule()) {
        GetNode()->SetActive(true);
        co_return;
    }
    engine::Ref<ZozavuzuEventPanel> self(this);
    // Until the first preparation is done the roulette has nothing bound to show, so its content
    // is hidden. Later shows leave it visible.
    if (!_isRouletteInitialized && _roulettePanel) _roulettePanel->SetContentVisible(false);
    GetNode()->SetActive(true);
    RefreshSkipCheckmark();
    RefreshDailyGem();
    RefreshBadges();
    // The countdown starts ahead of the wait, so the time left is on screen while the season is
    // still being prepared.
    StartCountdown();
    co_await _manager->PrepareForSeasonAsync(Schedule()->seasonNumber);
    if (!self) co_return;
    // The flag is read again after the wait because two shows can overlap: the first to resume
    // sets it, and the other then skips the setup.
    if (!_isRouletteInitialized) {
        _isRouletteInitialized = true;
        if (_roulettePanel) _roulettePanel->SetupAfterPrepare();
    }
}

// _isRouletteInitialized stays set, so the next show reuses the board. The purchase panel is
// closed too, or it would reappear with the page.
void ZozavuzuEventPanel::Hide() {
    StopCountdown();
    if (_roulettePanel) _roulettePanel->OnHide();
    if (_purchasePanel) _purchasePanel->Hide();
    GetNode()->SetActive(false);
}

// ---------------------------------------------------------------- buttons

void ZozavuzuEventPanel::OnSpinClicked() {
    // A click during a spin is ignored, before its sound as well.
    if (!_manager || !_currencyManager || (_roulettePanel && _roulettePanel->IsSpinning())) return;
    AudioUtils::PlayButtonClick(1);
    // This only asks whether one ticket can be paid; the spin itself is left to the roulette
    // panel.
    if (_currencyManager->CanAfford(ECurrencyType::ZozavuzuCurrency, 1, false)) {
        if (_roulettePanel) _roulettePanel->TriggerSpin();
    } else if (_purchasePanel) {
        _purchasePanel->Show();
    }
}

void ZozavuzuEventPanel::OnSkipToggled() {
    if (!_manager) return;
    auto record = _manager->GetSaveData();
    record->gbSkipAnimationEnabled = !record->gbSkipAnimationEnabled;
    _manager->RequestSave();
    RefreshSkipCheckmark();
    // Either direction of the toggle cuts short an animation that is already running.
    if (_roulettePanel && _roulettePanel->IsSpinning()) _roulettePanel->CancelAnimation();
}

void ZozavuzuEventPanel::OnProbabilityClicked() {
    if (auto ui = UIManager::Find()) ui->Show<ZozavuzuInfoPopup>();
}

void ZozavuzuEventPanel::OnDailyGemClicked() {
    if (!_manager) return;
    // Nothing is shown for a gift that was not due.
    if (auto granted = _manager->ClaimDailyGem()) ShowRewards(*granted, nullptr);
    // Both refreshes run even when the claim was refused, so a button that is no longer due
    // disappears.
    RefreshDailyGem();
    RefreshBadges();
}

void ZozavuzuEventPanel::OnSpinCompleted(const ZozavuzuSpinResult& result) {
    // A failed spin opens no popup and leaves the badges as they were.
    if (!result.Success) return;
    RefreshBadges();
    ShowRewards(result.ObtainedRewards, &result);
}

void ZozavuzuEventPanel::OnPurchaseSucceeded() {
    RefreshBadges();
    // The success signal carries no contents, so the popup's list is built here: one ticket, the
    // same amount the purchase panel displays. It grants nothing.
    engine::OrderedMap<ECurrencyType, int32_t> ticket;
    ticket[ECurrencyType::ZozavuzuCurrency] = 1;
    ShowRewards(ticket, nullptr);
}

// The spin pointer adds the chips and equipment a spin produced; callers without a spin pass null
// and get empty lists. It is read only during this call, so it may point to the signal's argument.
// If no popup opens, the call just returns.
void ZozavuzuEventPanel::ShowRewards(const engine::OrderedMap<ECurrencyType, int32_t>& rewards,
                                     const ZozavuzuSpinResult* spin) {
    auto ui = UIManager::Find();
    auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    popup->ShowAlreadyClaimedRewards(rewards, spin ? spin->GeneratedChips : RewardClaimPopupUI::Chips{},
                                     spin ? spin->GeneratedEquipments : RewardClaimPopupUI::EquipmentList{},
                                     UIText::Get("congratulations"), RewardClaimPopupUI::DefaultDescription(),
                                     nullptr);
}

// ---------------------------------------------------------------- state

void ZozavuzuEventPanel::RefreshSkipCheckmark() {
    if (_skipCheckmark)
        _skipCheckmark->SetActive(_manager && _manager->GetSaveData()->gbSkipAnimationEnabled);
}

void ZozavuzuEventPanel::RefreshDailyGem() {
    if (!_manager) return;
    if (_dailyGemDisplay) _dailyGemDisplay->SetupItem(ECurrencyType::Gem, _manager->GetDailyGemAmount());
    // The button is hidden rather than greyed out when no gem is due.
    if (_dailyGemButton) _dailyGemButton->GetNode()->SetActive(_manager->CanClaimDailyGem());
}

void ZozavuzuEventPanel::RefreshBadges() {
    if (auto* badges = FeatureBadges::Find<ZozavuzuBadges>()) badges->CheckAll();
}

// ---------------------------------------------------------------- the countdown

std::string ZozavuzuEventPanel::FormatRemaining(int64_t remaining) {
    // Anything below one second, negative values included, gives the fixed ended text. Otherwise
    // days, hours and minutes are filled in and spare seconds dropped: 93784 gives 1, 2 and 3,
    // with 4 seconds left over. Under a minute all three are 0.
    if (remaining < 1) return kEnded;
    return UIText::Format(kCountdownFormat, {std::to_string(remaining / kSecondsPerDay),
                                             std::to_string(remaining % kSecondsPerDay / kSecondsPerHour),
                                             std::to_string(remaining % kSecondsPerHour / 60)});
}

void ZozavuzuEventPanel::StartCountdown() {
    // Stopping the previous loop first keeps a repeated show from leaving two loops writing the
    // same text.
    StopCountdown();
    if (!Schedule()) return;
    _countdownCts = engine::CancelSource();
    RunCountdown(_countdownCts.Token()).Forget();
}

// False once the end is reached: the text then stays at zero.
bool ZozavuzuEventPanel::UpdateCountdown() {
    auto clock = Managers::Find<ServerTimeManager>();
    // A missing text, schedule or clock counts as not finished, so the loop tries again at the
    // next step instead of ending.
    if (!_remainingTimeText || !Schedule() || !clock) return true;
    // The time left is worked out from the server clock at each step, so late or uneven steps do
    // not add up to an error.
    const int64_t remaining = Schedule()->endTimestamp - clock->GetUnixTimeSeconds(true);
    _remainingTimeText->SetText(FormatRemaining(remaining));
    return remaining >= 1;
}

engine::Task<> ZozavuzuEventPanel::RunCountdown(engine::CancelToken token) {
    engine::Ref<ZozavuzuEventPanel> self(this);
    // The text is updated before the first delay, so it is right at once. The loop ends at zero,
    // on cancellation, or when the page is destroyed; self is tested before UpdateCountdown
    // touches any member.
    while (!token.IsCancelled() && self && UpdateCountdown())
        if (!co_await engine::Quietly(engine::RealDelayMs(kCountdownStepMs, token))) co_return;
}

}  // namespace cb
