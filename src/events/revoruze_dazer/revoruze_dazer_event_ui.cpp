/*
 * Runs the event screen: it prepares the manager for the season, fills the conveyor from the
 * manager's rows, and offers the current row as a free or paid claim. The manager holds the
 * current row, the skip setting and the band-change marker; the conveyor holds what the boxes
 * show. A claim passes through grant, claim animation, rewards popup and advance, and then the row
 * that reached the action position becomes the manager's current one. Closing cancels the claim's
 * token, which shortens that path without dropping its final bookkeeping. A second token drives
 * the countdown.
 */
#include "events/revoruze_dazer/revoruze_dazer_event_ui.h"

#include <memory>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "events/kit/event_page_parts.h"
#include "events/revoruze_dazer/revoruze_dazer_badges.h"
#include "events/revoruze_dazer/revoruze_dazer_conveyor_controller.h"
#include "events/revoruze_dazer/revoruze_dazer_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "services/audio/audio_utils.h"
#include "shop/purchase/iap_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(RevoruzeDazerEventUI, "_freeClaimIndicator", "_paidClaimIndicator", "_skipCheckmark",
                "_paidPriceText", "_remainingTimeText", "_targetItem", "_skipToggleButton", "_closeButton");

namespace {

// Used when no active schedule is found for the event, so the manager can still be prepared.
constexpr int32_t kDefaultSeason = 1;
constexpr double kCountdownStepSeconds = 1;
constexpr const char* kEnded = "00:00:00";

// True when the task ran to its end; false when the token gave up on it first.
engine::Task<bool> RanToEnd(engine::Task<> task, engine::CancelToken token) {
    // Only a cancellation becomes false; any other exception passes through to the caller.
    try {
        co_await task.WithCancel(std::move(token));
    } catch (const engine::TaskCanceled&) {
        co_return false;
    }
    co_return true;
}

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}
void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->GetNode()->SetActive(shown);
}

}  // namespace

std::string RevoruzeDazerEventUI::FormatRemaining(int64_t remaining) {
    // Zero and negative spans, as after the end time, show 00:00:00; from one second on the
    // localized formats apply.
    if (remaining < 1) return kEnded;
    return event_page::FormatSpan(remaining, "remaining_time_format_full", "remaining_time_format_hours",
                                  "remaining_time_format_minutes");
}

void RevoruzeDazerEventUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void RevoruzeDazerEventUI::OnDestroy() {
    // The screen can be destroyed without closing first, so the same three things are stopped here
    // as in Closed.
    if (_claimCts) _claimCts->Cancel();
    StopCountdown();
    UnbindButtons();
}

// Looks up just the services still missing, so one that was not there at an earlier opening is
// tried again at the next.
void RevoruzeDazerEventUI::FindServices() {
    if (!_manager) _manager = Managers::Find<RevoruzeDazerManager>();
    if (!_iapManager) _iapManager = Managers::Find<IAPManager>();
    if (!_uiManager) _uiManager = UIManager::Find();
    if (!_serverTimeManager) _serverTimeManager = Managers::Find<ServerTimeManager>();
    if (!_eventScheduleManager) _eventScheduleManager = Managers::Find<EventScheduleManager>();
}

void RevoruzeDazerEventUI::BindButtons() {
    using U = RevoruzeDazerEventUI;
    event_page::BindClicks<U>(this, {{&_freeClaimButton, &U::OnFreeClaimClicked},
                                     {&_paidClaimButton, &U::OnPaidClaimClicked},
                                     {&_skipToggleButton, &U::OnSkipToggled},
                                     {&_closeButton, &U::OnCloseClicked}});
}

void RevoruzeDazerEventUI::UnbindButtons() {
    // Disconnects by owner, which leaves handlers that other objects put on these buttons in
    // place.
    for (auto* button : {&_freeClaimButton, &_paidClaimButton, &_skipToggleButton, &_closeButton})
        if (*button) (*button)->onClick.DisconnectOwner(this);
}

// ---------------------------------------------------------------- opening and closing

