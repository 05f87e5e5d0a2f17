// The event's page in the event hub and its badges.
#include "events/schedule/event_pages.h"
#include "events/vuzivazizedodade/vuzivazizedodade_event_panel.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<VuzivazizEdodadeEventPanel>(EEventType::VuzivazizEdodade,
                                                                            "VuzivazizEdodadeEventPanel")
                                      .CheckingBadges<&RedDotManager::CheckVuzivazizEdodadeAvailability>());

}  // namespace

}  // namespace cb
