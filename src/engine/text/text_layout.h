// Lays a text out in a rectangle: lines wrapped at spaces and between CJK characters, forced
// breaks, alignment, line spacing, shrinking to fit and an ellipsis. Measures only; nothing is
// rasterised until a mesh is built from the result. The same text and settings always give
// the same layout.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/text/rich_text.h"
#include "engine/values/enum_names.h"

namespace engine {

class FontLibrary;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// Names for markup: align="Center" valign="Middle".
inline const EnumNames& CbEnumNames(HorizontalAlign) {
    static const EnumNames names("HorizontalAlign", "Left, Center, Right");
    return names;
}
inline const EnumNames& CbEnumNames(VerticalAlign) {
    static const EnumNames names("VerticalAlign", "Top, Middle, Bottom");
    return names;
}

struct TextSettings {
    float size = 48;  // canvas units per em
    // The rectangle to fill. A width of 0 sets no width (and no wrapping), a height of 0 no height;
    // alignment is then about the rectangle's edge or centre on that axis.
    Rect area;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1;  // times the font's line height
    // Shrink from `size` by `fitStep` until the text fits the area, words whole, down to `minSize`.
    bool fit = false;
    float minSize = 38;
    float fitStep = 2;
    // Cut what still does not fit and end the last line with "…".
    bool ellipsis = false;
    bool rich = true;  // false: literal, no markup at all (for anything a player typed)

    bool operator==(const TextSettings&) const = default;
};

// A glyph's place: the pen position on its baseline, in the area's coordinates.
struct PlacedGlyph {
    char32_t codepoint = 0;
    int face = 0;  // FontLibrary face, or FontLibrary::kMissingFace
    bool bold = false;
    float size = 0;  // ems in canvas units, after fitting
    Vec2 pen;
    int style = 0;      // index into TextLayout::text.styles
    int line = 0;       // index into TextLayout::lines
    int character = 0;  // order among the shown characters, for typing a text out
};

// The box for an inline <sprite>; the caller draws the named sprite into it.
struct InlineSprite {
    std::string name;
    Rect box;
    int style = 0;
    int character = 0;
};

struct TextLine {
    float baseline = 0;
    float left = 0, width = 0;  // trailing spaces excluded
    float ascent = 0, descent = 0;
    bool splitWord = false;  // it ends inside a word too wide for a line, split where it overflowed
    Rect Box() const { return {left, baseline - descent, width, ascent + descent}; }
};

// The boxes of one link's span, one per line it runs over.
struct LinkArea {
    int link = 0;  // index into TextLayout::text.links
    Rect box;
};

struct TextLayout {
    RichText text;
    std::vector<PlacedGlyph> glyphs;
    std::vector<InlineSprite> sprites;
    std::vector<TextLine> lines;
    std::vector<LinkArea> linkAreas;
    float size = 0;    // the size used, after fitting
    float scale = 1;   // size / TextSettings::size
    Rect bounds;       // the union of the lines' boxes
    bool fits = true;  // false when the text overflows the area even so
    bool truncated = false;
    int characterCount = 0;

    // The id of the link at `point` (area coordinates), or nullptr.
    const std::string* LinkAt(Vec2 point) const;
    bool HasLinks() const { return !text.links.empty(); }

    static TextLayout Build(FontLibrary& fonts, std::string_view text, const TextSettings& settings);
    // The same in place, keeping the buffers this layout has: a label whose text changes often (a
    // damage number) lays it out without allocating once they are large enough.
    void Rebuild(FontLibrary& fonts, std::string_view text, const TextSettings& settings);
    // The bounds that Build would give, laid out in a layout kept for measuring.
    static Rect Measure(FontLibrary& fonts, std::string_view text, const TextSettings& settings);
};

}  // namespace engine
