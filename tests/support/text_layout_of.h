// A text laid out in a label's own rectangle with the label's own settings, as it would be drawn
// (the alignment aside, which moves lines but never breaks or shrinks them).
#pragma once
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/node.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace cb::testing {

inline engine::TextLayout LayoutIn(engine::UiText& field, std::string_view text) {
    engine::TextSettings settings;
    settings.size = field.size;
    settings.area = field.GetNode()->GetComponent<engine::RectTransform>()->LocalRect();
    settings.wrap = field.wrap;
    settings.fit = field.fit;
    settings.minSize = field.minSize;
    settings.lineSpacing = field.lineSpacing;
    settings.ellipsis = field.ellipsis;
    settings.rich = !field.literal;
    return engine::TextLayout::Build(engine::FontLibrary::Shared(), text, settings);
}

// Whether a line ends inside a word, of Latin letters and digits or of katakana, where the text
// writes no break (a line break or a zero-width space): a name or label split inside its one word
// reads as two.
inline bool BreaksInsideAWord(const engine::TextLayout& layout) {
    std::vector<bool> writtenBreakBefore;  // by shown character
    bool pending = false;
    for (const engine::TextElement& e : layout.text.elements) {
        if (e.codepoint == '\n') {
            pending = true;
            continue;
        }
        writtenBreakBefore.push_back(std::exchange(pending, e.codepoint == 0x200B));
    }
    auto katakana = [](char32_t c) { return c >= 0x30A0 && c <= 0x30FF; };
    auto latin = [](char32_t c) { return c < 0x80 && std::isalnum(static_cast<unsigned char>(c)); };
    for (size_t i = 1; i < layout.glyphs.size(); ++i) {
        const engine::PlacedGlyph &before = layout.glyphs[i - 1], &after = layout.glyphs[i];
        const bool oneWord = after.character == before.character + 1 &&
                             ((katakana(before.codepoint) && katakana(after.codepoint)) ||
                              (latin(before.codepoint) && latin(after.codepoint)));
        if (after.line != before.line && oneWord && !writtenBreakBefore[after.character]) return true;
    }
    return false;
}

}  // namespace cb::testing
