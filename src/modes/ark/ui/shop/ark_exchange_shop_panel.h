// The Ark exchange tab: the rows of the shared exchange shop kept for the Ark, bought with the
// season token (and Ark gold), under a header with the token and the time to the shop's reset.
#pragma once
#include <optional>
#include <string>

#include "engine/object/ref.h"
#include "events/event_shop/event_exchange_tab_panel.h"

namespace cb {

class ArkManager;

class ArkExchangeShopPanel : public EventExchangeTabPanel {
public:
    void UpdateCurrencyHeader() override;
    static std::string BuildResetDescription(const EventShopTabPresentation& presentation);

protected:
    EEventType TabEvent() const override { return EEventType::Ark; }
    std::optional<ECurrencyType> TabCurrency() const override { return ECurrencyType::ArkCurrency; }
    std::string ResetText(const EventShopTabPresentation& presentation) const override {
        return BuildResetDescription(presentation);
    }

private:
    void Awake() override;
    void OnEnable() override;

    engine::Ref<ArkManager> _arkManager;
};

}  // namespace cb
