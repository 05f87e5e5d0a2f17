// The duel's battle HUD, which also runs the match: the versus intro, then up to three rounds on
// both halves of the field under one round clock (berserk phases at 60 and 120 seconds, catch-up
// bonus cards to the side with more monsters left, a decision by count at 180), each decision
// bannered and the next round set up, and at the end the clash cutscene, the settlement and the
// result screen. The game stands still (time scale 0) from a decision until the next round runs;
// every wait of that time is unscaled.
#pragma once
#include <array>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "meta/chips/chip.h"
#include "modes/vanguard/vanguard_match.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Node;
class RectTransform;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class VanguardManager;
class VanguardMatchIntroPanel;
class VanguardMatchEndClashCutscene;
class VanguardRoundResultBanner;
class VanguardCardRevealView;
struct VanguardRoundDecidedEventData;
struct EnemyEventData;
struct VanguardResultRoundData;
struct VanguardPlayerSummary;

class VanguardInGameUI : public UIBase {
public:
    static constexpr float BERSERK1_AT = 60;
    static constexpr float BERSERK2_AT = 120;
    static constexpr float FINALE_DURATION = 60;
    static constexpr float FORCE_DECIDE_AT = 180;
    static constexpr int32_t VANGUARD_ROUND_COUNT = 3;
    static constexpr int32_t VANGUARD_WIN_ROUND_COUNT = 2;
    static constexpr std::array<float, 3> DEFAULT_BONUS_MARKS = {20, 40, 60};
    static constexpr int ROUND_START_CARD_REVEAL_GAP_MS = 1900;
    static constexpr int ROUND_TRANSITION_MAX_ATTEMPTS = 2;
    static constexpr int ROUND_TRANSITION_RETRY_DELAY_MS = 200;
    static constexpr int32_t kFallbackStageId = 8001;
    static constexpr const char* BERSERK_TRIGGER = "Berserk";
    static constexpr const char* BERSERK2_TRIGGER = "Berserk2";
    static constexpr const char* BERSERK_IDLE_STATE = "BerserkNotice_idle";
    // The speed steps by benefit, each a leading part of the battle's speed table, so that a
    // stored step means the same speed in every battle.
    static constexpr std::array<float, 2> _noMembershipSpeedValues = {1, 1.5f};
    static constexpr std::array<float, 3> _speedUnlockSpeedValues = {1, 1.5f, 2};
    static constexpr std::array<float, 4> _tripleSpeedSpeedValues = {1, 1.5f, 2, 2.8f};

    engine::Ref<VanguardMatchIntroPanel> _introPanel;
    engine::Ref<engine::UiGroup> _battleHud;
    engine::Ref<engine::Button> _pauseButton, _gameSpeedButton, _cardButton;
    engine::Ref<engine::UiImage> _gameSpeedButtonImage;
    std::vector<std::string> _gameSpeedSprites;
    engine::Ref<engine::UiText> _selfRoundText, _opponentRoundText, _berserkTimerText, _phaseLabel;
    engine::Ref<engine::Node> _berserk2Vfx;
    engine::Ref<engine::Animator> _berserkNoticeAnimator;
    engine::Ref<engine::Node> _touchBlocker;
    engine::Ref<VanguardRoundResultBanner> _roundResultBanner;
    engine::Ref<VanguardMatchEndClashCutscene> _matchEndClash;
    engine::Ref<VanguardCardRevealView> _cardReveal;
    engine::Ref<engine::UiText> _remainingMonsterText, _opponentRemainingMonsterText;
    float _loadingHoldSeconds = 1.2f;
    engine::Ref<engine::Node> _loadingPanel;
    // The score band between the halves, which the battle's floating texts keep clear of.
    engine::Ref<engine::RectTransform> _scoreBand;
    FIELDS(_introPanel, _battleHud, _pauseButton, _gameSpeedButton, _cardButton, _gameSpeedButtonImage,
           _gameSpeedSprites, _selfRoundText, _opponentRoundText, _berserkTimerText, _phaseLabel,
           _berserk2Vfx, _berserkNoticeAnimator, _touchBlocker, _roundResultBanner, _matchEndClash,
           _cardReveal, _remainingMonsterText, _opponentRemainingMonsterText, _loadingHoldSeconds,
           _loadingPanel, _scoreBand)

    // The round in play, 0 to 2, for the pause screen's snakes.
    int32_t CurrentRoundStageIndex() const;
    // The speed steps the player may use.
    std::vector<float> GameSpeedValues() const;
    // Gives the opponent the remaining rounds and ends the match.
    engine::Task<> ForfeitMatchAsync();

