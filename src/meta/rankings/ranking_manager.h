// The cached rankings and the player's daily likes on them. The server client hands it the likes
// that a login or a like reply reports.
#pragma once
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "core/managers/unbuilt.h"

namespace cb {

class RankingManager : public BaseManager {
public:
    // The gamer ids the player liked today.
    void SetUserInfo(std::vector<std::string> likedGamerIds) { UNBUILT("rankings"); }
    // Whether today's first-like reward was claimed.
    void SetClaimedDailyLikeReward(bool claimed) { UNBUILT("rankings"); }
    bool ClaimedDailyLikeReward() const {
        UNBUILT("rankings");
        return true;
    }
};

}  // namespace cb
