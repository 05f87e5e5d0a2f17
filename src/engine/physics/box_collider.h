// A box collider, centred on the node (plus its offset), turning and scaling with it.
#pragma once
#include <cmath>

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) {
        size_ = {std::isfinite(size.x) ? std::abs(size.x) : 0, std::isfinite(size.y) ? std::abs(size.y) : 0};
        ShapeChanged();
    }

private:
    Shape LocalShape() const override { return Shape::Box(size_, Offset()); }

    Vec2 size_{1, 1};
};

}  // namespace engine
