/*
 * Runs the tower's sweep popup, the overlay shown during fast auto progress, and the warning
 * before a challenge without reward. The two popups take a race and a callback by position in
 * UIParams, look up RaceTowerManager when created, and keep no counts of their own: they ask the
 * manager again whenever they need one. A sweep goes from click to claim to reward popup, then
 * calls the opener's callback and redraws. The overlay holds only a display state, set from
 * outside, and a touch on it is passed to the manager of the mode being played.
 */
#include "modes/race_tower/screens/race_tower_popups.h"

#include "boot/scenes/game_mode_type.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/ark/ark_manager.h"
#include "modes/race_tower/race_tower_manager.h"
#include "modes/race_tower/race_tower_utility.h"
#include "modes/race_tower/screens/race_tower_screen_kit.h"
#include "modes/vanguard/vanguard_manager.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(RaceTowerSweepPopup, "_sweepMaxRedDot");
REGISTER_SCREEN(RaceTowerFastAutoProgressUI);
REGISTER_SCREEN(RaceTowerNoRewardWarningPopup);

using race_tower_screens::Close;
using race_tower_screens::Unhook;

// ---- Sweep

void RaceTowerSweepPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _manager = Managers::Find<RaceTowerManager>();
    if (_backgroundButton) _backgroundButton->OnClick(this, &RaceTowerSweepPopup::OnClickClose);
    if (_closeButton) _closeButton->OnClick(this, &RaceTowerSweepPopup::OnClickClose);
    if (_sweepOnceButton) _sweepOnceButton->OnClick(this, &RaceTowerSweepPopup::OnClickSweepOnce);
    if (_sweepMaxButton) {
        _sweepMaxButton->OnClick(this, &RaceTowerSweepPopup::OnClickSweepMax);
        // The badge follows what the popup counts, not a node of the badge tree.
        if (!_sweepMaxRedDot)
            _sweepMaxRedDot =
                engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_sweepMaxButton->GetNode()));
        // UpdateSweepButtons decides when this badge is lit, so it must not sign itself up with
        // the badge manager, which could set it differently.
        if (_sweepMaxRedDot) _sweepMaxRedDot->_autoRegister = false;
    }
}

void RaceTowerSweepPopup::OnDestroy() {
    Unhook({_backgroundButton.Get(), _closeButton.Get(), _sweepOnceButton.Get(), _sweepMaxButton.Get()},
           this);
    if (_sweepMaxRedDot) _sweepMaxRedDot->UnregisterFromManager();
}

// Both parameters are optional: without a race the popup shows Human, and without a callback
// nothing is told after a sweep. Both are assigned on each opening, so nothing carries over from
// the last one.
void RaceTowerSweepPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* race = params.Get<EUnitRaceType>(0);
    _currentRaceType = race ? *race : EUnitRaceType::Human;
    const auto* refresh = params.Get<std::function<void()>>(1);
    _onRefreshCallback = refresh ? *refresh : nullptr;
    RefreshUI();
}

// Called on opening and again after each sweep. The count and the stage are read once here and
// handed on, so the texts, preview and buttons agree.
void RaceTowerSweepPopup::RefreshUI() {
    if (!_manager) return;
    const auto race = static_cast<int32_t>(_currentRaceType);
    const int32_t remaining = _manager->GetRemainingRewardCount(race);
    const int32_t stage = _manager->GetMaxClearedStage(_currentRaceType);
    if (_remainRewardCountText)
        _remainRewardCountText->SetText(
            RaceTowerUtility::FormatRewardCount(remaining, _manager->MaxDailyRewardCount()));
    // A stage below 1 means that no floor has been cleared, and the name is left blank.
    if (_clearStageText)
        _clearStageText->SetText(stage < 1 ? std::string() : RaceTowerUtility::GetStageName(stage, race));
    RefreshRewardPreview(stage);
    UpdateSweepButtons(remaining);
}

