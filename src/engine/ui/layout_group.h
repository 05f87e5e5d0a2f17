// Components that place their children: a row or column (LinearLayout) and a grid (GridLayout).
// A group sizes itself to its children when asked (fitWidth, fitHeight), and can size its children
// to itself (controlWidth, expandWidth ...). The layout step measures bottom-up and places
// top-down, widths first, then heights.
#pragma once
#include <span>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/layout_math.h"
#include "engine/ui/layout_source.h"

namespace engine {

class Node;
class RectTransform;

class LayoutGroup : public Component, public LayoutSource {
public:
    Padding padding;
    ChildAlignment align = ChildAlignment::UpperLeft;
    bool fitWidth = false;   // the group takes its preferred width
    bool fitHeight = false;  // the group takes its preferred height

    Answer MeasureLayout(int axis) override {
        const AxisSizes& s = measured_[axis];
        return {s.min, s.preferred, s.flexible};
    }
    bool Fits(int axis) const { return axis == 0 ? fitWidth : fitHeight; }

    // The layout step's calls: children are measured before Measure and placed by Arrange.
    virtual void Measure(int axis, std::span<RectTransform* const> children) = 0;
    virtual void Arrange(int axis, std::span<RectTransform* const> children) = 0;

protected:
    template <typename V>
    void VisitGroupFields(V& visit) {
        visit("padding", padding);
        visit("align", align);
        visit("fitWidth", fitWidth);
        visit("fitHeight", fitHeight);
    }
    float OwnSize(int axis) const;
    AxisSizes measured_[2];
};

class LinearLayout : public LayoutGroup {
public:
    bool vertical = false;
    float gap = 0;
    bool controlWidth = true;
    bool controlHeight = true;
    bool expandWidth = false;
    bool expandHeight = false;

    void Measure(int axis, std::span<RectTransform* const> children) override;
    void Arrange(int axis, std::span<RectTransform* const> children) override;

    template <typename V>
    void VisitFields(V&& visit) {
        VisitGroupFields(visit);
        visit("vertical", vertical);
        visit("gap", gap);
        visit("controlWidth", controlWidth);
        visit("controlHeight", controlHeight);
        visit("expandWidth", expandWidth);
        visit("expandHeight", expandHeight);
    }

private:
    LinearLayoutSettings Settings() const;
    std::vector<LayoutItem> Items(std::span<RectTransform* const> children) const;
};

class GridLayout : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 gap;
    GridCorner startCorner = GridCorner::UpperLeft;
    bool fillColumnsFirst = false;
    GridConstraint constraint = GridConstraint::Flexible;
    int count = 2;  // columns or rows, by the constraint

    void Measure(int axis, std::span<RectTransform* const> children) override;
    void Arrange(int axis, std::span<RectTransform* const> children) override;
    // The height that the grid asks for with this many cells, at its present width.
    float PreferredHeightFor(int cells) const;

    template <typename V>
    void VisitFields(V&& visit) {
        VisitGroupFields(visit);
        visit("cellSize", cellSize);
        visit("gap", gap);
        visit("startCorner", startCorner);
        visit("fillColumnsFirst", fillColumnsFirst);
        visit("constraint", constraint);
        visit("count", count);
    }

private:
    GridLayoutSettings Settings() const;
};

// Sizes a node that is no layout group to what its sources ask for: a label to its text, a panel
// to the layout element inside it.
class SizeFitter : public Component {
public:
    CB_MEMBER_ENUM(Fit, uint8_t, None, Min, Preferred)
    Fit horizontal = Fit::None;
    Fit vertical = Fit::None;

    template <typename V>
    void VisitFields(V&& visit) {
        visit("horizontal", horizontal);
        visit("vertical", vertical);
    }
};

}  // namespace engine
