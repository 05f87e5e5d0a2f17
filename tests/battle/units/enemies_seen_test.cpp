// The set of enemies seen once: each address is new the first time only, among addresses that
// share their first places in the table and fill it to the most it was sized for.
#include "battle/units/archon/enemies_seen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace cb::testing {
namespace {

// Addresses as keys only: the set never reads what they point to.
const BaseEnemyController* At(uintptr_t address) {
    return reinterpret_cast<const BaseEnemyController*>(address);
}

TEST(EnemiesSeen, EachEnemyIsNewOnlyAtItsFirstMeetingWhenTheirPlacesCollide) {
    for (uintptr_t spacing : {uintptr_t{16}, uintptr_t{1} << 12, uintptr_t{1} << 36}) {
        std::vector<const BaseEnemyController*> slots{At(0x40), At(0x80)};  // left over from a last walk
        constexpr size_t kPairs = 20;
        EnemiesSeen seen(slots, 2 * kPairs + 2);
        for (size_t i = 0; i < kPairs; ++i)
            EXPECT_TRUE(seen.Insert(At(0x1000 + i * spacing))) << spacing << " " << i;
        for (size_t i = 0; i < kPairs; ++i) {  // each beside the first, in its place's first choice
            EXPECT_FALSE(seen.Insert(At(0x1000 + i * spacing))) << spacing << " " << i;
            EXPECT_TRUE(seen.Insert(At(0x1008 + i * spacing))) << spacing << " " << i;
            EXPECT_FALSE(seen.Insert(At(0x1008 + i * spacing))) << spacing << " " << i;
        }
        EXPECT_TRUE(seen.Insert(At(0x40)) && seen.Insert(At(0x80)))
            << "what the slots held before is not seen";
    }
}

}  // namespace
}  // namespace cb::testing
