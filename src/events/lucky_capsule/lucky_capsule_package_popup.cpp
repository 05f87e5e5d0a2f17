/*
 * Gives the shared ticket package popup what is particular to this event: its title, currencies,
 * ad placement, badge nodes and highlighted package. The behaviour comes from the base class,
 * which gets these values through the Settings override.
 */
#include "events/lucky_capsule/lucky_capsule_package_popup.h"

#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(LuckyCapsulePackagePopup);
REGISTER_COMPONENT(LuckyCapsulePackageSlot, TICKET_PACKAGE_SLOT_OPTIONAL_PARTS);

// Its texts are the lookup's as they come: LuckyCapsule keeps no built-in ones.
const TicketPackagePopupSettings& LuckyCapsulePackagePopup::Settings() const {
    // Built by the lambda on the first call and kept for the life of the program, so the returned
    // reference stays valid and later calls build nothing.
    static const TicketPackagePopupSettings settings = [] {
        TicketPackagePopupSettings s;
        s.titleKey = "lc_package_name";
        s.ticketCurrency = ECurrencyType::LuckyCapsuleCurrency;
        s.adPlacementFormat = "lc_package_shop_{0}";
        s.stripCurrencies = {ECurrencyType::LuckyCapsuleCurrency, ECurrencyType::Gem};
        s.freeNodeFormat = "Lobby.Event.LuckyCapsule.Shop.Free_{0}";
        s.shopNode = "Lobby.Event.LuckyCapsule.Shop";
        s.specialPackageId = kGreenPackageId;
        return s;
    }();
    return settings;
}

}  // namespace cb
