// The head of a snake: not an enemy and never hit. It leads the chain, shows one of four looks by
// the share of bodies left (swapped with a shrink and grow), faces its direction of travel, plays
// the berserk animation while the snake rushes and, in the duel mode, a berserk effect along its way.
#pragma once
#include <vector>

#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/i_snake_node.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"

namespace engine {
class Animator;
class Sequence;
}  // namespace engine

namespace cb {

class SnakeHead : public engine::Component, public SnakeNodeLinks {
public:
    static constexpr int kLookCount = 4;
    static constexpr float kLookScale = 0.35f;
    static constexpr float kLookChangeSeconds = 0.3f;
    static constexpr const char* kBerserkParameter = "IsBerserk";

    struct Look {
        engine::Ref<engine::Node> node;
        engine::Ref<engine::Animator> animator;
    };

    // Authored in the snake's template.
    engine::Ref<engine::Node> berserkEffect;
    float BerserkEffectAngleOffset = 0;
    FIELDS(berserkEffect, BerserkEffectAngleOffset)

    engine::Task<> Initialize(engine::Ref<BaseSnakeController> snake);
    void ChangeHeadSprite(int stage);
    void SetBerserkAnimation(bool on);
    void SetBerserkEffectActive(bool on);
    // Facing and effect after a move along the normalised direction d.
    void Face(engine::Vec2 d);
    void Move();

    int CurrentBerserkStage() const { return _currentBerserkStage; }
    const std::vector<Look>& Heads() const { return _heads; }
    engine::Node* CurrentLook() const { return _currentHead.node.Get(); }
    BaseSnakeController* Controller() const { return _controller.Get(); }
    engine::Node* NodeObject() const override { return GetNode(); }
    bool IsHead() const override { return true; }

private:
    void OnDestroy() override { LeaveChain(); }
    engine::Task<> LoadLooksAsync();

    std::vector<Look> _heads;
    Look _currentHead;
    engine::Ref<BaseSnakeController> _controller;
    engine::Ref<engine::Sequence> _headChangeSequence;
    int _currentBerserkStage = 0;
};

}  // namespace cb
