#include "engine/values/scratch_list.h"

#include <gtest/gtest.h>

#include <functional>

using engine::ScratchList;

namespace {
struct Probe {
    int value = 0;
};
}  // namespace

// A walk that is entered again from inside itself keeps its own list, and the lists come back empty
// with their room.
TEST(ScratchList, EachBorrowWhileAnotherIsOutGetsAListOfItsOwnThatKeepsItsRoom) {
    const size_t keptBefore = ScratchList<Probe>::KeptCount();
    std::vector<const Probe*> buffers;
    std::function<void(int)> walk = [&](int depth) {
        ScratchList<Probe> list;
        EXPECT_TRUE(list->empty());
        for (int i = 0; i < 100; ++i) list->push_back({depth});
        buffers.push_back(list->data());
        if (depth < 3) walk(depth + 1);
        for (const Probe& p : *list) ASSERT_EQ(p.value, depth);  // the deeper walks left it alone
    };
    walk(0);
    ASSERT_EQ(buffers.size(), 4u);
    for (size_t i = 0; i < buffers.size(); ++i)
        for (size_t j = i + 1; j < buffers.size(); ++j) EXPECT_NE(buffers[i], buffers[j]);
    EXPECT_EQ(ScratchList<Probe>::KeptCount(), keptBefore + 4);

    // Walked again, the same lists serve, already large enough.
    std::vector<const Probe*> again;
    std::function<void(int)> rewalk = [&](int depth) {
        ScratchList<Probe> list;
        EXPECT_TRUE(list->empty());
        EXPECT_GE(list->capacity(), 100u);
        again.push_back(list->data());
        if (depth < 3) rewalk(depth + 1);
    };
    rewalk(0);
    for (const Probe* buffer : again)
        EXPECT_NE(std::find(buffers.begin(), buffers.end(), buffer), buffers.end());
    EXPECT_EQ(ScratchList<Probe>::KeptCount(), keptBefore + 4);
}
