// What the event registers, for both editions: the page in the event hub (the first edition's
// exactly, since the second's page derives from it; both share one page, the one met first in the
// calendar keeping it), and the step that keeps the edition in its season on the lobby's button.
#include "events/lucky_roll/lucky_roll_badges.h"
#include "events/lucky_roll/lucky_roll_event_panel.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/schedule/event_pages.h"
#include "events/schedule/event_seasons.h"

namespace cb {

namespace {

const EventPageRegistration kFirstEdition(EventPage::Of<LuckyRollEventPanel>(EEventType::LuckyRoll,
                                                                             "LuckyRollEventPanel", true)
                                              .WithTab("LuckyRoll_title", 50)
                                              .PreparingManager<LuckyRollManager>()
                                              .CheckingBadges<&LuckyRollBadges::CheckLuckyRoll>());

const EventPageRegistration kSecondEdition(EventPage::Of<LuckyRoll2EventPanel>(EEventType::LuckyRoll2,
                                                                               "LuckyRoll2EventPanel")
                                               .WithTab("LuckyRoll2_title", 60)
                                               .PreparingManager<LuckyRollManager>()
                                               .CheckingBadges<&LuckyRollBadges::CheckLuckyRoll2>()
                                               .SharingPageWith(EEventType::LuckyRoll));

// Nothing at all while the manager runs the other edition.
void KeepSeason(EventSeasonHost& host, const EventScheduleRef& schedule, bool seasonChanged) {
    auto manager = Managers::Find<LuckyRollManager>();
    if (!manager) return;
    if (manager->IsEventActive() && manager->ActiveEventType() != schedule->eventType) return;
    if (seasonChanged) host.CloseForSeasonChange(schedule->eventType);
    manager->PrepareForSeasonAsync(schedule->seasonNumber, schedule->eventType).Forget();
}

const EventSeasonRegistration kFirstEditionSeason({.type = EEventType::LuckyRoll,
                                                   .step = &KeepSeason,
                                                   .buttonOrder = 20});
const EventSeasonRegistration kSecondEditionSeason({.type = EEventType::LuckyRoll2,
                                                    .step = &KeepSeason,
                                                    .buttonOrder = 30});

}  // namespace

}  // namespace cb
