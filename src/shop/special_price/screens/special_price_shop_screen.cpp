/*
 * Runs the part of a special-price sale that does not depend on the layout: subscriptions, a
 * one-second countdown and the reactions to events. A derived screen calls BeginShop before it
 * builds its rows and starts the loop, and EndShop when it closes or is destroyed. The sale can
 * end by the countdown reaching zero or by a time change that leaves no rows, and both meet in
 * OnShopExpired. One running flag ties these paths together, so a stopped screen reacts to
 * neither.
 */
#include "shop/special_price/screens/special_price_shop_screen.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/time/time_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/ui_text.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

constexpr int kTimerStepMs = 1000;
constexpr float kToastSeconds = 1;

// UIText::Get answering with the key itself is taken to mean that no text exists, which lets
// callers try another key.
std::string TextOrEmpty(const std::string& key) {
    const std::string text = UIText::Get(key);
    return text == key ? std::string() : text;
}

}  // namespace

void SpecialPriceShopScreen::BeginShop() {
    _shopManager = Managers::Find<SpecialPriceShopManager>();
    _timeManager = Managers::Find<TimeManager>();
    if (_timeManager) {
        // Unregistering first keeps a single handler when BeginShop runs again without an EndShop
        // between.
        _timeManager->UnregisterHandlerOnTimeChanged(this);
        _timeManager->RegisterHandlerOnTimeChanged(this, [this](int32_t) { OnTimeChanged(); });
    }
    EventManager::Subscribe<SpecialPriceShopPurchaseEventData>(
        GameEventType::SpecialPriceShopPurchase, this, &SpecialPriceShopScreen::OnSpecialPriceShopPurchase);
    EventManager::Subscribe(GameEventType::IAPInitialized, this, &SpecialPriceShopScreen::OnIAPInitialized);
    EventManager::Subscribe<IAPPurchaseEventData>(GameEventType::IAPPurchaseFailed, this,
                                                  &SpecialPriceShopScreen::OnIAPPurchaseFailed);
}

// Derived screens call this from both Closed and OnDestroy, so every step has to tolerate a second
// run.
void SpecialPriceShopScreen::EndShop() {
    _isTimerRunning = false;
    if (_timeManager) _timeManager->UnregisterHandlerOnTimeChanged(this);
    EventManager::Unsubscribe<SpecialPriceShopPurchaseEventData>(
        GameEventType::SpecialPriceShopPurchase, this, &SpecialPriceShopScreen::OnSpecialPriceShopPurchase);
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &SpecialPriceShopScreen::OnIAPInitialized);
    EventManager::Unsubscribe<IAPPurchaseEventData>(GameEventType::IAPPurchaseFailed, this,
                                                    &SpecialPriceShopScreen::OnIAPPurchaseFailed);
    _list.Clear();
}

// Once a second while the screen is shown; the sale's end closes it.
engine::Task<> SpecialPriceShopScreen::StartTimerLoop() {
    _isTimerRunning = true;
    while (true) {
        if (!GetNode()->ActiveInHierarchy() || !_shopManager) co_return;
        const engine::TimeSpan remaining = _shopManager->GetRemainingTime();
        // Tested before the label is written, so a zero or negative time is never displayed.
        if (remaining.Ticks() <= 0) {
            OnShopExpired();
            co_return;
        }
        if (engine::UiText* timer = TimerText()) timer->SetText(SpecialPriceShopList::FormatTime(remaining));
        co_await engine::RealDelayMs(kTimerStepMs);
        // StopTimer or EndShop may have run during the wait; without this test the loop could
        // expire a screen already closed.
        if (!_isTimerRunning) co_return;
    }
}

void SpecialPriceShopScreen::OnTimeChanged() {
    if (!_isTimerRunning || !GetNode()->ActiveInHierarchy()) return;
    if (_list.RemoveExpired()) OnShopExpired();
}

void SpecialPriceShopScreen::OnShopExpired() {
    // Cleared before closing, so neither the loop nor a time change announces the end a second
    // time.
    _isTimerRunning = false;
    ToastManager::ShowToast(UIText::Get("special_shop_expired"), kToastSeconds, ToastType::Default);
    ClosePopup();
}

void SpecialPriceShopScreen::OnSpecialPriceShopPurchase(const SpecialPriceShopPurchaseEventData& payload) {
    _list.UpdateItem(payload.ItemID);
}

void SpecialPriceShopScreen::OnIAPPurchaseFailed(const IAPPurchaseEventData& payload) {
    if (payload.Success) return;
    std::string text = TextOrEmpty("iap_purchase_failed");
    if (text.empty()) text = TextOrEmpty("iap_error_default");
    // The screen's own fallback comes third; if that is empty too, the raw result for
    // "iap_error_default" is shown, so the toast still says something.
    if (text.empty()) text = FailureFallback().empty() ? UIText::Get("iap_error_default") : FailureFallback();
    ToastManager::ShowToast(text, kToastSeconds, ToastType::Default);
}

}  // namespace cb
