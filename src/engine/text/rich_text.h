// A label's text split into characters, each with its style. The markup:
//   <color=#rrggbb>…</color>  <b>…</b>  <size=N>…</size> (N units, or N% of the label's size)
//   <sprite name="icon">      an inline box that the caller fills with a sprite
//   <link="id">…</link>       a tappable span, found again by hit testing
// A tag that is not one of these stays in the text as written. In literal mode nothing is markup,
// which is how anything a player typed is shown.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct TextStyle {
    std::optional<Color> color;  // none: the label's colour
    bool bold = false;
    float size = 0;     // units from a <size=N> tag; 0: the label's size
    float percent = 1;  // from a <size=N%> tag, of the label's size
    int link = -1;      // index into RichText::links
    bool operator==(const TextStyle&) const = default;
};

struct TextElement {
    char32_t codepoint = 0;  // '\n' is a forced line break
    int style = 0;           // index into RichText::styles
    int sprite = -1;         // index into RichText::sprites when the element is an inline sprite
};

struct RichText {
    std::vector<TextElement> elements;
    std::vector<TextStyle> styles{TextStyle{}};  // styles[0] is the plain style
    std::vector<std::string> links;
    std::vector<std::string> sprites;

    static RichText Parse(std::string_view text, bool literal);
    // The same into this one, keeping its buffers.
    void Reparse(std::string_view text, bool literal);
};

}  // namespace engine
