// What the event registers: its page in the event hub and its badges (which the lobby's button
// leaves to the event's own screens), and the step that keeps it in its season on the button.
#include "core/managers/managers.h"
#include "events/curtain_call/curtain_call_badges.h"
#include "events/curtain_call/curtain_call_event_panel.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/schedule/event_pages.h"
#include "events/schedule/event_seasons.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<CurtainCallEventPanel>(EEventType::CurtainCall,
                                                                       "CurtainCallEventPanel")
                                      .WithTab("CurtainCall_title", 30)
                                      .CheckingBadges<&CurtainCallBadges::CheckAll>()
                                      .NotCheckedWithButton());

// The season change runs without the manager too; only the entry needs it.
void KeepSeason(EventSeasonHost& host, const EventScheduleRef& schedule, bool seasonChanged) {
    if (seasonChanged) host.CloseForSeasonChange(EEventType::CurtainCall);
    if (auto manager = Managers::Find<CurtainCallManager>())
        manager->TryEnterFromScheduleAsync(schedule).Forget();
}

const EventSeasonRegistration kSeason({.type = EEventType::CurtainCall,
                                       .step = &KeepSeason,
                                       .buttonOrder = 10});

}  // namespace

}  // namespace cb
