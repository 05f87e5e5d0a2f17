// The pooled ring that would show a range around the bunker: tinted, sized to the range, faded in
// when shown and out when hidden.
#pragma once
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"

namespace engine {
class SpriteRenderer;
class Tween;
}  // namespace engine

namespace cb {

class BaseSystemManager;

class RangeIndicator : public PooledObject<RangeIndicator> {
public:
    static constexpr float kShowSeconds = 0.2f;
    static constexpr float kHideSeconds = 0.15f;

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Color _rangeColor{1, 0, 0, 0.3f};
    FIELDS(_spriteRenderer, _rangeColor)

    void ShowRange(float range);
    void HideRange();
    void OnSpawn() override;
    void OnDespawn() override;

private:
    void OnDestroy() override { StopFade(); }
    void StopFade();
    void SetAlpha(float alpha);

    engine::Ref<engine::Tween> _fadeTween;
    engine::Ref<BaseSystemManager> _baseSystemManager;
};

}  // namespace cb
