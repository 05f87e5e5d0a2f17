// The duel mode's snake rules: kills on one field speed up the other field's snakes, and every
// body killed on one field comes back, tougher, at the tail of a snake on the other.
#include <algorithm>

#include "battle/enemies/battle_links.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_battle_state.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/enemies/snake/snake_head.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {
constexpr float kKillCountCooldownSeconds = 2;

// Reopens one side's kill count after the cooldown. The source is taken by value, so the coroutine
// keeps it alive even after the battle state has replaced its own pointer.
engine::Task<> ResumeCountingAsync(bool opponentSide, std::shared_ptr<engine::CancelSource> source) {
    try {
        co_await engine::Delay(kKillCountCooldownSeconds, source->Token());
    } catch (const engine::TaskCanceled&) {
        // A cancelled wait leaves the counters alone, because the cooldown that replaced it will
        // reopen them.
        co_return;
    }
    // The state is fetched after the wait, so no reference to it is held across the suspension.
    SnakeBattleState& state = BaseSnakeController::Battle();
    if (opponentSide) {
        state.opponentKillCount = 0;
        state.opponentCounting = true;
    } else {
        state.playerKillCount = 0;
        state.playerCounting = true;
    }
}
}  // namespace

// Counts a body killed on this snake's side and, at the threshold, speeds up the snakes of the
// other side. Counting then stays closed until ResumeCountingAsync reopens it, so kills during the
// cooldown are dropped, not saved up.
void BaseSnakeController::TryCountVanguardBodyKill(SnakeBody*) {
    if (!BattleLinks::IsVanguardMode()) return;
    SnakeBattleState& state = Battle();
    bool opponentSide = IsOpponent;
    bool& counting = opponentSide ? state.opponentCounting : state.playerCounting;
    int& count = opponentSide ? state.opponentKillCount : state.playerKillCount;
    if (!counting) return;
    // With a threshold of 3, the first two kills return here and the third goes on.
    if (++count < VANGUARD_BODYKILL_THRESHOLD) return;
    count = 0;
    counting = false;
    std::vector<BaseSnakeController*> others;
    // The general snake list is filtered by side, while the opponents' list is taken as it is.
    if (opponentSide) {
        for (BaseSnakeController* snake : BattleLinks::Snakes())
            if (snake && !snake->IsOpponent) others.push_back(snake);
    } else {
        others = BattleLinks::OpponentSnakes();
    }
    for (BaseSnakeController* snake : others)
        if (snake) snake->ActivateVanguardBodyKillBerserk(VANGUARD_BODYKILL_BERSERK_DURATION);
    auto& cooldown = opponentSide ? state.opponentCooldown : state.playerCooldown;
    // Cancelling the earlier wait keeps it from reopening the count before the new cooldown has
    // run out.
    if (cooldown) cooldown->Cancel();
    cooldown = std::make_shared<engine::CancelSource>();
    ResumeCountingAsync(opponentSide, cooldown).Forget();
}

void BaseSnakeController::ActivateVanguardBodyKillBerserk(float duration) {
    // The speed is fixed from normalSpeed at this moment; a later change of normalSpeed shows only
    // after another activation or a reset.
    _vgBerserkSpeed = VANGUARD_BODYKILL_BERSERK_SPEED_MULT * normalSpeed;
    RunVanguardBerserkAsync(duration, _vgCts->Token()).Forget();
}

// Overlapping activations are not merged: the first to end clears the flag.
engine::Task<> BaseSnakeController::RunVanguardBerserkAsync(float duration, engine::CancelToken token) {
    _vgBerserkActive = true;
    // Cancellation is swallowed so that the flag is cleared whether the time ran out or the wait
    // was cut short.
    try {
        co_await engine::Delay(duration, token);
    } catch (const engine::TaskCanceled&) {
    }
    _vgBerserkActive = false;
}

void BaseSnakeController::ResetVanguardBodyKillBerserk() {
    _vgCts->Cancel();
    // A cancelled source would end later waits at once, so a fresh one is needed before the next
    // activation.
    _vgCts.Renew();
    _vgBerserkActive = false;
    _vgBerserkSpeed = VANGUARD_BODYKILL_BERSERK_SPEED_MULT * normalSpeed;
}

