/*
 * Supplies the ticket package popup of both editions with its texts, ticket currency and badge
 * nodes. The kit's popup asks for its settings through a virtual call, and the answer follows the
 * edition the manager is serving, not the popup class that was opened. Both popup classes
 * therefore share one code path.
 */
#include "events/lucky_roll/lucky_roll_package_popup.h"

#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(LuckyRollPackagePopup);
REGISTER_SCREEN(LuckyRoll2PackagePopup);
REGISTER_COMPONENT(LuckyRollPackageSlot, TICKET_PACKAGE_SLOT_OPTIONAL_PARTS);

namespace {

// Both editions hang their free packages under the first edition's shop node.
TicketPackagePopupSettings EditionSettings(const char* titleKey, ECurrencyType ticket) {
    TicketPackagePopupSettings settings;
    settings.titleKey = titleKey;
    settings.titleFallback = "티켓 상점";
    settings.slotTitleFallback = "티켓 패키지";
    settings.koreanFallbacks = true;
    settings.ticketCurrency = ticket;
    settings.adPlacementFormat = "lr_package_shop_{0}";
    // The currency strip is the same in both editions: it lists both pairs of event currencies
    // plus gems, whichever ticket the packages use.
    settings.stripCurrencies = {ECurrencyType::LuckyRollCurrency, ECurrencyType::LuckyRollReward,
                                ECurrencyType::LuckyRoll2Currency, ECurrencyType::LuckyRoll2Reward,
                                ECurrencyType::Gem};
    settings.freeNodeFormat = "Lobby.Event.LuckyRoll.Shop.Free_{0}";
    settings.shopNode = "Lobby.Event.LuckyRoll.Shop";
    return settings;
}

}  // namespace

// Without an owner this is false, so the popup falls back to the first edition's settings.
bool LuckyRollPackagePopup::IsLuckyRoll2() const {
    return EventOwner() && EventOwner()->ActiveEventType() == EEventType::LuckyRoll2;
}

const TicketPackagePopupSettings& LuckyRollPackagePopup::Settings() const {
    // Both settings are built once, on the first call, and live until the program ends, so the
    // returned reference stays valid. The edition is checked on each call; a reference kept across
    // an edition switch would still show the old edition.
    static const TicketPackagePopupSettings first =
        EditionSettings("lr_package_name", ECurrencyType::LuckyRollCurrency);
    static const TicketPackagePopupSettings second =
        EditionSettings("lr2_package_name", ECurrencyType::LuckyRoll2Currency);
    return IsLuckyRoll2() ? second : first;
}

}  // namespace cb
