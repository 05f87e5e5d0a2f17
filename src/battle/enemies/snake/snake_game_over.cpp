// A head at the end of its path: the rescue chain, the retry offer and the final game over; the
// push-backs that rescues and continues use.
#include <algorithm>

#include "battle/enemies/battle_links.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_battle_state.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/enemies/snake/snake_head.h"
#include "battle/enemies/snake/snake_messages.h"
#include "boot/scenes/game_mode_type.h"
#include "core/events/event_manager.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/signals/message_broker.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"

namespace cb {

namespace {
constexpr float kContinuePushBack = -0.3f;
constexpr float kSecondContinuePushBack = -0.4f;
constexpr float kPushSeconds = 0.5f;
constexpr int kFrozenPushWaitMs = 600;
constexpr float kArkRevivalHeal = 0.5f;
constexpr int32_t kRaceTowerContinues = 1;
constexpr int32_t kContinues = 2;

}  // namespace

bool BaseSnakeController::IsHeadNearGameOver() const {
    return head && head->CurrentPositionT() >= kNearGameOverT;
}
bool BaseSnakeController::IsGameOverProcess() { return Battle().isGameOverProcess; }

void BaseSnakeController::GameOver() {
    SnakeBattleState& state = Battle();
    // A decided duel round stays the duel's: a snake still at the end of its path while the battle
    // is left, the mode already back to the lobby's, must not start a campaign's game over (its
    // return to the lobby would cut into the next battle).
    if (BattleLinks::IsVanguardMode() || state.vanguardRoundDecided) {
        if (!state.vanguardRoundDecided) {
            state.vanguardRoundDecided = true;
            VanguardRoundDecidedEventData data;
            data.SelfWon = IsOpponent;
            data.UpdateTimestamp();
            EventManager::Dispatch(GameEventType::VanguardRoundDecided, data);
        }
        return;
    }
    if (IsOpponent || state.isGameOverProcess) return;
    if (BattleLinks::CheckPreGameOverModuleEffects()) return;
    if (BattleLinks::CheckAndApplyParalyzingBeforeGameOver() ||
        BattleLinks::IsParalyzingBeforeGameOverActive())
        return;
    float percent = 0;
    if (BattleLinks::TryTriggerEmergencyKnockback(percent)) {
        PushAllBackwardWithoutTimeScale(-percent / 100).Forget();
        return;
    }
    if (BattleLinks::HasEnemyManager() && BattleLinks::TryReviveOnGameOver()) {
        for (BaseSnakeController* snake : BattleLinks::Snakes())
            if (snake) snake->PushAllBackward(kContinuePushBack).Forget();
        return;
    }
    state.isGameOverProcess = true;
    DelayedGameOverAsync(kGameOverReason).Forget();
}

// The next answer of a retry screen; a battle left first cancels the wait.
template <class Message>
engine::Task<Message> BaseSnakeController::NextAnswerAsync(engine::CancelToken token) {
    auto answer = std::make_shared<engine::CompletionSource<Message>>();
    uint64_t id = engine::MessageBroker::Subscribe<Message>(
        this, [answer](const Message& m) { answer->TrySetResult(m); });
    Message result;
    try {
        result = co_await answer->GetTask().WithCancel(token);
    } catch (...) {
        engine::MessageBroker::Unsubscribe<Message>(id);
        throw;
    }
    engine::MessageBroker::Unsubscribe<Message>(id);
    co_return result;
}

engine::Task<> BaseSnakeController::DelayedGameOverAsync(std::string reason) {
    // The battle's tear-down cancels the wait: an old flow must not answer the next battle.
    std::shared_ptr<engine::CancelSource> flows = Battle().battleFlows;
    engine::CancelToken token = flows->Token();
    try {
        if (BattleLinks::IsRetryScreenOpen()) co_return;
        const bool goesOn = BattleLinks::IsArkMode() && BattleLinks::CanUseArkRevival()
                                ? co_await OfferArkRevivalAsync(token)
                                : co_await OfferContinueAsync(token);
        if (!goesOn) {
            BattleLinks::HideGameUI();
            ForceCloseCardSelectionUI();
            SendGameOverEvent(reason);
            co_return;
        }
        ForceCloseCardSelectionUI();
        Battle().isGameOverProcess = false;
    } catch (const engine::TaskCanceled&) {
    }
}

// The seasonal mode's revival screen; a revival heals the bunker. Whether the battle goes on.
engine::Task<bool> BaseSnakeController::OfferArkRevivalAsync(engine::CancelToken token) {
    if (!co_await BattleLinks::ShowArkRetryScreenAsync()) co_return false;
    OnClickArkRevival answer = co_await NextAnswerAsync<OnClickArkRevival>(token);
    if (!answer.Revival) co_return false;
    BattleLinks::HealBaseByFraction(kArkRevivalHeal);
    co_return true;
}

// The continue screen, while the mode allows one and the battle's continues last; a continue
// outside the tutorial counts. Whether the battle goes on.
engine::Task<bool> BaseSnakeController::OfferContinueAsync(engine::CancelToken token) {
    GameModeType mode = BattleLinks::CurrentGameMode();
    if (BattleLinks::IsArkMode() || !BattleLinks::HasBaseSystem() || mode == GameModeType::Vanguard ||
        mode == GameModeType::GuildRaid)
        co_return false;
    int32_t allowed = mode == GameModeType::RaceTower ? kRaceTowerContinues : kContinues;
    int32_t dead = BattleLinks::DeadCount();
    if (dead >= allowed) co_return false;
    if (mode == GameModeType::RaceTower) BattleLinks::ExitRaceTowerFastAutoProgress();
    if (!co_await BattleLinks::ShowRetryScreenAsync(dead)) co_return false;
    OnClickAdContinue answer = co_await NextAnswerAsync<OnClickAdContinue>(token);
    if (!answer.Retry) co_return false;
    if (!answer.IsTutorial) BattleLinks::AddDeadCount();
    co_return true;
}

void BaseSnakeController::ForceCloseCardSelectionUI() {
    try {
        BattleLinks::CloseCardSelection();
    } catch (...) {
    }
}

void BaseSnakeController::SendGameOverEvent(const std::string& reason) {
    GameOverEventData data;
    data.Reason = reason;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::GameOver, data);
}

