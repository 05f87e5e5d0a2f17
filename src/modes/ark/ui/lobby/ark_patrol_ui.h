// The Ark patrol: the idle time (at most 8 hours) with what it has collected and the hourly rates,
// the claim, and the fast patrols with their charges and the time to the next one. A fast patrol
// follows a rewarded advert unless the player has advert removal.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"
#include "engine/values/time_span.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
// Forward declarations are enough here because the header names these types only inside Ref and as
// raw pointers; a source file that calls into them includes their full headers.
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ArkManager;
class InputDismissTooltip;
class ItemDisplayComponent;

class ArkPatrolUI : public UIBase {
public:
    // Public and constexpr, so other code can use the same limit at compile time instead of
    // repeating the number.
    static constexpr int32_t kMaxPatrolHours = 8;
    static constexpr int32_t kMaxFastPatrolCharges = 4;

    engine::Ref<engine::Button> _backgroundButton, _closeButton;
    engine::Ref<engine::UiText> _accumulatedTimeText;
    engine::Ref<engine::Node> _normalRewardsParent;
    // A template name and not a Ref, unlike its neighbours: it has a default and is resolved when
    // used.
    std::string _rewardItemTemplate = "ItemCell";
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::UiText> _claimButtonText;
    engine::Ref<engine::UiText> _hourlyRewardType1Text, _hourlyRewardType2Text;
    engine::Ref<engine::UiText> _fastPatrolChargesText;
    engine::Ref<engine::Button> _nextChargeTooltipButton;
    engine::Ref<InputDismissTooltip> _chargeTooltip;
    engine::Ref<engine::Button> _fastPatrolButton;
    engine::Ref<engine::UiText> _fastPatrolButtonText;
    engine::Ref<engine::Node> _lockPanel;
    engine::Ref<engine::UiText> _clearStageText;
    engine::Ref<engine::Node> _noRewardPanel, _noRewardOverlay;
    engine::Ref<engine::UiText> _maxPatrolTimeDesc;
    engine::Ref<engine::Node> _vipBanner;
    engine::Ref<engine::Button> _vipBannerButton;
    // Lists every widget reference above and the template name, but none of the private state at
    // the end of the class. A widget added above has to be added here too if it is to be treated
    // like the others.
    FIELDS(_backgroundButton, _closeButton, _accumulatedTimeText, _normalRewardsParent, _rewardItemTemplate,
           _claimButton, _claimButtonText, _hourlyRewardType1Text, _hourlyRewardType2Text,
           _fastPatrolChargesText, _nextChargeTooltipButton, _chargeTooltip, _fastPatrolButton,
           _fastPatrolButtonText, _lockPanel, _clearStageText, _noRewardPanel, _noRewardOverlay,
           _maxPatrolTimeDesc, _vipBanner, _vipBannerButton)

    static std::string FormatTimeSpan(engine::TimeSpan span);
    // Returns the text instead of showing it and changes nothing in the screen, so the message can
    // be read without a tooltip being open.
    std::string BuildChargeTooltipMessage() const;
    bool IsExecutingFastPatrol() const { return _isExecutingFastPatrol; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnDestroy() override;
    void Update() override;
    void SetupButtons();
    void SubscribeToEvents();
    void UnsubscribeFromEvents();
    void RefreshUI();
    void UpdateTimerDisplay();
    void UpdateFastPatrolCharges();
    void UpdateMembershipStatus();
    void OnMembershipStatusChanged();
    void UpdateButtonStates();
    void UpdateNormalRewards();
    void UpdateHourlyRewardRates();
    // The parent is a plain pointer that this call does not own. The amount is 32 bits wide, so a
    // caller with a larger count has to bring it below 2,147,483,648 first.
    void CreateRewardItem(engine::Node* parent, ECurrencyType currency, int32_t amount);
    void CleanupNormalRewardItems();
    void ShowChargeTooltip();
    void RefreshChargeTooltipIfNeeded();
    void OnClickClaimNormalPatrol();
    // Returns a Task, so the work can outlast the tap that began it; other methods may run between
    // its steps, and state read before an await may have changed after it.
    engine::Task<> OnClickExecuteFastPatrol();
    // The bool arrives only once the Task is awaited, so the caller cannot decide anything from
    // the call alone.
    engine::Task<bool> ShowRewardedAdAsync();
    void OpenMembershipUI();
    void OnClickClose();
    bool HasAdRemoval() const;
    int32_t ClearedStage() const;

    engine::Ref<ArkManager> _arkManager;
    std::vector<engine::Ref<ItemDisplayComponent>> _normalRewardItems;
    // Other code can only read this, through IsExecutingFastPatrol; writing it stays with this
    // class.
    bool _isExecutingFastPatrol = false;
    bool _subscribed = false;
};

}  // namespace cb
