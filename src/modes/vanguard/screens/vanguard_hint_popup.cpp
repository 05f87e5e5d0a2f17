/*
 * Asks the player to confirm a step and runs the caller's action only on confirmation, or straight
 * away if the warning was switched off earlier the same day. Confirm either calls the action
 * itself or passes it as a screen parameter to Opened, which keeps it until a button is pressed.
 * The skip is a saved date string compared with the server clock's date, so it lapses by itself
 * when the day changes.
 */
#include "modes/vanguard/screens/vanguard_hint_popup.h"

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(VanguardHintPopup, "_closeButton", "_toggleLabelButton", "_confirmLabel");

std::optional<std::string> VanguardHintPopup::Today() {
    engine::Ref<ServerTimeManager> clock = Managers::Find<ServerTimeManager>();
    if (!clock) return std::nullopt;
    return clock->NowUnscaled().WithKind(engine::DateTimeKind::Utc).Format("yyyy-MM-dd");
}

bool VanguardHintPopup::IsSkippedToday() {
    const std::optional<std::string> today = Today();
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    // Without a clock or a settings store the answer is false, so the warning is shown.
    return today && store && store->GetString(SkipDateKey) == *today;
}

void VanguardHintPopup::Confirm(const std::string& message, std::function<void()> onConfirm,
                                std::optional<std::string> confirmLabelKey) {
    if (IsSkippedToday()) {
        // Runs before Confirm returns, whereas the shown popup calls the action later.
        if (onConfirm) onConfirm();
        return;
    }
    // Opened reads these by position: message, action, label key. A missing key travels as an
    // empty string, which selects the usual label.
    ScreenRegistry::ShowByName("VanguardHintPopup", UIParams{message, std::move(onConfirm),
                                                             confirmLabelKey.value_or(std::string())});
}

void VanguardHintPopup::OnCreate() {
    VanguardPopupBase::OnCreate();
    // Keeps a repeated OnCreate from connecting the handlers twice, which would flip the toggle
    // back on one tap.
    if (_bound) return;
    _bound = true;
    if (_confirmButton) _confirmButton->OnClick(this, &VanguardHintPopup::OnClickConfirm);
    if (_cancelButton) _cancelButton->OnClick(this, &VanguardHintPopup::OnClickCancel);
    if (_toggleLabelButton) _toggleLabelButton->OnClick(this, &VanguardHintPopup::OnClickToggleLabel);
}

void VanguardHintPopup::OnDestroy() {
    for (engine::Button* button : {_confirmButton.Get(), _cancelButton.Get(), _toggleLabelButton.Get()})
        if (button) button->onClick.DisconnectOwner(this);
}

void VanguardHintPopup::Opened(const UIParams& params) {
    VanguardPopupBase::Opened(params);
    // Drops the previous opening's action, so that parameters without one cannot run it again.
    _onConfirm = nullptr;
    // The toggle starts off at each opening, so the skip has to be chosen anew.
    if (_skipToggle) _skipToggle->SetIsOn(false, false);
    const auto* message = params.Get<std::string>(0);
    if (const auto* action = params.Get<std::function<void()>>(1)) _onConfirm = *action;
    const auto* labelKey = params.Count() >= 3 ? params.Get<std::string>(2) : nullptr;
    if (message && !message->empty() && _messageText) _messageText->SetText(*message);
    ApplyConfirmLabel(labelKey ? *labelKey : std::string());
}

// The scene's label is remembered at first use and comes back whenever no key is given.
void VanguardHintPopup::ApplyConfirmLabel(const std::string& key) {
    if (!_confirmLabel) return;
    if (!_defaultConfirmLabelCached) {
        _defaultConfirmLabelEntry = _confirmLabel->text;
        _defaultConfirmLabelCached = true;
    }
    _confirmLabel->SetText(key.empty() ? _defaultConfirmLabelEntry
                                       : LocalizationManager::GetLocalizedText(key));
}

void VanguardHintPopup::OnClickConfirm() {
    // The date is saved only on confirmation; cancelling with the toggle on skips nothing.
    if (_skipToggle && _skipToggle->isOn)
        if (const std::optional<std::string> today = Today())
            if (engine::KeyValueStore* store = engine::Device::CurrentSettings()) {
                store->SetString(SkipDateKey, *today);
                store->Flush();
            }
    AudioUtils::PlayButtonClick();
    // The action is taken out before closing and called last, because it may open this same popup
    // again: the new opening then sets its own _onConfirm, and nothing here overwrites it
    // afterwards.
    std::function<void()> action = std::move(_onConfirm);
    _onConfirm = nullptr;
    ClosePopup();
    if (action) action();
}

void VanguardHintPopup::OnClickCancel() {
    AudioUtils::PlayButtonClick();
    _onConfirm = nullptr;
    ClosePopup();
}

// Lets a tap on the label flip the toggle as well.
void VanguardHintPopup::OnClickToggleLabel() {
    if (_skipToggle) _skipToggle->SetIsOn(!_skipToggle->isOn, true);
}

}  // namespace cb
