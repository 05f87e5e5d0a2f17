/*
 * Keeps a text's layout and mesh and rebuilds each only when something it was made from has
 * changed. Setters compare the new value with the stored one and raise dirty flags, and the work
 * waits until Layout() or Mesh() is asked for. A draw runs Mesh(), which first runs Layout(), then
 * hands the mesh to the atlas pages and writes the inline sprites itself. Layout is independent of
 * the drawn scale, whereas the mesh belongs to one rounded scale and one generation of the glyph
 * atlas.
 */
#include "engine/text/text_label.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite_mesh.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/text/atlas_textures.h"
#include "engine/text/font_library.h"
#include "engine/ui/ui_sprites.h"

namespace engine {

REGISTER_COMPONENT(TextLabel);
namespace {

// Glyphs are rasterised for the scale they are drawn at, in steps of a quarter octave, so that a
// label that pulses or zooms reuses a few rasterisations instead of making one per frame.
constexpr float kStepsPerOctave = 4;

// Guards the logarithm in ScaleStep: zero, a negative, an infinity and NaN all fail here.
bool IsDrawnScale(float pixelsPerUnit) { return pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit); }
// Steps are whole numbers: a scale of 1.5 gives log2 0.585, times 4 is 2.34, so step 2, which
// StepScale turns back into about 1.41.
float ScaleStep(float pixelsPerUnit) { return std::round(std::log2(pixelsPerUnit) * kStepsPerOctave); }
float StepScale(float step) { return std::exp2(step / kStepsPerOctave); }

// A scale that cannot be drawn falls back to 1, so Mesh() can be called directly with such a
// value; Draw() returns before it gets here.
float QuantisedScale(float pixelsPerUnit) {
    return IsDrawnScale(pixelsPerUnit) ? StepScale(ScaleStep(pixelsPerUnit)) : 1;
}

// Once per path: a label draws every frame.
void WarnMissingSprite(const std::string& path) {
    static std::unordered_set<std::string> reported;
    if (reported.insert(path).second) Log::Warn("Text: no sprite at {} for an inline <sprite> tag", path);
}

}  // namespace

// The layout and mesh are local and dropped at the end; what lasts is what the rebuilds leave in
// the font library. The two scales may come in either order. From 1 to 2 the loop runs steps 0 to
// 4, meshing at about 1, 1.19, 1.41, 1.68 and 2, the same values that QuantisedScale gives a
// label's draw.
void PrepareGlyphs(FontLibrary& fonts, std::string_view text, const TextSettings& settings,
                   const TextLook& look, float lowestPixelsPerUnit, float highestPixelsPerUnit) {
    if (!IsDrawnScale(lowestPixelsPerUnit) || !IsDrawnScale(highestPixelsPerUnit)) return;
    TextLayout layout;
    layout.Rebuild(fonts, text, settings);
    TextMesh mesh;
    // Has to outlive the loop, so that each rebuild runs while it is in force.
    const FontLibrary::PreparingGlyphs preparing(fonts);
    const float low = ScaleStep(lowestPixelsPerUnit), high = ScaleStep(highestPixelsPerUnit);
    for (float step = std::min(low, high); step <= std::max(low, high); ++step)
        mesh.Rebuild(layout, look, fonts, StepScale(step));
}

TextLabel::TextLabel() : fonts_(&FontLibrary::Shared()) {}

// The mesh is built from the layout, so it goes stale too. Layout() clears only its own flag; the
// mesh's stays up until Mesh() runs.
void TextLabel::ChangeLayout() {
    layoutDirty_ = true;
    meshDirty_ = true;
}

void TextLabel::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    ChangeLayout();
}

void TextLabel::SetSettings(const TextSettings& settings) {
    if (settings == settings_) return;
    settings_ = settings;
    ChangeLayout();
}

// Edits a copy, because SetSettings finds a change by comparing with the stored settings: edited
// in place, they would equal themselves and nothing would be marked.
template <typename Edit>
void TextLabel::EditSettings(Edit edit) {
    TextSettings settings = settings_;
    edit(settings);
    SetSettings(settings);
}

template <typename Edit>
void TextLabel::EditLook(Edit edit) {
    TextLook look = look_;
    edit(look);
    SetLook(look);
}

void TextLabel::SetSize(float size) {
    EditSettings([&](TextSettings& s) { s.size = size; });
}
void TextLabel::SetArea(const Rect& area) {
    EditSettings([&](TextSettings& s) { s.area = area; });
}
void TextLabel::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    EditSettings([&](TextSettings& s) { s.horizontal = horizontal, s.vertical = vertical; });
}
void TextLabel::SetWrap(bool wrap) {
    EditSettings([&](TextSettings& s) { s.wrap = wrap; });
}
void TextLabel::SetFit(bool fit, float minSize) {
    EditSettings([&](TextSettings& s) { s.fit = fit, s.minSize = minSize; });
}
void TextLabel::SetEllipsis(bool ellipsis) {
    EditSettings([&](TextSettings& s) { s.ellipsis = ellipsis; });
}
void TextLabel::SetLineSpacing(float spacing) {
    EditSettings([&](TextSettings& s) { s.lineSpacing = spacing; });
}
void TextLabel::SetLiteral(bool literal) {
    EditSettings([&](TextSettings& s) { s.rich = !literal; });
}

void TextLabel::SetLook(const TextLook& look) {
    if (look == look_) return;
    // New colours (a fading alpha, say) repaint the quads the mesh has; a new outline width or a
    // typed-out count changes the quads themselves.
    if (look.SameQuads(look_))
        coloursDirty_ = true;
    else
        meshDirty_ = true;
    // Stored only after the comparison above, which needs the old look.
    look_ = look;
}