engine::Task<> RevoruzeDazerEventUI::OpenedAsync(UIParams) {
    engine::Ref<RevoruzeDazerEventUI> self(this);
    FindServices();
    BindButtons();
    RefreshSkipCheckmark();
    event_page::SetupBadges("", {{&_claimRedDot, &_freeClaimButton, ClaimRedDotNodeID}});
    // A claim cut short by closing leaves its indicator as it was, so both are reset on opening.
    SetShown(_freeClaimIndicator.Get(), false);
    SetShown(_paidClaimIndicator.Get(), false);
    if (_manager) {
        _schedule = _eventScheduleManager
                        ? _eventScheduleManager->GetActiveEventByType(EEventType::RevoruzeDazer)
                        : EventScheduleRef();
        co_await _manager->PrepareForSeasonAsync(_schedule ? _schedule->seasonNumber : kDefaultSeason);
        // Preparing the season may outlast the screen or the manager, so both are checked before
        // any member is used again.
        if (!self || !_manager) co_return;
        // Must come before the conveyor is filled, because the current slot index it may correct
        // is the conveyor's start row.
        _manager->EnsureSequenceConsistencyForCurrentSlot();
        if (_conveyorController) {
            // The conveyor keeps the callbacks, so they capture a checked reference to the manager
            // and not the screen.
            engine::Ref<RevoruzeDazerManager> manager = _manager;
            _conveyorController->Initialize(
                [manager](int32_t sheetIdx) { return manager ? manager->GetSlotData(sheetIdx) : nullptr; },
                [manager](int32_t sheetIdx) { return manager ? manager->GetNextSheetIndex(sheetIdx) : -1; },
                _manager->CurrentSlotIndex());
            // Needs a filled conveyor: the new band is laid over rows already bound, and its entry
            // may depend on the row at the top left.
            if (_manager->NeedsLevelTransition()) PlaceLevelTransition();
        }
    }
    // Also runs without a manager, in which case both claim buttons and the target item are
    // hidden.
    RefreshActionControls();
    RefreshTargetItem();
    StartCountdown();
}

// The player's level has left the band: the new band enters at the hidden top of the conveyor, or,
// when a transition is already under way, takes the positions it had reached; the rows below keep
// the earlier band's.
void RevoruzeDazerEventUI::PlaceLevelTransition() {
    _manager->ApplyLevelTransition();
    const EConveyorSeqPos first = _manager->NewSeqFirstPos();
    const auto value = static_cast<int32_t>(first);
    // A marker in this range means the new band's first row is still behind the action box, so the
    // band is laid out again from that position.
    if (value >= static_cast<int32_t>(EConveyorSeqPos::CornerBottom) &&
        value <= static_cast<int32_t>(EConveyorSeqPos::TopMaskOut)) {
        int32_t entry = _manager->NewSeqEntrySheetIdx();
        // Zero counts as no stored entry as well; the band then starts from the first row of its
        // sequence.
        if (entry <= 0) entry = _manager->SequenceService().FirstSheetIndex();
        _conveyorController->RebindOffscreenContainers(entry);
        _conveyorController->OverrideNewSequenceFromPos(first, entry);
        return;
    }
    // With no transition under way, the entry is worked out from the row at the top left, the one
    // directly ahead of the hidden box that the new band will fill.
    const int32_t entry =
        _manager->ComputeNewSeqEntrySheetIdx(_conveyorController->GetSheetIdxAtPos(EConveyorSeqPos::TopLeft));
    // Entry and marker are stored together, since the branch above needs both to rebuild the same
    // layout.
    _manager->SetNewSeqEntrySheetIdx(entry);
    _conveyorController->RebindOffscreenContainers(entry);
    _manager->SetNewSeqFirstPos(EConveyorSeqPos::TopMaskOut);
}

// A running claim goes on by its fast path: the rewards popup still shows, the conveyor stays, the
// manager's walk gives the next row, and the record is saved at once.
void RevoruzeDazerEventUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    // Cancelling makes the RanToEnd waits in ClaimAsync return false, which is what sends the
    // claim down its fast path.
    if (_claimCts) _claimCts->Cancel();
    StopCountdown();
    UnbindButtons();
}

// ---------------------------------------------------------------- controls

