// How a round's result shows, and the end of a game: the rules roll and grant the reward, the base
// wheel spins to the rolled slot (and the bonus or special wheel for a second draw), the feedback
// banner lights with the point toast, and the reward popup opens. None of this can be cancelled.
#include <algorithm>

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "events/curtain_call/screens/curtain_call_mini_game_panel.h"
#include "events/curtain_call/screens/curtain_call_roulette_panel.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

constexpr const char* kFailSound = "Fail";

// A null node is a part the layout leaves out. It is skipped here, so callers can pass Get()
// without testing it first.
void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// A wheel is shown or hidden through the node it sits on. The pointer type picks the overload, so
// wheels and plain nodes are passed the same way by the code below.
void SetShown(CurtainCallRoulettePanel* wheel, bool shown) {
    if (wheel) wheel->GetNode()->SetActive(shown);
}

}  // namespace

void CurtainCallMiniGamePanel::HideRpsResultFeedback() {
    SetShown(_winResultObject.Get(), false);
    SetShown(_loseResultObject.Get(), false);
}

void CurtainCallMiniGamePanel::HideResultFeedback() {
    SetShown(_goodFeedbackObject.Get(), false);
    SetShown(_normalFeedbackObject.Get(), false);
    SetShown(_badFeedbackObject.Get(), false);
}

// ---------------------------------------------------------------- a round's result

// The banner stays its full time, the blinks included, and a pause follows.
engine::Task<> CurtainCallMiniGamePanel::PlayWinResultSequenceAsync() {
    // This reference reads false once the panel is gone. It is tested after a wait, before members
    // are touched again, because closing the screen does not cancel the sequence.
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    HideRpsResultFeedback();
    // The running neon sequence is stopped first, otherwise it would keep painting the lights that
    // the blinks below are about to drive.
    StopNeonSequence();
    SetAiDisplay(std::nullopt);
    if (engine::Ref<engine::Node> banner = _winResultObject) {
        banner->SetActive(true);
        const float blinked = co_await BlinkNeonForCountAsync(_winBlinkCount);
        if (!self) co_return;
        // The time spent blinking is taken off the banner's full time. With a duration of 2 and
        // 1.5 spent blinking, 0.5 is left to wait; if the blinks took 2.5, the difference of -0.5
        // becomes 0 and the wait is skipped.
        const float rest = std::max(_winResultDuration - blinked, 0.0f);
        if (rest > 0) co_await engine::Delay(rest);
        // The banner is hidden before the panel is tested, so it does not stay lit if it outlives
        // the panel.
        if (banner) banner->SetActive(false);
        if (!self) co_return;
    }
    StopNeonSequence();
    InitializeNeonState();
    if (_winPostDelay > 0) co_await engine::Delay(ScaleNeonDuration(_winPostDelay));
}

engine::Task<> CurtainCallMiniGamePanel::PlayDrawSequenceAsync() {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    if (_drawBeforeBlinkDelay > 0) co_await engine::Delay(_drawBeforeBlinkDelay);
    if (!self) co_return;
    co_await BlinkNeonForCountAsync(_drawBlinkCount, _drawBlinkDuration);
    if (_drawAfterBlinkDelay > 0) co_await engine::Delay(_drawAfterBlinkDelay);
}

// The drawn pick keeps its normal look while the picks are disabled.
void CurtainCallMiniGamePanel::ApplyDrawButtonVisual(CurtainCallRpsChoice choice) {
    // The original tints must be stored before the disabled tint is overwritten below, otherwise
    // ResetDrawButtonVisuals would restore the changed one.
    CacheRpsButtonColors();
    engine::Button* button = GetRpsButton(choice);
    if (!button) return;
    button->disabledTint = button->normalTint;
    // The graphic is coloured directly as well, so the look does not wait for the button to
    // repaint itself.
    if (button->targetGraphic) button->targetGraphic->color = button->normalTint;
}

void CurtainCallMiniGamePanel::ResetDrawButtonVisuals() {
    // Without a stored set the tint fields hold no button's real colours, so nothing is written
    // back.
    if (!_hasCachedRpsColors) return;
    const std::pair<engine::Button*, const TintSet*> picks[] = {{_rockButton.Get(), &_rockColors},
                                                                {_paperButton.Get(), &_paperColors},
                                                                {_scissorsButton.Get(), &_scissorsColors}};
    // All three picks are restored, not just the drawn one, so this needs no record of which pick
    // was changed.
    for (auto [button, tints] : picks) {
        if (!button) continue;
        button->normalTint = tints->normal;
        button->pressedTint = tints->pressed;
        button->disabledTint = tints->disabled;
        button->pressScale = tints->pressScale;
    }
}

