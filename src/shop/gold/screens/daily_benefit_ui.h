// The daily benefits: the gold shop's offers in a panel of their own, which no screen hosts yet.
// The panel and its row differ from the gold shop's section and card in what they tell: the panel
// logs each answer and opens nothing on a refusal; the row names its advert by the item.
#pragma once
#include <string>

#include "shop/gold/screens/gold_shop_ui.h"

namespace cb {

class DailyBenefitItemUI : public GoldShopItemUI {
protected:
    std::string AdPageOf(int32_t itemID) const override;
};

class DailyBenefitUI : public GoldShopUI {
protected:
    void OnPurchaseAnswered(int32_t itemID, EPurchaseType purchaseType, bool bought) override;
    void OnMissingParts() override;
};

}  // namespace cb
