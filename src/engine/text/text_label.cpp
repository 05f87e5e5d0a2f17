#include "engine/text/text_label.h"

#include <cmath>
#include <unordered_set>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_mesh.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/tag_registry.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sprites.h"

namespace engine {

REGISTER_COMPONENT(TextLabel);
REGISTER_TEMPLATE_TAG("Text", [](Node& n) {
    n.AddComponent<RectTransform>();
    n.AddComponent<TextLabel>();
});

namespace {

// Glyphs are rasterised for the scale they are drawn at, in steps of a quarter octave, so that a
// label that pulses or zooms reuses a few rasterisations instead of making one per frame.
float QuantisedScale(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return 1;
    constexpr float kStepsPerOctave = 4;
    return std::exp2(std::round(std::log2(pixelsPerUnit) * kStepsPerOctave) / kStepsPerOctave);
}

// Once per path: a label draws every frame.
void WarnMissingSprite(const std::string& path) {
    static std::unordered_set<std::string> reported;
    if (reported.insert(path).second) Log::Warn("Text: no sprite at {} for an inline <sprite> tag", path);
}

}  // namespace

TextLabel::TextLabel() : fonts_(&FontLibrary::Shared()) {
    // Labels are read, not pressed: touches go through to the button or panel behind them.
    raycastTarget = false;
}

void TextLabel::ShowLiteralText(const std::string& value) {
    text = value;
    settings.literal = true;
}

TextSettings TextLabel::Effective() const {
    TextSettings s = settings;
    if (GetNode())
        if (auto* rect = GetNode()->GetComponent<RectTransform>()) s.area = rect->LocalRect();
    return s;
}

bool TextLabel::Refresh(CachedLayout& cache, const TextSettings& s) {
    // A change of language changes which faces draw the text.
    if (cache.revision == fonts_->Revision() && cache.settings == s && cache.text == text) return false;
    CheckFont();
    cache.layout = TextLayout::Build(*fonts_, text, s);
    cache.settings = s;
    cache.text = text;
    cache.revision = fonts_->Revision();
    return true;
}

const TextLayout& TextLabel::Layout() {
    if (Refresh(drawn_, Effective())) ++layoutCount_;
    return drawn_.layout;
}

void TextLabel::CheckFont() {
    if (font == checkedFont_) return;
    checkedFont_ = font;
    if (!font.empty() && font != kFontName)
        Log::Error("Text: the font \"{}\" of \"{}\" is not there; the game has \"{}\"", font,
                   GetNode() ? GetNode()->Name() : std::string(), kFontName);
}

const std::string* TextLabel::LinkAt(Vec2 world) {
    Vec2 local = GetNode() ? GetNode()->InverseTransformPoint(world) : world;
    return Layout().LinkAt(local);
}

LayoutSource::Answer TextLabel::MeasureLayout(int axis) {
    TextSettings s = Effective();
    s.fit = false;
    s.ellipsis = false;
    if (axis == 0) {
        s.area = {};  // one line per forced break: the width it would like
    } else {
        s.area.h = 0;  // wrapped to the width it has, as tall as that makes it
    }
    CachedLayout& measured = measured_[axis == 0 ? 0 : 1];
    Refresh(measured, s);
    float preferred = axis == 0 ? measured.layout.bounds.w : measured.layout.bounds.h;
    return {0, preferred, -1};
}

const TextMesh& TextLabel::Mesh(float pixelsPerUnit) {
    const TextLayout& layout = Layout();
    TextLook wanted = look;
    wanted.color = color;
    float scale = QuantisedScale(pixelsPerUnit);
    if (meshedLayout_ != layoutCount_ || !(meshedLook_ == wanted) || meshedScale_ != scale) {
        mesh_ = TextMesh::Build(layout, wanted, *fonts_, scale);
        meshedLook_ = wanted;
        meshedScale_ = scale;
        meshedLayout_ = layoutCount_;
        ++meshCount_;
    }
    return mesh_;
}

void TextLabel::Draw(UiDrawContext& context) {
    Color tint = stateTint;
    tint.a *= context.alpha;
    if (text.empty() || tint.a <= 0 || color.a <= 0) return;
    AtlasTextures* pages = AtlasTextures::Shared();
    if (!pages) return;
    const Affine& toWorld = GetNode()->WorldMatrix();
    const TextMesh& mesh = Mesh(context.list.PixelsPerUnit() * std::abs(toWorld.Scale().x));
    pages->Draw(context.list, mesh, toWorld, context.key, tint);
    DrawSprites(context.list, mesh, toWorld, tint, context.key);
}

void TextLabel::DrawSprites(DrawList& list, const TextMesh& mesh, const Affine& toWorld, Color tint,
                            SortKey key) {
    for (const InlineSprite& sprite : mesh.sprites) {
        std::string path(kInlineSpriteFolder);
        path += sprite.name;
        std::optional<UiSprite> picture = UiSprites::Find(path);
        if (!picture) {
            WarnMissingSprite(path);
            continue;
        }
        SpriteDraw draw;
        draw.region = picture->region;
        draw.transform = toWorld * Affine::Trs(sprite.box.Min(), 0, {1, 1});
        draw.size = sprite.box.Size();
        draw.pivot = {0, 0};
        draw.tint = Color::White().WithAlpha(mesh.spriteAlpha * color.a) * tint;
        draw.key = key;
        SpriteMesh::Write(list, draw);
    }
}

}  // namespace engine
