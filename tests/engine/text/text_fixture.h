// The system fonts, shared by the text tests: opening the CJK collection costs a little, and a
// fresh library per test would only repeat it.
#pragma once
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"

namespace engine::testing {

inline FontLibrary& Fonts() {
    static FontLibrary fonts(FontFiles::FindSystemFonts());
    return fonts;
}

// The text of each line, in order, from a layout.
inline std::vector<std::u32string> LineTexts(const TextLayout& layout) {
    std::vector<std::u32string> lines(layout.lines.size());
    for (const PlacedGlyph& g : layout.glyphs) lines[g.line] += g.codepoint;
    return lines;
}

}  // namespace engine::testing
