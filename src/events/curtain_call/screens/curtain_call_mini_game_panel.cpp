// The board and its rounds: set-up, modes, saving to the record, tickets and the multiplier, the
// paid start, the opponent's shuffle and a round's result.
#include "events/curtain_call/screens/curtain_call_mini_game_panel.h"

#include <algorithm>
#include <string>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "events/curtain_call/curtain_call_badges.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/curtain_call/screens/curtain_call_roulette_panel.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/popups/toast_manager.h"

namespace cb {

// Every part of the board may be left out of a layout; a missing one is skipped.
REGISTER_COMPONENT(CurtainCallMiniGamePanel, "_gameStartButton", "_multiplierToggleButton", "_playRedDot",
                   "_multiplierText", "_ownedTicketText", "_startCostText", "_rockButton", "_paperButton",
                   "_scissorsButton", "_rockButtonEffect", "_paperButtonEffect", "_scissorsButtonEffect",
                   "_aiRockObject", "_aiPaperObject", "_aiScissorsObject", "_winStreakText",
                   "_maxWinStreakText", "_winStreakTensImage", "_winStreakUnitsImage", "_waitingModeRoot",
                   "_onGameModeRoot", "_playSetRoot", "_roulettePanel", "_bonusRoulettePanel",
                   "_rouletteRoulettePanel", "_boardAnimator", "_rouletteTransitionEffect",
                   "_winResultObject", "_loseResultObject", "_goodFeedbackObject", "_normalFeedbackObject",
                   "_badFeedbackObject");

namespace {

constexpr const char* kClickSound = "ButtonClick";
constexpr const char* kInsertCoinSound = "InsertCoin";
constexpr const char* kWinSound = "Win";
constexpr const char* kDrawSound = "Draw";
constexpr int32_t kDigitCount = 10;
// The streak is reduced to its last two digits with this, since there are two digit images.
constexpr int32_t kDigitRange = 100;
// The shuffle and the opponent's pick both cast a number below this count to a hand, so the enum's
// values must stay 0, 1 and 2.
constexpr int32_t kHandCount = 3;

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

void RecheckBadges() {
    // Does nothing when the feature's badges are not registered.
    if (auto* badges = FeatureBadges::Find<CurtainCallBadges>()) badges->CheckAll();
}

}  // namespace

// ---------------------------------------------------------------- set-up

void CurtainCallMiniGamePanel::Initialize(CurtainCallManager* manager) {
    // The manager must be set first: SetupRoulettePanel reads the wheel rows through it. The reset
    // in between does not save, so the starting values do not overwrite a stored game before
    // LoadStateFromSave reads it.
    _curtainCallManager = engine::Ref<CurtainCallManager>(manager);
    BindButtons();
    CacheRpsButtonColors();
    SetupPlayRedDot();
    ResetState(false);
    SetupRoulettePanel();
    ResetBoardAnimatorToIdle();
}

// Old listeners are cleared before the new ones are connected, so a repeated Initialize does not
// make one press act twice. The clearing also removes listeners that other code has put on these
// buttons.
void CurtainCallMiniGamePanel::BindButtons() {
    const std::pair<engine::Ref<engine::Button>*, void (CurtainCallMiniGamePanel::*)()> buttons[] = {
        {&_gameStartButton, &CurtainCallMiniGamePanel::OnGameStartButtonClicked},
        {&_multiplierToggleButton, &CurtainCallMiniGamePanel::OnMultiplierToggleClicked},
    };
    for (auto [button, handler] : buttons) {
        if (!*button) continue;
        (*button)->onClick.Clear();
        (*button)->OnClick(this, handler);
    }
    const std::pair<engine::Ref<engine::Button>*, CurtainCallRpsChoice> picks[] = {
        {&_rockButton, CurtainCallRpsChoice::Rock},
        {&_paperButton, CurtainCallRpsChoice::Paper},
        {&_scissorsButton, CurtainCallRpsChoice::Scissors},
    };
    // The pick is copied into the lambda by name, because the handler runs long after this loop
    // and its binding have ended.
    for (auto [button, choice] : picks) {
        if (!*button) continue;
        (*button)->onClick.Clear();
        (*button)->onClick.Connect(this, [this, choice = choice] { OnRpsSelected(choice); });
    }
}

void CurtainCallMiniGamePanel::CacheRpsButtonColors() {
    // The tints are read once. A later read could happen during a draw, when ApplyDrawButtonVisual
    // has replaced a disabled tint, and would store that as the original.
    if (_hasCachedRpsColors) return;
    const std::pair<engine::Button*, TintSet*> picks[] = {{_rockButton.Get(), &_rockColors},
                                                          {_paperButton.Get(), &_paperColors},
                                                          {_scissorsButton.Get(), &_scissorsColors}};
    for (auto [button, tints] : picks)
        if (button)
            *tints = {button->normalTint, button->pressedTint, button->disabledTint, button->pressScale};
    _hasCachedRpsColors = true;
}

void CurtainCallMiniGamePanel::SetupPlayRedDot() {
    if (!_gameStartButton) return;
    // A red dot wired in the layout is kept; otherwise one is found on or added to the start
    // button's own node.
    if (!_playRedDot)
        _playRedDot = engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_gameStartButton->GetNode()));
    if (_playRedDot) _playRedDot->SetNodeID(PlayBadgeNode);
}