// The claimed end of a band offers nothing more: neither button shows, so no purchase can be made
// that the manager would refuse.
void RevoruzeDazerEventUI::RefreshActionControls() {
    const RevoruzeDazerTableDataData* row =
        _manager && !_manager->IsBandFinished() ? _manager->GetCurrentActionSlotData() : nullptr;
    SetShown(_freeClaimButton, row && row->isFree);
    SetShown(_paidClaimButton, row && !row->isFree);
    if (row && !row->isFree && _paidPriceText) {
        const std::string price = _iapManager ? _iapManager->GetProductPrice(row->LinkPID) : std::string();
        // Without a price from the store the product id stands in, so the label is not left empty.
        _paidPriceText->SetText(price.empty() ? row->LinkPID : price);
    }
    RefreshSiren();
    if (auto* badges = FeatureBadges::Find<RevoruzeDazerBadges>()) badges->CheckAll();
}

// Siren 0 also stands for the band's end and for no row.
void RevoruzeDazerEventUI::RefreshSiren() {
    const RevoruzeDazerTableDataData* row = _manager ? _manager->GetCurrentActionSlotData() : nullptr;
    // A row with siren index 2 lights object 2 and turns off the others; an index beyond the list
    // leaves them all off.
    const int32_t index = !row || _manager->IsFinalRewardClaimed() ? 0 : row->sirenIndex;
    for (int32_t i = 0; i < static_cast<int32_t>(_sirenVfxObjects.size()); ++i) {
        engine::Node* siren = _sirenVfxObjects[i].Get();
        // Switches a siren only when its state differs, so one already running is not activated
        // again.
        if (siren && siren->ActiveSelf() != (i == index)) siren->SetActive(i == index);
    }
}

void RevoruzeDazerEventUI::RefreshTargetItem() {
    if (!_targetItem) return;
    // The target is the first reward of the band's last row. Both lists must hold an entry before
    // index 0 is read, otherwise the item is hidden.
    const RevoruzeDazerTableDataData* row =
        _manager ? _manager->GetSlotData(_manager->SequenceService().LastSheetIndex()) : nullptr;
    const bool shown = row && !row->currencyType.empty() && !row->amount.empty();
    if (shown) _targetItem->SetupItem(row->currencyType[0], row->amount[0]);
    _targetItem->GetNode()->SetActive(shown);
}

void RevoruzeDazerEventUI::RefreshSkipCheckmark() {
    SetShown(_skipCheckmark.Get(), _manager && _manager->IsSkipAnimationEnabled());
}

void RevoruzeDazerEventUI::OnFreeClaimClicked() {
    AudioUtils::PlayButtonClick(1);
    // The task is not awaited; a second tap during a claim is turned away by the in-progress mark
    // in ClaimAsync.
    ClaimAsync(false).Forget();
}

void RevoruzeDazerEventUI::OnPaidClaimClicked() {
    AudioUtils::PlayButtonClick(1);
    ClaimAsync(true).Forget();
}

void RevoruzeDazerEventUI::OnSkipToggled() {
    AudioUtils::PlayButtonClick(1);
    if (!_manager) return;
    // The setting lives in the manager. A claim reads it once after the grant, so a change during
    // its animation applies from the next claim.
    _manager->SetSkipAnimationEnabled(!_manager->IsSkipAnimationEnabled());
    RefreshSkipCheckmark();
}

void RevoruzeDazerEventUI::OnCloseClicked() {
    AudioUtils::PlayButtonClick(1);
    if (_uiManager) _uiManager->Hide(this);
}

// ---------------------------------------------------------------- a claim