void RaceTowerSweepPopup::RefreshRewardPreview(int32_t stageId) {
    // The old cells are destroyed before new ones are made, or each refresh would add another row
    // of items behind the last.
    for (engine::Ref<engine::Node>& cell : _rewardItems)
        if (cell) cell->Destroy();
    _rewardItems.clear();
    if (!_rewardPreviewRoot || !_manager) return;
    // Previews a single sweep, whatever number the larger button offers.
    const RaceTowerRewardMap preview = _manager->CalculateSweepReward(stageId, 1);
    if (_noRewardNote) _noRewardNote->SetActive(preview.empty());
    for (const auto& [type, amount] : preview) {
        engine::Node* node =
            engine::TemplateLibrary::Main().Instantiate(kItemCellTemplate, _rewardPreviewRoot.Get());
        // If the template can't be built once, the rest would fail too, so the preview ends with
        // what it has.
        if (!node) return;
        if (auto* cell = node->GetComponent<ItemDisplayComponent>()) cell->SetupItem(type, amount);
        _rewardItems.emplace_back(node);
    }
}

// A full day's ten shows no badge on the sweep of all.
void RaceTowerSweepPopup::UpdateSweepButtons(int32_t remaining) {
    constexpr int32_t kFullDay = 10;
    // With 4 left, both buttons work, the larger one offers 4 and the badge is lit. With 10 left,
    // both work without a badge. With 1 left, only the single sweep is shown; with 0, it stays
    // visible but disabled.
    if (_sweepOnceButton) _sweepOnceButton->SetInteractable(remaining > 0);
    if (_sweepMaxButton) {
        _sweepMaxButton->GetNode()->SetActive(remaining > 1);
        _sweepMaxButton->SetInteractable(remaining > 1);
    }
    if (_sweepOnceText) _sweepOnceText->SetText(UIText::Format(KEY_SWEEP_WITH_COUNT, {"1"}));
    if (_sweepMaxText && remaining > 1)
        _sweepMaxText->SetText(UIText::Format(KEY_SWEEP_WITH_COUNT, {std::to_string(remaining)}));
    if (_sweepMaxRedDot) _sweepMaxRedDot->SetRedDotActive(remaining >= 1 && remaining < kFullDay);
}

void RaceTowerSweepPopup::OnClickSweepOnce() { ExecuteSweepAsync(1).Forget(); }

void RaceTowerSweepPopup::OnClickSweepMax() {
    // The count is asked for at the moment of the click, not taken from the label, which may be
    // older.
    if (_manager)
        ExecuteSweepAsync(_manager->GetRemainingRewardCount(static_cast<int32_t>(_currentRaceType))).Forget();
}

engine::Task<> RaceTowerSweepPopup::ExecuteSweepAsync(int32_t count) {
    // A reference of its own keeps hold of the manager over the wait, apart from the popup's
    // member.
    engine::Ref<RaceTowerManager> manager = _manager;
    const auto race = static_cast<int32_t>(_currentRaceType);
    // Checked again although the buttons are disabled at zero, because the count may have changed
    // since they were drawn. Nothing is sent when no sweep is left.
    if (!manager || manager->GetRemainingRewardCount(race) < 1) co_return;
    engine::Ref<RaceTowerSweepPopup> self(this);
    RaceTowerRewardMap granted = co_await manager->ClaimSweepRewardAsync(race, count);
    // The popup may have been closed during the claim. Then neither the reward popup nor the
    // refresh callback runs from here.
    if (!self) co_return;
    race_tower_screens::ShowGranted(granted, UIText::Get("congratulations"),
                                    RewardClaimPopupUI::DefaultDescription());
    // The opener is told before the popup redraws itself; by then the claim has finished, so both
    // read the count as it stands after it.
    if (_onRefreshCallback) _onRefreshCallback();
    RefreshUI();
}

void RaceTowerSweepPopup::OnClickClose() { Close(this); }

// ---- Fast auto progress

void RaceTowerFastAutoProgressUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Navigator;
    if (_touchArea) _touchArea->OnClick(this, &RaceTowerFastAutoProgressUI::OnTouchAreaClicked);
    // Brings the widgets in line with the starting state, since the layout may have been saved
    // looking otherwise.
    SetDisplayState(DisplayState::AutoActive);
}

void RaceTowerFastAutoProgressUI::OnDestroy() { Unhook({_touchArea.Get()}, this); }

