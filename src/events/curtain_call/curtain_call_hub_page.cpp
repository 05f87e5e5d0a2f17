// The event's page in the event hub and its badges.
#include "events/curtain_call/curtain_call_event_panel.h"
#include "events/schedule/event_pages.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<CurtainCallEventPanel>(EEventType::CurtainCall,
                                                                       "CurtainCallEventPanel")
                                      .CheckingBadges<&RedDotManager::CheckCurtainCallAvailability>());

}  // namespace

}  // namespace cb
