#include "engine/text/atlas_textures.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/app/time.h"
#include "engine/render/draw_list.h"
#include "engine/render/pixel_box_taker.h"
#include "engine/render/renderer.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_mesh.h"

namespace engine {
namespace {

AtlasTextures* g_current = nullptr;
// A sheet is two pages side by side: the pages a battle's texts use, in the memory they took
// as textures of their own.
constexpr int kPagesPerSheet = 2;
// A box goes to the device this many of its pixels at a time, made RGBA from the page's coverage:
// the buffer stays small even when a whole page goes up.
constexpr int kPixelsPerSend = 65536;

}  // namespace

AtlasTextures::AtlasTextures(Renderer& renderer, const GlyphAtlas& atlas)
    : renderer_(renderer), atlas_(atlas) {
    g_current = this;
}

AtlasTextures* AtlasTextures::Current() { return g_current; }

AtlasTextures::~AtlasTextures() {
    if (g_current == this) g_current = nullptr;
    for (const Sheet& sheet : sheets_)
        if (sheet.texture) renderer_.DestroyTexture(sheet.texture);
    for (TextureId texture : retired_) renderer_.DestroyTexture(texture);
}

void AtlasTextures::ReleaseRetired() {
    if (retired_.empty() || Time::FrameCount() == retiredFrame_) return;
    for (TextureId texture : retired_) renderer_.DestroyTexture(texture);
    retired_.clear();
}

// The pages' versions start again with the pages: every sheet goes, and its texts already listed
// this frame draw from it until the next.
void AtlasTextures::FollowGeneration() {
    if (generation_ == atlas_.Generation()) return;
    generation_ = atlas_.Generation();
    for (Sheet& sheet : sheets_)
        if (sheet.texture) retired_.push_back(sheet.texture);
    retiredFrame_ = Time::FrameCount();
    sheets_.clear();
    uploadedVersions_.clear();
}

AtlasTextures::Placement AtlasTextures::Page(int page) {
    ReleaseRetired();
    FollowGeneration();
    const auto& pages = atlas_.Pages();
    if (page < 0 || page >= int(pages.size())) return {};
    const AtlasPage& source = pages[page];
    const size_t sheet = size_t(page) / kPagesPerSheet;
    const int slot = page % kPagesPerSheet;
    // A sheet is as wide as the pages it holds so far: an atlas of one page does not pay for two.
    const int wide = std::min(kPagesPerSheet, int(pages.size()) - int(sheet) * kPagesPerSheet);
    if (sheets_.size() <= sheet) sheets_.resize(sheet + 1);
    if (uploadedVersions_.size() <= size_t(page)) uploadedVersions_.resize(page + 1, 0);
    if (sheets_[sheet].texture && sheets_[sheet].wide != wide) {
        // The atlas has grown into this sheet's second page: a wider sheet, every page uploaded anew.
        // Texts listed earlier in this frame still draw from the narrow one: it goes next frame.
        retired_.push_back(sheets_[sheet].texture);
        retiredFrame_ = Time::FrameCount();
        sheets_[sheet] = {};
        std::fill(uploadedVersions_.begin() + sheet * kPagesPerSheet, uploadedVersions_.end(), 0);
    }
    // The atlas's pages are all of one size; the first page's sets the sheet's.
    if (!sheets_[sheet].texture) MakeSheet(sheet, wide, source.width, source.height);
    if (!sheets_[sheet].texture) return {};
    const int x = slot * source.width;
    // A failed upload leaves the page's version where it was: the next look sends the box again.
    if (uploadedVersions_[page] != source.version &&
        Upload(sheets_[sheet].texture, x, source, uploadedVersions_[page]))
        uploadedVersions_[page] = source.version;
    const float share = 1.0f / float(wide);
    return {sheets_[sheet].texture, {float(slot) * share, 0, share, 1}};
}

// A page that no longer remembers its first glyphs goes up whole at its first upload, so its room in
// a new sheet is cleared only for a page that goes up in boxes: a first page as it widens its
// sheet, a full page of a million pixels, is sent once instead of cleared and sent.
void AtlasTextures::MakeSheet(size_t sheet, int wide, int pageWidth, int pageHeight) {
    const TextureId texture = renderer_.CreateUnwrittenTexture(pageWidth * wide, pageHeight);
    if (!texture) return;
    const auto& pages = atlas_.Pages();
    for (int slot = 0; slot < wide; ++slot) {
        const size_t page = sheet * kPagesPerSheet + slot;
        if (page >= pages.size() || pages[page].ChangedSince(0, boxes_))
            Clear(texture, {slot * pageWidth, 0, pageWidth, pageHeight});
    }
    sheets_[sheet] = {texture, wide};
}

// As a texture made clear is: a refused band is left as the device had it.
void AtlasTextures::Clear(TextureId sheet, PixelRect area) {
    const int rowsPerSend = std::max(1, kPixelsPerSend / std::max(1, area.w));
    rgba_.assign(size_t(area.w) * std::min(rowsPerSend, area.h) * 4, 0);
    for (int top = area.y; top < area.y + area.h; top += rowsPerSend) {
        const int rows = std::min(rowsPerSend, area.y + area.h - top);
        renderer_.UpdateTexture(sheet, {area.x, top, area.w, rows}, rgba_.data(), area.w * 4);
    }
}

bool AtlasTextures::Upload(TextureId sheet, int x, const AtlasPage& source, uint32_t sentVersion) {
    // Only what the page's copy lacks: a new glyph is a few hundred pixels of a page of a million.
    if (!source.ChangedSince(sentVersion, boxes_)) boxes_.assign(1, {0, 0, source.width, source.height});
    for (const AtlasPage::Area& box : boxes_) {
        const int rowsPerSend = std::max(1, kPixelsPerSend / std::max(1, box.width));
        for (int top = box.y; top < box.y + box.height; top += rowsPerSend) {
            if (failUploads) return false;
            const int rows = std::min(rowsPerSend, box.y + box.height - top);
            const uint8_t* rgba = WhiteAtAlpha(source, {box.x, top, box.width, rows});
            if (!renderer_.UpdateTexture(sheet, {x + box.x, top, box.width, rows}, rgba, box.width * 4))
                return false;
        }
    }
    return true;
}

// Each pixel is one four-byte store, white at the coverage in the byte order RGBA32 keeps: written
// a byte at a time, with the box's fields read again after each (the bytes might have been them),
// a page's million pixels took ten instructions each as the sheet widened.
const uint8_t* AtlasTextures::WhiteAtAlpha(const AtlasPage& source, const AtlasPage::Area& area) {
    const int width = area.width, height = area.height;
    rgba_.resize(size_t(width) * height * 4);
    uint8_t* out = rgba_.data();
    for (int row = 0; row < height; ++row, out += size_t(width) * 4) {
        const uint8_t* in = source.alpha.data() + size_t(area.y + row) * source.width + area.x;
        for (int col = 0; col < width; ++col) {
            const uint32_t texel = std::endian::native == std::endian::little
                                       ? 0x00ffffffu | uint32_t(in[col]) << 24
                                       : 0xffffff00u | uint32_t(in[col]);
            std::memcpy(out + size_t(col) * 4, &texel, sizeof texel);
        }
    }
    return rgba_.data();
}

void AtlasTextures::Draw(DrawList& list, const TextMesh& mesh, const Affine& toWorld, SortKey key,
                         Color tint) {
    // The batches that share a sheet go in as one mesh, in their order, so outlines stay under
    // the glyphs as equal keys keep them. Each batch's page is placed once, in the batches' order.
    const auto& batches = mesh.batches;
    placements_.resize(batches.size());
    // A text's batches mostly share a page (its outlines' and its fills'): a page placed for the
    // batch before is placed where it was.
    for (size_t i = 0; i < batches.size(); ++i)
        placements_[i] =
            i > 0 && batches[i].page == batches[i - 1].page ? placements_[i - 1] : Page(batches[i].page);
    for (size_t first = 0; first < batches.size();) {
        const TextureId sheet = placements_[first].texture;
        size_t end = first;
        uint32_t vertexCount = 0, indexCount = 0;
        for (; end < batches.size() && placements_[end].texture == sheet; ++end) {
            vertexCount += batches[end].vertexCount;
            indexCount += batches[end].vertexCount / 4 * 6;
        }
        if (sheet && vertexCount > 0 && indexCount > 0) {
            DrawList::MeshSpan into = list.AddMesh(sheet, BlendMode::Alpha, key, vertexCount, indexCount);
            // Boxed as the quads are written, not read again at the list's finish.
            PixelBoxTaker box;
            into.box = &box;
            for (size_t i = first; i < end; ++i)
                list.WriteQuads(into, toWorld, mesh.VerticesOf(batches[i]), tint, placements_[i].uv);
            list.KeepMeshBox(box.Box());
        }
        first = end;
    }
}

}  // namespace engine
