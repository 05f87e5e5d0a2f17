/*
 * Fills an event pass popup and keeps it in step with the pass behind it. Opening finds the
 * event's manager, builds a row for the pass's levels, shows progress, price and time left, and
 * then listens to the pass. A row draws its free reward itself and makes a cell for the premium
 * one; both reach the pass through their owner popup. Claims go to the pass, which decides whether
 * they succeed. Its signals refresh the existing rows and do not rebuild them, while closing
 * destroys the rows, ends the countdown and drops the connections.
 */
#include "events/kit/event_pass_popup.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/kit/event_pass_parts.h"
#include "lobby/badges/red_dot_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

constexpr float kToastSeconds = 0.1f;
constexpr const char* kStoreHasNoPrice = "N/A";

using event_kit::ShowPart;
using event_kit::ShowRewardDetail;

}  // namespace

// ---------------------------------------------------------------- a reward cell

void EventPassRewardItemUI::Awake() {
    if (_rewardButton) _rewardButton->OnClick(this, &EventPassRewardItemUI::OnClickReward);
}

void EventPassRewardItemUI::OnDestroy() {
    if (_rewardButton) _rewardButton->onClick.DisconnectOwner(this);
}

void EventPassRewardItemUI::Setup(EventPassPopup* owner, int32_t level, ECurrencyType rewardType,
                                  int32_t rewardValue, bool isPremium) {
    _owner = engine::Ref<EventPassPopup>(owner);
    _level = level;
    _rewardType = rewardType;
    _rewardValue = rewardValue;
    _isPremium = isPremium;
    // Both calls read the fields set above, so they come last. UpdateDisplay draws what stays
    // fixed for the cell; RefreshState draws what the pass can change and is run again later.
    UpdateDisplay();
    RefreshState();
}

const engine::UiImage* EventPassRewardItemUI::ShownRewardPicture() const { return _rewardIcon.Get(); }
const engine::UiText* EventPassRewardItemUI::ShownRewardAmountText() const { return _rewardAmountText.Get(); }

void EventPassRewardItemUI::UpdateDisplay() {
    GetNode()->SetActive(event_kit::GivesSomething(_rewardType, _rewardValue));
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_rewardValue));
    event_kit::SetCurrencyPictures(_rewardIcon.Get(), _itemRarityBackground.Get(), _rewardType);
}

// Several marks may show at once: locked and not yet reached, say.
EventPass* EventPassRewardItemUI::Pass() const { return _owner ? _owner->Pass() : nullptr; }

void EventPassRewardItemUI::RefreshState() {
    EventPass* pass = Pass();
    // Without a pass the marks and _canClaim keep their last values. A cell never refreshed has
    // _canClaim false, so a click only shows details.
    if (!pass) return;
    _canClaim = pass->CanClaimReward(_level, _isPremium);
    ShowPart(_lockedOverlay, _isPremium && !pass->IsPremiumUnlocked());
    // A level counts as reached when the player's level equals it: a level 5 cell carries the mark
    // at player level 4 and loses it at 5.
    ShowPart(_unavailableOverlay, pass->GetProgress().CurrentLevel < _level);
    ShowPart(_claimableOverlay, _canClaim);
    // Both flags start false, so a level for which TryGetClaimState sets nothing reads as
    // unclaimed.
    bool freeClaimed = false, premiumClaimed = false;
    pass->TryGetClaimState(_level, freeClaimed, premiumClaimed);
    ShowPart(_claimedOverlay, _isPremium ? premiumClaimed : freeClaimed);
    // The button stays usable for a reward that cannot be claimed, because the click then opens
    // its details. Only an amount of zero or less disables it.
    if (_rewardButton) _rewardButton->SetInteractable(_rewardValue > 0);
}

void EventPassRewardItemUI::OnClickReward() {
    if (!_owner) return;
    EventPass* pass = Pass();
    // _canClaim is the answer of the last RefreshState and only chooses between details and a
    // claim attempt. TryClaimReward has the final say, and a refusal there ends the click with no
    // popup.
    if (!_canClaim || !pass) {
        ShowRewardDetail(_rewardType, _rewardValue);
        return;
    }
    EventPass::Rewards rewards;
    if (!pass->TryClaimReward(_level, _isPremium, rewards)) return;
    RefreshState();
    EventPassPopup::ShowObtained(rewards);
}

// ---------------------------------------------------------------- a level row

