// The seeded players who fill the boards from the first account on: they clear stages, run the
// horde dungeon every day of a season and show a public profile when a player opens one.
#pragma once
#include <cstdint>
#include <string>

namespace cb::local {

class LocalDatabase;

struct Rival {
    const char* gamerId;
    const char* nickName;
    int highestStage;  // 0: never cleared a normal stage (a horde player)
    int atk;
    int icon;
    int frame;
    int passType;  // the membership that colours the name
    int heroSkin;  // skin rows, 0 for the plain hero
    int weaponSkin;
    int hordeSkill;             // how far into a horde stage the player gets, 0 to 9
    bool sharesProfile = true;  // false: the public profile predates any clear and shows none
};

// Players to race against: a spread from just past the first stages to far ahead, and two who only
// play the horde dungeon.
inline constexpr Rival kRivals[] = {
    {"rival-01", "Vexa", 2030, 5400, 3, 2, 4, 1058, 2063, 9},
    {"rival-02", "Brannoc", 2024, 4100, 1, 1, 2, 1038, 2031, 8},
    {"rival-03", "Quillon", 2018, 3300, 5, 0, 1, 1013, 2008, 7},
    {"rival-04", "Mireth", 2012, 2500, 2, 3, 0, 1004, 2002, 5},
    {"rival-05", "Tobrin", 2008, 1900, 4, 0, 0, 0, 2001, 4},
    {"rival-06", "Saska", 2005, 1400, 0, 1, 0, 1001, 0, 3},
    {"rival-07", "Ordell", 2003, 900, 6, 0, 0, 0, 0, 2, false},
    {"rival-08", "Pim", 2001, 500, 0, 0, 0, 0, 0, 1},
    {"rival-h1", "Grubble", 0, 2100, 7, 2, 1, 1026, 2026, 6},
    {"rival-h2", "Nettle", 0, 1200, 8, 1, 0, 0, 0, 3},
};

// The public profile document ("rankingprofile") of a rival: stages, level, the equipped items with
// their enhancements and chips, and owned skins of several rarities and ranks. A rival without a
// cleared normal stage shows none of it.
std::string RivalProfile(const Rival& rival);

// Makes the rivals' accounts and profiles once; stage clears are the stage board's.
void SeedRivalAccounts(LocalDatabase& db, const std::string& now);

}  // namespace cb::local
