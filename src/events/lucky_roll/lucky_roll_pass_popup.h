// The LuckyRoll pass: one row a level with its free and premium rewards, the player's level and XP,
// the time left, the premium track's purchase and claim-all. Every rule is the pass service's.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "events/kit/event_pass.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class ScrollView;
class Slider;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class LuckyRollManager;
class LuckyRollPassService;
class RedDotComponent;

// One reward cell of a pass level; the level row uses it for the premium track.
class LuckyRollPassRewardItemUI : public engine::Component {
public:
    engine::Ref<engine::UiImage> _rewardIcon, _itemRarityBackground;
    engine::Ref<engine::UiText> _rewardAmountText;
    engine::Ref<engine::Button> _rewardButton;
    engine::Ref<engine::Node> _claimableOverlay, _claimedOverlay, _lockedOverlay, _unavailableOverlay;
    FIELDS(_rewardIcon, _itemRarityBackground, _rewardAmountText, _rewardButton, _claimableOverlay,
           _claimedOverlay, _lockedOverlay, _unavailableOverlay)

    void Setup(LuckyRollManager* manager, int32_t level, ECurrencyType rewardType, int32_t rewardValue,
               bool isPremium);
    void UpdateDisplay();
    void RefreshState();
    void OnClickReward();
    bool CanClaim() const { return _canClaim; }

private:
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<LuckyRollManager> _manager;
    int32_t _level = 0;
    bool _isPremium = false;
    ECurrencyType _rewardType = ECurrencyType::None;
    int32_t _rewardValue = 0;
    bool _canClaim = false;
};

class LuckyRollPassItemUI : public engine::Component {
public:
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::Node> _topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill;
    engine::Ref<engine::Node> _firstRewardClaimableOverlay, _firstRewardContainer;
    engine::Ref<engine::UiImage> _firstRewardIcon, _firstRewardRarityBackground;
    engine::Ref<engine::UiText> _firstRewardAmountText;
    engine::Ref<engine::Button> _firstRewardButton;
    engine::Ref<engine::Node> _firstRewardClaimedOverlay, _secondRewardContainer;
    engine::TemplateRef _premiumRewardTemplate;
    engine::Ref<engine::Node> _levelNotReachedOverlay;
    FIELDS(_levelText, _topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill,
           _firstRewardClaimableOverlay, _firstRewardContainer, _firstRewardIcon,
           _firstRewardRarityBackground, _firstRewardAmountText, _firstRewardButton,
           _firstRewardClaimedOverlay, _secondRewardContainer, _premiumRewardTemplate,
           _levelNotReachedOverlay)

    void Setup(LuckyRollManager* manager, const EventPassRow& data);
    void RefreshState();
    int32_t Level() const { return _hasData ? _data.level : 0; }

private:
    void Awake() override;
    void OnDestroy() override;
    void SetupFreeReward();
    void SetupPremiumReward();
    void UpdateGaugeState(int32_t playerLevel, int32_t maxLevel);
    void OnClickFreeClaim();
    void TryClaim(bool isPremium);
    LuckyRollPassService* Pass() const;

    engine::Ref<LuckyRollManager> _manager;
    EventPassRow _data;
    bool _hasData = false;
    engine::Ref<LuckyRollPassRewardItemUI> _premiumRewardItem;
};

class LuckyRollPassPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _remainingTimeText;
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::UiText> _progressText, _currentLevelText;
    engine::Ref<engine::Button> _premiumUnlockButton;
    engine::Ref<engine::UiText> _premiumUnlockButtonText;
    engine::Ref<engine::Button> _claimAllButton;
    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::TemplateRef _itemTemplate;
    FIELDS(_remainingTimeText, _closeButton, _backgroundCloseButton, _progressSlider, _progressText,
           _currentLevelText, _premiumUnlockButton, _premiumUnlockButtonText, _claimAllButton, _contentRoot,
           _scrollRect, _itemTemplate)

    const std::vector<engine::Ref<LuckyRollPassItemUI>>& Items() const { return _items; }
    int32_t GetBestScrollTargetLevel() const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    LuckyRollPassService* Pass() const;
    void OnClickClose();
    void OnClickUnlockPremium();
    void OnClickClaimAll();
    void BuildList();
    void ClearList();
    void RefreshItems();
    void RefreshProgress();
    void RefreshPremiumButton();
    std::string GetPremiumPriceText() const;
    void SetupClaimAllButtonRedDot();
    void UpdateClaimAllButtonRedDot();
    void Subscribe();
    void Unsubscribe();
    void HandleXPChanged(int32_t, int32_t);
    void HandleLevelUp(int32_t);
    void HandleRewardClaim(int32_t, bool);
    void StartRemainingTimeCountdown();
    void StopRemainingTimeCountdown();
    engine::Task<> RunRemainingTimeCountdownAsync(engine::CancelToken token);
    void UpdateRemainingTimeText();
    engine::Task<> ScrollToBestItemAsync();

    std::vector<engine::Ref<LuckyRollPassItemUI>> _items;
    engine::Ref<LuckyRollManager> _manager;
    engine::Ref<RedDotComponent> _claimAllButtonRedDot;
    engine::CancelSource _countdownCts;
};

class LuckyRoll2PassPopup : public LuckyRollPassPopup {};

}  // namespace cb
