// What the event registers: the step that keeps it in its season on the lobby's button, which never
// shows it (its screen stands outside the event hub).
#include "core/managers/managers.h"
#include "events/revoruze_dazer/revoruze_dazer_manager.h"
#include "events/schedule/event_seasons.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr const char* kScreen = "RevoruzeDazerEventUI";

// A new season closes the event's screen, whatever the button shows.
void KeepSeason(EventSeasonHost& host, const EventScheduleRef& schedule, bool seasonChanged) {
    auto manager = Managers::Find<RevoruzeDazerManager>();
    if (!manager) return;
    if (seasonChanged) {
        auto ui = Managers::Find<UIManager>();
        if (const auto* screen = ScreenRegistry::FindByName(kScreen); screen && ui)
            ui->HideScreenAsync(screen->type, {}).Forget();
        host.ShowEventChangedToast(EEventType::RevoruzeDazer);
    }
    manager->PrepareForSeasonAsync(schedule->seasonNumber).Forget();
}

const EventSeasonRegistration kSeason({.type = EEventType::RevoruzeDazer, .step = &KeepSeason});

}  // namespace

}  // namespace cb
