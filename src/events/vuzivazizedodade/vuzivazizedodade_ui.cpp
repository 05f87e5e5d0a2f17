/*
 * Drives the watering screen: the cycle's progress bar and chests, the growing tree, the water
 * balance, the countdown and the buttons to the event's other popups. The manager owns the counts;
 * a click asks it to water, and Refresh then redraws the screen from its state. The bar and the
 * countdown run as coroutines, each with its own cancel source, which is cancelled before a new
 * run starts. Enabling connects the manager's signals and refreshes, while disabling disconnects
 * them, stops every sequence and lets the manager finish a pending evolution.
 */
#include "events/vuzivazizedodade/vuzivazizedodade_ui.h"

#include <algorithm>
#include <cmath>

#include "core/assets/resource_utility.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/numeric.h"
#include "engine/values/time_span.h"
#include "events/event_shop/event_shop_screens.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_badges.h"
#include "events/vuzivazizedodade/vuzivazizedodade_popups.h"
#include "player/currency/currency_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/info/reward_preview_popup.h"
#include "ui/popups/toast_manager.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_COMPONENT(TreeVisual, "animator");
REGISTER_COMPONENT(VuzivazizEdodadeUI, "_seasonText", "_progressText", "_countdownText", "_waterAmountText",
                   "_waterOnceButton", "_waterMaxButton", "_missionsButton", "_shopButton", "_passButton",
                   "_tutorialButton", "_waterShopButton", "_closeButton", "_skipEvolutionButton",
                   "_progressSlider", "_rewardPreviewPopup", "_waterIconImage", "_growUPEffect",
                   "_skipButtonFadeGroup");

namespace {

constexpr int32_t kCycle = VuzivazizEdodadeManager::CycleLength;
// The tree moves on one stage for each 25 waterings in the cycle.
constexpr int32_t kWateringsPerStage = 25;
constexpr float kToastSeconds = 0.1f;
constexpr const char* kNoValue = "-";

// Quickest for a step of one, 0.6 s for the whole bar.
constexpr float kProgressMinSeconds = 0.15f, kProgressSpanSeconds = 0.45f;

// An index past the table gets the last percent, so surplus chests or buttons act like the final
// one.
int32_t MilestonePercent(size_t index) {
    constexpr size_t count = std::size(VuzivazizEdodadeUI::kMilestonePercents);
    return VuzivazizEdodadeUI::kMilestonePercents[std::min(index, count - 1)];
}

}  // namespace

// ---- creation, showing, hiding

void VuzivazizEdodadeUI::OnCreate() {
    UIBase::OnCreate();
    _wrManager = Managers::Find<VuzivazizEdodadeManager>();
    _uiManager = UIManager::Find();
    _serverTimeManager = Managers::Find<ServerTimeManager>();
    _eventScheduleManager = Managers::Find<EventScheduleManager>();
    using U = VuzivazizEdodadeUI;
    // Pairs each button with its handler; a button that is not bound is skipped, so a layout may
    // leave some out.
    const std::pair<engine::Ref<engine::Button>*, void (U::*)()> bindings[] = {
        {&_waterOnceButton, &U::OnClickWaterOnce},
        {&_waterMaxButton, &U::OnClickWaterMax},
        {&_missionsButton, &U::OnClickMissions},
        {&_shopButton, &U::OnClickShop},
        {&_passButton, &U::OnClickPass},
        {&_waterShopButton, &U::OnClickWaterPackageShop},
        {&_closeButton, &U::OnClose},
        {&_skipEvolutionButton, &U::OnClickSkipEvolution},
        {&_tutorialButton, &U::OnClickTutorial},
    };
    for (const auto& [button, handler] : bindings)
        if (*button) (*button)->OnClick(this, handler);
    // The skip button starts hidden and inactive, the same state CancelEvolutionSequence returns
    // it to.
    if (_skipButtonFadeGroup) {
        _skipButtonFadeGroup->alpha = 0;
        _skipButtonFadeGroup->GetNode()->SetActive(false);
    }
    TryAttachRedDot(_missionsButton.Get(), "Lobby.Event.VuzivazizEdodade.Missions");
    TryAttachRedDot(_passButton.Get(), "Lobby.Event.VuzivazizEdodade.Pass");
    TryAttachRedDot(_waterShopButton.Get(), "Lobby.Event.VuzivazizEdodade.WaterShop");
    SetupMilestoneButtons();
    SetupTopBox();
    // The tree is set here directly from the saved count, because Refresh does not touch it.
    // Without a manager it shows the first stage.
    ApplyTreeStageImmediate(GetStageIndexForWaterCount(_wrManager ? _wrManager->WateredCountInCycle() : 0));
}