void CurtainCallMiniGamePanel::SetupRoulettePanel() {
    if (!_roulettePanel)
        _roulettePanel = engine::Ref<CurtainCallRoulettePanel>(
            GetNode()->GetComponentInChildren<CurtainCallRoulettePanel>(true));
    CurtainCallMiniGameService* rules =
        _curtainCallManager ? _curtainCallManager->MiniGameService() : nullptr;
    // Without the rules there are no rows to show, so the wheels stay unfilled and no wheel is
    // made active.
    if (!rules) return;
    if (_roulettePanel) {
        const auto rows = rules->GetRouletteEntries(ECurtainCallRouletteType::Base);
        _roulettePanel->SetBaseEntries(&rows);
        SetActiveRoulettePanel(_roulettePanel.Get());
    }
    const std::pair<CurtainCallRoulettePanel*, ECurtainCallRouletteType> extras[] = {
        {_bonusRoulettePanel.Get(), ECurtainCallRouletteType::Bonus},
        {_rouletteRoulettePanel.Get(), ECurtainCallRouletteType::Roulette}};
    for (auto [wheel, type] : extras) {
        if (!wheel) continue;
        const auto rows = rules->GetRouletteEntries(type);
        wheel->SetBaseEntries(&rows);
        // The extra wheels stay hidden until a second draw, when PlaySecondWheelAsync shows the
        // one it needs.
        wheel->GetNode()->SetActive(false);
    }
}

void CurtainCallMiniGamePanel::OnEnable() {
    // The flag pairs with the one in OnDisable, so repeated enabling leaves a single subscription
    // and one currency change is handled once.
    if (!_subscribedToCurrency) {
        EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                          &CurtainCallMiniGamePanel::HandleCurrencyChanged);
        _subscribedToCurrency = true;
    }
    CacheRpsButtonColors();
    // Currency events are not heard while the board is disabled, so the ticket count is read again
    // here.
    RefreshTicketInfo();
    // SetActiveRoulettePanel can connect a wheel while the board is disabled, since a game's end
    // plays on. Unbinding first prevents a second set of connections, which would run each handler
    // twice.
    UnbindRouletteEvents(_activeRoulettePanel.Get());
    BindRouletteEvents(_activeRoulettePanel.Get());
}

// A round or a game's end plays on; only the loops stop, and a game in play is saved at once.
void CurtainCallMiniGamePanel::OnDisable() {
    StopStartTransition();
    StopNeonSequence();
    StopNeonIdleSequence();
    StopDotSequence();
    UnbindRouletteEvents(_activeRoulettePanel.Get());
    if (_subscribedToCurrency) {
        EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, this,
                                                            &CurtainCallMiniGamePanel::HandleCurrencyChanged);
        _subscribedToCurrency = false;
    }
    SaveMiniGameState(_mode == CurtainCallGameMode::OnGame, true);
}

void CurtainCallMiniGamePanel::OnDestroy() {
    StopAiShuffle();
    StopStartTransition();
    StopNeonSequence();
    StopNeonIdleSequence();
    StopDotSequence();
    UnbindRouletteEvents(_activeRoulettePanel.Get());
}

