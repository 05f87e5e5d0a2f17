// Overrides what a node tells its layout: fixed minimum, preferred or flexible sizes, or
// ignoreLayout to keep it out of its parent's layout altogether (a badge over a cell). Negative
// values leave the node's other sources to answer.
#pragma once
#include "engine/scene/component.h"
#include "engine/ui/layout_source.h"

namespace engine {

class LayoutElement : public Component, public LayoutSource {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int priority = 1;

    Answer MeasureLayout(int axis) override {
        return axis == 0 ? Answer{minWidth, preferredWidth, flexibleWidth}
                         : Answer{minHeight, preferredHeight, flexibleHeight};
    }
    int LayoutPriority() const override { return priority; }
    bool IgnoresLayout() const override { return ignoreLayout; }

    template <typename V>
    void VisitFields(V&& visit) {
        visit("ignoreLayout", ignoreLayout);
        visit("minWidth", minWidth);
        visit("minHeight", minHeight);
        visit("preferredWidth", preferredWidth);
        visit("preferredHeight", preferredHeight);
        visit("flexibleWidth", flexibleWidth);
        visit("flexibleHeight", flexibleHeight);
        visit("layoutPriority", priority);
    }
};

}  // namespace engine
