// The saved memberships: every owned membership with its period and last daily claim, the
// time-limited products ever held, and the Ark-mode ad removal. Times in the 64-bit binary form.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"

namespace cb {

struct ActiveMembershipSaveData {
    std::string productId;
    int64_t purchaseTime = 0;
    int64_t expirationTime = 0;
    bool isActive = true;
    bool isPermanent = false;
    int64_t lastDailyRewardClaimTime = 0;
    FIELDS(productId, purchaseTime, expirationTime, isActive, isPermanent, lastDailyRewardClaimTime)
};

struct MembershipSaveDataType {
    std::vector<ActiveMembershipSaveData> activeMemberships;
    std::vector<std::string> timeLimitedPurchaseHistory;
    int64_t arkAdRemovalExpirationTime = 0;
    FIELDS(activeMemberships, timeLimitedPurchaseHistory, arkAdRemovalExpirationTime)
};

}  // namespace cb
