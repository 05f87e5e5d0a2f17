// The event's page in the event hub, the step that brings its manager into the season, and its badges.
#include "events/burger_pyramid/burger_pyramid_event_panel.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/schedule/event_pages.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<BurgerPyramidEventPanel>(EEventType::BurgerPyramid,
                                                                         "BurgerPyramidEventPanel")
                                      .PreparingManager<BurgerPyramidManager>()
                                      .CheckingBadges<&RedDotManager::CheckBurgerPyramidAvailability>());

}  // namespace

}  // namespace cb
