/*
 * Registers the event's screens and row components by name, with the parts that a layout may leave
 * out, and supplies the settings that turn the kit's popups into this event's. The popups'
 * behaviour sits in the kit's base classes, which ask for the event's texts, currencies and badge
 * nodes through the Settings overrides. Each settings object is a function-local static, built on
 * the first call and shared by later ones.
 */
#include "events/lucky_minion/lucky_minion_popups.h"

#include "core/managers/managers.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/kit/event_page_parts.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(LuckyMinionPackagePopup);
REGISTER_COMPONENT(LuckyMinionPackageSlot, TICKET_PACKAGE_SLOT_OPTIONAL_PARTS);
REGISTER_SCREEN(LuckyMinionQuestPopup, "_scrollRect", "_backgroundCloseButton");
REGISTER_COMPONENT(LuckyMinionQuestItemUI, "_claimedBadge", "_rewardXPDisplay");
REGISTER_SCREEN(LuckyMinionPassPopup, EVENT_PASS_POPUP_OPTIONAL_PARTS);
REGISTER_COMPONENT(LuckyMinionPassItemUI, EVENT_PASS_ITEM_OPTIONAL_PARTS);
REGISTER_COMPONENT(LuckyMinionPassRewardItemUI, EVENT_PASS_REWARD_OPTIONAL_PARTS);
REGISTER_SCREEN(LuckyMinionRewardInfoListPopup, "_backgroundCloseButton", "_emptyImage");
REGISTER_COMPONENT(LuckyMinionRewardInfo, "_iconImage", "_frameImage", "_selectCountText",
                   "_itemDisplayComponent");

const TicketPackagePopupSettings& LuckyMinionPackagePopup::Settings() const {
    // Callers get a reference, so the object has to outlive the call; a plain local would leave
    // them with a dangling one.
    static const TicketPackagePopupSettings settings = TicketPackagePopupSettings::WithFallbacks(
        "lm_package_name", ECurrencyType::LuckyMinionCurrency, ECurrencyType::LuckyMinionReward,
        "lm_package_shop_{0}", "Lobby.Event.LuckyMinion.Shop");
    return settings;
}

// The reward popup's line is the event's own words, not looked up.
const EventQuestPopupSettings& LuckyMinionQuestPopup::Settings() const {
    // Designated initialisers must follow the order in which the struct declares its members, so a
    // new entry goes in its declared place, not simply at the end.
    static const EventQuestPopupSettings settings{
        .titleKey = "event_mission_title",
        .titleFallback = "이벤트 퀘스트",
        .claimedKey = "LuckyMinion_nothave",
        .nodeFormat = "Lobby.Event.LuckyMinion.Missions.{0}",
        .parentNode = "Lobby.Event.LuckyMinion.Missions",
        .nodeName = "LuckyMinionQuestAcceptButton",
        .rewardDescriptionKey = RewardClaimPopupUI::kDefaultDescriptionKey.data()};
    return settings;
}

// ---- the pass

const EventPassPopupSettings& LuckyMinionPassPopup::Settings() const {
    // These values are matched to members by position alone. The three flags share a type, so
    // swapping them, or reordering the struct, would still compile and change the popup.
    static const EventPassPopupSettings settings{"", true, true, true, "Lobby.Event.LuckyMinion.Pass"};
    return settings;
}

}  // namespace cb
