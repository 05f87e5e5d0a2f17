/*
 * Shows the attendance days and passes claims on to the manager, which holds all the state; the
 * popup keeps only a dirty flag and the countdown's cancel source. Opened connects to the
 * manager's progress signal, fills the cards and starts the countdown, and Closed or OnDestroy
 * undoes the connection and the countdown. A progress change only marks the popup dirty, and
 * LateUpdate then redraws it.
 */
#include "events/return_event/return_event_attendance_ui.h"

#include "core/managers/managers.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "events/return_event/return_event_manager.h"
#include "events/return_event/return_event_widgets.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_SCREEN(ReturnEventAttendanceUI, "_claimAllText", "_countdownText", "_claimAllRedDot",
                "_closeButton");

namespace {
void PlayClick() { AudioUtils::RequestPlaySFXUnscaled("ButtonClick", 1, 1); }
}  // namespace

void ReturnEventAttendanceUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &ReturnEventAttendanceUI::OnCloseClicked);
    if (_claimAllButton) _claimAllButton->OnClick(this, &ReturnEventAttendanceUI::OnClaimAllClicked);
    if (_claimAllText) _claimAllText->SetText(UIText::Get("clan_common_claim"));
}

void ReturnEventAttendanceUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _manager = Managers::Find<ReturnEventManager>();
    if (!_manager) return;
    // Disconnecting first keeps a second Opened without a Closed between them from leaving two
    // handlers.
    _manager->OnProgressChanged.DisconnectOwner(this);
    // Several changes in one frame, such as a claim and a mission together, cost a single redraw
    // in LateUpdate.
    _manager->OnProgressChanged.Connect(this, [this] { _isDirty = true; });
    engine::Ref<ReturnEventAttendanceUI> self(this);
    for (size_t i = 0; i < _dayCards.size(); ++i) {
        // Cards are stored from 0 and days count from 1, so the card at index 6 is day 7.
        const int32_t day = static_cast<int32_t>(i) + 1;
        const ReturnMissionRewardDataData* row = _manager->GetAttendanceReward(day);
        if (!_dayCards[i] || !row) continue;
        _dayCards[i]->Setup(day, row->rewardType, row->rewardAmount, [self](int32_t tapped) {
            if (self) self->OnCardTapped(tapped);
        });
    }
    Refresh();
    // Closed cancels the source, so each opening needs a new one; with the old token the countdown
    // loop would end before its first text.
    _countdownCts.Renew();
    RunCountdownAsync(_countdownCts->Token()).Forget();
}

void ReturnEventAttendanceUI::Closed(const UIParams& params) {
    if (_manager) _manager->OnProgressChanged.DisconnectOwner(this);
    _countdownCts->Cancel();
    UIBase::Closed(params);
}

void ReturnEventAttendanceUI::OnDestroy() {
    if (_manager) _manager->OnProgressChanged.DisconnectOwner(this);
    _countdownCts->Cancel();
}

void ReturnEventAttendanceUI::LateUpdate() {
    if (!_isDirty) return;
    // Cleared before the redraw, so that a change signalled during Refresh is kept for the next
    // frame.
    _isDirty = false;
    Refresh();
}

void ReturnEventAttendanceUI::Refresh() {
    if (!_manager) return;
    const int32_t today = _manager->GetCurrentEventDay();
    bool open = false;
    for (size_t i = 0; i < _dayCards.size(); ++i) {
        const int32_t day = static_cast<int32_t>(i) + 1;
        if (_dayCards[i]) _dayCards[i]->SetStatus(today >= day, _manager->IsAttendanceClaimed(day));
        // The button and its red dot follow the manager's answer for each day, even where the card
        // itself is missing. With day 1 claimed and day 2 open, both are on.
        open = open || _manager->CanClaimAttendance(day);
    }
    if (_claimAllButton) _claimAllButton->SetInteractable(open);
    if (_claimAllRedDot) _claimAllRedDot->SetRedDotActive(open);
}

// A day that cannot be claimed shows what it gives.
void ReturnEventAttendanceUI::OnCardTapped(int32_t day) {
    const ReturnMissionRewardDataData* row = _manager ? _manager->GetAttendanceReward(day) : nullptr;
    if (!_manager) return;
    if (!_manager->CanClaimAttendance(day)) {
        PlayClick();
        if (row) return_event::ShowRewardDetail(row->rewardType, row->rewardAmount);
        return;
    }
    const ECurrencyType type = row ? row->rewardType : ECurrencyType::None;
    const int32_t amount = row ? row->rewardAmount : 0;
    std::optional<ReturnEventManager::Rewards> obtained;
    ReturnEventManager::Chips chips;
    // The manager checks the claim again and may still refuse it; then no sound plays and no
    // reward window opens.
    if (!_manager->ClaimAttendanceReward(day, obtained, chips)) return;
    PlayClick();
    return_event::ShowClaimedRewards(return_event::RewardsToShow(obtained, type, amount), chips);
    Refresh();
}

void ReturnEventAttendanceUI::OnClaimAllClicked() {
    if (!_manager || _dayCards.empty()) return;
    std::optional<ReturnEventManager::Rewards> obtained;
    ReturnEventManager::Chips chips;
    if (!_manager->ClaimAllAttendanceRewards(obtained, chips)) return;
    PlayClick();
    // The manager has already added up the rewards of the claimed days, so one window shows them
    // together.
    return_event::ShowClaimedRewards(obtained.value_or(ReturnEventManager::Rewards()), chips);
    Refresh();
}

void ReturnEventAttendanceUI::OnCloseClicked() {
    PlayClick();
    if (auto ui = UIManager::Find()) ui->Hide<ReturnEventAttendanceUI>();
}

engine::Task<> ReturnEventAttendanceUI::RunCountdownAsync(engine::CancelToken token) {
    if (!_countdownText || !_manager) co_return;
    engine::Ref<ReturnEventAttendanceUI> self(this);
    while (self && !token.IsCancelled()) {
        // The text is written before the wait, so the time left appears at once and not a second
        // after opening.
        if (_countdownText && _manager)
            _countdownText->SetText(TextUtility::FormatCountdown(_manager->GetRemainingTime()));
        // Cancelling the token ends the wait with a false result, which ends the loop here instead
        // of throwing.
        if (!co_await engine::Quietly(engine::DelayMs(kCountdownStepMs, token))) co_return;
    }
}

}  // namespace cb
