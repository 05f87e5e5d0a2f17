// What the lobby's live-event button does each second for one running event that the player has
// unlocked: the step that keeps the event in its current season, the event's place among those the
// button may show, and what ends when the event stops running. Each event registers its own from
// its folder, so the button names no event:
//
//     const EventSeasonRegistration kSeason({.type = EEventType::LuckyCapsule,
//                                            .step = &PrepareManagerEachTick<LuckyCapsuleManager>,
//                                            .buttonOrder = 40});
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/managers/managers.h"
#include "events/schedule/event_schedule_rows.h"

namespace cb {

// What a season step may ask of the button.
class EventSeasonHost {
public:
    // A season change of an event in the hub: the hub closes and the button is set up again.
    virtual void CloseForSeasonChange(EEventType type) = 0;
    virtual void CloseEventHub() = 0;
    // Says that the event on screen has changed, while another event screen is still open.
    virtual void ShowEventChangedToast(EEventType type) = 0;

protected:
    ~EventSeasonHost() = default;
};

struct EventSeason {
    // `seasonChanged`: the event stayed running from the last tick into another season.
    using Step = void (*)(EventSeasonHost& host, const EventScheduleRef& schedule, bool seasonChanged);

    EEventType type{};
    Step step = nullptr;
    // The button shows the running, unlocked event of the lowest order; an event without one
    // never stands on the button.
    std::optional<int32_t> buttonOrder;
    // The event stopped running after a tick in which it ran.
    void (*end)() = nullptr;
};

class EventSeasonRegistration {
public:
    explicit EventSeasonRegistration(EventSeason season);
};

// The step of an event whose manager keeps itself in its season: at a new season the hub closes,
// and on every tick the manager's `PrepareForSeasonAsync` (by season, and kind where it takes one)
// runs; nothing while the manager is missing.
template <class Manager>
void PrepareManagerEachTick(EventSeasonHost& host, const EventScheduleRef& schedule, bool seasonChanged) {
    auto manager = Managers::Find<Manager>();
    if (!manager) return;
    if (seasonChanged) host.CloseForSeasonChange(schedule->eventType);
    if constexpr (requires { manager->PrepareForSeasonAsync(schedule->seasonNumber, schedule->eventType); })
        manager->PrepareForSeasonAsync(schedule->seasonNumber, schedule->eventType).Forget();
    else
        manager->PrepareForSeasonAsync(schedule->seasonNumber).Forget();
}

namespace EventSeasons {
// The registered season step of the kind, or null.
const EventSeason* Of(EEventType type);
// The kinds that the button may show, in the button's order.
std::vector<EEventType> ButtonOrder();
}  // namespace EventSeasons

}  // namespace cb
