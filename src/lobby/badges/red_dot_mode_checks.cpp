// The badges of the dungeons beside the stage ladder: the lucky, horde and punch king dungeons. Each sets its
// fixed nodes on every run; a missing manager counts as nothing to do.
#include "core/managers/managers.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "player/currency/currency_manager.h"

namespace cb {

namespace {

// Entering the lucky dungeon takes an entrance and a stamina cost.
constexpr int32_t kLuckyEntranceCost = 1;
constexpr int32_t kLuckyStaminaCost = 10;

// A mode's lobby not yet visited today, or challenges left.
template <class Dungeon>
bool HasDungeonChallenge(EContentType content) {
    if (!ContentUnlockManager::IsUnlockedNow(content)) return false;
    auto dungeon = Managers::Find<Dungeon>();
    return dungeon && (!dungeon->IsLobbyVisitedToday() || dungeon->CurrentChallenges() > 0);
}

}  // namespace

// ---- Dungeons

void RedDotManager::CheckLuckyDungeonAvailability() {
    auto lucky = Managers::Find<LuckyDungeonManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    const bool grant = lucky && lucky->IsDailyGrantAvailable();
    const bool canPay = wallet &&
                        wallet->CanAfford(ECurrencyType::LuckyDungeonEntrance, kLuckyEntranceCost) &&
                        wallet->CanAfford(ECurrencyType::Stamina, kLuckyStaminaCost);
    SetRedDotActive("Lobby.Dungeon.Lucky", grant || canPay);
}

void RedDotManager::CheckHordeDungeonAvailability() {
    SetRedDotActive("Lobby.Dungeon.Horde",
                    HasDungeonChallenge<HordeDungeonManager>(EContentType::Dungeon_Horde));
}

void RedDotManager::CheckPunchKingDungeonAvailability() {
    SetRedDotActive("Lobby.Dungeon.PunchKing",
                    HasDungeonChallenge<PunchKingDungeonManager>(EContentType::Dungeon_PunchKing));
}

}  // namespace cb
