// A column whose children stack around its middle, the block as a whole centred in its height.
// Across the column it lays out as a column does.
#pragma once
#include <span>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/layout_group.h"

namespace cb {

class CenteredVerticalLayoutGroup : public engine::LinearLayout {
public:
    CenteredVerticalLayoutGroup() { vertical = true; }
    void Arrange(int axis, std::span<engine::RectTransform* const> children) override;

    // The distance of each child's top edge below the group's top edge.
    static std::vector<float> Insets(const std::vector<float>& heights, float spacing, float groupHeight);
};

// Fills the height of its rectangle under a box at the top with another box.
class TopBottomLayout : public engine::Component {
public:
    engine::Ref<engine::RectTransform> topBox;
    engine::Ref<engine::RectTransform> bottomBox;
    FIELDS(topBox, bottomBox)

private:
    void LateUpdate() override;
};

}  // namespace cb
