// What the event registers: its page in the event hub, with the step that brings its manager into
// the season at each opening and its badges, and the step that keeps it in its season on the
// lobby's button.
#include "events/burger_pyramid/burger_pyramid_badges.h"
#include "events/burger_pyramid/burger_pyramid_event_panel.h"
#include "events/burger_pyramid/burger_pyramid_manager.h"
#include "events/schedule/event_pages.h"
#include "events/schedule/event_seasons.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<BurgerPyramidEventPanel>(EEventType::BurgerPyramid,
                                                                         "BurgerPyramidEventPanel")
                                      .WithTab("event_tab_BurgerPyramid", 10)
                                      .PreparingManager<BurgerPyramidManager>()
                                      .CheckingBadges<&BurgerPyramidBadges::CheckAll>());

const EventSeasonRegistration kSeason({.type = EEventType::BurgerPyramid,
                                       .step = &PrepareManagerEachTick<BurgerPyramidManager>,
                                       .buttonOrder = 50});

}  // namespace

}  // namespace cb
