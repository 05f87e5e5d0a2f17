/*
 * Draws a text widget through a TextLabel on its own node and measures it for layouts. The
 * widget's fields are the source of truth: drawing first copies them into the label through Sync,
 * while measuring and glyph preparation build the same TextSettings without touching the label's
 * text. Measured sizes are kept between calls and dropped once the text or a setting in the
 * fingerprint differs.
 */
#include "engine/ui/ui_text.h"

#include <cstring>

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/text/font_library.h"
#include "engine/text/text_label.h"
#include "engine/text/text_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text_settings.h"

namespace engine {

REGISTER_COMPONENT(UiText);

namespace {
// AlignmentAlong gives 0 for the left edge and 1 for the right; any other value is centred.
HorizontalAlign Horizontal(ChildAlignment a) {
    float t = AlignmentAlong(a, 0);
    return t == 0 ? HorizontalAlign::Left : (t == 1 ? HorizontalAlign::Right : HorizontalAlign::Center);
}
// Along axis 1, 0 is the top and 1 the bottom.
VerticalAlign Vertical(ChildAlignment a) {
    float t = AlignmentAlong(a, 1);
    return t == 0 ? VerticalAlign::Top : (t == 1 ? VerticalAlign::Bottom : VerticalAlign::Middle);
}
// A cheap fingerprint of the settings that change a measurement (not the area).
uint64_t Fingerprint(float size, bool wrap, bool fit, float minSize, float lineSpacing, bool literal) {
    // The floats are compared by their bits. The three flags sit in bits 0 to 2, below the lowest
    // shift of 7, so no float's bits fall on them.
    uint32_t a, b, c;
    std::memcpy(&a, &size, 4);
    std::memcpy(&b, &minSize, 4);
    std::memcpy(&c, &lineSpacing, 4);
    return (uint64_t(a) << 32) ^ (uint64_t(b) << 7) ^ (uint64_t(c) << 19) ^ (wrap ? 1 : 0) ^ (fit ? 2 : 0) ^
           (literal ? 4 : 0);
}
}  // namespace

// Finds the label again when the remembered reference yields none, and adds one only if the node
// has none, so a label already on the node is reused.
TextLabel* UiText::Label() {
    if (TextLabel* label = label_.Get()) return label;
    TextLabel* label = GetNode()->GetComponent<TextLabel>();
    if (!label) label = GetNode()->AddComponent<TextLabel>();
    label_ = Ref<TextLabel>(label);
    return label;
}

TextSettings SettingsOf(const UiText& field, const Rect& area) {
    TextSettings s;
    s.size = field.size;
    s.area = area;
    s.horizontal = Horizontal(field.align);
    s.vertical = Vertical(field.align);
    s.wrap = field.wrap;
    s.lineSpacing = field.lineSpacing;
    s.fit = field.fit;
    s.minSize = field.minSize;
    s.ellipsis = field.ellipsis;
    // The two flags are opposites: a literal text must not have its markup read.
    s.rich = !field.literal;
    return s;
}

TextSettings UiText::Settings(const Rect& area) const { return SettingsOf(*this, area); }

void UiText::Sync(float alpha) {
    TextLabel* label = Label();
    auto* rect = GetNode()->GetComponent<RectTransform>();
    label->SetText(text);
    label->SetSettings(Settings(rect ? rect->LocalRect() : Rect{}));
    // Starts from the label's present look, so whatever is not set below stays as it was.
    TextLook look = label->Look();
    Color c = DrawnColor(alpha);
    // The colour goes in opaque and its alpha separately, so the opacity stands in one place only.
    look.color = c.WithAlpha(1);
    look.alpha = c.a;
    look.outlineWidth = outlineWidth;
    look.outlineColor = outline;
    label->SetLook(look);
}

void UiText::PrepareGlyphs(std::string_view shown, float pixelsPerUnit) {
    auto* rect = GetNode()->GetComponent<RectTransform>();
    TextLook look = Label()->Look();
    // This look is a copy that is never set back, so the label keeps its own.
    look.outlineWidth = outlineWidth;
    look.outlineColor = outline;
    // The engine:: is needed: inside this method the plain name would find the member, not the
    // free function.
    engine::PrepareGlyphs(FontLibrary::Shared(), shown, Settings(rect ? rect->LocalRect() : Rect{}), look,
                          pixelsPerUnit, pixelsPerUnit);
}

void UiText::Draw(UiDrawContext& context) {
    // Returns before Sync, so after the text is emptied the label still holds what it last drew.
    if (text.empty() || !context.textPages) return;
    Sync(context.alpha);
    Label()->Draw(context.list, *context.textPages, context.key);
}

LayoutSource::Answer UiText::MeasureLayout(int axis) {
    uint64_t settings = Fingerprint(size, wrap, fit, minSize, lineSpacing, literal);
    if (settings != measuredSettings_ || measuredText_ != text) {
        measuredSettings_ = settings;
        measuredText_ = text;
        // -1 marks a size as not measured yet; both axes are dropped together.
        measuredWidth_ = measuredHeightAt_ = measuredHeight_ = -1;
    }
    FontLibrary& fonts = FontLibrary::Shared();
    if (axis == 0) {
        // Measured with an empty area, so the width does not depend on the rectangle and stays
        // good until the text or settings change.
        if (measuredWidth_ < 0) measuredWidth_ = TextLayout::Measure(fonts, text, Settings({0, 0, 0, 0})).w;
        return {0, measuredWidth_, -1};
    }
    auto* rect = GetNode()->GetComponent<RectTransform>();
    float width = rect ? rect->Size().x : 0;
    // The height depends on the rectangle's width, so that width must be settled before axis 1 is
    // asked for. A height measured at 300 units is reused until the width becomes, say, 200.
    if (measuredHeight_ < 0 || measuredHeightAt_ != width) {
        measuredHeightAt_ = width;
        measuredHeight_ = TextLayout::Measure(fonts, text, Settings({0, 0, width, 0})).h;
    }
    return {0, measuredHeight_, -1};
}

}  // namespace engine
