// Anything that tells layouts how big it wants to be: layout groups from their children, images
// from their sprite, labels from their text, LayoutElement from its overrides. When several on one
// node answer, the highest priority wins, value by value. Widths are settled before heights are
// asked, so a label can wrap to its width before it says how tall it is.
#pragma once
#include "engine/ui/layout_math.h"

namespace engine {

class LayoutSource {
public:
    // A value below zero means "no opinion" for that value.
    struct Answer {
        float min = -1;
        float preferred = -1;
        float flexible = -1;
    };
    virtual ~LayoutSource() = default;
    virtual Answer MeasureLayout(int axis) = 0;
    virtual int LayoutPriority() const { return 0; }
    // A node that is laid out by no one (LayoutElement's ignoreLayout) answers true.
    virtual bool IgnoresLayout() const { return false; }
};

}  // namespace engine
