#include "driver/small_type_probe.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "driver/least_type_size.h"
#include "engine/scene/node.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_settings.h"

namespace driver {

namespace {

// A drawn size within this of the least is the float error of a tween that came to rest.
constexpr float kTolerance = 0.5f;
constexpr size_t kQuotedCharacters = 40;

std::string PathFrom(const engine::Node& canvas, const engine::Node& node) {
    std::string path = node.Name();
    for (const engine::Node* up = node.Parent(); up && up != &canvas; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

std::string Quoted(const std::string& text) {
    if (text.size() <= kQuotedCharacters) return text;
    size_t cut = kQuotedCharacters;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return text.substr(0, cut) + "...";
}

engine::Rect AreaOf(const engine::UiText& field) {
    const auto* rect = field.GetNode()->GetComponent<engine::RectTransform>();
    return rect ? rect->LocalRect() : engine::Rect{};
}

// A widget's text laid out in its rectangle with its own fields, as its next draw lays it out.
engine::TextLayout LayoutOf(const engine::UiText& field) {
    return engine::TextLayout::Build(engine::FontLibrary::Shared(), field.text,
                                     engine::SettingsOf(field, AreaOf(field)));
}

// A line runs out of the sides of its rectangle, over what stands beside it. A single line taller
// than a low rectangle is not counted: it stands centred on it, and reads whole.
bool RunsOutSideways(const engine::TextLayout& layout, float width) {
    if (width <= 0) return false;
    return std::any_of(layout.lines.begin(), layout.lines.end(),
                       [&](const engine::TextLine& line) { return line.width > width + kTolerance; });
}

// The smallest size a glyph of the layout is drawn at, in its own units; none without glyphs.
float SmallestGlyph(const engine::TextLayout& layout) {
    float smallest = std::numeric_limits<float>::infinity();
    for (const engine::PlacedGlyph& glyph : layout.glyphs)
        if (glyph.codepoint > U' ') smallest = std::min(smallest, glyph.size);
    return smallest;
}

// What one walk over the shown texts finds: those drawn under the least size, and those that their
// rectangle cannot hold even at their least size (running out of its sides, or cut with an
// ellipsis).
struct Found {
    std::vector<std::string> small;
    std::vector<std::string> cut;
};

void Visit(const engine::Node& canvas, float canvasScale, const engine::Node& node,
           const std::string& language, Found& found) {
    if (!node.ActiveInHierarchy()) return;
    if (node.GetComponent<engine::Canvas>() && &node != &canvas)
        return;  // a canvas of its own, visited apart
    // A group faded out entirely shows nothing: a popup waiting in the queue, or one on its way out.
    if (const auto* group = node.GetComponent<engine::UiGroup>();
        group && group->Enabled() && group->alpha <= 0)
        return;
    const auto* field = node.GetComponent<engine::UiText>();
    if (field && field->Enabled() && !field->text.empty()) {
        const engine::TextLayout layout = LayoutOf(*field);
        const float smallest = SmallestGlyph(layout);
        const engine::Vec2 lossy = node.LossyScale();
        const float scale = std::min(std::abs(lossy.x), std::abs(lossy.y)) / canvasScale;
        const float drawn = smallest * scale;
        if (drawn > 0 && drawn < kLeastTypeSize - kTolerance)
            found.small.push_back(fmt::format("{} at {:.1f} (size {:.1f} at scale {:.2f}) in {} (\"{}\")",
                                              PathFrom(canvas, node), drawn, smallest, scale, language,
                                              Quoted(field->text)));
        if (layout.truncated || RunsOutSideways(layout, AreaOf(*field).w))
            found.cut.push_back(
                fmt::format("{} {} in {} (\"{}\")", PathFrom(canvas, node),
                            layout.truncated ? "ends in an ellipsis" : "runs out of its sides", language,
                            Quoted(field->text)));
    }
    for (const engine::Node* child : node.Children()) Visit(canvas, canvasScale, *child, language, found);
}

Found FindShown() {
    Found found;
    const std::string& language = engine::FontLibrary::Shared().Language();
    for (const engine::Canvas* canvas : engine::Canvas::All()) {
        const engine::Node& root = *canvas->GetNode();
        if (!root.ActiveInHierarchy() || !canvas->Enabled()) continue;
        const engine::Vec2 scale = root.LossyScale();
        const float canvasScale = std::min(std::abs(scale.x), std::abs(scale.y));
        if (canvasScale <= 0) continue;
        Visit(root, canvasScale, root, language, found);
    }
    return found;
}

}  // namespace

std::vector<std::string> FindSmallTypeShown() { return FindShown().small; }

std::vector<std::string> FindCutTextShown() { return FindShown().cut; }

void ReportSmallType(const std::string& shot) {
    const Found found = FindShown();
    for (const std::string& line : found.small)
        std::printf("small type in %s: %s\n", shot.c_str(), line.c_str());
    for (const std::string& line : found.cut) std::printf("cut text in %s: %s\n", shot.c_str(), line.c_str());
    std::fflush(stdout);
}

}  // namespace driver
