#include "engine/text/text_label.h"

#include <cmath>

#include "engine/render/draw_list.h"
#include "engine/render/sprite_mesh.h"
#include "engine/scene/node.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"

namespace engine {
namespace {

TextLabel::SpriteLookup& Lookup() {
    static TextLabel::SpriteLookup lookup;
    return lookup;
}

// Glyphs are rasterised for the scale they are drawn at, in steps of a quarter octave, so that a
// label that pulses or zooms reuses a few rasterisations instead of making one per frame.
float QuantisedScale(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return 1;
    constexpr float kStepsPerOctave = 4;
    return std::exp2(std::round(std::log2(pixelsPerUnit) * kStepsPerOctave) / kStepsPerOctave);
}

}  // namespace

void TextLabel::SetSpriteLookup(SpriteLookup lookup) { Lookup() = std::move(lookup); }

TextLabel::TextLabel() : fonts_(&FontLibrary::Shared()) {}

void TextLabel::ChangeLayout() {
    layoutDirty_ = true;
    meshDirty_ = true;
}

void TextLabel::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ChangeLayout();
}

void TextLabel::SetSettings(const TextSettings& settings) {
    if (settings == settings_) return;
    settings_ = settings;
    ChangeLayout();
}

void TextLabel::SetSize(float size) {
    TextSettings s = settings_;
    s.size = size;
    SetSettings(s);
}

void TextLabel::SetArea(const Rect& area) {
    TextSettings s = settings_;
    s.area = area;
    SetSettings(s);
}

void TextLabel::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    TextSettings s = settings_;
    s.horizontal = horizontal;
    s.vertical = vertical;
    SetSettings(s);
}

void TextLabel::SetWrap(bool wrap) {
    TextSettings s = settings_;
    s.wrap = wrap;
    SetSettings(s);
}

void TextLabel::SetFit(bool fit, float minSize) {
    TextSettings s = settings_;
    s.fit = fit;
    s.minSize = minSize;
    SetSettings(s);
}

void TextLabel::SetEllipsis(bool ellipsis) {
    TextSettings s = settings_;
    s.ellipsis = ellipsis;
    SetSettings(s);
}

void TextLabel::SetLineSpacing(float spacing) {
    TextSettings s = settings_;
    s.lineSpacing = spacing;
    SetSettings(s);
}

void TextLabel::SetLiteral(bool literal) {
    TextSettings s = settings_;
    s.rich = !literal;
    SetSettings(s);
}

void TextLabel::SetLook(const TextLook& look) {
    if (look == look_) return;
    look_ = look;
    meshDirty_ = true;
}

void TextLabel::SetColor(Color color) {
    TextLook l = look_;
    l.color = color;
    SetLook(l);
}

void TextLabel::SetOutline(float width, Color color) {
    TextLook l = look_;
    l.outlineWidth = width;
    l.outlineColor = color;
    SetLook(l);
}

void TextLabel::SetGradient(Color top, Color bottom) {
    TextLook l = look_;
    l.gradient = true;
    l.gradientTop = top;
    l.gradientBottom = bottom;
    SetLook(l);
}

void TextLabel::ClearGradient() {
    TextLook l = look_;
    l.gradient = false;
    SetLook(l);
}

void TextLabel::SetAlpha(float alpha) {
    TextLook l = look_;
    l.alpha = alpha;
    SetLook(l);
}

void TextLabel::SetVisibleCharacters(int count) {
    TextLook l = look_;
    l.visibleCharacters = count;
    SetLook(l);
}

const TextLayout& TextLabel::Layout() {
    // A change of language changes which faces draw the text.
    if (fontRevision_ != fonts_->Revision()) ChangeLayout();
    if (layoutDirty_) {
        layout_ = TextLayout::Build(*fonts_, text_, settings_);
        fontRevision_ = fonts_->Revision();
        layoutDirty_ = false;
        ++layoutCount_;
    }
    return layout_;
}

Vec2 TextLabel::PreferredSize() { return Layout().bounds.Size(); }

const std::string* TextLabel::LinkAt(Vec2 world) {
    Vec2 local = GetNode() ? GetNode()->InverseTransformPoint(world) : world;
    return Layout().LinkAt(local);
}

const TextMesh& TextLabel::Mesh(float pixelsPerUnit) {
    const TextLayout& layout = Layout();
    float scale = QuantisedScale(pixelsPerUnit);
    if (meshDirty_ || scale != meshPixelsPerUnit_) {
        mesh_ = TextMesh::Build(layout, look_, *fonts_, scale);
        meshPixelsPerUnit_ = scale;
        meshDirty_ = false;
        ++meshCount_;
    }
    return mesh_;
}

void TextLabel::Draw(DrawList& list, AtlasTextures& pages, SortKey key) {
    if (text_.empty() || look_.alpha <= 0) return;
    const Affine& toWorld = GetNode() ? GetNode()->WorldMatrix() : Affine{};
    float pixelsPerUnit = list.PixelsPerUnit() * std::abs(toWorld.Scale().x);
    const TextMesh& mesh = Mesh(pixelsPerUnit);
    pages.Draw(list, mesh, toWorld, key);
    DrawSprites(list, mesh, key);
}

void TextLabel::DrawSprites(DrawList& list, const TextMesh& mesh, SortKey key) const {
    if (mesh.sprites.empty() || !Lookup()) return;
    const Affine& toWorld = GetNode() ? GetNode()->WorldMatrix() : Affine{};
    for (const InlineSprite& sprite : mesh.sprites) {
        std::optional<TextureRegion> region = Lookup()(sprite.name);
        if (!region) continue;
        SpriteDraw draw;
        draw.region = *region;
        draw.transform = toWorld * Affine::Trs(sprite.box.Min(), 0, {1, 1});
        draw.size = sprite.box.Size();
        draw.pivot = {0, 0};
        draw.tint = Color::White().WithAlpha(mesh.spriteAlpha);
        draw.key = key;
        SpriteMesh::Write(list, draw);
    }
}

}  // namespace engine
