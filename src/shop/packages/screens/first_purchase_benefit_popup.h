// The first-purchase benefit: a free reward that may be claimed once after any store purchase.
// The lobby's button opens the popup; its start-up queue shows the single popup, which offers the
// shop while there is no purchase yet and queues the newbie packs when it closes.
#pragma once
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;

class FirstPurchaseBenefitPopupBase : public UIBase {
public:
    static constexpr ECurrencyType kFallbackReward = ECurrencyType::EpicGachaKey;
    static constexpr int32_t kFallbackAmount = 10;

    engine::Ref<engine::Node> _popupPanel;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<ItemDisplayComponent> _itemDisplayComponent;
    engine::Ref<engine::UiText> _rewardCountText;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::UiText> _claimButtonText;
    engine::Color _dimmedColor{0.7f, 0.7f, 0.7f, 1};
    FIELDS(_popupPanel, _closeButton, _itemDisplayComponent, _rewardCountText, _claimButton, _claimButtonText,
           _dimmedColor)

    void RefreshUI();
    bool CanClaimNow() const;
    static void ShowItemDetailPopup(ECurrencyType currencyType, int32_t amount);
    void PlayButtonClickAnimation(engine::Button* button);

protected:
    void OnCreate() override;
    // The content is set once, at the popup's first opening.
    void Opened(const UIParams& params) override;
    virtual void InitializeUI();
    virtual void OnCloseClicked() = 0;
    virtual void AfterRefresh(bool claimable) {}
    engine::Task<> OnClaimButtonClickedAsync();
    void OnClaimButtonClicked() { OnClaimButtonClickedAsync().Forget(); }

    bool _initialized = false;
};

class FirstPurchaseBenefitPopup : public FirstPurchaseBenefitPopupBase {
public:
    void OnMoveToShopButtonClicked();

private:
    void Opened(const UIParams& params) override;
    void OnDestroy() override;
    void OnCloseClicked() override;
    void OnPurchaseNewbiePackage(std::string) { RefreshUI(); }
};

class SingleFirstPurchaseBenefitPopup : public FirstPurchaseBenefitPopupBase {
public:
    engine::Ref<engine::Button> _moveToShopButton;
    FIELDS(_popupPanel, _closeButton, _itemDisplayComponent, _rewardCountText, _claimButton, _claimButtonText,
           _dimmedColor, _moveToShopButton)

private:
    void InitializeUI() override;
    void AfterRefresh(bool claimable) override;
    void OnCloseClicked() override;
};

}  // namespace cb
