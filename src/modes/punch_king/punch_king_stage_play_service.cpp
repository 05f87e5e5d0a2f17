/*
 * Runs a punch king battle from the opening card picks to the result screen, driven by two events.
 * The flow opens the run on the dungeon manager, plays the card rounds and dispatches the game
 * start, which this same service hears and answers by showing the HUD and loading the stage. A
 * game over event then ends the run through the manager, whose result feeds the result screen. The
 * started flag links the two handlers: a game over counts only after a start. Initialize must come
 * before the flow, or its start event finds no handler here.
 */
#include "modes/punch_king/punch_king_stage_play_service.h"
#include "battle/cardscreens/initial_selection_data.h"

#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/flow/statistics/game_result_data.h"
#include "battle/flow/statistics/punch_king_game_result.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/mode/mode_events.h"
#include "battle/screens/game_result_ui.h"
#include "battle/screens/game_ui.h"
#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "modes/punch_king/punch_king_dungeon_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {
namespace {

// Falls back to 0 when there is no scene manager.
int32_t SelectedStageID() {
    auto scenes = Managers::Find<SceneManager>();
    return scenes ? scenes->SelectedStageID : 0;
}

}  // namespace

void PunchKingStagePlayService::Initialize(IStageServiceContext* context) {
    BaseStagePlayService::Initialize(context);
    EventManager::Subscribe(GameEventType::PunchKingGameStart, this,
                            &PunchKingStagePlayService::OnPunchKingGameStart);
    EventManager::Subscribe<PunchKingGameOverEventData>(GameEventType::PunchKingGameOver, this,
                                                        &PunchKingStagePlayService::OnPunchKingGameOver);
}

// Mirrors Initialize: each subscription made there is removed here before the base is cleaned up.
void PunchKingStagePlayService::Cleanup() {
    EventManager::Unsubscribe(GameEventType::PunchKingGameStart, this,
                              &PunchKingStagePlayService::OnPunchKingGameStart);
    EventManager::Unsubscribe<PunchKingGameOverEventData>(GameEventType::PunchKingGameOver, this,
                                                          &PunchKingStagePlayService::OnPunchKingGameOver);
    BaseStagePlayService::Cleanup();
}

// Clears the flags only; the subscriptions and the kept token stay.
void PunchKingStagePlayService::ResetState() {
    BaseStagePlayService::ResetState();
    _isGameStarted = _isWaitingForCardSelection = IsCardSelectionComplete = false;
}

engine::Task<> PunchKingStagePlayService::StartPunchKingGameFlowAsync(engine::CancelToken token) {
    // Kept because the start event carries no payload: OnPunchKingGameStart hands this token to
    // the stage load.
    _gameToken = token;
    auto screens = UIManager::Find();
    auto punchKing = Managers::Find<PunchKingDungeonManager>();
    // Without the UI or the dungeon manager the card rounds are skipped, but the start is still
    // sent and the selection still marked complete, so whoever waits on either is not left
    // hanging.
    if (!screens || !punchKing) {
        EventManager::Dispatch(GameEventType::PunchKingGameStart);
        IsCardSelectionComplete = true;
        co_return;
    }
    punchKing->StartGame(SelectedStageID());
    try {
        co_await ShowInitialCardSelectionsAsync(screens, punchKing, token);
    } catch (const engine::TaskCanceled&) {
        punchKing->ResetIsInGame();
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the punch king's opening cards stopped: {}", error.what());
    }
    EventManager::Dispatch(GameEventType::PunchKingGameStart);
    IsCardSelectionComplete = true;
}

