/*
 * Draws one wandering member from the positions and velocities given to it; it decides no movement
 * itself. Apply places the slot and derives both the animation and the facing from the velocity.
 * The current state and flip are remembered, so that calling it each frame neither restarts an
 * animation nor rewrites the scale.
 */
#include "modes/guild/ui/guild_lobby_member_wander_slot.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(GuildLobbyMemberWanderSlot);

void GuildLobbyMemberWanderSlot::Awake() {
    _rect = engine::Ref<engine::RectTransform>(GetNode()->GetComponent<engine::RectTransform>());
    if (_rect) {
        // Anchors and pivot at the centre make an anchored position the offset of the slot's
        // centre from the parent's centre.
        _rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        _rect->SetPivot({0.5f, 0.5f});
    }
    if (!_characterRoot) _characterRoot = _rect;
    if (!_animator)
        _animator = engine::Ref<engine::Animator>(GetNode()->GetComponentInChildren<engine::Animator>(true));
}

void GuildLobbyMemberWanderSlot::Bind(const GuildMember& member, bool isMyself) {
    _member = member;
    _isMyself = isMyself;
    if (_nicknameText) {
        // A nickname is the member's own text: it shows as typed.
        _nicknameText->ShowLiteralText(member.NickName);
        _nicknameText->color = isMyself ? _myselfColor : _otherMemberColor;
    }
    PlayState(IdleState);
}

void GuildLobbyMemberWanderSlot::Apply(engine::Vec2 anchoredPosition, engine::Vec2 velocity) {
    if (_rect) _rect->SetAnchoredPosition(anchoredPosition);
    if (velocity.x * velocity.x + velocity.y * velocity.y > WalkSpeedThresholdSqr) {
        PlayState(WalkState);
        // For art that faces left, moving right gives true != false, so it is flipped, and moving
        // left gives no flip. Movement straight up or down counts as moving right.
        SetFlipped(_defaultFacingLeft != (velocity.x < 0));
    } else {
        PlayState(IdleState);
    }
}

void GuildLobbyMemberWanderSlot::SetFlipped(bool flipped) {
    if (flipped == _isFlipped) return;
    _isFlipped = flipped;
    if (!_characterRoot) return;
    engine::Node* root = _characterRoot->GetNode();
    engine::Vec2 scale = root->LocalScale();
    // Takes the size from the absolute value, so the sign does not depend on the earlier scale.
    scale.x = flipped ? -std::abs(scale.x) : std::abs(scale.x);
    root->SetLocalScale(scale);
}

void GuildLobbyMemberWanderSlot::Show() {
    // SetFlipped returns early when nothing changes; starting from true forces it to write the
    // unflipped scale.
    _isFlipped = true;
    SetFlipped(false);
    // Forgets the last state, or PlayState would skip idle when idle was also the state before
    // hiding.
    _currentState.clear();
    GetNode()->SetActive(true);
    PlayState(IdleState);
}

void GuildLobbyMemberWanderSlot::Hide() { GetNode()->SetActive(false); }

void GuildLobbyMemberWanderSlot::PlayState(const char* state) {
    if (!_animator || _currentState == state) return;
    _currentState = state;
    _animator->Play(state, 0);
}

}  // namespace cb
