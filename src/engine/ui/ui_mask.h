// Clips what is drawn below it, and the touches that reach it, to its rectangle: the viewport of a
// scroll view. Axis-aligned clipping only; a turned mask clips to the box around it.
#pragma once
#include "engine/scene/component.h"

namespace engine {

class UiMask : public Component {
public:
    template <typename V>
    void VisitFields(V&&) {}
};

}  // namespace engine