    // What tests and the driver read of the match.
    int32_t SelfScore() const { return _selfScore; }
    int32_t OpponentScore() const { return _opponentScore; }
    int32_t DecidedRounds() const { return _currentRound; }
    const std::vector<bool>& RoundSelfWon() const { return _roundSelfWon; }
    bool IsBattleStarted() const { return _battleStarted; }
    bool IsRoundBusy() const { return _roundBusy; }
    float BattleElapsed() const { return _battleElapsed; }
    int32_t PhaseState() const { return _lastPhaseState; }
    static bool IsComebackWin(int32_t selfScore, int32_t opponentScore);
    // The versus intro, a round's close, the clash or the loading cover stands over the field, which
    // takes no touch meanwhile.
    bool CoversTheField() const;

private:
    void OnCreate() override;
    engine::Task<> OpenedAsync(UIParams params) override;
    void Closed(const UIParams& params) override;
    void Update() override;

    // ---- the HUD ----
    VanguardDuelOpponent BuildSelfRecord() const;
    void BindButtons();
    void UnbindButtons();
    void SubscribeEvents();
    void UnsubscribeEvents();
    void OnRoundDecidedEvent(const VanguardRoundDecidedEventData& data);
    void OnEnemyEvent(const EnemyEventData& data);
    void OnMonsterEvent();
    void OnSceneLoad(const std::string& sceneName);
    void ResetRoundClock();
    // Has the battle's floating texts keep clear of the score band, or forget it.
    void CoverTextsWithScoreBand(bool covered);
    std::string CurrentBattleId() const;
    void UpdatePhase(float elapsed);
    void CheckCatchupCards();
    void CheckForcedDecision();
    int32_t OwnMonsterCount() const;
    int32_t OpponentMonsterCount() const;
    void ScheduleMonsterCountRefresh();
    engine::Task<> RefreshMonsterCountsNextFrameAsync();
    void RefreshMonsterCounts();
    void ShowRoundScore();
    void OnPauseClicked();
    void OnGameSpeedClicked();
    void OnCardClicked();
    void UpdateGameSpeedFace();
    void EnsureCardRevealInstance();
    engine::Task<> GrantRoundStartCardsAsync();
    engine::Task<> OpenMatchAsync();

    // ---- the round flow ----
    engine::Task<bool> StartVanguardWaveAsync(int32_t startRound);
    engine::Task<> OnRoundDecidedAsync(int32_t round, bool selfWon);
    engine::Task<> RunRoundTransitionAsync(int32_t round);
    engine::Task<bool> TryRoundTransitionAsync(int32_t round);
    engine::Task<bool> TrySpawnResumedRoundUnitsAsync();
    engine::Task<> FinalizeMatchEndAsync();
    engine::Task<> PlayMatchEndSequenceAsync();
    void ShowResultPopup();
    std::vector<VanguardResultRoundData> BuildRoundResultData() const;
    static VanguardPlayerSummary ToResultSummary(const VanguardDuelOpponent* record);
    engine::Task<> AbortMatchNoResultAsync();
    std::vector<int32_t> MatchStageIds() const;

    engine::Ref<VanguardManager> _vanguardManager;
    VanguardDuelOpponent _opponentData;
    VanguardDuelOpponent _selfData;
    std::vector<Chip> _opponentChips;
    bool _isDuelMatch = false;
    int32_t _selfScore = 0;
    int32_t _opponentScore = 0;
    int32_t _currentRound = 0;
    std::vector<bool> _roundSelfWon;
    bool _battleStarted = false;
    bool _roundBusy = false;
    float _battleElapsed = 0;
    std::set<float> _checkedBonusMarks;
    bool _berserk1Cleared = false;
    bool _berserk2Logged = false;
    int32_t _lastPhaseState = -1;
    int32_t _lastBerserkTimerSeconds = INT_MIN;
    int32_t _lastRemainingMonsterCount = -1;
    int32_t _lastOpponentRemainingMonsterCount = -1;
    bool _monsterCountRefreshScheduled = false;
    int32_t _speedIndex = 0;
    bool _buttonsBound = false;
    bool _eventsSubscribed = false;
    std::string _locEnrageCountdown, _locEndgameCountdown, _locBerserk2;
    engine::Ref<VanguardCardRevealView> _cardRevealInstance;
    std::vector<uint64_t> _buttonHooks;
};

}  // namespace cb
