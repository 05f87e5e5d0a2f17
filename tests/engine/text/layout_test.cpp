#include <gtest/gtest.h>

#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "text_fixture.h"

namespace engine {
namespace {

using testing::Fonts;
using testing::LineTexts;

TextSettings Box(float width, float height = 0) {
    TextSettings s;
    s.area = {0, 0, width, height};
    return s;
}

TEST(TextLayout, SmokeMeasuresAWord) {
    TextLayout layout = TextLayout::Build(Fonts(), "Hello", Box(0));
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.glyphs.size(), 5u);
    EXPECT_GT(layout.lines[0].width, 48 * 2);
    EXPECT_LT(layout.lines[0].width, 48 * 4);
}

}  // namespace
}  // namespace engine
