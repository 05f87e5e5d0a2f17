// What the event registers: its page in the event hub, with the step that brings its manager into
// the season at each opening and its badges, and the step that keeps it in its season on the
// lobby's button.
#include "events/schedule/event_pages.h"
#include "events/schedule/event_seasons.h"
#include "events/zozavuzu/zozavuzu_badges.h"
#include "events/zozavuzu/zozavuzu_event_panel.h"
#include "events/zozavuzu/zozavuzu_manager.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<ZozavuzuEventPanel>(EEventType::Zozavuzu,
                                                                    "ZozavuzuEventPanel")
                                      .WithTab("event_tab_Zozavuzu", 20)
                                      .PreparingManager<ZozavuzuManager>()
                                      .CheckingBadges<&ZozavuzuBadges::CheckAll>());

const EventSeasonRegistration kSeason({.type = EEventType::Zozavuzu,
                                       .step = &PrepareManagerEachTick<ZozavuzuManager>,
                                       .buttonOrder = 90});

}  // namespace

}  // namespace cb
