// The CurtainCall board: rock-paper-scissors against the machine. Tickets buy a game at x1, x2, x5
// or x10; a win adds to the streak, a draw replays the round, a loss or the tenth win ends the game,
// and the rules service rolls the reward that the wheels then spin to. The board keeps no reward
// rules: it decides its mode, the multiplier, the opponent's hand, each round's result and the
// streak, and saves those to the event's record so that a game cut off resumes.
//
// Its parts live in three files: the board and its rounds (curtain_call_mini_game_panel.cpp), the
// lamps, dots, board states and start transition (curtain_call_board_lights.cpp), and the end of a
// round or a game with its wheels and feedback (curtain_call_game_results.cpp).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/random.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"
#include "events/curtain_call/curtain_call_mini_game_service.h"

namespace engine {
class Animator;
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurtainCallManager;
class CurtainCallRoulettePanel;
class RedDotComponent;
struct CurrencyChangedEventData;

// The numbers are written out, so a name added in between leaves the others as they are. The hands
// and the results also line up for modular arithmetic: (player - ai + 3) % 3 is 0 for equal hands,
// Rock against Scissors gives (0 - 2 + 3) % 3 = 1, which is Win, and Rock against Paper gives 2,
// which is Lose. Renumbering either enum would break that match.
CB_ENUM(CurtainCallGameMode, int32_t, Waiting = 0, OnGame = 1, Reward = 2, Bonus = 3)
CB_ENUM(CurtainCallRpsChoice, int32_t, Rock = 0, Paper = 1, Scissors = 2)
CB_ENUM(CurtainCallRpsResult, int32_t, Draw = 0, Win = 1, Lose = 2)

class CurtainCallMiniGamePanel : public engine::Component {
public:
    static constexpr int32_t BaseStartCost = 1;
    // A static constant despite its underscore, so it is no setting and stays out of FIELDS. The
    // defaults of _multiplierIndex and _multiplier, 0 and 1, agree with the first step; change
    // that step and both defaults together.
    static constexpr std::array<int32_t, 4> _multiplierSteps{1, 2, 5, 10};
    static constexpr float ResultDelaySeconds = 0.4f;
    // At 0.1 seconds a hand the shuffle makes 10 changes a second, at 0.05 it makes 20.
    // _currentAiShuffleInterval holds the pace in force and starts from the slower one.
    static constexpr float AiShuffleIntervalSeconds = 0.1f;
    static constexpr float AiShuffleOnGameSeconds = 0.05f;
    // The cap on a streak, not to be confused with _maxWinStreak, the best streak that
    // BestWinStreak returns.
    static constexpr int32_t MaxWinStreak = 10;
    static constexpr const char* PlayBadgeNode = "Lobby.Event.CurtainCall.Play";
    static constexpr float kToastSeconds = 1.0f;
    // Picks the opponent's own random sequence. Another number here would deal other hands for the
    // same launch seed, so a recorded run would no longer repeat.
    static constexpr uint64_t kOpponentStream = 0x6375'7274'6169'6eULL;
    // Channels are 0 to 255 values brought to the range 0 to 1. The divisor must stay a float: 42
    // / 255.0f is about 0.165, while 42 / 255 in whole numbers is 0 and would turn the channel
    // black.
    static constexpr engine::Color NeonOffColor{42 / 255.0f, 62 / 255.0f, 89 / 255.0f, 1};
    static constexpr engine::Color NeonOnColor{134 / 255.0f, 246 / 255.0f, 1, 1};
    static constexpr engine::Color NeonFailColor{253 / 255.0f, 165 / 255.0f, 1, 1};