// Connects what OnDisable disconnects, so a hidden screen does not react to the manager. The
// closing Refresh catches up on anything that changed meanwhile.
void VuzivazizEdodadeUI::OnEnable() {
    if (_wrManager) {
        _wrManager->OnWateringProcessed.Connect(this, &VuzivazizEdodadeUI::HandleWateringProcessed);
        _wrManager->OnWaterAmountChanged.Connect(this, &VuzivazizEdodadeUI::HandleWaterAmountChanged);
    }
    if (auto* badges = FeatureBadges::Find<VuzivazizEdodadeBadges>()) badges->CheckAll();
    Refresh();
}

// Hiding always ends a play-out: the manager takes waterings again.
void VuzivazizEdodadeUI::OnDisable() {
    if (_wrManager) {
        _wrManager->OnWateringProcessed.DisconnectOwner(this);
        _wrManager->OnWaterAmountChanged.DisconnectOwner(this);
    }
    // The running sequences are stopped before the manager is told to end the evolution, so none
    // of them goes on drawing a cycle that is being reset. The signals are already disconnected,
    // so this screen does not hear of that reset; the next OnEnable redraws it.
    SubscribeRewardPopupClosed(false);
    CancelProgressAnimation();
    StopCountdown();
    CancelEvolutionSequence();
    CancelCycleResetSequence();
    if (_wrManager) _wrManager->EndEvolutionAndApplyResetIfNeeded();
    HideRelatedPopupsIfEventClosed();
}

// Repeats the cancelling from OnDisable but leaves the manager alone. Each cancel does nothing
// harmful when there is nothing left to stop.
void VuzivazizEdodadeUI::OnDestroy() {
    SubscribeRewardPopupClosed(false);
    CancelProgressAnimation();
    StopCountdown();
    CancelEvolutionSequence();
    CancelCycleResetSequence();
}

void VuzivazizEdodadeUI::Refresh() {
    // Until the event is initialized the labels show a dash, the countdown stops and watering is
    // disabled, so no stale numbers stay on screen.
    if (!_wrManager || !_wrManager->IsEventInitialized()) {
        for (engine::UiText* label : {_seasonText.Get(), _progressText.Get(), _countdownText.Get()})
            if (label) label->SetText(kNoValue);
        StopCountdown();
        SetButtonsInteractable(false);
        UpdateWaterDisplay();
        return;
    }
    if (_seasonText)
        _seasonText->SetText(
            UIText::Format("season_number", {std::to_string(_wrManager->CurrentSeasonNumber())}));
    const int32_t count = _wrManager->WateredCountInCycle();
    // The range must be set before AnimateProgress, which clamps its target to the slider's
    // minimum and maximum.
    if (_progressSlider) {
        _progressSlider->minValue = 0;
        _progressSlider->maxValue = kCycle;
    }
    UpdateMilestoneBoxes(count, kCycle);
    AnimateProgress(count, kCycle);
    StartCountdownForCurrentEvent();
    UpdateWaterDisplay();
    // Watering stays disabled while an evolution plays; the other buttons are not affected.
    SetButtonsInteractable(!_wrManager->IsPlayingEvolution());
}