void EventPassItemUI::Awake() {
    if (_firstRewardButton) _firstRewardButton->OnClick(this, &EventPassItemUI::OnClickFreeClaim);
}

void EventPassItemUI::OnDestroy() {
    if (_firstRewardButton) _firstRewardButton->onClick.DisconnectOwner(this);
}

EventPass* EventPassItemUI::Pass() const { return _owner ? _owner->Pass() : nullptr; }

void EventPassItemUI::Setup(EventPassPopup* owner, const EventPassRow& data) {
    _owner = engine::Ref<EventPassPopup>(owner);
    _data = data;
    // Until this is set RefreshState does nothing and Level() returns 0, which matches no scroll
    // target, as those start at 1.
    _hasData = true;
    if (_levelText) {
        const bool showsXP = _owner && _owner->Settings().levelLabelShowsXP;
        _levelText->SetText(std::to_string(showsXP ? data.battlePassLevelXP : data.level));
        _levelText->GetNode()->SetActive(!showsXP || data.battlePassLevelXP > 0);
    }
    SetupFreeReward();
    SetupPremiumReward();
    RefreshState();
}

void EventPassItemUI::SetupFreeReward() {
    if (_firstRewardContainer)
        _firstRewardContainer->SetActive(
            event_kit::GivesSomething(_data.firstRewardType, _data.firstRewardValue));
    if (_firstRewardAmountText) _firstRewardAmountText->SetText(std::to_string(_data.firstRewardValue));
    event_kit::SetCurrencyPictures(_firstRewardIcon.Get(), _firstRewardRarityBackground.Get(),
                                   _data.firstRewardType);
}

void EventPassItemUI::SetupPremiumReward() {
    // The premium cell is made at most once per row, and a second Setup would leave the first cell
    // as it is. BuildList makes new rows instead of reusing old ones. A layout without the
    // container or the template has no premium cell.
    if (_premiumRewardItem || !_secondRewardContainer || _premiumRewardTemplate.Empty()) return;
    engine::Node* node = _premiumRewardTemplate.Instantiate(_secondRewardContainer.Get());
    auto* cell = node ? node->GetComponent<EventPassRewardItemUI>() : nullptr;
    if (!cell) {
        if (node) node->DestroyImmediate();
        return;
    }
    node->SetName("Premium");
    _premiumRewardItem = engine::Ref<EventPassRewardItemUI>(cell);
    cell->Setup(_owner.Get(), _data.level, _data.secondRewardType, _data.secondRewardValue, true);
}

void EventPassItemUI::UpdateGaugeState(int32_t playerLevel, int32_t maxLevel) {
    // The gauge parts are matched by position, so their order here must stay the one
    // ApplyPassGauge expects.
    event_kit::ApplyPassGauge({_topGaugeBackground, _topGaugeFill, _bottomGaugeBackground, _bottomGaugeFill,
                               _levelBoxLock, _levelBoxUnLock},
                              _data.level, playerLevel, maxLevel);
}

void EventPassItemUI::RefreshState() {
    EventPass* pass = Pass();
    if (!pass || !_hasData) return;
    const int32_t playerLevel = pass->GetProgress().CurrentLevel;
    UpdateGaugeState(playerLevel, pass->GetMaxLevel());
    bool freeClaimed = false, premiumClaimed = false;
    pass->TryGetClaimState(_data.level, freeClaimed, premiumClaimed);
    const bool claimable = pass->CanClaimReward(_data.level, false);
    const bool showsDetails = _owner && _owner->Settings().freeButtonShowsDetails;
    // With freeButtonShowsDetails the button works until the reward is claimed, otherwise only
    // while a claim is open. For a reward neither claimable nor claimed it is therefore on in the
    // first mode and off in the second.
    if (_firstRewardButton) _firstRewardButton->SetInteractable(showsDetails ? !freeClaimed : claimable);
    ShowPart(_firstRewardClaimedOverlay, freeClaimed);
    ShowPart(_firstRewardClaimableOverlay, claimable);
    ShowPart(_levelNotReachedOverlay, playerLevel < _data.level);
    // RefreshItems walks only the rows, so the row passes the refresh on to its premium cell.
    if (_premiumRewardItem) _premiumRewardItem->RefreshState();
}

void EventPassItemUI::OnClickFreeClaim() {
    EventPass* pass = Pass();
    // The pass is asked again at the click, as the button may have been drawn from an older state.
    if (pass && pass->CanClaimReward(_data.level, false))
        TryClaim(false);
    else
        ShowRewardDetail(_data.firstRewardType, _data.firstRewardValue);
}

