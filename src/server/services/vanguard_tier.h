// The duel mode's tier ladder: the tiers and one row of the balance table "VanguardTierData".
#pragma once
#include <cstdint>
#include <string>

#include "engine/records/fields.h"

namespace cb {

// The hundreds give the group and the rest counts upward inside it, while the division in the name
// counts down: Gold3 is 301 and Gold1 is 303. A larger number is therefore a higher tier.
enum class EVanguardTier : int32_t {
    None = 0,
    Bronze2 = 101,
    Bronze1 = 102,
    Silver2 = 201,
    Silver1 = 202,
    Gold3 = 301,
    Gold2 = 302,
    Gold1 = 303,
    Platinum3 = 401,
    Platinum2 = 402,
    Platinum1 = 403,
    Diamond4 = 501,
    Diamond3 = 502,
    Diamond2 = 503,
    Diamond1 = 504,
    // The one tier above None without a division in its name.
    Ultimate = 601,
};

struct VanguardTierDataData {
    int32_t index = 0;
    EVanguardTier tier = EVanguardTier::None;
    std::string tierGroup;
    int32_t division = 0;
    float tierHpCoefficient = 0;
    std::string tierNameKey;
    int32_t promoteThreshold = 0;
    int32_t winRewardScore = 0;
    int32_t losePenalty = 0;
    bool isAbsoluteRank = false;
    std::string iconKey;
    // Repeats the members in declaration order; a member added above needs its place here too.
    FIELDS(index, tier, tierGroup, division, tierHpCoefficient, tierNameKey, promoteThreshold, winRewardScore,
           losePenalty, isAbsoluteRank, iconKey)
};

}  // namespace cb
