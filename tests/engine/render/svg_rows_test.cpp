// A band of a large picture is made from the shapes that can reach its rows: the band must be the
// band made from every shape, to the byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <pugixml.hpp>

#include "engine/render/image.h"
#include "engine/render/svg_rows.h"

namespace engine {
namespace {

// Shapes from top to bottom whose strokes, mitres, mirrored control points, relative steps,
// inherited widths and transforms reach further than their points say, among plain ones, over a
// gradient and under a mask the rasteriser does not apply.
const char* kTall =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="200" viewBox="0 0 60 200">
<defs><linearGradient id="v" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fc0"/>
<stop offset="1" stop-color="#06f" stop-opacity=".4"/></linearGradient>
<mask id="m"><rect width="60" height="200" fill="#fff"/></mask></defs>
<rect x="4" y="6" width="52" height="188" rx="20" fill="url(#v)"/>
<circle cx="12" cy="10" r="4" fill="#f00"/><circle cx="40" cy="30" r="6" fill="#0f0" opacity=".7"/>
<polyline points="25,70 30,40 35,70" fill="none" stroke="#fff" stroke-width="6" stroke-miterlimit="10"/>
<path d="M4 80C14 80 24 120 30 80S50 80 56 80" fill="none" stroke="#f0f" stroke-width="2"/>
<path d="m6 100q12 -12 24 0t24 0" fill="none" stroke="#0ff" stroke-width="2" stroke-linecap="square"/>
<path d="M10 120h40v8h-40z" fill="#ff0"/>
<g style="stroke:#123;stroke-width:7"><line x1="8" y1="140" x2="52" y2="142"/></g>
<g transform="translate(0 30)"><circle cx="30" cy="130" r="3" fill="#f80"/></g>
<path d="M10 170a8 8 0 0 0 16 0" fill="#8f8"/>
<g mask="url(#m)"><ellipse cx="30" cy="182" rx="20" ry="5" fill="#00f"/>
<polygon points="20,190 40,190 30,197" fill="#000" stroke="#fff" stroke-dasharray="2 1"/></g>
</svg>)svg";

// The same document with a style sheet, of which the rasteriser makes nothing: no shape is ever left
// out of a document that has one.
std::string WithEveryShape(std::string svg) {
    svg.insert(svg.find('>') + 1, "<style></style>");
    return svg;
}

// Rows firstRow.. of a picture, band by band, as a picture made a band a frame is made.
std::vector<uint8_t> InBands(const std::string& svg, int width, int height, int rowsPerBand) {
    std::vector<uint8_t> pixels;
    for (int row = 0; row < height; row += rowsPerBand) {
        auto band = Image::RasterizeSvgRows(svg, width, height, row, std::min(rowsPerBand, height - row), 2);
        EXPECT_TRUE(band) << row;
        if (!band) return {};
        pixels.insert(pixels.end(), band->Pixels().begin(), band->Pixels().end());
    }
    return pixels;
}

TEST(SvgRows, ABandLeavingOutTheShapesClearOfItIsTheBandOfEveryShape) {
    const std::string tall = kTall, every = WithEveryShape(kTall);
    // Stretched tall and wide, and in proportion; bands of one row, a few and many.
    for (auto [width, height, rows] :
         {std::tuple{60, 200, 7}, {90, 640, 29}, {240, 200, 14}, {30, 100, 1}, {120, 400, 33}}) {
        const std::vector<uint8_t> banded = InBands(tall, width, height, rows),
                                   whole = InBands(every, width, height, rows);
        ASSERT_FALSE(banded.empty());
        ASSERT_EQ(banded.size(), whole.size());
        const auto differs = std::mismatch(banded.begin(), banded.end(), whole.begin());
        EXPECT_TRUE(differs.first == banded.end())
            << width << "x" << height << " in bands of " << rows << ": byte "
            << (differs.first - banded.begin()) << " of " << banded.size();
    }
}

// A picture needed at once is made in bands on threads side by side: it must be its bands made one
// after another, to the byte, with its margin repeating its edges, whatever the bands' rows.
TEST(SvgRows, APictureMadeInBandsSideBySideIsItsBandsMadeOneAfterAnother) {
    constexpr int kMargin = 2;
    // Bands that share the rows evenly, that leave the last one short, one band, and more bands than
    // rows.
    for (auto [width, height, bands] : {std::tuple{60, 200, 4}, {90, 641, 3}, {40, 70, 1}, {30, 5, 8}}) {
        const auto made = Image::RasterizeSvgInBands(kTall, width, height, bands, kMargin);
        ASSERT_TRUE(made) << width << "x" << height;
        ASSERT_EQ(made->Width(), width + 2 * kMargin);
        ASSERT_EQ(made->Height(), height + 2 * kMargin);
        const int rowsEach = (height + std::min(bands, height) - 1) / std::min(bands, height);
        std::vector<uint8_t> rows;
        for (int row = 0; row < height; row += rowsEach) {
            auto band = Image::RasterizeSvgRows(kTall, width, height, row, std::min(rowsEach, height - row));
            ASSERT_TRUE(band) << row;
            rows.insert(rows.end(), band->Pixels().begin(), band->Pixels().end());
        }
        const Image expected = Image::WithMargin(rows.data(), width, height, width * 4, kMargin);
        EXPECT_TRUE(std::equal(expected.Pixels().begin(), expected.Pixels().end(), made->Pixels().begin()))
            << width << "x" << height << " in " << bands << " bands";
    }
    EXPECT_FALSE(Image::RasterizeSvgInBands(kTall, 0, 10, 2)) << "no width";
}

// The rasteriser reads the last of an attribute given twice. A band set its box on the first of the
// root's, so the rasteriser drew the whole picture into it, and left out a shape by the first of
// its place; a picture stretched kept the proportions of the first, and its size was the first.
TEST(SvgRows, APictureThatGivesAnAttributeTwiceIsBandedAndStretchedAsItIsDrawn) {
    const std::string shapes =
        R"svg(<rect y="16" width="32" height="16" fill="#f00"/><circle cx="16" cy="-40" cy="8" r="4" fill="#00f"/></svg>)svg";
    const std::string twice =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" width="64" height="64" viewBox="0 0 64 64" viewBox="0 0 32 32" preserveAspectRatio="none" preserveAspectRatio="xMidYMid">)svg" +
        shapes;
    const std::string once =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 32 32" preserveAspectRatio="xMidYMid">)svg" +
        shapes;
    auto pixels = [](const std::optional<Image>& picture) {
        return picture ? std::vector<uint8_t>(picture->Pixels().begin(), picture->Pixels().end())
                       : std::vector<uint8_t>{};
    };
    ASSERT_EQ(pixels(Image::RasterizeSvg(twice, 64, 64)), pixels(Image::RasterizeSvg(once, 64, 64)))
        << "the rasteriser takes the last of each, as this test stands on";
    EXPECT_EQ(InBands(twice, 64, 64, 8), InBands(once, 64, 64, 8));
    EXPECT_EQ(pixels(Image::RasterizeSvgStretched(twice, 128, 48)),
              pixels(Image::RasterizeSvgStretched(once, 128, 48)));
    const auto size = Image::SvgSize(twice);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->x, 64);
    EXPECT_EQ(size->y, 64);
}

