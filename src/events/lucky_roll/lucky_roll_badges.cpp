/*
 * Registers the badges for both editions and refreshes each under its own root. Each check adds
 * its nodes first, then writes their state, reading the shared manager with that edition's ticket
 * currency.
 */
#include "events/lucky_roll/lucky_roll_badges.h"

#include "core/managers/managers.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/schedule/event_type.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<LuckyRollBadges> kLuckyRollBadges("LuckyRoll");

}  // namespace

void LuckyRollBadges::CheckAll() {
    CheckLuckyRoll();
    CheckLuckyRoll2();
}

void LuckyRollBadges::CheckLuckyRoll() {
    AddTicketRouletteNodes("Lobby.Event.LuckyRoll", "럭키롤");
    auto event = Managers::Find<LuckyRollManager>();
    // Left at its defaults when the manager is missing or the edition is not running. It is
    // written all the same, so badges from an earlier check do not linger.
    RouletteBadges badges;
    if (event && IsRunning(EEventType::LuckyRoll))
        badges = ReadTicketRoulette(*event, ECurrencyType::LuckyRollCurrency);
    SetTicketRoulette("Lobby.Event.LuckyRoll", badges);
}

void LuckyRollBadges::CheckLuckyRoll2() {
    AddTicketRouletteNodes("Lobby.Event.LuckyRoll2", "럭키롤2");
    auto event = Managers::Find<LuckyRollManager>();
    RouletteBadges badges;
    if (event && IsRunning(EEventType::LuckyRoll2))
        badges = ReadTicketRoulette(*event, ECurrencyType::LuckyRoll2Currency);
    SetTicketRoulette("Lobby.Event.LuckyRoll2", badges);
}

}  // namespace cb
