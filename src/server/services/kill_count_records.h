// The records of the half-anniversary event's shared kill counter. Their members carry wire names
// of their own; counts are 64-bit.
#pragma once
#include <cstdint>
#include <string>

#include "engine/records/fields.h"

namespace cb {

struct GlobalKillCountEventFindResponse {
    bool active = false;
    std::string eventId;
    std::string eventStartDate;
    std::string eventExpiredTime;
    int64_t goalKillCount = 0;
    int64_t totalKillCount = 0;
    std::string rewardItemId;
    int32_t rewardItemCount = 0;
    std::string localizingTitle;
    std::string localizingContent;
    int64_t myKillCount = 0;
    bool myReceivedReward = false;
    // Every member but active is renamed for the wire by the JSON_NAMES list below, so
    // goalKillCount travels as goal_kill_count. A member added here needs an entry there too if
    // its wire key differs.
    FIELDS(active, eventId, eventStartDate, eventExpiredTime, goalKillCount, totalKillCount, rewardItemId,
           rewardItemCount, localizingTitle, localizingContent, myKillCount, myReceivedReward)
    JSON_NAMES(eventId = event_id, eventStartDate = event_start_date, eventExpiredTime = event_expired_time,
               goalKillCount = goal_kill_count, totalKillCount = total_kill_count,
               rewardItemId = reward_item_id, rewardItemCount = reward_item_count,
               localizingTitle = localizing_title, localizingContent = localizing_content,
               myKillCount = my_kill_count, myReceivedReward = my_received_reward)
};

struct GlobalKillCountEventAddKillCountRequest {
    // Narrower than the totals in the reply: a caller that holds a 64-bit count must keep it
    // within 2147483647 before storing it here.
    int32_t killCount = 0;
    FIELDS(killCount)
    JSON_NAMES(killCount = kill_count)
};

struct GlobalKillCountEventAddKillCountResponse {
    // Both counters use the same wire keys as in the find response.
    int64_t totalKillCount = 0;
    int64_t myKillCount = 0;
    FIELDS(totalKillCount, myKillCount)
    JSON_NAMES(totalKillCount = total_kill_count, myKillCount = my_kill_count)
};

struct GlobalKillCountEventClaimRewardResponse {
    // With an empty list no member of the reply is read, so this record cannot tell what the claim
    // granted.
    FIELDS()
};

// A notable card-flip win; the reward goes as its currency type's number.
struct GlobalKillCountDrawRecordRequest {
    int32_t level = 0;
    int32_t profileBorder = 0;
    int32_t profileIcon = 0;
    int32_t appliedPassType = 0;
    int32_t selectCount = 0;
    // A number here, while the find response carries its rewardItemId as text, so one cannot be
    // assigned to the other.
    int32_t rewardItemId = 0;
    int32_t rewardItemCount = 0;
};

}  // namespace cb
