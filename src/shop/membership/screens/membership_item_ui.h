// One membership card: a tier's time-limited product and, optionally, its permanent one. The daily
// reward cells, the days left, the speed note, the purchase buttons with store prices and
// discounts, and the claim button with its countdown and badge. The view only shows; its
// presenter reads the membership and store services and decides.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/values/date_time.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class IAPManager;
class ClaimedOverlay;
class ItemDisplayComponent;
class MembershipItemUI;
class MembershipManager;
class RedDotComponent;
class ServerTimeManager;
struct MembershipDataSO;

// Makes the card's decisions but isn't a component: ticks, events and clicks reach it only through
// the view that owns it.
class MembershipItemPresenter {
public:
    explicit MembershipItemPresenter(MembershipItemUI& view) : _view(&view) {}

    // Comes before the other calls, as it sets the rows and services they read. The permanent row
    // may be null for a card that sells only the time-limited product.
    void Initialize(const MembershipDataSO* timeLimited, const MembershipDataSO* permanent);
    void UpdateUI();
    void UpdateButtonStates();
    void UpdateRemainingDaysDisplay();
    void UpdateRewardClaimedStates();
    void UpdatePlaySpeedText();
    // Shows either a pressable claim button or a disabled one with a countdown, for a membership
    // the caller knows is running.
    void UpdateClaimRewardButton(const std::string& activeProductId);
    void UpdatePermanentPurchaseButton();
    std::string GetPriceText(const std::string& productId) const;
    bool HasArkTimeLimitedDiscount() const;
    void OnPurchaseClicked();
    void OnPermanentPurchaseClicked();
    void OnClaimRewardClicked();
    // Only stores the target. The text follows with the next UpdateCountdownDisplay.
    void BeginCountdown(engine::DateTime target) { _countdownTarget = target; }
    // Leaves the label as it is, so the caller sets a new text where one is needed.
    void StopCountdown() { _countdownTarget = engine::DateTime::MinValue(); }
    void UpdateCountdownDisplay();
    static std::string FormatCountdownTime(engine::TimeSpan left);
    // Accepts a localization key or a finished message. Static, because a purchase can fail after
    // its card is gone.
    static void ShowPurchaseFailureMessage(const std::string& localizationKey);
    static void UnregisterRedDot(RedDotComponent* component);
    int32_t MembershipIndex() const;
    // The product whose reward the claim button pays: the permanent one once it runs.
    std::string ServedProductId() const;

private:
    // False both when there is no store service and when it hasn't initialized. The purchase
    // button then stays visible but can't be pressed.
    bool StoreReady() const;
    // True also proves that the service and the permanent row exist, and callers dereference
    // _permanent on the strength of that. TimeLimitedCurrent gives the same promise for
    // _timeLimited.
    bool PermanentCurrent() const;
    bool TimeLimitedCurrent() const;

    // Points back to the owner without owning it.
    MembershipItemUI* _view;
    const MembershipDataSO* _timeLimited = nullptr;
    const MembershipDataSO* _permanent = nullptr;
    engine::Ref<MembershipManager> _membership;
    engine::Ref<IAPManager> _store;
    engine::Ref<ServerTimeManager> _clock;
    // The server time at which the next reward can be claimed; MinValue while nothing is counting.
    engine::DateTime _countdownTarget = engine::DateTime::MinValue();
};

