#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font_library.h"
#include "engine/text/line_breaks.h"

namespace engine {
namespace {

constexpr char32_t kEllipsis = 0x2026;
// An inline sprite is a square this many ems wide, sunk this far below the baseline so that it
// sits centred on capitals and digits, and followed by a small gap.
constexpr float kSpriteEms = 1.1f;
constexpr float kSpriteDrop = 0.2f;
constexpr float kSpriteGap = 0.05f;
// Measurements in floats: this much overhang still counts as fitting.
constexpr float kTolerance = 0.01f;

// One element, measured at one size.
struct Item {
    char32_t codepoint = 0;
    int face = 0;
    int style = 0;
    int sprite = -1;
    int character = 0;
    bool bold = false;
    bool space = false;
    bool newline = false;
    bool invisible = false;
    float em = 0;
    float kern = 0;  // added before this item when it follows its predecessor on a line
    float advance = 0;
};

struct Line {
    std::vector<Item> items;
    float width = 0;
    float ascent = 0, descent = 0, gap = 0;
};

struct Arrangement {
    std::vector<Line> lines;
    float height = 0;
    bool brokeWord = false;  // a word was split because it was wider than the area
    bool fits = true;
    bool truncated = false;
};

float ItemsWidth(const std::vector<Item>& items) {
    float width = 0;
    for (size_t i = 0; i < items.size(); ++i) width += (i ? items[i].kern : 0) + items[i].advance;
    return width;
}

void TrimTrailingSpaces(std::vector<Item>& items) {
    while (!items.empty() && items.back().space) items.pop_back();
}

class Arranger {
public:
    Arranger(FontLibrary& fonts, const RichText& text, const TextSettings& settings)
        : fonts_(fonts), text_(text), settings_(settings), metrics_(fonts.LineMetrics()) {}

    Arrangement Arrange(float size) {
        scale_ = size / settings_.size;
        std::vector<Item> items = Measure();
        Arrangement result;
        result.lines = BreakLines(items, result.brokeWord);
        for (Line& line : result.lines) SetLineMetrics(line, size);
        Evaluate(result);
        return result;
    }

    float Scale() const { return scale_; }

private:
    float EmOf(const TextStyle& style) const {
        return (style.size > 0 ? style.size : settings_.size) * style.percent * scale_;
    }

    Item MeasureCodepoint(char32_t cp, int style, int character) {
        const TextStyle& s = text_.styles[style];
        Item item{.codepoint = cp, .style = style, .character = character, .bold = s.bold, .em = EmOf(s)};
        item.space = line_breaks::IsBreakingSpace(cp);
        if (line_breaks::IsInvisible(cp)) {
            item.invisible = true;
            return item;
        }
        char32_t drawn = cp == '\t' ? U' ' : cp;
        item.face = fonts_.FaceFor(drawn);
        item.advance = fonts_.Measure(item.face, drawn, item.bold).advance * item.em;
        return item;
    }

    std::vector<Item> Measure() {
        std::vector<Item> items;
        items.reserve(text_.elements.size());
        int character = 0;
        for (const TextElement& e : text_.elements) {
            if (e.codepoint == '\n') {
                items.push_back(
                    {.codepoint = '\n', .style = e.style, .character = character, .newline = true});
                continue;
            }
            if (e.sprite >= 0) {
                Item item{
                    .codepoint = e.codepoint, .style = e.style, .sprite = e.sprite, .character = character};
                item.em = EmOf(text_.styles[e.style]);
                item.advance = (kSpriteEms + kSpriteGap) * item.em;
                items.push_back(item);
            } else {
                items.push_back(MeasureCodepoint(e.codepoint, e.style, character));
            }
            ++character;
            AddKerning(items);
        }
        return items;
    }

    void AddKerning(std::vector<Item>& items) {
        if (items.size() < 2) return;
        Item& cur = items.back();
        const Item& prev = items[items.size() - 2];
        if (cur.sprite >= 0 || prev.sprite >= 0 || prev.newline || cur.invisible || prev.invisible ||
            prev.face != cur.face || prev.bold != cur.bold || prev.em != cur.em)
            return;
        cur.kern = fonts_.Kerning(cur.face, prev.codepoint, cur.codepoint, cur.bold) * cur.em;
    }

    bool Wraps() const { return settings_.wrap && settings_.area.w > 0; }

