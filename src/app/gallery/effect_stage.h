// The effects page: plays each named particle effect over and over at the place of its slot on the
// page. Battle effects are in world units and play under a camera that shows the battle's 16
// units; canvas effects (effects/ui/) are in canvas units and play under one that matches the canvas.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class ParticleEmitter;
}  // namespace engine

namespace coilbreak {

class GalleryEffects : public engine::Component {
public:
    std::string effects;  // names under effects/, one per slot
    float replaySeconds = 1.6f;
    std::vector<engine::Ref<engine::Node>> _slots;
    FIELDS(effects, replaySeconds, _slots)

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Replay();
    // Slots are placed by the layout, which may move them: emitters follow every frame.
    void Follow();

    struct Played {
        engine::Ref<engine::ParticleEmitter> emitter;
        engine::Ref<engine::Node> slot;
        bool onCanvas = false;
    };
    engine::Ref<engine::Node> world_;
    std::vector<Played> played_;
    float untilReplay_ = 0;
};

}  // namespace coilbreak
