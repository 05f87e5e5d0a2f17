// A purchase button: a title, the price's currency icon and the price, red while the player holds
// too little. A tap on the icon explains the currency, or sells more for gems and stamina. The
// button itself only reports the tap; the listener decides whether the purchase can go ahead.
#pragma once
#include <functional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "player/currency/currency_type.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct CurrencyDataSO;

class ShopButtonComponent : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _currencyIconButton;
    engine::Ref<engine::UiImage> _currencyIcon;
    engine::Ref<engine::UiText> _costText;
    bool _isInteractable = true;
    FIELDS(_button, _titleText, _currencyIconButton, _currencyIcon, _costText, _isInteractable)

    engine::Signal<> OnButtonClicked;

    void Initialize(const std::string& title, const CurrencyDataSO* currencyData, int32_t cost,
                    std::function<void()> callback);
    void SetTitle(const std::string& title);
    void SetCurrencyIcon(const CurrencyDataSO* currencyData);
    void SetCost(int32_t cost);
    void SetActive(bool active);
    void UpdateCostDisplay();
    void OnPurchaseClicked();
    void OnCurrencyIconClicked();

private:
    void Awake() override;

    ECurrencyType _currencyType = ECurrencyType::None;
    int32_t _cost = 0;
    const CurrencyDataSO* _currencyData = nullptr;
};

}  // namespace cb
