// One drawn piece of a snake body: its sprite and the scale it was made with, so hit punches can
// restore it.
#pragma once
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace engine {
class SpriteRenderer;
}

namespace cb {

class SnakeSegment : public engine::Component {
public:
    engine::SpriteRenderer* Sprite() const;
    engine::Vec2 CreationScale() const { return _creationScale; }

private:
    void Awake() override;
    engine::Vec2 _creationScale{1, 1};
};

}  // namespace cb