    // ---- the board
    engine::Ref<engine::Button> _gameStartButton, _multiplierToggleButton;
    engine::Ref<RedDotComponent> _playRedDot;
    engine::Ref<engine::UiText> _multiplierText, _ownedTicketText, _startCostText;
    engine::Ref<engine::Button> _rockButton, _paperButton, _scissorsButton;
    engine::Ref<engine::Node> _rockButtonEffect, _paperButtonEffect, _scissorsButtonEffect;
    engine::Ref<engine::Node> _aiRockObject, _aiPaperObject, _aiScissorsObject;
    engine::Ref<engine::UiText> _winStreakText, _maxWinStreakText;
    // A digit serves as its own index, so the order matters and a list shorter than ten leaves
    // some digits without a sprite.
    std::vector<std::string> _numberSprites;  // the digits 0 to 9
    // Two images are enough because a streak ends at MaxWinStreak: 7 needs a single digit and 10
    // is the one value that fills both.
    engine::Ref<engine::UiImage> _winStreakTensImage, _winStreakUnitsImage;
    engine::Ref<engine::Node> _waitingModeRoot, _onGameModeRoot, _playSetRoot;
    engine::Ref<CurtainCallRoulettePanel> _roulettePanel, _bonusRoulettePanel, _rouletteRoulettePanel;

    // ---- the lamps, dots and board states
    std::vector<engine::Ref<engine::UiImage>> _leftNeonImages, _rightNeonImages;  // bottom lamp first
    std::vector<engine::Ref<engine::Node>> _glowingDots;                          // as the wheel's dots
    engine::Ref<engine::Animator> _boardAnimator;
    engine::Ref<engine::Node> _rouletteTransitionEffect;
    float _neonDurationScale = 2;
    float _glowingDotDurationScale = 2;
    float _rouletteDurationScale = 2;
    float _startTransitionDurationScale = 0.5f;
    float _neonEnterStepDelay = 0.05f;
    float _neonStepDelay = 0.05f;
    float _neonFailHoldDelay = 0.2f;
    float _neonWinDelay = 0.1f;
    // With these defaults one blink lasts 0.01 + 0.01 = 0.02 seconds and the two of
    // _neonWinBlinkCount last 0.04, before any scaling.
    float _neonWinOnDuration = 0.01f;
    float _neonWinOffDuration = 0.01f;
    int32_t _neonWinBlinkCount = 2;
    float _winBlinkOnDuration = 0.02f;
    float _winBlinkOffDuration = 0.02f;
    float _neonShutdownStepDelay = 0.03f;
    // The four phases add up to 0.2 + 0.2 + 0.4 + 0.2 = 1 second before any scaling. Whatever
    // waits for the transition waits longer when one of them grows.
    float _startTransitionPreDelay = 0.2f;
    float _startTransitionFillDuration = 0.2f;
    float _startTransitionHoldDuration = 0.4f;
    float _startTransitionBlinkDuration = 0.2f;
    float _glowingDotWaitDelay = 0.05f;
    float _glowingDotOnGameDelay = 0.02f;
    float _glowingDotAngleOffset = 0;
    bool _reverseNeonForRoulette = true;
    std::string _boardIdleStateName = "CurtainCallEventUI_Idle";
    std::string _bonusBoardStateName = "CurtainCallEventUI_Bonus";
    std::string _rouletteBoardStateName = "CurtainCallEventUI_Special";
    float _bonusBoardTransitionDuration = 0.5f;
    float _rouletteBoardTransitionDuration = 0.5f;
    float _rouletteTransitionDuration = 0.5f;
    // Half-angles, measured to each side of a centre: 60 covers an arc of 120 degrees and 45 a
    // zone of 90.
    float _neonArcHalfAngle = 60;
    float _neonDeadZoneHalfAngle = 45;
    // Kept with the board's settings; the board plays its states by name, never by trigger.
    float _neonAngleOffset = 0;
    float _bonusTransitionDelay = 1;
    std::string _bonusBoardTransitionTrigger = "ToBonus";
    std::string _rouletteBoardTransitionTrigger = "ToRoulette";

