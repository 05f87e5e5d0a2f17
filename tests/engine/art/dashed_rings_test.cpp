// The art's dashed rings close on whole dashes. The dashes run clockwise from a ring's rightmost
// point; where the ring's length is no whole number of its pattern, the last dash ends against the
// first, and the two drew as one long dash with a seam (the trap zone's, the magic circle's and the
// shield pulse's at their right), or the last gap fell short.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/art/art_fixture.h"

namespace {

// How far, in the ring's own units, its pattern may miss closing: under a pixel at the sizes the
// rings are drawn.
constexpr double kClosingSlack = 1.0;

std::vector<double> DashLengths(const char* array) {
    std::vector<double> lengths;
    std::string text(array);
    for (char& c : text)
        if (c == ',') c = ' ';
    std::istringstream in(text);
    for (double length; in >> length;) lengths.push_back(length);
    return lengths;
}

// A circle's length, or an ellipse's by Ramanujan's second form (well within the slack for the
// art's shapes).
double RingLength(const pugi::xml_node& ring) {
    if (std::string(ring.name()) == "circle") return 2 * std::numbers::pi * ring.attribute("r").as_double();
    const double a = ring.attribute("rx").as_double(), b = ring.attribute("ry").as_double();
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    return std::numbers::pi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
}

TEST(DashedRings, EveryRingOfTheArtClosesOnWholeDashes) {
    int rings = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(art_test::AssetsRoot() / "sprites")) {
        if (entry.path().extension() != ".svg") continue;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(entry.path().c_str())) << entry.path();
        for (const char* shape : {"//circle[@stroke-dasharray]", "//ellipse[@stroke-dasharray]"}) {
            for (const pugi::xpath_node& found : doc.select_nodes(shape)) {
                const pugi::xml_node ring = found.node();
                std::vector<double> lengths = DashLengths(ring.attribute("stroke-dasharray").value());
                double period = 0;
                for (double length : lengths) period += length;
                if (lengths.size() % 2 == 1) period *= 2;
                if (period <= 0) continue;
                ++rings;
                const double length = RingLength(ring);
                const double missed = std::abs(length - std::round(length / period) * period);
                EXPECT_LE(missed, kClosingSlack)
                    << entry.path().filename() << ": a ring of length " << length << " and a pattern of "
                    << period << " ends " << missed << " away from its first dash";
            }
        }
    }
    EXPECT_GT(rings, 0);
}

}  // namespace
