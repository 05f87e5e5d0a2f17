// One row of the Ark shop lists: what it sells and how much, and how it is bought. A store row
// sells for money with an optional purchase limit; an advert row is free after an advert, from a
// stock that charges one unit each cool-down, and counts down to its next charge. What a purchase
// grants, and the counts and stock, are the Ark shop service's.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "modes/ark/ark_tables.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class AdStatusImageController;
class ArkManager;
class ArkShopPanel;
class CurrencyManager;
class InputDismissTooltip;

class ArkShopItem : public engine::Component {
public:
    engine::Ref<engine::UiImage> _iconImage;
    engine::Ref<engine::UiText> _amountText, _nameText;
    engine::Ref<engine::Button> _ItemIconButton;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::UiText> _priceText;
    engine::Ref<engine::Node> _soldOutOverlay;
    engine::Ref<engine::UiText> _limitText;
    engine::Ref<engine::Button> _adButton;
    engine::Ref<engine::UiText> _adTimerText;
    engine::Ref<engine::Button> _nextChargeTooltipButton;
    engine::Ref<InputDismissTooltip> _chargeTooltip;
    engine::Ref<AdStatusImageController> _adStatusImageController;
    FIELDS(_iconImage, _amountText, _nameText, _ItemIconButton, _buyButton, _priceText, _soldOutOverlay,
           _limitText, _adButton, _adTimerText, _nextChargeTooltipButton, _chargeTooltip,
           _adStatusImageController)

    static constexpr int kTimerStepMs = 1000;

    void Setup(const ArkShopDataSO& data, ArkShopPanel* panel);
    void UpdateUI();
    void UpdatePriceText();
    void OnClickBuyButton();
    void OnClickAdButton();
    void OnClickInfo();
    std::string BuildChargeTooltipMessage() const;
    // The time to the next charge as hours, minutes and seconds of the day ("01:59:30").
    static std::string FormatCountdown(int64_t ticks);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void BindIconButton();
    void OnClickItemIcon();
    void ProcessAdReward();
    void HandleShopChanged();
    engine::Task<> StartTimerIfNeeded();
    void ApplyArkContextToAdIcon();
    void OnMembershipStatusChanged();
    void RefreshChargeTooltipIfNeeded();
    void Subscribe();
    void Unsubscribe();

    std::optional<ArkShopDataSO> _data;
    engine::Ref<ArkShopPanel> _panel;
    engine::Ref<ArkManager> _arkManager;
    engine::Ref<CurrencyManager> _currencyManager;
    bool _isTimerRunning = false;
    bool _isChargeTooltipOpen = false;
    bool _subscribed = false;
};

}  // namespace cb