    // ---- the results
    engine::Ref<engine::Node> _winResultObject, _loseResultObject;
    engine::Ref<engine::Node> _goodFeedbackObject, _normalFeedbackObject, _badFeedbackObject;
    float _winResultDuration = 1;
    int32_t _winBlinkCount = 2;
    float _winPostDelay = 0.5f;
    float _loseFailTransitionDelay = 0.1f;
    float _loseResultDuration = 1;
    float _drawBeforeBlinkDelay = 0.2f;
    int32_t _drawBlinkCount = 2;
    float _drawBlinkDuration = 0.2f;
    float _drawAfterBlinkDelay = 0.2f;
    float _rewardFeedbackDelay = 1;
    bool _hideBaseRouletteOnBonus = true;
    bool _hideBaseRouletteOnRoulette = true;

    // Lists each non-static data member declared above it, and none of the running state at the
    // end of the class. A new setting has to be added here by hand; nothing in the class reminds
    // you when it is left out.
    FIELDS(_gameStartButton, _multiplierToggleButton, _playRedDot, _multiplierText, _ownedTicketText,
           _startCostText, _rockButton, _paperButton, _scissorsButton, _rockButtonEffect, _paperButtonEffect,
           _scissorsButtonEffect, _aiRockObject, _aiPaperObject, _aiScissorsObject, _winStreakText,
           _maxWinStreakText, _numberSprites, _winStreakTensImage, _winStreakUnitsImage, _waitingModeRoot,
           _onGameModeRoot, _playSetRoot, _roulettePanel, _bonusRoulettePanel, _rouletteRoulettePanel,
           _leftNeonImages, _rightNeonImages, _glowingDots, _boardAnimator, _rouletteTransitionEffect,
           _neonDurationScale, _glowingDotDurationScale, _rouletteDurationScale,
           _startTransitionDurationScale, _neonEnterStepDelay, _neonStepDelay, _neonFailHoldDelay,
           _neonWinDelay, _neonWinOnDuration, _neonWinOffDuration, _neonWinBlinkCount, _winBlinkOnDuration,
           _winBlinkOffDuration, _neonShutdownStepDelay, _startTransitionPreDelay,
           _startTransitionFillDuration, _startTransitionHoldDuration, _startTransitionBlinkDuration,
           _glowingDotWaitDelay, _glowingDotOnGameDelay, _glowingDotAngleOffset, _reverseNeonForRoulette,
           _boardIdleStateName, _bonusBoardStateName, _rouletteBoardStateName, _bonusBoardTransitionDuration,
           _rouletteBoardTransitionDuration, _rouletteTransitionDuration, _neonArcHalfAngle,
           _neonDeadZoneHalfAngle, _neonAngleOffset, _bonusTransitionDelay, _bonusBoardTransitionTrigger,
           _rouletteBoardTransitionTrigger, _winResultObject, _loseResultObject, _goodFeedbackObject,
           _normalFeedbackObject, _badFeedbackObject, _winResultDuration, _winBlinkCount, _winPostDelay,
           _loseFailTransitionDelay, _loseResultDuration, _drawBeforeBlinkDelay, _drawBlinkCount,
           _drawBlinkDuration, _drawAfterBlinkDelay, _rewardFeedbackDelay, _hideBaseRouletteOnBonus,
           _hideBaseRouletteOnRoulette)

    engine::Signal<CurtainCallGameMode> OnModeChanged;

    void Initialize(CurtainCallManager* manager);
    void LoadStateFromSave();
    // Runs the full load with no check of its own, so a refresh in the middle of a round replaces
    // the state in memory just as LoadStateFromSave would.
    void RefreshFromSave() { LoadStateFromSave(); }
    void ResetState(bool save);
    CurtainCallGameMode CurrentMode() const { return _mode; }
    // Derived from the mode and not kept as a flag, so the two can't disagree. Reward and Bonus
    // block as well as OnGame, which holds the player here while the wheels turn, and a mode added
    // later blocks unless it is exempted here.
    bool IsNavigationBlocked() const { return _mode != CurtainCallGameMode::Waiting; }