// ---------------------------------------------------------------- modes and saving

void CurtainCallMiniGamePanel::StopBoardSequences() {
    StopNeonSequence();
    StopNeonIdleSequence();
    StopDotSequence();
}

void CurtainCallMiniGamePanel::ResetBoardLook() {
    // The sequences stop before the lights are reset, otherwise a running one could paint over the
    // rest state.
    StopBoardSequences();
    InitializeNeonState();
    InitializeGlowingDotsState();
    HideRpsResultFeedback();
    HideResultFeedback();
}

void CurtainCallMiniGamePanel::SetMode(CurtainCallGameMode mode) {
    _mode = mode;
    // During the start transition only the mode value changes. The look, the save and the event
    // all wait until EndStartTransition clears the flag and calls this again.
    if (_isStartTransitionActive) return;
    ResetBoardLook();
    SetShown(_waitingModeRoot.Get(), mode == CurtainCallGameMode::Waiting);
    SetShown(_onGameModeRoot.Get(), mode == CurtainCallGameMode::OnGame);
    // The play set belongs to both waiting and playing, so it is hidden only while a reward is
    // shown.
    SetShown(_playSetRoot.Get(), mode != CurtainCallGameMode::Reward);
    UpdateMultiplierText();
    // This also saves, but without touching the in-progress flag. The flag for the new mode is
    // written by the save further down.
    UpdateWinStreakTexts();
    switch (mode) {
        case CurtainCallGameMode::OnGame:
            // The interval is set before the shuffle starts because the loop reads it at each
            // step.
            _currentAiShuffleInterval = AiShuffleOnGameSeconds;
            StartAiShuffle();
            StopNeonIdleSequence();
            StartDotOnGameSequence();
            SetRpsButtonsInteractable(true);
            break;
        case CurtainCallGameMode::Waiting:
            _currentAiShuffleInterval = AiShuffleIntervalSeconds;
            StartAiShuffle();
            StartNeonIdleSequence();
            StartDotWaitSequence();
            SetRpsButtonsInteractable(false);
            break;
        // Reward mode: the loops stop and the opponent's hand is hidden, leaving the lights to the
        // lose sequence and the wheels.
        default:
            StopAiShuffle();
            StopNeonIdleSequence();
            StopDotSequence();
            SetAiDisplay(std::nullopt);
            SetRpsButtonsInteractable(false);
            break;
    }
    SaveMiniGameState(mode == CurtainCallGameMode::OnGame, false);
    // Listeners are told after the board has changed and the record is updated, so they see the
    // new state if they read either.
    OnModeChanged.Emit(_mode);
    RecheckBadges();
}

void CurtainCallMiniGamePanel::SaveMiniGameState(std::optional<bool> inProgress, bool forceImmediate) {
    // Loading and silent resets go through the same setters as play. Without this test they would
    // write half-restored values back into the record.
    if (_isRestoringState || !_curtainCallManager) return;
    std::shared_ptr<CurtainCallSaveData> record = _curtainCallManager->GetSaveData();
    record->ccMiniGameWinStreak = _winStreak;
    record->ccMiniGameMaxWinStreak = _maxWinStreak;
    record->ccMiniGameMultiplierIndex = _multiplierIndex;
    // An empty value keeps the stored flag, which lets streak and multiplier saves run without
    // knowing whether a game is in play.
    if (inProgress) record->ccMiniGameInProgress = *inProgress;
    // The immediate path is for OnDisable, where the screen is going away; other changes take the
    // ordinary save. Neither is awaited, so a caller does not learn whether the save succeeded.
    if (forceImmediate)
        _curtainCallManager->SaveImmediateAsync(false).Forget();
    else
        _curtainCallManager->SaveAsync(false).Forget();
}