// Only while the mode plays itself does the overlay take the touches; otherwise they reach the battle.
void RaceTowerFastAutoProgressUI::SetDisplayState(DisplayState state, int32_t countdownSeconds) {
    _state = state;
    const bool active = state == DisplayState::AutoActive;
    if (_touchArea) {
        // The button, its image and the raycast target change together. An image still open to
        // raycasts would swallow touches meant for the battle, even with its button disabled.
        _touchArea->SetInteractable(active);
        if (auto* image = _touchArea->GetNode()->GetComponent<engine::UiImage>()) {
            image->SetEnabled(active);
            image->raycastTarget = active;
        }
    }
    // The band is up in AutoActive and Countdown, the caption in Countdown alone.
    if (_band) _band->SetActive(state != DisplayState::ManualIdle);
    if (_countdownCaption) _countdownCaption->SetActive(state == DisplayState::Countdown);
    if (!_countdownText) return;
    // AutoActive shows a fixed text and ignores the seconds. Countdown with 3 shows "3", and
    // ManualIdle empties the text.
    if (active)
        _countdownText->SetText(UIText::Get("racetower_autoProgress"));
    else
        _countdownText->SetText(state == DisplayState::Countdown ? std::to_string(countdownSeconds)
                                                                 : std::string());
}

// The duel mode and the Ark hand control back through their own managers.
void RaceTowerFastAutoProgressUI::OnTouchAreaClicked() {
    if (SceneManager::GameModeNow() == GameModeType::Vanguard) {
        if (auto vanguard = Managers::Find<VanguardManager>()) vanguard->ExitFastAutoProgress();
        // Returns even when the manager was not found, so the touch never reaches another mode's
        // manager.
        return;
    }
    if (SceneManager::GameModeNow() == GameModeType::Ark) {
        if (auto ark = Managers::Find<ArkManager>()) ark->ExitFastAutoProgress();
        return;
    }
    // In any other mode a touch does nothing, even if a RaceTowerManager exists.
    if (SceneManager::GameModeNow() != GameModeType::RaceTower) return;
    if (auto tower = Managers::Find<RaceTowerManager>()) tower->ExitFastAutoProgress();
}

// ---- No-reward warning

void RaceTowerNoRewardWarningPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _manager = Managers::Find<RaceTowerManager>();
    if (_confirmButton) _confirmButton->OnClick(this, &RaceTowerNoRewardWarningPopup::OnClickConfirm);
    if (_cancelButton) _cancelButton->OnClick(this, &RaceTowerNoRewardWarningPopup::OnClickCancel);
    if (_warningTextButton) _warningTextButton->OnClick(this, &RaceTowerNoRewardWarningPopup::OnClickText);
}

void RaceTowerNoRewardWarningPopup::OnDestroy() {
    Unhook({_confirmButton.Get(), _cancelButton.Get(), _warningTextButton.Get()}, this);
}

void RaceTowerNoRewardWarningPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The defaults are put back before the parameters are read, so an opening without them can't
    // run the callback, or dismiss the warning for the race, of an earlier one.
    _onConfirmCallback = nullptr;
    _currentRaceType = EUnitRaceType::Human;
    if (_warningText) _warningText->SetText(UIText::Get(noRewardWarningKey));
    // The box starts unticked each time, so hiding the warning for the day takes a fresh choice.
    if (_dontShowTodayToggle) _dontShowTodayToggle->SetIsOn(false, false);
    if (const auto* race = params.Get<EUnitRaceType>(0)) _currentRaceType = *race;
    if (const auto* confirm = params.Get<std::function<void()>>(1)) _onConfirmCallback = *confirm;
}

void RaceTowerNoRewardWarningPopup::OnClickConfirm() {
    // The wish is saved only on confirming; a tick followed by cancel is forgotten. It is kept per
    // race, so other races still warn.
    if (_dontShowTodayToggle && _dontShowTodayToggle->isOn && _manager)
        _manager->DismissNoRewardWarnToday(static_cast<int32_t>(_currentRaceType));
    // Copied before closing, because the popup and its member may not outlast Close. Running it
    // afterwards also lets the callback open another screen without this one still on top.
    std::function<void()> confirm = _onConfirmCallback;
    Close(this);
    if (confirm) confirm();
}

// Leaves the callback uncalled, so the challenge does not start from here.
void RaceTowerNoRewardWarningPopup::OnClickCancel() { Close(this); }

void RaceTowerNoRewardWarningPopup::OnClickText() {
    if (_dontShowTodayToggle) _dontShowTodayToggle->SetIsOn(!_dontShowTodayToggle->isOn, true);
}

}  // namespace cb
