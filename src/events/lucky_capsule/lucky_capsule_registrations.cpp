// What the event registers: its page in the event hub, with the step that brings its manager into
// the season at each opening and its badges, and the step that keeps it in its season on the
// lobby's button.
#include "events/lucky_capsule/lucky_capsule_badges.h"
#include "events/lucky_capsule/lucky_capsule_event_panel.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/schedule/event_pages.h"
#include "events/schedule/event_seasons.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<LuckyCapsuleEventPanel>(EEventType::LuckyCapsule,
                                                                        "LuckyCapsuleEventPanel")
                                      .WithTab("LuckyCapsule_title", 80)
                                      .PreparingManager<LuckyCapsuleManager>()
                                      .CheckingBadges<&LuckyCapsuleBadges::CheckAll>());

const EventSeasonRegistration kSeason({.type = EEventType::LuckyCapsule,
                                       .step = &PrepareManagerEachTick<LuckyCapsuleManager>,
                                       .buttonOrder = 40});

}  // namespace

}  // namespace cb
