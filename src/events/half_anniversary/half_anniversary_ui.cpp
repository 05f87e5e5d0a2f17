/*
 * Shows the event's main screen and the milestone slots on its track. Opening finds the manager,
 * connects to its three signals, builds one slot for each kill reward, fills in the texts and
 * scrolls to the milestone in play. From then on a progress signal runs RefreshUI, which asks the
 * manager for the state again and redraws slots, lines and animation, while the time signal
 * touches only the countdown. A click on a slot goes from its item display to the manager's claim
 * and ends in a popup with what was granted. The signals stay connected only while the screen is
 * open, so each connection in Opened needs its counterpart in Unsubscribe.
 */
#include "events/half_anniversary/half_anniversary_ui.h"

#include <algorithm>
#include <cmath>

#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/time_span.h"
#include "events/half_anniversary/half_anniversary_flip_popup.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/half_anniversary/half_anniversary_mileage_popup.h"
#include "events/half_anniversary/half_anniversary_ui_utils.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(HalfAnniversaryUI, "_titleText", "_totalKillText", "_myKillText", "_countdownText",
                "_rewardScroll", "_rewardContainer", "_finalRewardSlot", "_progressAnimator", "_closeButton",
                "_flipButton", "_mileageButton", "_descriptionButton");
REGISTER_COMPONENT(HalfAnniversaryKillRewardComponent, "_itemDisplay", "_dimmedObject", "_claimableEffect",
                   "_killCountText", "_lineLeft", "_lineLeftFill", "_lineRightFill");

namespace {

// The placeholder takes the tier's id: tier 3 uses the badge node "Lobby.HalfAnniversary.3".
constexpr const char* kKillRewardNodeFormat = "Lobby.HalfAnniversary.{0}";
constexpr const char* kCardFlipNode = "Lobby.HalfAnniversary.CardFlip";
constexpr const char* kMileageNode = "Lobby.HalfAnniversary.Cumulative";

// Accepts an empty reference, so a layout may leave out any of the optional nodes.
void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Only displays rewards that the manager has already granted; if the popup cannot open, the claim
// still stands.
void ShowClaimed(const HalfAnniversaryManager::Rewards& rewards) {
    auto ui = UIManager::Find();
    if (auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("congratulations"),
                                         RewardClaimPopupUI::DefaultDescription(), nullptr);
}

}  // namespace

// ---------------------------------------------------------------- one milestone

void HalfAnniversaryKillRewardComponent::Setup(const HalfAnniversaryDataData& data,
                                               HalfAnniversaryManager* manager, bool useMillionFormat,
                                               bool setKillCountText) {
    // The slot keeps its own copy of the row, so it does not depend on the list the caller was
    // walking.
    _data = data;
    // Tells a filled slot from one that was never set up. RefreshUI refreshes the final slot even
    // when there is no final reward, and Refresh then returns early.
    _hasData = true;
    _manager = engine::Ref<HalfAnniversaryManager>(manager);
    if (setKillCountText && _killCountText)
        _killCountText->SetText(useMillionFormat ? FormatMillion(data.killEnemyCount)
                                                 : engine::Compose("{0:N0}", data.killEnemyCount));
    if (_itemDisplay) {
        _itemDisplay->SetupItem(data.rewardType, data.rewardAmount);
        // The final slot is set up again at each build of the track, so the old connection goes
        // first. With two connections one click would open the detail popup twice.
        _itemDisplay->OnItemClicked.DisconnectOwner(this);
        _itemDisplay->OnItemClicked.Connect(this, &HalfAnniversaryKillRewardComponent::OnItemClicked);
    }
    // The badge sits on the item when the layout has one, otherwise on the slot itself.
    engine::Node* badgeHolder = _itemDisplay ? _itemDisplay->GetNode() : GetNode();
    HalfAnniversaryUIUtils::InitializeRedDot(badgeHolder, engine::Compose(kKillRewardNodeFormat, data.id));
    // Comes last because it needs the row and the manager stored above.
    Refresh();
}

void HalfAnniversaryKillRewardComponent::OnDestroy() {
    if (_itemDisplay) _itemDisplay->OnItemClicked.DisconnectOwner(this);
}

