// The records of the leaderboards (stage, horde dungeon; the Ark's are the Ark mode's), of a like,
// and of another player's public profile snapshot, stored under the save key "rankingprofile".
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "server/services/account_records.h"
#include "server/services/horde_records.h"
#include "server/services/stage_records.h"

namespace cb {

// One row of a leaderboard. There is no JSON_NAMES list here, so the names given to FIELDS are the
// C++ names, camel case gamerId beside snake_case ones; renaming a member is therefore not a
// purely local change.
struct RankingItem {
    std::string gamerId;
    std::string nick_name;
    int32_t profile_border = 0;
    int32_t profile_icon = 0;
    int32_t stage_id = 0;
    int32_t atk = 0;
    int32_t applied_pass_type = 0;
    std::vector<UnitInfo> units_info;
    int32_t equip_weapon = 0;
    int32_t equip_body = 0;
    int32_t rank = 0;
    int32_t like = 0;
    int32_t ranking_group = 0;
    int32_t user_level = 0;
    FIELDS(gamerId, nick_name, profile_border, profile_icon, stage_id, atk, applied_pass_type, units_info,
           equip_weapon, equip_body, rank, like, ranking_group, user_level)
};

struct RankingResponse {
    std::vector<RankingItem> rankingData;
    std::optional<RankingItem> myRankingInfo;  // absent when the player has no row
    // Optional, so a missing rank stays distinct from a rank of 0.
    std::optional<int32_t> myRanking;
    FIELDS(rankingData, myRankingInfo, myRanking)
};

struct RankingLikeResponse {
    std::optional<UserInfo> userDataObject;  // the liking player's record, with today's likes
    bool claimedBonusReward = false;         // this like earned the day's first-like bonus
    FIELDS(userDataObject, claimedBonusReward)
};

// Both lists are optional, which keeps an absent list apart from an empty one: test for presence
// before reading, and do not treat absence as "no rows".
struct HordeRankingResponse {
    std::optional<std::vector<HordeRankingItem>> rankingData;  // absent: the cached rows stay
    std::optional<std::vector<HordeDailyScore>> myScore;
    // A plain integer, unlike RankingResponse::myRanking, so 0 also stands for a rank that was
    // never filled in.
    int32_t myRanking = 0;
    FIELDS(rankingData, myScore, myRanking)
};

struct RankingEquipmentPayload {
    std::string equipmentId;
    int32_t rarity = 0;
    int32_t equipmentType = 0;  // an EquipmentType value
    int32_t tier = 0;
    float attackPower = 0;
    int32_t bonusType = 0;
    float bonusValue = 0;
    int32_t secondaryBonusType = 0;
    float secondaryBonusValue = 0;
    FIELDS(equipmentId, rarity, equipmentType, tier, attackPower, bonusType, bonusValue, secondaryBonusType,
           secondaryBonusValue)
};

// The type sits outside the optional, so a slot with nothing equipped can still say which slot it
// is.
struct RankingEquippedEquipmentPayload {
    int32_t equipmentType = 0;
    std::optional<RankingEquipmentPayload> equipment;
    FIELDS(equipmentType, equipment)
};

struct RankingChipPayload {
    std::string chipId;
    int32_t chipEffectDataId = 0;
    int32_t rarity = 0;
    FIELDS(chipId, chipEffectDataId, rarity)
};

// A chip position is the pair of equipmentType and slotIndex; slotIndex alone does not identify
// it. As with equipment, the position remains known when chip is absent.
struct RankingEquippedChipPayload {
    int32_t equipmentType = 0;
    int32_t slotIndex = 0;
    std::optional<RankingChipPayload> chip;
    FIELDS(equipmentType, slotIndex, chip)
};

struct RankingEquipmentEnhancementPayload {
    int32_t equipmentType = 0;
    int32_t enhancementLevel = 0;
    FIELDS(equipmentType, enhancementLevel)
};

// The id and rank of one owned skin. Hero and weapon lists use this type directly, while the unit
// and bunker types inherit it, so a field added here reaches all four detailed lists.
struct RankingOwnedSkinPayload {
    int32_t skinId = 0;
    int32_t rank = 0;
    FIELDS(skinId, rank)
};

// These two add no members and take their FIELDS from the base. They are still distinct types: a
// vector of one does not convert to a vector of the other or of the base.
struct RankingOwnedUnitSkinPayload : RankingOwnedSkinPayload {};
struct RankingOwnedBunkerSkinPayload : RankingOwnedSkinPayload {};

// The profile document that RankingService::GetRankingProfileSnapshotAsync fetches and unwraps.
// Equipment, chips and enhancement levels are separate lists linked only by their equipmentType
// values.
struct RankingProfileSnapshotData {
    int32_t highest_normal_stage_id = 0;
    int32_t highest_elite_stage_id = 0;
    int32_t atk = 0;
    int32_t equipped_weapon_skin_id = 0;
    int32_t equipped_hero_skin_id = 0;
    std::vector<RankingEquippedEquipmentPayload> equipped_equipments;
    std::vector<RankingEquippedChipPayload> equipped_chips;
    std::vector<RankingEquipmentEnhancementPayload> equipment_enhancements;  // one per slot type, in order
    // Each kind of skin is held twice, as bare ids here and as ids with ranks in the matching
    // _detailed list. The record does not keep the two in step; that falls to the code that fills
    // it.
    std::vector<int32_t> owned_hero_skins;
    std::vector<int32_t> owned_weapon_skins;
    std::vector<int32_t> owned_unit_skins;
    std::vector<int32_t> owned_bunker_skins;
    std::vector<RankingOwnedSkinPayload> owned_hero_skins_detailed;
    std::vector<RankingOwnedSkinPayload> owned_weapon_skins_detailed;
    std::vector<RankingOwnedUnitSkinPayload> owned_unit_skins_detailed;
    std::vector<RankingOwnedBunkerSkinPayload> owned_bunker_skins_detailed;
    int32_t level = 0;
    int32_t exp = 0;
    FIELDS(highest_normal_stage_id, highest_elite_stage_id, atk, equipped_weapon_skin_id,
           equipped_hero_skin_id, equipped_equipments, equipped_chips, equipment_enhancements,
           owned_hero_skins, owned_weapon_skins, owned_unit_skins, owned_bunker_skins,
           owned_hero_skins_detailed, owned_weapon_skins_detailed, owned_unit_skins_detailed,
           owned_bunker_skins_detailed, level, exp)
};

// Another player's stored document, as "/gameData/getOtherGamerData" wraps it.
template <typename T>
struct OtherGamerDataWrapper {
    // Optional, so a wrapper that arrived without a document can be told from one holding a
    // document of default values.
    std::optional<T> data;
    FIELDS(data)
};

using RankingProfileSnapshotWrapper = OtherGamerDataWrapper<RankingProfileSnapshotData>;

}  // namespace cb
