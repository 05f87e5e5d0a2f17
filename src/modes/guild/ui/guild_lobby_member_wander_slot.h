// One member on the guild lobby's stage: a little marine with the member's nickname, walking or
// standing, facing the way it goes.
#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "modes/guild/guild_models.h"

namespace engine {
class Animator;
class RectTransform;
class UiText;
}  // namespace engine

namespace cb {

class GuildLobbyMemberWanderSlot : public engine::Component {
public:
    static constexpr const char* IdleState = "Marine_Idle";
    static constexpr const char* WalkState = "Marine_Walk";
    // Compared with the squared length to spare a square root: 0.01 means a speed of 0.1 units per
    // second.
    static constexpr float WalkSpeedThresholdSqr = 0.01f;

    // The part that is mirrored to turn the member; when unset, Awake takes the slot's own
    // rectangle, and the whole slot is mirrored.
    engine::Ref<engine::RectTransform> _characterRoot;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::UiText> _nicknameText;
    engine::Color _otherMemberColor{1, 1, 1, 1};
    engine::Color _myselfColor{1, 0.92f, 0.4f, 1};
    // Which way the unflipped art looks; a wrong value makes members walk backwards.
    bool _defaultFacingLeft = true;
    FIELDS(_characterRoot, _animator, _nicknameText, _otherMemberColor, _myselfColor, _defaultFacingLeft)

    void Bind(const GuildMember& member, bool isMyself);
    // The velocity picks animation and facing; the position is used as given, so the caller does
    // the moving.
    void Apply(engine::Vec2 anchoredPosition, engine::Vec2 velocity);
    // Returns the member unflipped and idle, at the position it last had.
    void Show();
    void Hide();
    const GuildMember& Member() const { return _member; }
    bool IsFlipped() const { return _isFlipped; }

private:
    void Awake() override;
    void PlayState(const char* state);
    void SetFlipped(bool flipped);

    engine::Ref<engine::RectTransform> _rect;
    GuildMember _member;
    bool _isMyself = false;
    bool _isFlipped = false;
    // The state last sent to the animator; empty before the first one.
    std::string _currentState;
};

}  // namespace cb
