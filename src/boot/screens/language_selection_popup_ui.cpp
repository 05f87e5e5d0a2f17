/*
 * Shows one button per language and carries a choice through confirmation to a reload of the
 * lobby. OnCreate wires the buttons and hides the panel, Opened marks the selected locale and
 * starts the show animation, and input stays off until that animation completes. A tap only
 * remembers a code and opens the confirmation popup, passing it a display name and an action. That
 * action holds its own copy of the code and starts a static task, so the change can go on after
 * both popups are hidden. Closing without a choice runs the hide animation first and hides the
 * screen when it completes.
 */
#include "boot/screens/language_selection_popup_ui.h"

#include "boot/scenes/scene_manager.h"
#include "boot/settings/language_change.h"
#include "boot/settings/languages.h"
#include "core/managers/managers.h"
#include "core/text/localization_library.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/panel_touch.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(LanguageSelectionPopupUI);
REGISTER_SCREEN(LanguageChangeConfirmPopupUI);

namespace {
constexpr float kToastSeconds = 0.1f;

void ShowFailureToast() {
    ToastManager::ShowToast(UIText::GetOr("language_change_failed", LanguageChange::kFailedText),
                            kToastSeconds, ToastType::Default);
}
}  // namespace

// Ties each entry of Languages::kAll to its widgets by position, so entries 0 to 3 must stay in
// the order Korean, English, Japanese, Chinese. The pointers lead to this object's own Ref
// members, which lets OnCreate fill the image members through them; a Choice must not outlive the
// popup.
std::array<LanguageSelectionPopupUI::Choice, 4> LanguageSelectionPopupUI::Choices() {
    return {{
        {Languages::kAll[0].code, &_koreanButton, &_koreanText, &_unSelectedKoreanButton,
         &_koreanButtonImage},
        {Languages::kAll[1].code, &_englishButton, &_englishText, &_unSelectedEnglishButton,
         &_englishButtonImage},
        {Languages::kAll[2].code, &_japaneseButton, &_japaneseText, &_unSelectedJapaneseButton,
         &_japaneseButtonImage},
        {Languages::kAll[3].code, &_chineseButton, &_chineseText, &_unSelectedChineseButton,
         &_chineseButtonImage},
    }};
}

void LanguageSelectionPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_backgroundButton) _backgroundButton->OnClick(this, &LanguageSelectionPopupUI::OnCloseButtonClicked);
    if (_closeButton) _closeButton->OnClick(this, &LanguageSelectionPopupUI::OnCloseButtonClicked);
    for (const Choice& choice : Choices()) {
        if (*choice.button) {
            // The handler runs long after this loop, so it captures a string of its own instead of
            // the view held by the temporary Choice.
            std::string code(choice.code);
            (*choice.button)->onClick.Connect(this, [this, code] { OnLanguageSelected(code); });
        }
        if (*choice.caption) (*choice.caption)->SetText(GetLanguageName(choice.code));
        // UpdateCurrentLanguageDisplay skips a language whose image was not found here.
        if (*choice.button)
            *choice.image =
                engine::Ref<engine::UiImage>((*choice.button)->GetNode()->GetComponent<engine::UiImage>());
    }
    // The starting state of the show animation: scale and both alphas at zero. Input stays off
    // until OnShown turns it on.
    if (_popupContainer) _popupContainer->SetLocalScale(0.0f);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    if (_popupCanvasGroup) _popupCanvasGroup->alpha = 0;
    SetPopupInput(false);
}

void LanguageSelectionPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_titleText) _titleText->SetText(UIText::Get("select_language"));
    UpdateCurrentLanguageDisplay();
    PlayShowAnimation();
}

