// The free-reward table: what each free reward gives and how often it may be claimed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"
#include "player/save/progress_records.h"

namespace cb {

CB_ENUM(EFreeRewardRule, int32_t, DailyReset = 0, PermanentOneTime = 1)

// The text ids under which older records and callers name the rewards.
struct EFreeRewardIdExtensions {
    // Ignoring case; empty or unknown text is None.
    static EFreeRewardId Parse(std::string_view text);
    // Empty for the ids without one.
    static std::string ToStringId(EFreeRewardId id);
};

struct FreeRewardGrant {
    ECurrencyType currencyType = ECurrencyType::Gem;
    int32_t amount = 0;
    FIELDS(currencyType, amount)
};

struct FreeRewardDefinition {
    EFreeRewardId rewardId = EFreeRewardId::None;
    std::string legacyId;
    std::string displayName;
    EFreeRewardRule rule = EFreeRewardRule::PermanentOneTime;
    std::vector<FreeRewardGrant> grants;
    std::string icon;  // a sprite path
    // Definitions written before the ids existed carry the legacy id under this name.
    std::string id;
    FIELDS(rewardId, legacyId, displayName, rule, grants, icon, id)

    const std::string& LegacyId() const { return legacyId.empty() ? id : legacyId; }
};

struct FreeRewardSO {
    std::vector<FreeRewardDefinition> rewards;
    FIELDS(rewards)

    // None for None or when nothing matches.
    const FreeRewardDefinition* GetById(EFreeRewardId id) const;
    // The parsed id's definition, else the first whose legacy id is the text exactly.
    const FreeRewardDefinition* GetById(std::string_view text) const;
};

}  // namespace cb
