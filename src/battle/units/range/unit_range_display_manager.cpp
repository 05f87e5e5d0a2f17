/*
 * Turns a press in the battle scene into a selected unit and manages the life of the range ring.
 * Initialization finds the camera, builds the layer mask and prepares the ring's pool; from then
 * on Update passes each press to HandleTouch, which looks for a unit under the point. Hiding drops
 * the selection together with the ring, and the ring goes back to its pool after a delay that lets
 * its fade finish.
 */
#include "battle/units/range/unit_range_display_manager.h"

#include "battle/flow/pools/object_pool.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/units/range/range_indicator.h"
#include "battle/units/unit_controller.h"
#include "core/managers/manager_definition.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/ui/touches.h"
#include "services/camera/camera_resolution_manager.h"

namespace cb {

namespace {

const ManagerRegistration<UnitRangeDisplayManager> kRow("UnitRangeDisplayManager");

constexpr std::string_view kGameScene = "GameScene";

}  // namespace

engine::Task<> UnitRangeDisplayManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    _mainCamera = engine::Ref<engine::Camera>(CameraResolutionManager::FittedOrSceneCamera());
    // The hero and the bunker are never picked by a touch.
    engine::PhysicsLayers& layers = engine::Physics::World().Layers();
    engine::LayerMask excluded = engine::LayerMask::None();
    // A layer name that is not found excludes nothing.
    if (auto marine = layers.Find("Marine")) excluded = excluded | engine::LayerMask::Of(*marine);
    if (auto base = layers.Find("Base")) excluded = excluded | engine::LayerMask::Of(*base);
    // Despite its name the mask holds every layer except the two excluded ones. Were those layers
    // 3 and 5, bits 8 and 32 would be cleared and the rest stay set.
    _marineLayerMask = {engine::LayerMask::All().bits & ~excluded.bits};
    _objectPoolManager = Managers::Find<ObjectPoolManager>();
    // Without the template or its ring component the pool stays null, yet initialization completes
    // and selecting still works.
    if (engine::Node* node = PrefabLibrary::Load(RANGE_INDICATOR_TEMPLATE_PATH))
        if (auto* ring = node->GetComponent<RangeIndicator>()) {
            _rangeIndicatorTemplate = engine::Ref<RangeIndicator>(ring);
            if (_objectPoolManager) {
                _rangeIndicatorPool = _objectPoolManager->GetPool(ring);
                // Not awaited, so start-up does not wait for the first ring to be made.
                _objectPoolManager->PrewarmPoolAsync(_rangeIndicatorTemplate, 1).Forget();
            }
        }
    co_await BaseManager::InitializeAsync();
}

void UnitRangeDisplayManager::Update() {
    if (!IsInitialized() || !_mainCamera || !engine::Touches::MouseDownThisFrame()) return;
    if (engine::Scenes::Active().Name() != kGameScene) return;
    HandleTouch(engine::Touches::MousePosition());
}

void UnitRangeDisplayManager::HandleTouch(engine::Vec2 canvasPosition) {
    if (_isRangeDisplayActive || !_mainCamera) return;
    // The camera looks straight down the view axis, so its ray through the point meets the field
    // there; the planar cast from that point finds what stands under it.
    const engine::Vec2 world = _mainCamera->ScreenToWorld(canvasPosition);
    std::vector<engine::ColliderId> found;
    // The tiny radius makes this in effect a point test.
    engine::Physics::World().OverlapCircle(world, 0.01f, {_marineLayerMask}, found);
    for (engine::ColliderId id : found) {
        engine::Collider* collider = engine::Physics::ColliderOf(id);
        if (!collider) continue;
        // The collider may sit on a child of the unit, so the search goes up the parents.
        // Colliders without a unit are skipped and the first unit found wins; if there is none,
        // the earlier selection stays.
        if (auto* unit = collider->GetNode()->GetComponentInParent<UnitController>(true)) {
            SelectUnit(unit);
            return;
        }
    }
}

void UnitRangeDisplayManager::SelectUnit(UnitController* unit) {
    _selectedUnit = engine::Ref<UnitController>(unit);
    ShowRangeForUnit(unit);
}

// Null when nothing is selected or the selected unit no longer exists.
UnitController* UnitRangeDisplayManager::GetSelectedUnit() const { return _selectedUnit.Get(); }

void UnitRangeDisplayManager::StartAutoHideTimer() {
    _autoHideCts.Cancel();
    _autoHideCts = engine::CancelSource();
    AutoHideAsync(_autoHideCts.Token()).Forget();
}

engine::Task<> UnitRangeDisplayManager::AutoHideAsync(engine::CancelToken token) {
    try {
        co_await engine::DelayMs(engine::WholeMilliseconds(AUTO_HIDE_DELAY), token);
        HideCurrentRange();
    } catch (const engine::TaskCanceled&) {
    }
}

// Also works with no ring showing: it then just stops the timer and clears the selection and the
// flag.
void UnitRangeDisplayManager::HideCurrentRange() {
    _autoHideCts.Cancel();
    _autoHideCts = engine::CancelSource();
    if (RangeIndicator* ring = _currentRangeIndicator.Get()) {
        ring->HideRange();
        // The reference is passed by value, so the pending return keeps its ring although the
        // member is cleared just below. The delay of 0.2 s outlasts the ring's fade of 0.15 s; a
        // release before that would cut the fade short.
        DelayedReturnToPool(_currentRangeIndicator, kReturnDelay).Forget();
    }
    _currentRangeIndicator = {};
    _selectedUnit = {};
    _isRangeDisplayActive = false;
}

engine::Task<> UnitRangeDisplayManager::DelayedReturnToPool(engine::Ref<RangeIndicator> indicator,
                                                            float delay) {
    co_await engine::DelayMs(engine::WholeMilliseconds(delay));
    // The ring may have been destroyed during the wait.
    if (!indicator) co_return;
    // Cleanup clears the pool right after hiding, so a return still pending then finds no pool and
    // destroys the ring instead.
    if (_rangeIndicatorPool)
        _rangeIndicatorPool->Release(indicator.Get());
    else
        indicator->GetNode()->Destroy();
}

void UnitRangeDisplayManager::Cleanup() {
    _autoHideCts.Cancel();
    // Must come before the references are dropped and the base cleans up, while the current ring
    // can still be hidden.
    HideCurrentRange();
    _rangeIndicatorTemplate = {};
    _rangeIndicatorPool = nullptr;
    BaseManager::Cleanup();
}

}  // namespace cb