// A game paid for earlier resumes in play, without a new payment and without the start transition.
void CurtainCallMiniGamePanel::LoadStateFromSave() {
    if (!_curtainCallManager) {
        // Without a manager there is no record to read, so the board shows its starting values and
        // saves nothing.
        ResetState(false);
        return;
    }
    std::shared_ptr<CurtainCallSaveData> record = _curtainCallManager->GetSaveData();
    _isRestoringState = true;
    // Stored numbers are repaired while loading. A negative streak becomes 0, and the best streak
    // is at least the current one: a streak of 4 with a best of 2 loads as 4 and 4.
    _winStreak = std::max(record->ccMiniGameWinStreak, 0);
    _maxWinStreak = std::max(record->ccMiniGameMaxWinStreak, _winStreak);
    // The index is held within the steps before it is used to read one. With four steps, a stored
    // 7 becomes 3 and a stored -1 becomes 0.
    _multiplierIndex =
        std::clamp(record->ccMiniGameMultiplierIndex, 0, static_cast<int32_t>(_multiplierSteps.size()) - 1);
    _multiplier = _multiplierSteps[_multiplierIndex];
    ClearBoard();
    ResetBoardAnimatorToIdle();
    RefreshTicketInfo();
    SetMode(record->ccMiniGameInProgress ? CurtainCallGameMode::OnGame : CurtainCallGameMode::Waiting);
    // Saving opens again only after SetMode, whose own saves would otherwise run during the load.
    _isRestoringState = false;
}

// The board as between rounds: no sequence running, no hand shown, the lights at rest and the
// player's input open.
void CurtainCallMiniGamePanel::ClearBoard() {
    // The lock is released here because a round left unfinished may still hold it, and
    // OnRpsSelected would then drop the next pick.
    _rpsInputLocked = false;
    SetAiDisplay(std::nullopt);
    ResetBoardLook();
}

void CurtainCallMiniGamePanel::ResetState(bool save) {
    // The earlier value is put back at the end instead of false, so a reset made during a load
    // does not switch saving on too early.
    const bool wasRestoring = _isRestoringState;
    if (!save) _isRestoringState = true;
    _multiplierIndex = 0;
    _multiplier = _multiplierSteps[0];
    _winStreak = 0;
    _maxWinStreak = 0;
    ClearBoard();
    RefreshTicketInfo();
    SetMode(CurtainCallGameMode::Waiting);
    _isRestoringState = wasRestoring;
}

// ---------------------------------------------------------------- tickets and the multiplier

int32_t CurtainCallMiniGamePanel::GetStartCost() const {
    // From x2 up, a game costs as many tickets as its multiplier, so x5 costs 5. Below that the
    // base cost applies.
    return _multiplier >= 2 ? _multiplier : BaseStartCost;
}

int32_t CurtainCallMiniGamePanel::OwnedTickets() const {
    auto wallet = Managers::Find<CurrencyManager>();
    // A missing wallet counts as no tickets.
    return wallet ? wallet->GetCurrency(ECurrencyType::CurtainCallCurrency) : 0;
}

bool CurtainCallMiniGamePanel::CanAffordMultiplier(int32_t multiplier) const {
    auto wallet = Managers::Find<CurrencyManager>();
    // The price for x1 is written here as 1 while GetStartCost uses BaseStartCost; the two must
    // agree, or the test and the charge would differ.
    return wallet &&
           wallet->GetCurrency(ECurrencyType::CurtainCallCurrency) >= (multiplier >= 2 ? multiplier : 1);
}

void CurtainCallMiniGamePanel::RefreshTicketInfo() {
    if (_ownedTicketText) _ownedTicketText->SetText(std::to_string(OwnedTickets()));
    if (_startCostText) _startCostText->SetText(std::to_string(GetStartCost()));
    // SetMultiplierIndex calls this method, which can call it again through the fallback. The flag
    // breaks that circle while the fallback itself is running.
    if (!_isAdjustingMultiplier) EnsureMultiplierAffordable();
}

// In the waiting board the multiplier falls back to x1 once the tickets no longer pay for it.
void CurtainCallMiniGamePanel::EnsureMultiplierAffordable() {
    // The starting flag matters because the mode still reads Waiting while the tickets are taken.
    // With 12 tickets at x10, paying leaves 2, and the currency event would otherwise drop the
    // game just paid for to x1.
    if (_isStartingGame || _mode != CurtainCallGameMode::Waiting || _multiplier < 2 ||
        CanAffordMultiplier(_multiplier))
        return;
    _isAdjustingMultiplier = true;
    SetMultiplierIndex(0, false);
    _isAdjustingMultiplier = false;
}

