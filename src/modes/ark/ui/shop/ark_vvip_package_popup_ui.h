// The Ark VVIP package: 600 Ark gems and thirty days without Ark adverts, sold in the store. It is
// not offered to a player whose adverts are already removed, and closes when they become so. The
// store grants the package; the popup shows the offer, starts the purchase and tells its outcome.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class IAPManager;
class ItemDisplayComponent;
class MembershipManager;

class ArkVvipPackagePopupUI : public UIBase {
public:
    static constexpr int32_t kArkGems = 600;

    engine::Ref<engine::Button> _closeButton, _purchaseButton;
    engine::Ref<engine::UiText> _priceText, _descriptionText, _arkGemAmountText;
    engine::Ref<ItemDisplayComponent> _arkGemItemDisplay;
    engine::Ref<engine::UiImage> _arkTitleImg;
    std::string _arkVipTitleEng, _arkVipTitleKor;
    FIELDS(_closeButton, _purchaseButton, _priceText, _descriptionText, _arkGemAmountText, _arkGemItemDisplay,
           _arkTitleImg, _arkVipTitleEng, _arkVipTitleKor)

    void Opened(const UIParams& params) override;
    void OnCloseClicked();
    void OnPurchaseClicked();
    // The text a failed purchase shows: its message's text, else the default error's.
    static std::string FailureText(const std::string& message);

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    bool HasAdRemoval() const;
    std::string CurrentPrice() const;
    void UpdatePriceDisplay();
    void UpdateDescriptionDisplay();
    void UpdateRewardDisplay();
    void UpdateTitleDisplay();
    void OnIAPInitialized();
    void OnMembershipStatusChanged();
    void Close();

    engine::Ref<MembershipManager> _membershipManager;
    engine::Ref<IAPManager> _iapManager;
    bool _initialized = false;
};

// Opens the popup; nothing before the screen manager is made.
struct ArkVvipPackagePopupHelper {
    static void Open();
};

}  // namespace cb
