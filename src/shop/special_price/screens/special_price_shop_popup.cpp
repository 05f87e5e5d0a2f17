#include "shop/special_price/screens/special_price_shop_popup.h"

#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/time_manager.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/invariant_text.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(SpecialPriceShopPopup, "_titleImageKorean", "_titleImageOther", "_closeButtonImage",
                "_animator", "_backgroundButton", "_timerText");

namespace {

constexpr int kTimerStepMs = 1000;
constexpr float kToastSeconds = 1;
constexpr const char* kFailedFallback = "구매에 실패했습니다.";

// The animator's trigger of each theme.
const char* ThemeTrigger(ESpecialPriceTheme theme) {
    switch (theme) {
        case ESpecialPriceTheme::Minion:
            return "Minion";
        case ESpecialPriceTheme::Key:
            return "Key";
        case ESpecialPriceTheme::Relic:
            return "Relic";
    }
    return nullptr;
}

std::string TextOrEmpty(const std::string& key) {
    const std::string text = UIText::Get(key);
    return text == key ? std::string() : text;
}

}  // namespace

void SpecialPriceShopPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void SpecialPriceShopPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    InitializeComponents();
    _list.Build(_contentParent.Get(), _itemTemplate, _activeSlotBackground);
    _list.UpdateAll();
    EventManager::Subscribe<SpecialPriceShopPurchaseEventData>(
        GameEventType::SpecialPriceShopPurchase, this, &SpecialPriceShopPopup::OnSpecialPriceShopPurchase);
    EventManager::Subscribe(GameEventType::IAPInitialized, this, &SpecialPriceShopPopup::OnIAPInitialized);
    EventManager::Subscribe<IAPPurchaseEventData>(GameEventType::IAPPurchaseFailed, this,
                                                  &SpecialPriceShopPopup::OnIAPPurchaseFailed);
    for (engine::Ref<engine::Button>* button : {&_closeButton, &_backgroundButton})
        if (*button) {
            (*button)->onClick.DisconnectOwner(this);
            (*button)->OnClick(this, &SpecialPriceShopPopup::ClosePopup);
        }
    StartTimerLoop().Forget();
}

void SpecialPriceShopPopup::InitializeComponents() {
    _shopManager = Managers::Find<SpecialPriceShopManager>();
    _timeManager = Managers::Find<TimeManager>();
    if (_timeManager) {
        _timeManager->UnregisterHandlerOnTimeChanged(this);
        _timeManager->RegisterHandlerOnTimeChanged(this, [this](int32_t) { OnTimeChanged(); });
    }
    ApplyThemeView();
}

// The Korean title picture only for Korean itself; a regional form shows the other one.
void SpecialPriceShopPopup::ApplyThemeView() {
    _activeSlotBackground.clear();
    const ThemeView* view = nullptr;
    ESpecialPriceTheme theme{};
    if (_shopManager && _shopManager->TryGetCurrentTheme(theme))
        for (const ThemeView& candidate : _themeViews)
            if (candidate.theme == theme) {
                view = &candidate;
                break;
            }
    const bool korean = engine::AsciiLower(LocalizationManager::GetCurrentLanguageCultureCode()) == "ko";
    if (!view) {
        ApplyTitleImage(_titleImageKorean.Get(), "", korean);
        ApplyTitleImage(_titleImageOther.Get(), "", !korean);
        return;
    }
    ApplyTitleImage(_titleImageKorean.Get(), view->titleKorean, korean);
    ApplyTitleImage(_titleImageOther.Get(), view->titleOther, !korean);
    _activeSlotBackground = view->slotBackground;
    if (_closeButtonImage && !view->closeButton.empty()) _closeButtonImage->SetSprite(view->closeButton);
    if (_animator)
        if (const char* trigger = ThemeTrigger(theme)) _animator->SetTrigger(trigger);
}

void SpecialPriceShopPopup::ApplyTitleImage(engine::UiImage* image, const std::string& sprite, bool show) {
    if (!image) return;
    if (!sprite.empty()) image->SetSprite(sprite);
    image->GetNode()->SetActive(show);
}

void SpecialPriceShopPopup::Closed(const UIParams& params) {
    Cleanup();
    UIBase::Closed(params);
}

void SpecialPriceShopPopup::Cleanup() {
    _isTimerRunning = false;
    if (_timeManager) _timeManager->UnregisterHandlerOnTimeChanged(this);
    EventManager::Unsubscribe<SpecialPriceShopPurchaseEventData>(
        GameEventType::SpecialPriceShopPurchase, this, &SpecialPriceShopPopup::OnSpecialPriceShopPurchase);
    EventManager::Unsubscribe(GameEventType::IAPInitialized, this, &SpecialPriceShopPopup::OnIAPInitialized);
    EventManager::Unsubscribe<IAPPurchaseEventData>(GameEventType::IAPPurchaseFailed, this,
                                                    &SpecialPriceShopPopup::OnIAPPurchaseFailed);
    _list.Clear();
}

void SpecialPriceShopPopup::OnDestroy() {
    Cleanup();
    for (engine::Ref<engine::Button>* button : {&_closeButton, &_backgroundButton})
        if (*button) (*button)->onClick.DisconnectOwner(this);
}

void SpecialPriceShopPopup::ClosePopup() {
    _isTimerRunning = false;
    if (auto ui = UIManager::Find()) ui->Hide<SpecialPriceShopPopup>();
}

engine::Task<> SpecialPriceShopPopup::StartTimerLoop() {
    _isTimerRunning = true;
    while (true) {
        if (!GetNode()->ActiveInHierarchy() || !_shopManager) co_return;
        const engine::TimeSpan remaining = _shopManager->GetRemainingTime();
        if (remaining.Ticks() <= 0) {
            OnShopExpired();
            co_return;
        }
        if (_timerText) _timerText->SetText(SpecialPriceShopList::FormatTime(remaining));
        co_await engine::RealDelayMs(kTimerStepMs);
        if (!_isTimerRunning) co_return;
    }
}

void SpecialPriceShopPopup::OnTimeChanged() {
    if (!_isTimerRunning || !GetNode()->ActiveInHierarchy()) return;
    if (_list.RemoveExpired()) OnShopExpired();
}

void SpecialPriceShopPopup::OnShopExpired() {
    _isTimerRunning = false;
    ToastManager::ShowToast(UIText::Get("special_shop_expired"), kToastSeconds, ToastType::Default);
    ClosePopup();
}

void SpecialPriceShopPopup::OnSpecialPriceShopPurchase(const SpecialPriceShopPurchaseEventData& payload) {
    _list.UpdateItem(payload.ItemID);
}

void SpecialPriceShopPopup::OnIAPPurchaseFailed(const IAPPurchaseEventData& payload) {
    if (payload.Success) return;
    std::string text = TextOrEmpty("iap_purchase_failed");
    if (text.empty()) text = TextOrEmpty("iap_error_default");
    if (text.empty()) text = kFailedFallback;
    ToastManager::ShowToast(text, kToastSeconds, ToastType::Default);
}

}  // namespace cb
