/*
 * Registers the gem section and the gem popup with the framework, and implements the popup's
 * opening and closing along with the failure toasts of both. Opening fills the pack list and ties
 * the close button and the background to one handler, which asks UIManager to hide the popup.
 * Closing announces itself with an event and closes the list. Both toasts take their text through
 * one lookup chain and differ in the key they start from, the written fallback and the time on
 * screen.
 */
#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "shop/gem/screens/gem_shop_popup.h"
#include "shop/gem/screens/gem_shop_ui.h"
#include "shop/purchase/iap_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_COMPONENT(GemShopUI);
REGISTER_SCREEN(GemShopPopup);

namespace {

constexpr const char* kSectionFallback = "Failed to purchase. Please try again later.";
constexpr const char* kPopupFallback = "failed";
constexpr float kSectionToastSeconds = 0.5f;
constexpr float kPopupToastSeconds = 1.0f;

// The text of a key, or empty when it has none; a failure's message that is no key is not looked up
// as one.
std::string TextOf(const std::string& key) { return UIText::GetOr(key, ""); }

// The first of the key's text, the general failure's text and the written fallback that exists.
std::string FailureText(const std::string& key, const char* fallback) {
    // A store message that is no key comes back empty here, so the player reads the general
    // failure text and not the raw message.
    std::string text = TextOf(key);
    if (text.empty()) text = TextOf("iap_error_default");
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

void GemShopUI::ShowPurchaseFailureMessage(const IAPPurchaseEventData& payload) {
    // Set before the lookup, so that a throw from it still leaves a text to show.
    std::string text = kSectionFallback;
    try {
        text = FailureText(payload.ErrorMessage, kSectionFallback);
    } catch (const std::exception&) {
    }
    ToastManager::ShowToast(text, kSectionToastSeconds, ToastType::Default);
}

void GemShopPopup::ShowPurchaseFailureMessage(const IAPPurchaseEventData&) {
    std::string text = kPopupFallback;
    try {
        text = FailureText("iap_purchase_failed", kPopupFallback);
    } catch (const std::exception&) {
    }
    ToastManager::ShowToast(text, kPopupToastSeconds, ToastType::Default);
}

void GemShopPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void GemShopPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _list.Open(_contentParent.Get(), _itemTemplate);
    // Opened runs at each opening, so the earlier handler is dropped first; otherwise one click
    // would call the close handler several times.
    for (engine::Ref<engine::Button>* button : {&_closeButton, &_backgroundButton})
        if (*button) {
            (*button)->onClick.DisconnectOwner(this);
            (*button)->OnClick(this, &GemShopPopup::OnCloseButtonClicked);
        }
}

void GemShopPopup::OnCloseButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<GemShopPopup>();
}

void GemShopPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    EventManager::Dispatch(GameEventType::GemShopUIClosed);
    _list.Close();
}

}  // namespace cb
