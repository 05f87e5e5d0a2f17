// A live event's pass popup: one row a level with its free and premium rewards, the player's level
// and XP against the next level, the time left, the premium track's purchase and claim-all. Every
// rule is the event's pass (EventPass); each event names its pass, its settings and its time left.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/templates/template_ref.h"
#include "events/kit/event_pass.h"
#include "ui/framework/ui_base.h"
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

class EventPassPopup;
class RedDotComponent;

// What differs between the events' pass popups.
struct EventPassPopupSettings {
    std::string titleKey;  // empty: the title stays as laid out
    // A row's label shows the total XP that reaches it (hidden at 0), not the level's number.
    bool levelLabelShowsXP = false;
    // A level 0 row of no rewards is the track's start, not a row.
    bool skipEmptyLevelZero = false;
    // A free reward not open to claim shows the item's details; else its button waits disabled.
    bool freeButtonShowsDetails = false;
    std::string claimAllNode;  // the claim-all button's badge; empty: none
    // A pass without levels reads "0/0"; else the XP over the first threshold, 0.
    bool emptyPassReadsZeroOverZero = true;
};

// The parts a layout may leave out, for the registration of each event's classes.
#define EVENT_PASS_POPUP_OPTIONAL_PARTS                                                               \
    "_titleText", "_remainingTimeText", "_backgroundCloseButton", "_progressSlider", "_progressText", \
        "_currentLevelText", "_premiumUnlockButtonText", "_scrollRect"
#define EVENT_PASS_ITEM_OPTIONAL_PARTS                                                                     \
    "_topGaugeBackground", "_topGaugeFill", "_bottomGaugeBackground", "_bottomGaugeFill", "_levelBoxLock", \
        "_levelBoxUnLock", "_firstRewardClaimableOverlay", "_firstRewardContainer",                        \
        "_firstRewardRarityBackground", "_firstRewardClaimedOverlay", "_levelNotReachedOverlay"
#define EVENT_PASS_REWARD_OPTIONAL_PARTS \
    "_itemRarityBackground", "_claimableOverlay", "_claimedOverlay", "_lockedOverlay", "_unavailableOverlay"

// One reward cell of a pass level; the level row uses it for the premium track.
class EventPassRewardItemUI : public engine::Component, public ShownReward {
public:
    engine::Ref<engine::UiImage> _rewardIcon, _itemRarityBackground;
    engine::Ref<engine::UiText> _rewardAmountText;
    engine::Ref<engine::Button> _rewardButton;
    engine::Ref<engine::Node> _claimableOverlay, _claimedOverlay, _lockedOverlay, _unavailableOverlay;
    FIELDS(_rewardIcon, _itemRarityBackground, _rewardAmountText, _rewardButton, _claimableOverlay,
           _claimedOverlay, _lockedOverlay, _unavailableOverlay)

    void Setup(EventPassPopup* owner, int32_t level, ECurrencyType rewardType, int32_t rewardValue,
               bool isPremium);
    void UpdateDisplay();
    void RefreshState();
    void OnClickReward();
    int64_t ShownRewardAmount() const override { return _rewardValue; }
    const engine::UiImage* ShownRewardPicture() const override;
    const engine::UiText* ShownRewardAmountText() const override;
    bool CanClaim() const { return _canClaim; }

private:
    void Awake() override;
    void OnDestroy() override;
    EventPass* Pass() const;

    engine::Ref<EventPassPopup> _owner;
    int32_t _level = 0;
    bool _isPremium = false;
    ECurrencyType _rewardType = ECurrencyType::None;
    int32_t _rewardValue = 0;
    bool _canClaim = false;
};

class EventPassItemUI : public engine::Component {
public:
    engine::Ref<engine::UiText> _levelText;
    engine::Ref<engine::Node> _topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill;
    engine::Ref<engine::Node> _levelBoxLock, _levelBoxUnLock;
    engine::Ref<engine::Node> _firstRewardClaimableOverlay, _firstRewardContainer;
    engine::Ref<engine::UiImage> _firstRewardIcon, _firstRewardRarityBackground;
    engine::Ref<engine::UiText> _firstRewardAmountText;
    engine::Ref<engine::Button> _firstRewardButton;
    engine::Ref<engine::Node> _firstRewardClaimedOverlay, _secondRewardContainer;
    engine::TemplateRef _premiumRewardTemplate;
    engine::Ref<engine::Node> _levelNotReachedOverlay;
    FIELDS(_levelText, _topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill,
           _levelBoxLock, _levelBoxUnLock, _firstRewardClaimableOverlay, _firstRewardContainer,
           _firstRewardIcon, _firstRewardRarityBackground, _firstRewardAmountText, _firstRewardButton,
           _firstRewardClaimedOverlay, _secondRewardContainer, _premiumRewardTemplate,
           _levelNotReachedOverlay)

    void Setup(EventPassPopup* owner, const EventPassRow& data);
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
    EventPass* Pass() const;

    engine::Ref<EventPassPopup> _owner;
    EventPassRow _data;
    bool _hasData = false;
    engine::Ref<EventPassRewardItemUI> _premiumRewardItem;
};

class EventPassPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _titleText, _remainingTimeText;
    engine::Ref<engine::Button> _closeButton, _backgroundCloseButton;
    engine::Ref<engine::Slider> _progressSlider;
    engine::Ref<engine::UiText> _progressText, _currentLevelText;
    engine::Ref<engine::Button> _premiumUnlockButton;
    engine::Ref<engine::UiText> _premiumUnlockButtonText;
    engine::Ref<engine::Button> _claimAllButton;
    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::ScrollView> _scrollRect;
    engine::TemplateRef _itemTemplate;
    FIELDS(_titleText, _remainingTimeText, _closeButton, _backgroundCloseButton, _progressSlider,
           _progressText, _currentLevelText, _premiumUnlockButton, _premiumUnlockButtonText, _claimAllButton,
           _contentRoot, _scrollRect, _itemTemplate)

    // The event's pass, or none while its manager or service is missing.
    virtual EventPass* Pass() const = 0;
    virtual const EventPassPopupSettings& Settings() const = 0;
    const std::vector<engine::Ref<EventPassItemUI>>& Items() const { return _items; }
    int32_t GetBestScrollTargetLevel() const;
    // Shows what a claim granted (the pass granted it already).
    static void ShowObtained(const EventPass::Rewards& rewards);

protected:
    void OnCreate() override;
    // Finds the event's manager; whether it is there and initialised.
    virtual bool FindOwner() = 0;
    // The time left in the event, or empty while it does not run.
    virtual std::string RemainingTimeText() const = 0;

private:
    void OnDestroy() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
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

    std::vector<engine::Ref<EventPassItemUI>> _items;
    engine::Ref<RedDotComponent> _claimAllButtonRedDot;
    engine::CancelSource _countdownCts;
    std::string _baseTitleText;
};

}  // namespace cb
