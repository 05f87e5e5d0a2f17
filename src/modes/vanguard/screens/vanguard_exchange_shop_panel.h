// The duel shop's exchange tab: the duel mode's rows of the shared exchange shop, bought with the
// season's chaos coins, under a header with the coin's icon, name and amount. The counts and the
// purchases are the duel manager's, reached through the exchange shop's duel tab.
#pragma once
#include <optional>
#include <string>

#include "events/event_shop/event_exchange_tab_panel.h"

namespace cb {

class VanguardExchangeShopPanel : public EventExchangeTabPanel {
public:
    static constexpr ECurrencyType ExchangeCurrency = ECurrencyType::VanguardChaosCoin;

    void UpdateCurrencyHeader() override;

protected:
    EEventType TabEvent() const override { return EEventType::Vanguard; }
    std::optional<ECurrencyType> TabCurrency() const override { return ExchangeCurrency; }
    // The duel exchange closes with the mode; its header names no reset.
    std::string ResetText(const EventShopTabPresentation&) const override { return {}; }
};

}  // namespace cb
