// Players written into a local server's store through its own endpoints' handlers, as their
// requests would write them: accounts that each cleared a few stages and liked a few others.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/values/date_time.h"

namespace cb::local {
class LocalDatabase;
}

namespace driver {

struct SeededPlayer {
    std::string gamerId;
    std::string token;
};

// `count` accounts (signed up as guests named `prefix` and a number), each with three clears of
// sixty stages, so that stages and attacks tie, and three likes of others; written in
// transactions of 500 accounts, as an import would. Throws where a handler refuses.
std::vector<SeededPlayer> SeedPlayers(cb::local::LocalDatabase& db, int count, std::string_view prefix);

// Each player's row on the week's mode boards at the server's moment `now`: a punch king run, a
// floor of each race of the tower and a horde run, each score its own, in one transaction.
void SeedModeBoards(cb::local::LocalDatabase& db, const std::vector<SeededPlayer>& players,
                    engine::DateTime now);

}  // namespace driver