void CurtainCallMiniGamePanel::SetMultiplierIndex(int32_t index, bool save) {
    // An index outside the steps is moved to the nearest end, so the read below stays in range.
    // This needs at least one step in the list.
    _multiplierIndex = std::clamp(index, 0, static_cast<int32_t>(_multiplierSteps.size()) - 1);
    _multiplier = _multiplierSteps[_multiplierIndex];
    UpdateMultiplierText();
    // The start cost depends on the multiplier, so it is redrawn here. The same call may lower the
    // multiplier to x1 if the tickets do not cover it.
    RefreshTicketInfo();
    // Without the save the new index stays in memory and reaches the record with the next save of
    // any kind, such as a mode change or OnDisable.
    if (save) SaveMiniGameState(std::nullopt, false);
}

void CurtainCallMiniGamePanel::UpdateMultiplierText() {
    if (_multiplierText) _multiplierText->SetText("x" + std::to_string(_multiplier));
    UpdateRouletteDisplay();
}

void CurtainCallMiniGamePanel::UpdateRouletteDisplay() {
    // All three wheels get the same streak and multiplier, hidden ones included, so a wheel is up
    // to date when it is shown.
    for (CurtainCallRoulettePanel* wheel :
         {_roulettePanel.Get(), _bonusRoulettePanel.Get(), _rouletteRoulettePanel.Get()})
        if (wheel) wheel->UpdateBaseDisplay(_winStreak, _multiplier);
}

// The toggle cycles x1, x2, x5, x10 and falls back to x1 at the first step the tickets don't pay.
void CurtainCallMiniGamePanel::OnMultiplierToggleClicked() {
    AudioUtils::PlaySFXUnscaled(kClickSound, 1, 1).Forget();
    if (_mode != CurtainCallGameMode::Waiting) return;
    // The remainder wraps the last step to the first: from x10 at index 3, (3 + 1) % 4 gives 0.
    // From x2 with 3 tickets the next step is x5, which they don't pay for, so the choice becomes
    // x1.
    const int32_t next = (_multiplierIndex + 1) % static_cast<int32_t>(_multiplierSteps.size());
    SetMultiplierIndex(CanAffordMultiplier(_multiplierSteps[next]) ? next : 0, false);
}

void CurtainCallMiniGamePanel::HandleCurrencyChanged(const CurrencyChangedEventData& eventData) {
    // The event covers every currency, and changes to others do not affect this board.
    if (eventData.CurrencyType != ECurrencyType::CurtainCallCurrency) return;
    RefreshTicketInfo();
    RecheckBadges();
}

// ---------------------------------------------------------------- the start

void CurtainCallMiniGamePanel::OnGameStartButtonClicked() {
    AudioUtils::PlaySFXUnscaled(kClickSound, 1, 1).Forget();
    if (_mode != CurtainCallGameMode::Waiting) return;
    if (!CanAffordMultiplier(_multiplier)) {
        // The press does not start a cheaper game by itself. It lowers the multiplier to x1 and
        // tells the player, who has to press again.
        SetMultiplierIndex(0, false);
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("attempts_insufficient"), kToastSeconds,
                                ToastType::Default);
        return;
    }
    StartGameFlowAsync().Forget();
}

void CurtainCallMiniGamePanel::SetStartControlsInteractable(bool on) {
    if (_gameStartButton) _gameStartButton->SetInteractable(on);
    if (_multiplierToggleButton) _multiplierToggleButton->SetInteractable(on);
}

// The board shows the game's layout and the hub hears OnGame while the mode still reads Waiting.
void CurtainCallMiniGamePanel::BeginStartTransition() {
    // The flag goes up first, so a SetMode call made during the transition cannot redraw the board
    // over it.
    _isStartTransitionActive = true;
    StopBoardSequences();
    StopAiShuffle();
    HideRpsResultFeedback();
    HideResultFeedback();
    SetAiDisplay(std::nullopt);
    InitializeNeonState();
    InitializeGlowingDotsState();
    SetShown(_waitingModeRoot.Get(), false);
    SetShown(_onGameModeRoot.Get(), true);
    SetShown(_playSetRoot.Get(), true);
    SetRpsButtonsInteractable(false);
    OnModeChanged.Emit(CurtainCallGameMode::OnGame);
}

