// The little flight of an item or chip from its grid row into a slot: the fly object is built from
// its template on the screen's canvas, tinted by rarity, and shrinks and fades on its way.
#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/tween/ease.h"

namespace engine {
class Node;
class Sequence;
}  // namespace engine

namespace cb {

struct EquipmentFly {
    static constexpr float kSize = 100;

    // The fly object under the nearest canvas above `screen` (the screen itself without one), at the
    // world point, its particles starting in `tint`; null when the template does not build.
    static engine::Node* Create(const std::string& templateName, engine::Node* screen, engine::Vec2 fromWorld,
                                engine::Color tint);
    // Moves it to the world point while its inner cell shrinks to `endScale` and the whole fades to
    // `endAlpha` in half the time.
    static engine::Sequence* Fly(engine::Node* fly, engine::Vec2 toWorld, float duration, engine::Ease ease,
                                 float endScale, float endAlpha);
};

}  // namespace cb
