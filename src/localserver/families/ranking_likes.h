// The likes that a player gave on the rankings today, which the login reply carries too.
#pragma once
#include <cstdint>
#include <string>

#include "engine/records/json.h"
#include "engine/values/date_time.h"

namespace cb::local {

class LocalDatabase;

class RankingLikes {
public:
    // The server's day (UTC) as "YYYY-MM-DD".
    static std::string Day(engine::DateTime now);
    // The gamer ids liked on `day`, in the order given.
    static engine::Json LikedOn(LocalDatabase& db, const std::string& gamerId, const std::string& day);
    // Every like a player has received.
    static int64_t ReceivedBy(LocalDatabase& db, const std::string& gamerId);
};

}  // namespace cb::local
