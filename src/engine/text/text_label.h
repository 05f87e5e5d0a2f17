// A text on a node: the string, how it is laid out (size, area, alignment, wrapping, fitting) and
// how it looks (colour, outline, gradient). On a canvas it fills its rectangle and tells layouts
// its size; elsewhere it lays out in `settings.area`. It lays itself out again only when the text,
// a setting, its rectangle or the language changed, and meshes again only when the layout, the
// look or the drawn scale did, so an unchanged label costs nothing per frame.
#pragma once
#include <string>
#include <string_view>

#include "engine/math/affine.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/text_display.h"
#include "engine/values/enum_names.h"

namespace engine {

class FontLibrary;

inline const EnumNames& CbEnumNames(HorizontalAlign) {
    static const EnumNames names("HorizontalAlign", "Left, Center, Right");
    return names;
}
inline const EnumNames& CbEnumNames(VerticalAlign) {
    static const EnumNames names("VerticalAlign", "Top, Middle, Bottom");
    return names;
}

class TextLabel : public Graphic, public LayoutSource, public TextDisplay {
public:
    // The one family there is; the theme names it.
    static constexpr std::string_view kFontName = "Quicksand Bold";
    // Inline <sprite name="Gem"> pictures are the sprites under this path ("Sprites/Inline/Gem").
    static constexpr std::string_view kInlineSpriteFolder = "Sprites/Inline/";

    std::string text;
    std::string font{kFontName};
    TextSettings settings;  // settings.area counts only on a node without a rectangle
    TextLook look;          // look.color is not used: the Graphic's colour colours the text

    TextLabel();

    void SetText(std::string value) { text = std::move(value); }
    // For text fields: shows exactly what was typed, markup and all.
    void ShowLiteralText(const std::string& value) override;

    // The current layout, made now if anything changed.
    const TextLayout& Layout();
    bool HasLinks() { return Layout().HasLinks(); }
    // The link id under a point in world (canvas) units, or nullptr.
    const std::string* LinkAt(Vec2 world);

    void Draw(UiDrawContext& context) override;
    // Preferred width: the text on one line; preferred height: wrapped to the current width.
    Answer MeasureLayout(int axis) override;

    // The mesh for a scale of pass pixels per local unit.
    const TextMesh& Mesh(float pixelsPerUnit);

    // How often the text was laid out and meshed, so that tests can see nothing is redone.
    int LayoutCount() const { return layoutCount_; }
    int MeshCount() const { return meshCount_; }

    template <typename V>
    void VisitFields(V&& visit) {
        VisitGraphicFields(visit);
        visit("text", text);
        visit("font", font);
        visit("fontSize", settings.size);  // "size" is the rectangle's
        visit("align", settings.horizontal);
        visit("valign", settings.vertical);
        visit("wrap", settings.wrap);
        visit("lineSpacing", settings.lineSpacing);
        visit("fit", settings.fit);
        visit("minSize", settings.minSize);
        visit("ellipsis", settings.ellipsis);
        visit("literal", settings.literal);
        visit("outline", look.outlineColor);
        visit("outlineWidth", look.outlineWidth);
        visit("gradient", look.gradient);
        visit("gradientTop", look.gradientTop);
        visit("gradientBottom", look.gradientBottom);
    }

private:
    struct CachedLayout {
        TextLayout layout;
        TextSettings settings;
        std::string text;
        uint32_t revision = 0;  // of the fonts; none is 0, so the first look always lays out
    };

    // The settings as laid out: the area is the rectangle's when there is one.
    TextSettings Effective() const;
    // Lays out again when the text, the settings or the language differ from the cache's.
    bool Refresh(CachedLayout& cache, const TextSettings& s);
    void CheckFont();
    void DrawSprites(DrawList& list, const TextMesh& mesh, const Affine& toWorld, Color tint, SortKey key);

    FontLibrary* fonts_;
    CachedLayout drawn_;
    CachedLayout measured_[2];  // by axis: on one line; wrapped to the width it has
    int layoutCount_ = 0;

    TextMesh mesh_;
    TextLook meshedLook_;
    float meshedScale_ = 0;
    int meshedLayout_ = -1;
    int meshCount_ = 0;
    std::string checkedFont_;
};

}  // namespace engine