engine::Task<> RevoruzeDazerEventUI::ClaimAsync(bool isPaid) {
    // One claim at a time: a second would take the same action box and overwrite the token of the
    // first.
    if (_isClaimInProgress || !_manager || !_conveyorController) co_return;
    engine::Ref<RevoruzeDazerEventUI> self(this);
    // Local references let the claim continue after the screen is gone, when its members can no
    // longer be read.
    engine::Ref<RevoruzeDazerManager> manager = _manager;
    engine::Ref<RevoruzeDazerConveyorController> conveyor = _conveyorController;
    if (_claimCts) _claimCts->Cancel();
    _claimCts.emplace();
    const engine::CancelToken token = _claimCts->Token();
    _isClaimInProgress = true;
    // The destructor clears the mark on each way out, early returns and exceptions included;
    // without it one refused claim would block the later ones. It checks the screen first, which
    // may be gone by then.
    struct ClearMark {
        engine::Ref<RevoruzeDazerEventUI> screen;
        ~ClearMark() {
            if (screen) screen->_isClaimInProgress = false;
        }
    } clearMark{self};

    // Read before the grant, so the later steps refer to the claimed row whatever the manager does
    // meanwhile.
    const int32_t prev = manager->CurrentSlotIndex();
    if (!manager->GetCurrentActionSlotData()) co_return;
    bool granted = false;
    if (isPaid) {
        granted = co_await PurchaseCurrentRowAsync();
    } else {
        std::optional<RevoruzeDazerManager::Rewards> obtained;
        granted = manager->TryClaimFreeSlot(obtained);
    }
    // A purchase can take many frames, so the objects are checked again along with the result.
    if (!granted || !self || !manager || !conveyor) co_return;

    // Copied before the waits below, since the manager's last-claimed values could change while
    // the popup is pending.
    const RewardClaimPopupUI::Rewards rewards = manager->LastClaimedRewards();
    const RewardClaimPopupUI::Chips chips = manager->LastClaimedChips();
    const RewardClaimPopupUI::EquipmentList equipment = manager->LastClaimedEquipments();
    conveyor->MarkClaimedAt(prev);
    // Paired with EndClaimAnimation below, which runs on the fast path as well as the full one.
    manager->BeginClaimAnimation();
    if (auto* badges = FeatureBadges::Find<RevoruzeDazerBadges>()) badges->CheckAll();

    const bool skip = manager->IsSkipAnimationEnabled();
    SetShown(_freeClaimIndicator.Get(), !skip && !isPaid);
    SetShown(_paidClaimIndicator.Get(), !skip && isPaid);
    engine::Ref<UIManager> screens = _uiManager;
    // Closing cuts the claim short and takes the belt with the screen: the row that an advance would
    // bring to the action position is read now, and the rest of the claim needs only the manager.
    const int32_t heldNext = conveyor->GetSheetIdxAtPos(EConveyorSeqPos::CornerBottom);
    bool fastForward = false;
    // A cancelled wait does not end the claim; it marks the fast path, and the rewards are still
    // shown next.
    if (!co_await RanToEnd(conveyor->PlayClaimAnimationAtAsync(prev, skip), token)) fastForward = true;
    if (!manager) co_return;
    co_await ShowRewardsAsync(screens, rewards, chips, equipment);
    if (!manager) co_return;
    // The order of the conditions matters: once the fast path is set no advance starts, and the
    // conveyor is touched only while the screen and it both exist. A cancellation during the slide
    // sets the fast path too.
    if (!fastForward && (!self || !conveyor || !co_await RanToEnd(conveyor->AdvanceAsync(skip), token)))
        fastForward = true;
    if (!manager) co_return;

    StepTransitionMarker(*manager);
    const int32_t next = NextRowAfterClaim(*manager, conveyor.Get(), prev, fastForward, heldNext);
    // A negative result means no row follows, so the index stays on the claimed last row, from
    // which the band's end can be recognised.
    if (next >= 0) manager->SetCurrentSlotIndex(next);
    manager->EndClaimAnimation();
    // The screen is closing or gone here, so the controls are left alone and just the record is
    // saved.
    if (fastForward) {
        manager->SaveImmediateAsync().Forget();
        co_return;
    }
    if (!self) co_return;
    SetShown(_freeClaimIndicator.Get(), false);
    SetShown(_paidClaimIndicator.Get(), false);
    // Must follow the new slot index, because button, price and siren are read from the manager's
    // current row.
    RefreshActionControls();
}

// The marker follows the new band's first row down the track, one position a claim, and goes once
// that row has been claimed at the action position.
void RevoruzeDazerEventUI::StepTransitionMarker(RevoruzeDazerManager& manager) {
    const auto position = static_cast<int32_t>(manager.NewSeqFirstPos());
    // Each claim lowers the marker by one. From CornerBottom it drops below this range, so the
    // next claim takes the second branch and clears both marker and entry; a negative marker is
    // left as it is.
    if (position >= static_cast<int32_t>(EConveyorSeqPos::CornerBottom)) {
        manager.SetNewSeqFirstPos(static_cast<EConveyorSeqPos>(position - 1));
    } else if (position >= 0) {
        manager.SetNewSeqFirstPos(EConveyorSeqPos::None);
        manager.SetNewSeqEntrySheetIdx(-1);
    }
}