    int32_t WinStreak() const { return _winStreak; }
    int32_t BestWinStreak() const { return _maxWinStreak; }
    // The factor itself, not its place in _multiplierSteps: at index 2 this is 5.
    int32_t Multiplier() const { return _multiplier; }
    int32_t GetStartCost() const;
    // Static, so the result rests on the two hands alone and can be worked out without a board.
    static CurtainCallRpsResult ResolveRpsResult(CurtainCallRpsChoice player, CurtainCallRpsChoice ai);

    // The lamp that follows a wheel, exposed for its sectors.
    void UpdateNeonByAngle(float angle);
    // Starts at -1, before a wheel has reported a dot, so test it before using it as an index.
    int32_t LastDotIndex() const { return _lastDotIndex; }
    static float AngleDistance(float a, float b);
    bool IsInDeadZone(float angle) const;
    // The centre is a parameter so that one arc width can serve both lamp columns.
    bool IsInArc(float angle, float center) const;
    // Index 0 is the bottom lamp. On opposite sides of a wheel a growing angle climbs one column
    // and descends the other, so bottomIsPositive tells at which end of the arc the bottom lamp
    // lies.
    int32_t GetArcIndex(float angle, float center, int32_t count, bool bottomIsPositive) const;
    float ScaleDuration(float duration, float scale) const;
    float ScaleNeonDuration(float duration) const;
    float ScaleStartTransitionDuration(float duration) const;
    float ScaleDotDuration(float duration) const;

private:
    // What a pick button's look is made of, kept to give a drawn pick its normal look back.
    struct TintSet {
        engine::Color normal, pressed, disabled;
        float pressScale = 1;
    };
    using LampColumn = std::vector<engine::Ref<engine::UiImage>>;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- the board
    void BindButtons();
    // Has to read the buttons before ApplyDrawButtonVisual alters one. A later read would keep the
    // drawn look as the normal one, and ResetDrawButtonVisuals would have nothing better to give
    // back.
    void CacheRpsButtonColors();
    void SetupPlayRedDot();
    void SetupRoulettePanel();
    void SetMode(CurtainCallGameMode mode);
    // The optional has three cases: true, false, and empty for a caller that says nothing about
    // progress. Test it with has_value, since a bare if on it is also true when it holds false.
    void SaveMiniGameState(std::optional<bool> inProgress, bool forceImmediate);
    void StopBoardSequences();
    void ClearBoard();
    void ResetBoardLook();
    void RefreshTicketInfo();
    int32_t OwnedTickets() const;
    bool CanAffordMultiplier(int32_t multiplier) const;
    // The way to change the step, because _multiplierIndex and _multiplier hold one choice between
    // them and must move together.
    void SetMultiplierIndex(int32_t index, bool save);
    void EnsureMultiplierAffordable();
    void UpdateMultiplierText();
    void UpdateRouletteDisplay();
    void HandleCurrencyChanged(const CurrencyChangedEventData& eventData);
    void OnGameStartButtonClicked();
    void OnMultiplierToggleClicked();
    engine::Task<> StartGameFlowAsync();
    void SetStartControlsInteractable(bool on);
    void BeginStartTransition();
    void EndStartTransition(bool success);
    void OnRpsSelected(CurtainCallRpsChoice playerChoice);
    engine::Task<> PlayRoundAsync(CurtainCallRpsChoice playerChoice);
    void ResumePicking();
    void TriggerButtonEffect(CurtainCallRpsChoice choice);
    // The Ref is taken by value on purpose: a coroutine copies its parameters into its frame, so
    // the effect can still be reached after the caller has returned. A reference parameter could
    // dangle at the first suspension.
    engine::Task<> TriggerButtonEffectAsync(engine::Ref<engine::Node> effect);
    void SetRpsButtonsInteractable(bool on);
    // An empty choice stands for no hand. The enum has no value to spare for that, since 0 is
    // already Rock.
    void SetAiDisplay(std::optional<CurtainCallRpsChoice> choice);
    void StartAiShuffle();
    void StopAiShuffle();
    engine::Task<> RunAiShuffleAsync(engine::CancelToken token);
    void UpdateWinStreakTexts();
    void UpdateWinStreakVisual();
    void ResetWinStreakAfterLose();
    void SetActiveRoulettePanel(CurtainCallRoulettePanel* panel);
    void BindRouletteEvents(CurtainCallRoulettePanel* panel);
    // Takes the wheel as a parameter because three of them exist. Unbind the old wheel before
    // _activeRoulettePanel moves on, or its spin keeps driving the lamps and dots.
    void UnbindRouletteEvents(CurtainCallRoulettePanel* panel);
    // A plain pointer that owns nothing. The Ref behind it may be unset, so check for null.
    engine::Button* GetRpsButton(CurtainCallRpsChoice choice) const;