void BaseSnakeController::ResetGameOverState() {
    SnakeBattleState& state = Battle();
    state.isGameOverProcess = false;
    state.rouletteChestSpawnedThisStage = false;
    state.vanguardRoundDecided = false;
    state.playerKillCount = state.opponentKillCount = 0;
    state.playerCounting = state.opponentCounting = true;
    if (state.playerCooldown) state.playerCooldown->Cancel();
    if (state.opponentCooldown) state.opponentCooldown->Cancel();
    state.playerCooldown.reset();
    state.opponentCooldown.reset();
    EndBattleFlows();
}

// A flow still waiting for a retry answer belongs to the battle that ended: left waiting, it would
// never finish, and nothing would ever free it.
void BaseSnakeController::EndBattleFlows() {
    SnakeBattleState& state = Battle();
    state.battleFlows->Cancel();
    state.battleFlows = std::make_shared<engine::CancelSource>();
}

void BaseSnakeController::SubscribeRevivalMessages() {
    engine::MessageBroker::Subscribe<OnClickAdContinue>(
        this, [this](const OnClickAdContinue& m) { OnAdContinue(m.Retry, m.ReviveCount); });
    engine::MessageBroker::Subscribe<OnClickArkRevival>(
        this, [this](const OnClickArkRevival& m) { OnArkRevival(m.Revival); });
}

// A snake keeps no health of its own (its bodies do): it is on its path while bodies are left.
bool BaseSnakeController::IsOnPath() const {
    return !IsBeingDestroyed() && !IsInPool() && !aliveSnakeBodies.empty();
}

void BaseSnakeController::OnAdContinue(bool retry, int32_t reviveCount) {
    if (!retry || !IsOnPath()) return;
    PushAllBackward(reviveCount == 0 ? kContinuePushBack : kSecondContinuePushBack).Forget();
}

void BaseSnakeController::OnArkRevival(bool revival) {
    if (revival && IsOnPath()) PushAllBackward(kContinuePushBack).Forget();
}

// The game stands still while the snake slides back over half a second of real time.
engine::Task<> BaseSnakeController::PushAllBackward(float distance) {
    engine::Ref<BaseSnakeController> self(this);
    engine::Time::SetScale(0);
    LockMovement();
    bool completed = false;
    try {
        for (ISnakeNode* node : AliveNodes()) {
            engine::Node* object = node->NodeObject();
            if (!object) continue;
            float from = node->CurrentPositionT();
            float to = from + distance;
            node->SetCurrentPositionT(to);
            engine::Tweens::To<float>(
                GetNode(), [from] { return from; },
                [this, object, node](const float& t) {
                    (void)node;
                    object->SetPosition(EvaluateSplinePosition(t));
                },
                to, kPushSeconds)
                ->SetUnscaled(true);
        }
        co_await engine::RealDelayMs(kFrozenPushWaitMs, DestroyToken());
        completed = true;
    } catch (...) {
    }
    if (self) UnlockMovement();
    BattleLinks::RestoreTimeScale();
    if (completed && self) RestartBerserkLoop();
}

engine::Task<> BaseSnakeController::PushAllBackwardWithoutTimeScale(float distance) {
    engine::Ref<BaseSnakeController> self(this);
    LockMovement();
    bool completed = false;
    try {
        std::vector<engine::Task<>> slides;
        for (ISnakeNode* node : AliveNodes()) {
            engine::Node* object = node->NodeObject();
            if (!object) continue;
            float from = node->CurrentPositionT();
            float to = std::max(from + distance, 0.0f);
            engine::Ref<engine::Node> objectRef(object);
            slides.push_back(engine::Tweens::To<float>(
                                 GetNode(), [from] { return from; },
                                 [this, objectRef, node](const float& t) {
                                     if (!objectRef) return;
                                     node->SetCurrentPositionT(t);
                                     objectRef->SetPosition(EvaluateSplinePosition(t));
                                 },
                                 to, kPushSeconds)
                                 ->SetEase(engine::Ease::OutCubic)
                                 ->AsTask());
        }
        co_await engine::WhenAll(std::move(slides));
        completed = true;
    } catch (...) {
    }
    if (self) UnlockMovement();
    if (completed && self) RestartBerserkLoop();
}

}  // namespace cb