    // Greedy breaking: each line takes as much as fits and breaks at the last opportunity; a word
    // wider than the whole line is split where it overflows.
    std::vector<Line> BreakLines(const std::vector<Item>& items, bool& brokeWord) {
        std::vector<Line> lines;
        const float limit = settings_.area.w + kTolerance;
        size_t i = 0;
        bool wrapped = false;
        while (i < items.size()) {
            if (wrapped)
                while (i < items.size() && items[i].space) ++i;
            size_t start = i, end = items.size(), next = items.size(), breakAt = 0;
            float x = 0;
            wrapped = false;
            for (size_t j = start; j < items.size(); ++j) {
                const Item& item = items[j];
                if (item.newline) {
                    end = j, next = j + 1;
                    break;
                }
                if (item.space) {
                    breakAt = j + 1;
                    x += item.advance;
                    continue;
                }
                bool afterSpace = j > start && items[j - 1].space;
                if (j > start && !afterSpace && item.sprite < 0 && items[j - 1].sprite < 0 &&
                    line_breaks::MayBreakBetween(items[j - 1].codepoint, item.codepoint))
                    breakAt = j;
                float step = (j > start ? item.kern : 0) + item.advance;
                if (Wraps() && j > start && x + step > limit && HasInk(items, start, j)) {
                    if (breakAt > start) {
                        end = next = breakAt;
                    } else {
                        end = next = SplitPoint(items, start, j);
                        brokeWord = true;
                    }
                    wrapped = true;
                    break;
                }
                x += step;
            }
            Line line;
            line.items.assign(items.begin() + start, items.begin() + end);
            TrimTrailingSpaces(line.items);
            line.width = ItemsWidth(line.items);
            lines.push_back(std::move(line));
            i = next;
        }
        // A final forced break starts one more, empty line.
        if (!items.empty() && items.back().newline) lines.push_back({});
        return lines;
    }

    static bool HasInk(const std::vector<Item>& items, size_t start, size_t end) {
        for (size_t k = start; k < end; ++k)
            if (!items[k].space) return true;
        return false;
    }

    // Where to split a word that overflows at `overflow`: there, or earlier so that the next line
    // does not start with closing punctuation nor this one end with opening punctuation.
    static size_t SplitPoint(const std::vector<Item>& items, size_t start, size_t overflow) {
        size_t split = overflow;
        while (split - 1 > start && (line_breaks::IsClosingPunctuation(items[split].codepoint) ||
                                     line_breaks::IsOpeningPunctuation(items[split - 1].codepoint)))
            --split;
        return split;
    }

    void SetLineMetrics(Line& line, float size) {
        float fallbackEm = size;
        auto grow = [&](float em) {
            line.ascent = std::max(line.ascent, metrics_.ascent * em);
            line.descent = std::max(line.descent, metrics_.descent * em);
            line.gap = std::max(line.gap, (metrics_.lineHeight - metrics_.ascent - metrics_.descent) * em);
        };
        for (const Item& item : line.items) grow(item.em);
        if (line.items.empty()) grow(fallbackEm);
    }

    float GapBefore(const Line& previous, const Line& line) const {
        return (previous.descent + line.ascent + line.gap) * settings_.lineSpacing;
    }

    float BlockHeight(const std::vector<Line>& lines, size_t count) const {
        if (count == 0) return 0;
        float height = lines[0].ascent + lines[count - 1].descent;
        for (size_t k = 1; k < count; ++k) height += GapBefore(lines[k - 1], lines[k]);
        return height;
    }

    void Evaluate(Arrangement& result) const {
        result.height = BlockHeight(result.lines, result.lines.size());
        result.fits = settings_.area.h <= 0 || result.height <= settings_.area.h + kTolerance;
        for (const Line& line : result.lines)
            if (settings_.area.w > 0 && line.width > settings_.area.w + kTolerance) result.fits = false;
    }

public:
    // Keeps the lines that fit the height and ends each cut line with an ellipsis.
    void Truncate(Arrangement& result) {
        size_t keep = result.lines.size();
        if (settings_.area.h > 0)
            while (keep > 1 && BlockHeight(result.lines, keep) > settings_.area.h + kTolerance) --keep;
        bool dropped = keep < result.lines.size();
        result.lines.resize(keep);
        for (size_t k = 0; k < keep; ++k) {
            bool tooWide = settings_.area.w > 0 && result.lines[k].width > settings_.area.w + kTolerance;
            if (tooWide || (dropped && k + 1 == keep)) EndWithEllipsis(result.lines[k]);
        }
        result.truncated = true;
        Evaluate(result);
    }

private:
    void EndWithEllipsis(Line& line) {
        int style = line.items.empty() ? 0 : line.items.back().style;
        int character = line.items.empty() ? 0 : line.items.back().character;
        std::vector<Item> ellipsis = EllipsisItems(style, character);
        float room = settings_.area.w > 0 ? settings_.area.w + kTolerance - ItemsWidth(ellipsis) : 1e30f;
        TrimTrailingSpaces(line.items);
        while (!line.items.empty() && ItemsWidth(line.items) > room) {
            line.items.pop_back();
            TrimTrailingSpaces(line.items);
        }
        line.items.insert(line.items.end(), ellipsis.begin(), ellipsis.end());
        line.width = ItemsWidth(line.items);
    }