// A round ends with its pick (the screen closes) or with the flag cleared; a round without four
// possible cards is skipped and not repeated.
engine::Task<> PunchKingStagePlayService::ShowInitialCardSelectionsAsync(
    engine::Ref<UIManager> screens, engine::Ref<PunchKingDungeonManager> punchKing,
    engine::CancelToken token) {
    const int32_t rounds = punchKing->CardSelectionCount();
    if (auto cards = CardManager::Find()) {
        // The old cards are cleared before the pre-battle effects are applied; the other way
        // round, the clearing could undo them.
        cards->ClearInGameCardData();
        cards->ApplyPreBattleCardEffects();
        cards->SetPreserveInitialSelection(true);
    }
    if (auto scenes = Managers::Find<SceneManager>()) scenes->HideLoadingUI();
    for (int32_t round = 1; round <= rounds; ++round) {
        std::vector<const CardDataSO*> choices = GenerateCardChoices();
        // A skipped round keeps its number: of three rounds with the second short of cards, the
        // player sees 1 of 3 and then 3 of 3.
        if (static_cast<int32_t>(choices.size()) < CARD_CHOICE_COUNT) continue;
        PunchKingInitialSelectionData selection{round, rounds, std::move(choices)};
        // Raised before the screen is shown, so a pick completed during Show is not overwritten
        // and waited for again.
        _isWaitingForCardSelection = true;
        EventManager::Subscribe(GameEventType::PunchKingCardSelectionComplete, this,
                                &PunchKingStagePlayService::OnInitialCardSelectionComplete);
        // The exception is held so that the flag and the subscription are undone on every way out
        // of the wait; it is thrown again after that.
        std::exception_ptr error;
        try {
            // If the screen cannot be shown, the round ends at once. Otherwise the token is tested
            // each frame, so a cancelled battle does not wait for a pick.
            if (screens->Show<CardSelectionUI>({selection}))
                while (_isWaitingForCardSelection && screens->IsOpened<CardSelectionUI>()) {
                    token.ThrowIfCancelled();
                    co_await engine::NextFrame();
                }
        } catch (...) {
            error = std::current_exception();
        }
        _isWaitingForCardSelection = false;
        EventManager::Unsubscribe(GameEventType::PunchKingCardSelectionComplete, this,
                                  &PunchKingStagePlayService::OnInitialCardSelectionComplete);
        if (error) std::rethrow_exception(error);
        // Leaves a frame between the end of one round and the screen of the next.
        co_await engine::NextFrame();
    }
}

// Ends quietly, starting no stage, when there is no context or the stage has no row.
engine::Task<> PunchKingStagePlayService::StartStageByIDAsync(int32_t stageId, engine::CancelToken token) {
    if (!_context) co_return;
    const StageDataSO* row = co_await _context->LoadStageDataAsync(stageId);
    if (!row) co_return;
    // The row is copied into shared ownership, so the running stage does not depend on the
    // loader's pointer staying valid.
    co_await StartStageAsync(std::make_shared<const StageDataSO>(*row), token);
}

void PunchKingStagePlayService::OnPunchKingGameStart() {
    // The event can be heard while another mode is being played; the start is then ignored.
    if (SceneManager::GameModeNow() != GameModeType::PunchKing) return;
    _isGameStarted = true;
    auto screens = UIManager::Find();
    auto punchKing = Managers::Find<PunchKingDungeonManager>();
    if (screens) {
        GameUI* hud = screens->Show<GameUI>();
        if (hud && punchKing) hud->SetCountdownMode(static_cast<float>(punchKing->TimeLimitSeconds()));
    }
    // An event handler cannot wait, so the load runs on by itself under the flow's token.
    StartStageByIDAsync(SelectedStageID(), _gameToken).Forget();
}

// The first game over decides how the run ended; the one that the run's end raises finds the game
// no longer started.
void PunchKingStagePlayService::OnPunchKingGameOver(const PunchKingGameOverEventData& data) {
    if (!_isGameStarted) return;
    if (!Managers::Find<PunchKingDungeonManager>()) return;
    // The reason is split into two flags: TimeOver gives true and false, BunkerDestroyed gives
    // false and true. EndGameAsync turns them back into a reason for its own event.
    EndRunAndShowResultAsync(data.Reason == EPunchKingGameOverReason::TimeOver,
                             data.Reason == EPunchKingGameOverReason::BunkerDestroyed)
        .Forget();
    if (IsActive()) StopStage();
    _isGameStarted = false;
}

engine::Task<> PunchKingStagePlayService::EndRunAndShowResultAsync(bool isTimeOut, bool isBunkerDestroyed) {
    auto punchKing = Managers::Find<PunchKingDungeonManager>();
    if (!punchKing) co_return;
    std::optional<PunchKingGameResult> result =
        co_await punchKing->EndGameAsync(isTimeOut, isBunkerDestroyed);
    // Empty when the run was already closed, which keeps a repeated game over from opening a
    // second result screen.
    if (!result) co_return;
    auto screens = UIManager::Find();
    // By now the bests are stored and the rewards paid; without a UI manager only the display is
    // lost.
    if (!screens) co_return;
    screens->Show<GameResultUI>(
        {std::make_shared<GameResultData>(GameResultData::FromPunchKingResult(*result, SelectedStageID()))});
}

}  // namespace cb
