#include "ui/layout/centered_vertical_layout_group.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/templates/tag_registry.h"
#include "engine/ui/rect_transform.h"

namespace cb {

REGISTER_COMPONENT(CenteredVerticalLayoutGroup);
REGISTER_TEMPLATE_TAG("CenteredColumn", [](engine::Node& n) {
    n.AddComponent<engine::RectTransform>();
    n.AddComponent<CenteredVerticalLayoutGroup>();
});
REGISTER_COMPONENT(TopBottomLayout, "topBox", "bottomBox");

// The stack's height counts the spacing between children only, so the block sits exactly in the
// middle and no child overlaps the next.
std::vector<float> CenteredVerticalLayoutGroup::Insets(const std::vector<float>& heights, float spacing,
                                                       float groupHeight) {
    float total = 0;
    for (float h : heights) total += h;
    if (!heights.empty()) total += spacing * static_cast<float>(heights.size() - 1);
    std::vector<float> insets;
    float cursor = (groupHeight - total) / 2;
    for (float h : heights) {
        insets.push_back(cursor);
        cursor += h + spacing;
    }
    return insets;
}

void CenteredVerticalLayoutGroup::Arrange(int axis, std::span<engine::RectTransform* const> children) {
    if (axis == 0) {
        LinearLayout::Arrange(axis, children);
        return;
    }
    std::vector<float> heights;
    for (engine::RectTransform* child : children) heights.push_back(child->Measured(1).preferred);
    std::vector<float> insets = Insets(heights, gap, OwnSize(1));
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->spec.PlaceFromStartEdge(1, insets[i], heights[i]);
}

// The bottom box spans the width and rises from the bottom edge to the top box's lower edge.
void TopBottomLayout::LateUpdate() {
    auto* own = GetNode()->GetComponent<engine::RectTransform>();
    if (!own || !topBox || !bottomBox) return;
    const float topHeight = topBox->LocalRect().h * topBox->GetNode()->LocalScale().y;
    bottomBox->spec.anchorMin = {0, 0};
    bottomBox->spec.anchorMax = {1, 0};
    bottomBox->spec.pivot = {0.5f, 0};
    bottomBox->spec.sizeDelta = {0, own->LocalRect().h - topHeight};
    bottomBox->spec.anchoredPosition = {0, 0};
}

}  // namespace cb
