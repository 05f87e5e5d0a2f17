// The event's page in the event hub, the step that brings its manager into the season, and its badges.
#include "events/lucky_capsule/lucky_capsule_event_panel.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/schedule/event_pages.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<LuckyCapsuleEventPanel>(EEventType::LuckyCapsule,
                                                                        "LuckyCapsuleEventPanel")
                                      .PreparingManager<LuckyCapsuleManager>()
                                      .CheckingBadges<&RedDotManager::CheckLuckyCapsuleAvailability>());

}  // namespace

}  // namespace cb