void EventPassItemUI::TryClaim(bool isPremium) {
    EventPass* pass = Pass();
    EventPass::Rewards rewards;
    if (!pass || !pass->TryClaimReward(_data.level, isPremium, rewards)) return;
    RefreshState();
    EventPassPopup::ShowObtained(rewards);
}

// ---------------------------------------------------------------- the popup

void EventPassPopup::ShowObtained(const EventPass::Rewards& rewards) {
    event_kit::ShowPassRewardsObtained(rewards);
}

void EventPassPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) button->OnClick(this, &EventPassPopup::OnClickClose);
    if (_premiumUnlockButton) _premiumUnlockButton->OnClick(this, &EventPassPopup::OnClickUnlockPremium);
    if (_claimAllButton) _claimAllButton->OnClick(this, &EventPassPopup::OnClickClaimAll);
}

void EventPassPopup::OnDestroy() {
    for (auto& button : {_closeButton, _backgroundCloseButton, _premiumUnlockButton, _claimAllButton})
        if (button) button->onClick.DisconnectOwner(this);
    // Closed does these two as well; here they cover a popup destroyed while still open.
    Unsubscribe();
    StopRemainingTimeCountdown();
}

void EventPassPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // FindOwner comes first because Pass() may depend on what it finds, as in EventPassPopupOf,
    // where it sets the manager. When it fails nothing below runs and the popup is left unfilled.
    if (!FindOwner()) return;
    // The title is kept before the countdown starts, since the countdown may write it again with
    // the time under it.
    if (_titleText && !Settings().titleKey.empty()) {
        _baseTitleText = UIText::Get(Settings().titleKey);
        _titleText->SetText(_baseTitleText);
    }
    BuildList();
    RefreshProgress();
    RefreshPremiumButton();
    StartRemainingTimeCountdown();
    ScrollToBestItemAsync().Forget();
    SetupClaimAllButtonRedDot();
    Subscribe();
}

void EventPassPopup::Closed(const UIParams& params) {
    ClearList();
    StopRemainingTimeCountdown();
    Unsubscribe();
    UIBase::Closed(params);
}

void EventPassPopup::OnClickClose() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void EventPassPopup::Subscribe() {
    EventPass* pass = Pass();
    if (!pass) return;
    // Opening again without a close in between must not leave the handlers connected twice.
    Unsubscribe();
    pass->OnXPChanged.Connect(this, &EventPassPopup::HandleXPChanged);
    pass->OnLevelUp.Connect(this, &EventPassPopup::HandleLevelUp);
    pass->OnRewardClaimed.Connect(this, &EventPassPopup::HandleRewardClaim);
}

void EventPassPopup::Unsubscribe() {
    EventPass* pass = Pass();
    if (!pass) return;
    pass->OnXPChanged.DisconnectOwner(this);
    pass->OnLevelUp.DisconnectOwner(this);
    pass->OnRewardClaimed.DisconnectOwner(this);
}

// The signal's values are ignored and the state is read again from the pass, which is why
// HandleLevelUp can pass zeros.
void EventPassPopup::HandleXPChanged(int32_t, int32_t) {
    RefreshProgress();
    RefreshItems();
    RefreshPremiumButton();
    UpdateClaimAllButtonRedDot();
}

// Of the three handlers only this one scrolls, so XP gains and claims leave the list where the
// player has it.
void EventPassPopup::HandleLevelUp(int32_t) {
    HandleXPChanged(0, 0);
    ScrollToBestItemAsync().Forget();
}

void EventPassPopup::HandleRewardClaim(int32_t, bool) {
    RefreshItems();
    RefreshPremiumButton();
    UpdateClaimAllButtonRedDot();
}

void EventPassPopup::ClearList() {
    for (auto& item : _items)
        if (item) item->GetNode()->DestroyImmediate();
    _items.clear();
}

void EventPassPopup::BuildList() {
    ClearList();
    EventPass* pass = Pass();
    if (!_contentRoot || _itemTemplate.Empty() || !pass) return;
    for (const EventPassRow& row : pass->GetPassData()) {
        // Emptiness is judged by the two reward types alone, not by the amounts. A level 0 row
        // with either reward still gets its place.
        if (Settings().skipEmptyLevelZero && row.level == 0 && row.firstRewardType == ECurrencyType::None &&
            row.secondRewardType == ECurrencyType::None)
            continue;
        engine::Node* node = _itemTemplate.Instantiate(_contentRoot.Get());
        auto* item = node ? node->GetComponent<EventPassItemUI>() : nullptr;
        if (!item) {
            if (node) node->DestroyImmediate();
            continue;
        }
        node->SetName("Level" + std::to_string(row.level));
        item->Setup(this, row);
        _items.emplace_back(item);
    }
}

