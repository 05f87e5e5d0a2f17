// What the login hands to the rankings: the players liked on the current server day and whether
// today's like reward is claimed. The rankings' manager implements it; look it up with
// `Managers::FindAs<RankingLikes>()`.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace cb {

class RankingLikes {
public:
    virtual void SetUserInfo(std::optional<std::vector<std::string>> userDataDailyRankingLikeGamerID) = 0;
    virtual void SetClaimedDailyLikeReward(bool claimed) = 0;

protected:
    ~RankingLikes() = default;
};

}  // namespace cb
