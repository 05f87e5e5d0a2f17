// The pass tab of the CurtainCall shop: one row a pass level with its free reward and the rewards
// of the gem and store tracks, the player's level and XP, the time left in the event, the two
// tracks' unlocks with their store prices and a claim of everything due. The pass service holds
// every figure and performs every claim; the rows live only while the tab shows.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "events/curtain_call/curtain_call_pass_service.h"
#include "events/schedule/event_schedule_rows.h"
#include "ui/widgets/shown_reward.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

// One reward of a bought track in a level row.
class CurtaincallPassRewardItemUI : public engine::Component, public ShownReward {
public:
    engine::Ref<engine::UiImage> _rewardIcon, _itemRarityBackground;
    engine::Ref<engine::UiText> _rewardAmountText;
    engine::Ref<engine::Button> _rewardButton;
    engine::Ref<engine::Node> _claimableOverlay, _claimedOverlay, _lockedOverlay, _unavailableOverlay;
    FIELDS(_rewardIcon, _itemRarityBackground, _rewardAmountText, _rewardButton, _claimableOverlay,
           _claimedOverlay, _lockedOverlay, _unavailableOverlay)

    void Setup(CurtainCallPassService* passService, int32_t level, ECurrencyType rewardType,
               int32_t rewardValue, ECurtainCallPassTrack track);
    void RefreshState();
    void OnClickReward();
    int64_t ShownRewardAmount() const override { return _rewardValue; }
    const engine::UiImage* ShownRewardPicture() const override;
    const engine::UiText* ShownRewardAmountText() const override;

private:
    void Awake() override;
    void OnDestroy() override;
    void UpdateDisplay();

    engine::Ref<CurtainCallPassService> _passService;
    int32_t _level = 0;
    ECurtainCallPassTrack _track = ECurtainCallPassTrack::Free;
    ECurrencyType _rewardType = ECurrencyType::None;
    int32_t _rewardValue = 0;
    bool _canClaim = false;
};

// One pass level: the gauge joining it to its neighbours, the free reward and the two bought ones.
class CurtaincallPassItemUI : public engine::Component {
public:
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::Node> _topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill;
    engine::Ref<engine::Node> _levelBoxLock, _levelBoxUnLock;
    engine::Ref<engine::Node> _firstRewardContainer;
    engine::Ref<engine::UiImage> _firstRewardIcon, _firstRewardRarityBackground;
    engine::Ref<engine::UiText> _firstRewardAmountText;
    engine::Ref<engine::Button> _firstRewardButton;
    engine::Ref<engine::Node> _firstRewardClaimableOverlay, _firstRewardClaimedOverlay;
    engine::Ref<engine::Node> _secondRewardContainer, _thirdRewardContainer;
    engine::TemplateRef _rewardCellTemplate;
    engine::Ref<engine::Node> _levelNotReachedOverlay;
    FIELDS(_levelText, _topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill,
           _levelBoxLock, _levelBoxUnLock, _firstRewardContainer, _firstRewardIcon,
           _firstRewardRarityBackground, _firstRewardAmountText, _firstRewardButton,
           _firstRewardClaimableOverlay, _firstRewardClaimedOverlay, _secondRewardContainer,
           _thirdRewardContainer, _rewardCellTemplate, _levelNotReachedOverlay)

    void Setup(CurtainCallPassService* passService, const CurtainCallPassDataSO& data);
    void RefreshState();
    int32_t Level() const { return _data ? _data->level : 0; }
    void OnClickFreeClaim();

private:
    void Awake() override;
    void OnDestroy() override;
    // The cell of a bought track, made once a row; none when the layout has no place for it.
    engine::Ref<CurtaincallPassRewardItemUI> SetupTrackReward(const engine::Ref<engine::Node>& container,
                                                              ECurrencyType type, int32_t value,
                                                              ECurtainCallPassTrack track);
    void TryClaim(ECurtainCallPassTrack track);

    engine::Ref<CurtainCallPassService> _passService;
    std::optional<CurtainCallPassDataSO> _data;
    engine::Ref<CurtaincallPassRewardItemUI> _premiumRewardItem, _iapRewardItem;
};

class CurtaincallPassPanel : public engine::Component {
public:
    engine::Ref<engine::UiText> _remainingTimeText;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::UiText> _progressText, _currentLevelText;
    engine::Ref<engine::Button> _unlockGemTrackButton;
    engine::Ref<engine::UiText> _unlockGemTrackButtonText;
    engine::Ref<engine::Button> _unlockIapTrackButton;
    engine::Ref<engine::UiText> _unlockIapTrackButtonText;
    engine::Ref<engine::Button> _collectAllButton;
    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::TemplateRef _itemTemplate;
    FIELDS(_remainingTimeText, _progressSlider, _progressText, _currentLevelText, _unlockGemTrackButton,
           _unlockGemTrackButtonText, _unlockIapTrackButton, _unlockIapTrackButtonText, _collectAllButton,
           _contentRoot, _scrollRect, _itemTemplate)

    // Shown: the rows are built anew. The shop calls it at every change of tab.
    void SetActive(bool isActive);
    void RefreshUI();
    void OnClickUnlockGemTrack();
    void OnClickUnlockIapTrack();
    void OnClickCollectAll();
    void HandlePassXPChanged(int32_t newXP, int32_t newLevel);
    void HandlePassLevelUp(int32_t newLevel);
    void HandlePassRewardClaimed(int32_t level, bool isPremium);

    // The first level with a reward to claim, else the player's level (at least 1); 0 without rows.
    int32_t GetBestScrollTargetLevel() const;
    // "remaining_time_format_full", "_hours" or "_minutes", by the time left; below zero as zero.
    static std::string FormatCountdown(int64_t remainingSeconds);
    const std::vector<engine::Ref<CurtaincallPassItemUI>>& Items() const { return _items; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool FindPassService();
    void UpdateSchedule();
    void StartCountdown();
    void StopCountdown();
    engine::Task<> RunCountdownAsync(engine::CancelToken token);
    void UpdateRemainingTimeText();
    void BuildList();
    void ClearList();
    void RefreshProgress();
    void RefreshItems();
    void RefreshUnlockButtons();
    static std::string GetTrackPriceText(const std::string& productId);
    void UnlockTrack(const char* productId, bool (CurtainCallPassService::*unlock)(bool));
    engine::Task<> ScrollToBestItemAsync();
    void Subscribe();
    void Unsubscribe();

    std::vector<engine::Ref<CurtaincallPassItemUI>> _items;
    engine::Ref<CurtainCallPassService> _passService;
    EventScheduleRef _schedule;
    std::optional<engine::CancelSource> _countdownCts;
};

}  // namespace cb
