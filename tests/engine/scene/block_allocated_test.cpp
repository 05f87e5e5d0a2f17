// Nodes and components of one size kept together: what the crowd's walks rely on (objects made one
// after another lie one after another), memory going back once the objects go, and the sizes and
// alignments that do not fit a chunk. Run under the sanitizers too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/app/frame_fixture.h"
#include "engine/object/ref.h"
#include "engine/scene/block_allocated.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

using BlockAllocatedTest = testing::FrameTest;

class Walker : public Component {
public:
    float speed = 1;
};

// Sizes no other test object has, so that their blocks start from empty chunks.
struct alignas(64) LineAligned : Component {
    char bytes[72];
};
struct alignas(128) MoreThanALine : Component {
    char bytes[40];
};
struct Large : Component {
    char bytes[3000];
};

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// How many neighbours in creation order lie exactly one object further on.
template <typename T>
int Adjacent(const std::vector<T*>& made, std::size_t stride) {
    int adjacent = 0;
    for (std::size_t i = 1; i < made.size(); ++i)
        adjacent += Address(made[i]) - Address(made[i - 1]) == stride;
    return adjacent;
}

TEST_F(BlockAllocatedTest, ACrowdMadeInOrderLiesInOrderAtTheStrideOfEachType) {
    std::vector<Node*> nodes;
    std::vector<Walker*> walkers;
    std::vector<LineAligned*> aligned;
    for (int i = 0; i < 2000; ++i) {
        Node* node = Node::Create("Crawler");
        nodes.push_back(node);
        walkers.push_back(node->AddComponent<Walker>());
        aligned.push_back(node->AddComponent<LineAligned>());
    }
    // The few blocks that other objects left free come first, then whole chunks in order: a chunk
    // boundary breaks the run once in a few hundred.
    EXPECT_GT(Adjacent(nodes, sizeof(Node)), 1900);
    EXPECT_GT(Adjacent(walkers, 16 * ((sizeof(Walker) + 15) / 16)), 1900);
    EXPECT_GT(Adjacent(aligned, sizeof(LineAligned)), 1900);
    for (LineAligned* a : aligned) EXPECT_EQ(Address(a) % 64, 0u);
    for (Node* node : nodes) node->Destroy();
    Frames(1);
}

// Chunks of 64 kB, cut from regions of 32; up to two regions' worth of free chunks are kept.
constexpr std::size_t kChunksPerRegion = 32;

TEST_F(BlockAllocatedTest, MemoryGoesBackOnceTheObjectsAreFreedAndIsUsedAgain) {
    const std::size_t before = detail::HeldBlockChunks();
    std::vector<Ref<Walker>> walkers;
    for (int i = 0; i < 40000; ++i) walkers.emplace_back(Node::Create("Crawler")->AddComponent<Walker>());
    const std::size_t crowded = detail::HeldBlockChunks();
    EXPECT_GE(crowded, 40000 * (sizeof(Node) + sizeof(Walker)) / (64 * 1024));

    // A pinned component keeps its node's memory past destruction, so both stay readable.
    Walker* pinned = walkers[25000].Get();
    ObjectPin pin(pinned);
    for (auto& w : walkers) w->GetNode()->Destroy();
    Frames(1);
    EXPECT_FALSE(walkers[25000]);
    EXPECT_EQ(pinned->speed, 1);
    EXPECT_EQ(pinned->GetNode()->Name(), "Crawler");
    // The regions that held only the crowd went back, but for two regions' worth kept for the next
    // crowd and the regions the pinned pair stand in.
    EXPECT_LE(detail::HeldBlockChunks(), before + 4 * kChunksPerRegion);

    for (int i = 0; i < 40000; ++i) Node::Create("Again")->AddComponent<Walker>();
    EXPECT_LE(detail::HeldBlockChunks(), crowded);
}

TEST_F(BlockAllocatedTest, StrictlyAlignedAndLargeObjectsKeepTheirAlignmentAndComeAndGo) {
    const std::size_t before = detail::HeldBlockChunks();
    for (int round = 0; round < 3; ++round) {
        std::vector<Node*> made;
        for (int i = 0; i < 300; ++i) {
            Node* node = Node::Create("Mixed");
            auto* wide = node->AddComponent<MoreThanALine>();
            auto* large = node->AddComponent<Large>();
            EXPECT_EQ(Address(wide) % 128, 0u);
            EXPECT_EQ(Address(large) % alignof(Large), 0u);
            // The whole object is the caller's: nothing of the allocator's lies inside it.
            std::memset(wide->bytes, round, sizeof(wide->bytes));
            std::memset(large->bytes, round, sizeof(large->bytes));
            made.push_back(node);
        }
        for (Node* node : made) {
            EXPECT_EQ(node->GetComponent<MoreThanALine>()->bytes[39], round);
            EXPECT_EQ(node->GetComponent<Large>()->bytes[2999], round);
            node->Destroy();
        }
        Frames(1);
    }
    // Only the nodes took chunks, and they fit in what was kept or in one more region.
    EXPECT_LE(detail::HeldBlockChunks(), before + kChunksPerRegion);
}

}  // namespace
}  // namespace engine
