/*
 * Shows an elite's current health phase and keeps its panel over the elite on screen. Initialize
 * binds the bar to an elite and shows the first data; later updates redraw it or, once the elite
 * is inactive, hide and unbind it. In between, LateUpdate moves the panel every frame, using the
 * panel and camera that Awake looked up.
 */
#include "battle/screens/elite_health_bar.h"

#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "services/camera/camera_resolution_manager.h"

namespace cb {

REGISTER_COMPONENT(EliteHealthBar, "_healthSlider", "_healthBackgroundImage", "_healthFillImage",
                   "_healthPhaseText");

namespace {
// The bounds for the panel. The projected point is compared with them directly, so both must be in
// the same units.
constexpr engine::Vec2 kCanvasSize{1440, 3040};
}

void EliteHealthBar::Awake() {
    if (_healthBarPanel) _panelRect = _healthBarPanel->GetComponent<engine::RectTransform>();
    if (auto cameras = Managers::Find<CameraResolutionManager>()) _mainCamera = cameras->MainCamera();
}

void EliteHealthBar::Initialize(BaseEnemyController* elite, const EliteHealthUpdateEventData& data) {
    // The life is stored beside the reference because the same pooled object can come back as
    // another elite.
    _trackedElite = elite;
    _trackedSpawnVersion = elite ? elite->SpawnVersion() : 0;
    if (_healthBarPanel) _healthBarPanel->SetActive(true);
    if (_healthSlider) {
        // PhaseProgress goes to the slider unscaled, so the range must be 0 to 1.
        _healthSlider->minValue = 0;
        _healthSlider->maxValue = 1;
    }
    ShowPhase(data);
}

void EliteHealthBar::UpdateHealthBar(const EliteHealthUpdateEventData& data) {
    if (!data.IsEliteActive) {
        Hide();
        return;
    }
    ShowPhase(data);
}

// The slider shows progress within one phase, while the text and the colours tell which phase it
// is.
void EliteHealthBar::ShowPhase(const EliteHealthUpdateEventData& data) {
    if (_healthSlider) _healthSlider->SetValue(data.PhaseProgress, false);
    if (_healthPhaseText) _healthPhaseText->SetText(engine::Compose("x{0}", data.HealthPhase));
    const auto colors =
        HealthLayerColors::ForPhase(data.HealthPhase, _eliteHealthColors, _eliteFinalBackgroundColor);
    if (_healthFillImage) _healthFillImage->color = colors.fill;
    if (_healthBackgroundImage) _healthBackgroundImage->color = colors.background;
}

void EliteHealthBar::Hide() {
    if (_healthBarPanel) _healthBarPanel->SetActive(false);
    // Unbinding stops LateUpdate from following the elite; the stored spawn version stays as it
    // was.
    _trackedElite = {};
}

bool EliteHealthBar::IsActive() const { return _healthBarPanel && _healthBarPanel->ActiveInHierarchy(); }

BaseEnemyController* EliteHealthBar::TrackedElite() const {
    return _trackedElite ? _trackedElite.Get() : nullptr;
}

engine::Vec2 EliteHealthBar::ClampToScreen(engine::Vec2 point, engine::Vec2 size, engine::Vec2 screen) {
    // The centre must stay half a frame from each edge. A 200 by 40 frame on 1440 by 3040 allows x
    // from 100 to 1340 and y from 20 to 3020, so (1400, 10) becomes (1340, 20). For a frame larger
    // than the canvas the outer max wins, and the centre sits at half the frame's size.
    const float halfW = size.x / 2, halfH = size.y / 2;
    point.x = std::max(halfW, std::min(point.x, screen.x - halfW));
    point.y = std::max(halfH, std::min(point.y, screen.y - halfH));
    return point;
}

// Runs after the frame's ordinary updates, so the panel takes the position the elite has reached
// by then. A gone elite, a hidden panel or a missing camera leaves the panel where it is.
void EliteHealthBar::LateUpdate() {
    if (!_trackedElite || !IsActive() || !_mainCamera || !_panelRect) return;
    // The offset is added before clamping, so it cannot push the panel off the canvas.
    engine::Vec2 point = _mainCamera->WorldToScreen(_trackedElite->GetNode()->Position()) + _eliteUIOffset;
    point = ClampToScreen(point, _panelRect->Size(), kCanvasSize);
    _panelRect->SetAnchoredPosition(point);
}

}  // namespace cb
