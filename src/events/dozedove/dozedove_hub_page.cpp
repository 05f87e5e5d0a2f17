// The event's page in the event hub and its badges.
#include "events/dozedove/dozedove_event_panel.h"
#include "events/schedule/event_pages.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

namespace {

const EventPageRegistration kPage(
    EventPage::Of<DozedoveEventPanel>(EEventType::FindGoldenDozedove, "DozedoveEventPanel")
        .CheckingBadges<&RedDotManager::CheckEventDozedoveFreeDrawAvailability>()
        .WithTabBadge("Lobby.Event.Dozedove"));

}  // namespace

}  // namespace cb