void VuzivazizEdodadeUI::SetButtonsInteractable(bool interactable) {
    if (_waterOnceButton) _waterOnceButton->interactable = interactable;
    if (_waterMaxButton) _waterMaxButton->interactable = interactable;
}

void VuzivazizEdodadeUI::UpdateWaterDisplay() {
    if (_waterAmountText) {
        const bool known = _wrManager && _wrManager->IsEventInitialized();
        _waterAmountText->SetText(known ? std::to_string(_wrManager->WaterAmount()) : kNoValue);
    }
    if (!_waterIconImage) return;
    std::optional<Sprite> icon = ResourceUtility::GetWastelandWaterIcon();
    if (icon) _waterIconImage->SetSprite(icon->path);
    // Without an icon the image is switched off, so it does not show an old or empty sprite.
    _waterIconImage->SetEnabled(icon.has_value());
}

void VuzivazizEdodadeUI::SetupTopBox() {
    if (!_topCurrencyBox) return;
    _topCurrencyBox->ShowWalletCurrencies({ECurrencyType::Gem, ECurrencyType::WasteLandCurrency_Water,
                                           ECurrencyType::WasteLandCurrency_GoldFruit},
                                          Managers::Find<CurrencyManager>().Get());
}

void VuzivazizEdodadeUI::TryAttachRedDot(engine::Button* button, const std::string& nodeId) {
    if (!button || nodeId.empty()) return;
    RedDotComponent::GetOrAdd(button->GetNode())->SetNodeID(nodeId);
}

// Retries the lookups that found nothing in OnCreate, so a manager that appears later is still
// picked up.
void VuzivazizEdodadeUI::EnsureEventTimeManagers() {
    if (!_serverTimeManager) _serverTimeManager = Managers::Find<ServerTimeManager>();
    if (!_eventScheduleManager) _eventScheduleManager = Managers::Find<EventScheduleManager>();
}

// Once the event is over, its own popups go with the screen.
void VuzivazizEdodadeUI::HideRelatedPopupsIfEventClosed() {
    // While the event is still scheduled as active the popups stay, since this screen may be
    // hidden merely because another one opened. Without a schedule manager the event counts as
    // closed.
    EnsureEventTimeManagers();
    if (_eventScheduleManager && _eventScheduleManager->GetActiveEventByType(EEventType::VuzivazizEdodade))
        return;
    if (!_uiManager) _uiManager = UIManager::Find();
    if (!_uiManager) return;
    _uiManager->Hide<VuzivazizEdodadeQuestUI>();
    _uiManager->Hide<VuzivazizEdodadePackagePopup>();
    _uiManager->Hide<VuzivazizEdodadePassPopupUI>();
    _uiManager->Hide<EventShopPopup>();
}

// ---- the cycle's bar and chests

void VuzivazizEdodadeUI::UpdateMilestoneBoxes(int32_t currentValue, int32_t maxValue) {
    for (size_t i = 0; i < _milestoneBoxes.size(); ++i) {
        engine::UiImage* box = _milestoneBoxes[i].Get();
        if (!box) continue;
        const int32_t percent = std::clamp(MilestonePercent(i), 0, 100);
        // Turns the chest's percent into a watering count. With a maximum of 40, a 25 percent
        // chest has the threshold 10: it is closed at 9 and open at 10.
        const int32_t threshold = engine::RoundToInt<int32_t>(percent / 100.0f * std::max(maxValue, 1));
        const std::string& sprite = currentValue < threshold ? _boxClosedSprite : _boxOpenSprite;
        if (!sprite.empty()) box->SetSprite(sprite);
    }
}

// Moves the bar from wherever it stands to the target. Without a slider only the text is updated,
// at once. An animation still running is cancelled first, so two never write to the bar together.
void VuzivazizEdodadeUI::AnimateProgress(int32_t targetValue, int32_t maxValue) {
    if (!_progressSlider) {
        UpdateProgressText(targetValue, maxValue);
        return;
    }
    CancelProgressAnimation();
    _progressAnimCts.emplace();
    AnimateProgressAsync(targetValue, maxValue, _progressAnimCts->Token()).Forget();
}

