/*
 * Connects the kit's pass popup to the edition that the manager serves. FindOwner fills the
 * manager reference that the pass, the settings and the countdown all read, so until it has run
 * there is no pass, the first edition's settings apply and the remaining time is empty. The second
 * edition's popup class runs the same code.
 */
#include "events/lucky_roll/lucky_roll_pass_popup.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/lucky_roll/lucky_roll_event_panel.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(LuckyRollPassPopup, EVENT_PASS_POPUP_OPTIONAL_PARTS);
REGISTER_SCREEN(LuckyRoll2PassPopup, EVENT_PASS_POPUP_OPTIONAL_PARTS);
REGISTER_COMPONENT(LuckyRollPassItemUI, EVENT_PASS_ITEM_OPTIONAL_PARTS);
REGISTER_COMPONENT(LuckyRollPassRewardItemUI, EVENT_PASS_REWARD_OPTIONAL_PARTS);

EventPass* LuckyRollPassPopup::Pass() const { return _manager ? _manager->PassService() : nullptr; }

// The values are positional and must keep the order of the settings type's fields. The editions
// differ only in the last one, the badge node.
const EventPassPopupSettings& LuckyRollPassPopup::Settings() const {
    static const EventPassPopupSettings first{"", true, true, true, "Lobby.Event.LuckyRoll.Pass"};
    static const EventPassPopupSettings second{"", true, true, true, "Lobby.Event.LuckyRoll2.Pass"};
    return _manager && _manager->ActiveEventType() == EEventType::LuckyRoll2 ? second : first;
}

// The reference is kept even when the manager is not yet initialised; only the result tells the
// caller that it is not ready.
bool LuckyRollPassPopup::FindOwner() {
    _manager = Managers::Find<LuckyRollManager>();
    return _manager && _manager->IsInitialized();
}

// The first edition's page may run while the calendar lists only the second.
std::string LuckyRollPassPopup::RemainingTimeText() const {
    auto calendar = Managers::Find<EventScheduleManager>();
    EventScheduleRef schedule;
    if (calendar && _manager) {
        schedule = calendar->GetActiveEventByType(_manager->ActiveEventType());
        // The fallback goes one way: a manager serving the second edition never borrows the first
        // edition's schedule.
        if (!schedule && _manager->ActiveEventType() == EEventType::LuckyRoll)
            schedule = calendar->GetActiveEventByType(EEventType::LuckyRoll2);
    }
    if (!schedule || !LuckyRollManager::IsLuckyRollEventType(schedule->eventType)) return "";
    auto clock = Managers::Find<ServerTimeManager>();
    // Server time is preferred, with the device's UTC clock as the fallback. Both are in Unix
    // seconds, the unit subtracted from the end timestamp.
    const int64_t now =
        clock ? clock->NowUnscaled().ToUnixSeconds() : engine::DateTime::SystemUtcNow().ToUnixSeconds();
    // An event that has just ended shows zero: an end of 1000 with now at 1030 gives -30, raised
    // to 0.
    return LuckyRollEventPanel::FormatCountdown(std::max<int64_t>(0, schedule->endTimestamp - now));
}

}  // namespace cb
