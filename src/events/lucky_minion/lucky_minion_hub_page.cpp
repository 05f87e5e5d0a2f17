// The event's page in the event hub, the step that brings its manager into the season, and its badges.
#include "events/lucky_minion/lucky_minion_event_panel.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/schedule/event_pages.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<LuckyMinionEventPanel>(EEventType::LuckyMinion,
                                                                       "LuckyMinionEventPanel")
                                      .PreparingManager<LuckyMinionManager>()
                                      .CheckingBadges<&RedDotManager::CheckLuckyMinionAvailability>());

}  // namespace

}  // namespace cb
