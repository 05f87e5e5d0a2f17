// The small stacked health bar that follows one living elite over the battlefield. The HUD keeps
// a pool of them; a bar lives from its elite's first active update to its first inactive one.
#pragma once
#include <cstdint>

#include "battle/screens/health_layer_colors.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class Node;
class RectTransform;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BaseEnemyController;
struct EliteHealthUpdateEventData;

class EliteHealthBar : public engine::Component {
public:
    engine::Ref<engine::Node> _healthBarPanel;
    engine::Ref<engine::Slider> _healthSlider;
    engine::Ref<engine::UiImage> _healthBackgroundImage;
    engine::Ref<engine::UiImage> _healthFillImage;
    engine::Ref<engine::UiText> _healthPhaseText;
    engine::Vec2 _eliteUIOffset{0, 80};
    HealthLayerColors::Palette _eliteHealthColors = HealthLayerColors::kDefaultPalette;
    engine::Color _eliteFinalBackgroundColor = HealthLayerColors::kDefaultFinalBackground;
    FIELDS(_healthBarPanel, _healthSlider, _healthBackgroundImage, _healthFillImage, _healthPhaseText,
           _eliteUIOffset, _eliteFinalBackgroundColor)

    void Initialize(BaseEnemyController* elite, const EliteHealthUpdateEventData& data);
    void UpdateHealthBar(const EliteHealthUpdateEventData& data);
    void Hide();
    bool IsActive() const;
    BaseEnemyController* TrackedElite() const;
    // The life of the elite that the bar was given; a pooled elite starts a new life on respawn.
    uint32_t TrackedSpawnVersion() const { return _trackedSpawnVersion; }

    // Clamps a canvas point so that a frame of `size` centred on it stays on the canvas.
    static engine::Vec2 ClampToScreen(engine::Vec2 point, engine::Vec2 size, engine::Vec2 screen);

private:
    void Awake() override;
    void LateUpdate() override;
    void ShowPhase(const EliteHealthUpdateEventData& data);

    engine::Ref<BaseEnemyController> _trackedElite;
    uint32_t _trackedSpawnVersion = 0;
    engine::Ref<engine::RectTransform> _panelRect;
    engine::Ref<engine::Camera> _mainCamera;
};

}  // namespace cb
