// Picks the battle's background, floor, back wall and mineral pictures by the game mode and the
// stage's hero attack type, once when the scene is built and again at every stage start.
#pragma once
#include <string>
#include <vector>

#include "battle/flow/battle_types.h"
#include "boot/scenes/game_mode_type.h"
#include "core/events/event_payloads.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class SpriteRenderer;
class Node;
}  // namespace engine

namespace cb {

struct BackgroundSet {
    GameModeType mode = GameModeType::Standard;
    EMarineAttackType marineAttackType = EMarineAttackType::None;
    std::string background;
    std::string floor;
    std::string back;
    std::string mineral;
    FIELDS(mode, marineAttackType, background, floor, back, mineral)
};

class InGameBackgroundSetter : public engine::Component {
public:
    static constexpr engine::Vec2 kPlace{0, -0.84f};

    engine::Ref<engine::SpriteRenderer> _backgroundImage;
    engine::Ref<engine::SpriteRenderer> _backgroundImageForCameraShake;
    engine::Ref<engine::SpriteRenderer> _floorImage;
    engine::Ref<engine::SpriteRenderer> _backImage;
    engine::Ref<engine::SpriteRenderer> _mineralImage;
    std::vector<BackgroundSet> _backgroundSets;
    engine::Ref<engine::Node> _vanguardCanvas;
    FIELDS(_backgroundImage, _backgroundImageForCameraShake, _floorImage, _backImage, _mineralImage,
           _backgroundSets, _vanguardCanvas)

    static InGameBackgroundSetter* Instance();
    void ApplyBackground();
    // The set for a mode and attack type: an exact match, else the mode's set without an attack
    // type, else the mode's first; null when no set has the mode.
    const BackgroundSet* PickSet(GameModeType mode, EMarineAttackType attackType) const;

private:
    void Awake() override;
    void OnDestroy() override;
    void HandleStageStarted(const StageEventData& data) { ApplyBackground(); }
};

}  // namespace cb
