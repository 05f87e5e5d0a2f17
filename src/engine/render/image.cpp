#include "engine/render/image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

#include <pugixml.hpp>

#include "engine/log/log.h"
#include "engine/render/luma.h"
#include "engine/render/side_by_side.h"
#include "engine/render/svg_dashes.h"
#include "engine/render/svg_rows.h"
#include "engine/render/svg_text.h"

namespace engine {

namespace {
// Copies `rows` rows of any surface from `firstRow` on (all of it when rows is negative) into our
// RGBA layout, with `margin` pixels around them that repeat their edge.
std::optional<Image> FromSurface(SDL_Surface* surface, int margin = 0, int firstRow = 0, int rows = -1) {
    if (!surface) return std::nullopt;
    // The rasteriser's surfaces are RGBA already; converting them would be a second full copy.
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return std::nullopt;
    }
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels) + size_t(firstRow) * rgba->pitch;
    Image image = Image::WithMargin(pixels, rgba->w, rows < 0 ? rgba->h : rows, rgba->pitch, margin);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// The rasteriser's picture of SVG text at width x height; none, with the reason logged, when it
// can't be made.
SDL_Surface* Rasterized(std::string_view svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!surface) Log::Error("Can't rasterise an SVG: {}", IMG_GetError());
    return surface;
}

// "24", "24px" or "24.5" -> 24.5; units other than px are taken as px.
std::optional<float> ParseLength(const char* text) {
    if (!text || !*text) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), value);
    if (ec != std::errc() || end == text || value <= 0) return std::nullopt;
    if (*end == '%') return std::nullopt;
    return value;
}
}  // namespace

Image::Image(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * height_ * 4) {
    if (fill == Color::Clear()) return;
    uint8_t px[4] = {fill.R8(), fill.G8(), fill.B8(), fill.A8()};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], px, 4);
}

Image::Image(int width, int height, std::span<const uint8_t> rgba) : Image(width, height) {
    std::copy_n(rgba.begin(), std::min(rgba.size(), pixels_.size()), pixels_.begin());
}

std::optional<Image> Image::Load(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        Log::Error("Can't read the picture {}: {}", path, IMG_GetError());
        return std::nullopt;
    }
    return FromSurface(surface);
}

std::optional<Image> Image::RasterizeSvg(std::string_view svg, int width, int height, int margin) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const std::optional<std::string> dashed = DashesWrittenOut(svg);
    return FromSurface(Rasterized(dashed ? *dashed : svg, width, height), margin);
}

namespace {
// Rows a band is rasterised with beyond each of its cut edges: the rasteriser's coverage at the
// picture's edge differs from its coverage inside it by a few levels.
constexpr int kBandRowsToSpare = 2;
// Threads a picture made in bands is made on at most, the caller's among them: the bands follow
// the picture's size, and a tall one must not start a thread for each.
constexpr int kMostBandThreads = 4;

struct ViewBox {
    float x = 0, y = 0, width = 0, height = 0;
};

// A viewBox attribute, "minx miny width height" with spaces or commas between.
std::optional<ViewBox> ParseViewBox(std::string text) {
    std::replace(text.begin(), text.end(), ',', ' ');
    ViewBox box;
    float* fields[] = {&box.x, &box.y, &box.width, &box.height};
    const char* p = text.c_str();
    const char* end = p + text.size();
    for (float* field : fields) {
        while (p < end && *p == ' ') ++p;
        auto [next, ec] = std::from_chars(p, end, *field);
        if (ec != std::errc()) return std::nullopt;
        p = next;
    }
    return box;
}

// The picture's box: its viewBox, else its declared size from the origin.
std::optional<ViewBox> BoxOf(pugi::xml_node root, Vec2 size) {
    if (!root.attribute("viewBox")) return ViewBox{0, 0, size.x, size.y};
    return ParseViewBox(root.attribute("viewBox").value());
}

// The root's attributes that place the picture in its box.
constexpr const char* kBoxAttributes[] = {"viewBox", "width", "height", "preserveAspectRatio"};

// The SVG text showing `box` of the picture over width x height, whatever their proportions. For a
// band of a larger picture, the shapes that lie clear of it are left out.
std::optional<std::string> ShowingBox(std::string_view svg, int width, int height,
                                      const std::function<ViewBox(ViewBox)>& box, bool band = false) {
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size(), pugi::parse_full)) return std::nullopt;
    pugi::xml_node root = doc.child("svg");
    auto size = Image::SvgSize(svg);
    if (!root || !size) return std::nullopt;
    // The box read and set here is the one the rasteriser reads: the last of one given twice.
    for (const char* name : kBoxAttributes) KeepOnlyTheLast(root, name);
    WriteDashesOut(root);
    auto whole = BoxOf(root, *size);
    if (!whole) return std::nullopt;
    const ViewBox shown = box(*whole);
    if (band && shown.width > 0 && shown.height > 0)
        LeaveOutShapesOutsideRows(root, {shown.y, static_cast<float>(width) / shown.width,
                                         static_cast<float>(height) / shown.height, height});
    for (const char* name : kBoxAttributes)
        if (!root.attribute(name)) root.append_attribute(name);
    // Written in place: a large picture is made in many bands, each through here.
    char text[128];
    *fmt::format_to_n(text, sizeof text - 1, "{} {} {} {}", shown.x, shown.y, shown.width, shown.height).out =
        0;
    root.attribute("viewBox") = text;
    root.attribute("width") = width;
    root.attribute("height") = height;
    root.attribute("preserveAspectRatio") = "none";
    return SvgText(doc, svg.size() + 128);
}
}  // namespace

