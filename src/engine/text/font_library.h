// The game's type: Quicksand Bold for Latin text, with Noto Sans CJK behind it for every glyph
// that Quicksand lacks. The CJK face follows the language (Korean, Japanese or Traditional
// Chinese forms); Korean glyphs show in every language. Owns the glyph atlas that labels share.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/font_face.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/whole_words.h"

namespace engine {

struct FontFiles {
    std::string latin;  // Quicksand Bold
    std::string cjk;    // the Noto Sans CJK Bold collection

    // The system's files: the Debian paths, else what fontconfig finds.
    static FontFiles FindSystemFonts();
};

class FontLibrary {
public:
    enum Face : int { kLatin = 0, kKorean, kJapanese, kChinese, kFaceCount };
    // A code point that no face draws is shown as a box of this face.
    static constexpr int kMissingFace = -1;

    explicit FontLibrary(FontFiles files);
    ~FontLibrary();
    // The fonts of the process, opened on first use.
    static FontLibrary& Shared();

    // "ko", "en", "ja" or "zh-TW"; any other code gets the Korean forms. A new language keeps no
    // whole words of the old one.
    void SetLanguage(std::string_view code);
    const std::string& Language() const { return language_; }
    // The shown language's words that its lines keep whole.
    void SetWholeWords(WholeWords words);
    const WholeWords& Words() const { return words_; }
    // Changes with the language, so that labels lay themselves out again.
    uint32_t Revision() const { return revision_; }

    // The first face of the language's chain that draws `cp`, or kMissingFace.
    int FaceFor(char32_t cp);
    GlyphMetrics Measure(int face, char32_t cp, bool bold);
    float Kerning(int face, char32_t before, char32_t after);
    // The line metrics of the Latin face, which set the line height in every language.
    FaceMetrics LineMetrics();

    // The packed glyph, rasterised on first use (a box for kMissingFace).
    const AtlasGlyph& Glyph(int face, char32_t cp, int sizePx, int outlinePx, bool bold);
    // While one lives, Glyph() rasterises a glyph not made yet without packing it
    // (GlyphAtlas::Prepare) and answers a blank, so that a text meshed meanwhile only makes its
    // glyphs ahead. Its end, by a throw too, has every later glyph packed and drawn again.
    class PreparingGlyphs {
    public:
        explicit PreparingGlyphs(FontLibrary& fonts) : fonts_(fonts) { fonts_.preparing_ = true; }
        ~PreparingGlyphs() { fonts_.preparing_ = false; }
        PreparingGlyphs(const PreparingGlyphs&) = delete;
        PreparingGlyphs& operator=(const PreparingGlyphs&) = delete;

    private:
        FontLibrary& fonts_;
    };
    GlyphAtlas& Atlas() { return atlas_; }

private:
    std::array<std::unique_ptr<FontFace>, kFaceCount> faces_;
    std::vector<int> chain_;
    std::string language_;
    WholeWords words_;
    uint32_t revision_ = 0;
    std::unordered_map<char32_t, int> resolved_;
    GlyphAtlas atlas_;
    bool preparing_ = false;
};

}  // namespace engine
