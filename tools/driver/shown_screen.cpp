/*
 * Walks the node tree of each enabled canvas, parents before children, and notes the texts,
 * images, reward cells and lists it meets in one ShownScreen. A Reader per canvas carries that
 * canvas and its scale, while the result and the drawing-order counter are shared by them all.
 * Nodes and cells are kept as plain pointers, so the result is good only while they live.
 */
#include "driver/shown_screen.h"

#include <cmath>

#include "driver/small_type_probe.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_base.h"
#include "ui/widgets/shown_reward.h"

namespace driver {

namespace {

// An image this opaque hides what lies below it.
constexpr float kHidingAlpha = 0.5f;

// The screen a node belongs to: the nearest screen above it, or the canvas for a part of none.
const engine::Node* ScreenOf(const engine::Node& canvas, const engine::Node& node) {
    for (const engine::Node* up = &node; up && up != &canvas; up = up->Parent())
        if (up->GetComponent<cb::UIBase>()) return up;
    return &canvas;
}

// Inactive, a canvas of its own (read apart), or under a group faded out entirely.
bool Hidden(const engine::Node& canvas, const engine::Node& node) {
    // Only the node's own group is asked about below: Visit never goes under a hidden node, so the
    // groups further up have passed already.
    if (!node.ActiveInHierarchy()) return true;
    if (node.GetComponent<engine::Canvas>() && &node != &canvas) return true;
    const auto* group = node.GetComponent<engine::UiGroup>();
    return group && group->Enabled() && group->alpha <= 0;
}

// A world width of 300 at scale 0.5 is 600 canvas units. The scale must be above zero, which
// ReadShownScreen checks before it makes a Reader.
engine::Rect OnCanvas(const engine::RectTransform& rect, float canvasScale) {
    const engine::Rect world = rect.WorldRect();
    return {world.x / canvasScale, world.y / canvasScale, world.w / canvasScale, world.h / canvasScale};
}

struct Reader {
    const engine::Node& canvas;
    float canvasScale;
    ShownScreen& screen;
    size_t& order;

    // Takes `order` as Visit left it, so an image and a text on one node share a number.
    ShownPart PartOf(const engine::Node& node, const engine::Rect& box) {
        return {&node,
                PathOnCanvas(canvas, node),
                ScreenOf(canvas, node),
                box,
                UnmaskedOnCanvas(node, box, canvasScale),
                order,
                IsMoving(node)};
    }

    void Visit(const engine::Node& node) {
        if (Hidden(canvas, node)) return;
        // Raised before the children are visited, so a child's number is higher than its parent's,
        // and a later sibling's is higher still.
        ++order;
        const auto* rect = node.GetComponent<engine::RectTransform>();
        if (rect && &node != &canvas) Note(node, *rect);
        for (const engine::Node* child : node.Children()) Visit(*child);
    }

    void Note(const engine::Node& node, const engine::RectTransform& rect) {
        const engine::Rect box = OnCanvas(rect, canvasScale);
        if (const auto* text = node.GetComponent<engine::UiText>();
            text && text->Enabled() && !text->text.empty())
            if (const engine::Rect glyphs = TextBoxOnCanvas(node, canvasScale); glyphs.w > 0 && glyphs.h > 0)
                screen.texts.push_back({PartOf(node, glyphs), text->text});
        // Faint images are kept too: alpha 0.3 is noted with `hides` false, 0.5 with true. An
        // image wholly masked away stays in the list with an empty `shown`, which a check has to
        // test for itself.
        if (const auto* image = node.GetComponent<engine::UiImage>();
            image && image->Enabled() && image->color.a > 0)
            screen.images.push_back({PartOf(node, box), image->sprite.str(), image->color.a >= kHidingAlpha});
        // A reward cell, whichever component draws it (the shared item cell, a pass track's own).
        for (const engine::Component* component : node.Components())
            if (const auto* cell = dynamic_cast<const cb::ShownReward*>(component);
                cell && component->Enabled()) {
                screen.cells.push_back({PartOf(node, box), cell});
                break;
            }
        if (const auto* layout = node.GetComponent<engine::LayoutGroup>(); layout && layout->Enabled())
            screen.lists.push_back(PartOf(node, box));
    }
};

}  // namespace

ShownScreen ReadShownScreen() {
    ShownScreen screen;
    // Kept outside the loop, so the numbers go on rising from one canvas to the next.
    size_t order = 0;
    for (const engine::Canvas* canvas : engine::Canvas::All()) {
        const engine::Node& root = *canvas->GetNode();
        if (!root.ActiveInHierarchy() || !canvas->Enabled()) continue;
        const engine::Vec2 scale = root.LossyScale();
        // The sign is dropped so that a mirrored canvas is still read; a scale of zero is skipped
        // because boxes are divided by it.
        const float canvasScale = std::min(std::abs(scale.x), std::abs(scale.y));
        if (canvasScale <= 0) continue;
        if (const auto* rect = root.GetComponent<engine::RectTransform>())
            screen.canvas = OnCanvas(*rect, canvasScale);
        Reader reader{root, canvasScale, screen, order};
        reader.Visit(root);
    }
    return screen;
}

// Climbs past the canvas to the root of the tree, as a tween on a node further up carries this one
// along.
bool IsMoving(const engine::Node& node) {
    for (const engine::Node* up = &node; up; up = up->Parent()) {
        if (engine::Tweens::IsTweeningToAnEnd(up)) return true;
        for (const engine::Component* part : up->Components())
            if (engine::Tweens::IsTweeningToAnEnd(part)) return true;
    }
    return false;
}

bool IsWithin(const engine::Node& node, const engine::Node& ancestor) {
    for (const engine::Node* up = &node; up; up = up->Parent())
        if (up == &ancestor) return true;
    return false;
}

std::string PlainText(const std::string& text) {
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        // Stands between the two tests so that both brackets are left out: "<b>Hi</b>" gives "Hi".
        // A '<' that is never closed drops the rest of the text.
        if (!inTag) plain += c;
        if (c == '>') inTag = false;
    }
    return plain;
}

// Tags go first, so QuotedStart's length limit is spent on words that show.
std::string QuotedPlain(const std::string& text) { return QuotedStart(PlainText(text)); }

}  // namespace driver