void CurtainCallMiniGamePanel::EndStartTransition(bool success) {
    // The flag must drop before SetMode, which would otherwise return early and leave the board in
    // its transition look.
    _isStartTransitionActive = false;
    StopStartTransition();
    // A failed start goes back to Waiting through SetMode, which restores the roots and sends
    // listeners a Waiting event to follow the OnGame they heard at the beginning.
    SetMode(success ? CurtainCallGameMode::OnGame : CurtainCallGameMode::Waiting);
}

engine::Task<> CurtainCallMiniGamePanel::StartGameFlowAsync() {
    CurtainCallMiniGameService* rules =
        _curtainCallManager ? _curtainCallManager->MiniGameService() : nullptr;
    // Without the rules the game opens directly, with no payment and no transition.
    if (!rules) {
        SetMode(CurtainCallGameMode::OnGame);
        SetStartControlsInteractable(true);
        co_return;
    }
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    engine::Ref<CurtainCallMiniGameService> service(rules);
    // The mode stays Waiting until the transition ends, so the mode test in the click handlers
    // would let a second press through. Disabling the buttons closes that gap.
    SetStartControlsInteractable(false);
    BeginStartTransition();
    // Must be set before the payment, because the currency event it causes reaches
    // EnsureMultiplierAffordable.
    _isStartingGame = true;
    // The transition plays alongside the payment instead of after it. A refused payment cuts it
    // short; an accepted one waits for what is left of it.
    StartTransitionSequence().Forget();
    const bool paid = co_await service->StartGameAsync(GetStartCost());
    if (!self) co_return;
    if (!paid) {
        _isStartingGame = false;
        EndStartTransition(false);
        SetStartControlsInteractable(true);
        co_return;
    }
    AudioUtils::RequestPlaySFX(kInsertCoinSound, 1, 1);
    co_await WaitStartTransitionAsync();
    if (!self) co_return;
    _isStartingGame = false;
    EndStartTransition(true);
    SetStartControlsInteractable(true);
}

// ---------------------------------------------------------------- the opponent

void CurtainCallMiniGamePanel::SetAiDisplay(std::optional<CurtainCallRpsChoice> choice) {
    const std::pair<engine::Node*, CurtainCallRpsChoice> hands[] = {
        {_aiRockObject.Get(), CurtainCallRpsChoice::Rock},
        {_aiPaperObject.Get(), CurtainCallRpsChoice::Paper},
        {_aiScissorsObject.Get(), CurtainCallRpsChoice::Scissors}};
    // Each hand is set on every call, so showing one hides the others, and an empty choice hides
    // all of them.
    for (auto [hand, which] : hands) SetShown(hand, choice && *choice == which);
}

void CurtainCallMiniGamePanel::StartAiShuffle() {
    // The old loop is cancelled first; two loops would switch the hands against each other.
    StopAiShuffle();
    _aiAnimCts.emplace();
    RunAiShuffleAsync(_aiAnimCts->Token()).Forget();
}

void CurtainCallMiniGamePanel::StopAiShuffle() {
    // The loop holds its own copy of the token, so the source can be dropped right after it is
    // cancelled.
    if (_aiAnimCts) _aiAnimCts->Cancel();
    _aiAnimCts.reset();
}

// For show only: the shuffle never decides the opponent's pick.
engine::Task<> CurtainCallMiniGamePanel::RunAiShuffleAsync(engine::CancelToken token) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    int32_t counter = 0;
    while (!token.IsCancelled() && self) {
        // The counter runs through the hands in turn: 0, 1, 2, then 3 % 3 gives 0 again.
        SetAiDisplay(static_cast<CurtainCallRpsChoice>(counter % kHandCount));
        ++counter;
        // A cancelled wait ends the loop before it can draw another hand over the opponent's real
        // pick.
        if (!co_await engine::Quietly(engine::Delay(_currentAiShuffleInterval, token))) co_return;
    }
}

// ---------------------------------------------------------------- a round

CurtainCallRpsResult CurtainCallMiniGamePanel::ResolveRpsResult(CurtainCallRpsChoice player,
                                                                CurtainCallRpsChoice ai) {
    if (player == ai) return CurtainCallRpsResult::Draw;
    using C = CurtainCallRpsChoice;
    // Equal hands are already handled, so these three pairs are the only wins and whatever remains
    // is a loss. Rock against Paper matches none of them and gives Lose.
    const bool wins = (player == C::Rock && ai == C::Scissors) || (player == C::Paper && ai == C::Rock) ||
                      (player == C::Scissors && ai == C::Paper);
    return wins ? CurtainCallRpsResult::Win : CurtainCallRpsResult::Lose;
}