std::string HalfAnniversaryKillRewardComponent::FormatMillion(int64_t count) {
    // Without this case zero would read "0M".
    if (count == 0) return "0";
    // The cast keeps the fraction: 2340000 becomes 2.34 and shows as 2.3M, where whole-number
    // division would give 2.
    return engine::Compose("{0:0.#}M", static_cast<double>(count) / MillionUnit);
}

bool HalfAnniversaryKillRewardComponent::IsReached() const {
    // Reached covers both claimable and claimed tiers; a slot without a manager or a row counts as
    // not reached.
    return _manager && _hasData &&
           _manager->GetKillRewardState(_data) != HalfAnniversaryManager::ERewardState::Locked;
}

bool HalfAnniversaryKillRewardComponent::IsClaimed() const {
    return _manager && _hasData &&
           _manager->GetKillRewardState(_data) == HalfAnniversaryManager::ERewardState::Claimed;
}

void HalfAnniversaryKillRewardComponent::Refresh() {
    if (!_manager || !_hasData) return;
    // At most one of the two marks shows: claimed is dimmed, claimable has the effect, and a
    // locked tier has neither.
    const auto state = _manager->GetKillRewardState(_data);
    SetShown(_dimmedObject, state == HalfAnniversaryManager::ERewardState::Claimed);
    SetShown(_claimableEffect, state == HalfAnniversaryManager::ERewardState::Claimable);
    RefreshLine();
}

void HalfAnniversaryKillRewardComponent::SetTrackLine(bool isFirst, bool nextReached) {
    // Both flags are stored because Refresh redraws the line on its own, without the screen
    // passing them again.
    _isFirst = isFirst;
    _nextReached = nextReached;
    RefreshLine();
}

// Each slot draws half of the line on either side of it. With tiers 1 and 2 reached and 3 locked,
// slot 2 fills its left half but not its right. The first slot has no left half at all.
void HalfAnniversaryKillRewardComponent::RefreshLine() {
    const bool reached = IsReached();
    SetShown(_lineLeft, !_isFirst);
    SetShown(_lineLeftFill, reached && !_isFirst);
    SetShown(_lineRightFill, _nextReached);
}

// A reward that cannot be claimed shows what it is; a claimable one claims every claimable tier.
void HalfAnniversaryKillRewardComponent::OnItemClicked(ECurrencyType, int) {
    // While a claim is running a click does nothing, not even open the detail popup.
    if (!_manager || !_hasData || _isClaiming) return;
    if (_manager->GetKillRewardState(_data) != HalfAnniversaryManager::ERewardState::Claimable)
        return HalfAnniversaryUIUtils::ShowItemDetail(_data.rewardType, _data.rewardAmount);
    // Nobody awaits this task, which is why ClaimAsync catches every exception itself.
    ClaimAsync().Forget();
}

engine::Task<> HalfAnniversaryKillRewardComponent::ClaimAsync() {
    _isClaiming = true;
    // The slot can be destroyed while the claim is under way, for instance when the track is
    // rebuilt. This reference shows after the wait whether it still exists, and the local copy of
    // the manager spares the call a read through the slot.
    engine::Ref<HalfAnniversaryKillRewardComponent> self(this);
    engine::Ref<HalfAnniversaryManager> manager = _manager;
    HalfAnniversaryManager::Rewards granted;
    try {
        granted = co_await manager->ClaimAllKillRewardsAsync();
    } catch (...) {
        // A failed claim is treated like one that granted nothing: no popup and no message.
        granted = {};
    }
    // Has to come before any member is touched, since the slot may be gone by now.
    if (!self) co_return;
    // Reset ahead of the empty check, so that a claim which failed can be tried again.
    _isClaiming = false;
    if (granted.empty()) co_return;
    // Redraws this slot only; the other slots are redrawn by the screen's RefreshUI.
    Refresh();
    ShowClaimed(granted);
}

// ---------------------------------------------------------------- the screen

void HalfAnniversaryUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    using U = HalfAnniversaryUI;
    // Pairs each button reference with its handler, so a new button needs just one more row.
    // Buttons the layout lacks are skipped in the loop below.
    const std::pair<engine::Ref<engine::Button>*, void (U::*)()> bindings[] = {
        {&_closeButton, &U::OnCloseClicked},
        {&_flipButton, &U::OnFlipClicked},
        {&_mileageButton, &U::OnMileageClicked},
        {&_descriptionButton, &U::OnDescriptionClicked},
    };
    for (const auto& [button, handler] : bindings)
        if (*button) (*button)->OnClick(this, handler);
    if (_flipButton) HalfAnniversaryUIUtils::InitializeRedDot(_flipButton->GetNode(), kCardFlipNode);
    if (_mileageButton) HalfAnniversaryUIUtils::InitializeRedDot(_mileageButton->GetNode(), kMileageNode);
}

void HalfAnniversaryUI::OnDestroy() {
    // Closed does this too; repeating it here covers a screen destroyed while still open.
    Unsubscribe();
    for (auto* button :
         {_closeButton.Get(), _flipButton.Get(), _mileageButton.Get(), _descriptionButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
}

void HalfAnniversaryUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _manager = Managers::Find<HalfAnniversaryManager>();
    // Without the manager the screen opens but keeps whatever its layout holds, as no track is
    // built and no signal is connected.
    if (!_manager) return;
    // Clears connections left from an earlier open, so that no handler runs twice for one signal.
    Unsubscribe();
    _manager->OnProgressChanged.Connect(this, &HalfAnniversaryUI::RefreshUI);
    _manager->OnRemainingTimeChanged.Connect(this, &HalfAnniversaryUI::UpdateCountdownText);
    _manager->OnEventExpired.Connect(this, &HalfAnniversaryUI::HandleEventExpired);
    // Forgetting the last trigger makes the RefreshUI below play the progress animation again on
    // each open.
    _lastProgressTrigger.clear();
    // The order matters: RefreshUI redraws the slots built here, and the scrolling needs them to
    // exist and to know which are claimed.
    BuildRewardTrack();
    RefreshUI();
    CenterScrollOnCurrentSlot();
    // Sets the time at once instead of leaving the old text until the next time signal.
    UpdateCountdownText(_manager->RemainingTime());
    // Started last and not awaited: the signals are already connected, so a progress change that
    // comes while it runs still reaches the screen.
    _manager->FlushKillCountAsync().Forget();
}

void HalfAnniversaryUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    Unsubscribe();
}

void HalfAnniversaryUI::Unsubscribe() {
    if (!_manager) return;
    _manager->OnProgressChanged.DisconnectOwner(this);
    _manager->OnRemainingTimeChanged.DisconnectOwner(this);
    _manager->OnEventExpired.DisconnectOwner(this);
}

void HalfAnniversaryUI::ClearRewardTrack() {
    // Destroyed at once and not later, because the new slots are added and measured within the
    // same open and old ones would still take up room.
    for (auto& slot : _rewardSlots)
        if (slot) slot->GetNode()->DestroyImmediate();
    _rewardSlots.clear();
}

// The final reward leaves the track for its own slot when the layout has one.
void HalfAnniversaryUI::BuildRewardTrack() {
    ClearRewardTrack();
    _scrollRewards.clear();
    if (!_rewardContainer || _slotTemplate.Empty()) return;
    const HalfAnniversaryDataData* finalReward = _manager->FinalKillReward();
    // Needs both the slot and the reward. If either is missing, the final reward, if any, stays on
    // the track as an ordinary tier.
    const bool ownFinalSlot = _finalRewardSlot && finalReward;
    // finalReward can be null here, but it is read only when ownFinalSlot is true.
    for (const HalfAnniversaryDataData& row : _manager->KillRewards())
        if (!ownFinalSlot || row.id != finalReward->id) _scrollRewards.push_back(row);
    for (const HalfAnniversaryDataData& row : _scrollRewards) {
        engine::Node* node = _slotTemplate.Instantiate(_rewardContainer.Get());
        auto* slot = node ? node->GetComponent<HalfAnniversaryKillRewardComponent>() : nullptr;
        // A template without the slot component leaves nothing usable, so its node is removed
        // again.
        if (!slot) {
            if (node) node->DestroyImmediate();
            continue;
        }
        node->SetName("Tier" + std::to_string(row.id));
        slot->Setup(row, _manager.Get(), true, true);
        _rewardSlots.emplace_back(slot);
    }
    // The final slot belongs to the layout and is filled anew on each build, not created or
    // destroyed with the track.
    if (ownFinalSlot) _finalRewardSlot->Setup(*finalReward, _manager.Get(), true, true);
    RefreshTrackLines();
}

