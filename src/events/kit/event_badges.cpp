/*
 * Adds live events' badge nodes to the tree and switches them on or off from what an event
 * reports. A roulette's id segments are spelled once where its nodes are added and again where its
 * badges are set, so both lists must change together. The wallet and the schedule are looked up at
 * each call, and a missing one reads as no tickets or not running.
 */
#include "events/kit/event_badges.h"

#include <utility>

#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "events/schedule/event_schedule_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

void EventBadges::AddNodes(std::span<const Node> nodes) {
    for (const Node& node : nodes) Tree().AddNode(node.id, node.displayName, node.parent);
}

void EventBadges::AddTicketRouletteNodes(const std::string& rootId, const std::string& rootName) {
    // The children in the order they are added: id segment and label suffix.
    constexpr std::pair<const char*, const char*> kChildren[] = {
        {"Missions", "미션"}, {"Play", "플레이"},   {"Shop", "상점"},
        {"Pass", "패스"},     {"Progress", "진행"}, {"MultiPlay", "10회"},
    };
    Tree().AddNode(rootId, rootName, kEvents);
    // A root "Lobby.Event.X" gets "Lobby.Event.X.Play", labelled with the root's name, a space and
    // the suffix.
    for (auto [segment, suffix] : kChildren)
        Tree().AddNode(rootId + "." + segment, rootName + " " + suffix, rootId);
}

void EventBadges::SetTicketRoulette(const std::string& rootId, const RouletteBadges& badges) {
    SetActive(rootId + ".Missions", badges.missions);
    SetActive(rootId + ".Play", badges.play);
    SetActive(rootId + ".MultiPlay", badges.multiPlay);
    SetActive(rootId + ".Shop", badges.shop);
    SetActive(rootId + ".Pass", badges.pass);
    SetActive(rootId + ".Progress", badges.progress);
}

bool EventBadges::IsRunning(EEventType type) {
    auto schedule = Managers::Find<EventScheduleManager>();
    return schedule && schedule->GetActiveUnlockedEventByType(type);
}

int32_t EventBadges::Tickets(ECurrencyType currency) {
    auto wallet = Managers::Find<CurrencyManager>();
    return wallet ? wallet->GetCurrency(currency) : 0;
}

EventBadges::Spins EventBadges::AffordableSpins(ECurrencyType currency) {
    constexpr int32_t kTenSpins = 10;
    const int32_t tickets = Tickets(currency);
    // Nine tickets light only the single spin; ten light both.
    return {.one = tickets >= 1, .ten = tickets >= kTenSpins};
}

void SweptEventBadges::Wire(bool subscribe) {
    // A new day can change what the checks find without any change in the event itself.
    WireEvent<TimeEventData>(subscribe, GameEventType::DailyReset, this, &SweptEventBadges::OnDailyReset);
}

}  // namespace cb