engine::Button* CurtainCallMiniGamePanel::GetRpsButton(CurtainCallRpsChoice choice) const {
    switch (choice) {
        case CurtainCallRpsChoice::Rock:
            return _rockButton.Get();
        case CurtainCallRpsChoice::Paper:
            return _paperButton.Get();
        case CurtainCallRpsChoice::Scissors:
            return _scissorsButton.Get();
    }
    // Reached for a value outside the three hands. Callers must expect null in any case, since a
    // layout may leave a button out.
    return nullptr;
}

void CurtainCallMiniGamePanel::SetRpsButtonsInteractable(bool on) {
    for (engine::Button* button : {_rockButton.Get(), _paperButton.Get(), _scissorsButton.Get()})
        if (button) button->SetInteractable(on);
}

void CurtainCallMiniGamePanel::OnRpsSelected(CurtainCallRpsChoice playerChoice) {
    // The lock covers the time from a pick to the end of its round, so a second press cannot start
    // an overlapping round.
    if (_mode != CurtainCallGameMode::OnGame || _rpsInputLocked) return;
    PlayRoundAsync(playerChoice).Forget();
}

void CurtainCallMiniGamePanel::TriggerButtonEffect(CurtainCallRpsChoice choice) {
    const std::pair<CurtainCallRpsChoice, engine::Ref<engine::Node>> effects[] = {
        {CurtainCallRpsChoice::Rock, _rockButtonEffect},
        {CurtainCallRpsChoice::Paper, _paperButtonEffect},
        {CurtainCallRpsChoice::Scissors, _scissorsButtonEffect}};
    for (const auto& [which, effect] : effects)
        if (which == choice && effect) TriggerButtonEffectAsync(effect).Forget();
}

// Off for a frame and on again, so that the effect restarts.
engine::Task<> CurtainCallMiniGamePanel::TriggerButtonEffectAsync(engine::Ref<engine::Node> effect) {
    effect->SetActive(false);
    co_await engine::NextFrame();
    // The effect may have been destroyed during the frame that was waited.
    if (effect) effect->SetActive(true);
}

void CurtainCallMiniGamePanel::ResumePicking() {
    // The shuffle is restarted first and the lock opened last, so a pick is accepted only once the
    // board is ready for a round.
    StartAiShuffle();
    SetRpsButtonsInteractable(true);
    _rpsInputLocked = false;
}

engine::Task<> CurtainCallMiniGamePanel::PlayRoundAsync(CurtainCallRpsChoice playerChoice) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    TriggerButtonEffect(playerChoice);
    _rpsInputLocked = true;
    SetRpsButtonsInteractable(false);
    // The shuffle stops before the opponent's hand is shown, otherwise its next step would replace
    // that hand.
    StopAiShuffle();
    // The pick is drawn at random after the player has chosen and does not look at the player's
    // choice.
    const auto ai = static_cast<CurtainCallRpsChoice>(_opponentRandom.Range(0, kHandCount));
    SetAiDisplay(ai);
    // The result is fixed before the delay; the wait only gives the player time to see the hand.
    const CurtainCallRpsResult result = ResolveRpsResult(playerChoice, ai);
    co_await engine::Delay(ResultDelaySeconds);
    if (!self) co_return;
    switch (result) {
        case CurtainCallRpsResult::Draw:
            AudioUtils::RequestPlaySFX(kDrawSound, 1, 1);
            // The picks are already disabled here, so the drawn one shows its disabled tint, which
            // this call makes equal to the normal one. It is undone before picking resumes, or the
            // button would keep that look when next disabled.
            ApplyDrawButtonVisual(playerChoice);
            co_await PlayDrawSequenceAsync();
            if (!self) co_return;
            ResetDrawButtonVisuals();
            ResumePicking();
            break;
        case CurtainCallRpsResult::Win:
            AudioUtils::RequestPlaySFX(kWinSound, 1, 1);
            // The streak is raised and saved before the win sequence, so closing the board during
            // the banner does not lose the win.
            ++_winStreak;
            _maxWinStreak = std::max(_maxWinStreak, _winStreak);
            UpdateWinStreakTexts();
            co_await PlayWinResultSequenceAsync();
            if (!self) co_return;
            // Going from 3 to 4 opens the next pick. Reaching the maximum ends the game instead,
            // and the input lock then stays on until ReturnToWaitingAfterGame releases it.
            if (_winStreak < MaxWinStreak)
                ResumePicking();
            else
                co_await HandleMaxWinAsync();
            break;
        case CurtainCallRpsResult::Lose:
            // The streak is left as it is, because EndGameAsync still needs it to work out the
            // reward.
            co_await HandleLoseAsync();
            break;
    }
}

