/*
 * Turns a typed word into a request to withdraw the account. Each change of the input decides
 * whether the confirm button can be pressed; confirming closes this popup and opens the general
 * confirm popup, whose yes starts DeleteAccountAsync. That coroutine works without the popup: it
 * calls the server, marks the save data so that nothing more is uploaded, and quits the app after
 * a short wait.
 */
#include "boot/screens/account_delete_input_popup_ui.h"

#include "boot/screens/small_popup_show.h"
#include "core/managers/managers.h"
#include "core/managers/startup_run.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "player/save/save_data_manager.h"
#include "server/server_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(AccountDeleteInputPopupUI);

namespace {

void Toast(std::string_view key) {
    ToastManager::ShowToast(UIText::Get(key), AccountDeleteInputPopupUI::kToastSeconds, ToastType::Default);
}

}  // namespace

void AccountDeleteInputPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_titleText) _titleText->SetText(UIText::Get("account_delete"));
    if (_warningMessageText) _warningMessageText->SetText(UIText::Get("account_delete_warning_long"));
    if (_deleteInputField) {
        // Ten characters leave room for more than the six-letter word, so a longer text can be
        // typed and simply does not match.
        _deleteInputField->characterLimit = kInputLimit;
        _deleteInputField->hint.clear();
        _deleteInputField->onValueChanged.Connect(this, &AccountDeleteInputPopupUI::OnDeleteInputChanged);
    }
    if (_backgroundButton) _backgroundButton->OnClick(this, &AccountDeleteInputPopupUI::OnBackgroundClicked);
    if (_confirmButton) _confirmButton->OnClick(this, &AccountDeleteInputPopupUI::OnConfirmClicked);
    if (_cancelButton) _cancelButton->OnClick(this, &AccountDeleteInputPopupUI::OnCancelClicked);
    if (_closeButton) _closeButton->OnClick(this, &AccountDeleteInputPopupUI::OnCancelClicked);
    if (_popupContainer) _popupContainer->SetLocalScale(0.0f);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
}

void AccountDeleteInputPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Emptied at each opening, and the button is worked out again right after, so that a word
    // typed on an earlier visit does not leave confirm enabled.
    if (_deleteInputField) _deleteInputField->SetText("", false);
    UpdateConfirmButton();
    SmallPopupShow::Play(this, _showSequence, _backgroundCanvasGroup.Get(), _popupContainer.Get(),
                         _animationDuration);
    if (_deleteInputField) _deleteInputField->Focus();
}

void AccountDeleteInputPopupUI::Closed(const UIParams& params) {
    SmallPopupShow::Stop(_showSequence);
    UIBase::Closed(params);
}

void AccountDeleteInputPopupUI::OnDestroy() { SmallPopupShow::Stop(_showSequence); }

// Exactly the word: no trimming, no change of case.
bool AccountDeleteInputPopupUI::IsRequiredTextTyped() const {
    // With no input field the answer is false, so the deletion cannot be started from this popup.
    return _deleteInputField && _deleteInputField->text == REQUIRED_DELETE_TEXT;
}

void AccountDeleteInputPopupUI::OnDeleteInputChanged() { UpdateConfirmButton(); }

void AccountDeleteInputPopupUI::UpdateConfirmButton() {
    if (_confirmButton) _confirmButton->interactable = IsRequiredTextTyped();
    if (_confirmButtonText) _confirmButtonText->SetText(UIText::Get("confirm"));
}

void AccountDeleteInputPopupUI::OnConfirmClicked() {
    // Checked again although the button is off for any other text, so that a press which still
    // arrives gets a message and not a deletion.
    if (!IsRequiredTextTyped()) {
        Toast("delete_input_exact");
        return;
    }
    AudioUtils::PlayButtonClick();
    ProcessDeleteConfirmation();
}

void AccountDeleteInputPopupUI::ProcessDeleteConfirmation() {
    // Closed first, so that the confirm popup does not open on top of this one. Its yes callback
    // captures nothing and can therefore run after this popup has gone. Its cancel does nothing:
    // to try again, the player has to type the word again.
    ClosePopup();
    ConfirmPopupUI::ShowConfirmPopup(
        UIText::Get("final_account_delete_confirm"), UIText::Get("delete_action"), UIText::Get("cancel"),
        [] { DeleteAccountAsync().Forget(); }, [] {});
}

engine::Task<> AccountDeleteInputPopupUI::DeleteAccountAsync() {
    try {
        Toast("account_deleting");
        auto server = Managers::Find<ServerManager>();
        // Stays empty when there is no server manager, so that case ends in the same error message
        // as a failed request.
        ServerReply<> reply;
        if (server) reply = co_await server->WithdrawAccountAsync();
        if (!reply || reply->hasError) {
            Toast("account_delete_server_error");
            co_return;
        }
        // The cached records belong to an account that is gone: nothing more may be uploaded.
        if (auto save = Managers::Find<SaveDataManager>()) save->MarkLoginReplaced();
        Toast("account_deleted_restart");
        // Two seconds (2000 ms) let the player read the message before the app ends.
        co_await engine::DelayMs(kQuitDelayMs);
        QuitApplication();
    } catch (const std::exception& error) {
        engine::Log::Warn("deleting the account failed: {}", error.what());
        Toast("account_delete_server_error");
    }
}

void AccountDeleteInputPopupUI::OnCancelClicked() {
    AudioUtils::PlayButtonClick();
    ClosePopup();
}

void AccountDeleteInputPopupUI::OnBackgroundClicked() { OnCancelClicked(); }

void AccountDeleteInputPopupUI::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<AccountDeleteInputPopupUI>();
}

}  // namespace cb
