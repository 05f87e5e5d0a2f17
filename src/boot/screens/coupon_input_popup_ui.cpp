/*
 * Lets the player type a coupon code and redeem it on the server. Each change of the text is
 * filtered, and the confirm button follows from the field's text and the _isProcessing flag.
 * Confirming starts a coroutine that records a pending grant, sends the code, applies the granted
 * items and closes the popup. The flag stays set until that coroutine ends, and the confirm,
 * cancel and background handlers do nothing meanwhile.
 */
#include "boot/screens/coupon_input_popup_ui.h"

#include "boot/account/account_outcomes.h"
#include "boot/screens/received_rewards.h"
#include "boot/screens/small_popup_show.h"
#include "boot/settings/coupon_code.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "engine/values/invariant_text.h"
#include "player/currency/pending_grants.h"
#include "server/server_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(CouponInputPopupUI);

namespace {

void Toast(const std::string& text) {
    ToastManager::ShowToast(text, CouponInputPopupUI::kToastSeconds, ToastType::Default);
}

std::string Trimmed(const std::string& text) { return std::string(engine::TrimBlanks(text)); }

}  // namespace

std::string CouponInputPopupUI::SanitizeCouponCode(std::string_view text) {
    return CouponCode::Sanitize(text);
}

bool CouponInputPopupUI::IsAllowedCouponChar(char c) { return CouponCode::IsAllowedChar(c); }

void CouponInputPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_couponInputField) {
        _couponInputField->characterLimit = static_cast<int>(CouponCodeMaxLength);
        _couponInputField->onValueChanged.Connect(this, &CouponInputPopupUI::OnCouponInputChanged);
    }
    // The field's placeholder shows its hint while nothing is typed, in the player's language.
    if (_couponInputField) _couponInputField->hint = UIText::GetOr(kPlaceholderKey, kPlaceholder);
    if (_backgroundButton) _backgroundButton->OnClick(this, &CouponInputPopupUI::OnBackgroundClicked);
    if (_confirmButton) _confirmButton->OnClick(this, &CouponInputPopupUI::OnConfirmClicked);
    if (_cancelButton) _cancelButton->OnClick(this, &CouponInputPopupUI::OnCancelClicked);
    // Zero scale and zero alpha keep the popup unseen until Opened hands both objects to
    // SmallPopupShow::Play.
    if (_popupContainer) _popupContainer->SetLocalScale(0.0f);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
}

void CouponInputPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_titleText) _titleText->SetText(UIText::Get("coupon_title"));
    // The field and the flag are reset before UpdateConfirmButton, which reads both.
    if (_couponInputField) _couponInputField->SetText("", false);
    _isProcessing = false;
    UpdateConfirmButton();
    SmallPopupShow::Play(this, _showSequence, _backgroundCanvasGroup.Get(), _popupContainer.Get(),
                         _animationDuration);
    // The keyboard opens with the popup.
    if (_couponInputField) _couponInputField->Focus();
}

void CouponInputPopupUI::Closed(const UIParams& params) {
    SmallPopupShow::Stop(_showSequence);
    UIBase::Closed(params);
}

// Covers a popup destroyed while its show sequence is still held, without Closed having run.
void CouponInputPopupUI::OnDestroy() { SmallPopupShow::Stop(_showSequence); }

std::string CouponInputPopupUI::InputText() const { return _couponInputField ? _couponInputField->text : ""; }

void CouponInputPopupUI::OnCouponInputChanged(const std::string& text) {
    // Writing the cleaned text back can raise this handler again; the flag makes the nested call
    // skip the filter, so it cannot recurse further.
    if (!_isSanitizingCouponInput) {
        std::string cleaned = SanitizeCouponCode(text);
        if (cleaned != text && _couponInputField) {
            _isSanitizingCouponInput = true;
            _couponInputField->SetText(cleaned);
            _isSanitizingCouponInput = false;
        }
    }
    // Reads the field rather than the text argument, which still holds the unfiltered characters
    // after a correction.
    UpdateConfirmButton();
}

void CouponInputPopupUI::UpdateConfirmButton() {
    // Three spaces count as blank and leave the button disabled; a typed code enables it, until a
    // request sets _isProcessing.
    if (_confirmButton) _confirmButton->interactable = !engine::IsBlank(InputText()) && !_isProcessing;
    if (_confirmButtonText)
        _confirmButtonText->SetText(UIText::Get(_isProcessing ? "loading_in_progress" : "code_use"));
}

void CouponInputPopupUI::OnConfirmClicked() {
    if (_isProcessing) return;
    AudioUtils::PlayButtonClick();
    // Nothing awaits this task, so UseCouponAsync reports its own failures by log and toast.
    UseCouponAsync().Forget();
}

void CouponInputPopupUI::OnCancelClicked() {
    if (_isProcessing) return;
    AudioUtils::PlayButtonClick();
    ClosePopup();
}

// Goes through the cancel handler so that a tap outside obeys the same _isProcessing check.
void CouponInputPopupUI::OnBackgroundClicked() { OnCancelClicked(); }

// Does not look at _isProcessing, because UseCouponAsync calls it while the flag is still set.
void CouponInputPopupUI::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<CouponInputPopupUI>();
}

engine::Task<> CouponInputPopupUI::UseCouponAsync() {
    auto server = Managers::Find<ServerManager>();
    // Returns before the flag and the loading popup are set, so there is nothing to undo.
    if (!server || engine::IsBlank(InputText())) {
        Toast(UIText::Get("coupon_enter_number"));
        co_return;
    }
    _isProcessing = true;
    UpdateConfirmButton();
    ServerLoadingPopupUI::Show(UIText::GetOr("loading_in_progress", kProcessingFallback));
    try {
        const std::string code = Trimmed(InputText());
        // The record must exist before the request leaves, or a lost reply would have nothing to
        // be asked again with. The same id goes to the server and later to Forget or Apply.
        const std::string requestId = PendingGrants::BeginUseCoupon(code);
        ServerReply<CouponResponse> reply = co_await server->UseCouponAsync(code, requestId);
        // A refusal, or an answer without items, granted nothing; a reply that never came, or a
        // failure, may have: asked again at launch.
        const CouponOutcome outcome = CouponOutcome::Read(reply);
        if (PendingGrants::Answered(reply) && !outcome.granted) PendingGrants::Forget(requestId);
        if (!outcome.granted) {
            // A server message may be a text key too: the player reads its text.
            Toast(outcome.message.empty() ? UIText::Get(outcome.textKey)
                                          : UIText::GetOr(outcome.message, outcome.message));
        } else {
            // Relies on a granted outcome implying that the reply carries data. Apply runs first,
            // as the argument, so the holdings are updated before the rewards are shown.
            ShowCouponRewards(GrantedRewards::Apply(reply->data->changedItems, requestId));
            Toast(UIText::Get("mail_received"));
            co_await engine::DelayMs(kCloseAfterRewardMs);
            ClosePopup();
        }
    } catch (const std::exception& error) {
        // The pending record is kept here, since an exception does not tell whether the server
        // granted the items.
        engine::Log::Warn("using a coupon failed: {}", error.what());
        Toast(UIText::Get("coupon_use_error"));
    }
    // Placed after the catch so that success, refusal and a caught failure all release the popup.
    ServerLoadingPopupUI::Hide();
    _isProcessing = false;
    UpdateConfirmButton();
}

// Display only: the items were added to the holdings already.
void CouponInputPopupUI::ShowCouponRewards(const GrantedRewards& rewards) {
    rewards.Show(UIText::Get("coupon_use_title"), UIText::Get("reward_obtained_desc"));
}

}  // namespace cb
