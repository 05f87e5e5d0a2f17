/*
 * Runs the name popup from opening to hand-over. Opened takes the slot, the old name and the
 * callback out of its parameters, fills the field and starts the entrance. From then on each edit
 * arrives in OnInputChanged, which recounts the text and lets CanConfirm decide whether the
 * confirm button can be pressed. A confirmed name is trimmed, checked, passed to the callback and
 * followed by Close. _isProcessing bars confirm and cancel once a changed name is being handed
 * over, and the next Opened clears it.
 */
#include "meta/presets/screens/loadout_rename_popup_ui.h"

#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "engine/values/invariant_text.h"
#include "engine/values/utf16.h"
#include "meta/presets/screens/loadout_texts.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

// The field's own placeholder carries the hint when the layout has no text of its own for it.
REGISTER_SCREEN(LoadoutRenamePopupUI, "_placeholderText");

namespace {

using loadout::TextOr;

// Darkness of the backdrop at the end of the entrance, passed to PopupEntrance.
constexpr float kDimAlpha = 0.8f;
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kOrange{1, 0.6f, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

int32_t Units(const std::string& text) { return static_cast<int32_t>(engine::Utf16Length(text)); }

}  // namespace

// Measures the name exactly as given, so a caller that wants outer blanks ignored has to trim
// first. Length is in UTF-16 units: a character outside the basic plane counts as 2 and meets the
// minimum alone.
bool LoadoutRenamePopupUI::IsValidName(const std::string& name) {
    const int32_t length = Units(name);
    return !engine::IsBlank(name) && length >= MinNameLength && length <= MaxNameLength;
}

void LoadoutRenamePopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_nameInputField) {
        _nameInputField->characterLimit = MaxNameLength;
        _nameInputField->onValueChanged.Connect(this, &LoadoutRenamePopupUI::OnInputChanged);
    }
    const std::string hint = TextOr("loadout_name_placeholder");
    if (_placeholderText)
        _placeholderText->SetText(hint);
    else if (_nameInputField)
        _nameInputField->hint = hint;
    if (_guideText) _guideText->SetText(TextOr("loadout_name_guide"));
    if (_backgroundButton) _backgroundButton->OnClick(this, &LoadoutRenamePopupUI::OnCancelClicked);
    if (_confirmButton) _confirmButton->OnClick(this, &LoadoutRenamePopupUI::OnConfirmClicked);
    if (_cancelButton) _cancelButton->OnClick(this, &LoadoutRenamePopupUI::OnCancelClicked);
    // Popup and backdrop start at zero size and zero alpha, so neither shows before the entrance
    // plays.
    if (_popupContainer) _popupContainer->SetLocalScale(0);
    if (_backgroundGroup) _backgroundGroup->alpha = 0;
}

void LoadoutRenamePopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Reset before reading, so that an opening with fewer than three parameters cannot call back
    // the previous opener. A parameter for which Get gives null keeps its reset value.
    _slotIndex = 0;
    _originalName.clear();
    _onConfirmCallback = nullptr;
    if (params.Count() >= 3) {
        if (const auto* slot = params.Get<int32_t>(0)) _slotIndex = *slot;
        if (const auto* name = params.Get<std::string>(1)) _originalName = *name;
        if (const auto* callback = params.Get<NameCallback>(2)) _onConfirmCallback = *callback;
    }
    _isProcessing = false;
    if (_nameInputField) _nameInputField->SetText(_originalName, false);
    // The count and the button are brought up to date directly, without relying on a change signal
    // from the SetText above.
    UpdateCharacterCount();
    UpdateConfirmButton();
    PlayShowAnimation();
}

void LoadoutRenamePopupUI::Closed(const UIParams& params) {
    KillShowAnimation();
    UIBase::Closed(params);
}

void LoadoutRenamePopupUI::OnDestroy() { KillShowAnimation(); }

// ---------------------------------------------------------------- the field

void LoadoutRenamePopupUI::OnInputChanged(std::string) {
    UpdateCharacterCount();
    UpdateConfirmButton();
}

void LoadoutRenamePopupUI::UpdateCharacterCount() {
    if (!_characterCountText) return;
    const int32_t length = _nameInputField ? Units(_nameInputField->text) : 0;
    _characterCountText->SetText(engine::Compose("{0}/{1}", length, MaxNameLength));
    // With the limits 2, 18 and 20, a length of 1 is red, 2 to 17 white, and 18 or more orange.
    _characterCountText->color = length < MinNameLength       ? kRed
                                 : length >= kNearLimitLength ? kOrange
                                                              : kWhite;
}

// The length is taken from the raw text, but the comparison uses the trimmed one: adding a space
// to the end of "Raid" gives no new name, so the button stays off.
bool LoadoutRenamePopupUI::CanConfirm() const {
    if (_isProcessing || !_nameInputField) return false;
    const std::string& text = _nameInputField->text;
    const int32_t length = Units(text);
    return !engine::IsBlank(text) && length >= MinNameLength && length <= MaxNameLength &&
           std::string(engine::TrimBlanks(text)) != _originalName;
}

void LoadoutRenamePopupUI::UpdateConfirmButton() {
    const bool possible = CanConfirm();
    if (_confirmButton) _confirmButton->SetInteractable(possible);
    if (_confirmButtonText) {
        _confirmButtonText->SetText(TextOr("confirm"));
        _confirmButtonText->color = possible ? kWhite : _dimmedColor;
    }
}

// ---------------------------------------------------------------- buttons

void LoadoutRenamePopupUI::OnConfirmClicked() {
    if (_isProcessing) return;
    AudioUtils::PlayButtonClick();
    const std::string name =
        _nameInputField ? std::string(engine::TrimBlanks(_nameInputField->text)) : std::string();
    // Checked again because trimming can shorten the text: one letter between two spaces is 3
    // units in the field but 1 here, and ends in the toast with the popup still open.
    if (!IsValidName(name)) {
        loadout::Toast(TextOr("loadout_name_length_error"));
        return;
    }
    // An unchanged name skips the callback and simply closes the popup.
    if (name != _originalName) {
        // Set before the callback runs, so that a further tap cannot hand the name over twice or
        // cancel halfway.
        _isProcessing = true;
        UpdateConfirmButton();
        if (_onConfirmCallback) _onConfirmCallback(name);
    }
    Close();
}

void LoadoutRenamePopupUI::OnCancelClicked() {
    if (_isProcessing) return;
    AudioUtils::PlayButtonClick();
    Close();
}

void LoadoutRenamePopupUI::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<LoadoutRenamePopupUI>();
}

// ---------------------------------------------------------------- opening

void LoadoutRenamePopupUI::KillShowAnimation() {
    if (_showSequence) _showSequence->Kill();
    _showSequence = {};
}

void LoadoutRenamePopupUI::PlayShowAnimation() {
    // An entrance still running from an earlier opening must not animate the same nodes alongside
    // the new one.
    KillShowAnimation();
    if (!_popupContainer) return;
    _popupContainer->SetActive(true);
    AudioUtils::RequestPlaySFX("RewardPopup", 1, 1);
    engine::Sequence* show = UiTweens::PopupEntrance(this, _backgroundGroup.Get(), _popupContainer.Get(),
                                                     _animationDuration, kDimAlpha);
    // The field takes the focus only when the entrance has finished; without a container there is
    // no entrance and no automatic focus.
    show->OnComplete(this, [this] {
        if (_nameInputField) _nameInputField->Focus();
    });
    _showSequence = engine::Ref<engine::Sequence>(show);
}

}  // namespace cb