void TextLabel::SetColor(Color color) {
    EditLook([&](TextLook& l) { l.color = color; });
}
void TextLabel::SetOutline(float width, Color color) {
    EditLook([&](TextLook& l) { l.outlineWidth = width, l.outlineColor = color; });
}
// Turns the corner gradient off as well, since ClearGradient leaves that flag as an earlier
// SetCornerGradient set it.
void TextLabel::SetGradient(Color top, Color bottom) {
    EditLook([&](TextLook& l) {
        l.gradient = true, l.cornerGradient = false, l.gradientTop = top, l.gradientBottom = bottom;
    });
}
void TextLabel::SetCornerGradient(Color topLeft, Color topRight, Color bottomLeft, Color bottomRight) {
    EditLook([&](TextLook& l) {
        l.gradient = true, l.cornerGradient = true, l.gradientTop = topLeft, l.gradientTopRight = topRight;
        l.gradientBottom = bottomLeft, l.gradientBottomRight = bottomRight;
    });
}
void TextLabel::ClearGradient() {
    EditLook([](TextLook& l) { l.gradient = false; });
}
void TextLabel::SetAlpha(float alpha) {
    EditLook([&](TextLook& l) { l.alpha = alpha; });
}
void TextLabel::SetVisibleCharacters(int count) {
    EditLook([&](TextLook& l) { l.visibleCharacters = count; });
}

const TextLayout& TextLabel::Layout() {
    // A change of language changes which faces draw the text.
    if (fontRevision_ != fonts_->Revision()) ChangeLayout();
    if (layoutDirty_) {
        layout_.Rebuild(*fonts_, text_, settings_);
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

// Layout() comes first because it may raise meshDirty_, which the tests below read. In a fade at a
// steady scale, the first new alpha costs one full rebuild that keeps the quads, and later ones
// only recolour.
const TextMesh& TextLabel::Mesh(float pixelsPerUnit) {
    const TextLayout& layout = Layout();
    float scale = QuantisedScale(pixelsPerUnit);
    if (coloursDirty_ && !meshDirty_ && scale == meshPixelsPerUnit_ && !mesh_.keepsQuads) {
        // The first change of colours alone: from then on the mesh keeps its quads, to colour
        // them again. Labels whose colours stay spare the list.
        mesh_.keepsQuads = true;
        meshDirty_ = true;
    }
    // Glyphs placed before the atlas's pages started over are gone from them.
    const uint32_t glyphGeneration = fonts_->Atlas().Generation();
    if (meshDirty_ || scale != meshPixelsPerUnit_ || glyphGeneration != meshGlyphGeneration_) {
        mesh_.Rebuild(layout, look_, *fonts_, scale);
        meshPixelsPerUnit_ = scale;
        // This is the generation read before the rebuild, so if it moved on meanwhile, the next
        // call sees a mismatch and rebuilds.
        meshGlyphGeneration_ = glyphGeneration;
        meshDirty_ = false;
        coloursDirty_ = false;
        ++meshCount_;
    } else if (coloursDirty_) {
        mesh_.Recolour(layout, look_);
        coloursDirty_ = false;
        ++recolourCount_;
    }
    return mesh_;
}

void TextLabel::Draw(DrawList& list, AtlasTextures& pages, SortKey key, Color tint) {
    Draw(list, pages, key, tint, GetNode() ? GetNode()->WorldMatrix() : Affine{});
}

void TextLabel::Draw(DrawList& list, AtlasTextures& pages, SortKey key, Color tint, const Affine& toWorld) {
    // Returning here leaves the dirty flags up, so changes made while the label is invisible cost
    // one rebuild when it shows again.
    if (text_.empty() || look_.alpha <= 0) return;
    // The absolute value lets a mirrored label draw: 2 pixels per unit at a horizontal scale of
    // -1.5 gives 3.
    float pixelsPerUnit = list.PixelsPerUnit() * std::abs(toWorld.Scale().x);
    // Shrunk to nothing (a popup's panel before its entrance scales it up), the label covers no
    // pixel: its mesh would be built, and its glyphs rasterised, at a made-up scale of one.
    if (!IsDrawnScale(pixelsPerUnit)) return;
    const TextMesh& mesh = Mesh(pixelsPerUnit);
    pages.Draw(list, mesh, toWorld, key, tint);
    DrawSprites(list, mesh, toWorld, pixelsPerUnit, key, tint.a);
}

void TextLabel::DrawSprites(DrawList& list, const TextMesh& mesh, const Affine& toWorld, float pixelsPerUnit,
                            SortKey key, float alpha) const {
    // Sprites take the exact scale, not the rounded one, when asking for a picture of the right
    // pixel size. One that is missing is skipped and the rest still draw.
    for (const InlineSprite& sprite : mesh.sprites) {
        std::string path(kInlineSpriteFolder);
        path += sprite.name;
        std::optional<UiSprite> picture = UiSprites::Find(path, sprite.box.Size() * pixelsPerUnit);
        if (!picture) {
            WarnMissingSprite(path);
            continue;
        }
        SpriteDraw draw;
        draw.region = picture->region;
        // The box's minimum corner is the origin, matching the zero pivot below.
        draw.transform = toWorld * Affine::Trs(sprite.box.Min(), 0, {1, 1});
        draw.size = sprite.box.Size();
        draw.pivot = {0, 0};
        // White keeps the picture's own colours: of the caller's tint only the alpha reaches it.
        draw.tint = Color::White().WithAlpha(mesh.spriteAlpha * alpha);
        draw.key = key;
        SpriteMesh::Write(list, draw);
    }
}

}  // namespace engine