    // ---- the lamps and dots
    void InitializeNeonState();
    void SetNeonArrayColor(const LampColumn& images, engine::Color color);
    void SetNeonAtIndex(const LampColumn& images, int32_t index, engine::Color color);
    void SetAllNeon(engine::Color color);
    // One row number addresses both columns, as both start from the bottom lamp. They are separate
    // vectors and nothing in the class makes them equally long, so hold the row against each
    // column's own size.
    void SetNeonRow(int32_t row, engine::Color color);
    int32_t NeonRowCount() const;
    // Takes the coroutine as a member pointer, so that sequences share one way to start:
    // RunWinBlinkSequenceAsync and RunFailNeonSequenceAsync both fit. The dot runners have the
    // same signature and would compile here too, though _dotCts is the source kept for them.
    void StartNeonSequence(engine::Task<> (CurtainCallMiniGamePanel::*sequence)(engine::CancelToken));
    void StopNeonSequence();
    void StartNeonIdleSequence();
    void StopNeonIdleSequence();
    engine::Task<> RunNeonIdleSequenceAsync(engine::CancelToken token);
    // The two overloads differ in what they return: a count alone gives a float, a count with a
    // total duration gives nothing. Dropping the second argument still compiles when the result is
    // merely awaited, and silently runs the other one.
    engine::Task<float> BlinkNeonForCountAsync(int32_t blinkCount);
    engine::Task<> BlinkNeonForCountAsync(int32_t count, float totalDuration);
    engine::Task<> TurnOffNeonTopDownAsync();
    void PlayWinBlinkSequence();
    engine::Task<> RunWinBlinkSequenceAsync(engine::CancelToken token);
    void PlayFailNeonSequence();
    engine::Task<> RunFailNeonSequenceAsync(engine::CancelToken token);
    void InitializeGlowingDotsState();
    void SetDotArrayActive(bool active);
    void SetDotActive(int32_t index, bool active);
    // Dots alternate by index. In a ring with an odd count the first and last neighbours are both
    // even, such as 0 and 8 of nine dots, and they switch together.
    void SetDotEvenOddActive(bool isEven);
    // Signed, because _lastDotIndex can be -1. Compared straight with the unsigned size(), -1
    // would turn into a huge number and the comparison would come out wrong.
    int32_t DotCount() const { return static_cast<int32_t>(_glowingDots.size()); }
    void StartDotWaitSequence();
    void StartDotOnGameSequence();
    void StopDotSequence();
    engine::Task<> RunDotWaitSequenceAsync(engine::CancelToken token);
    engine::Task<> RunDotOnGameSequenceAsync(engine::CancelToken token);
    void HandleRouletteSpinStarted();
    void HandleRouletteSpinAngle(float angle);
    void HandleDotIndexChanged(int32_t index);
    void HandleRouletteSpinCompleted();
    void ResetBoardAnimatorToIdle();
    // The name is copied into the coroutine's frame, so a caller may pass a temporary string and
    // let it go while the wait is still running.
    engine::Task<> WaitForBoardStateAsync(std::string stateName, float fallbackDuration, float durationScale);
    engine::Task<> PlayBoardStateAsync(std::string stateName, float fallbackDuration);
    engine::Task<> PlayBonusBoardTransitionAsync();
    engine::Task<> PlayRouletteBoardTransitionAsync();
    engine::Task<> PlayRouletteTransitionAsync();
    engine::Task<> StartTransitionSequence();
    engine::Task<> RunStartTransitionAsync(engine::CancelToken token);
    engine::Task<> WaitStartTransitionAsync();
    void StopStartTransition();

