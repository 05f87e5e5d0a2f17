// A plain RGBA picture in memory (8 bits a channel, rows top to bottom), the form in which the art
// tools rasterise SVG documents, lay out contact sheets and write PNG files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class RgbaImage {
public:
    RgbaImage() = default;
    RgbaImage(int width, int height, Color fill = Color::Clear());

    // Rasterises an SVG document at the given size; nothing when the text cannot be read.
    static std::optional<RgbaImage> FromSvg(std::string_view svg, int width, int height);
    static std::optional<RgbaImage> LoadPng(const std::filesystem::path& file);
    bool SavePng(const std::filesystem::path& file) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    Color At(int x, int y) const;

    // Draws `source` over this picture with its alpha, clipped to the edges.
    void Blend(const RgbaImage& source, int x, int y);
    void FillRect(int x, int y, int w, int h, Color color);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
