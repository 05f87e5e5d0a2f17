// The page of the event in the event hub; the first edition exactly, since the second's page
// derives from it, and both editions share one page, the one met first in the calendar keeping it.
#include "events/lucky_roll/lucky_roll_event_panel.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/schedule/event_pages.h"
#include "lobby/badges/red_dot_manager.h"

namespace cb {

namespace {

const EventPageRegistration kFirstEdition(EventPage::Of<LuckyRollEventPanel>(EEventType::LuckyRoll,
                                                                             "LuckyRollEventPanel", true)
                                              .PreparingManager<LuckyRollManager>()
                                              .CheckingBadges<&RedDotManager::CheckLuckyRollAvailability>());

const EventPageRegistration kSecondEdition(EventPage::Of<LuckyRoll2EventPanel>(EEventType::LuckyRoll2,
                                                                               "LuckyRoll2EventPanel")
                                               .PreparingManager<LuckyRollManager>()
                                               .CheckingBadges<&RedDotManager::CheckLuckyRoll2Availability>()
                                               .SharingPageWith(EEventType::LuckyRoll));

}  // namespace

}  // namespace cb
