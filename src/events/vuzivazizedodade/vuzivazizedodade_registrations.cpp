// What the event registers: its page in the event hub and its badges, and the steps that keep its
// quests in the season on the lobby's button and suspend them when it stops running.
#include "core/managers/managers.h"
#include "events/schedule/event_pages.h"
#include "events/schedule/event_seasons.h"
#include "events/vuzivazizedodade/vuzivazizedodade_badges.h"
#include "events/vuzivazizedodade/vuzivazizedodade_event_panel.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"

namespace cb {

namespace {

const EventPageRegistration kPage(EventPage::Of<VuzivazizEdodadeEventPanel>(EEventType::VuzivazizEdodade,
                                                                            "VuzivazizEdodadeEventPanel")
                                      .WithTab("wr_title", 90)
                                      .CheckingBadges<&VuzivazizEdodadeBadges::CheckAll>());

void KeepSeason(EventSeasonHost& host, const EventScheduleRef& schedule, bool seasonChanged) {
    auto manager = Managers::Find<VuzivazizEdodadeManager>();
    if (!manager) return;
    if (seasonChanged) host.CloseForSeasonChange(EEventType::VuzivazizEdodade);
    manager->PrepareQuestsForSeason(schedule->seasonNumber);
}

void EndSeason() {
    if (auto manager = Managers::Find<VuzivazizEdodadeManager>()) manager->SuspendQuestsForSeasonEnd();
}

const EventSeasonRegistration kSeason(
    {.type = EEventType::VuzivazizEdodade, .step = &KeepSeason, .buttonOrder = 70, .end = &EndSeason});

}  // namespace

}  // namespace cb