    // ---- the results
    engine::Task<> PlayWinResultSequenceAsync();
    engine::Task<> PlayDrawSequenceAsync();
    void ApplyDrawButtonVisual(CurtainCallRpsChoice choice);
    void ResetDrawButtonVisuals();
    engine::Task<> PlayLoseResultSequenceAsync();
    void HideRpsResultFeedback();
    engine::Task<> HandleMaxWinAsync();
    engine::Task<> HandleLoseAsync();
    engine::Task<> EndGameAsync(bool lost);
    // Works on copies. The streak is handed over as a snapshot because ResetWinStreakAfterLose can
    // change _winStreak while the wheel turns; reading the member after a wait could give the
    // streak of no game.
    engine::Task<> PlayRouletteSequenceAsync(CurtainCallRewardResult rewardResult, int32_t winStreakSnapshot);
    engine::Task<> PlaySecondWheelAsync(engine::Ref<CurtainCallRoulettePanel> wheel, bool roulette,
                                        CurtainCallPercentageDataSO finalEntry, int32_t winStreakSnapshot);
    engine::Task<> PlayRewardFeedbackSequenceAsync(CurtainCallRewardResult rewardResult);
    void ApplyResultFeedback(EResultFeedbackType feedbackType);
    void HideResultFeedback();
    // A reference will do here, unlike in the coroutines above: the method returns before the
    // caller's result can go away.
    void ShowRewardOutcome(const CurtainCallRewardResult& rewardResult);
    void ShowPendingPointToast();
    void ReturnToWaitingAfterGame();

    engine::Ref<CurtainCallManager> _curtainCallManager;
    CurtainCallGameMode _mode = CurtainCallGameMode::Waiting;
    int32_t _winStreak = 0;
    int32_t _maxWinStreak = 0;
    // Kept in step with _multiplier: index 3 goes with 10. Setting one alone would show one price
    // step and play another.
    int32_t _multiplierIndex = 0;
    int32_t _multiplier = 1;
    // These flags are plain bools, so nothing clears them when a task is cancelled or returns
    // early. A path that sets one must clear it on each way out, or the board stays locked.
    bool _rpsInputLocked = false;
    bool _isStartingGame = false;
    bool _isStartTransitionActive = false;
    bool _isAdjustingMultiplier = false;
    bool _isRestoringState = false;
    // Remembers whether the currency handler is connected, as a second connection would run
    // HandleCurrencyChanged twice for one change.
    bool _subscribedToCurrency = false;
    float _currentAiShuffleInterval = AiShuffleIntervalSeconds;
    std::optional<engine::CancelSource> _aiAnimCts;
    engine::Ref<CurtainCallRoulettePanel> _activeRoulettePanel;
    // While this is false the three tint sets below hold defaults and not a button's real look, so
    // they must not be applied.
    bool _hasCachedRpsColors = false;
    TintSet _rockColors, _paperColors, _scissorsColors;
    int32_t _pendingPointToast = 0;
    // The opponent's hands come from a sequence of their own, so that a run of one seed deals the
    // same hands whatever else draws from the shared source.
    engine::Random _opponentRandom = engine::Random::OnLaunchSeed(kOpponentStream);

    // Lamps, idle lamps, dots and the start transition have a source each, so one can be stopped
    // while the others run on. Each is empty until its first run.
    std::optional<engine::CancelSource> _neonCts, _neonIdleCts, _dotCts, _startTransitionCts;
    // Held so that the transition can be awaited somewhere other than where it was started. Empty
    // means there is nothing to wait for.
    std::optional<engine::Task<>> _startTransitionTask;
    int32_t _lastDotIndex = -1;
};

}  // namespace cb
