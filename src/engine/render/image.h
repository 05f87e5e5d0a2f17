// Pixels in memory: straight-alpha RGBA rows from the top. Loads pictures, rasterises SVG at a
// chosen size, writes PNG, and makes the grey versions that stand in for a shader.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color::Clear());
    Image(int width, int height, std::span<const uint8_t> rgba);

    // PNG, JPEG or SVG (at its own size). Nothing, with the reason logged, when it can't be read.
    static std::optional<Image> Load(const std::string& path);
    // Rasterises SVG text to fit within width x height, keeping its proportions, with `margin`
    // pixels on every side that repeat the picture's edge.
    static std::optional<Image> RasterizeSvg(std::string_view svg, int width, int height, int margin = 0);
    // The same, filling width x height exactly: stretched out of its proportions as it is drawn.
    static std::optional<Image> RasterizeSvgStretched(std::string_view svg, int width, int height,
                                                      int margin = 0);
    // Rows firstRow..firstRow + rows of the picture RasterizeSvgStretched makes at width x height,
    // so that a large picture can be made a band at a time; `margin` as for RasterizeSvg, around
    // the band.
    static std::optional<Image> RasterizeSvgRows(std::string_view svg, int width, int height, int firstRow,
                                                 int rows, int margin = 0);
    // The picture RasterizeSvgStretched makes, made as `bands` bands of rows side by side on a few
    // threads (the caller's among them), with `margin` around the whole: for a large picture needed
    // at once. Its rows are those that RasterizeSvgRows makes of each band; what a band throws is
    // thrown here.
    static std::optional<Image> RasterizeSvgInBands(std::string_view svg, int width, int height, int bands,
                                                    int margin = 0);
    // The size an SVG declares (width and height, else its viewBox), in its own units.
    static std::optional<Vec2> SvgSize(std::string_view svg);

    bool SavePng(const std::string& path) const;

    // width x height pixels (rows `pitch` bytes apart) with `margin` pixels on every side that
    // repeat their edge, so that filtering at the edge never reaches a neighbour.
    static Image WithMargin(const uint8_t* rgba, int width, int height, int pitch, int margin);
    // Fills the outer `margin` pixels of every side with the edge of the picture inside them.
    void RepeatEdges(int margin);

    // Luminance in place of colour, alpha kept: the look of something locked or unavailable.
    void Grey();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    std::span<const uint8_t> Pixels() const { return pixels_; }
    std::span<uint8_t> Pixels() { return pixels_; }
    int Pitch() const { return width_ * 4; }
    Color At(int x, int y) const;
    void Set(int x, int y, Color c);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