void HalfAnniversaryUI::RefreshTrackLines() {
    for (size_t i = 0; i < _rewardSlots.size(); ++i) {
        // The last slot on the track gets false, as no row follows it; a final reward in its own
        // slot does not count as the next one.
        const bool nextReached =
            i + 1 < _scrollRewards.size() && _manager->GetKillRewardState(_scrollRewards[i + 1]) !=
                                                 HalfAnniversaryManager::ERewardState::Locked;
        if (_rewardSlots[i]) _rewardSlots[i]->SetTrackLine(i == 0, nextReached);
    }
}

// The first milestone not yet claimed comes into view, when the track is wider than its view.
void HalfAnniversaryUI::CenterScrollOnCurrentSlot() {
    if (_rewardSlots.empty()) return;
    engine::ScrollView* scroll = _rewardScroll.Get();
    // Without a scroll view of its own the screen takes the nearest one above the container.
    if (!scroll && _rewardContainer) {
        for (engine::Node* up = _rewardContainer->Parent(); up && !scroll; up = up->Parent())
            scroll = up->GetComponent<engine::ScrollView>();
    }
    if (!scroll || !scroll->content) return;
    // Starting from the last slot means that a fully claimed track shows its end.
    HalfAnniversaryKillRewardComponent* focus = _rewardSlots.back().Get();
    for (auto& slot : _rewardSlots)
        if (slot && !slot->IsClaimed()) {
            focus = slot.Get();
            break;
        }
    if (!focus) return;
    // The screen has just been built: its rectangles, the view's among them, are not laid out yet.
    engine::UiLayout::RebuildNow(GetNode());
    // A scroll view without a separate viewport is measured by its own rectangle.
    auto* viewport =
        scroll->viewport ? scroll->viewport.Get() : scroll->GetNode()->GetComponent<engine::RectTransform>();
    auto* focusRect = focus->GetNode()->GetComponent<engine::RectTransform>();
    if (!viewport || !focusRect) return;
    const engine::Rect content = scroll->content->WorldRect();
    const engine::Rect view = viewport->WorldRect();
    // There is nothing to scroll when everything fits, and past this point the divisor below is
    // above zero.
    if (content.w <= view.w) return;
    // The view holds whole milestones and moves by whole ones, so that none stands cut at its
    // edges: the focus comes second, after the milestone before it, or as far as the track goes.
    if (!_rewardSlots.front()) return;
    const engine::Rect cell = focusRect->WorldRect();
    const engine::Rect first =
        _rewardSlots.front()->GetNode()->GetComponent<engine::RectTransform>()->WorldRect();
    // Distances between cells do not depend on the current scroll position. With cells 100 wide
    // and no gaps, a focus on the fourth gives 300 - 0 - 100 = 200; with content 1000 and view 400
    // that is 200 / 600, about 0.33. A focus on the first gives -100, which the clamp turns into
    // 0.
    const float offset = cell.x - first.x - cell.w;
    scroll->SetNormalizedPosition(0, std::clamp(offset / (content.w - view.w), 0.0f, 1.0f));
}

void HalfAnniversaryUI::RefreshUI() {
    if (!_manager) return;
    // With no title key from the manager the text already on the label stays.
    if (const auto title = _manager->ServerTitleKey(); title && !title->empty() && _titleText)
        _titleText->SetText(UIText::Get(*title));
    if (_totalKillText) _totalKillText->SetText(engine::Compose("{0:N0}", _manager->TotalKillCount()));
    if (_myKillText) _myKillText->SetText(FormatMyKillCount(_manager->MyKillCount()));
    for (auto& slot : _rewardSlots)
        if (slot) slot->Refresh();
    // The final slot is not in _rewardSlots and needs its own call.
    if (_finalRewardSlot) _finalRewardSlot->Refresh();
    // Runs after the slots' own Refresh, which redraws lines with the old neighbour state; this
    // passes the new one.
    RefreshTrackLines();
    RefreshProgressAnimator();
}

