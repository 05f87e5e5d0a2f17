/*
 * Turns the player's tickets, the shop and the claimable rewards into the on and off states of
 * four lobby badges. CheckAll reads the state afresh on each call and writes all four nodes, so
 * nothing is remembered between calls.
 */
#include "events/lucky_capsule/lucky_capsule_badges.h"

#include "core/managers/managers.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/schedule/event_type.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<LuckyCapsuleBadges> kLuckyCapsuleBadges("LuckyCapsule");

// The guarantee is asked first because it needs no roulette service. Without the service the track
// counts as having nothing to claim.
bool AnyProgressRewardClaimable(LuckyCapsuleManager& capsule) {
    if (capsule.CanClaimGuaranteedReward()) return true;
    LuckyCapsuleRouletteService* roulette = capsule.RouletteService();
    if (!roulette) return false;
    for (const LuckyCapsuleProgressRewardDataSO& row : roulette->GetAllProgressRewardData())
        if (roulette->CanClaimProgressReward(row.index)) return true;
    return false;
}

}  // namespace

void LuckyCapsuleBadges::CheckAll() {
    auto capsule = Managers::Find<LuckyCapsuleManager>();
    // These defaults are also the answer for a missing manager or an event that is not running:
    // the writes below then switch the badges off.
    bool play = false;
    bool multiPlay = false;
    bool shop = false;
    bool progress = false;
    if (capsule && IsRunning(EEventType::LuckyCapsule)) {
        const Spins spins = AffordableSpins(ECurrencyType::LuckyCapsuleCurrency);
        play = spins.one;
        multiPlay = spins.ten;
        shop = HasFreePackage(capsule->ShopService());
        progress = AnyProgressRewardClaimable(*capsule);
    }
    SetActive("Lobby.Event.LuckyCapsule.Play", play);
    SetActive("Lobby.Event.LuckyCapsule.MultiPlay", multiPlay);
    SetActive("Lobby.Event.LuckyCapsule.Shop", shop);
    SetActive("Lobby.Event.LuckyCapsule.Progress", progress);
}

}  // namespace cb
