// The map of enemy lives that Thor's field and hammer keep their records in: every entry found
// again after many are dropped, however they lay among the others; two lives of one object apart.
#include "battle/units/enemy_life_map.h"

#include <gtest/gtest.h>

namespace cb::testing {
namespace {

struct alignas(16) Cell {
    char bytes[16];
};

TEST(EnemyLifeMap, EveryKeptEntryIsFoundWhenTheDroppedOnesGo) {
    static Cell cells[300];
    EnemyLifeMap<int> records;
    auto key = [&](size_t i, uint32_t version) { return EnemyLifeMap<int>::Key{&cells[i], version}; };
    for (size_t i = 0; i < 300; ++i) records[key(i, 1)] = static_cast<int>(i);
    for (size_t i = 0; i < 300; i += 5) records[key(i, 2)] = static_cast<int>(1000 + i);  // a later life
    ASSERT_EQ(records.Size(), 360u);
    EXPECT_EQ(records.Find(key(3, 2)), nullptr);
    records[key(7, 1)] += 1;  // an entry that is there is changed, not made again
    EXPECT_EQ(records.Size(), 360u);

    auto dropped = [](int value) { return value % 3 == 0 || value % 7 == 2; };
    records.EraseIf(dropped);
    size_t kept = 0;
    for (size_t i = 0; i < 300; ++i) {
        for (uint32_t version : {1u, 2u}) {
            if (version == 2 && i % 5 != 0) continue;
            const int value =
                version == 1 ? static_cast<int>(i) + (i == 7 ? 1 : 0) : static_cast<int>(1000 + i);
            const int* found = records.Find(key(i, version));
            if (dropped(value)) {
                EXPECT_EQ(found, nullptr) << i << " " << version;
            } else {
                ASSERT_NE(found, nullptr) << i << " " << version;
                EXPECT_EQ(*found, value);
                ++kept;
            }
        }
    }
    EXPECT_EQ(records.Size(), kept);

    EXPECT_EQ(records[key(0, 1)], 0);  // a dropped one comes back as new
    records.Clear();
    EXPECT_EQ(records.Size(), 0u);
    EXPECT_EQ(records.Find(key(1, 1)), nullptr);
    records[key(1, 1)] = 5;
    EXPECT_EQ(*records.Find(key(1, 1)), 5);
}

}  // namespace
}  // namespace cb::testing
