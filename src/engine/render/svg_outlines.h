// Circles, ellipses and rounded rectangles written as the paths the rasteriser makes of them, less
// its segments of no length. The rasteriser closes each of these outlines with a line back to its
// start, where the outline already ends, and a rounded rectangle whose corners meet (a pill) has a
// side of no length besides: it divides such a segment to its deepest level (4,095 steps) before it
// finds nothing to draw, once to fill the shape and once to stroke it. That came to most of what
// a small icon of circles cost to rasterise. The path without those segments is the same outline,
// point for point, so the picture is the same to the byte.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The document with those shapes as paths; none when there is nothing to change or the document
// can't be read (the rasteriser then gets it as it stands). A shape whose lengths are not plain
// numbers in the root's units (a percentage, another unit) stays as it is, and so does one that
// gives an attribute twice.
std::optional<std::string> OutlinesWithoutEmptySegments(std::string_view svg);

}  // namespace engine
