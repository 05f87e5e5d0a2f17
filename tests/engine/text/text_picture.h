// A software canvas for looking at text without a renderer: draws text meshes straight from the
// atlas pages and writes the result as a PNG (stored, uncompressed).
#pragma once
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_mesh.h"

namespace engine::testing {

// Pixels are stored with the top row first, as PNG wants them, while callers use coordinates with
// y up; At and Blend do the flip. Draw calls paint over what is there, so their order matters.
class TextPicture {
public:
    TextPicture(int width, int height, Color background) : width_(width), height_(height) {
        pixels_.assign(size_t(width) * height, background);
    }

    // In a picture 100 high, y = 0 reads row 99. Coordinates are not checked and must lie inside
    // the picture.
    Color At(int x, int y) const { return pixels_[size_t(height_ - 1 - y) * width_ + x]; }  // y up

    // Clips to the picture, which Blend relies on. Edges are cut to whole numbers and the right
    // and top ones are left out: 10.6 to 20.2 fills columns 10 to 19.
    void Fill(const Rect& box, Color color) {
        for (int y = std::max(0, int(box.Bottom())); y < std::min(height_, int(box.Top())); ++y)
            for (int x = std::max(0, int(box.Left())); x < std::min(width_, int(box.Right())); ++x)
                Blend(x, y, color, color.a);
    }

    // Each quad of the mesh, sampled from its page with the nearest texel.
    void Draw(const TextMesh& mesh, const GlyphAtlas& atlas) {
        // A batch's page is an index into this atlas, so the mesh must have been built from the
        // same one. Batches are painted in order, later ones on top.
        for (const TextBatch& batch : mesh.batches) {
            const AtlasPage& page = atlas.Pages()[batch.page];
            for (size_t q = 0; q + 3 < batch.vertices.size(); q += 4) DrawQuad(&batch.vertices[q], page);
        }
    }

    void SavePng(const std::string& path) const {
        // Each row becomes one filter byte and three bytes per pixel; alpha is dropped.
        std::vector<uint8_t> raw;
        for (int y = 0; y < height_; ++y) {
            raw.push_back(0);  // no filter
            for (int x = 0; x < width_; ++x) {
                const Color& c = pixels_[size_t(y) * width_ + x];
                for (uint8_t v : {c.R8(), c.G8(), c.B8()}) raw.push_back(v);
            }
        }
        std::vector<uint8_t> header;
        Put32(header, width_), Put32(header, height_);
        for (uint8_t v : {8, 2, 0, 0, 0}) header.push_back(v);  // 8-bit RGB
        std::ofstream out(path, std::ios::binary);
        out.write("\x89PNG\r\n\x1a\n", 8);
        Chunk(out, "IHDR", header);
        Chunk(out, "IDAT", Stored(raw));
        Chunk(out, "IEND", {});
    }

private:
    // Mixes towards the opaque colour, so an opaque background stays opaque. Callers must clip x
    // and y first.
    void Blend(int x, int y, Color color, float alpha) {
        Color& p = pixels_[size_t(height_ - 1 - y) * width_ + x];
        p = Color::Lerp(p, color.WithAlpha(1), alpha);
    }

    // Takes an upright rectangle with corners in the order top left, top right, bottom right,
    // bottom left. Colour is blended only from top to bottom, along the left edge.
    void DrawQuad(const TextVertex* v, const AtlasPage& page) {
        float x0 = v[0].position.x, x1 = v[1].position.x, yTop = v[0].position.y, yBottom = v[2].position.y;
        for (int y = std::max(0, int(yBottom)); y < std::min(height_, int(std::ceil(yTop))); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(width_, int(std::ceil(x1))); ++x) {
                // Samples at the pixel's centre: with x0 = 10 and x1 = 20, pixel 10 gives tx =
                // 0.05. The loops round outwards, so pixels whose centre is outside the quad are
                // skipped next.
                float tx = (x + 0.5f - x0) / (x1 - x0), ty = (yTop - (y + 0.5f)) / (yTop - yBottom);
                if (tx < 0 || tx > 1 || ty < 0 || ty > 1) continue;
                float u = v[0].uv.x + (v[1].uv.x - v[0].uv.x) * tx;
                float w = v[0].uv.y + (v[2].uv.y - v[0].uv.y) * ty;
                // A coordinate of exactly 1 would land one texel past the end: on a page 256 wide,
                // 256 becomes 255.
                int px = std::min(page.width - 1, int(u * page.width));
                int py = std::min(page.height - 1, int(w * page.height));
                // The glyph's coverage is in the fourth byte of each texel, the alpha.
                float coverage = page.rgba[(size_t(py) * page.width + px) * 4 + 3] / 255.f;
                Color color = Color::Lerp(v[0].color, v[3].color, ty);
                Blend(x, y, color, coverage * color.a);
            }
    }

    // Highest byte first, as PNG and the zlib checksum need: 1440 becomes 0, 0, 5, 160.
    static void Put32(std::vector<uint8_t>& out, uint32_t v) {
        for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(v >> shift));
    }

    // Bitwise CRC-32. The subtraction gives a mask of all ones when the low bit is set and zero
    // otherwise. The final inversion is left to the caller.
    static uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
        for (size_t i = 0; i < n; ++i) {
            crc ^= data[i];
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
        return crc;
    }

    static void Chunk(std::ofstream& out, const char* type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> bytes;
        Put32(bytes, uint32_t(data.size()));
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        // The checksum covers the type and the data but not the four length bytes, hence the
        // offset of 4.
        Put32(bytes, Crc(bytes.data() + 4, bytes.size() - 4) ^ 0xFFFFFFFFu);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // A zlib stream of uncompressed blocks.
    static std::vector<uint8_t> Stored(const std::vector<uint8_t>& raw) {
        std::vector<uint8_t> z{0x78, 0x01};
        constexpr size_t kBlock = 65535;
        // A stored block's length has 16 bits, so longer data is split: 70000 bytes give blocks of
        // 65535 and 4465, and only the last carries the final flag. Empty input still gets one
        // block.
        for (size_t at = 0; at < raw.size() || at == 0; at += kBlock) {
            size_t n = std::min(kBlock, raw.size() - at);
            z.push_back(at + n >= raw.size() ? 1 : 0);
            // The length and its complement go low byte first, unlike the numbers from Put32.
            for (uint16_t v : {uint16_t(n), uint16_t(~n)})
                z.push_back(uint8_t(v)), z.push_back(uint8_t(v >> 8));
            z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
            if (raw.empty()) break;
        }
        // Adler-32 over the uncompressed bytes. Reducing at each step keeps the sums from
        // overflowing; a single byte 1 gives a = 2 and b = 2, written as 0x00020002.
        uint32_t a = 1, b = 0;
        for (uint8_t byte : raw) a = (a + byte) % 65521, b = (b + a) % 65521;
        Put32(z, (b << 16) | a);
        return z;
    }

    int width_, height_;
    std::vector<Color> pixels_;
};

}  // namespace engine::testing
