#include "events/lucky_minion/lucky_minion_popups.h"

#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "lobby/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(LuckyMinionPackagePopup);
REGISTER_COMPONENT(LuckyMinionPackageSlot, TICKET_PACKAGE_SLOT_OPTIONAL_PARTS);
REGISTER_SCREEN(LuckyMinionRewardInfoListPopup, "_backgroundCloseButton", "_emptyImage");
REGISTER_COMPONENT(LuckyMinionRewardInfo, "_iconImage", "_frameImage", "_selectCountText",
                   "_itemDisplayComponent");

// The event's labels fall back to their built-in texts.
const TicketPackagePopupSettings& LuckyMinionPackagePopup::Settings() const {
    static const TicketPackagePopupSettings settings = [] {
        TicketPackagePopupSettings s;
        s.titleKey = "lm_package_name";
        s.titleFallback = "티켓 상점";
        s.slotTitleFallback = "티켓 패키지";
        s.koreanFallbacks = true;
        s.ticketCurrency = ECurrencyType::LuckyMinionCurrency;
        s.adPlacementFormat = "lm_package_shop_{0}";
        s.stripCurrencies = {ECurrencyType::LuckyMinionCurrency, ECurrencyType::LuckyMinionReward,
                             ECurrencyType::Gem};
        s.freeNodeFormat = "Lobby.Event.LuckyMinion.Shop.Free_{0}";
        s.shopNode = "Lobby.Event.LuckyMinion.Shop";
        return s;
    }();
    return settings;
}

}  // namespace cb