void EventPassPopup::RefreshItems() {
    for (auto& item : _items)
        if (item) item->RefreshState();
}

// The bar runs from the current level's total to the next one's; the text shows the totals.
void EventPassPopup::RefreshProgress() {
    EventPass* pass = Pass();
    const EventPassProgress progress = pass ? pass->GetProgress() : EventPassProgress{};
    const int32_t level = progress.CurrentLevel, xp = progress.CurrentXP;
    const int32_t max = pass ? pass->GetMaxLevel() : 0;
    // Thresholds are totals. If level 2 needs 100 XP and level 3 needs 250, a level 2 player with
    // 160 XP gets low 100 and high 250: the bar stands at 60/150 = 0.4 and the text reads 160/250.
    const int32_t low = level >= 1 && pass ? pass->GetRequiredXPForLevel(level) : 0;
    // The next level is capped at max, so at the last level the text sets the XP against that
    // level's own total.
    const int32_t high = pass ? pass->GetRequiredXPForLevel(level + 1 > max ? max : level + 1) : 0;
    // A full bar is the default. It remains for a pass without levels, at the last level, and
    // where low is not below high, which also keeps the division from a zero span.
    float value = 1;
    if (max > 0 && level < max && low < high)
        value = std::clamp(static_cast<float>(xp - low) / static_cast<float>(high - low), 0.0f, 1.0f);
    if (_progressSlider) _progressSlider->SetValue(value, false);
    if (_progressText)
        _progressText->SetText(
            max < 1 && Settings().emptyPassReadsZeroOverZero ? "0/0" : engine::Compose("{0}/{1}", xp, high));
    if (_currentLevelText) _currentLevelText->SetText(std::to_string(level));
}

std::string EventPassPopup::GetPremiumPriceText() const {
    auto iap = Managers::Find<IAPManager>();
    // A store that is not ready reads as loading. One that is ready but has no price to give, or
    // no pass to name the product, reads as not available.
    if (!iap || !iap->IsStoreInitialized()) return UIText::Get("loading");
    EventPass* pass = Pass();
    std::string price = pass ? iap->GetProductPrice(pass->GetPremiumProductId()) : std::string();
    if (price.empty() || price == kStoreHasNoPrice) price = UIText::Get("iap_not_available");
    return price;
}

void EventPassPopup::RefreshPremiumButton() {
    EventPass* pass = Pass();
    const bool unlocked = pass && pass->IsPremiumUnlocked();
    if (_premiumUnlockButton) _premiumUnlockButton->SetInteractable(!unlocked);
    if (_premiumUnlockButtonText)
        _premiumUnlockButtonText->SetText(unlocked ? UIText::Get("ui_unlocked") : GetPremiumPriceText());
}

// The store grants the track too, so the unlock does not hang on the popup staying open.
void EventPassPopup::OnClickUnlockPremium() {
    if (!Pass()) return;
    auto iap = Managers::Find<IAPManager>();
    if (!iap || !iap->IsStoreInitialized()) {
        ToastManager::ShowToast(UIText::Get("iap_error_not_initialized"), kToastSeconds, ToastType::Default);
        return;
    }
    const std::string product = Pass()->GetPremiumProductId();
    engine::Ref<EventPassPopup> self(this);
    // The answer may come after the popup is gone, so the callback holds a Ref and checks it
    // before touching the popup. The waiting popup is hidden ahead of that check, so a failed
    // purchase does not leave it on screen.
    iap->PurchaseProduct(product, [self](bool success, const std::string&) {
        ServerLoadingPopupUI::Hide();  // the store's waiting popup is its caller's to close
        if (!success || !self) return;
        if (EventPass* pass = self->Pass()) pass->UnlockPremium(true);
        self->RefreshPremiumButton();
        self->RefreshItems();
        ToastManager::ShowToast(UIText::Get("toast_unlock"), kToastSeconds, ToastType::Default);
    });
}

