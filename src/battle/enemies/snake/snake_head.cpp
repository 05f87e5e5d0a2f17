/*
 * Loads a head's looks, swaps them by stage, turns the shown one and moves the head along the
 * path. Initialize comes first: it stores the controller, without which Move does nothing, and
 * shows the first look. Each Move then either reports the end of the path, waits for the node next
 * in the chain, or takes a step and passes its direction to Face. Look changes run beside this as
 * a tween on the node's scale, while Face mirrors the look's own scale, so the two don't overwrite
 * each other.
 */
#include "battle/enemies/snake/snake_head.h"

#include <cmath>

#include "battle/enemies/battle_links.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_prefabs.h"
#include "battle/flow/field/direction.h"
#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

namespace cb {

REGISTER_COMPONENT(SnakeHead, "berserkEffect");

namespace {
constexpr float kFacingThreshold = 0.01f;
// Compared with a squared length, so it stands for a length of 0.01.
constexpr float kTurnThresholdSqr = 0.0001f;
}  // namespace

engine::Task<> SnakeHead::Initialize(engine::Ref<BaseSnakeController> snake) {
    _controller = snake;
    GetNode()->SetName(std::to_string(snake->EnemyID) + "_Head");
    if (berserkEffect) berserkEffect->SetActive(false);
    co_await LoadLooksAsync();
    if (!_heads.empty()) {
        // Index 0 matches the initial stage 0, so a first call of ChangeHeadSprite(0) returns at
        // once.
        _currentHead = _heads[0];
        if (_currentHead.node) _currentHead.node->SetActive(true);
    }
}

// A stage outside the snake stage ranges has no head looks: the snake cannot start there.
engine::Task<> SnakeHead::LoadLooksAsync() {
    // A repeated Initialize would otherwise leave the former looks under the node.
    for (auto& look : _heads)
        if (look.node) look.node->Destroy();
    _heads.clear();
    if (!SnakePrefabs::CanLoad()) co_return;
    int32_t stage = BattleLinks::CurrentStageId();
    std::string folder = BaseSnakeController::SnakeFolderForStage(stage);
    if (folder.empty()) throw std::invalid_argument(std::to_string(stage) + " what the...");
    const std::string& type = _controller->EnemyData->snakeType;
    for (int i = 1; i <= kLookCount; ++i) {
        engine::Node* look = SnakePrefabs::InstantiateHeadLook(type, folder, i, GetNode());
        if (!look) continue;
        look->SetLocalPosition({});
        look->SetLocalScale(kLookScale);
        look->SetActive(false);
        _heads.push_back({look, look->GetComponentInChildren<engine::Animator>(true)});
    }
    co_return;
}

void SnakeHead::ChangeHeadSprite(int stage) {
    if (stage == _currentBerserkStage) return;
    _currentBerserkStage = stage;
    if (auto* running = _headChangeSequence.Get()) running->Kill();
    engine::Node* node = GetNode();
    // A killed sequence may leave the node half shrunk; the new one has to start from full size.
    node->SetLocalScale(1);
    // Tied to the head, not to its node: a gap closing stops the node's moves, never this.
    engine::Sequence* change = engine::Tweens::MakeSequence(this);
    change->Append(engine::Tweens::ScaleTo(node, {0, 0}, kLookChangeSeconds));
    // The swap runs between the two tweens, when the node is at scale zero. A stage without a look
    // keeps the current one.
    change->AppendCallback(this, [this, stage] {
        if (_currentHead.node) _currentHead.node->SetActive(false);
        if (stage >= 0 && stage < static_cast<int>(_heads.size()))
            _currentHead = _heads[static_cast<size_t>(stage)];
        if (_currentHead.node) _currentHead.node->SetActive(true);
    });
    change->Append(engine::Tweens::ScaleTo(node, {1, 1}, kLookChangeSeconds));
    change->SetEase(engine::Ease::OutBack);
    _headChangeSequence = change;
}

void SnakeHead::SetBerserkAnimation(bool on) {
    if (auto* animator = _currentHead.animator.Get()) animator->SetBool(kBerserkParameter, on);
}

void SnakeHead::SetBerserkEffectActive(bool on) {
    if (berserkEffect && berserkEffect->ActiveSelf() != on) berserkEffect->SetActive(on);
}

void SnakeHead::Face(engine::Vec2 d) {
    if (engine::Node* look = _currentHead.node.Get()) {
        engine::Vec2 scale = look->LocalScale();
        if (d.x > kFacingThreshold)
            look->SetLocalScale({kLookScale, scale.y});
        else if (d.x < -kFacingThreshold)
            look->SetLocalScale({-kLookScale, scale.y});
    }
    // A zero direction keeps the last angle. The offset is in degrees, the rotation in radians:
    // straight up with an offset of -90 gives 90 - 90 = 0.
    if (berserkEffect && d.LengthSquared() >= kTurnThresholdSqr)
        berserkEffect->SetLocalRotation(
            (std::atan2(d.y, d.x) * kDegreesPerRadian + BerserkEffectAngleOffset) / kDegreesPerRadian);
}

void SnakeHead::Move() {
    BaseSnakeController* snake = _controller.Get();
    if (!snake || snake->IsMovementLocked()) return;
    if (CurrentPositionT() >= BaseSnakeController::kGameOverT) {
        snake->GameOver();
        return;
    }
    if (ISnakeNode* next = NextNode()) {
        float gap = CurrentPositionT() - next->CurrentPositionT();
        float h = snake->HeadSpaceT();
        float factor = snake->MoveSpeed() < 0.8f * snake->BerserkSpeed() ? 1.1f : 1.25f;
        // With h = 0.05 the head waits once the gap exceeds 0.055, or 0.0625 at 0.8 of berserk
        // speed and above. It also waits below 0.045, but only when its own position is past 0.05.
        if (gap > h * factor || (gap < h * 0.9f && CurrentPositionT() > h)) return;
    }
    engine::Vec2 old = GetNode()->Position();
    float t = std::clamp(CurrentPositionT() + snake->MoveSpeed() * engine::Time::Delta(), 0.0f, 1.0f);
    SetCurrentPositionT(t);
    engine::Vec2 now = snake->EvaluateSplinePosition(t);
    GetNode()->SetPosition(now);
    engine::Vec2 d = now - old;
    float length = d.Length();
    // A step of almost no length gives a zero direction instead of a division by zero, and Face
    // then changes nothing.
    Face(length > 0.00001f ? d / length : engine::Vec2{});
}

}  // namespace cb
