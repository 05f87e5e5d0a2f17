#include "engine/text/atlas_textures.h"

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_mesh.h"

namespace engine {
namespace {

AtlasTextures* g_current = nullptr;

}  // namespace

AtlasTextures::AtlasTextures(Renderer& renderer, const GlyphAtlas& atlas)
    : renderer_(renderer), atlas_(atlas) {
    g_current = this;
}

AtlasTextures* AtlasTextures::Current() { return g_current; }

AtlasTextures::~AtlasTextures() {
    if (g_current == this) g_current = nullptr;
    for (const Uploaded& page : uploaded_)
        if (page.texture) renderer_.DestroyTexture(page.texture);
}

TextureId AtlasTextures::Page(int page) {
    const auto& pages = atlas_.Pages();
    if (page < 0 || page >= int(pages.size())) return {};
    if (int(uploaded_.size()) <= page) uploaded_.resize(page + 1);
    const AtlasPage& source = pages[page];
    Uploaded& target = uploaded_[page];
    if (!target.texture) {
        target.texture = renderer_.CreateTexture(source.width, source.height, source.rgba);
        target.version = source.version;
    } else if (target.version != source.version) {
        renderer_.UpdateTexture(target.texture, {0, 0, source.width, source.height}, source.rgba.data(),
                                source.width * 4);
        target.version = source.version;
    }
    return target.texture;
}

void AtlasTextures::Draw(DrawList& list, const TextMesh& mesh, const Affine& toWorld, SortKey key,
                         Color tint) {
    for (const TextBatch& batch : mesh.batches) {
        TextureId texture = Page(batch.page);
        if (!texture) continue;
        list.AddMesh(texture, BlendMode::Alpha, key, toWorld, batch.vertices, batch.indices, tint);
    }
}

}  // namespace engine
