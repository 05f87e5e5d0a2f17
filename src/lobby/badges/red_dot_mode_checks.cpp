// The badges of the modes beside the stage ladder: the lucky, horde and punch king dungeons and the
// seasonal Ark. Each sets its fixed nodes on every run; a missing manager counts as nothing to do.
#include "core/managers/managers.h"
#include "lobby/badges/red_dot_manager.h"
#include "meta/quests/content_unlock_manager.h"
#include "modes/ark/ark_manager.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "player/currency/currency_manager.h"
#include "player/profile/player_data_manager.h"

namespace cb {

namespace {

// Entering the lucky dungeon takes an entrance and a stamina cost.
constexpr int32_t kLuckyEntranceCost = 1;
constexpr int32_t kLuckyStaminaCost = 10;
// The Ark's gold and gem draws open once this many stages are cleared (a stage number, not an
// id); key draws are open from the start.
constexpr int32_t kArkCurrencyDrawStages = 20;
constexpr int32_t kNormalDraw = 1;
constexpr int32_t kSpecialDraw = 2;
constexpr double kPatrolBadgeHours = 1.0;

// A mode's lobby not yet visited today, or challenges left.
template <class Dungeon>
bool HasDungeonChallenge(EContentType content) {
    if (!ContentUnlockManager::IsUnlockedNow(content)) return false;
    auto dungeon = Managers::Find<Dungeon>();
    return dungeon && (!dungeon->IsLobbyVisitedToday() || dungeon->CurrentChallenges() > 0);
}

// The Ark's three preconditions: the manager, its save record and a running season.
const ArkSaveDataType* ActiveArkSave(const ArkManager* ark) {
    if (!ark || !ark->IsArkScheduleActive()) return nullptr;
    return ark->SaveData();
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

// ---- Ark

bool RedDotManager::CanAffordArkUpgrade(const ArkManager& ark, bool premium) {
    const ECurrencyType currency = premium ? ECurrencyType::ArkGem : ECurrencyType::ArkGold;
    return ark.GetCurrency(currency) >= ark.GetUpgradeCost(premium);
}

bool RedDotManager::CanUpgradeArkStat(const ArkManager& ark) {
    return CanAffordArkUpgrade(ark, false) || CanAffordArkUpgrade(ark, true);
}

void RedDotManager::CheckArkUpgradeAvailability() {
    auto ark = Managers::Find<ArkManager>();
    const bool active = ActiveArkSave(ark.Get()) != nullptr;
    const bool normal = active && CanAffordArkUpgrade(*ark, false);
    const bool special = active && CanAffordArkUpgrade(*ark, true);
    SetRedDotActive("Lobby.Ark.AttackUpgrade", normal || special);
    SetRedDotActive("Lobby.Ark.NormalUpgrade", normal);
    SetRedDotActive("Lobby.Ark.SpecialUpgrade", special);
    if (active) CheckArkGachaAvailability();
}

void RedDotManager::CheckArkGachaAvailability() {
    auto ark = Managers::Find<ArkManager>();
    bool normalGold = false;
    bool normalKey = false;
    bool specialGem = false;
    bool specialKey = false;
    if (ActiveArkSave(ark.Get())) {
        const auto affords = [&](int32_t draw, ECurrencyType currency) {
            return ark->GetCurrency(currency) >= ark->GetGachaCost(draw, currency);
        };
        const bool currencyDrawsOpen = ark->GetLastClearStage() >= kArkCurrencyDrawStages;
        normalGold = currencyDrawsOpen && affords(kNormalDraw, ECurrencyType::ArkGold);
        normalKey = affords(kNormalDraw, ECurrencyType::ArkRareGachaKey);
        specialGem = currencyDrawsOpen && affords(kSpecialDraw, ECurrencyType::ArkGem);
        specialKey = affords(kSpecialDraw, ECurrencyType::ArkEpicGachaKey);
    }
    SetRedDotActive("Lobby.Ark.Shop.NormalGold", normalGold);
    SetRedDotActive("Lobby.Ark.Shop.NormalKey", normalKey);
    SetRedDotActive("Lobby.Ark.Shop.SpecialGem", specialGem);
    SetRedDotActive("Lobby.Ark.Shop.SpecialKey", specialKey);
}

void RedDotManager::CheckArkPatrolRewardAvailability() {
    auto ark = Managers::Find<ArkManager>();
    const ArkSaveDataType* save = ActiveArkSave(ark.Get());
    SetRedDotActive("Lobby.Ark.Patrol",
                    save && save->maxClearedStage >= 1 &&
                        ark->GetPatrolAccumulatedTime().TotalHours() >= kPatrolBadgeHours);
}

// An Ark reward not yet received, else a season whose lobby the player has not entered.
void RedDotManager::CheckArkLobbyEntryAvailability() {
    auto ark = Managers::Find<ArkManager>();
    bool on = false;
    if (ark) {
        auto profile = Managers::Find<PlayerDataManager>();
        on = (profile && profile->HasUnReceivedArkReward()) ||
             (ark->IsArkScheduleActive() && !ark->HasEnteredLobbyThisSeason());
    }
    SetRedDotActive("Lobby.Ark.Entry", on);
}

}  // namespace cb