// Which shapes a band keeps: those whose stroke or curve reaches it, and any it can't be sure of.
TEST(SvgRows, ABandKeepsTheShapesThatMayReachItAndOnlyThose) {
    auto kept = [](const char* body, float top, float rows, std::string rootAttributes = "") {
        const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="100")svg" +
                                rootAttributes + ">" + body + "</svg>";
        pugi::xml_document doc;
        doc.load_string(svg.c_str());
        pugi::xml_node root = doc.child("svg");
        LeaveOutShapesOutsideRows(root, {top, 1, 1, static_cast<int>(rows)});
        std::string names;
        for (pugi::xpath_node node : root.select_nodes("//*[@id]"))
            names += std::string(names.empty() ? "" : " ") + node.node().attribute("id").value();
        return names;
    };
    // The band is rows 50 to 60 of a picture at one pixel a unit.
    EXPECT_EQ(
        kept(
            R"svg(<rect id="a" y="10" height="20"/><rect id="b" y="55" height="1"/><circle id="c" cy="80" r="5"/>)svg",
            50, 10),
        "b");
    EXPECT_EQ(kept(R"svg(<circle id="a" cy="40" r="7" stroke-width="2"/>)svg", 50, 10), "")
        << "a width with no stroke";
    EXPECT_EQ(kept(R"svg(<g stroke="#000"><circle id="a" cy="40" r="7" stroke-width="2"/></g>)svg", 50, 10),
              "a")
        << "an inherited stroke's mitre may reach it";
    EXPECT_EQ(
        kept(
            R"svg(<path id="a" d="M0 30C0 30 0 30 5 30S10 30 10 30"/><path id="b" d="M0 30C0 30 0 10 5 30S10 30 10 30"/>)svg",
            50, 10),
        "b")
        << "a mirrored control point at 50";
    // Curves whose points lie below the band and bulge into it through a control point: a cubic's
    // first, a quadratic's, and the ones a smooth quadratic and a smooth cubic after one of its kind
    // mirror (the first curve stays below).
    EXPECT_EQ(
        kept(
            R"svg(<path id="a" d="M0 70C0 40 10 70 10 70"/><path id="b" d="M0 70Q5 40 10 70"/><path id="c" d="M0 70Q2 100 4 70T10 70"/><path id="d" d="M0 70S2 100 4 70S10 70 10 70"/>)svg",
            50, 10),
        "a b c d")
        << "curves that reach the band between their points";
    // A smooth curve after a segment of another kind starts its control at its own start: a
    // quadratic's point, a cubic's or one from before a line is not mirrored into the band.
    EXPECT_EQ(
        kept(
            R"svg(<path id="a" d="M0 30Q5 10 10 30S15 30 20 30"/><path id="b" d="M0 30C0 30 5 10 10 30T20 30"/><path id="c" d="M0 30C0 30 0 10 5 30L10 30S15 30 20 30"/>)svg",
            50, 10),
        "")
        << "no mirror across kinds";
    EXPECT_EQ(kept(R"svg(<path id="a" d="M0 10l0 20l0 25"/><path id="b" d="M0 10l0 20l0 15"/>)svg", 50, 10),
              "a")
        << "each relative step goes from where the one before it ended";
    EXPECT_EQ(kept(R"svg(<path id="a" d="M0 70v30zm0-15v2"/>)svg", 50, 10), "a")
        << "a relative move after a close starts where the closed outline did";
    EXPECT_EQ(kept(R"svg(<path id="a" d="M0 10l5 2v1"/><path id="b" d="M0 10l5 2v40"/>)svg", 50, 10), "b");
    EXPECT_EQ(
        kept(R"svg(<g id="a" transform="translate(0 50)"><circle id="b" cy="-50" r="1"/></g>)svg", 0, 10),
        "a b")
        << "moved by a transform";
    EXPECT_EQ(
        kept(R"svg(<path id="a" d="M0 10a5 5 0 0 0 10 0"/><rect id="b" y="10%" height="1"/>)svg", 50, 10),
        "a b")
        << "an arc, a length in other units";
    EXPECT_EQ(kept(R"svg(<style/><circle id="a" cy="10" r="1"/>)svg", 50, 10), "a") << "a style sheet";
    EXPECT_EQ(
        kept(
            R"svg(<circle id="a" cy="10" cy="55" r="1"/><g stroke="#000" stroke-width="1" stroke-width="40"><circle id="b" cy="40" r="1"/></g>)svg",
            50, 10),
        "a b")
        << "an attribute given twice, by the shape or its group";
    EXPECT_EQ(kept(R"svg(<circle id="a" cy="40" r="1"/>)svg", 50, 10,
                   R"svg( stroke="#000" stroke-width="1" stroke-width="40")svg"),
              "a")
        << "or by the root";
    EXPECT_EQ(kept(R"svg(<defs><rect id="a" y="0" height="1"/></defs>)svg", 50, 10), "a")
        << "held for use elsewhere";
}

}  // namespace
}  // namespace engine
