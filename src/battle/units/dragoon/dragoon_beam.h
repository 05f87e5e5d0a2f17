// One drawn beam of the Dragoon that swings from enemy to enemy: its line, the glow at its end, the
// enemy it holds (with the life of that enemy it meant), where its end was last drawn, how it bows,
// and its two running moves. The auxiliary, chip, relic and skin-skill beams are all of this kind.
#pragma once
#include <cstdint>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace cb {

class BaseEnemyController;

struct DragoonBeam {
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::Node> connectEffect;
    engine::Ref<BaseEnemyController> target;
    uint32_t targetVersion = 0;
    engine::Vec2 endPos;
    float signedWave = 1;
    engine::Ref<engine::Tween> moveSequence;
    engine::Ref<engine::Tween> effectSequence;

    bool IsShown() const { return line && line->Enabled(); }
};

// A refraction beam: it grows once from its start to its target and then hangs between them.
struct RefractionBeam {
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::Node> connectEffect;
    engine::Ref<BaseEnemyController> target;
    engine::Ref<BaseEnemyController> sourceTarget;  // none for a beam from a fixed point
    engine::Vec2 sourcePosition;
    engine::Ref<engine::Tween> sequence;
    float waveDirection = 1;
};

}  // namespace cb
