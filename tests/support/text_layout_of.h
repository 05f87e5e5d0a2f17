// A text laid out in a label's own rectangle with the label's own settings, as it would be drawn.
#pragma once
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/string_table.h"
#include "engine/scene/node.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_settings.h"
#include "engine/values/utf8.h"

namespace cb::testing {

inline engine::TextLayout LayoutIn(engine::UiText& field, std::string_view text) {
    const engine::Rect area = field.GetNode()->GetComponent<engine::RectTransform>()->LocalRect();
    return engine::TextLayout::Build(engine::FontLibrary::Shared(), text, engine::SettingsOf(field, area));
}

// Where a text laid out in a label ends on the right, in world units.
inline float DrawnRight(engine::UiText& field, const engine::TextLayout& layout) {
    const auto* rect = field.GetNode()->GetComponent<engine::RectTransform>();
    const engine::Rect area = rect->LocalRect(), world = rect->WorldRect();
    return world.x + (layout.bounds.Right() - area.x) * world.w / area.w;
}

// Where a text laid out in a label is drawn, in world units.
inline engine::Rect DrawnRect(engine::UiText& field, const engine::TextLayout& layout) {
    const auto* rect = field.GetNode()->GetComponent<engine::RectTransform>();
    const engine::Rect area = rect->LocalRect(), world = rect->WorldRect();
    const engine::Rect drawn = layout.bounds;
    return {world.x + (drawn.x - area.x) * world.w / area.w, world.y + (drawn.y - area.y) * world.h / area.h,
            drawn.w * world.w / area.w, drawn.h * world.h / area.h};
}

// The text of the label's key in each language that, laid out in the label as drawn, reaches
// over `spot` (a close button, a badge) in world units, as "language: text"; a language that has
// no text of the key is passed over.
inline std::vector<std::string> TextsOver(engine::UiText& label, const engine::StringTable& texts,
                                          const engine::Rect& spot) {
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shownLanguage = fonts.Language();
    std::vector<std::string> over;
    for (std::string_view language : engine::kTextLanguages) {
        const std::string* text = texts.Find(label.text, language);
        if (!text) continue;
        fonts.SetLanguage(language);
        if (DrawnRect(label, LayoutIn(label, *text)).Overlaps(spot))
            over.push_back(std::string(language) + ": " + *text);
    }
    fonts.SetLanguage(shownLanguage);
    return over;
}

// The key's text in each language that, laid out in the child `label` of `parent`, comes nearer
// than `clear` to the child `mark` on its right (a lock, a badge), as "language: text"; nothing when
// none does.
inline std::vector<std::string> TextsNearingMark(engine::Node& parent, std::string_view label,
                                                 std::string_view mark, std::string_view key, float clear) {
    engine::Node* labelNode = parent.FindChild(label);
    engine::Node* markNode = parent.FindChild(mark);
    auto* field = labelNode ? labelNode->GetComponent<engine::UiText>() : nullptr;
    if (!field || !markNode)
        return {parent.Name() + " has no " + std::string(label) + " or " + std::string(mark)};
    const float edge = markNode->GetComponent<engine::RectTransform>()->WorldRect().x - clear;
    engine::Assets assets(*engine::Assets::FindRoot());
    engine::StringTable texts;
    texts.LoadFolder(assets, "text");
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    const std::string shownLanguage = fonts.Language();
    std::vector<std::string> nearing;
    for (std::string_view language : engine::kTextLanguages) {
        fonts.SetLanguage(language);
        const std::string* text = texts.Find(key, language);
        if (!text || DrawnRight(*field, LayoutIn(*field, *text)) > edge)
            nearing.push_back(std::string(language) + ": " + (text ? *text : std::string(key)));
    }
    fonts.SetLanguage(shownLanguage);
    return nearing;
}

// By shown character, whether the text writes a break (a line break or a zero-width space) before it.
inline std::vector<bool> WrittenBreaks(const engine::TextLayout& layout) {
    std::vector<bool> before;
    bool pending = false;
    for (const engine::TextElement& e : layout.text.elements) {
        if (e.codepoint == '\n') {
            pending = true;
            continue;
        }
        before.push_back(std::exchange(pending, e.codepoint == 0x200B));
    }
    return before;
}

// A letter of a katakana word; the word separators ゠ and ・ are not, so a line may break after
// them.
inline bool IsKatakana(char32_t c) { return c >= 0x30A1 && c <= 0x30FF && c != 0x30FB; }

// A kanji of the unified ideographs.
inline bool IsKanji(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

// Compounds of kanji and katakana in the Japanese texts that read as one word: a one-kanji prefix,
// which no rule of letters holds to its katakana word (the texts write a joiner after it), and words
// of two kanji before a katakana word, which the layout holds while they fit a line.
inline constexpr std::u32string_view kKanjiKanaCompounds[] = {
    U"被ダメージ",   U"与ダメージ",   U"全ユニット",   U"雷フィールド",
    U"高エネルギー", U"砲弾ダメージ", U"機械ダメージ", U"小型ドリフター"};

// Whether the glyphs from `at` show `word`.
inline bool StartsWith(const std::vector<engine::PlacedGlyph>& glyphs, size_t at, std::u32string_view word) {
    if (at + word.size() > glyphs.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (glyphs[at + k].codepoint != word[k]) return false;
    return true;
}

// Whether a line ends inside a word, of Latin letters and digits, of katakana or, in Japanese (the
// shown language, which the layout was built in), of kanji, or inside a number with its sign and a
// unit after it ("+ / 20%", "3 / 秒"), where the text writes no break (a line break or a zero-width
// space), or in Japanese inside a compound of kanji and katakana (被 / ダメージ): a name or label
// split inside its one word reads as two ("命中間 / 隔").
inline bool BreaksInsideAWord(const engine::TextLayout& layout) {
    const std::vector<bool> writtenBreakBefore = WrittenBreaks(layout);
    const bool japanese = engine::FontLibrary::Shared().Language() == "ja";
    auto latin = [](char32_t c) { return c < 0x80 && std::isalnum(static_cast<unsigned char>(c)); };
    auto digit = [](char32_t c) { return c >= '0' && c <= '9'; };
    for (size_t i = 1; i < layout.glyphs.size(); ++i) {
        const engine::PlacedGlyph &before = layout.glyphs[i - 1], &after = layout.glyphs[i];
        const bool oneWord =
            after.character == before.character + 1 &&
            ((IsKatakana(before.codepoint) && IsKatakana(after.codepoint)) ||
             (latin(before.codepoint) && latin(after.codepoint)) ||
             (japanese && IsKanji(before.codepoint) && IsKanji(after.codepoint)) ||
             ((before.codepoint == '+' || before.codepoint == '-') && digit(after.codepoint)) ||
             (digit(before.codepoint) && after.codepoint >= 0x3000));
        if (after.line != before.line && oneWord && !writtenBreakBefore[after.character]) return true;
        // A compound of kanji and katakana that the texts write reads as one word too.
        if (japanese && after.line != before.line && !writtenBreakBefore[after.character])
            for (std::u32string_view compound : kKanjiKanaCompounds)
                for (size_t k = 1; k < compound.size(); ++k)
                    if (i >= k && before.codepoint == compound[k - 1] && after.codepoint == compound[k] &&
                        StartsWith(layout.glyphs, i - k, compound))
                        return true;
    }
    return false;
}

// The character shown alone on the last line of a paragraph that the text wraps onto between two
// characters, as Chinese and Japanese do (a word of one letter after a space may end a Latin or
// Korean text): such a last line reads as a fragment left over ("秒", "人"). Nothing when none is.
inline std::string LoneLastCharacter(const engine::TextLayout& layout) {
    const std::vector<bool> writtenBreakBefore = WrittenBreaks(layout);
    const auto& glyphs = layout.glyphs;
    for (size_t i = 1; i < glyphs.size(); ++i) {
        const bool endsParagraph = i + 1 == glyphs.size() || writtenBreakBefore[glyphs[i + 1].character];
        const bool wrappedOnto = glyphs[i].line != glyphs[i - 1].line &&
                                 glyphs[i].character == glyphs[i - 1].character + 1 &&
                                 !writtenBreakBefore[glyphs[i].character];
        if (!endsParagraph || !wrappedOnto) continue;
        std::string lone;
        engine::AppendUtf8(lone, glyphs[i].codepoint);
        return lone;
    }
    return {};
}

// The glyphs from `start` to `end` when they are a signed number alone (+1, -20%, +0.3 s, +2;), or
// nothing.
inline std::string SignedValue(const std::vector<engine::PlacedGlyph>& glyphs, size_t start, size_t end) {
    auto digit = [](char32_t c) { return (c >= '0' && c <= '9') || c == '.'; };
    auto ending = [](char32_t c) { return c == '%' || c == 's' || c == U'초' || c == U'秒' || c == ';'; };
    if (start >= end || (glyphs[start].codepoint != '+' && glyphs[start].codepoint != '-')) return {};
    size_t k = start + 1;
    const size_t digits = k;
    while (k < end && digit(glyphs[k].codepoint)) ++k;
    if (k == digits) return {};
    while (k < end && ending(glyphs[k].codepoint)) ++k;
    if (k < end) return {};
    std::string value;
    for (size_t i = start; i < end; ++i) engine::AppendUtf8(value, glyphs[i].codepoint);
    return value;
}

// The signed number (+1, -20%, +0.3 s) that a wrapped paragraph leaves alone on its last line,
// parted from the word it counts ("Bullets per shot" over a lone "+1"); nothing when none is. Each
// effect of a card is a paragraph of its own, and so each effect's number is looked at.
inline std::string ValueLeftAlone(const engine::TextLayout& layout) {
    const std::vector<bool> writtenBreakBefore = WrittenBreaks(layout);
    const auto& glyphs = layout.glyphs;
    for (size_t start = 0, end = 1; end <= glyphs.size(); ++end) {
        if (end < glyphs.size() && glyphs[end].line == glyphs[start].line) continue;
        const bool endsParagraph = end == glyphs.size() || writtenBreakBefore[glyphs[end].character];
        const bool wrappedOnto = start > 0 && !writtenBreakBefore[glyphs[start].character];
        if (endsParagraph && wrappedOnto)
            if (std::string value = SignedValue(glyphs, start, end); !value.empty()) return value;
        start = end;
    }
    return {};
}

// A line that runs one effect of a card into the next ("volley +2; Time"), the two joined by "; ":
// the line's text, or nothing when no line does.
inline std::string EffectsRunTogether(const engine::TextLayout& layout) {
    const auto& glyphs = layout.glyphs;
    for (size_t i = 1; i + 1 < glyphs.size(); ++i)
        if (glyphs[i].codepoint == ';' && glyphs[i + 1].line == glyphs[i].line) {
            std::string line;
            for (const engine::PlacedGlyph& glyph : glyphs)
                if (glyph.line == glyphs[i].line) engine::AppendUtf8(line, glyph.codepoint);
            return line;
        }
    return {};
}

// A name of `names` that the layout parts across two lines, or nothing. Chinese and Japanese break
// between any two characters, and a unit's name parted so (漂 / 流者) reads as two words.
inline std::string NameParted(const engine::TextLayout& layout, const std::vector<std::u32string>& names) {
    const auto& glyphs = layout.glyphs;
    for (const std::u32string& name : names)
        for (size_t i = 0; !name.empty() && i + name.size() <= glyphs.size(); ++i) {
            size_t k = 0;
            while (k < name.size() && glyphs[i + k].codepoint == name[k]) ++k;
            if (k < name.size() || glyphs[i].line == glyphs[i + k - 1].line) continue;
            std::string parted;
            for (char32_t c : name) engine::AppendUtf8(parted, c);
            return parted;
        }
    return {};
}

}  // namespace cb::testing
