// The rows and results of a ticket roulette, shared by every live event that has one: the slots
// of the wheel, the progress rewards by tickets used, and what one spin or claim reports.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/ordered_map.h"
#include "player/currency/currency_type.h"

namespace cb {

class Chip;
class Equipment;

// One slot of a wheel; `slotIndex` is its place on the wheel and the key of its skin choice.
struct RouletteSlotRow {
    int32_t index = 0;
    int32_t slotIndex = 0;
    ECurrencyType rewardType = ECurrencyType::None;
    bool isSkinBox = false;
    int32_t rewardBoxId = 0;  // the shop's selection box, for a skin-box slot
    std::string skinBoxName;  // a text key
    int32_t rewardAmount = 0;
    int32_t weight = 0;  // 0 is never drawn
    FIELDS(index, slotIndex, rewardType, isSkinBox, rewardBoxId, skinBoxName, rewardAmount, weight)
};

// A reward that unlocks once the season's used tickets reach `requiredTickets`.
struct RouletteProgressRow {
    int32_t index = 0;
    int32_t requiredTickets = 0;
    ECurrencyType rewardType = ECurrencyType::None;
    int32_t rewardAmount = 0;
    bool loop = false;
    FIELDS(index, requiredTickets, rewardType, rewardAmount, loop)
};

using RouletteObtained = engine::OrderedMap<ECurrencyType, int32_t>;
using RouletteChips = std::vector<std::shared_ptr<Chip>>;
using RouletteEquipment = std::vector<std::shared_ptr<Equipment>>;
// The player's skin choice of each skin-box slot, by `slotIndex`.
using RouletteSkinChoices = std::map<int32_t, ECurrencyType>;

struct RouletteSpinResult {
    bool Success = false;
    std::string ErrorMessage;
    int32_t SlotIndex = 0;
    ECurrencyType RewardType = ECurrencyType::None;
    int32_t RewardAmount = 0;
    int32_t TotalTicketUsed = 0;
    bool IsJackpot = false;
    int32_t SpinsSinceLastJackpot = 0;  // on a jackpot, the tickets since the one before, this one in
    bool IsSkinBox = false;
    int32_t RewardBoxId = 0;
    std::string SkinBoxName;
    RouletteObtained ObtainedRewards;
    RouletteChips GeneratedChips;
    RouletteEquipment GeneratedEquipments;

    static RouletteSpinResult Failed(std::string message) {
        RouletteSpinResult result;
        result.ErrorMessage = std::move(message);
        return result;
    }
};

// What a spin really granted, or its slot's reward when it names none, added into `into`.
inline void AddSpinRewards(RouletteObtained& into, const RouletteSpinResult& result) {
    if (result.ObtainedRewards.empty()) {
        into[result.RewardType] += result.RewardAmount;
        return;
    }
    for (const auto& [type, amount] : result.ObtainedRewards) into[type] += amount;
}

struct RouletteProgressRewardInfo {
    int32_t Index = 0;
    int32_t RequiredTickets = 0;
    bool IsClaimed = false;
    ECurrencyType RewardType = ECurrencyType::None;
    int32_t RewardAmount = 0;
    bool IsLoop = false;
};

struct RouletteProgressClaim {
    bool success = false;
    RouletteObtained obtained;
    RouletteChips chips;
    RouletteEquipment equipment;
};

struct RouletteProgressClaimAll {
    std::vector<int32_t> claimed;
    RouletteObtained obtained;
    RouletteChips chips;
    RouletteEquipment equipment;
};

}  // namespace cb
