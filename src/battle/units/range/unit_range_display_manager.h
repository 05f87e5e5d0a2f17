// Lets the player touch a placed unit in battle and keeps that selection, and owns the pooled ring
// that draws a range around the bunker. A touch only selects: no operation shows a unit's range
// yet, so the ring stays in its pool.
#pragma once
#include "core/managers/base_manager.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_layers.h"
#include "engine/tasks/cancel.h"

namespace engine {
class Camera;
}

namespace cb {

class ObjectPoolManager;
class RangeIndicator;
class UnitController;
template <class T>
class ObjectPool;

class UnitRangeDisplayManager : public BaseManager {
public:
    static constexpr const char* RANGE_INDICATOR_TEMPLATE_PATH = "Prefabs/RangeIndicator";
    static constexpr float AUTO_HIDE_DELAY = 2.0f;
    static constexpr float kReturnDelay = 0.2f;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    UnitController* GetSelectedUnit() const;
    bool IsRangeDisplayActive() const { return _isRangeDisplayActive; }
    void ForceHideRange() { HideCurrentRange(); }
    // A touch at a canvas point, as the frame's pointer gives it.
    void HandleTouch(engine::Vec2 canvasPosition);

private:
    void Update() override;
    void SelectUnit(UnitController* unit);
    void ShowRangeForUnit(UnitController*) {}
    void StartAutoHideTimer();
    engine::Task<> AutoHideAsync(engine::CancelToken token);
    void HideCurrentRange();
    engine::Task<> DelayedReturnToPool(engine::Ref<RangeIndicator> indicator, float delay);

    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<RangeIndicator> _currentRangeIndicator;
    engine::Ref<UnitController> _selectedUnit;
    engine::LayerMask _marineLayerMask = engine::LayerMask::All();
    engine::Ref<ObjectPoolManager> _objectPoolManager;
    engine::Ref<RangeIndicator> _rangeIndicatorTemplate;
    PoolRef<ObjectPool<RangeIndicator>> _rangeIndicatorPool;
    bool _isRangeDisplayActive = false;
    engine::CancelSource _autoHideCts;
};

}  // namespace cb
