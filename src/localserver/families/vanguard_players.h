// The players a duel season holds on the local server: the accounts' standings with their stored
// loadouts, and the seeded bots who fill every tier group, so that one person alone meets a
// ladder of opponents. Shared by the season's endpoints.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/json.h"
#include "localserver/families/vanguard_rules.h"

namespace cb::local {

class LocalDatabase;

// The unit types a duel loadout may field, in the order of their ban ids 1 to 11.
inline constexpr int kVanguardBanUnits[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12};
inline constexpr int kVanguardEmptySlot = 9999;
inline constexpr int kVanguardSlotCount = 9;
// The grades a loadout's chip may carry, as the client names its chip rarities.
inline constexpr std::string_view kVanguardChipGrades[] = {"rare", "epic", "legend", "mythic", "transcend"};

struct VanguardPlayer {
    std::string gamerId, nickname;
    bool bot = false;
    VanguardStanding standing;
    int profileIcon = 0, profileBorder = 0, atk = 0;
    engine::Json loadout;  // null while none is stored
};

// The season's ban id, 0 for none, after the control.
int VanguardBanId(LocalDatabase& db, const std::string& seasonId);
// Six unbanned ban ids that rotate with the season.
std::vector<int> VanguardWeeklyTurretIds(const std::string& seasonId, int banId);
// The seeded bots of a season.
std::vector<VanguardPlayer> VanguardBots(LocalDatabase& db, const VanguardLadder& ladder,
                                         const std::string& seasonId);
// Every account with a standing in the season, loadout or not.
std::vector<VanguardPlayer> VanguardAccounts(LocalDatabase& db, const std::string& seasonId);
// Accounts and bots, best first: tier, chaos, ladder score, then the gamer id.
std::vector<VanguardPlayer> VanguardRanking(LocalDatabase& db, const VanguardLadder& ladder,
                                            const std::string& seasonId);
// An opponent record of the wire ("clone_type" "LIVE" or "BOT"), its score the ladder score.
engine::Json VanguardOpponentJson(const VanguardLadder& ladder, const VanguardPlayer& player);

}  // namespace cb::local
