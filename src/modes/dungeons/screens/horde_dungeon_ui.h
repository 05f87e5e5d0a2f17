// The horde dungeon's lobby: one of the five themes at a time (today's first), the stage chosen
// in it with its reward track, today's best score, the challenges left, when a locked theme opens
// and when the week turns, and the player's tier. It starts stages, claims their rewards and buys
// challenges; opening it enters the season through the server, settles the ended season and
// shows the day's buffs once a day. Every rule is the manager's.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "modes/dungeons/horde_dungeon_manager.h"
#include "server/server_response.h"
#include "server/services/horde_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
// Forward declarations are enough here because the members hold these types through engine::Ref. A
// source file that calls into one of them must include that type's own header.
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class HordeRewardItemComponent;
class HordeTierImage;
class RedDotComponent;
struct CurrencyChangedEventData;

class HordeDungeonUI : public UIBase {
public:
    // Both constants are views of string literals, which live as long as the program, so they can
    // be kept without copying the text.
    static constexpr std::string_view SHUT_DOWN = "maintenance_message";
    static constexpr std::string_view ON_MAINTANCE = "ranking_aggregating";
    // Taken with the pause below, ten lookups span about one second: 10 x 100 ms.
    static constexpr int kManagerLookups = 10;
    static constexpr int kManagerLookupPauseMs = 100;
    static constexpr int kCountdownTickMs = 1000;
    static constexpr int kBuffPopupPauseMs = 100;

    engine::Ref<engine::Button> _closeButton, _gameStartButton, _rankingButton, _stageInfoButton,
        _hordeBattlePassButton, _rulePanelButton, _purchaseChallengeButton, _buffPopupButton,
        _purchaseConfirmButton, _purchaseCancelButton, _purchasePanelCloseButton, _gemPopupButton,
        _leftThemeButton, _rightThemeButton, _goToTodayThemeButton;
    engine::Ref<engine::UiText> _titleText, _gameStartButtonText, _currentStageText, _todaysScoreText,
        _challengeCountText, _openTimeText, _weeklyResetCountdownText, _myTierTxt, _purchaseTitleText,
        _purchaseDescriptionText, _currentGemText;
    engine::Ref<engine::Node> _theme1Object, _theme2Object, _theme3Object, _theme4Object, _theme5Object,
        _todayThemePanel, _notTodayThemePanel, _purchaseChallengePanel, _myTierGO, _rewardContainer;
    engine::Ref<RedDotComponent> _gameStartRedDot;
    engine::Ref<HordeTierImage> _myTier;
    // A list, unlike the five separately named theme nodes, so the class itself does not fix how
    // many reward cells there are.
    std::vector<engine::Ref<HordeRewardItemComponent>> _rewardItems;
    // The references declared above are named a second time here, so adding, renaming or removing
    // one means changing both places.
    FIELDS(_closeButton, _gameStartButton, _rankingButton, _stageInfoButton, _hordeBattlePassButton,
           _rulePanelButton, _purchaseChallengeButton, _buffPopupButton, _purchaseConfirmButton,
           _purchaseCancelButton, _purchasePanelCloseButton, _gemPopupButton, _leftThemeButton,
           _rightThemeButton, _goToTodayThemeButton, _titleText, _gameStartButtonText, _currentStageText,
           _todaysScoreText, _challengeCountText, _openTimeText, _weeklyResetCountdownText, _myTierTxt,
           _purchaseTitleText, _purchaseDescriptionText, _currentGemText, _theme1Object, _theme2Object,
           _theme3Object, _theme4Object, _theme5Object, _todayThemePanel, _notTodayThemePanel,
           _purchaseChallengePanel, _myTierGO, _rewardContainer, _gameStartRedDot, _myTier, _rewardItems)

    std::optional<EBottomTabType> OwningBottomTab() const override;
    // The optional leaves room for the answer that there is no parent screen.
    std::optional<std::type_index> ParentUIType() const override;
    void UpdateMyTier(ETierType tier);
    // Reads 4001, the member's initial value, until another stage id has been stored.
    int32_t CurrentStageID() const { return _currentStageID; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Start() override;
    void OnDestroy() override;

    engine::Task<> InitializeUIAsync();
    void WireControls();
    void SetupThemes();
    void ViewTheme(int index);
    void SetupRewards();
    void UpdateUI();
    void UpdateThemeTexts(const HordeThemeInfo& theme);
    void UpdateStartLabel(const HordeThemeInfo& theme);
    // The result is a pointer and so can be null. If it points into _allThemeInfos, changing that
    // vector may leave it dangling, so it should be fetched again rather than kept.
    const HordeThemeInfo* ViewedTheme() const;
    void StopListening();
    void CloseAll();

    void OnClose();
    void OnStart();
    engine::Task<> StartHordeDungeonAsync();
    void OnRanking();
    void OnStageInfo();
    void OnLeftTheme();
    void OnRightTheme();
    void OnTodayTheme();
    void OnHordePass();
    void OnRules();
    void ShowPurchaseChallengePopup();
    void HidePurchasePanel();
    void OnBuffPopup();
    void OnPurchaseChallengeConfirmed();
    void OnGemPopup();
    void ClaimAll();
    void OnRewardClaimCompleted();
    void UpdateGemCost();
    void HandleCurrencyChanged(const CurrencyChangedEventData& data);

    engine::Task<bool> CheckAndProcessEnterStageAsync();
    void UpdateDailyBuffsFromResponse(const HordeEnterResponse& reply);
    // The reward popup's ShowRankRewardPopup has a flag of the same name. There, false reads the
    // tier and grade from prevSeasonSettlement, while true reads prevMyRank, prevMyScoreData and
    // prevTotalRanking.
    bool ShowHordeRankRewardPopup(const HordeEnterResponse& reply, bool legacy);
    engine::Task<> CheckAndShowBuffPopupAsync();
    void ShowBuffPopup();
    void StartWeeklyCountdown();
    // The token is taken by value because a coroutine keeps its own copy of a value parameter. A
    // reference could outlive the caller's token once the task has been suspended.
    engine::Task<> WeeklyCountdownAsync(engine::CancelToken token);
    void ShowWeeklyCountdown();

    int32_t _currentStageID = 4001;
    engine::Ref<HordeDungeonManager> _hordeDungeonManager;
    // A raw pointer to const data: it owns nothing, the screen cannot change the row through it,
    // and it is null until a row is chosen.
    const HordeRewardDataSO* _currentRewardData = nullptr;
    std::vector<HordeThemeInfo> _allThemeInfos;
    // A position in a list that starts out empty, so the initial 0 is not yet a valid index. It
    // has to be checked against the size of _allThemeInfos before use.
    int _currentViewingThemeIndex = 0;
    bool _isInitialized = false;
    bool _listening = false;
    // The optional separates having no countdown source at all from having one that can be
    // cancelled.
    std::optional<engine::CancelSource> _weeklyCountdownCts;
    bool rankingProcessed = false;
    // Empty until a server reply is stored. The reward popup copies the reply it is given, so it
    // does not rely on this one staying unchanged.
    std::optional<HordeEnterResponse> _enterResponse;
};

}  // namespace cb