// ---------------------------------------------------------------- the streak

void CurtainCallMiniGamePanel::UpdateWinStreakTexts() {
    if (_winStreakText) _winStreakText->SetText(std::to_string(_winStreak));
    if (_maxWinStreakText) _maxWinStreakText->SetText(std::to_string(_maxWinStreak));
    UpdateWinStreakVisual();
    UpdateRouletteDisplay();
    // Saving here means a caller that changes the streak has only to refresh the texts. The
    // in-progress flag is left alone.
    SaveMiniGameState(std::nullopt, false);
}

// The two big digits show the last two digits, a leading 0 included.
void CurtainCallMiniGamePanel::UpdateWinStreakVisual() {
    // With fewer than ten sprites some digit would have no picture, so the images are left
    // untouched.
    if (static_cast<int32_t>(_numberSprites.size()) < kDigitCount) return;
    // A streak of 7 gives 7 / 10 = 0 and 7 % 10 = 7, shown as 07, and 10 is shown as 10. A value
    // of 107 would wrap to 07.
    const int32_t value = std::max(_winStreak, 0) % kDigitRange;
    const std::pair<engine::UiImage*, int32_t> digits[] = {{_winStreakTensImage.Get(), value / kDigitCount},
                                                           {_winStreakUnitsImage.Get(), value % kDigitCount}};
    for (auto [image, digit] : digits) {
        if (!image) continue;
        image->SetSprite(_numberSprites[digit]);
        image->GetNode()->SetActive(true);
    }
}

void CurtainCallMiniGamePanel::ResetWinStreakAfterLose() {
    _winStreak = 0;
    UpdateWinStreakTexts();
}

// ---------------------------------------------------------------- the wheel that drives the lights

void CurtainCallMiniGamePanel::SetActiveRoulettePanel(CurtainCallRoulettePanel* panel) {
    // Setting the wheel that is already active changes nothing, so its events are not connected a
    // second time.
    if (panel == _activeRoulettePanel.Get()) return;
    // The old wheel is released before the new one is taken, so one wheel at a time drives the
    // lights. A null panel leaves none connected.
    UnbindRouletteEvents(_activeRoulettePanel.Get());
    _activeRoulettePanel = engine::Ref<CurtainCallRoulettePanel>(panel);
    BindRouletteEvents(panel);
}

void CurtainCallMiniGamePanel::BindRouletteEvents(CurtainCallRoulettePanel* panel) {
    if (!panel) return;
    panel->OnSpinStarted.Connect(this, &CurtainCallMiniGamePanel::HandleRouletteSpinStarted);
    panel->OnSpinAngle.Connect(this, &CurtainCallMiniGamePanel::HandleRouletteSpinAngle);
    panel->OnDotIndexChanged.Connect(this, &CurtainCallMiniGamePanel::HandleDotIndexChanged);
    panel->OnSpinCompleted.Connect(this, &CurtainCallMiniGamePanel::HandleRouletteSpinCompleted);
}

void CurtainCallMiniGamePanel::UnbindRouletteEvents(CurtainCallRoulettePanel* panel) {
    if (!panel) return;
    // Connections are removed by owner, so only this board's handlers go and other listeners on
    // the wheel stay.
    panel->OnSpinStarted.DisconnectOwner(this);
    panel->OnSpinAngle.DisconnectOwner(this);
    panel->OnDotIndexChanged.DisconnectOwner(this);
    panel->OnSpinCompleted.DisconnectOwner(this);
}

}  // namespace cb
