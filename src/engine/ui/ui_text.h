// The text widget of canvases: a TextLabel on the same node, laid into the widget's rectangle,
// tinted by the widget's colour and the groups' alpha, and telling layouts its natural size (its
// width unwrapped, its height wrapped at the width it was given). Touches pass through it unless
// raycastTarget is set.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_math.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/text_display.h"

namespace engine {

class TextLabel;
struct TextSettings;

class UiText : public Graphic, public LayoutSource, public TextDisplay {
public:
    std::string text;
    float size = 48;
    ChildAlignment align = ChildAlignment::MiddleCenter;
    bool wrap = true;
    bool fit = false;  // shrink to fit the rectangle, down to minSize
    float minSize = 38;
    bool ellipsis = false;
    bool literal = false;  // markup shows as written
    // A player's own words or id (a name, a chat line, a notice, the account's id), shown by
    // ShowLiteralText: in whatever script and words they chose, so the driver's checks of shown
    // words leave them be.
    bool typed = false;
    // A sentence of the game's that holds a player's words (a name in a system line), shown by
    // ShowTextHolding: the checks read the sentence and leave these words be.
    std::vector<std::string> typedWords;
    float lineSpacing = 1;
    Color outline = Color::Rgba8(0x0b, 0x0e, 0x1f);
    float outlineWidth = 0;

    UiText() { raycastTarget = false; }
    void SetText(std::string value) {
        typed = false;
        typedWords.clear();
        text = std::move(value);
    }
    void ShowLiteralText(const std::string& value) override {
        literal = true;
        typed = true;
        typedWords.clear();
        text = value;
    }
    // The game's sentence `value`, shown literally, which holds the player's `words`.
    void ShowTextHolding(std::string value, std::vector<std::string> words) {
        literal = true;
        typed = false;
        typedWords = std::move(words);
        text = std::move(value);
    }
    TextLabel* Label();

    void Draw(UiDrawContext& context) override;
    Answer MeasureLayout(int axis) override;
    // Rasterises the glyphs of `shown` as this widget would lay it out in its rectangle and mesh it
    // drawn at that many pixels a unit of its node (engine::PrepareGlyphs), leaving the widget as it
    // is: for the texts that a counter shows later, in busy frames.
    void PrepareGlyphs(std::string_view shown, float pixelsPerUnit);

    template <typename V>
    void VisitFields(V&& visit) {
        VisitGraphicFields(visit);
        visit("text", text);
        visit("size", size);
        visit("align", align);
        visit("wrap", wrap);
        visit("fit", fit);
        visit("minSize", minSize);
        visit("ellipsis", ellipsis);
        visit("literal", literal);
        visit("lineSpacing", lineSpacing);
        visit("outline", outline);
        visit("outlineWidth", outlineWidth);
    }

private:
    // Brings the label up to date with the fields and the rectangle.
    void Sync(float alpha);
    TextSettings Settings(const Rect& area) const;

    Ref<TextLabel> label_;
    // Natural sizes, remembered for the text and settings they were measured with.
    std::string measuredText_;
    float measuredWidth_ = -1;
    float measuredHeightAt_ = -1;
    float measuredHeight_ = -1;
    uint64_t measuredSettings_ = 0;
};

}  // namespace engine
