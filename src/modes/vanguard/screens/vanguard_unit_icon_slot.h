// The small picture and name of a deployable unit, in the deploy grids, the lineup's cells, the
// dragged copy and the season intro; it can wobble idly to invite a drag.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Sequence;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class VanguardUnitIconSlot : public engine::Component {
public:
    engine::Ref<engine::UiImage> _icon;
    engine::Ref<engine::UiText> _nameText;
    float _wobbleAngle = 8;        // degrees
    float _wobbleDuration = 0.1f;  // seconds of a quarter swing
    float _wobbleInterval = 1.8f;  // seconds of rest between swings
    FIELDS(_icon, _nameText, _wobbleAngle, _wobbleDuration, _wobbleInterval)

    // `unitName` is the unit's member name, which picks its picture; the label shows the unit's name
    // in the player's language. A missing picture keeps the previous one.
    void Setup(const std::string& unitName);
    // Wobbles after `startDelay` seconds, now or once the icon is shown.
    void SetWobble(bool on, float startDelay);
    bool IsWobbling() const { return static_cast<bool>(_wobbleSeq); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void StartWobble();
    void StopWobble();

    bool _wobble = false;
    float _wobbleDelay = 0;
    engine::Ref<engine::Sequence> _wobbleSeq;
};

}  // namespace cb
