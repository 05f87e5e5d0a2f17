// Scales each child, which keeps the size it was drawn at, to fit this rectangle whole, its aspect
// kept: art laid out at one design size (the hero's rig) shown in boxes of any size. A child
// scales about its pivot, which stays where its anchors put it, so a centred child stays centred
// and its parts keep their places within it. The layout runs before drawing, so the first frame
// already shows the fitted size.
#pragma once
#include <span>

#include "engine/ui/layout_group.h"

namespace cb {

class ScaleToFitLayout : public engine::LayoutGroup {
public:
    // The scale that fits a child of `design` size into `box` whole.
    static float FitScale(engine::Vec2 design, engine::Vec2 box);

    // The box is what its parent gives it: the children ask nothing of the parent's layout.
    Answer MeasureLayout(int) override { return {}; }
    void Measure(int, std::span<engine::RectTransform* const>) override {}
    void Arrange(int axis, std::span<engine::RectTransform* const> children) override;
};

}  // namespace cb
