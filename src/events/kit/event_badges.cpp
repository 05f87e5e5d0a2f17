#include "events/kit/event_badges.h"

#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

void EventBadges::AddNodes(std::span<const Node> nodes) {
    for (const Node& node : nodes) Tree().AddNode(node.id, node.displayName, node.parent);
}

bool EventBadges::IsRunning(EEventType type) {
    auto schedule = Managers::Find<EventScheduleManager>();
    return schedule && schedule->GetActiveUnlockedEventByType(type);
}

int32_t EventBadges::Tickets(ECurrencyType currency) {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet ? wallet->GetCurrency(currency) : 0;
}

void SweptEventBadges::Wire(bool subscribe) {
    WireEvent<TimeEventData>(subscribe, GameEventType::DailyReset, this, &SweptEventBadges::OnDailyReset);
}

}  // namespace cb
