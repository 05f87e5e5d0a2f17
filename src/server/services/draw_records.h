// The shared draw records of the live events: what an event posts about a notable win, and the
// list of such wins that every player sees.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/records/fields.h"
#include "server/server_response.h"

namespace cb {

// The fields every event's record has; the services copy them into the body key by key.
struct DrawRecordBase {
    int32_t level = 0;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    int32_t select_count = 0;
    std::optional<RewardItem> rewardItem;  // item_id names the currency type (its number, for the dozedove)
    int32_t season_number = 0;
};

// The roulettes also count the spins since their last jackpot.
struct RouletteRecordBase : DrawRecordBase {
    int32_t spins_since_last_jackpot = 0;
};

struct LuckyRollRecordRequest : RouletteRecordBase {};
struct LuckyCapsuleRecordRequest : RouletteRecordBase {};
struct LuckyMinionRecordRequest : RouletteRecordBase {};
struct BurgerPyramidRecordRequest : DrawRecordBase {};
struct EventDozedoveRewardData : DrawRecordBase {};

struct DrawRecordListItem {
    int32_t level = 0;
    std::string nick_name;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t applied_pass_type = 0;
    std::optional<RewardItem> rewardItem;
    int32_t select_count = 0;
    std::string createdAt;
    FIELDS(level, nick_name, profile_border, profile_icon, applied_pass_type, rewardItem, select_count,
           createdAt)
};

struct LuckyRollRecordListItem : DrawRecordListItem {};
struct LuckyMinionRecordListItem : DrawRecordListItem {};
struct BurgerPyramidRecordListItem : DrawRecordListItem {};
struct EventDozedoveRewardListItem : DrawRecordListItem {};

}  // namespace cb
