/*
 * Shows a unit's picture and name and runs an endless wobble on request. SetWobble stores the wish
 * and the delay; the sequence itself exists only while the icon is enabled, as OnEnable starts it
 * from the stored wish and OnDisable kills it.
 */
#include "modes/vanguard/screens/vanguard_unit_icon_slot.h"

#include <numbers>
#include <optional>

#include "core/assets/resource_utility.h"
#include "core/data/shared_enums.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"

namespace cb {

REGISTER_COMPONENT(VanguardUnitIconSlot, "_icon", "_nameText");

namespace {
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;
}

void VanguardUnitIconSlot::Setup(const std::string& unitName) {
    // An empty name leaves the picture and the label as they are.
    if (unitName.empty()) return;
    if (_icon)
        if (auto sprite = ResourceUtility::LoadSprite("Sprites/Units/" + unitName))
            _icon->SetSprite(sprite->path);
    // The picture goes by the member name; the player reads the unit's own name.
    const std::optional<EUnitType> unit = engine::ParseEnum<EUnitType>(unitName);
    if (_nameText) _nameText->SetText(unit ? TextUtility::GetUnitName(*unit) : unitName);
}

void VanguardUnitIconSlot::SetWobble(bool on, float startDelay) {
    // Stored even if the icon is hidden now, for OnEnable to act on.
    _wobble = on;
    _wobbleDelay = startDelay;
    if (on && Enabled() && GetNode()->ActiveInHierarchy())
        StartWobble();
    else
        StopWobble();
}

void VanguardUnitIconSlot::OnEnable() {
    if (_wobble) StartWobble();
}

void VanguardUnitIconSlot::OnDisable() { StopWobble(); }

void VanguardUnitIconSlot::OnDestroy() { StopWobble(); }

// Right, left across, back to rest, then a pause; the whole (start delay included) repeats.
void VanguardUnitIconSlot::StartWobble() {
    StopWobble();
    engine::Node* node = GetNode();
    node->SetLocalRotation(0);
    // The tween gets radians: the default 8 degrees become about 0.14.
    const float angle = _wobbleAngle * kRadiansPerDegree;
    engine::Sequence* seq = engine::Tweens::MakeSequence(this);
    seq->SetUnscaled(true);
    // The middle swing covers twice the angle, so it gets twice the time and the speed stays even.
    // With the defaults and no delay one round takes 0.1 + 0.2 + 0.1 + 1.8 = 2.2 seconds.
    seq->AppendInterval(_wobbleDelay)
        ->Append(engine::Tweens::RotateTo(node, angle, _wobbleDuration))
        ->Append(engine::Tweens::RotateTo(node, -angle, 2 * _wobbleDuration))
        ->Append(engine::Tweens::RotateTo(node, 0, _wobbleDuration))
        ->AppendInterval(_wobbleInterval);
    seq->SetLoops(-1);
    _wobbleSeq = engine::Ref<engine::Sequence>(seq);
}

void VanguardUnitIconSlot::StopWobble() {
    if (_wobbleSeq) _wobbleSeq->Kill();
    _wobbleSeq = {};
    // Stopping in mid-swing would leave the icon tilted; a node already being destroyed is left
    // alone.
    if (GetNode() && !GetNode()->IsDestroyPending()) GetNode()->SetLocalRotation(0);
}

}  // namespace cb