void BaseSnakeController::TryTransferBodyToOpposingField(SnakeBody* body) {
    if (!BattleLinks::IsVanguardMode() || !body) return;
    // A body lost by an opponent snake goes to the player's field and the other way round; passing
    // IsOpponent on makes the selection skip opponent snakes in the general list.
    std::vector<BaseSnakeController*> candidates =
        IsOpponent ? BattleLinks::Snakes() : BattleLinks::OpponentSnakes();
    // With a multiplier of 1.5, a body of 200 full health comes back with 300. Without a fitting
    // target the body is not transferred.
    if (BaseSnakeController* target = SelectFewestBodyTarget(candidates, IsOpponent))
        target->AppendTailBody(body->FinalMaxHealth * VANGUARD_BODY_TRANSFER_HP_MULT);
}

// Picks the snake with the fewest bodies, and on a tie the lower EnemyID: of two snakes with 4
// bodies and IDs 7 and 3, the one with ID 3. Snakes with no body left are passed over, and null is
// returned when none qualifies.
BaseSnakeController* BaseSnakeController::SelectFewestBodyTarget(
    const std::vector<BaseSnakeController*>& snakes, bool playerFieldOnly) {
    BaseSnakeController* best = nullptr;
    for (BaseSnakeController* snake : snakes) {
        if (!snake || (playerFieldOnly && snake->IsOpponent) || snake->currentBodyCount < 1) continue;
        if (!best || snake->currentBodyCount < best->currentBodyCount ||
            (snake->currentBodyCount == best->currentBodyCount && snake->EnemyID < best->EnemyID))
            best = snake;
    }
    return best;
}

void BaseSnakeController::AppendTailBody(float exactHealth) {
    if (!head || !snakeBodyTemplate) return;
    engine::Node* node = BattleLinks::TakeFromPool(snakeBodyTemplate.Get());
    SnakeBody* body = node ? node->GetComponent<SnakeBody>() : nullptr;
    if (!body) {
        if (node) node->Destroy();
        return;
    }
    // The name uses bodyIndex before it is raised below, so the next body gets the next number.
    node->SetName(std::to_string(EnemyID) + "_Body_" + std::to_string(bodyIndex));
    node->SetParent(GetNode());
    node->SetPosition(spawnPoint);
    body->InitializeBody({ESnakeBodyType::Normal, exactHealth, segmentOrder},
                         engine::Ref<BaseSnakeController>(this), bodySprite);
    // Each appended body takes an order 5 below the one before, such as 100 and then 95.
    segmentOrder -= 5;
    // Health is written again after InitializeBody, so that the current and full health both equal
    // the given amount whatever the set-up made of it.
    body->CurrentHealth = body->FinalMaxHealth = exactHealth;
    body->SetHpText(exactHealth);
    // The old tail must be found before the new body is linked, or the walk would end at the new
    // body and measure the gap from itself.
    ISnakeNode* tail = head.Get();
    while (tail->NextNode()) tail = tail->NextNode();
    ListBody(body);
    LinkAfterTail(body);
    // The body sits one spacing behind the old tail, but not before the path's start: a tail at
    // 0.02 with a spacing of 0.05 gives 0, not -0.03.
    float t = std::max(tail->CurrentPositionT() - BodySpaceT(), 0.0f);
    body->SetCurrentPositionT(t);
    node->SetPosition(EvaluateSplinePosition(t));
    ++bodyIndex;
    ++totalBodyCount;
    ++currentBodyCount;
    UpdateHeadSpriteState();
    body->IsOpponent = IsOpponent;
    if (IsOpponent) {
        BattleLinks::RegisterWithDetection(body);
        BattleLinks::DispatchOpponentMonsterChanged();
    } else {
        BattleLinks::RegisterEnemy(body);
        BattleLinks::RegisterStealthFieldActive(body);
    }
}

void BaseSnakeController::DespawnForVanguardRound() {
    // Makes a second call harmless once the snake is going or is back in the pool.
    if (_isBeingDestroyed || _isReturnedToPool) return;
    _vgCts->Cancel();
    _isBeingDestroyed = true;
    if (BattleLinks::HasEnemyManager()) {
        for (auto& ref : aliveSnakeBodies) {
            SnakeBody* body = ref.Get();
            // Bodies already being destroyed are left to finish their own removal.
            if (!body || body->IsBeingDestroyed()) continue;
            DetachBody(body);
            BattleLinks::UnregisterStealthFieldActive(body);
            body->ImmediateReturnToPool();
        }
        aliveBodyDebuffControllers.clear();
        BattleLinks::UnregisterSnakeController(this);
    }
    if (GetNode()->ActiveSelf()) GetNode()->SetActive(false);
    ImmediateReturnToPool();
}

void BaseSnakeController::CheatScaleBodiesHealth(float ratio) {
    for (auto& ref : aliveSnakeBodies)
        if (SnakeBody* body = ref.Get()) body->CheatScaleHealth(ratio);
}

}  // namespace cb
