#include "driver/small_type_probe.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "driver/least_type_size.h"
#include "driver/screen_faults.h"
#include "driver/shown_screen.h"
#include "engine/scene/node.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_mask.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_settings.h"

namespace driver {

namespace {

// A drawn size within this of the least is the float error of a tween that came to rest.
constexpr float kTolerance = 0.5f;
// Boxes that meet by less than this, in canvas units, are neighbours that touch.
constexpr float kOverlapDepth = 12;
// A button this wide and tall, in canvas units, is a screen's backdrop.
constexpr float kBackdropSide = 1200;

engine::Rect AreaOf(const engine::UiText& field) {
    const auto* rect = field.GetNode()->GetComponent<engine::RectTransform>();
    return rect ? rect->LocalRect() : engine::Rect{};
}

// A widget's text laid out in its rectangle with its own fields, as its next draw lays it out.
engine::TextLayout LayoutOf(const engine::UiText& field) {
    return engine::TextLayout::Build(engine::FontLibrary::Shared(), field.text,
                                     engine::SettingsOf(field, AreaOf(field)));
}

// A line runs out of the sides of its rectangle, over what stands beside it.
bool RunsOutSideways(const engine::TextLayout& layout, float width) {
    if (width <= 0) return false;
    return std::any_of(layout.lines.begin(), layout.lines.end(),
                       [&](const engine::TextLine& line) { return line.width > width + kTolerance; });
}

// Lines stand above or below their rectangle, over what stands there. A single line taller than a
// low rectangle is not counted: it stands centred on it, and reads whole.
bool RunsOutUpOrDown(const engine::TextLayout& layout, const engine::Rect& area) {
    if (area.h <= 0 || layout.lines.size() < 2) return false;
    return layout.bounds.Bottom() < area.Bottom() - kTolerance ||
           layout.bounds.Top() > area.Top() + kTolerance;
}

constexpr const char* kEllipsis = "ends in an ellipsis";

// How the rectangle fails to hold its text, or nothing where it holds it.
const char* CutBy(const engine::TextLayout& layout, const engine::Rect& area) {
    if (layout.truncated) return kEllipsis;
    if (RunsOutSideways(layout, area.w)) return "runs out of its sides";
    if (RunsOutUpOrDown(layout, area)) return "runs out of its top or bottom";
    return nullptr;
}

// The smallest size a glyph of the layout is drawn at, in its own units; none without glyphs.
float SmallestGlyph(const engine::TextLayout& layout) {
    float smallest = std::numeric_limits<float>::infinity();
    for (const engine::PlacedGlyph& glyph : layout.glyphs)
        if (glyph.codepoint > U' ') smallest = std::min(smallest, glyph.size);
    return smallest;
}

// A shown text's glyphs, or a shown button, with the screen it belongs to: the first two names of
// its path from the canvas (the layer and the screen on it).
struct Shown {
    const engine::Node* node = nullptr;
    std::string path;
    std::string screen;
    engine::Rect box;
    float canvasScale = 1;  // a canvas unit in the world's
    std::string text;       // a text's own, none for a button
    size_t order = 0;       // in drawing order: a later one is drawn over an earlier one
    bool onPanel = false;   // a text drawn on an image of its own screen, which hides what lies below
    engine::Rect holder;    // the box of the nearest image below it that holds all of its words
    const engine::Node* holderNode = nullptr;  // and that image's node
    bool moving = false;  // on its way somewhere by a tween (a card flying in): not yet at rest
};

std::string ScreenOf(const std::string& path) {
    const size_t layer = path.find('/');
    const size_t screen = layer == std::string::npos ? std::string::npos : path.find('/', layer + 1);
    return path.substr(0, screen);
}

// The box that the layout's glyphs take, in world units, from the rectangle's local frame.
engine::Rect GlyphBox(const engine::RectTransform& rect, const engine::TextLayout& layout) {
    const engine::Rect local = rect.LocalRect();
    const engine::Rect world = rect.WorldRect();
    if (local.w <= 0 || local.h <= 0) return {};
    const float sx = world.w / local.w, sy = world.h / local.h;
    return {world.x + (layout.bounds.x - local.x) * sx, world.y + (layout.bounds.y - local.y) * sy,
            layout.bounds.w * sx, layout.bounds.h * sy};
}

engine::Rect InCanvasUnits(const engine::Rect& world, float canvasScale) {
    return {world.x / canvasScale, world.y / canvasScale, world.w / canvasScale, world.h / canvasScale};
}

// The part of a box that its masks let show, in canvas units; empty when they hide it all (a
// list's row scrolled out of view).
engine::Rect Unmasked(const engine::Node& node, engine::Rect box, float canvasScale) {
    for (const engine::Node* up = node.Parent(); up; up = up->Parent()) {
        const auto* mask = up->GetComponent<engine::UiMask>();
        const auto* rect = up->GetComponent<engine::RectTransform>();
        if (!mask || !mask->Enabled() || !rect) continue;
        const engine::Rect view = InCanvasUnits(rect->WorldRect(), canvasScale);
        const float left = std::max(box.Left(), view.Left()), right = std::min(box.Right(), view.Right());
        const float bottom = std::max(box.Bottom(), view.Bottom()), top = std::min(box.Top(), view.Top());
        if (right <= left || top <= bottom) return {};
        box = {left, bottom, right - left, top - bottom};
    }
    return box;
}

bool IsBackdrop(const engine::Rect& box) { return box.w >= kBackdropSide && box.h >= kBackdropSide; }

bool Within(const engine::Node& node, const engine::Node& ancestor) {
    for (const engine::Node* up = &node; up; up = up->Parent())
        if (up == &ancestor) return true;
    return false;
}

// What one walk over the shown texts finds: those drawn under the least size, those that their
// rectangle cannot hold even at their least size (running out of its sides, or cut with an
// ellipsis), and where the texts' glyphs and the buttons stand, for their overlaps.
struct Found {
    std::vector<std::string> small;
    std::vector<std::string> cut;
    // The cut ones that run out of their rectangle: an ellipsis is how a screen shortens a long
    // name on purpose.
    std::vector<std::string> runOut;
    std::vector<Shown> texts;
    std::vector<Shown> buttons;
    // The screens' dimmed backdrops: what lies under one is set back behind its screen.
    std::vector<Shown> backdrops;
    // The images that hide what lies below them (panels, bubbles, dims), for what they cover.
    std::vector<Shown> covers;
    size_t visited = 0;
    // How many images that hide what lies below them hold the node visited now.
    int panels = 0;
    // The boxes of such images laid under the node visited now as its elder siblings' or theirs (a
    // pill drawn first, its words beside it in the tree).
    std::vector<engine::Rect> sheets;
};

// Whether the node and all below it show nothing of this canvas: inactive, a canvas of its own
// (visited apart), or under a group faded out entirely (a popup waiting in the queue, or one on its
// way out).
bool HiddenFromCanvas(const engine::Node& canvas, const engine::Node& node) {
    if (!node.ActiveInHierarchy()) return true;
    if (node.GetComponent<engine::Canvas>() && &node != &canvas) return true;
    const auto* group = node.GetComponent<engine::UiGroup>();
    return group && group->Enabled() && group->alpha <= 0;
}

// A shown text's findings: drawn under the least size of type, its glyphs' box, and a cut line.
// The nearest image, the node's own or one above it, where it holds all of the words' box; none
// when the nearest image does not.
const engine::Node* HolderNodeOf(const engine::Node& node, const engine::Rect& words, float canvasScale) {
    constexpr float kSlack = 2;
    for (const engine::Node* up = &node; up; up = up->Parent()) {
        const auto* image = up->GetComponent<engine::UiImage>();
        const auto* rect = up->GetComponent<engine::RectTransform>();
        if (!image || !image->Enabled() || !rect) continue;
        const engine::Rect box = InCanvasUnits(rect->WorldRect(), canvasScale);
        const bool holds = box.Left() <= words.Left() + kSlack && box.Right() >= words.Right() - kSlack &&
                           box.Bottom() <= words.Bottom() + kSlack && box.Top() >= words.Top() - kSlack;
        return holds ? up : nullptr;
    }
    return nullptr;
}

engine::Rect BoxOf(const engine::Node* node, float canvasScale) {
    const auto* rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? InCanvasUnits(rect->WorldRect(), canvasScale) : engine::Rect{};
}

bool OnASheet(const Found& found, const engine::Rect& words) {
    return std::any_of(found.sheets.begin(), found.sheets.end(),
                       [&](const engine::Rect& sheet) { return sheet.Contains(words.Center()); });
}

void NoteText(const engine::Node& canvas, float canvasScale, const engine::Node& node,
              const engine::UiText& field, const std::string& language, Found& found) {
    const engine::TextLayout layout = LayoutOf(field);
    const float smallest = SmallestGlyph(layout);
    const engine::Vec2 lossy = node.LossyScale();
    const float scale = std::min(std::abs(lossy.x), std::abs(lossy.y)) / canvasScale;
    const float drawn = smallest * scale;
    // A text that a tween still grows or carries in is drawn at its size once it comes to rest.
    const bool moving = IsMoving(node);
    if (drawn > 0 && drawn < kLeastTypeSize - kTolerance && !moving)
        found.small.push_back(fmt::format("{} at {:.1f} (size {:.1f} at scale {:.2f}) in {} (\"{}\")",
                                          PathOnCanvas(canvas, node), drawn, smallest, scale, language,
                                          QuotedStart(field.text)));
    if (const auto* rect = node.GetComponent<engine::RectTransform>();
        rect && !layout.lines.empty() && scale > 0) {
        const std::string path = PathOnCanvas(canvas, node);
        const engine::Rect box =
            Unmasked(node, InCanvasUnits(GlyphBox(*rect, layout), canvasScale), canvasScale);
        const engine::Node* holder = HolderNodeOf(node, box, canvasScale);
        if (box.w > 0)
            found.texts.push_back({&node, path, ScreenOf(path), box, canvasScale, field.text, found.visited,
                                   found.panels > 0 || OnASheet(found, box), BoxOf(holder, canvasScale),
                                   holder, moving});
    }
    if (const char* cut = CutBy(layout, AreaOf(field))) {
        found.cut.push_back(fmt::format("{} {} in {} (\"{}\")", PathOnCanvas(canvas, node), cut, language,
                                        QuotedStart(field.text)));
        if (cut != kEllipsis) found.runOut.push_back(found.cut.back());
    }
}

// A button's box, unless it is a screen's dimmed backdrop, a button too that closes it: every text
// stands over it.
void NoteButton(const engine::Node& canvas, float canvasScale, const engine::Node& node, Found& found) {
    const auto* rect = node.GetComponent<engine::RectTransform>();
    if (!rect) return;
    const std::string path = PathOnCanvas(canvas, node);
    if (IsBackdrop(InCanvasUnits(rect->WorldRect(), canvasScale))) {
        found.backdrops.push_back({&node, path, ScreenOf(path), {}, canvasScale, {}, found.visited});
        return;
    }
    const engine::Rect box = Unmasked(node, InCanvasUnits(rect->WorldRect(), canvasScale), canvasScale);
    if (box.w > 0) {
        Shown button{&node, path, ScreenOf(path), box, canvasScale};
        button.order = found.visited;
        button.moving = IsMoving(node);
        found.buttons.push_back(std::move(button));
    }
}

// Whether the node draws an image that hides what other screens show below it: one that all but
// hides (a panel, a pill), under which its texts lie; one the size of the screen is noted as a
// backdrop, which sets back all below it.
bool HidesBelow(const engine::Node& node) {
    constexpr float kHidingAlpha = 0.5f;
    const auto* image = node.GetComponent<engine::UiImage>();
    return node.ActiveInHierarchy() && image && image->Enabled() &&
           node.GetComponent<engine::RectTransform>() && image->color.a >= kHidingAlpha;
}

bool IsPanel(const engine::Node& canvas, float canvasScale, const engine::Node& node, Found& found) {
    if (!HidesBelow(node)) return false;
    const auto* rect = node.GetComponent<engine::RectTransform>();
    const engine::Rect box = InCanvasUnits(rect->WorldRect(), canvasScale);
    Shown sheet{&node, {}, {}, box, canvasScale};
    sheet.order = found.visited;
    found.covers.push_back(std::move(sheet));
    if (IsBackdrop(box)) {
        const std::string path = PathOnCanvas(canvas, node);
        found.backdrops.push_back({&node, path, ScreenOf(path), box, canvasScale, {}, found.visited});
    }
    return true;
}

void Visit(const engine::Node& canvas, float canvasScale, const engine::Node& node,
           const std::string& language, Found& found) {
    if (HiddenFromCanvas(canvas, node)) return;
    ++found.visited;
    const auto* field = node.GetComponent<engine::UiText>();
    if (field && field->Enabled() && !field->text.empty())
        NoteText(canvas, canvasScale, node, *field, language, found);
    if (const auto* button = node.GetComponent<engine::Selectable>(); button && button->Enabled())
        NoteButton(canvas, canvasScale, node, found);
    const bool panel = IsPanel(canvas, canvasScale, node, found);
    found.panels += panel;
    const size_t sheets = found.sheets.size();
    for (const engine::Node* child : node.Children()) {
        Visit(canvas, canvasScale, *child, language, found);
        if (HidesBelow(*child))
            found.sheets.push_back(
                InCanvasUnits(child->GetComponent<engine::RectTransform>()->WorldRect(), canvasScale));
    }
    found.sheets.resize(sheets);
    found.panels -= panel;
}

// The overlap of two boxes, the smaller of its width and height; 0 when they do not meet.
float Depth(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.Right(), b.Right()) - std::max(a.Left(), b.Left());
    const float h = std::min(a.Top(), b.Top()) - std::max(a.Bottom(), b.Bottom());
    return std::max(0.0f, std::min(w, h));
}

// Words laid on a cover that takes the touches of a button beneath it (a closed row's lock over the
// row's rewards) are the cover's: no touch reaches the button there. That holds only where the cover
// lies over all of the words' part on the button, so its middle and its edges are tried, not the
// button's middle alone: words on a badge over a button's middle may still run over its edge.
bool OnItsCover(const Shown& text, const Shown& button) {
    const float left = std::max(text.box.Left(), button.box.Left());
    const float right = std::min(text.box.Right(), button.box.Right());
    const float bottom = std::max(text.box.Bottom(), button.box.Bottom());
    const float top = std::min(text.box.Top(), button.box.Top());
    constexpr float kSpots[] = {1.0f / 6, 0.5f, 5.0f / 6};
    for (float across : kSpots)
        for (float up : kSpots) {
            const engine::Vec2 spot{(left + (right - left) * across) * text.canvasScale,
                                    (bottom + (top - bottom) * up) * text.canvasScale};
            const engine::Node* hit = engine::EventSystem::Get().Raycast(spot).node;
            if (!hit || Within(*hit, *button.node) || !Within(*text.node, *hit)) return false;
        }
    return true;
}

// Words held by an opaque sheet drawn after the button they meet (a tooltip's bubble) hide the
// button's edge under the sheet: they do not run over it.
bool OnASheetOver(const Found& found, const Shown& text, const Shown& button) {
    if (!text.holderNode || Within(*text.holderNode, *button.node)) return false;
    return std::any_of(found.covers.begin(), found.covers.end(), [&](const Shown& cover) {
        return cover.node == text.holderNode && cover.order > button.order;
    });
}

// Words held by an image smaller than the button they meet are a badge laid on the button (a ribbon
// across a tile's corner), not words running over its edge.
bool OnABadge(const Shown& text, const Shown& button) {
    return text.holder.w > 0 && text.holder.w * text.holder.h < button.box.w * button.box.h;
}

// Whether the lower of two texts of different screens lies behind a dimmed backdrop that the upper
// one's screen, or one between, lays over it: then it is set back, not overlapped. `lower` is drawn
// before `upper`.
bool SetBack(const Found& found, const Shown& lower, const Shown& upper) {
    for (const Shown& backdrop : found.backdrops)
        if (backdrop.screen != lower.screen && backdrop.order > lower.order && backdrop.order < upper.order)
            return true;
    return false;
}

// Whether a sheet drawn after the lower of two parts and no later than the upper one hides all of the
// lower one: a tooltip's bubble over the words of its screen, a panel opened over a list. What it
// hides only in part shows cut at its edge, and still meets the upper one.
bool HiddenBetween(const Found& found, const Shown& lower, const Shown& upper) {
    constexpr float kSlack = 2;
    for (const Shown& sheet : found.covers)
        if (sheet.order > lower.order && sheet.order <= upper.order &&
            sheet.box.Expanded(kSlack).Contains(lower.box.Min()) &&
            sheet.box.Expanded(kSlack).Contains(lower.box.Max()))
            return true;
    return false;
}

// The two parts in drawing order: the earlier first.
bool HiddenOneUnderTheOther(const Found& found, const Shown& a, const Shown& b) {
    return a.order < b.order ? HiddenBetween(found, a, b) : HiddenBetween(found, b, a);
}

std::vector<std::string> OverlapsOf(const Found& found) {
    std::vector<std::string> lines;
    for (const Shown& text : found.texts)
        for (const Shown& button : found.buttons)
            // A text laid on a button (a count on its cell, a row's words on the row, a mark on a
            // bar) is its label; one that meets it off its middle runs over its edge.
            if (button.screen == text.screen && !text.moving && !button.moving &&
                !Within(*text.node, *button.node) && Depth(text.box, button.box) > kOverlapDepth &&
                !button.box.Contains(text.box.Center()) && !OnItsCover(text, button) &&
                !OnABadge(text, button) && !OnASheetOver(found, text, button) &&
                !HiddenOneUnderTheOther(found, text, button))
                lines.push_back(fmt::format("{} runs over the button {}", text.path, button.path));
    // Two texts of one screen whose glyphs meet, neither standing inside the other's node: one is
    // drawn over words of the other (a tag over a subtitle, a pill over a title). A text laid twice
    // (its shadow under it) is one text.
    for (size_t i = 0; i < found.texts.size(); ++i)
        for (size_t j = i + 1; j < found.texts.size(); ++j) {
            const Shown& a = found.texts[i];
            const Shown& b = found.texts[j];
            if (a.moving || b.moving || a.text == b.text || Within(*a.node, *b.node) ||
                Within(*b.node, *a.node) || Depth(a.box, b.box) <= kOverlapDepth)
                continue;
            if (HiddenOneUnderTheOther(found, a, b)) continue;
            if (a.screen == b.screen)
                lines.push_back(fmt::format("{} overlaps the text {}", a.path, b.path));
            else if (!b.onPanel && !SetBack(found, a, b))
                lines.push_back(fmt::format("{} stands over the text {}", b.path, a.path));
        }
    return lines;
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

std::string PathOnCanvas(const engine::Node& canvas, const engine::Node& node) {
    std::string path = node.Name();
    for (const engine::Node* up = node.Parent(); up && up != &canvas; up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

std::string QuotedStart(const std::string& text) {
    constexpr size_t kQuotedCharacters = 40;
    if (text.size() <= kQuotedCharacters) return text;
    size_t cut = kQuotedCharacters;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return text.substr(0, cut) + "...";
}

std::vector<std::string> FindSmallTypeShown() { return FindShown().small; }

std::vector<std::string> FindCutTextShown() { return FindShown().cut; }

std::string CutOf(const engine::Node& node, size_t maxLines) {
    const auto* field = node.GetComponent<engine::UiText>();
    if (!field || !field->Enabled() || !node.ActiveInHierarchy() || field->text.empty())
        return "shows no text";
    const engine::TextLayout layout = LayoutOf(*field);
    if (const char* cut = CutBy(layout, AreaOf(*field))) return cut;
    // A word too wide for a line, split where it overflowed, stands in two pieces inside the box.
    const auto split = [](const engine::TextLine& line) { return line.splitWord; };
    if (std::any_of(layout.lines.begin(), layout.lines.end(), split)) return "splits a word across its lines";
    if (maxLines > 0 && layout.lines.size() > maxLines)
        return fmt::format("takes {} lines", layout.lines.size());
    return "";
}

std::vector<std::string> FindTextOverButtonsShown() { return OverlapsOf(FindShown()); }

std::vector<std::string> FindTextFaultsShown() {
    const Found found = FindShown();
    std::vector<std::string> lines;
    for (const std::string& line : found.small) lines.push_back(std::string(kSmallTypeFault) + ": " + line);
    for (const std::string& line : found.runOut) lines.push_back(std::string(kCutTextFault) + ": " + line);
    for (std::string& line : FindTextsPastTheirPills(ReadShownScreen())) lines.push_back(std::move(line));
    for (const std::string& line : OverlapsOf(found))
        lines.push_back(std::string(kOverlapFault) + ": " + line);
    return lines;
}

engine::Rect TextBoxOnCanvas(const engine::Node& node, float canvasScale) {
    const auto* field = node.GetComponent<engine::UiText>();
    const auto* rect = node.GetComponent<engine::RectTransform>();
    if (!field || !rect || field->text.empty() || canvasScale <= 0) return {};
    const engine::TextLayout layout = LayoutOf(*field);
    if (layout.lines.empty()) return {};
    return InCanvasUnits(GlyphBox(*rect, layout), canvasScale);
}

engine::Rect UnmaskedOnCanvas(const engine::Node& node, const engine::Rect& box, float canvasScale) {
    return Unmasked(node, box, canvasScale);
}

}  // namespace driver
