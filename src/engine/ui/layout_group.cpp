/*
 * Carries the components' fields into the layout maths and writes the results back to the
 * children's rectangles. Measure keeps one axis's sizes in measured_, which MeasureLayout then
 * reports. Arrange places the children from the group's own current size, so that size must be
 * settled on the axis before it runs.
 */
#include "engine/ui/layout_group.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

REGISTER_COMPONENT(LinearLayout);
REGISTER_COMPONENT(GridLayout);
REGISTER_COMPONENT(SizeFitter);

float LayoutGroup::OwnSize(int axis) const {
    auto* rect = GetNode()->GetComponent<RectTransform>();
    return rect ? Axis(rect->Size(), axis) : 0;
}

LinearLayoutSettings LinearLayout::Settings() const {
    LinearLayoutSettings s;
    s.vertical = vertical;
    s.padding = padding;
    s.spacing = gap;
    s.alignment = align;
    s.controlSize[0] = controlWidth;
    s.controlSize[1] = controlHeight;
    s.expand[0] = expandWidth;
    s.expand[1] = expandHeight;
    return s;
}

// Built afresh for every call, because currentSize is read from the live rectangle, which an
// earlier Arrange may have changed.
std::vector<LayoutItem> LinearLayout::Items(std::span<RectTransform* const> children) const {
    std::vector<LayoutItem> items(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        items[i].sizes[0] = children[i]->Measured(0);
        items[i].sizes[1] = children[i]->Measured(1);
        items[i].currentSize = children[i]->Size();
    }
    return items;
}

void LinearLayout::Measure(int axis, std::span<RectTransform* const> children) {
    auto items = Items(children);
    measured_[axis] = MeasureLinear(Settings(), items, axis);
}

void LinearLayout::Arrange(int axis, std::span<RectTransform* const> children) {
    auto items = Items(children);
    std::vector<Span> spans(children.size());
    // The children's parent is this node: its rectangle is what they resolve in.
    const RectTransform* own = GetNode()->GetComponent<RectTransform>();
    const Rect area = RectTransform::AreaOf(own);
    PlaceLinear(Settings(), items, axis, own ? Axis(own->Size(), axis) : 0, spans);
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->spec.PlaceFromStartEdge(axis, spans[i].inset, spans[i].size);
        children[i]->ApplyIn(area);
    }
}

GridLayoutSettings GridLayout::Settings() const {
    GridLayoutSettings s;
    s.padding = padding;
    s.cellSize = cellSize;
    s.spacing = gap;
    s.startCorner = startCorner;
    s.fillColumnsFirst = fillColumnsFirst;
    s.constraint = constraint;
    s.constraintCount = count;
    s.alignment = align;
    return s;
}

void GridLayout::Measure(int axis, std::span<RectTransform* const> children) {
    // The width goes in for both axes, since a grid's height depends on how its cells fall across
    // it: the width must be settled before heights are measured.
    measured_[axis] = MeasureGrid(Settings(), static_cast<int>(children.size()), axis, OwnSize(0));
}

// Leaves measured_ alone, so a caller can ask about any cell count without disturbing the current
// layout.
float GridLayout::PreferredHeightFor(int cells) const {
    return MeasureGrid(Settings(), cells, 1, OwnSize(0)).preferred;
}

void GridLayout::Arrange(int axis, std::span<RectTransform* const> children) {
    auto* own = GetNode()->GetComponent<RectTransform>();
    if (!own) return;
    std::vector<Vec2> insets(children.size());
    // Both insets of each cell are worked out, but this pass writes only its own axis. An inset of
    // (110, 220) with 100 x 100 cells gives 110 and 100 on axis 0, then 220 and 100 on axis 1.
    PlaceGrid(Settings(), static_cast<int>(children.size()), own->Size(), insets);
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->spec.PlaceFromStartEdge(axis, Axis(insets[i], axis), Axis(cellSize, axis));
        children[i]->ApplyIn(own->LocalRect());
    }
}

}  // namespace engine
