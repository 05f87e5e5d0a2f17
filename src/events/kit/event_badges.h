// What the live events' badge sets share. A live event runs its checks itself, from its page, its
// button and its own changes, so its set stays out of the lobby's sweep unless it says otherwise;
// its nodes are added the first time a check runs, so the tree needs no configuration for an event
// that may never run. Adding ignores an id that exists, so a node that the tree defines already
// keeps its own label.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "ui/badges/feature_badges.h"

namespace cb {

enum class EEventType : int32_t;
enum class ECurrencyType : int32_t;
struct TimeEventData;

class EventBadges : public FeatureBadges {
public:
    using FeatureBadges::FeatureBadges;

    void CheckAtSweep() override {}

protected:
    static constexpr const char* kEvents = "Lobby.Event";

    // A node that an event adds: id, label and parent.
    struct Node {
        const char* id;
        const char* displayName;
        const char* parent;
    };
    void AddNodes(std::span<const Node> nodes);

    // What a ticket roulette's six badges say.
    struct RouletteBadges {
        bool missions = false;
        bool play = false;
        bool multiPlay = false;
        bool shop = false;
        bool pass = false;
        bool progress = false;
    };
    // A root under "Lobby.Event" with the six children of a ticket roulette.
    void AddTicketRouletteNodes(const std::string& rootId, const std::string& rootName);
    template <class Manager>
    static RouletteBadges ReadTicketRoulette(Manager& event, ECurrencyType currency);
    void SetTicketRoulette(const std::string& rootId, const RouletteBadges& badges);

    // Whether the event's tickets in the wallet pay one spin, and ten at once.
    struct Spins {
        bool one = false;
        bool ten = false;
    };
    static Spins AffordableSpins(ECurrencyType currency);
    // Whether the ticket shop gives a package away now. A due reset of the shop goes first; it may
    // run the same check again from inside.
    template <class Shop>
    static bool HasFreePackage(Shop* shop);

    // The event runs and the player may enter it.
    static bool IsRunning(EEventType type);
    // What the wallet holds of an event's tickets; none without a wallet.
    static int32_t Tickets(ECurrencyType currency);
};

template <class Manager>
EventBadges::RouletteBadges EventBadges::ReadTicketRoulette(Manager& event, ECurrencyType currency) {
    RouletteBadges badges;
    if (auto* quests = event.QuestService()) badges.missions = quests->CanClaimAnyQuest();
    const Spins spins = AffordableSpins(currency);
    badges.play = spins.one;
    badges.multiPlay = spins.ten;
    badges.shop = HasFreePackage(event.ShopService());
    if (auto* pass = event.PassService()) badges.pass = pass->HasClaimableReward();
    if (auto* roulette = event.RouletteService())
        badges.progress = !roulette->GetClaimableProgressIndices().empty();
    return badges;
}

template <class Shop>
bool EventBadges::HasFreePackage(Shop* shop) {
    if (!shop) return false;
    shop->EnsureDailyResetIfNeeded();
    return shop->HasFreePackageAvailable();
}

// The set of an event whose badges the lobby's sweep and the daily reset check too.
class SweptEventBadges : public EventBadges {
public:
    using EventBadges::EventBadges;

    void CheckAtSweep() override { CheckAll(); }
    void Wire(bool subscribe) override;

private:
    void OnDailyReset(const TimeEventData&) { CheckAll(); }
};

}  // namespace cb
