// The seeded players' chips on the packed pool: a support chip (a unit's chip aimed at another
// unit) is worn by its owner or by the unit it helps, and only where it helps a fielded unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "localserver/families/vanguard_chip_pool.h"

namespace cb::local {
namespace {

constexpr int kGold = 301;  // draws Rare to Legendary chips
constexpr int kRolls = 2000;

const VanguardPoolChip* FirstSupportChip() {
    for (const VanguardPoolChip& chip : VanguardChipPool())
        if (chip.exclusive && chip.rarity <= 4 && !chip.targets.empty() &&
            std::find(chip.targets.begin(), chip.targets.end(), chip.owner) == chip.targets.end())
            return &chip;
    return nullptr;
}

bool EverDrawn(int id, const std::vector<int>& units, std::optional<int> banned) {
    for (uint64_t roll = 0; roll < kRolls; ++roll) {
        const engine::Json chips = VanguardSeededChips(roll, kGold, units, banned);
        for (const engine::Json& chip : chips.AsArray())
            if (chip["id"].AsInt() == id) return true;
    }
    return false;
}

TEST(VanguardSeededChips, ASupportChipGoesWhereItHelpsAFieldedUnitOfAnUnbannedOwner) {
    const VanguardPoolChip* support = FirstSupportChip();
    ASSERT_NE(support, nullptr) << "the pool holds a unit's chip aimed at another unit";
    const int helped = support->targets.front();
    EXPECT_TRUE(EverDrawn(support->id, {helped}, std::nullopt)) << "the unit it helps wears it";
    EXPECT_TRUE(EverDrawn(support->id, {support->owner, helped}, std::nullopt));
    EXPECT_FALSE(EverDrawn(support->id, {support->owner}, std::nullopt)) << "it would help nobody";
    EXPECT_FALSE(EverDrawn(support->id, {helped}, support->owner)) << "its owner is banned";
}

TEST(VanguardSeededChips, EveryUnitsChipHelpsAFieldedUnitAndEachUnitWearsOneAtMost) {
    const std::vector<int> units = {1, 2, 7, 8, 12};
    for (uint64_t roll = 0; roll < 200; ++roll) {
        size_t unitChips = 0;  // at most one a fielded unit
        const engine::Json chips = VanguardSeededChips(roll, kGold, units, std::nullopt);
        for (const engine::Json& drawn : chips.AsArray()) {
            const auto chip = std::find_if(VanguardChipPool().begin(), VanguardChipPool().end(),
                                           [&](const auto& c) { return c.id == drawn["id"].AsInt(); });
            ASSERT_NE(chip, VanguardChipPool().end());
            if (!chip->exclusive) continue;
            ++unitChips;
            EXPECT_TRUE(std::any_of(
                chip->targets.begin(), chip->targets.end(),
                [&](int unit) { return std::find(units.begin(), units.end(), unit) != units.end(); }))
                << chip->id << " helps no fielded unit";
        }
        EXPECT_LE(unitChips, units.size()) << roll;
    }
}

}  // namespace
}  // namespace cb::local
