// The punch king's lobby: the boss of the day with its race and immunities, the day's challenges,
// the day's and the week's best, the season rank and the time to the weekly reset. It starts a run,
// sweeps the week's best, buys extra challenges and opens the ranking, shop, rules and stage info.
// Every rule is the manager's. Start, sweep and purchase presses are ignored while one awaits, so a
// double tap cannot take two challenges.
#pragma once
#include <cstdint>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/values/time_span.h"
#include "server/server_response.h"
#include "server/services/punch_king_records.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class BossPreviewRenderer;
class PunchKingDungeonManager;
class RedDotComponent;
struct TimeEventData;
struct CurrencyChangedEventData;

class PunchKingLobbyUI : public UIBase {
public:
    engine::Ref<engine::Button> _closeButton, _gameStartButton, _sweepButton, _rankingButton, _shopButton,
        _ruleButton, _stageInfoButton, _purchaseChallengeButton, _purchaseConfirmButton,
        _purchaseCancelButton, _purchasePanelCloseButton, _gemPopupButton;
    engine::Ref<engine::UiImage> _bossImage;  // the portrait, where the layout has no preview
    engine::Ref<BossPreviewRenderer> _bossPreviewRenderer;
    engine::Ref<engine::UiText> _bossNameText, _bossTypeText, _challengeCountText, _weeklyResetCountdownText,
        _todayBestDamageText, _weeklyBestDamageText, _currentRankingText, _titleText, _purchaseTitleText,
        _purchaseDescriptionText, _currentGemText, _afterPurchaseGemText, _remainingPurchaseText;
    // _lobbyContent: the lobby's own figures, set aside while the purchase panel stands over them.
    engine::Ref<engine::Node> _immunityIconContainer, _purchaseChallengePanel, _lobbyContent;
    FIELDS(_closeButton, _gameStartButton, _sweepButton, _rankingButton, _shopButton, _ruleButton,
           _stageInfoButton, _purchaseChallengeButton, _purchaseConfirmButton, _purchaseCancelButton,
           _purchasePanelCloseButton, _gemPopupButton, _bossImage, _bossPreviewRenderer, _bossNameText,
           _bossTypeText, _challengeCountText, _weeklyResetCountdownText, _todayBestDamageText,
           _weeklyBestDamageText, _currentRankingText, _titleText, _purchaseTitleText,
           _purchaseDescriptionText, _currentGemText, _afterPurchaseGemText, _remainingPurchaseText,
           _immunityIconContainer, _purchaseChallengePanel, _lobbyContent)

    std::optional<std::type_index> ParentUIType() const override;
    std::optional<EBottomTabType> OwningBottomTab() const override;
    void UpdateUI();
    // The weekly countdown's text for the time left.
    static std::string CountdownText(engine::TimeSpan left);

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void Start() override;
    void OnDestroy() override;

    engine::Task<> InitializeAsync();
    void ProcessEnterReply(const ServerReply<PunchKingEnterResponse>& reply);
    engine::Task<> RefreshWeeklyBestAsync();
    engine::Task<> WeeklyCountdownAsync(engine::CancelToken token);
    void UpdateBossInfo();
    void UpdateGemCost();
    void Subscribe(bool on);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnDailyReset(const TimeEventData& data);
    void OnPreviousSeasonRewardClaimed() { UpdateUI(); }

    void OnCloseButtonClicked();
    void OnGameStartButtonClicked();
    engine::Task<> StartRunAsync();
    void OnSweepButtonClicked();
    engine::Task<> SweepAsync();
    void OnRankingButtonClicked();
    void OnShopButtonClicked();
    void OnRuleButtonClicked();
    void OnStageInfoButtonClicked();
    void OnPurchaseChallengeButtonClicked();
    void ShowPurchaseChallengePanel();
    void OnPurchaseChallengeConfirmed();
    engine::Task<> PurchaseChallengeAsync();
    void HidePurchaseChallengePanel();
    void ShowGemShopPopup();

    engine::Ref<PunchKingDungeonManager> _punchKingManager;
    bool _isInitialized = false;
    bool _isBusy = false;
    bool _subscribed = false;
    engine::CancelSource _weeklyCountdownCts;
    std::vector<engine::Ref<engine::Node>> _createdImmunityIcons;
    ServerReply<PunchKingEnterResponse> _enterResponse;
    int32_t _currentRank = -1;
};

}  // namespace cb
