// One rising damage number in the world: it pops up at a hit, follows the enemy it came from while
// that enemy is still the one it hit, rises and fades, and goes back to its manager. The look of
// each kind (normal, critical) is its template's.
#pragma once
#include <string>
#include <string_view>

#include "battle/damage/damage_types.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class WorldText;
}

namespace cb {

class DamageTextManager;

class FloatingNumber : public engine::Component {
public:
    engine::Ref<engine::WorldText> _text;
    float lifetime = 0.8f;  // seconds, real time: numbers keep their pace at any game speed
    float rise = 0.9f;      // world units over the lifetime
    float popScale = 1.4f;  // the first instant's size, settling to 1
    float popTime = 0.12f;
    float spread = 0.25f;  // random sideways offset
    // World units above the hit where it starts: a snake body shows its own health at its centre,
    // and a number begun there covered it.
    float lift = 0.45f;
    FIELDS(_text, lifetime, rise, popScale, popTime, spread, lift)

    // Starts the number, which goes back to `manager` (when it is still there) once it has risen. It
    // follows the node while the owner of that node (a pooled enemy) is still in the life it was in
    // at the hit. It rises along `up`, the world direction that reads as up where it shows.
    void Begin(const std::string& text, engine::Vec2 position, engine::Node* follow,
               const engine::Object* followOwner, DamageTextManager* manager, EDamageTextType look,
               engine::Vec2 up = {0, 1});
    bool IsRunning() const { return _running; }
    // Rasterises `characters` in the number's look at every size its pop passes through on a
    // camera of that many pixels per world unit, so that no hit's number meets a glyph not yet made.
    void PrepareGlyphs(std::string_view characters, float cameraPixelsPerUnit) const;
    // The template it was made from (normal or critical).
    EDamageTextType Look() const { return _look; }
    // Counts the starts, so that a list can tell this run from an earlier one of the same number.
    uint32_t Run() const { return _run; }
    const std::string& Text() const;

private:
    void Update() override;
    void Finish();

    bool _running = false;
    uint32_t _run = 0;
    float _age = 0;
    engine::Vec2 _start;
    engine::Vec2 _up{0, 1};
    engine::Vec2 _followOffset;
    engine::Ref<engine::Node> _follow;
    engine::Ref<engine::Object> _followOwner;
    uint32_t _followVersion = 0;
    engine::Color _baseColor;
    engine::Color _baseOutline;
    float _baseSize = 0;
    engine::Ref<DamageTextManager> _manager;
    EDamageTextType _look = EDamageTextType::Normal;
};

}  // namespace cb