void EventPassPopup::OnClickClaimAll() {
    EventPass* pass = Pass();
    EventPass::Rewards rewards;
    if (!pass || !pass->TryClaimAllRewards(rewards)) {
        ToastManager::ShowToast(UIText::Get("no_claimable_rewards"), kToastSeconds, ToastType::Default);
        return;
    }
    RefreshItems();
    RefreshProgress();
    ShowObtained(rewards);
}

void EventPassPopup::SetupClaimAllButtonRedDot() {
    if (!_claimAllButton || Settings().claimAllNode.empty()) return;
    // The badge component is fetched once and kept, while its node ID is set at each opening. The
    // ID must be there before the update below, which skips a badge without one.
    if (!_claimAllButtonRedDot)
        _claimAllButtonRedDot =
            engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_claimAllButton->GetNode()));
    if (_claimAllButtonRedDot) _claimAllButtonRedDot->SetNodeID(Settings().claimAllNode);
    UpdateClaimAllButtonRedDot();
}

void EventPassPopup::UpdateClaimAllButtonRedDot() {
    auto dots = Managers::Find<RedDotManager>();
    if (!dots || !_claimAllButtonRedDot || _claimAllButtonRedDot->NodeID().empty()) return;
    EventPass* pass = Pass();
    dots->SetRedDotActive(_claimAllButtonRedDot->NodeID(), pass && pass->HasClaimableReward());
}

void EventPassPopup::StartRemainingTimeCountdown() {
    // An earlier countdown is cancelled first so that two loops do not run side by side. The text
    // is written once right away because the loop waits before its first update.
    StopRemainingTimeCountdown();
    UpdateRemainingTimeText();
    RunRemainingTimeCountdownAsync(_countdownCts.Token()).Forget();
}

void EventPassPopup::StopRemainingTimeCountdown() {
    _countdownCts.Cancel();
    // A cancelled source stays cancelled, so a new one is put in place; otherwise the next
    // countdown would start with a token that is already spent.
    _countdownCts = engine::CancelSource();
}

engine::Task<> EventPassPopup::RunRemainingTimeCountdownAsync(engine::CancelToken token) {
    engine::Ref<EventPassPopup> self(this);
    // Cancelling the token ends the loop through the wait. The popup can be destroyed while the
    // coroutine is suspended, so self is checked after each wait.
    while (co_await engine::Quietly(engine::Delay(1, token))) {
        if (!self) co_return;
        UpdateRemainingTimeText();
    }
}

// With no label of its own the time left goes under the title.
void EventPassPopup::UpdateRemainingTimeText() {
    const std::string text = RemainingTimeText();
    if (_remainingTimeText) {
        _remainingTimeText->SetText(text);
        return;
    }
    // The text is composed from _baseTitleText and not from what the label shows, so repeated
    // updates do not stack up lines.
    if (_titleText && !_baseTitleText.empty())
        _titleText->SetText(text.empty() ? _baseTitleText : _baseTitleText + "\n" + text);
}

int32_t EventPassPopup::GetBestScrollTargetLevel() const {
    EventPass* pass = Pass();
    if (!pass || pass->GetPassData().empty()) return 0;
    // The first match in the pass's row order wins: with levels 2 and 4 open to claim the result
    // is 2, even for a player at level 6. With nothing to claim it is the player's level but at
    // least 1, so level 0 leads to row 1. The 0 returned above means no target.
    for (const EventPassRow& row : pass->GetPassData())
        if (pass->CanClaimReward(row.level, false) || pass->CanClaimReward(row.level, true)) return row.level;
    return std::max(1, pass->GetProgress().CurrentLevel);
}

// Brings the best row's top to the viewport's top, as far as the list allows.
engine::Task<> EventPassPopup::ScrollToBestItemAsync() {
    if (!_scrollRect || !_contentRoot) co_return;
    const int32_t target = GetBestScrollTargetLevel();
    if (target < 1) co_return;
    engine::Ref<EventPassPopup> self(this);
    // Rows made in this frame get the rest of it to settle before their positions are read. The
    // popup may be destroyed or its list cleared meanwhile, so self is tested before the members
    // and the row is looked up only after the wait.
    co_await engine::EndOfFrame();
    if (!self || !_scrollRect || !_scrollRect->content) co_return;
    EventPassItemUI* row = nullptr;
    for (auto& item : _items)
        if (item && item->Level() == target) row = item.Get();
    if (!row) co_return;
    event_kit::ScrollRowToTop(*_scrollRect, *row->GetNode());
}

}  // namespace cb