// Eases with smoothstep over 0.15 s for the smallest change up to 0.6 s for the whole bar.
engine::Task<> VuzivazizEdodadeUI::AnimateProgressAsync(int32_t targetValue, int32_t maxValue,
                                                        engine::CancelToken token) {
    // The reference is tested again after each wait, because the screen may be destroyed while the
    // coroutine is suspended.
    engine::Ref<VuzivazizEdodadeUI> self(this);
    if (!_progressSlider) co_return;
    const float start = _progressSlider->value;
    const float end =
        std::clamp(static_cast<float>(targetValue), _progressSlider->minValue, _progressSlider->maxValue);
    auto show = [this, maxValue](float value) {
        UpdateProgressText(engine::RoundToInt<int32_t>(value), maxValue);
    };
    // With no visible change there is nothing to ease, but the value and text are still written,
    // so a changed maximum shows.
    if (std::fabs(end - start) < 1e-5f) {
        _progressSlider->SetValue(end, false);
        show(end);
        co_return;
    }
    // The time grows with the share of the bar covered. Moving by 50 with a maximum of 100 takes
    // 0.15 + 0.45 * 0.5 = 0.375 seconds. The inner floor of 1 prevents a division by zero.
    const float duration =
        kProgressMinSeconds +
        kProgressSpanSeconds *
            std::min(1.0f, std::fabs(end - start) / static_cast<float>(std::max(maxValue, 1)));
    show(start);
    for (float elapsed = 0; elapsed < duration;) {
        if (token.IsCancelled()) co_return;
        if (!self || !_progressSlider) co_return;
        elapsed += engine::Time::Delta();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // Starts and ends slowly. At a quarter of the time this gives 0.0625 * 2.5 = 0.15625, so a
        // move from 0 to 40 stands at 6.25 and the text reads 6.
        const float eased = t * t * (3 - 2 * t);
        const float value = start + (end - start) * eased;
        _progressSlider->SetValue(value, false);
        show(value);
        // A cancelled wait leaves the bar where it is, and the next animation starts from that
        // point without a jump.
        if (!co_await engine::Quietly(engine::NextFrame(token))) co_return;
    }
    if (!self || !_progressSlider) co_return;
    // Writes the exact target, so rounding in the interpolation cannot leave the bar slightly off.
    _progressSlider->SetValue(end, false);
    show(end);
}

void VuzivazizEdodadeUI::UpdateProgressText(int32_t current, int32_t maxValue) {
    if (!_progressText) return;
    // The shown count is held between 0 and the maximum, so 105 of 100 reads 100/100. The maximum
    // must not be negative, or the clamp has no valid range.
    _progressText->SetText(UIText::FormatText(
        "{0}/{1}", {std::to_string(std::clamp(current, 0, maxValue)), std::to_string(maxValue)}));
}

void VuzivazizEdodadeUI::CancelProgressAnimation() {
    if (!_progressAnimCts) return;
    // Cancelling comes before the reset, because the coroutine holds only a token and would
    // otherwise never learn that it should stop.
    _progressAnimCts->Cancel();
    _progressAnimCts.reset();
}

void VuzivazizEdodadeUI::SetupMilestoneButtons() {
    for (size_t i = 0; i < _milestoneButtons.size(); ++i) {
        engine::Button* button = _milestoneButtons[i].Get();
        if (!button) continue;
        // Old listeners are cleared first, so setting up again does not make one click open the
        // preview twice. The index is captured by value and stays right after the loop ends.
        button->onClick.Clear();
        button->onClick.Connect(this, [this, i] { OnClickMilestone(i); });
    }
}

