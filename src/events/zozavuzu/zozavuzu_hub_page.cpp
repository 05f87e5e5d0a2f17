// The event's page in the event hub, the step that brings its manager into the season, and its badges.
#include "events/schedule/event_pages.h"
#include "events/zozavuzu/zozavuzu_event_panel.h"
#include "events/zozavuzu/zozavuzu_manager.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<ZozavuzuEventPanel>(EEventType::Zozavuzu,
                                                                    "ZozavuzuEventPanel")
                                      .PreparingManager<ZozavuzuManager>()
                                      .CheckingBadges<&RedDotManager::CheckZozavuzuAvailability>());

}  // namespace

}  // namespace cb
