// The lines of a text at one size, before they are placed: each element measured, lines broken
// greedily, their heights, and whether the whole fits the area. TextLayout tries sizes with it
// while fitting and then places the lines it settles on.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/text/font_face.h"
#include "engine/text/line_breaks.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_layout.h"

namespace engine {

class FontLibrary;

// An inline sprite is a square this many ems wide, sunk this far below the baseline so that it
// sits centred on capitals and digits, and followed by a small gap.
inline constexpr float kInlineSpriteEms = 1.1f;
inline constexpr float kInlineSpriteDrop = 0.2f;
inline constexpr float kInlineSpriteGap = 0.05f;

// One element, measured at one size.
struct ArrangedItem {
    char32_t codepoint = 0;
    int face = 0;
    int style = 0;
    int sprite = -1;
    int character = 0;
    bool bold = false;
    bool space = false;
    bool newline = false;
    bool invisible = false;
    bool held = false;  // inside a word that the language keeps whole: no break before it
    float em = 0;
    float kern = 0;  // added before this item when it follows its predecessor on a line
    float advance = 0;
};

// A line is a run of the arrangement's items, so breaking copies none of them.
struct ArrangedLine {
    size_t first = 0, count = 0;  // in Arrangement::items
    float width = 0;
    float ascent = 0, descent = 0, gap = 0;
    bool splitWord = false;  // it ends inside a word split for want of a break
};

// Kept from one text to the next by whoever lays texts out often: once its buffers are large
// enough, arranging allocates nothing.
struct Arrangement {
    std::vector<ArrangedItem> items;  // every item measured, forced breaks and spaces between lines included
    std::vector<ArrangedLine> lines;
    float height = 0;
    bool brokeWord = false;  // a word was split because it was wider than the area
    bool fits = true;
    bool truncated = false;

    std::span<const ArrangedItem> ItemsOf(const ArrangedLine& line) const {
        return std::span(items).subspan(line.first, line.count);
    }
};

class LineArranger {
public:
    LineArranger(FontLibrary& fonts, const RichText& text, const TextSettings& settings);

    // Replaces what `result` held.
    void Arrange(float size, Arrangement& result);
    // Keeps the lines that fit the height and ends each cut line with an ellipsis.
    void Truncate(Arrangement& result);
    // The distance between the baselines of two neighbouring lines.
    float GapBefore(const ArrangedLine& previous, const ArrangedLine& line) const;
    // size / TextSettings::size of the last Arrange.
    float Scale() const { return scale_; }

private:
    using Items = std::vector<ArrangedItem>;

    float EmOf(const TextStyle& style) const;
    ArrangedItem MeasureCodepoint(char32_t cp, int style, int character);
    void Measure(Items& items);
    void AddKerning(Items& items);
    void HoldWholeWords(Items& items) const;
    bool Wraps() const { return settings_.wrap && settings_.area.w > 0; }
    void BreakLines(Arrangement& result);
    struct LineFit {
        size_t end = 0;   // one past the line's last item
        size_t next = 0;  // where the next line starts
        bool wrapped = false;
        bool splitWord = false;  // a word split where it overflows, for want of a break
    };
    LineFit FitLine(const Arrangement& result, size_t start, size_t endBefore = SIZE_MAX) const;
    static size_t SkipSpaces(const Items& items, size_t i);
    static bool NumberBeforeItsWord(const Items& items, size_t space);
    bool HeldWithItsNumber(const Items& items, size_t space) const;
    static bool SignedNumberAlone(const Items& items, size_t start, size_t end);
    static bool LeftAlone(const Items& items, size_t start, size_t end, bool last);
    static size_t LetterBefore(const Items& items, size_t start, size_t split);
    bool MayBreakBefore(const Items& items, size_t j) const;
    static char32_t PrecedingLetter(const Items& items, size_t i);
    bool HeldAsCompound(const Items& items, size_t joint) const;
    bool KeepCompany(Arrangement& result, size_t above, size_t& start, LineFit& fit) const;
    bool LeavesANumberAbove(Arrangement& result, LineFit& fit) const;
    static size_t SplitPoint(const Items& items, size_t start, size_t overflow);
    void SetLineMetrics(const Arrangement& arranged, ArrangedLine& line, float size) const;
    float BlockHeight(const std::vector<ArrangedLine>& lines, size_t count) const;
    void Evaluate(Arrangement& result) const;
    void EndWithEllipsis(Arrangement& result, size_t line);
    Items EllipsisItems(int style, int character);

    FontLibrary& fonts_;
    const RichText& text_;
    const TextSettings& settings_;
    FaceMetrics metrics_;
    line_breaks::Breaking breaking_;  // the shown language's
    float scale_ = 1;
};

}  // namespace engine
