/*
 * Supplies what the shared quest popup needs for this event: its texts, its badge nodes and the
 * currency of its rewards. Both editions use the same settings, and the currency alone follows the
 * edition the manager runs. The second edition's popup inherits all of this and is registered as a
 * screen of its own.
 */
#include "events/lucky_roll/lucky_roll_quest_popup.h"

#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(LuckyRollQuestPopup, "_scrollRect", "_backgroundCloseButton");
REGISTER_SCREEN(LuckyRoll2QuestPopup, "_scrollRect", "_backgroundCloseButton");
REGISTER_COMPONENT(LuckyRollQuestItemUI, "_claimedBadge", "_rewardXPDisplay");

// Built once, on the first call, and shared by both popups, so nothing that depends on the edition
// may be put in here.
const EventQuestPopupSettings& LuckyRollQuestPopup::Settings() const {
    static const EventQuestPopupSettings settings{.titleKey = "route_dailyquest",
                                                  .titleFallback = "이벤트 퀘스트",
                                                  .claimedKey = "LuckyRoll_nothave",
                                                  .nodeFormat = "Lobby.Event.LuckyRoll.Missions.{0}",
                                                  .parentNode = "Lobby.Event.LuckyRoll.Missions",
                                                  .nodeName = "LuckyRollQuestAccpetButton",
                                                  .rewardDescriptionKey = "lr_quest_reward",
                                                  .rewardDescriptionFallback = "LuckyRoll 이벤트"};
    return settings;
}

// Asked of the manager on each call. Without a manager the answer is the first edition's ticket.
ECurrencyType LuckyRollQuestPopup::RewardCurrency() const {
    return EventOwner() && EventOwner()->ActiveEventType() == EEventType::LuckyRoll2
               ? ECurrencyType::LuckyRoll2Currency
               : ECurrencyType::LuckyRollCurrency;
}

}  // namespace cb