    // "…", or three full stops when no face has the ellipsis.
    std::vector<Item> EllipsisItems(int style, int character) {
        Item ellipsis = MeasureCodepoint(kEllipsis, style, character);
        if (ellipsis.face != FontLibrary::kMissingFace) return {ellipsis};
        Item stop = MeasureCodepoint(U'.', style, character);
        return {stop, stop, stop};
    }

    FontLibrary& fonts_;
    const RichText& text_;
    const TextSettings& settings_;
    FaceMetrics metrics_;
    float scale_ = 1;
};

float LineStart(const TextSettings& s, float width) {
    switch (s.horizontal) {
        case HorizontalAlign::Left:
            return s.area.x;
        case HorizontalAlign::Center:
            return s.area.x + (s.area.w - width) * 0.5f;
        case HorizontalAlign::Right:
            return s.area.x + s.area.w - width;
    }
    return s.area.x;
}

float BlockTop(const TextSettings& s, float height) {
    switch (s.vertical) {
        case VerticalAlign::Top:
            return s.area.Top();
        case VerticalAlign::Middle:
            return s.area.y + (s.area.h + height) * 0.5f;
        case VerticalAlign::Bottom:
            return s.area.y + height;
    }
    return s.area.Top();
}

// Grows the last link box while a link runs on along its line, else starts a new one.
void AddLinkSpan(TextLayout& layout, int link, const Rect& span, bool continues) {
    if (continues && !layout.linkAreas.empty() && layout.linkAreas.back().link == link) {
        layout.linkAreas.back().box = Rect::Union(layout.linkAreas.back().box, span);
        return;
    }
    layout.linkAreas.push_back({link, span});
}

void Place(TextLayout& layout, const Arrangement& arranged, const TextSettings& settings) {
    float baseline = BlockTop(settings, arranged.height);
    for (size_t k = 0; k < arranged.lines.size(); ++k) {
        const Line& line = arranged.lines[k];
        baseline -= k == 0 ? line.ascent
                           : (arranged.lines[k - 1].descent + line.ascent + line.gap) * settings.lineSpacing;
        TextLine placed{baseline, LineStart(settings, line.width), line.width, line.ascent, line.descent};
        float x = placed.left;
        int previousLink = -1;
        for (size_t i = 0; i < line.items.size(); ++i) {
            const Item& item = line.items[i];
            if (i) x += item.kern;
            if (item.sprite >= 0) {
                Rect box{x, baseline - kSpriteDrop * item.em, kSpriteEms * item.em, kSpriteEms * item.em};
                layout.sprites.push_back({layout.text.sprites[item.sprite], box, item.style, item.character});
            } else if (!item.space && !item.invisible) {
                layout.glyphs.push_back({item.codepoint,
                                         item.face,
                                         item.bold,
                                         item.em,
                                         {x, baseline},
                                         item.style,
                                         int(k),
                                         item.character});
            }
            int link = layout.text.styles[item.style].link;
            if (link >= 0)
                AddLinkSpan(layout, link,
                            {x, baseline - line.descent, item.advance, line.ascent + line.descent},
                            previousLink == link);
            previousLink = link;
            x += item.advance;
        }
        layout.bounds = k == 0 ? placed.Box() : Rect::Union(layout.bounds, placed.Box());
        layout.lines.push_back(placed);
    }
    if (arranged.lines.empty()) layout.bounds = {LineStart(settings, 0), BlockTop(settings, 0), 0, 0};
}

}  // namespace

const std::string* TextLayout::LinkAt(Vec2 point) const {
    for (const LinkArea& area : linkAreas)
        if (area.box.Contains(point)) return &text.links[area.link];
    return nullptr;
}

TextLayout TextLayout::Build(FontLibrary& fonts, std::string_view text, const TextSettings& settings) {
    return Build(fonts, RichText::Parse(text, !settings.rich), settings);
}

TextLayout TextLayout::Build(FontLibrary& fonts, RichText text, const TextSettings& settings) {
    TextLayout layout;
    layout.text = std::move(text);
    if (!(settings.size > 0) || !std::isfinite(settings.size)) return layout;
    Arranger arranger(fonts, layout.text, settings);
    float size = settings.size;
    const float step = settings.fitStep > 0 ? settings.fitStep : 1;
    Arrangement arranged = arranger.Arrange(size);
    while (settings.fit && (!arranged.fits || arranged.brokeWord) && size > settings.minSize) {
        size = std::max(settings.minSize, size - step);
        arranged = arranger.Arrange(size);
    }
    if (settings.ellipsis && !arranged.fits) arranger.Truncate(arranged);
    layout.size = size;
    layout.scale = arranger.Scale();
    layout.fits = arranged.fits;
    layout.truncated = arranged.truncated;
    for (const TextElement& e : layout.text.elements) layout.characterCount += e.codepoint != '\n';
    Place(layout, arranged, settings);
    return layout;
}

}  // namespace engine
