// What the special-price popup and its full screen share: the rows on sale, the countdown that
// closes the screen with a toast when the sale ends, the removal of rows whose item left the sale,
// and the answers to purchases and store failures.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "shop/special_price/screens/special_price_shop_item_ui.h"
#include "ui/framework/ui_base.h"

namespace engine {
class UiText;
}

namespace cb {

class TimeManager;

class SpecialPriceShopScreen : public UIBase {
public:
    const SpecialPriceShopList& List() const { return _list; }
    virtual void ClosePopup() = 0;

protected:
    // Managers, the per-second check and the events of both screens.
    void BeginShop();
    void EndShop();
    engine::Task<> StartTimerLoop();
    virtual engine::UiText* TimerText() const = 0;
    // The failure text when "iap_error_default" has none either; empty for none.
    virtual std::string FailureFallback() const = 0;
    void StopTimer() { _isTimerRunning = false; }

    engine::Ref<SpecialPriceShopManager> _shopManager;
    engine::Ref<TimeManager> _timeManager;
    SpecialPriceShopList _list;

private:
    void OnTimeChanged();
    void OnShopExpired();
    void OnSpecialPriceShopPurchase(const SpecialPriceShopPurchaseEventData& payload);
    void OnIAPInitialized() { _list.UpdateAll(); }
    void OnIAPPurchaseFailed(const IAPPurchaseEventData& payload);

    bool _isTimerRunning = false;
};

}  // namespace cb
