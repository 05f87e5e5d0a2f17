/*
 * Keeps one season entry per event kind in a registry that registrations fill and the button reads
 * through `Of` and `ButtonOrder`.
 */
#include "events/schedule/event_seasons.h"

#include <algorithm>
#include <utility>

#include "events/schedule/by_event_kind.h"

namespace cb {

namespace {

using Registry = ByEventKind<EventSeason>;

}  // namespace

EventSeasonRegistration::EventSeasonRegistration(EventSeason season) { Registry::Add(std::move(season)); }

const EventSeason* EventSeasons::Of(EEventType type) { return Registry::Of(type); }

std::vector<EEventType> EventSeasons::ButtonOrder() {
    std::vector<std::pair<int32_t, EEventType>> ordered;
    for (const auto& [type, season] : Registry::All())
        if (season.buttonOrder) ordered.emplace_back(*season.buttonOrder, type);
    // Pairs compare by order first and by enum value on a tie, so orders 40 and 10 come out as 10,
    // 40.
    std::sort(ordered.begin(), ordered.end());
    std::vector<EEventType> types;
    types.reserve(ordered.size());
    for (const auto& [order, type] : ordered) types.push_back(type);
    return types;
}

}  // namespace cb
