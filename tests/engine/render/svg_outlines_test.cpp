// Closed shapes written as paths without their segments of no length: the picture must be the one
// the document as written gives, to the byte, at every size.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/render/image.h"
#include "engine/render/svg_outlines.h"

namespace engine {
namespace {

std::string Svg(const std::string& body) {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48">)svg" +
           body + "</svg>";
}

// Filled, stroked, dashed (the dashed circle stays a circle beside one that is rewritten), under
// transforms and gradients; radii that the corners clamp, a pill whose straight sides have no
// length, numbers with many digits and signs, paths closed where they end.
const char* kShapes[] = {
    R"svg(<circle cx="20" cy="20" r="12.5" fill="#f80"/>)svg",
    R"svg(<circle cx="31.7" cy="23.3" r="17.123" fill="none" stroke="#123" stroke-width="3"/>)svg",
    R"svg(<circle cx="32" cy="24" r="9" fill="#0f0" stroke="#000" stroke-width="2" stroke-dasharray="3 2"/><circle cx="8" cy="8" r="5" fill="#f0f"/>)svg",
    R"svg(<circle cx="32" cy="24" r="9" fill="#0f0" stroke="#000" stroke-width="2.5" transform="scale(1.2 .8)"/>)svg",
    R"svg(<ellipse cx="32" cy="24" rx="28" ry="6.25" fill="#00f" opacity=".5" transform="rotate(17 32 24)"/>)svg",
    R"svg(<defs><radialGradient id="g"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#f0f" stop-opacity="0"/></radialGradient></defs><ellipse cx="30" cy="20" rx="20" ry="15" fill="url(#g)"/>)svg",
    R"svg(<rect x="4" y="6" width="56" height="36" rx="8" fill="#ff0" stroke="#0ff" stroke-width="4"/>)svg",
    R"svg(<rect x="2.5" y="10" width="59" height="20" rx="40" fill="#f00"/>)svg",
    R"svg(<rect x="10" y="4" width="20" height="40" ry="10" fill="#0a0" stroke="#fff" stroke-linejoin="round"/>)svg",
    R"svg(<rect x="3" y="3" width="30" height="30" rx="5" ry="2.75" fill="#08f" transform="translate(10 2) scale(.9)"/>)svg",
    R"svg(<path d="M10 40L32 4L54 40L10 40Z" fill="#f0f" stroke="#000" stroke-width="3"/>)svg",
    R"svg(<path d="M8 8C20 0 44 0 56 8S60 40 32 44Q12 44 8 8ZM20 20L44 20L32 36L20 20Z" fill="#0ff" fill-rule="evenodd"/>)svg",
    R"svg(<path d="M10 10L50 10L50 30L10 10Z" fill="none" stroke="#f00" stroke-width="5" stroke-linecap="round"/>)svg",
    R"svg(<circle cx="-1.0000001" cy="47.99999" r="0.333333343" fill="#fff"/><circle cx="32" cy="24" r="0" fill="#f00"/>)svg",
};

TEST(SvgOutlines, ShapesAsPathsWithoutEmptySegmentsDrawTheSamePictureToTheByte) {
    for (const char* body : kShapes) {
        const std::string svg = Svg(body);
        const std::optional<std::string> rewritten = OutlinesWithoutEmptySegments(svg);
        ASSERT_TRUE(rewritten) << body;
        for (auto [width, height] : {std::tuple{64, 48}, {7, 5}, {301, 226}, {40, 90}}) {
            auto before = Image::RasterizeSvgStretched(svg, width, height);
            auto after = Image::RasterizeSvgStretched(*rewritten, width, height);
            ASSERT_TRUE(before && after) << body;
            EXPECT_TRUE(before->Pixels().size() == after->Pixels().size() &&
                        std::equal(before->Pixels().begin(), before->Pixels().end(), after->Pixels().begin()))
                << body << " at " << width << "x" << height << " as\n"
                << *rewritten;
        }
    }
}

// What stays as written: shapes in other units, negative radii, square corners, relative steps,
// arcs, closes that more steps follow, a shape that gives an attribute twice (the rasteriser takes
// the last); a document with nothing to change is not written again.
TEST(SvgOutlines, ShapesTheRasteriserReadsOtherwiseStayAsTheyAre) {
    for (const char* body : {
             R"svg(<circle cx="50%" cy="20" r="10"/>)svg",
             R"svg(<circle cx="20" cy="20" r="1em"/>)svg",
             R"svg(<ellipse cx="20" cy="20" rx="-5" ry="3"/>)svg",
             R"svg(<rect x="1" y="1" width="20" height="10"/>)svg",
             R"svg(<rect x="1" y="1" width="20" height="10" rx="-2"/>)svg",
             R"svg(<path d="m10 10 20 0 0 20 -20 -20z"/>)svg",
             R"svg(<path d="M10 10A10 10 0 0 1 30 10L10 10Z"/>)svg",
             R"svg(<path d="M10 10L30 10L30 30L10 10ZL5 5"/>)svg",
             R"svg(<path d="M10 10L30 10L30 30Z"/>)svg",
             R"svg(<circle cx="20" cy="20" r="5" r="15"/>)svg",
             R"svg(<rect x="4" y="4" width="30" height="30" rx="5" rx="12"/>)svg",
             R"svg(<path d="M4 4L40 4L40 40L4 4Z" d="M10 10L60 10L60 40L10 10Z"/>)svg",
         })
        EXPECT_FALSE(OutlinesWithoutEmptySegments(Svg(body))) << body;
    EXPECT_FALSE(OutlinesWithoutEmptySegments("<svg"));
}

}  // namespace
}  // namespace engine
