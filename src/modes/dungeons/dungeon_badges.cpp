/*
 * Sets one badge for each of three dungeons. Full sweeps, wallet changes and the challenge-changed
 * event all come in through CheckDungeonChallengeAvailability, which asks the dungeon gate first
 * and then runs the three checks. Each check works out its condition afresh and writes on or off,
 * so a badge also goes out once its reason is gone.
 */
#include "modes/dungeons/dungeon_badges.h"

#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

const FeatureBadgesRegistration<DungeonBadges> kDungeonBadges("Dungeons");

constexpr const char* kDungeons = "Lobby.Dungeon";
constexpr const char* kLucky = "Lobby.Dungeon.Lucky";
constexpr const char* kHorde = "Lobby.Dungeon.Horde";
constexpr const char* kPunchKing = "Lobby.Dungeon.PunchKing";

// Entering the lucky dungeon takes an entrance and a stamina cost.
constexpr int32_t kLuckyEntranceCost = 1;
constexpr int32_t kLuckyStaminaCost = 10;

// A mode's lobby not yet visited today, or challenges left.
template <class Dungeon>
bool HasDungeonChallenge(EContentType content) {
    // Each mode has its own lock beside the common gate. Once unlocked, a lobby not visited today
    // lights the badge even with 0 challenges left; after the visit, 0 turns it off.
    if (!ContentUnlockManager::IsUnlockedNow(content)) return false;
    auto dungeon = Managers::Find<Dungeon>();
    return dungeon && (!dungeon->IsLobbyVisitedToday() || dungeon->CurrentChallenges() > 0);
}

}  // namespace

void DungeonBadges::CheckDungeonChallengeAvailability() {
    if (ContentUnlockManager::IsUnlockedNow(EContentType::Feature_Dungeon)) {
        CheckLuckyDungeonAvailability();
        CheckHordeDungeonAvailability();
        CheckPunchKingDungeonAvailability();
        return;
    }
    // The checks are skipped while the gate is locked, so badges lit earlier must be put out here.
    for (const char* id : {kLucky, kHorde, kPunchKing}) SetActive(id, false);
}

// Either of the lucky dungeon's costs changes whether a start can be paid: a change of stamina
// alone left its badge as it was until the next sweep.
void DungeonBadges::CheckAfterWalletChange(const WalletChanges& changed) {
    // Only the lucky dungeon looks at the wallet, but the full check is run so that the gate is
    // asked too.
    if (changed.Has(ECurrencyType::LuckyDungeonEntrance) || changed.Has(ECurrencyType::Stamina))
        CheckDungeonChallengeAvailability();
}

void DungeonBadges::Wire(bool subscribe) {
    WireEvent(subscribe, GameEventType::DungeonChallengeAvailable, this,
              &DungeonBadges::OnDungeonChallengeAvailable);
    WireEvent(subscribe, GameEventType::DungeonChallengeChanged, this,
              &DungeonBadges::OnDungeonChallengeChanged);
}

// Lights the parent node itself, without asking the gate or the three checks.
void DungeonBadges::OnDungeonChallengeAvailable() { SetActive(kDungeons, true); }

void DungeonBadges::CheckLuckyDungeonAvailability() {
    auto lucky = Managers::Find<LuckyDungeonManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    const bool grant = lucky && lucky->IsDailyGrantAvailable();
    // Both costs must be covered: 1 entrance with 9 stamina is not enough, 1 with 10 is. An
    // available daily grant lights the badge whatever the wallet holds.
    const bool canPay = wallet &&
                        wallet->CanAfford(ECurrencyType::LuckyDungeonEntrance, kLuckyEntranceCost) &&
                        wallet->CanAfford(ECurrencyType::Stamina, kLuckyStaminaCost);
    SetActive(kLucky, grant || canPay);
}

void DungeonBadges::CheckHordeDungeonAvailability() {
    SetActive(kHorde, HasDungeonChallenge<HordeDungeonManager>(EContentType::Dungeon_Horde));
}

void DungeonBadges::CheckPunchKingDungeonAvailability() {
    SetActive(kPunchKing, HasDungeonChallenge<PunchKingDungeonManager>(EContentType::Dungeon_PunchKing));
}

}  // namespace cb
