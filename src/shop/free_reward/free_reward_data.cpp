/*
 * Translates between reward ids and their text forms and finds definitions in the reward table.
 * Several texts may lead to one id, but an id has a single text going back.
 */
#include "shop/free_reward/free_reward_data.h"

#include <array>
#include <utility>

#include "engine/values/invariant_text.h"

namespace cb {

namespace {

constexpr std::array<std::pair<std::string_view, EFreeRewardId>, 4> kTextIds{{
    {"first_purchase_benefit", EFreeRewardId::FirstPurchaseBenefit},
    {"shop_daily_free_gem", EFreeRewardId::ShopDailyDailyFreeGem},
    {"shop_daily_daily_free_gem", EFreeRewardId::ShopDailyDailyFreeGem},
    {"shop_time_daily_free_gem", EFreeRewardId::ShopDailyDailyFreeGem},
}};

// Folds ASCII letters only; the length test comes first, so the loop never reads past the end of
// b.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (engine::AsciiLower(a[i]) != engine::AsciiLower(b[i])) return false;
    return true;
}

}  // namespace

EFreeRewardId EFreeRewardIdExtensions::Parse(std::string_view text) {
    for (const auto& [name, id] : kTextIds)
        if (EqualsIgnoringCase(text, name)) return id;
    return EFreeRewardId::None;
}

// Not a full inverse of Parse: "shop_time_daily_free_gem" parses to ShopDailyDailyFreeGem, which
// comes back as "shop_daily_free_gem".
std::string EFreeRewardIdExtensions::ToStringId(EFreeRewardId id) {
    switch (id) {
        case EFreeRewardId::FirstPurchaseBenefit:
            return "first_purchase_benefit";
        case EFreeRewardId::ShopDailyDailyFreeGem:
            return "shop_daily_free_gem";
        default:
            return {};
    }
}

// The result points into rewards, so it is valid only while that vector stays unchanged.
const FreeRewardDefinition* FreeRewardSO::GetById(EFreeRewardId id) const {
    if (id == EFreeRewardId::None) return nullptr;
    for (const FreeRewardDefinition& definition : rewards)
        if (definition.rewardId == id) return &definition;
    return nullptr;
}

const FreeRewardDefinition* FreeRewardSO::GetById(std::string_view text) const {
    if (text.empty()) return nullptr;
    // Unknown text parses to None, for which the id lookup gives null, so the search goes on to
    // the legacy ids. Those compare by exact case: "SHOP_DAILY_FREE_GEM" can match here but not in
    // the loop below.
    if (const FreeRewardDefinition* found = GetById(EFreeRewardIdExtensions::Parse(text))) return found;
    for (const FreeRewardDefinition& definition : rewards)
        if (definition.LegacyId() == text) return &definition;
    return nullptr;
}

}  // namespace cb
