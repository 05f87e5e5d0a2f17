/*
 * Registers the daily benefit panel and its row and gives them their own advert page name and log
 * messages; cards, purchases and refreshes run in the gold shop classes they derive from.
 */
#include "shop/gold/screens/daily_benefit_ui.h"

#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"

namespace cb {

REGISTER_COMPONENT(DailyBenefitUI);
REGISTER_COMPONENT(DailyBenefitItemUI, "_costIcon", "_discountGroup", "_discountRateText",
                   "_originalCostText", "_freeButtonClaimableOverlay", "_freeButtonText", "_adButtonText");

// Item 7 gives "goldshop_purchase_7_ad", where the base card uses one page name for all items.
std::string DailyBenefitItemUI::AdPageOf(int32_t itemID) const {
    return engine::Compose("goldshop_purchase_{0}_ad", itemID);
}

// Does not call the base, which would open the gem popup. A false answer covers a used-up limit as
// well as a short wallet.
void DailyBenefitUI::OnPurchaseAnswered(int32_t itemID, EPurchaseType purchaseType, bool bought) {
    if (bought)
        engine::Log::Info("[GoldShopUI] 상품 구매 성공: {} ({})", itemID, engine::EnumName(purchaseType));
    else
        engine::Log::Warn("[GoldShopUI] 상품 구매 실패: {} ({})", itemID, engine::EnumName(purchaseType));
}

// Reached from CreateShopItems after the old cards are gone, so the panel is empty when this is
// logged.
void DailyBenefitUI::OnMissingParts() { engine::Log::Warn("[GoldShopUI] 필수 컴포넌트가 누락되었습니다."); }

}  // namespace cb
