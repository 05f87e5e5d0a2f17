#include "engine/text/glyph_atlas.h"

#include <algorithm>

#include "engine/log/log.h"

namespace engine {
namespace {

// Empty pixels around each glyph, so that filtering never samples a neighbour.
constexpr int kPadding = 2;
// A shelf takes glyphs up to this much shorter than itself before a new one is opened.
constexpr float kShelfSlack = 1.35f;
// Versions whose areas a page remembers: far more than a frame writes, so a texture kept up every
// frame always takes just the new glyphs.
constexpr size_t kChangesKept = 512;
// A box sent on its own costs a device call besides its pixels, about as much as sending this many
// pixels more: a box takes in the next glyph while no more than that would be sent for nothing.
constexpr long long kPixelsOfABox = 4096;

long long PixelsOf(const AtlasPage::Area& a) { return static_cast<long long>(a.width) * a.height; }

AtlasPage::Area Around(const AtlasPage::Area& a, const AtlasPage::Area& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width),
              bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

}  // namespace

bool AtlasPage::ChangedSince(uint32_t since, std::vector<Area>& boxes) const {
    boxes.clear();
    if (since >= version) return true;
    if (changes_.empty() || changes_[oldest_].version > since + 1) return false;
    // Back to the first version the copy lacks, then forward in the order the glyphs were written.
    size_t first = changes_.size();
    while (first > 0 && changes_[(oldest_ + first - 1) % changes_.size()].version > since) --first;
    long long written = 0;  // pixels of glyphs in the last box
    for (size_t k = first; k < changes_.size(); ++k) {
        const Area& a = changes_[(oldest_ + k) % changes_.size()].area;
        if (!boxes.empty()) {
            const Area joined = Around(boxes.back(), a);
            const long long spare = PixelsOf(joined) - written - PixelsOf(a);
            if (spare <= kPixelsOfABox) {
                boxes.back() = joined;
                written += PixelsOf(a);
                continue;
            }
        }
        boxes.push_back(a);
        written = PixelsOf(a);
    }
    return true;
}

void AtlasPage::Changed(Area area) {
    if (changes_.size() < kChangesKept) {
        if (changes_.empty()) changes_.reserve(kChangesKept);
        changes_.push_back({version, area});
        return;
    }
    changes_[oldest_] = {version, area};
    oldest_ = (oldest_ + 1) % kChangesKept;
}

size_t GlyphAtlas::KeyHash::operator()(const GlyphKey& k) const {
    uint64_t h = uint64_t(k.codepoint) * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t(k.face) << 48) ^ (uint64_t(k.size) << 24) ^ (uint64_t(k.outline) << 8) ^ (k.bold ? 1 : 0);
    return size_t(h ^ (h >> 29));
}

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(pageSize) {}

const AtlasGlyph& GlyphAtlas::Get(const GlyphKey& key, const Rasteriser& rasterise) {
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    if (auto made = prepared_.find(key); made != prepared_.end()) {
        const AtlasGlyph& packed = glyphs_.emplace(key, Pack(made->second)).first->second;
        prepared_.erase(made);
        return packed;
    }
    ++rasterCount_;
    return glyphs_.emplace(key, Pack(rasterise())).first->second;
}

void GlyphAtlas::Prepare(const GlyphKey& key, const Rasteriser& rasterise) {
    if (glyphs_.contains(key) || prepared_.contains(key)) return;
    ++rasterCount_;
    prepared_.emplace(key, rasterise());
}

void GlyphAtlas::StartPagesOver() {
    pages_.clear();
    shelves_.clear();
    pageFill_.clear();
    glyphs_.clear();
    ++generation_;
}

AtlasGlyph GlyphAtlas::Pack(const GlyphBitmap& bitmap) {
    AtlasGlyph glyph{.width = bitmap.width, .height = bitmap.height, .left = bitmap.left, .top = bitmap.top};
    if (bitmap.width <= 0 || bitmap.height <= 0) return glyph;
    int w = bitmap.width + kPadding, h = bitmap.height + kPadding;
    if (w > pageSize_ || h > pageSize_) {
        Log::Warn("Text: a glyph of {}x{} pixels does not fit an atlas page; it is left out", bitmap.width,
                  bitmap.height);
        return glyph;
    }
    Shelf& shelf = shelves_[FindShelf(w, h)];
    AtlasPage& page = pages_[shelf.page];
    int x = shelf.x + kPadding, y = shelf.y + kPadding;
    shelf.x += w;
    Blit(bitmap, page, x, y);
    glyph.page = shelf.page;
    glyph.u0 = float(x) / page.width, glyph.v0 = float(y) / page.height;
    glyph.u1 = float(x + bitmap.width) / page.width, glyph.v1 = float(y + bitmap.height) / page.height;
    return glyph;
}

int GlyphAtlas::FindShelf(int width, int height) {
    for (size_t i = 0; i < shelves_.size(); ++i) {
        const Shelf& s = shelves_[i];
        if (height <= s.height && height * kShelfSlack >= s.height && s.x + width + kPadding <= pageSize_)
            return int(i);
    }
    // A new shelf on the last page with room for it, else on a new page.
    int page = int(pages_.size()) - 1;
    if (page < 0 || pageFill_[page] + height + kPadding > pageSize_) {
        // Nothing written yet: white at no alpha, so that filtering at a glyph's edge blends towards
        // white, not black.
        AtlasPage fresh;
        fresh.width = fresh.height = pageSize_;
        fresh.alpha.assign(size_t(pageSize_) * pageSize_, 0);
        fresh.version = 1;
        pages_.push_back(std::move(fresh));
        pageFill_.push_back(0);
        page = int(pages_.size()) - 1;
    }
    shelves_.push_back({page, pageFill_[page], height, 0});
    pageFill_[page] += height;
    return int(shelves_.size()) - 1;
}

void GlyphAtlas::Blit(const GlyphBitmap& bitmap, AtlasPage& page, int x, int y) {
    for (int row = 0; row < bitmap.height; ++row) {
        const uint8_t* in = bitmap.alpha.data() + size_t(row) * bitmap.width;
        std::copy(in, in + bitmap.width, page.alpha.data() + size_t(y + row) * page.width + x);
    }
    ++page.version;
    page.Changed({x, y, bitmap.width, bitmap.height});
}

}  // namespace engine