// Splits the buttons by the selected locale. If that is the code of kAll[1], the English button is
// disabled, loses its overlay and takes _inUseSprite, while the other three are enabled, overlaid
// and given _otherSprite. With no locale selected, all buttons stay as they are.
void LanguageSelectionPopupUI::UpdateCurrentLanguageDisplay() {
    const std::string& selected = LocalizationLibrary::Instance().SelectedLocale();
    if (selected.empty()) return;
    for (const Choice& choice : Choices()) {
        if (!*choice.button || !*choice.image) continue;
        bool other = choice.code != selected;
        (*choice.button)->interactable = other;
        if (*choice.unselectedOverlay) (*choice.unselectedOverlay)->SetActive(other);
        const std::string& face = other ? _otherSprite : _inUseSprite;
        // An empty sprite name leaves the button's present face in place.
        if (auto* image = (*choice.button)->GetNode()->GetComponent<engine::UiImage>();
            image && !face.empty())
            image->SetSprite(face);
    }
}

void LanguageSelectionPopupUI::SetPopupInput(bool enabled) {
    SetPanelTouchable(_popupCanvasGroup.Get(), enabled);
}

// Both animations call this before building their sequence, so a show and a hide never drive the
// same scale and alpha together.
void LanguageSelectionPopupUI::CleanupAnimation() {
    if (_animationSequence) _animationSequence->Kill();
    _animationSequence = {};
}

// The joined tweens start together: the background is fully in after 0.15 s, while the panel
// scales and fades for 0.3 s, so OnShown comes after 0.3 s.
void LanguageSelectionPopupUI::PlayShowAnimation() {
    CleanupAnimation();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    if (_backgroundCanvasGroup)
        sequence->Join(UiTweens::GroupAlpha(_backgroundCanvasGroup.Get(), 1, BACKGROUND_FADE_DURATION));
    if (_popupContainer) {
        // A hide may have been cut short at some other scale, so growth is restarted from zero.
        _popupContainer->SetLocalScale(0.0f);
        sequence->Join(engine::Tweens::ScaleTo(_popupContainer.Get(), {1, 1}, POPUP_SCALE_DURATION)
                           ->SetEase(engine::Ease::OutBack));
    }
    if (_popupCanvasGroup)
        sequence->Join(UiTweens::GroupAlpha(_popupCanvasGroup.Get(), 1, POPUP_SCALE_DURATION));
    // Unscaled time keeps the popup moving even when game time is slowed or stopped.
    sequence->SetUnscaled();
    sequence->OnComplete(this, &LanguageSelectionPopupUI::OnShown);
    _animationSequence = engine::Ref<engine::Sequence>(sequence);
}

void LanguageSelectionPopupUI::OnShown() { SetPopupInput(true); }

// Input goes off first, so the shrinking panel takes no more taps. The panel leaves by scale and
// the background by alpha, both within 0.2 s, and OnHidden then does the actual hiding.
void LanguageSelectionPopupUI::PlayHideAnimation() {
    CleanupAnimation();
    SetPopupInput(false);
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    if (_popupContainer)
        sequence->Join(engine::Tweens::ScaleTo(_popupContainer.Get(), {0, 0}, POPUP_HIDE_DURATION)
                           ->SetEase(engine::Ease::InBack));
    if (_backgroundCanvasGroup)
        sequence->Join(UiTweens::GroupAlpha(_backgroundCanvasGroup.Get(), 0, POPUP_HIDE_DURATION));
    sequence->SetUnscaled();
    sequence->OnComplete(this, &LanguageSelectionPopupUI::OnHidden);
    _animationSequence = engine::Ref<engine::Sequence>(sequence);
}

void LanguageSelectionPopupUI::OnCloseButtonClicked() { PlayHideAnimation(); }

void LanguageSelectionPopupUI::OnHidden() {
    if (auto ui = UIManager::Find()) ui->Hide<LanguageSelectionPopupUI>();
}

void LanguageSelectionPopupUI::OnDestroy() { CleanupAnimation(); }

// Nothing is applied yet: the code is only remembered, and the locale stays as it is unless the
// player confirms.
void LanguageSelectionPopupUI::OnLanguageSelected(std::string code) {
    AudioUtils::PlayButtonClick();
    _selectedLocaleCode = std::move(code);
    ShowLanguageChangeConfirmation();
}

