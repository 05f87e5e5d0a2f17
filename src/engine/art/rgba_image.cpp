/*
 * Holds pictures as tightly packed RGBA bytes and moves them in and out of SDL surfaces. SVG and
 * PNG input both pass through FromSurface, which brings whatever format SDL decoded into the one
 * layout that the pixel methods index. Drawing clips to the picture's edges, and SDL failures come
 * back as an empty optional or false.
 */
#include "engine/art/rgba_image.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {
namespace {

constexpr int kChannels = 4;

// Takes ownership of the surface and frees it on every path. A null surface is accepted, so
// callers can hand over a failed load unchecked.
std::optional<RgbaImage> FromSurface(SDL_Surface* surface) {
    if (!surface) return std::nullopt;
    // RGBA32 means the bytes lie in the order R, G, B, A on any byte order of the machine, which
    // is what At and Blend index.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return std::nullopt;
    RgbaImage image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    auto* out = const_cast<uint8_t*>(image.Pixels().data());
    // Copied row by row because SDL may pad its rows: pitch can be larger than width times four,
    // while the rows here have no gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out + static_cast<size_t>(y) * rgba->w * kChannels,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * kChannels);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

// Negative sizes become 0. The buffer size uses the clamped members, which are declared before
// pixels_ and so are set first.
RgbaImage::RgbaImage(int width, int height, Color fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_ * kChannels) {
    FillRect(0, 0, width_, height_, fill);
}

std::optional<RgbaImage> RgbaImage::FromSvg(std::string_view svg, int width, int height) {
    // SDL reads straight from the caller's text without copying it, so the stream is closed before
    // this returns.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return std::nullopt;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return FromSurface(surface);
}

std::optional<RgbaImage> RgbaImage::LoadPng(const std::filesystem::path& file) {
    return FromSurface(IMG_Load(file.string().c_str()));
}

bool RgbaImage::SavePng(const std::filesystem::path& file) const {
    if (width_ == 0 || height_ == 0) return false;
    // The surface only borrows pixels_; freeing it leaves the buffer alone. The const_cast is
    // there because SDL takes a non-const pointer, though saving only reads.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_, 32,
                                           width_ * kChannels, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

Color RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // Rows follow each other, four bytes a pixel: in a picture 10 wide, (3, 2) starts at byte (2 *
    // 10 + 3) * 4 = 92.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * kChannels];
    return Color::Rgba8(p[0], p[1], p[2], p[3]);
}

void RgbaImage::Blend(const RgbaImage& source, int x, int y) {
    // A negative position starts inside the source: with y = -3 the first row drawn is source row
    // 3, landing on row 0.
    for (int sy = std::max(0, -y); sy < source.height_ && y + sy < height_; ++sy) {
        for (int sx = std::max(0, -x); sx < source.width_ && x + sx < width_; ++sx) {
            const uint8_t* s = &source.pixels_[(static_cast<size_t>(sy) * source.width_ + sx) * kChannels];
            uint8_t* d = &pixels_[(static_cast<size_t>(y + sy) * width_ + (x + sx)) * kChannels];
            // Source-over with colours not premultiplied by alpha, hence the division by outA.
            // Source 200 at alpha 128 over an opaque 100: inv is 127, outA 128 + 127 = 255, and
            // the channel (25600 + 12700) / 255 = 150. When both pixels are fully transparent outA
            // is 0, and the colour is set to 0 instead of dividing.
            int a = s[3], inv = 255 - a;
            int outA = a + d[3] * inv / 255;
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>(outA ? (s[c] * a + d[c] * d[3] * inv / 255) / outA : 0);
            d[3] = static_cast<uint8_t>(outA);
        }
    }
}

// Overwrites the pixels, alpha included, without blending, so a clear colour erases. A zero or
// negative size draws nothing.
void RgbaImage::FillRect(int x, int y, int w, int h, Color color) {
    uint8_t value[kChannels] = {color.R8(), color.G8(), color.B8(), color.A8()};
    for (int py = std::max(0, y); py < std::min(height_, y + h); ++py)
        for (int px = std::max(0, x); px < std::min(width_, x + w); ++px)
            std::memcpy(&pixels_[(static_cast<size_t>(py) * width_ + px) * kChannels], value, kChannels);
}

}  // namespace engine
