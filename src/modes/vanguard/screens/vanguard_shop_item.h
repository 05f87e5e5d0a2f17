// One item of the duel shop's lists: what it gives and how much, how many are left, and how it is
// had: bought in the store, or free after an advert, from a stock that refills every few hours and
// counts down to its next unit. The counts, the stock and the grant are the manager's.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "modes/vanguard/vanguard_shop.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class InputDismissTooltip;
class UIManager;
class VanguardManager;

class VanguardShopItem : public engine::Component {
public:
    static constexpr std::string_view PackageIconFolder = "Sprites/Currency/Vanguard/";
    static const std::map<std::string, std::string, std::less<>> PackageIconByProductId;
    static constexpr int kTimerStepMs = 1000;

    engine::Ref<engine::UiImage> _iconImage;
    engine::Ref<engine::UiText> _amountText, _nameText, _descriptionText, _priceText, _limitText,
        _adTimerText;
    engine::Ref<engine::Button> _iconButton, _adButton, _buyButton, _nextChargeTooltipButton;
    engine::Ref<engine::Node> _soldOutOverlay;
    engine::Ref<InputDismissTooltip> _chargeTooltip;
    FIELDS(_iconImage, _amountText, _nameText, _descriptionText, _priceText, _limitText, _adTimerText,
           _iconButton, _adButton, _buyButton, _nextChargeTooltipButton, _soldOutOverlay, _chargeTooltip)

    void Setup(const VanguardShopDataSO& data);
    void UpdateUI();
    std::string BuildChargeTooltipMessage() const;
    // The hours, minutes and seconds of the time left ("01:59:30"; whole days are dropped).
    static std::string FormatCountdown(int64_t ticks);
    // The item's icon: its package picture when it has one, else its currency's.
    static std::string IconPath(const VanguardShopDataSO& row);

private:
    void OnDestroy() override;
    void Update() override;
    void UpdateButtons(bool limitReached);
    void OnClickPurchase();
    void OnClickInfo();
    void OnClickItemIcon();
    engine::Task<> RechargeTimerAsync();

    std::optional<VanguardShopDataSO> _data;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<VanguardManager> _vanguardManager;
    bool _isTimerRunning = false;
    bool _isChargeTooltipOpen = false;
};

}  // namespace cb