std::string LanguageSelectionPopupUI::GetLanguageName(std::string_view code) {
    return std::string(Languages::ConfirmationName(code));
}

void LanguageSelectionPopupUI::ShowLanguageChangeConfirmation() {
    auto ui = UIManager::Find();
    if (!Managers::Instance() || !ui) return;
    std::string name = GetLanguageName(_selectedLocaleCode);
    std::string code = _selectedLocaleCode;
    // Captures the code alone and not this popup, because the task it starts hides the popup while
    // still running.
    UIAction confirm = [code] { ChangeLanguageAndRestartAsync(code).Forget(); };
    // The order matters: LanguageChangeConfirmPopupUI::Opened reads the name at index 0 and the
    // action at index 1.
    ui->Show<LanguageChangeConfirmPopupUI>({name, confirm});
}

// Static, and it holds nothing of the popup: the popup is hidden halfway through.
engine::Task<> LanguageSelectionPopupUI::ChangeLanguageAndRestartAsync(std::string code) {
    // The task is started with Forget, so no caller handles an exception; it is logged and shown
    // to the player here.
    try {
        // When Apply returns false the task ends before anything is hidden, so the player still
        // has the language popup and can choose again.
        if (!LanguageChange::Apply(code, LocalizationLibrary::Instance(),
                                   engine::Device::CurrentSettings())) {
            ShowFailureToast();
            co_return;
        }
        co_await engine::DelayMs(kAppliedSettleMs);
        if (auto ui = UIManager::Find()) {
            ui->Hide<LanguageSelectionPopupUI>();
            co_await engine::DelayMs(kPopupsClosedSettleMs);
            // The manager is looked up again because it may have gone during the 200 ms wait.
            // Popups are closed before sub screens, and both are awaited so that the lobby load
            // starts after them.
            if (auto again = UIManager::Find()) {
                co_await again->HideAllPopups();
                co_await again->HideAllSubUI();
            }
        }
        // Stands outside the UIManager check, so the lobby is loaded even when there was no
        // manager to close popups with.
        if (auto scenes = Managers::Find<SceneManager>()) co_await scenes->LoadLobbySceneAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("changing the language failed: {}", error.what());
        ShowFailureToast();
    }
}

void LanguageChangeConfirmPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_confirmButton) _confirmButton->OnClick(this, &LanguageChangeConfirmPopupUI::OnConfirmClicked);
    if (_closeButton) _closeButton->OnClick(this, &LanguageChangeConfirmPopupUI::OnCloseClicked);
    if (_backgroundCloseButton)
        _backgroundCloseButton->OnClick(this, &LanguageChangeConfirmPopupUI::OnCloseClicked);
}

// Expects exactly two parameters, the language name and the action. With any other count the text
// and _onConfirm keep what they had. A missing name clears the text, and a missing action makes
// confirming just close the popup.
void LanguageChangeConfirmPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (params.Count() != 2) return;
    const std::string* name = params.Get<std::string>(0);
    if (_languageText) _languageText->SetText(name ? *name : std::string());
    const UIAction* confirm = params.Get<UIAction>(1);
    _onConfirm = confirm ? *confirm : UIAction();
}

void LanguageChangeConfirmPopupUI::OnConfirmClicked() {
    AudioUtils::PlayButtonClick();
    // Copied before ClosePopup, so that the call below does not depend on the popup's members
    // after it has been hidden.
    UIAction confirm = _onConfirm;
    ClosePopup();
    if (confirm) confirm();
}

void LanguageChangeConfirmPopupUI::OnCloseClicked() {
    UIAction close = _onClose;
    ClosePopup();
    if (close) close();
}

void LanguageChangeConfirmPopupUI::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<LanguageChangeConfirmPopupUI>();
}

}  // namespace cb
