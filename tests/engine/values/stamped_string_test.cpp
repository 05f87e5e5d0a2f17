#include "engine/values/stamped_string.h"

#include <gtest/gtest.h>

#include <utility>

namespace engine {
namespace {

// Whatever keeps a stamp trusts that an equal stamp means the same text, however it was set.
TEST(StampedString, AnEqualStampMeansTheSameText) {
    StampedString a;
    EXPECT_EQ(a.Stamp(), 0u);
    a = "Sprites/Enemies/snake_head";
    const uint64_t first = a.Stamp();
    EXPECT_NE(first, 0u);
    a = std::string("Sprites/Enemies/snake_head");
    EXPECT_EQ(a.Stamp(), first) << "the same text kept its stamp";

    StampedString b("Sprites/Enemies/snake_body");
    EXPECT_NE(b.Stamp(), first);
    a = "Sprites/Enemies/snake_body";
    EXPECT_NE(a.Stamp(), b.Stamp()) << "set apart, the same text has stamps of its own";
    EXPECT_NE(a.Stamp(), first);

    StampedString copy = b;
    EXPECT_EQ(copy.Stamp(), b.Stamp());
    EXPECT_EQ(copy, b.str());
    StampedString moved = std::move(copy);
    EXPECT_EQ(moved.Stamp(), b.Stamp());
    EXPECT_TRUE(copy.empty()) << "what is moved from is left empty";
    EXPECT_EQ(copy.Stamp(), 0u);
    b = std::move(moved);
    EXPECT_EQ(moved.Stamp(), 0u);
    EXPECT_TRUE(moved.empty());

    b.clear();
    EXPECT_EQ(b.Stamp(), 0u);
    b = "";
    EXPECT_EQ(b.Stamp(), 0u);
}

}  // namespace
}  // namespace engine
