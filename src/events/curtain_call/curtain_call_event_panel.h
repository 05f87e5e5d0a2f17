// The CurtainCall page of the event hub: the mini game board, the bar of event points, the event's
// reward currency, the time left and the ways to its shop, quests, ranking and guide. Showing it
// plays the event's music, enters the season on the server, reloads the board from the record and
// offers an unclaimed previous-season reward; the board's mode goes on to the hub, which holds its
// navigation still while a game is played.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "events/curtain_call/screens/curtain_call_mini_game_panel.h"
#include "events/schedule/event_panel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class CurtainCallManager;
class CurtaincallProgressUI;
class RedDotComponent;
class TopCurrencyBoxComponent;

class CurtainCallEventPanel : public EventPanelBase {
public:
    static constexpr int32_t kPriority = 100;
    static constexpr const char* EventBGMFileName = "EventBGM";
    static constexpr float kMusicVolume = 0.7f;
    static constexpr int32_t RankingThresholdPoints = 20000;
    static constexpr float kRankingToastSeconds = 0.1f;
    static constexpr const char* QuestBadgeNode = "Lobby.Event.CurtainCall.Missions";
    static constexpr const char* ShopBadgeNode = "Lobby.Event.CurtainCall.Shop";

    engine::Ref<engine::Button> _shopButton, _questButton, _rankingButton, _tutorialButton;
    engine::Ref<RedDotComponent> _questRedDot, _shopRedDot;
    engine::Ref<engine::UiText> _remainingTimeText;
    engine::Ref<TopCurrencyBoxComponent> _topCurrencyBox;
    engine::Ref<CurtaincallProgressUI> _progressUI;
    engine::Ref<CurtainCallMiniGamePanel> _miniGamePanel;
    FIELDS(_shopButton, _questButton, _rankingButton, _tutorialButton, _questRedDot, _shopRedDot,
           _remainingTimeText, _topCurrencyBox, _progressUI, _miniGamePanel)

    EEventType EventType() const override { return EEventType::CurtainCall; }
    int32_t Priority() const override { return kPriority; }
    engine::Task<> InitializeAsync(EventScheduleRef schedule);
    engine::Task<> ShowAsync() override;
    void Hide() override;

    // The board's mode; Waiting without a board.
    CurtainCallGameMode CurrentMode() const;
    // Held while a mini game runs.
    bool HoldsNavigation() const override;

    // "remaining_time_format_full", "_hours" or "_minutes", by the time left; below zero as zero.
    static std::string FormatCountdown(int64_t remainingSeconds);
    // The time left to the schedule's end by the server's clock; empty without one or past it.
    static std::string RemainingTimeText(const EventScheduleSO* schedule);
    // Whether the unlock moment is still ahead of `nowUnixSeconds`; empty or unreadable never locks.
    static bool IsRankingLocked(const std::string& rankingUnlockAt, int64_t nowUnixSeconds);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void BindButtons();
    void SetupQuestRedDot();
    void SetupShopRedDot();
    void SetupTopCurrencyBox();
    void RefreshTopCurrencyBox();
    void HandleMiniGameModeChanged(CurtainCallGameMode mode);
    void StartCountdown();
    void StopCountdown();
    engine::Task<> RunCountdownAsync(engine::CancelToken token);
    void UpdateRemainingTimeText();
    void OnShopButtonClicked();
    void OnQuestButtonClicked();
    void OnRankingButtonClicked();
    void OnTutorialButtonClicked();
    engine::Task<> TryShowPreviousSeasonRewardPopupAsync();
    static void PlayClick();
    static void OpenScreen(const char* name);

    engine::Ref<CurtainCallManager> _curtainCallManager;
    std::optional<engine::CancelSource> _countdownCts;
};

// How the event works, with a way to the wheels' odds.
class EventCurtainCallTutorialPopup : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _probabilityButton;
    FIELDS(_closeButton, _probabilityButton)

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Init();
    void OnClickCloseButton();
    void OnClickProbabilityButton();
};

}  // namespace cb
