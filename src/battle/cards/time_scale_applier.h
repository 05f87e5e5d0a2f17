// Holds the engine's time scale at a target while it is enabled, putting the target back when
// something else changes the scale, and gives the scale it found back when it goes. A component to
// place in a scene; it survives scene loads.
#pragma once
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace cb {

class TimeScaleApplier : public engine::Component {
public:
    float target = 1;
    bool guardExternalChanges = true;
    FIELDS(target, guardExternalChanges)

    void Configure(float targetScale, bool guard);
    void ApplyNow();
    // Destroys the component: the first puts the scale it found back, the second keeps the current.
    void RemoveAndRestore();
    void RemoveKeepCurrent();

    // Whether two scales differ by more than rounding.
    static bool Differs(float a, float b);

private:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    float _prevScale = 1;
    bool _restoreOnDisable = false;
};

}  // namespace cb
