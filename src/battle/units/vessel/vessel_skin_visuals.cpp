/*
 * Shows the look that fits the equipped skin and mirrors it to the flight. SetUp comes first,
 * since ApplySkin picks from the looks it stored; the shown one is then remembered as the target
 * of each facing change. The facing sign outlives a change of skin, so a new look takes over the
 * current side.
 */
#include "battle/units/vessel/vessel_skin_visuals.h"

#include <cmath>

#include "engine/scene/node.h"

namespace cb {

namespace {

constexpr float kSameDirectionSqr = 1e-10f;

void SetActiveIfChanged(engine::Node* node, bool active) {
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}

}  // namespace

// A skin that matches no entry hides the default as well, so nothing is shown and the result is
// null.
engine::Node* VesselSkinHelper::ApplySkinVisual(engine::Node* defaultVisual,
                                                const std::vector<VesselSkinVisual>& skinVisuals,
                                                const std::optional<std::string>& skinId) {
    const bool hasSkin = skinId.has_value() && !skinId->empty();
    engine::Node* shown = nullptr;
    if (defaultVisual) {
        SetActiveIfChanged(defaultVisual, !hasSkin);
        if (!hasSkin) shown = defaultVisual;
    }
    for (const VesselSkinVisual& entry : skinVisuals) {
        engine::Node* look = entry.visualObject.Get();
        if (!look) continue;
        // hasSkin guards the dereference of skinId, and it keeps entries with an empty id from
        // ever matching.
        const bool match = hasSkin && entry.skinId == *skinId;
        SetActiveIfChanged(look, match);
        if (match) shown = look;
    }
    return shown;
}

void VesselSkinLook::SetUp(engine::Node* defaultVisual, const std::vector<engine::Ref<engine::Node>>& looks,
                           const std::vector<std::string>& skinIds) {
    _defaultVisual = engine::Ref<engine::Node>(defaultVisual);
    _skinVisuals.clear();
    for (size_t i = 0; i < looks.size(); ++i)
        _skinVisuals.push_back({i < skinIds.size() ? skinIds[i] : std::string(), looks[i]});
}

void VesselSkinLook::ApplySkin(const std::optional<std::string>& skinId) {
    _currentSkinId = skinId;
    engine::Node* shown = VesselSkinHelper::ApplySkinVisual(_defaultVisual.Get(), _skinVisuals, skinId);
    _activeVisualTransform = engine::Ref<engine::Node>(shown);
    // The new look may still carry the mirroring of an earlier use.
    ApplyFacing();
}

void VesselSkinLook::UpdateFacing(engine::Vec2 moveDirection) {
    // The infinite start value is far from every real direction, so the first call always passes.
    if ((moveDirection - _lastFacingMoveDir).LengthSquared() < kSameDirectionSqr) return;
    _lastFacingMoveDir = moveDirection;
    // A nearly vertical flight keeps the side the look faced.
    if (std::abs(moveDirection.x) >= FlipDeadzone) _facingSign = moveDirection.x < 0 ? 1 : -1;
    ApplyFacing();
}

// The looks are drawn facing left, so a right-going flight mirrors them.
void VesselSkinLook::ApplyFacing() {
    engine::Node* look = _activeVisualTransform.Get();
    if (!look) return;
    look->SetRotation(0);
    const engine::Vec2 scale = look->LocalScale();
    // Taking the absolute value first keeps the size and makes repeated calls harmless: a scale of
    // 2 or -2 with sign -1 gives -2 both times.
    const float x = std::abs(scale.x) * static_cast<float>(_facingSign);
    if (x != scale.x) look->SetLocalScale({x, scale.y});
}

void VesselSkinLook::Reset() {
    _currentSkinId.reset();
    _activeVisualTransform = {};
    _facingSign = 1;
    _lastFacingMoveDir = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
}

engine::Node* VesselSkinLook::ActiveVisual() const { return _activeVisualTransform.Get(); }

}  // namespace cb
