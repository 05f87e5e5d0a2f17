// A text on a node: the string, how it is laid out (size, area, alignment, wrapping, fitting) and
// how it looks (colour, outline, gradient, alpha). It lays itself out again only when the text, a
// layout setting, its area or the language changed, and rebuilds its mesh only when the layout,
// the outline's width, the characters shown or the drawn scale did (new colours alone repaint the
// mesh it has), so an unchanged label costs nothing per frame.
#pragma once
#include <string>
#include <string_view>

#include "engine/math/affine.h"
#include "engine/render/draw_types.h"
#include "engine/scene/component.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_mesh.h"

namespace engine {

class AtlasTextures;
class DrawList;
class FontLibrary;

// Rasterises the glyphs of a text laid out and looking so for every scale that a label's draw
// between these two would mesh it at, so that a text popping through those sizes later (a damage
// number's first digits) finds them made; each is placed on a page at its first draw, where it
// would have gone without this. Makes no object, so it leaves the game's ids as they were;
// called while a battle loads.
void PrepareGlyphs(FontLibrary& fonts, std::string_view text, const TextSettings& settings,
                   const TextLook& look, float lowestPixelsPerUnit, float highestPixelsPerUnit);

class TextLabel : public Component {
public:
    // An inline <sprite name="Gem"> shows the sprite at this path plus the name ("Sprites/Inline/Gem").
    static constexpr std::string_view kInlineSpriteFolder = "Sprites/Inline/";

    TextLabel();

    const std::string& Text() const { return text_; }
    // Copies only a text that differs: widgets hand their text over every frame.
    void SetText(std::string_view text);

    // Layout. The area is in the node's local units; widgets set it from their rectangle.
    const TextSettings& Settings() const { return settings_; }
    void SetSettings(const TextSettings& settings);
    void SetSize(float size);
    void SetArea(const Rect& area);
    void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);
    void SetWrap(bool wrap);
    void SetFit(bool fit, float minSize);
    void SetEllipsis(bool ellipsis);
    void SetLineSpacing(float spacing);
    // Literal text shows markup as typed: for names and anything else a player wrote.
    void SetLiteral(bool literal);

    // Look.
    const TextLook& Look() const { return look_; }
    void SetLook(const TextLook& look);
    void SetColor(Color color);
    void SetOutline(float width, Color color);
    void SetGradient(Color top, Color bottom);
    // A four-corner gradient on every glyph.
    void SetCornerGradient(Color topLeft, Color topRight, Color bottomLeft, Color bottomRight);
    void ClearGradient();
    void SetAlpha(float alpha);
    // Shows only the first `count` characters (-1: all), without laying the text out again.
    void SetVisibleCharacters(int count);
    // Makes room in the mesh for a text of this many characters, outlines and all, so that a
    // label whose text lengthens from one use to the next (a damage number) does not grow its
    // buffer again; a longer text still gets the room it needs.
    void KeepRoomFor(size_t characters) { mesh_.ReserveGlyphs(characters); }

    // The current layout, made now if anything changed.
    const TextLayout& Layout();
    // The size the text takes, for layout groups that fit their children.
    Vec2 PreferredSize();
    bool HasLinks() { return Layout().HasLinks(); }
    // The link id under a point in world units, or nullptr.
    const std::string* LinkAt(Vec2 world);

    // Adds the glyphs and inline sprites to a pass, placed by the node's world matrix and
    // multiplied by tint.
    void Draw(DrawList& list, AtlasTextures& pages, SortKey key, Color tint = Color::White());
    // The same, placed by toWorld in place of the node's world matrix.
    void Draw(DrawList& list, AtlasTextures& pages, SortKey key, Color tint, const Affine& toWorld);
    // The mesh for a scale of pass pixels per local unit, rebuilt only when something changed.
    const TextMesh& Mesh(float pixelsPerUnit);
    // Fetches the mesh that a draw would list, for a caller with other work before the draw.
    void FetchMesh() const { mesh_.Fetch(); }

    // How often the text was laid out, meshed and its mesh coloured again; lets tests see that
    // nothing is redone needlessly.
    int LayoutCount() const { return layoutCount_; }
    int MeshCount() const { return meshCount_; }
    int RecolourCount() const { return recolourCount_; }

private:
    void ChangeLayout();
    template <typename Edit>
    void EditSettings(Edit edit);
    template <typename Edit>
    void EditLook(Edit edit);
    void DrawSprites(DrawList& list, const TextMesh& mesh, const Affine& toWorld, float pixelsPerUnit,
                     SortKey key, float alpha) const;

    std::string text_;
    TextSettings settings_;
    TextLook look_;
    FontLibrary* fonts_;

    TextLayout layout_;
    bool layoutDirty_ = true;
    uint32_t fontRevision_ = 0;
    int layoutCount_ = 0;

    TextMesh mesh_;
    bool meshDirty_ = true;
    bool coloursDirty_ = false;
    float meshPixelsPerUnit_ = 0;
    uint32_t meshGlyphGeneration_ = 0;  // the glyph atlas's when the mesh was made
    int meshCount_ = 0;
    int recolourCount_ = 0;
};

}  // namespace engine
