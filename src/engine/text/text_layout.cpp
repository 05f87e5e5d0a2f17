/*
 * Turns a source string into placed glyphs, sprite boxes, line boxes and link boxes. Rebuild
 * parses the string, then LayOut has a LineArranger break it into lines, repeats that at smaller
 * sizes while fitting asks for it, and truncates what still overflows if an ellipsis is wanted.
 * Place then walks the arranged lines from the top down, with y pointing up, and fixes every
 * coordinate. The arrangement and the layout used by Measure are kept per thread and overwritten
 * by the next call.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/text/font_library.h"
#include "engine/text/line_arranger.h"
#include "engine/text/line_breaks.h"

namespace engine {
namespace {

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
            // The top edge is the higher y. An area at y 0, 100 high, with a block of 40 gives 70,
            // so the block spans 70 down to 30.
            return s.area.y + (s.area.h + height) * 0.5f;
        case VerticalAlign::Bottom:
            return s.area.y + height;
    }
    return s.area.Top();
}

// Grows the last link box while a link runs on along its line, else starts a new one.
void AddLinkSpan(TextLayout& layout, int link, const Rect& span, bool continues) {
    // Place resets its previous link on each line, so a link that wraps gets a separate box per
    // line.
    if (continues && !layout.linkAreas.empty() && layout.linkAreas.back().link == link) {
        layout.linkAreas.back().box = Rect::Union(layout.linkAreas.back().box, span);
        return;
    }
    layout.linkAreas.push_back({link, span});
}

void Place(TextLayout& layout, const Arrangement& arranged, const TextSettings& settings,
           const LineArranger& arranger) {
    float baseline = BlockTop(settings, arranged.height);
    for (size_t k = 0; k < arranged.lines.size(); ++k) {
        const ArrangedLine& line = arranged.lines[k];
        // The first baseline lies one ascent below the block's top, later ones a gap below the
        // previous. From a top of 70, an ascent of 30 gives 40, then a gap of 50 gives -10.
        baseline -= k == 0 ? line.ascent : arranger.GapBefore(arranged.lines[k - 1], line);
        TextLine placed{baseline,      LineStart(settings, line.width), line.width, line.ascent, line.descent,
                        line.splitWord};
        float x = placed.left;
        int previousLink = -1;
        const std::span<const ArrangedItem> items = arranged.ItemsOf(line);
        for (size_t i = 0; i < items.size(); ++i) {
            const ArrangedItem& item = items[i];
            // Kerning is against the item to the left, which the first item of a line lacks.
            if (i) x += item.kern;
            if (item.sprite >= 0) {
                Rect box{x, baseline - kInlineSpriteDrop * item.em, kInlineSpriteEms * item.em,
                         kInlineSpriteEms * item.em};
                layout.sprites.push_back({layout.text.sprites[item.sprite], box, item.style, item.character});
            } else if (!item.space && !item.invisible && !line_breaks::IsNoBreakSpace(item.codepoint)) {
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
        // The first box replaces the bounds, since a union with the empty rectangle could pull in
        // the origin.
        layout.bounds = k == 0 ? placed.Box() : Rect::Union(layout.bounds, placed.Box());
        layout.lines.push_back(placed);
    }
    if (arranged.lines.empty()) layout.bounds = {LineStart(settings, 0), BlockTop(settings, 0), 0, 0};
}

// Lays out the text the layout holds, replacing the rest of what it held and keeping its buffers.
void LayOut(TextLayout& layout, FontLibrary& fonts, const TextSettings& settings) {
    layout.glyphs.clear();
    layout.sprites.clear();
    layout.lines.clear();
    layout.linkAreas.clear();
    layout.size = 0;
    layout.scale = 1;
    layout.bounds = {};
    layout.fits = true;
    layout.truncated = false;
    layout.characterCount = 0;
    // Written as a negation so that NaN is refused too; the layout then stays cleared, with size
    // 0.
    if (!(settings.size > 0) || !std::isfinite(settings.size)) return;
    // Shared by every layout on this thread, so that arranging keeps its room.
    thread_local Arrangement arranged;
    LineArranger arranger(fonts, layout.text, settings);
    float size = settings.size;
    // A step of zero or less would never reach minSize and the loop below would not end.
    const float step = settings.fitStep > 0 ? settings.fitStep : 1;
    arranger.Arrange(size, arranged);
    // A split word also causes shrinking, even if the text fits. From 48 with step 4 and minimum
    // 38 the sizes tried are 44, 40 and 38, the last one clamped.
    while (settings.fit && (!arranged.fits || arranged.brokeWord) && size > settings.minSize) {
        size = std::max(settings.minSize, size - step);
        arranger.Arrange(size, arranged);
    }
    if (settings.ellipsis && !arranged.fits) arranger.Truncate(arranged);
    layout.size = size;
    layout.scale = arranger.Scale();
    layout.fits = arranged.fits;
    layout.truncated = arranged.truncated;
    // Counts parsed elements, not placed glyphs, so spaces and truncated characters are included:
    // "ab\nc" gives 3.
    for (const TextElement& e : layout.text.elements) layout.characterCount += e.codepoint != '\n';
    Place(layout, arranged, settings, arranger);
}

}  // namespace

const std::string* TextLayout::LinkAt(Vec2 point) const {
    // Where boxes overlap, the first one laid out wins. The pointer is into this layout's text, so
    // don't hold it across a rebuild.
    for (const LinkArea& area : linkAreas)
        if (area.box.Contains(point)) return &text.links[area.link];
    return nullptr;
}

TextLayout TextLayout::Build(FontLibrary& fonts, std::string_view text, const TextSettings& settings) {
    TextLayout layout;
    layout.Rebuild(fonts, text, settings);
    return layout;
}

void TextLayout::Rebuild(FontLibrary& fonts, std::string_view source, const TextSettings& settings) {
    text.Reparse(source, !settings.rich);
    LayOut(*this, fonts, settings);
}

Rect TextLayout::Measure(FontLibrary& fonts, std::string_view text, const TextSettings& settings) {
    thread_local TextLayout measured;
    measured.Rebuild(fonts, text, settings);
    return measured.bounds;
}

}  // namespace engine