// Lit, then the fail colour under the banner, then dark row by row from the top.
engine::Task<> CurtainCallMiniGamePanel::PlayLoseResultSequenceAsync() {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    HideRpsResultFeedback();
    StopNeonSequence();
    SetAllNeon(NeonOnColor);
    // The lights stay fully lit for this time before they turn to the fail colour. A delay of 0
    // makes the change follow at once.
    if (_loseFailTransitionDelay > 0) co_await engine::Delay(ScaleNeonDuration(_loseFailTransitionDelay));
    if (!self) co_return;
    SetAllNeon(NeonFailColor);
    // Without a banner in the layout its display time is skipped too, and the lights go straight
    // on to darkening.
    if (engine::Ref<engine::Node> banner = _loseResultObject) {
        banner->SetActive(true);
        co_await engine::Delay(ScaleNeonDuration(_loseResultDuration));
        if (banner) banner->SetActive(false);
        if (!self) co_return;
    }
    co_await TurnOffNeonTopDownAsync();
    // The lights go back to their rest state only after the last row is dark; doing it earlier
    // would undo the darkening.
    if (self) InitializeNeonState();
}

// ---------------------------------------------------------------- the end of a game

engine::Task<> CurtainCallMiniGamePanel::HandleMaxWinAsync() { return EndGameAsync(false); }

engine::Task<> CurtainCallMiniGamePanel::HandleLoseAsync() {
    // The sound is requested before the reward is resolved, so it does not wait for the service
    // call in EndGameAsync.
    AudioUtils::RequestPlaySFX(kFailSound, 1, 1);
    return EndGameAsync(true);
}

void CurtainCallMiniGamePanel::ReturnToWaitingAfterGame() {
    // The streak is cleared before the mode changes, so the save made by SetMode and the wheels it
    // refreshes already see 0.
    _winStreak = 0;
    UpdateWinStreakTexts();
    SetMode(CurtainCallGameMode::Waiting);
    _rpsInputLocked = false;
    // SetMode(Waiting) has just disabled the picks, so this must come after it to leave them
    // enabled. A press made while waiting is still dropped by the mode test in OnRpsSelected.
    SetRpsButtonsInteractable(true);
}

// A loss is rewarded for the streak it reached, 0 included; ten wins for 10.
engine::Task<> CurtainCallMiniGamePanel::EndGameAsync(bool lost) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    // Leaving OnGame first stops the opponent's shuffle, disables the picks and clears the
    // record's in-progress flag before the reward is asked for.
    SetMode(CurtainCallGameMode::Reward);
    // The streak is copied once, so the reward and the wheel displays use the same number across
    // the waits that follow.
    const int32_t winStreakSnapshot = _winStreak;
    std::optional<CurtainCallRewardResult> result;
    if (CurtainCallMiniGameService* rules =
            _curtainCallManager ? _curtainCallManager->MiniGameService() : nullptr) {
        engine::Ref<CurtainCallMiniGameService> service(rules);
        // The outcome is settled before anything is animated. The lose sequence and the wheels
        // below only play out a result that already exists, so skipping or shortening them does
        // not change what was granted.
        result = co_await service->ResolveAndApplyRewardAsync(winStreakSnapshot, _multiplier);
        if (!self) co_return;
    }
    if (lost) {
        co_await PlayLoseResultSequenceAsync();
        if (!self) co_return;
    }
    // No result means there is no slot to spin to. The player gets a toast and the board returns
    // to waiting, but a loss has still played its lose sequence by then.
    if (!result) {
        ToastManager::ShowToast(LocalizationManager::GetLocalizedText("save_failed"), kToastSeconds,
                                ToastType::Default);
        ReturnToWaitingAfterGame();
        co_return;
    }
    co_await PlayRouletteSequenceAsync(*result, winStreakSnapshot);
    if (!self) co_return;
    co_await PlayRewardFeedbackSequenceAsync(*result);
    if (!self) co_return;
    // The board, the wheels' visibility and the active wheel are put back before the waiting mode
    // starts, because a second draw may have left the board in another state with the base wheel
    // hidden.
    ResetBoardAnimatorToIdle();
    SetShown(_bonusRoulettePanel.Get(), false);
    SetShown(_rouletteRoulettePanel.Get(), false);
    SetShown(_roulettePanel.Get(), true);
    SetActiveRoulettePanel(_roulettePanel.Get());
    ReturnToWaitingAfterGame();
}

