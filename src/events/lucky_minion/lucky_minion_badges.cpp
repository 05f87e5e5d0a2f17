/*
 * Registers the LuckyMinion badges and recomputes them as a whole: the nodes are added first, then
 * one RouletteBadges value is written to them.
 */
#include "events/lucky_minion/lucky_minion_badges.h"

#include "core/managers/managers.h"
#include "events/lucky_minion/lucky_minion_manager.h"
#include "events/schedule/event_type.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<LuckyMinionBadges> kLuckyMinionBadges("LuckyMinion");

}  // namespace

void LuckyMinionBadges::CheckAll() {
    AddTicketRouletteNodes("Lobby.Event.LuckyMinion", "럭키미니언");
    auto event = Managers::Find<LuckyMinionManager>();
    // Stays at its defaults when the manager is absent or the event is not running.
    RouletteBadges badges;
    if (event && IsRunning(EEventType::LuckyMinion)) {
        const bool guaranteed = event->CanClaimGuaranteedReward();
        badges = ReadTicketRoulette(*event, ECurrencyType::LuckyMinionCurrency);
        // Merged after the read, because the read replaces the whole value.
        badges.progress = guaranteed || badges.progress;
    }
    SetTicketRoulette("Lobby.Event.LuckyMinion", badges);
}

}  // namespace cb
