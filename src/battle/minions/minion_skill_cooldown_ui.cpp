/*
 * Drives a minion's cooldown gauge: an icon under an overlay whose radial fill follows the
 * progress passed in. Awake records the node's starting scale and Initialize resets the gauge,
 * after which callers push progress through UpdateCooldown. LateUpdate corrects the node against
 * its parent's scale, but only between Initialize and the next disable, which clears the flag.
 */
#include "battle/minions/minion_skill_cooldown_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(MinionSkillCooldownUI, "_iconRenderer", "_cooldownOverlayRenderer");

void MinionSkillCooldownUI::Awake() {
    _baseLocalScale = GetNode()->LocalScale();
    GetNode()->SetLocalPosition(_offset);
    ApplyOverlayColor();
}

// The overlay darkens the icon as a clock hand sweeps back over it.
void MinionSkillCooldownUI::ApplyOverlayColor() {
    if (!_cooldownOverlayRenderer) return;
    _cooldownOverlayRenderer->mode = engine::SpriteMode::Filled;
    _cooldownOverlayRenderer->fillMethod = engine::FillMethod::Radial;
    _cooldownOverlayRenderer->color = _cooldownColor;
}

void MinionSkillCooldownUI::Initialize(engine::Node*, const std::string& skillIcon) {
    if (_iconRenderer && !skillIcon.empty()) _iconRenderer->sprite = skillIcon;
    GetNode()->SetLocalPosition(_offset);
    ApplyOverlayColor();
    UpdateCooldown(0);
    _isInitialized = true;
}

void MinionSkillCooldownUI::UpdateCooldown(float progress) {
    if (!_cooldownOverlayRenderer) return;
    const bool visible = progress > kVisibleProgress;
    _cooldownOverlayRenderer->GetNode()->SetActive(visible);
    if (!visible) return;
    _cooldownOverlayRenderer->fillAmount = std::clamp(progress, 0.0f, 1.0f);
    _cooldownOverlayRenderer->color = _cooldownColor;
}

void MinionSkillCooldownUI::SetSkillIcon(const std::string& icon) {
    if (_iconRenderer && !icon.empty()) _iconRenderer->sprite = icon;
}

void MinionSkillCooldownUI::SetVisible(bool visible) { GetNode()->SetActive(visible); }

// A minion turns by a negative x scale; the gauge undoes that on its own side and size.
void MinionSkillCooldownUI::LateUpdate() {
    engine::Node* parent = GetNode()->Parent();
    if (!_isInitialized || !parent) return;
    const float sx = parent->LossyScale().x;
    // Close to zero the sign says nothing reliable about facing, so the last placement stays.
    if (std::abs(sx) < kMinParentScale) return;
    // With the default offset of 0.5 and a parent scale of -1, local x becomes -0.5, which the
    // parent mirrors back to +0.5.
    const engine::Vec2 wanted{sx < 0 ? -_offset.x : _offset.x, _offset.y};
    if ((GetNode()->LocalPosition() - wanted).LengthSquared() > kPositionEpsilonSqr)
        GetNode()->SetLocalPosition(wanted);
    // The base scale gives the size and the parent gives the sign: base 1 under -1 becomes -1, and
    // the product of +1 leaves the icon unmirrored.
    const float wantedX = std::copysign(std::abs(_baseLocalScale.x), sx);
    if (std::abs(GetNode()->LocalScale().x - wantedX) > kScaleEpsilon)
        GetNode()->SetLocalScale({wantedX, _baseLocalScale.y});
}

}  // namespace cb
