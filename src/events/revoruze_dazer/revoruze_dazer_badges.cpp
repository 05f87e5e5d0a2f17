/*
 * Lights the lobby's claim badge while the manager exists, its event is active and it reports a
 * claim; a static object registers the checker.
 */
#include "events/revoruze_dazer/revoruze_dazer_badges.h"

#include "core/managers/managers.h"
#include "events/revoruze_dazer/revoruze_dazer_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<RevoruzeDazerBadges> kRevoruzeDazerBadges("RevoruzeDazer");

}  // namespace

void RevoruzeDazerBadges::CheckAll() {
    auto event = Managers::Find<RevoruzeDazerManager>();
    SetActive("Lobby.Event.RevoruzeDazer.Claim", event && event->IsEventActive() && event->CanClaim());
}

}  // namespace cb