// For a goal of 1000, a total of 499 gives "1", 500 gives "2" and 1000 gives "3". Half is rounded
// down, so a goal of 7 changes at 3.
const char* HalfAnniversaryUI::ProgressTriggerFor(int64_t total, int64_t finalKillCount) {
    if (total >= finalKillCount) return ProgressTriggerComplete;
    return total < finalKillCount / 2 ? ProgressTriggerHalfBelow : ProgressTriggerHalfAbove;
}

// Plays once an open, and again only when the community crosses half of the goal or the goal.
void HalfAnniversaryUI::RefreshProgressAnimator() {
    const HalfAnniversaryDataData* finalReward = _manager->FinalKillReward();
    // A goal below 1 is skipped, since a total of 0 would already count as complete.
    if (!_progressAnimator || !finalReward || finalReward->killEnemyCount < 1) return;
    const std::string trigger = ProgressTriggerFor(_manager->TotalKillCount(), finalReward->killEnemyCount);
    // RefreshUI runs on every progress signal; without this check each one would restart the
    // animation.
    if (trigger == _lastProgressTrigger) return;
    _lastProgressTrigger = trigger;
    _progressAnimator->SetTrigger(trigger);
}

std::string HalfAnniversaryUI::FormatMyKillCount(int64_t count) const {
    const std::string number = engine::Compose("{0:N0}", count);
    const std::string format = UIText::Get(MyKillCountLocKey);
    // Getting the key itself back counts as having no translation; the plain number is shown then.
    if (format.empty() || format == MyKillCountLocKey) return number;
    return UIText::FormatText(format, {number});
}

std::string HalfAnniversaryUI::FormatCountdown(engine::TimeSpan remain) {
    // A time already past shows as 00:00:00 instead of negative parts.
    if (remain < engine::TimeSpan::Zero()) remain = engine::TimeSpan::Zero();
    // Days are folded into the hours, while minutes and seconds are the remainders: 1 day, 2 hours
    // and 30 minutes reads 26:30:00.
    const auto hours = static_cast<int64_t>(std::floor(remain.TotalHours()));
    return engine::Compose("{0:D2}:{1:D2}:{2:D2}", hours, remain.Minutes(), remain.Seconds());
}

void HalfAnniversaryUI::UpdateCountdownText(engine::TimeSpan remain) {
    if (_countdownText) _countdownText->SetText(FormatCountdown(remain));
}

// This hides the present screen as well, so nothing should be added that expects it to stay open.
void HalfAnniversaryUI::HandleEventExpired() { HalfAnniversaryUIUtils::CloseAllOnEventExpired(); }

void HalfAnniversaryUI::OnFlipClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Show<HalfAnniversaryFlipPopupUI>();
}

// The mileage popup knows the track only as a provider; without the manager it shows nothing.
void HalfAnniversaryUI::OnMileageClicked() {
    AudioUtils::PlayButtonClick(1);
    auto ui = UIManager::Find();
    if (!ui) return;
    // The cast gives the parameter the interface's type, which is the type the popup is meant to
    // know.
    if (_manager)
        ui->Show<HalfAnniversaryMileagePopupUI>({static_cast<ICumulativeRechargeProvider*>(_manager.Get())});
    else
        ui->Show<HalfAnniversaryMileagePopupUI>();
}

void HalfAnniversaryUI::OnDescriptionClicked() {
    AudioUtils::PlayButtonClick(1);
    if (!_manager) return;
    // A missing or empty key gives an empty text and is never looked up.
    auto localized = [](const std::optional<std::string>& key) {
        return key && !key->empty() ? UIText::Get(*key) : std::string();
    };
    // The popup takes its values by position: title first, then content.
    ScreenRegistry::ShowByName("DescriptionPopup", UIParams{localized(_manager->ServerTitleKey()),
                                                            localized(_manager->ServerContentKey())});
}

void HalfAnniversaryUI::OnCloseClicked() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<HalfAnniversaryUI>();
}

}  // namespace cb
