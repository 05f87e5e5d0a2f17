// One pooled short text of the battle's overlay canvas: a debuff name, a heal, or a defence,
// evasion or immunity notice. It rises and fades, then hands itself back to its manager once.
#pragma once
#include <string>

#include "battle/damage/damage_types.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiText;
class RectTransform;
}  // namespace engine

namespace cb {

class DamageTextManager;

class DamageText : public engine::Component {
public:
    engine::Ref<engine::UiText> _text;
    float duration = 0.9f;
    float rise = 140;  // canvas units
    float spread = 40;
    FIELDS(_text, duration, rise, spread)

    void Bind(DamageTextManager* manager) { _manager = engine::Ref<DamageTextManager>(manager); }
    void Show(float amount, engine::Vec2 canvasPosition, EDamageTextType type);
    void ShowText(const std::string& textOrKey, engine::Vec2 canvasPosition, EDamageTextType type);
    void ShowLocalizedText(const std::string& key, engine::Vec2 canvasPosition, EDamageTextType type);
    // Stops where it is and hands itself back at once.
    void ForceComplete();
    void ResetState();
    bool IsShowing() const { return _showing; }
    const std::string& CurrentText() const;

private:
    void Update() override;
    void Begin(const std::string& text, engine::Vec2 canvasPosition, EDamageTextType type);
    void Return();

    engine::Ref<DamageTextManager> _manager;
    bool _showing = false;
    bool _returned = true;
    float _age = 0;
    engine::Vec2 _start;
};

}  // namespace cb
