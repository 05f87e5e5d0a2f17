/*
 * Shows the special-price sale as a popup, supplying the theme art while the inherited screen code
 * runs the rows, countdown and event answers. Opening finds the managers, picks the art for the
 * current theme, builds the rows with that theme's slot background, connects both close buttons
 * and starts the countdown. The art must be chosen before the rows are built, because they take
 * their background from it. A tap on either button and the end of the sale both leave through
 * ClosePopup.
 */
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

constexpr const char* kPurchaseFailedText = "구매에 실패했습니다.";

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
    // A value outside the three cases gives null, and ApplyThemeView then leaves the animator
    // alone.
    return nullptr;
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
    // Earlier connections are dropped first, since Closed leaves them in place and a second
    // opening would otherwise run ClosePopup twice per tap.
    for (engine::Ref<engine::Button>* button : {&_closeButton, &_backgroundButton})
        if (*button) {
            (*button)->onClick.DisconnectOwner(this);
            (*button)->OnClick(this, &SpecialPriceShopPopup::ClosePopup);
        }
    StartTimerLoop().Forget();
}

void SpecialPriceShopPopup::InitializeComponents() {
    BeginShop();
    ApplyThemeView();
}

// The Korean title picture only for Korean itself; a regional form shows the other one.
void SpecialPriceShopPopup::ApplyThemeView() {
    // Cleared up front so that a theme without a view can't inherit the slot background of the
    // previous opening.
    _activeSlotBackground.clear();
    const ThemeView* view = nullptr;
    ESpecialPriceTheme theme{};
    if (_shopManager && _shopManager->TryGetCurrentTheme(theme))
        for (const ThemeView& candidate : _themeViews)
            if (candidate.theme == theme) {
                view = &candidate;
                break;
            }
    // Lowercasing lets "KO" match, while "ko-KR" becomes "ko-kr" and does not.
    const bool korean = engine::AsciiLower(LocalizationManager::GetCurrentLanguageCultureCode()) == "ko";
    // With no running theme or no matching view, the titles keep their present sprites but are
    // still switched by language.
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
    // An empty sprite name keeps the picture already there; visibility is set either way.
    if (!sprite.empty()) image->SetSprite(sprite);
    image->GetNode()->SetActive(show);
}

void SpecialPriceShopPopup::Closed(const UIParams& params) {
    EndShop();
    UIBase::Closed(params);
}

// Repeats the teardown of Closed, so the subscriptions also end when the popup is destroyed
// without being closed.
void SpecialPriceShopPopup::OnDestroy() {
    EndShop();
    for (engine::Ref<engine::Button>* button : {&_closeButton, &_backgroundButton})
        if (*button) (*button)->onClick.DisconnectOwner(this);
}

void SpecialPriceShopPopup::ClosePopup() {
    // Stopped before hiding, so a time change arriving meanwhile is ignored by OnTimeChanged.
    StopTimer();
    if (auto ui = UIManager::Find()) ui->Hide<SpecialPriceShopPopup>();
}

// The popup's last word when neither failure text is packed.
std::string SpecialPriceShopPopup::FailureFallback() const { return kPurchaseFailedText; }

}  // namespace cb
