// What the event registers: its page in the event hub, with the step that brings its manager into
// the season at each opening and its badges, and the step that keeps it in its season on the
// lobby's button.
#include "events/lucky_minion/lucky_minion_badges.h"
#include "events/lucky_minion/lucky_minion_event_panel.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/schedule/event_pages.h"
#include "events/schedule/event_seasons.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<LuckyMinionEventPanel>(EEventType::LuckyMinion,
                                                                       "LuckyMinionEventPanel")
                                      .WithTab("LuckyMinion_title", 70)
                                      .PreparingManager<LuckyMinionManager>()
                                      .CheckingBadges<&LuckyMinionBadges::CheckAll>());

const EventSeasonRegistration kSeason({.type = EEventType::LuckyMinion,
                                       .step = &PrepareManagerEachTick<LuckyMinionManager>,
                                       .buttonOrder = 60});

}  // namespace

}  // namespace cb
