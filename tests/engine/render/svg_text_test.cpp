// SVG text written again for the rasteriser: it must read each element as the document gives it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/image.h"
#include "engine/render/svg_outlines.h"

namespace engine {
namespace {

// The rasteriser ends a tag at its first '>', quoted or not. A value that holds one written
// "&gt;", as XML allows, came back from the writer as '>' and cut its element short there, so
// every way a picture is rewritten (its dashes written out, its outlines as paths, a stretched
// picture or a band of one) drew the circle with no radius and no fill: nothing.
TEST(SvgText, AClosingBracketInAValueLeavesItsElementWhole) {
    const std::string before[] = {
        "",
        R"svg(<!-- a > "b -->)svg",
        R"svg(<![CDATA[ a > "b ]]>)svg",
    };
    for (const std::string& lead : before) {
        const std::string svg =
            R"svg(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY n "a > b">]><svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)svg" +
            lead +
            R"svg(<circle cx="8" cy="8" r="5" fill="none" stroke="#00f" stroke-dasharray="2 2"/><circle data-note="a &gt; b" cx="32" cy="32" r="20" fill="#f00"/></svg>)svg";
        auto middleAlpha = [](const std::optional<Image>& picture, int row) {
            return picture ? int(picture->Pixels()[(size_t(row) * 64 + 32) * 4 + 3]) : -1;
        };
        const std::optional<std::string> outlined = OutlinesWithoutEmptySegments(svg);
        ASSERT_TRUE(outlined) << svg;
        EXPECT_EQ(middleAlpha(Image::RasterizeSvg(*outlined, 64, 64), 32), 255) << *outlined;
        EXPECT_EQ(middleAlpha(Image::RasterizeSvgStretched(svg, 64, 64), 32), 255) << lead;
        EXPECT_EQ(middleAlpha(Image::RasterizeSvgRows(svg, 64, 64, 24, 16), 8), 255) << lead;
        EXPECT_EQ(middleAlpha(Image::RasterizeSvg(svg, 64, 64), 32), 255) << lead;
    }
}

}  // namespace
}  // namespace engine
