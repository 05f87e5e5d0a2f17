// Switches between the collider sets of the normal and the 360-degree layout, at its enabling and
// at every stage start.
#pragma once
#include <vector>

#include "core/events/event_payloads.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/values/enum_names.h"

namespace engine {
class Collider;
}

namespace cb {

class StageManager;

CB_ENUM(EColliderMode, int32_t, Standard = 0, Circular360 = 1)

struct ColliderPreset {
    EColliderMode mode = EColliderMode::Standard;
    // May be empty: the loops that use the presets skip such an entry.
    engine::Ref<engine::Collider> collider;
    FIELDS(mode, collider)
};

class ColliderBoxSetter : public engine::Component {
public:
    // Derived from the two lists below when the component wakes, so it is not among the FIELDS; a
    // later change to those lists does not reach it by itself.
    std::vector<ColliderPreset> _colliderPresets;
    std::vector<engine::Ref<engine::Collider>> _standardColliders;
    std::vector<engine::Ref<engine::Collider>> _circularColliders;
    FIELDS(_standardColliders, _circularColliders)

    static ColliderBoxSetter* Instance();
    void ApplyColliders(const StageManager* stageManager);
    void ApplyCollidersByMode(EColliderMode mode);
    // Null counts as Standard, so a caller may pass on a manager that was not found.
    static EColliderMode DetermineMode(const StageManager* stageManager);
    void SetBoxActive(bool active);
    EColliderMode AppliedMode() const { return _appliedMode; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void HandleStageStarted(const StageEventData& data);
    void CollectPresets();

    // Standard also before a layout has been applied, so AppliedMode alone does not prove that the
    // colliders were switched.
    EColliderMode _appliedMode = EColliderMode::Standard;
};

}  // namespace cb