// The row an advance brings to the action position. A claim cut short takes the row the belt held
// behind the claimed one as it began, also one of the band just left, which the manager's walk lacks;
// that walk serves only when the belt held none.
int32_t RevoruzeDazerEventUI::NextRowAfterClaim(const RevoruzeDazerManager& manager,
                                                const RevoruzeDazerConveyorController* conveyor,
                                                int32_t claimed, bool fastForward, int32_t heldNext) {
    // On the full path the belt has already moved, so its action box shows the next row. If row 10
    // was claimed with 11 behind it, this reads 11, and a shortened claim gets the same 11 from
    // heldNext.
    if (!fastForward && conveyor) return conveyor->GetNextActionSheetIdx();
    return heldNext >= 0 ? heldNext : manager.GetNextSheetIndex(claimed);
}

// The store grants the row itself, through the manager, before it answers.
engine::Task<bool> RevoruzeDazerEventUI::PurchaseCurrentRowAsync() {
    const RevoruzeDazerTableDataData* row = _manager ? _manager->GetCurrentActionSlotData() : nullptr;
    if (!row || row->LinkPID.empty() || !_iapManager) co_return false;
    // Shared with the callback, which may outlive this task. The empty optional means no answer
    // yet, as distinct from a refused purchase.
    auto answer = std::make_shared<std::optional<bool>>();
    _iapManager->PurchaseProduct(row->LinkPID,
                                 [answer](bool success, const std::string&) { *answer = success; });
    while (!answer->has_value()) co_await engine::NextFrame();
    co_return **answer;
}

engine::Task<> RevoruzeDazerEventUI::ShowRewardsAsync(engine::Ref<UIManager> screens,
                                                      RewardClaimPopupUI::Rewards rewards,
                                                      RewardClaimPopupUI::Chips chips,
                                                      RewardClaimPopupUI::EquipmentList equipment) {
    // Works from its parameters alone, so a claim whose screen was closed can still show its
    // rewards. With nothing granted or no UI manager it returns at once and the claim goes on.
    if ((rewards.empty() && chips.empty() && equipment.empty()) || !screens) co_return;
    auto* popup = screens->Show<RewardClaimPopupUI>();
    if (!popup) co_return;
    // Two signals end the wait: the popup's callback sets this flag, and the loop also stops when
    // the popup is no longer open, so a popup hidden another way does not hold up the claim.
    auto closed = std::make_shared<bool>(false);
    popup->ShowAlreadyClaimedRewards(rewards, chips, equipment, UIText::Get("congratulations"), "",
                                     [closed] { *closed = true; });
    while (!*closed && screens && screens->IsOpened<RewardClaimPopupUI>()) co_await engine::NextFrame();
}

// ---------------------------------------------------------------- the countdown

void RevoruzeDazerEventUI::StartCountdown() {
    // Stopping first keeps a reopened screen from running two countdowns on the same text.
    StopCountdown();
    if (!_schedule) return;
    _countdownCts.emplace();
    RunCountdown(_countdownCts->Token()).Forget();
}

void RevoruzeDazerEventUI::StopCountdown() {
    if (_countdownCts) _countdownCts->Cancel();
    // Dropping the source after cancelling is fine for the running loop, which holds its own
    // token.
    _countdownCts.reset();
}

engine::Task<> RevoruzeDazerEventUI::RunCountdown(engine::CancelToken token) {
    engine::Ref<RevoruzeDazerEventUI> self(this);
    while (self && !token.IsCancelled()) {
        if (!_remainingTimeText || !_schedule || !_serverTimeManager) co_return;
        // Recomputed from server time on each pass, so late wake-ups do not add up: an end at 1000
        // with the clock at 940 gives 60 seconds.
        const int64_t remaining = _schedule->endTimestamp - _serverTimeManager->NowUnscaled().ToUnixSeconds();
        _remainingTimeText->SetText(FormatRemaining(remaining));
        // Checked after the text is set, so the final zeros are shown before the loop ends.
        if (remaining < 1) co_return;
        // A wait cut off by the token ends the loop here, before the text is touched again.
        if (!co_await engine::Quietly(engine::RealDelay(kCountdownStepSeconds, token))) co_return;
    }
}

}  // namespace cb