// The card's component. It holds the widgets and the subscriptions, and hands each question of
// what to show to the presenter. Until Initialize has made that presenter, updates and events
// change nothing on the card.
class MembershipItemUI : public engine::Component {
public:
    // In seconds. The countdown text is refreshed at this pace too, so a longer interval would
    // make it skip seconds.
    static constexpr float REMAINING_DAYS_UPDATE_INTERVAL = 1.0f;

    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _remainingDaysPanel;
    engine::Ref<engine::UiText> _remainingDaysText;
    engine::Ref<engine::UiText> _speedText;
    engine::Ref<engine::Node> _rewardParent;
    // Template for one reward cell. It needs an ItemDisplayComponent somewhere inside, or no cell
    // is kept; a ClaimedOverlay on its root is optional.
    std::string _rewardCellTemplate = "MembershipRewardCell";
    engine::Ref<engine::Button> _purchaseButton;
    engine::Ref<engine::UiText> _priceText;
    engine::Ref<engine::Node> _discountBadge;
    engine::Ref<engine::UiText> _originPriceText;
    engine::Ref<engine::Node> _lifeTimeGroup;
    engine::Ref<engine::Button> _permanentPurchaseButton;
    engine::Ref<engine::UiText> _permanentPriceText;
    engine::Ref<engine::Node> _permanentDiscountBadge;
    engine::Ref<engine::UiText> _permanentDiscountAmountText;
    engine::Ref<engine::UiText> _permanentOriginPriceText;
    engine::Ref<engine::Button> _claimRewardButton;
    engine::Ref<engine::UiText> _claimRewardText;
    engine::Ref<RedDotComponent> _claimRedDot;
    FIELDS(_titleText, _remainingDaysPanel, _remainingDaysText, _speedText, _rewardParent,
           _rewardCellTemplate, _purchaseButton, _priceText, _discountBadge, _originPriceText, _lifeTimeGroup,
           _permanentPurchaseButton, _permanentPriceText, _permanentDiscountBadge,
           _permanentDiscountAmountText, _permanentOriginPriceText, _claimRewardButton, _claimRewardText,
           _claimRedDot)

    void Initialize(const MembershipDataSO* timeLimited, const MembershipDataSO* permanent = nullptr);
    void UpdateUI();
    // 0 before Initialize, and also for a card without a time-limited row.
    int32_t MembershipIndex() const { return *_presenter ? (*_presenter)->MembershipIndex() : 0; }

    // What the presenter shows; a widget that is not there is skipped, and no text leaves a label.
    void SetPurchaseButtonVisible(bool visible);
    // Shows the full price and clears any discount display from an earlier state.
    void SetPurchaseButtonState(bool visible, bool interactable, const std::optional<std::string>& priceText);
    void SetPurchaseButtonWithDiscount(bool interactable, const std::string& discountPrice,
                                       const std::string& originalPrice);
    void SetPermanentPurchaseButtonVisible(bool visible);
    // Sets price and discount widgets but leaves showing the button to
    // SetPermanentPurchaseButtonVisible.
    void SetPermanentPurchaseButtonNoDiscount(bool interactable, const std::string& price);
    void SetPermanentPurchaseButtonWithDiscount(bool interactable, const std::string& discountPrice,
                                                const std::string& originalPrice,
                                                const std::string& discountAmount);
    void SetLifeTimeGroupVisible(bool visible);
    void SetClaimRewardButtonVisible(bool visible);
    void SetClaimRewardButtonState(bool visible, bool interactable, const std::optional<std::string>& text);
    void SetCountdownText(const std::string& text);
    void SetRemainingDaysVisible(bool visible);
    void SetRemainingDaysState(bool visible, const std::optional<std::string>& text);
    void SetRewardClaimedOverlays(bool isClaimed);
    void SetPlaySpeedText(const std::string& text);

private:
    void Update() override;
    void OnDisable() override;
    // An activation, an expiry or a new day can change buttons, days and claimed marks together,
    // so all three lead to a full redraw.
    void OnMembershipChanged() { UpdateUI(); }
    void OnStoreReady();
    void BuildRewardCells(const MembershipDataSO& row);
    void RegisterRedDot();
    void Unsubscribe();
    void WireEvents(bool subscribe);

    // Empty until Initialize, so users test it first. It is shared so that the button handlers can
    // watch it through a weak pointer and notice when it has been replaced.
    engine::Fresh<std::shared_ptr<MembershipItemPresenter>> _presenter;
    std::vector<engine::Ref<ItemDisplayComponent>> _rewardCells;
    // Runs parallel to _rewardCells, with an empty entry for a cell that has no overlay.
    std::vector<engine::Ref<ClaimedOverlay>> _claimedMarks;
    // Unscaled seconds since the last refresh of the days left and the countdown.
    float _timer = 0;
    // True while the events are joined; it keeps joining and leaving in pairs.
    bool _subscribed = false;
};

}  // namespace cb
