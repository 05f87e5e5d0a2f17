// Dashed circles and ellipses: the same picture every time, whatever was drawn before it, with
// its dashes where the document puts them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/svg_dashes.h"

namespace engine {
namespace {

std::string Svg(const std::string& body) {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)svg" +
           body + "</svg>";
}

bool SamePixels(const Image& a, const Image& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin());
}

// The rasteriser's last dash of a circle bent along memory left by what came before: a circle or
// an ellipse whose outline ends in a dash, drawn between other pictures, came out otherwise in most
// of them.
TEST(SvgDashes, ADashedCircleIsTheSamePictureEveryTimeWhateverWasDrawnBetween) {
    const std::string ovals[] = {
        Svg(R"svg(<circle cx="32" cy="32" r="13" fill="#0f0" stroke="#000" stroke-width="2" stroke-dasharray="3 2"/>)svg"),
        Svg(R"svg(<ellipse cx="32" cy="32" rx="25" ry="14" fill="none" stroke="#000" stroke-width="3" stroke-dasharray="7 3"/>)svg"),
    };
    const std::string others[] = {
        Svg(R"svg(<rect x="4" y="6" width="56" height="36" rx="8" fill="#ff0" stroke="#0ff" stroke-width="4"/>)svg"),
        Svg(R"svg(<path d="M4 4L60 8L30 60Z" fill="none" stroke="#f00" stroke-width="7" stroke-dasharray="9 4"/>)svg"),
        Svg(R"svg(<circle cx="20" cy="40" r="17" fill="none" stroke="#00f" stroke-width="9"/>)svg"),
    };
    for (const std::string& oval : ovals) {
        for (auto [width, height] : {std::pair{300, 300}, {157, 157}, {64, 40}}) {
            // Stretched to the size, and drawn at the document's own proportions within it.
            const std::optional<Image> first[] = {Image::RasterizeSvgStretched(oval, width, height),
                                                  Image::RasterizeSvg(oval, width, height)};
            ASSERT_TRUE(first[0] && first[1]);
            int unlike = 0;
            for (int i = 0; i < 50; ++i) {
                ASSERT_TRUE(Image::RasterizeSvgStretched(others[i % 3], 300 - i, 200 + i));
                const auto again = i % 2 ? Image::RasterizeSvgStretched(oval, width, height)
                                         : Image::RasterizeSvg(oval, width, height);
                ASSERT_TRUE(again);
                unlike += !SamePixels(*first[i % 2 ? 0 : 1], *again);
            }
            EXPECT_EQ(unlike, 0) << "of 50 at " << width << "x" << height << " of " << oval;
        }
    }
}

// Painted (nearly opaque) or clear at points of an outline of radii rx and ry about the middle of
// the picture, at `turns` of its angle from its rightmost point, clockwise on screen.
void ExpectPaintedAndClear(const std::string& svg, double rx, double ry, const std::vector<double>& painted,
                           const std::vector<double>& clear, const std::string& what) {
    const auto picture = Image::RasterizeSvg(svg, 64, 64);
    ASSERT_TRUE(picture);
    auto alpha = [&](double turns) {
        const double angle = 2 * std::numbers::pi * turns;
        const int x = static_cast<int>(32 + rx * std::cos(angle)),
                  y = static_cast<int>(32 + ry * std::sin(angle));
        return picture->Pixels()[(size_t(y) * 64 + x) * 4 + 3];
    };
    for (double turns : painted) EXPECT_GT(alpha(turns), 200) << what << " at " << turns;
    for (double turns : clear) EXPECT_EQ(alpha(turns), 0) << what << " at " << turns;
}

// On a circle of radius 20: where the dashes start, which way they run, how an odd array and one of
// more than eight lengths go, and the last dash that the circle's end cuts short. On an ellipse, a
// quarter of its length in dashes reaches a quarter turn.
TEST(SvgDashes, TheDashesLieAlongTheOutlineFromItsRightmostPointClockwise) {
    const double around = 2 * std::numbers::pi * 20;
    struct Case {
        std::string dashes;
        std::vector<double> painted, clear;
    };
    const std::string quarter = std::to_string(around / 4), eighth = std::to_string(around / 8);
    const Case cases[] = {
        {quarter + " " + quarter, {0.125, 0.625}, {0.375, 0.875}},
        {quarter + ", " + eighth + " " + eighth, {0.125, 0.4375, 0.8125}, {0.3125, 0.625, 0.9375}},
        {eighth, {0.0625, 0.3125, 0.5625, 0.8125}, {0.1875, 0.4375, 0.6875, 0.9375}},
        // 125.66 is 5 rounds of 24 and a dash of 5.66, cut short where the circle ends.
        {"10 14", {0.015, 0.2, 0.985}, {0.1, 0.93}},
        {"8,-8", {0.025, 0.15}, {0.09}},
        {quarter + " " + quarter + " 1 1 1 1 1 1 1", {0.125, 0.68}, {0.375, 0.9}},
    };
    for (const Case& c : cases)
        ExpectPaintedAndClear(
            Svg(R"svg(<circle cx="32" cy="32" r="20" fill="none" stroke="#fff" stroke-width="4" stroke-dasharray=")svg" +
                c.dashes + R"svg("/>)svg"),
            20, 20, c.painted, c.clear, c.dashes);
    // The ellipse's length by Ramanujan's reckoning, a quarter of it a dash.
    const double ellipseQuarter = std::numbers::pi * (3 * 30 - std::sqrt(70.0 * 50.0)) / 4;
    ExpectPaintedAndClear(
        Svg(R"svg(<ellipse cx="32" cy="32" rx="20" ry="10" fill="none" stroke="#fff" stroke-width="4" stroke-dasharray=")svg" +
            std::to_string(ellipseQuarter) + R"svg("/>)svg"),
        20, 10, {0.125, 0.2, 0.55, 0.625}, {0.3, 0.375, 0.875, 0.95}, "an ellipse in quarters");
}

// The circle keeps its fill under its dashes, and goes when it has none; a circle with no fill
// given is filled as before.
TEST(SvgDashes, TheCircleKeepsItsFillUnderItsDashes) {
    for (auto [fill, middle] : {std::pair{R"( fill="#f00")", 255}, {"", 255}, {R"( fill="none")", 0}}) {
        const std::string svg = Svg(std::string(R"svg(<circle cx="32" cy="32" r="20")svg") + fill +
                                    R"svg( stroke="#00f" stroke-width="4" stroke-dasharray="5 5"/>)svg");
        const auto picture = Image::RasterizeSvg(svg, 64, 64);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Pixels()[(32 * 64 + 32) * 4 + 3], middle) << fill;
        const std::optional<std::string> written = DashesWrittenOut(svg);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->find("stroke-dasharray"), std::string::npos) << *written;
    }
}

// What stays as written: no pattern, lengths or places that are not plain numbers, an offset into
// the pattern (the shape's own or one a group gives it), inline style, dashes given by a group, a
// stroke painted by a gradient (spread over the box of what it strokes), shapes other than circles
// and ellipses; and a circle or a group of it that gives an attribute twice, of which the rasteriser
// takes the last.
TEST(SvgDashes, CirclesTheRasteriserReadsOtherwiseStayAsTheyAre) {
    for (
        const char* body : {
            R"svg(<circle cx="32" cy="32" r="20" stroke="#000"/>)svg",
            R"svg(<circle cx="32" cy="32" r="20" stroke="#000" stroke-dasharray="none"/>)svg",
            R"svg(<circle cx="32" cy="32" r="20" stroke="#000" stroke-dasharray="0 0"/>)svg",
            R"svg(<circle cx="32" cy="32" r="20" stroke="#000" stroke-dasharray="5% 2"/>)svg",
            R"svg(<circle cx="50%" cy="32" r="20" stroke="#000" stroke-dasharray="5 2"/>)svg",
            R"svg(<circle cx="32" cy="32" r="0" stroke="#000" stroke-dasharray="5 2"/>)svg",
            R"svg(<circle cx="32" cy="32" r="20" stroke="#000" stroke-dasharray="5 2" stroke-dashoffset="3"/>)svg",
            R"svg(<circle cx="32" cy="32" r="20" style="stroke:#000" stroke-dasharray="5 2"/>)svg",
            R"svg(<g stroke-dasharray="5 2"><circle cx="32" cy="32" r="20" stroke="#000"/></g>)svg",
            R"svg(<g stroke-dashoffset="3"><circle cx="32" cy="32" r="20" stroke="#000" stroke-dasharray="5 2"/></g>)svg",
            R"svg(<g style="stroke-dashoffset:3"><g><circle cx="32" cy="32" r="20" stroke="#000" stroke-dasharray="5 2"/></g></g>)svg",
            R"svg(<circle cx="32" cy="32" r="20" stroke="#000" stroke-dasharray="0.0001 0.0001"/>)svg",
            R"svg(<rect x="4" y="4" width="50" height="40" rx="6" stroke="#000" stroke-dasharray="5 2"/>)svg",
            R"svg(<defs><linearGradient id="g" x2="100%"><stop stop-color="#f00"/><stop offset="1" stop-color="#00f"/></linearGradient></defs><circle cx="32" cy="32" r="20" fill="none" stroke="url(#g)" stroke-dasharray="40 200"/>)svg",
            R"svg(<defs><linearGradient id="g" x2="100%"><stop stop-color="#f00"/><stop offset="1" stop-color="#00f"/></linearGradient></defs><g stroke="url(#g)"><circle cx="32" cy="32" r="20" fill="none" stroke-dasharray="40 200"/></g>)svg",
            R"svg(<circle cx="32" cy="32" r="20" fill="none" fill="#f00" stroke="#000" stroke-dasharray="5 5"/>)svg",
            R"svg(<circle cx="32" cy="32" r="20" stroke="#000" stroke-dasharray="5 5" stroke-dasharray="10 2"/>)svg",
            R"svg(<defs><linearGradient id="g" x2="100%"><stop stop-color="#f00"/><stop offset="1" stop-color="#00f"/></linearGradient></defs><g stroke="#000" stroke="url(#g)"><circle cx="32" cy="32" r="20" fill="none" stroke-dasharray="40 200"/></g>)svg",
        })
        EXPECT_FALSE(DashesWrittenOut(Svg(body))) << body;
    EXPECT_FALSE(DashesWrittenOut("<svg stroke-dasharray"));
}

}  // namespace
}  // namespace engine