void VuzivazizEdodadeUI::OnClickMilestone(size_t index) {
    // The preview is anchored to the button if there is one, otherwise to the chest image. With
    // neither, the anchor is null and the preview is still requested.
    engine::Node* anchor = nullptr;
    if (index < _milestoneButtons.size() && _milestoneButtons[index])
        anchor = _milestoneButtons[index]->GetNode();
    else if (index < _milestoneBoxes.size() && _milestoneBoxes[index])
        anchor = _milestoneBoxes[index]->GetNode();
    ShowMilestoneRewardPreview(MilestonePercent(index), anchor);
}

void VuzivazizEdodadeUI::ShowMilestoneRewardPreview(int32_t milestoneValue, engine::Node* anchor) {
    std::optional<Rewards> rewards = BuildMilestoneReward(milestoneValue);
    // A value that matches no reward gives a short toast in place of an empty popup.
    if (!rewards) {
        ToastManager::ShowToast(kNoRewardInfo, kToastSeconds, ToastType::Default);
        return;
    }
    if (!_rewardPreviewPopup) return;
    _rewardPreviewPopup->ShowPreview(*rewards, anchor, nullptr,
                                     LocalizationManager::GetLocalizedTextFormat("box_info"));
}

// The screen's own copy of what the manager pays at each chest.
std::optional<VuzivazizEdodadeUI::Rewards> VuzivazizEdodadeUI::BuildMilestoneReward(int32_t milestoneValue) {
    // The full cycle is checked first and pays gold fruit; other values must equal a milestone's
    // step exactly. The click handler passes a percent, which is compared here directly with the
    // cycle length and the steps, so these must stay on the same scale.
    if (milestoneValue == kCycle)
        return Rewards{
            {VuzivazizEdodadeManager::GoldFruitCurrencyType, VuzivazizEdodadeManager::GoldFruitPerCycle}};
    for (const VuzivazizEdodadeManager::Milestone& milestone : VuzivazizEdodadeManager::Milestones)
        if (milestone.step == milestoneValue) return Rewards{{milestone.reward, milestone.amount}};
    return std::nullopt;
}

// ---- watering

void VuzivazizEdodadeUI::OnClickWaterOnce() {
    // The water check comes last because it has a side effect: when water is short it opens the
    // package popup.
    if (!_wrManager || !_wrManager->IsEventInitialized() || !HasEnoughWater(1)) return;
    if (_wrManager->TryWater(1)) Refresh();
}

// A full cycle still playing out takes nothing; with no water the shop opens.
void VuzivazizEdodadeUI::OnClickWaterMax() {
    if (!_wrManager || !_wrManager->IsEventInitialized()) return;
    const int32_t requested = _wrManager->GetMaxWaterUsableNow();
    if (requested < 1) {
        // A request of zero has more than one cause, so the popup opens only when the balance
        // itself is empty.
        if (_wrManager->WaterAmount() < 1) ShowWaterShortageToast();
        return;
    }
    if (_wrManager->TryWater(requested)) Refresh();
}

bool VuzivazizEdodadeUI::HasEnoughWater(int32_t required) {
    if (!_wrManager) return false;
    if (_wrManager->WaterAmount() >= required) return true;
    ShowWaterShortageToast();
    return false;
}

void VuzivazizEdodadeUI::ShowWaterShortageToast() {
    // Opens the water package popup; no toast is shown.
    if (_uiManager) _uiManager->Show<VuzivazizEdodadePackagePopup>();
}

// ---- the tree

int32_t VuzivazizEdodadeUI::StageIndexForWaterCount(int32_t wateredCount, int32_t stageCount) {
    // Whole-number division picks the stage: with five stages, 24 waterings give 0, 25 give 1 and
    // 60 give 2. With four stages, 100 would give 4 and is held at 3. Fewer than two stages always
    // give 0, which also keeps the clamp's upper bound from going negative.
    if (stageCount < 2) return 0;
    return std::clamp(wateredCount / kWateringsPerStage, 0, stageCount - 1);
}