std::optional<Image> Image::RasterizeSvgStretched(std::string_view svg, int width, int height, int margin) {
    if (width <= 0 || height <= 0) return std::nullopt;
    auto text = ShowingBox(svg, width, height, [](ViewBox whole) { return whole; });
    if (!text) return std::nullopt;
    return FromSurface(Rasterized(*text, width, height), margin);
}

std::optional<Image> Image::RasterizeSvgRows(std::string_view svg, int width, int height, int firstRow,
                                             int rows, int margin) {
    if (width <= 0 || height <= 0 || rows <= 0 || firstRow < 0 || firstRow + rows > height)
        return std::nullopt;
    const int above = std::min(kBandRowsToSpare, firstRow);
    const int drawn = above + rows + std::min(kBandRowsToSpare, height - firstRow - rows);
    auto bandOfThePicture = [&](ViewBox whole) {
        const float unitsPerRow = whole.height / static_cast<float>(height);
        return ViewBox{whole.x, whole.y + static_cast<float>(firstRow - above) * unitsPerRow, whole.width,
                       static_cast<float>(drawn) * unitsPerRow};
    };
    auto text = ShowingBox(svg, width, drawn, bandOfThePicture, /*band=*/true);
    if (!text) return std::nullopt;
    SDL_Surface* band = Rasterized(*text, width, drawn);
    if (band && (band->w != width || band->h != drawn)) SDL_FreeSurface(band), band = nullptr;
    // Straight from the rasteriser's rows into the band's padding, with no copy of the band between.
    return FromSurface(band, margin, above, rows);
}

std::optional<Image> Image::RasterizeSvgInBands(std::string_view svg, int width, int height, int bands,
                                                int margin) {
    if (width <= 0 || height <= 0 || bands <= 0) return std::nullopt;
    bands = std::min(bands, height);
    const int rowsEach = (height + bands - 1) / bands;
    std::vector<std::optional<Image>> made(static_cast<size_t>(bands));
    const auto make = [&](int band) {
        const int first = band * rowsEach;
        if (first < height)
            made[static_cast<size_t>(band)] =
                RasterizeSvgRows(svg, width, height, first, std::min(rowsEach, height - first));
    };
    RunSideBySide(bands, kMostBandThreads, make);
    Image out(width + 2 * margin, height + 2 * margin);
    const size_t row = size_t(width) * 4;
    int y = 0;
    for (const std::optional<Image>& band : made) {
        if (y >= height) break;
        if (!band) return std::nullopt;
        for (int bandRow = 0; bandRow < band->Height(); ++bandRow, ++y)
            std::memcpy(&out.pixels_[(size_t(y + margin) * out.width_ + margin) * 4],
                        band->pixels_.data() + size_t(bandRow) * row, row);
    }
    out.RepeatEdges(margin);
    return out;
}

std::optional<Vec2> Image::SvgSize(std::string_view svg) {
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size())) return std::nullopt;
    pugi::xml_node root = doc.child("svg");
    if (!root) return std::nullopt;
    for (const char* name : {"width", "height", "viewBox"}) KeepOnlyTheLast(root, name);  // as drawn
    auto w = ParseLength(root.attribute("width").value());
    auto h = ParseLength(root.attribute("height").value());
    if (w && h) return Vec2{*w, *h};
    auto box = ParseViewBox(root.attribute("viewBox").value());
    if (!box || box->width <= 0 || box->height <= 0) return std::nullopt;
    return Vec2{box->width, box->height};
}

bool Image::SavePng(const std::string& path) const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_,
                                                              height_, 32, Pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("Can't write {}: {}", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

Image Image::WithMargin(const uint8_t* rgba, int width, int height, int pitch, int margin) {
    Image out(width + 2 * margin, height + 2 * margin);
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&out.pixels_[(size_t(y + margin) * out.width_ + margin) * 4], rgba + size_t(y) * pitch,
                    row);
    out.RepeatEdges(margin);
    return out;
}

void Image::RepeatEdges(int margin) {
    const int width = width_ - 2 * margin, height = height_ - 2 * margin;
    if (margin <= 0 || width <= 0 || height <= 0) return;
    // Each row's end pixels outward, then the first and last rows up and down.
    for (int y = margin; y < margin + height; ++y) {
        uint8_t* line = &pixels_[size_t(y) * width_ * 4];
        for (int x = 0; x < margin; ++x) {
            std::memcpy(line + size_t(x) * 4, line + size_t(margin) * 4, 4);
            std::memcpy(line + size_t(margin + width + x) * 4, line + size_t(margin + width - 1) * 4, 4);
        }
    }
    const size_t outRow = size_t(width_) * 4;
    for (int y = 0; y < margin; ++y) {
        std::memcpy(&pixels_[size_t(y) * outRow], &pixels_[size_t(margin) * outRow], outRow);
        std::memcpy(&pixels_[size_t(margin + height + y) * outRow],
                    &pixels_[size_t(margin + height - 1) * outRow], outRow);
    }
}

void Image::Grey() {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        uint8_t* p = &pixels_[i];
        p[0] = p[1] = p[2] = Luma(p[0], p[1], p[2]);
    }
}

Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return Color::Rgba8(p[0], p[1], p[2], p[3]);
}

void Image::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    p[0] = c.R8(), p[1] = c.G8(), p[2] = c.B8(), p[3] = c.A8();
}

}  // namespace engine
