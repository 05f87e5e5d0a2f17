// The account records of the login replies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "server/server_response.h"

namespace cb {

// A login splits this up: gamerId and access_token go to the stored login, the name and its change
// count to the player data, and the liked ids to the rankings.
struct UserInfo {
    std::string gamerId;
    std::string countryCode;
    std::string last_login_date;
    std::string access_token;
    std::string createdAt;
    std::string nick_name;
    int32_t nick_name_change_count = 0;
    bool claimed_daily_like_reward = false;
    std::vector<std::string> daily_ranking_like_gamer_id;
    bool hasUnReceivedArkReward = false;
    bool is_returned_user = false;
    std::string returning_expired_date;
    FIELDS(gamerId, countryCode, last_login_date, access_token, createdAt, nick_name, nick_name_change_count,
           claimed_daily_like_reward, daily_ranking_like_gamer_id, hasUnReceivedArkReward, is_returned_user,
           returning_expired_date)
};

struct LinkAccountData {
    std::string _id;
    std::string platform_user_id;
    std::string platform_user_email;
    std::string platform_type;
    std::string gamerId;
    bool active = false;
    std::string reg_date;
    std::string last_login_date;
    std::string createdAt;
    std::string updatedAt;
    int32_t __v = 0;
    FIELDS(_id, platform_user_id, platform_user_email, platform_type, gamerId, active, reg_date,
           last_login_date, createdAt, updatedAt, __v)
};

// userData can be absent while the rest is present. The login then stores no token or profile but
// still caches linked accounts and announces unread mail. The maintenance times are text and reach
// the popup as received.
struct UserData {
    std::optional<UserInfo> userData;
    std::vector<LinkAccountData> linkAccountData;
    bool isNewAccount = false;
    bool hasUnreadMail = false;
    bool maintenance = false;
    std::string maintenance_endTime;
    std::string maintenance_startTime;
    FIELDS(userData, linkAccountData, isNewAccount, hasUnreadMail, maintenance, maintenance_endTime,
           maintenance_startTime)
};

// Linking caches linkAccountData when it is not empty; changedItems and access_token are left to
// whoever receives the reply.
struct LinkAccountResponseData {
    std::vector<LinkAccountData> linkAccountData;
    std::vector<RewardItem> changedItems;
    std::string access_token;
    FIELDS(linkAccountData, changedItems, access_token)
};

// Test hasData first: level, gold, gem and stage default to 0, so a zero alone does not tell a new
// account from none.
struct PlatformAccountData {
    bool hasData = false;
    int32_t userLevel = 0;
    std::string lastSavedTime;
    int32_t gold = 0;
    int32_t gem = 0;
    int32_t lastStage = 0;
    FIELDS(hasData, userLevel, lastSavedTime, gold, gem, lastStage)
};

}  // namespace cb