int32_t VuzivazizEdodadeUI::GetStageIndexForWaterCount(int32_t wateredCount) const {
    return StageIndexForWaterCount(wateredCount, static_cast<int32_t>(_treeStages.size()));
}

// Uses the same 25-step division as the watering count, so a milestone of 50 maps to stage 2 if
// there are at least three stages.
int32_t VuzivazizEdodadeUI::GetStageIndexForMilestone(int32_t milestone) const {
    if (_treeStages.empty()) return 0;
    return std::clamp(milestone / kWateringsPerStage, 0, static_cast<int32_t>(_treeStages.size()) - 1);
}

// Leaves one stage active and switches off all the others, without any transition. An out-of-range
// index is pulled to the nearest stage, and with no stages the remembered one is unchanged.
void VuzivazizEdodadeUI::ApplyTreeStageImmediate(int32_t stageIndex) {
    if (_treeStages.empty()) return;
    const int32_t stage = std::clamp(stageIndex, 0, static_cast<int32_t>(_treeStages.size()) - 1);
    for (int32_t i = 0; i < static_cast<int32_t>(_treeStages.size()); ++i) SetTreeActive(i, i == stage);
    _currentTreeStage = stage;
}

void VuzivazizEdodadeUI::SetTreeActive(int32_t stageIndex, bool active) {
    // Guards against a late call on a destroyed screen, before the stage list is read.
    if (IsDestroyed()) return;
    if (TreeVisual* tree = GetTree(stageIndex)) tree->root()->SetActive(active);
}

TreeVisual* VuzivazizEdodadeUI::GetTree(int32_t index) const {
    // An index outside the list gives null, as an unbound stage may, so callers make one check for
    // both.
    if (index < 0 || index >= static_cast<int32_t>(_treeStages.size())) return nullptr;
    return _treeStages[index].Get();
}

// A stage without the trigger plays nothing; the play-out's waits run all the same.
void VuzivazizEdodadeUI::TriggerTreeEnd(int32_t stageIndex) {
    TreeVisual* tree = GetTree(stageIndex);
    if (!tree || !tree->animator) return;
    // A name set on the tree itself wins over the screen's common one.
    const std::string& name = tree->endTriggerName.empty() ? _treeEndTriggerName : tree->endTriggerName;
    if (!AnimatorHasTrigger(tree->animator.Get(), name)) return;
    // A trigger left pending from an earlier call is cleared first, so the animation is requested
    // once.
    tree->animator->ResetTrigger(name);
    tree->animator->SetTrigger(name);
}

bool VuzivazizEdodadeUI::AnimatorHasTrigger(engine::Animator* animator, const std::string& triggerName) {
    return animator && !triggerName.empty() && animator->HasTrigger(triggerName);
}

void VuzivazizEdodadeUI::CancelEvolutionSequence() {
    if (_evolutionCts) {
        _evolutionCts->Cancel();
        _evolutionCts.reset();
    }
    // The cleanup runs even when no sequence is active, so a leftover skip request cannot cut
    // short the next evolution, and the skip button and growth effect are hidden in any case.
    _skipRequested = false;
    if (_skipButtonFadeGroup) {
        _skipButtonFadeGroup->alpha = 0;
        _skipButtonFadeGroup->GetNode()->SetActive(false);
    }
    if (_growUPEffect) _growUPEffect->SetActive(false);
}

void VuzivazizEdodadeUI::CancelCycleResetSequence() {
    if (!_cycleResetCts) return;
    _cycleResetCts->Cancel();
    _cycleResetCts.reset();
}

// ---- the time left

void VuzivazizEdodadeUI::StartCountdownForCurrentEvent() {
    // Refresh calls this each time, so the old loop is stopped before a new one starts and only
    // one writes to the label. With no active event the label shows a dash and no loop runs.
    if (!_countdownText) return;
    EnsureEventTimeManagers();
    EventScheduleRef schedule =
        _eventScheduleManager ? _eventScheduleManager->GetActiveEventByType(EEventType::VuzivazizEdodade)
                              : nullptr;
    StopCountdown();
    if (!schedule) {
        _countdownText->SetText(kNoValue);
        return;
    }
    _countdownCts.emplace();
    UpdateCountdownLoop(schedule->endTimestamp, _countdownCts->Token()).Forget();
}