// The base wheel first; a bonus or roulette row moves the board to its state and spins the second
// wheel. A random row spins the base wheel only.
engine::Task<> CurtainCallMiniGamePanel::PlayRouletteSequenceAsync(CurtainCallRewardResult rewardResult,
                                                                   int32_t winStreakSnapshot) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    // A layout without a base wheel, or a result without a base row, skips this spin but can still
    // reach the second wheel below.
    if (engine::Ref<CurtainCallRoulettePanel> base = _roulettePanel; base && rewardResult.BaseEntry) {
        base->UpdateBaseDisplay(winStreakSnapshot, _multiplier);
        // The wheel is made active before it spins, so its start event already reaches this
        // panel's handlers.
        SetActiveRoulettePanel(base.Get());
        SetShown(_bonusRoulettePanel.Get(), false);
        SetShown(_rouletteRoulettePanel.Get(), false);
        if (_hideBaseRouletteOnBonus) SetShown(base.Get(), true);
        co_await base->PlayBaseRouletteAsync(rewardResult.BaseEntry);
        if (!self) co_return;
    }
    if (rewardResult.IsRandom || !rewardResult.FinalEntry) co_return;
    if (rewardResult.IsBonus && _bonusRoulettePanel) {
        co_await PlaySecondWheelAsync(_bonusRoulettePanel, false, *rewardResult.FinalEntry,
                                      winStreakSnapshot);
        co_return;
    }
    if (rewardResult.IsRoulette && _rouletteRoulettePanel)
        co_await PlaySecondWheelAsync(_rouletteRoulettePanel, true, *rewardResult.FinalEntry,
                                      winStreakSnapshot);
}

engine::Task<> CurtainCallMiniGamePanel::PlaySecondWheelAsync(engine::Ref<CurtainCallRoulettePanel> wheel,
                                                              bool roulette,
                                                              CurtainCallPercentageDataSO finalEntry,
                                                              int32_t winStreakSnapshot) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    co_await (roulette ? PlayRouletteBoardTransitionAsync() : PlayBonusBoardTransitionAsync());
    // Both the panel and the wheel may have gone during the board transition, so both are tested
    // again.
    if (!self || !wheel) co_return;
    if (roulette ? _hideBaseRouletteOnRoulette : _hideBaseRouletteOnBonus)
        SetShown(_roulettePanel.Get(), false);
    SetShown(wheel.Get(), true);
    wheel->UpdateBaseDisplay(winStreakSnapshot, _multiplier);
    // The handlers move from the base wheel to this one before the spin. Otherwise the lights
    // would keep listening to a wheel that has stopped.
    SetActiveRoulettePanel(wheel.Get());
    co_await wheel->PlayBaseRouletteAsync(finalEntry);
}

// ---------------------------------------------------------------- the feedback

void CurtainCallMiniGamePanel::ApplyResultFeedback(EResultFeedbackType feedbackType) {
    // The three banners are set from one value, so at most one is lit and one left from an earlier
    // result goes dark.
    SetAllNeon(NeonOnColor);
    SetShown(_goodFeedbackObject.Get(), feedbackType == EResultFeedbackType::Good);
    SetShown(_normalFeedbackObject.Get(), feedbackType == EResultFeedbackType::Normal);
    SetShown(_badFeedbackObject.Get(), feedbackType == EResultFeedbackType::Bad);
}

void CurtainCallMiniGamePanel::ShowPendingPointToast() {
    if (_pendingPointToast >= 1)
        ToastManager::ShowToast(
            LocalizationManager::GetLocalizedTextFormat("curtaincall_earn_point", _pendingPointToast),
            kToastSeconds, ToastType::Default);
    // The pending amount is cleared whether or not a toast was shown, so a second call does not
    // announce the same points again.
    _pendingPointToast = 0;
}

engine::Task<> CurtainCallMiniGamePanel::PlayRewardFeedbackSequenceAsync(
    CurtainCallRewardResult rewardResult) {
    engine::Ref<CurtainCallMiniGamePanel> self(this);
    // A result without a final row is shown as Normal.
    ApplyResultFeedback(rewardResult.FinalEntry ? rewardResult.FinalEntry->resultFeedbackType
                                                : EResultFeedbackType::Normal);
    _pendingPointToast = rewardResult.PointReward;
    ShowPendingPointToast();
    if (_rewardFeedbackDelay > 0) co_await engine::Delay(_rewardFeedbackDelay);
    if (!self) co_return;
    // The point change is announced after the feedback delay, so listeners hear of it once the
    // banner and toast have had their time. The manager is looked up again because it was last
    // read before the wait.
    if (_curtainCallManager)
        if (CurtainCallMiniGameService* rules = _curtainCallManager->MiniGameService())
            rules->NotifyPointChanged();
    ShowRewardOutcome(rewardResult);
    HideResultFeedback();
    InitializeNeonState();
}

// Points alone open no popup: the toast told them.
void CurtainCallMiniGamePanel::ShowRewardOutcome(const CurtainCallRewardResult& rewardResult) {
    if (rewardResult.CurrencyRewards.empty() && rewardResult.GrantedChips.empty() &&
        rewardResult.GrantedEquipments.empty())
        return;
    auto ui = UIManager::Find();
    // The popup only displays what the rules have already granted, so a missing UI manager or
    // popup loses the display and not the reward.
    auto* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr;
    if (!popup) return;
    popup->ShowAlreadyClaimedRewards(rewardResult.CurrencyRewards, rewardResult.GrantedChips,
                                     rewardResult.GrantedEquipments,
                                     LocalizationManager::GetLocalizedText("reward_obtained"),
                                     LocalizationManager::GetLocalizedText("reward_obtained_desc"), nullptr);
}

}  // namespace cb
