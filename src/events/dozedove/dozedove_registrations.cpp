// What the event registers: its page in the event hub and its badges, and the step that keeps it
// in its season on the lobby's button.
#include "core/managers/managers.h"
#include "events/dozedove/dozedove_badges.h"
#include "events/dozedove/dozedove_event_panel.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "events/schedule/event_pages.h"
#include "events/schedule/event_seasons.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<DozedoveEventPanel>(EEventType::FindGoldenDozedove,
                                                                    "DozedoveEventPanel")
                                      .WithTab("event_tab_FindGoldenDozedove", 40)
                                      .CheckingBadges<&DozedoveBadges::CheckAll>()
                                      .WithTabBadge("Lobby.Event.Dozedove"));

// A record of another season is emptied for this one; the hub closes on it.
void KeepSeason(EventSeasonHost& host, const EventScheduleRef& schedule, bool) {
    auto manager = Managers::Find<EventDozedoveManager>();
    if (!manager) return;
    if (manager->GetPlayerCurrentSeasonNumber() != schedule->seasonNumber) {
        host.CloseEventHub();
        manager->ResetDozedoveData();
        manager->SetDozedoveEventSeasonNumber(schedule->seasonNumber);
        manager->SaveDozedoveData().Forget();
    }
    manager->SetDozedoveEventEndTime(schedule->endTimestamp);
}

const EventSeasonRegistration kSeason({.type = EEventType::FindGoldenDozedove,
                                       .step = &KeepSeason,
                                       .buttonOrder = 80});

}  // namespace

}  // namespace cb