engine::Task<> VuzivazizEdodadeUI::UpdateCountdownLoop(int64_t endTimestamp, engine::CancelToken token) {
    engine::Ref<VuzivazizEdodadeUI> self(this);
    const engine::DateTime end = engine::DateTime::FromUnixSeconds(endTimestamp);
    while (!token.IsCancelled() && self && _countdownText) {
        EnsureEventTimeManagers();
        // The time is read again on each pass, not counted down, so a late wake-up does not add up
        // to drift. The device's UTC clock is used only while there is no server time manager.
        const engine::DateTime now =
            _serverTimeManager ? _serverTimeManager->NowUnscaled() : engine::DateTime::SystemUtcNow();
        const engine::TimeSpan remaining = end - now;
        // At or past the end the label settles on zero and the loop finishes by itself.
        if (remaining <= engine::TimeSpan::Zero()) {
            _countdownText->SetText(FormatCountdown(engine::TimeSpan::Zero()));
            co_return;
        }
        _countdownText->SetText(FormatCountdown(remaining));
        if (!co_await engine::Quietly(engine::Delay(1, token))) co_return;
    }
}

void VuzivazizEdodadeUI::StopCountdown() {
    if (!_countdownCts) return;
    _countdownCts->Cancel();
    _countdownCts.reset();
}

std::string VuzivazizEdodadeUI::FormatCountdown(engine::TimeSpan span) {
    // Negative spans count as zero. The largest unit chooses the format: 1 day, 2 hours, 5 minutes
    // and 40 seconds passes 1, 2 and 5 and drops the seconds, 3 hours, 4 minutes and 5 seconds
    // passes 3, 4 and 5, and 90 seconds passes 1 and 30.
    if (span < engine::TimeSpan::Zero()) span = engine::TimeSpan::Zero();
    const auto text = [](int value) { return std::to_string(value); };
    if (span.Days() >= 1)
        return UIText::Format("remaining_time_format_full",
                              {text(span.Days()), text(span.Hours()), text(span.Minutes())});
    if (span.Hours() >= 1)
        return UIText::Format("remaining_time_format_hours",
                              {text(span.Hours()), text(span.Minutes()), text(span.Seconds())});
    return UIText::Format("remaining_time_format_minutes", {text(span.Minutes()), text(span.Seconds())});
}

// ---- the event's other screens

void VuzivazizEdodadeUI::OnClickMissions() {
    if (auto ui = UIManager::Find()) ui->Show<VuzivazizEdodadeQuestUI>();
}

void VuzivazizEdodadeUI::OnClickShop() {
    // The event type goes along as a parameter, because this popup class is not specific to the
    // event and has to be told whose shop to open.
    if (auto ui = UIManager::Find()) ui->Show<EventShopPopup>(UIParams{EEventType::VuzivazizEdodade});
}

void VuzivazizEdodadeUI::OnClickPass() {
    if (_uiManager) _uiManager->Show<VuzivazizEdodadePassPopupUI>();
}

void VuzivazizEdodadeUI::OnClickWaterPackageShop() {
    if (auto ui = UIManager::Find()) ui->Show<VuzivazizEdodadePackagePopup>();
}

void VuzivazizEdodadeUI::OnClickTutorial() {
    if (_uiManager) _uiManager->Show<EventWastelanRevivalTutorialPopup>();
}

// Inside the hub the screen is never opened on its own, so this changes nothing there.
void VuzivazizEdodadeUI::OnClose() {
    if (_uiManager) _uiManager->Hide<VuzivazizEdodadeUI>();
}

}  // namespace cb
