// A label's text laid out in lines: translated texts and what players type (nicknames, chat) meet
// the line breaking of every language, with the language's whole words from outside as well. In
// every box and mode each glyph points at a line and a style that exist; unless the text was cut
// to fit, breaking loses and repeats no character, and a wrapped line is wider than its box only
// when one glyph alone is.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/text/font_library.h"
#include "engine/text/line_breaks.h"
#include "engine/text/text_layout.h"
#include "engine/text/whole_words.h"
#include "fuzz/fuzz_input.h"

namespace {

constexpr const char* kLanguages[] = {"en", "ko", "ja", "zh-TW"};
// Boxes as wide and as tall as the game's labels, in canvas units, and its sizes of type.
constexpr float kWidthStep = 8;
constexpr float kHeightStep = 4;
constexpr float kLeastSize = 20;
constexpr float kTolerance = 0.01f;

engine::FontLibrary& Fonts() {
    static engine::FontLibrary fonts(engine::FontFiles::FindSystemFonts());
    return fonts;
}

bool Shown(char32_t cp) {
    return cp != '\n' && !engine::line_breaks::IsBreakingSpace(cp) && !engine::line_breaks::IsInvisible(cp) &&
           !engine::line_breaks::IsNoBreakSpace(cp);
}

void Check(const engine::TextLayout& layout, const engine::TextSettings& settings) {
    std::vector<int> glyphsOnLine(layout.lines.size());
    for (const engine::PlacedGlyph& glyph : layout.glyphs) {
        if (glyph.line < 0 || glyph.line >= static_cast<int>(layout.lines.size())) std::abort();
        if (glyph.style < 0 || glyph.style >= static_cast<int>(layout.text.styles.size())) std::abort();
        ++glyphsOnLine[glyph.line];
    }
    if (layout.truncated) return;
    std::u32string expected, placed;
    size_t sprites = 0;
    for (const engine::TextElement& element : layout.text.elements) {
        if (element.sprite >= 0)
            ++sprites;
        else if (Shown(element.codepoint))
            expected += element.codepoint;
    }
    for (const engine::PlacedGlyph& glyph : layout.glyphs) placed += glyph.codepoint;
    if (placed != expected || layout.sprites.size() != sprites) std::abort();
    if (!settings.wrap || settings.area.w <= 0) return;
    for (size_t k = 0; k < layout.lines.size(); ++k)
        if (layout.lines[k].width > settings.area.w + kTolerance && glyphsOnLine[k] > 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cb::fuzz::FuzzInput input(data, size);
    const uint8_t modes = input.Byte();
    engine::TextSettings settings;
    settings.rich = modes & 4;
    settings.wrap = !(modes & 8);
    settings.fit = modes & 16;
    settings.ellipsis = modes & 32;
    settings.area.w = input.Byte() * kWidthStep;
    settings.area.h = input.Byte() * kHeightStep;
    settings.size = kLeastSize + input.Byte() % 64;
    settings.minSize = kLeastSize;
    const std::string words(input.Line());
    engine::FontLibrary& fonts = Fonts();
    fonts.SetLanguage(kLanguages[modes & 3]);
    fonts.SetWholeWords(engine::WholeWords(words));
    Check(engine::TextLayout::Build(fonts, input.Rest(), settings), settings);
    return 0;
}
