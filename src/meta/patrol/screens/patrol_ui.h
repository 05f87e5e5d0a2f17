// The patrol popup: how long the patrol has run and its cap, the player's stamina, the highest
// cleared stages, the hourly gold and kit rates, what has piled up, and the day's fast patrols.
// Its buttons claim, start a fast patrol (paid, by advert, or ten at once with unlimited patrols)
// and open the membership screen. Every rule lives in PatrolManager.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class CurrencyManager;
class MembershipManager;
class PatrolManager;
class PlayerDataManager;
class RewardedAdManager;
class ServerTimeManager;
class TimeManager;
class TopCurrencyBoxComponent;
class ItemDisplayComponent;

class PatrolUI : public UIBase {
public:
    static constexpr int32_t kNothingToClaimToast = 4;
    static constexpr int32_t kNoFastPatrolToast = 5;
    static constexpr int32_t kBulkRuns = 10;
    // Ten at once needs the ten runs' stamina and this much to spare.
    static constexpr int32_t kBulkStaminaReserve = 20;
    // Counts at or above this are shown as unlimited.
    static constexpr int32_t kUnlimitedShownFrom = 2147482647;
    static constexpr std::string_view kAdPage = "reward_quickpatrol";
    static constexpr std::string_view kTable = "LocalizationTables";

    engine::Ref<engine::UiText> _titleText, _normalTitleText, _eliteTitleText, _descriptionText;
    engine::Ref<engine::UiText> _patrolTimeLabel, _maxTimeText, _accumulatedTimeText;
    engine::Ref<engine::UiText> _staminaText;
    engine::Ref<TopCurrencyBoxComponent> _currencyBox;
    engine::Ref<engine::UiText> _normalStageText, _eliteStageText;
    engine::Ref<engine::UiText> _hourlyGoldText, _hourlyKitText;
    engine::Ref<engine::Node> _rewardParent;
    std::string _rewardCellPrefab;  // a template carrying ItemDisplayComponent
    engine::Ref<engine::UiText> _noRewardsText;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::UiText> _claimButtonText;
    engine::Ref<engine::Button> _fastPatrolButton;
    engine::Ref<engine::UiText> _fastPatrolButtonText, _fastPatrolCostText;
    engine::Ref<engine::Node> _fastPatrolImage;
    engine::Ref<engine::UiText> _fastPatrolCountText;
    engine::Ref<engine::Node> _membershipBanner;
    engine::Ref<engine::Button> _membershipButton, _patrolPlusButton;
    engine::Ref<engine::Button> _closeButton, _backgroundButton;
    FIELDS(_titleText, _normalTitleText, _eliteTitleText, _descriptionText, _patrolTimeLabel, _maxTimeText,
           _accumulatedTimeText, _staminaText, _currencyBox, _normalStageText, _eliteStageText,
           _hourlyGoldText, _hourlyKitText, _rewardParent, _rewardCellPrefab, _noRewardsText, _claimButton,
           _claimButtonText, _fastPatrolButton, _fastPatrolButtonText, _fastPatrolCostText, _fastPatrolImage,
           _fastPatrolCountText, _membershipBanner, _membershipButton, _patrolPlusButton, _closeButton,
           _backgroundButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void OnClaimButtonClicked();
    void OnFastPatrolButtonClicked();
    void OpenMembershipUI();
    void ClosePopup();
    // The tutorial's pointer at the claim button.
    engine::RectTransform* GetReceiveButtonTransform() const;

    void RefreshUI();
    static std::string FormatAccumulatedTime(int64_t totalSeconds);

protected:
    void OnCreate() override;

private:
    void OnDestroy() override;
    void Subscribe();
    void Unsubscribe();
    void OnSecondTick();
    void OnPatrolRewardAvailable() { RefreshUI(); }
    void OnMembershipChanged();
    void OnSupplyStaminaClaimed();

    void UpdateBasicInfo();
    void UpdateAccumulatedTime();
    void UpdateRewards();
    void UpdateHourlyRates();
    void UpdateFastPatrolInfo();
    void UpdateButtons();
    void UpdateFixedTexts();
    void UpdateMembershipLinks();
    void ClearRewardCells();
    bool IsUnlimited() const;
    bool IsBulkMode() const;
    bool HasClaimableRewards();

    engine::Task<> RunFastPatrolAsync(bool useAd, bool bulk);
    void OnAdvertCompleted();
    static void SetTextColor(engine::Ref<engine::UiText>& text, bool active);

    engine::Ref<PatrolManager> _patrolManager;
    engine::Ref<CurrencyManager> _currencyManager;
    engine::Ref<PlayerDataManager> _playerDataManager;
    engine::Ref<RewardedAdManager> _rewardedAdManager;
    engine::Ref<TimeManager> _timeManager;
    engine::Ref<MembershipManager> _membershipManager;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    bool _hasUnlimitedPatrol = false;
    bool _isExecutingFastPatrol = false;
    bool _subscribed = false;
    std::vector<engine::Ref<engine::Node>> _rewardCells;
};

}  // namespace cb
