/*
 * Puts confirm questions on screen one after another, with a file-wide queue for those that must
 * wait. The static functions build a Request and hand it to Submit, which either shows it through
 * ShowNow or stores it in s_pending. Showing has two halves: Opened reads the texts, actions and
 * currencies from the parameters, then Apply sets the flags, store address and title that the
 * parameters do not carry. A click copies what it needs, hides the popup and then acts, while
 * Closed takes the next request from the queue.
 */
#include "ui/popups/confirm_popup_ui.h"

#include <deque>

#include "core/managers/managers.h"
#include "engine/app/app.h"
#include "engine/app/reset_registry.h"
#include "engine/device/address_opener.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/date_time.h"
#include "player/currency/currency_families.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

// _titleText and _currencyBox are tested for null wherever they are used. OnCreate and Opened use
// the buttons and the other texts without a test, so the layout has to supply those.
REGISTER_SCREEN(ConfirmPopupUI, "_titleText", "_currencyBox");

namespace {

// Parameter positions of an opening.
constexpr size_t kMessage = 0, kConfirmLabel = 1, kCancelLabel = 2, kConfirmAction = 3, kCancelAction = 4;
// From this count upwards the positions above apply. A list of currencies may follow the cancel
// action as a sixth parameter.
constexpr size_t kFullForm = 5;
constexpr size_t kShortForm = 3;
// The short form has no cancel label, so its action sits at position 2, where the full form keeps
// that label.
constexpr size_t kShortConfirmAction = 2;

constexpr std::string_view kMaintenanceTimePattern = "yyyy-MM-dd HH:mm";

// Shared by the static request functions and Closed. The question on screen is not in here: it was
// either shown directly or taken out before it was shown.
std::deque<ConfirmPopupUI::Request> s_pending;
std::function<void(const std::string&)> s_openInquiryMail;
// A reset drops the waiting requests, and with them the callbacks they captured. The installed
// mail opener is left in place.
const engine::ResetRegistration kResetPending("confirm popup requests", [] { s_pending.clear(); });

void QuitGame() {
    if (engine::App* app = engine::App::Current()) app->Quit();
}

void OpenInquiryMail(const std::string& gamerId) {
    if (s_openInquiryMail) s_openInquiryMail(gamerId);
}

// The fallback covers a parameter that is missing or not a string. A string that is present but
// empty is returned as it is.
std::string TextOr(const UIParams& params, size_t index, std::string_view fallbackKey) {
    if (const auto* text = params.Get<std::string>(index)) return *text;
    return UIText::Get(fallbackKey);
}

// A missing action becomes an empty one, which the click handlers test for before calling.
UIAction ActionAt(const UIParams& params, size_t index) {
    const auto* action = params.Get<UIAction>(index);
    return action ? *action : UIAction{};
}

// The parameters of a notice: no confirm action, the cancel action or none.
UIParams NoticeParams(std::string message, std::string confirm, std::string cancel, UIAction onCancel = {}) {
    // Five values select the full form in ReadParams. The confirm action stays empty because the
    // notices act through quitOnConfirm and storeUrl, which Apply sets.
    return UIParams{std::move(message), std::move(confirm), std::move(cancel), UIAction{},
                    std::move(onCancel)};
}

std::string MaintenanceTime(const std::string& text) {
    std::optional<engine::DateTime> parsed = engine::DateTime::ParseIso(text);
    // Text that cannot be parsed or formatted is shown unchanged and without the UTC suffix, so a
    // server may also send a free wording.
    if (!parsed) return text;
    std::optional<std::string> formatted = parsed->Format(kMaintenanceTimePattern);
    return formatted ? *formatted + " UTC" : text;
}

}  // namespace

// ---------------------------------------------------------------- requests

void ConfirmPopupUI::Submit(Request request) {
    auto ui = UIManager::Find();
    // Without a UI manager the request is dropped, not queued.
    if (!ui) return;
    if (ui->IsOpened<ConfirmPopupUI>()) {
        // A notice goes before every question, behind the notices already waiting.
        auto at = s_pending.end();
        // With notice N1 and questions Q1, Q2 waiting, a new notice N2 gives N1, N2, Q1, Q2, while
        // a new question goes to the end. The question already on screen is not interrupted in
        // either case.
        if (request.systemNotice)
            at = std::find_if(s_pending.begin(), s_pending.end(),
                              [](const Request& r) { return !r.systemNotice; });
        s_pending.insert(at, std::move(request));
        return;
    }
    ShowNow(std::move(request));
}

void ConfirmPopupUI::ShowNow(Request request) {
    auto ui = UIManager::Find();
    if (!ui) return;
    // Show has to come before Apply: ReadParams, called from Opened, resets the flags and the
    // store address, and Opened hides the title, so values applied earlier would be lost. If Show
    // yields no popup, the request is gone.
    if (ConfirmPopupUI* popup = ui->Show<ConfirmPopupUI>(request.params)) popup->Apply(request);
}

void ConfirmPopupUI::Apply(const Request& request) {
    _quitOnConfirm = request.quitOnConfirm;
    _preventCloseOnCancel = request.preventCloseOnCancel;
    _storeUrl = request.storeUrl;
    if (request.setsTitle && _titleText) {
        // Opened has already hidden the title, so a request without setsTitle leaves it hidden.
        // With setsTitle the node follows whether a title was given, and a missing one keeps it
        // off.
        _titleText->GetNode()->SetActive(request.title.has_value());
        if (request.title) _titleText->SetText(*request.title);
    }
}

// Counts the waiting requests without the one on screen.
size_t ConfirmPopupUI::PendingCount() { return s_pending.size(); }
void ConfirmPopupUI::ClearPending() { s_pending.clear(); }

void ConfirmPopupUI::SetInquiryMailOpener(std::function<void(const std::string&)> opener) {
    s_openInquiryMail = std::move(opener);
}

void ConfirmPopupUI::ShowConfirmPopup(std::string message, std::string confirmText, std::string cancelText,
                                      UIAction onConfirm, UIAction onCancel,
                                      std::vector<ECurrencyType> currencies) {
    Request request;
    // The order must match the position constants at the top of the file. The currencies come last
    // because ReadCurrencies looks at the last parameter.
    request.params = UIParams{std::move(message),   std::move(confirmText), std::move(cancelText),
                              std::move(onConfirm), std::move(onCancel),    std::move(currencies)};
    Submit(std::move(request));
}

void ConfirmPopupUI::ShowConfirmPopupWithTitle(std::optional<std::string> title, std::string message,
                                               std::string confirmText, std::string cancelText,
                                               UIAction onConfirm, UIAction onCancel,
                                               std::vector<ECurrencyType> currencies) {
    Request request;
    request.params = UIParams{std::move(message),   std::move(confirmText), std::move(cancelText),
                              std::move(onConfirm), std::move(onCancel),    std::move(currencies)};
    request.title = std::move(title);
    // Tells Apply to touch the title at all; a null title then hides it.
    request.setsTitle = true;
    Submit(std::move(request));
}

void ConfirmPopupUI::ShowExitConfirmPopup(UIAction onConfirm, UIAction onCancel) {
    ShowConfirmPopup(UIText::Get("battle_exit_confirm"), UIText::Get("battle_exit"),
                     UIText::Get("battle_continue"), std::move(onConfirm), std::move(onCancel));
}

void ConfirmPopupUI::ShowSessionExpiredPopup(const std::string& localizeKey) {
    Request request;
    request.params = NoticeParams(UIText::Get(localizeKey), UIText::Get("quit_game"), "");
    // With this flag the confirm click ends the game and runs no confirm action.
    request.quitOnConfirm = true;
    request.systemNotice = true;
    Submit(std::move(request));
}

void ConfirmPopupUI::ShowMaintenancePopup(const std::string& message, const std::string& startTime,
                                          const std::string& endTime) {
    std::string text = message.empty() ? UIText::Get("maintenance_message") : message;
    Request request;
    // The time lines are joined to the message here, so the popup itself sees a single text.
    request.params =
        NoticeParams(text + FormatMaintenanceTime(startTime, endTime), UIText::Get("quit_game"), "");
    request.quitOnConfirm = true;
    request.systemNotice = true;
    Submit(std::move(request));
}

void ConfirmPopupUI::ShowUpdatePopup(bool required) {
    Request request;
    request.storeUrl = std::string(kStorePageUrl);
    request.systemNotice = true;
    // In the required form confirm opens the store page and then quits, while the second button
    // asks for the inquiry mail and leaves the popup open. In the optional form confirm opens the
    // store page and the game goes on, and the second button just closes the popup.
    if (required) {
        request.params = NoticeParams(UIText::Get("update_required"), UIText::Get("store_button"),
                                      UIText::Get("inquiry"), [] { OpenInquiryMail(""); });
        request.quitOnConfirm = true;
        request.preventCloseOnCancel = true;
    } else {
        request.params = NoticeParams(UIText::Get("optional_update"), UIText::Get("store_button"),
                                      UIText::Get("continue_button"));
    }
    Submit(std::move(request));
}

void ConfirmPopupUI::ShowBannedUserPopup(const std::string& localizeKey, const std::string& bannedGamerId) {
    Request request;
    // The id is captured by value because the button may be pressed long after the caller's string
    // is gone.
    request.params = NoticeParams(UIText::Get(localizeKey), UIText::Get("quit_game"), UIText::Get("inquiry"),
                                  [bannedGamerId] { OpenInquiryMail(bannedGamerId); });
    request.quitOnConfirm = true;
    request.preventCloseOnCancel = true;
    request.systemNotice = true;
    Submit(std::move(request));
}

void ConfirmPopupUI::HideConfirmPopup() {
    // Hides the open question but keeps the queue, so Closed goes on to show the next waiting
    // request. Call ClearPending first to end them all.
    if (auto ui = UIManager::Find()) ui->Hide<ConfirmPopupUI>();
}

std::string ConfirmPopupUI::FormatMaintenanceTime(const std::string& startTime, const std::string& endTime) {
    std::string start = startTime.empty() ? "" : MaintenanceTime(startTime);
    std::string end = endTime.empty() ? "" : MaintenanceTime(endTime);
    // Both times give two lines, an end alone gives one line with its own label, and a start alone
    // adds nothing.
    if (!start.empty() && !end.empty())
        return "\n\n<b>" + UIText::Get("maintenance_start_time") + ":</b> " + start + "\n<b>" +
               UIText::Get("maintenance_end_time") + ":</b> " + end;
    if (!end.empty()) return "\n\n<b>" + UIText::Get("maintenance_end_scheduled") + ":</b> " + end;
    return "";
}

// ---------------------------------------------------------------- the screen

void ConfirmPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Loading;
    // The handlers are attached once and read the members at the time of the click, so the same
    // two serve every question shown by this instance.
    _confirmButton->OnClick(this, &ConfirmPopupUI::OnConfirmClicked);
    _cancelButton->OnClick(this, &ConfirmPopupUI::OnCancelClicked);
}

void ConfirmPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // An earlier question may have hidden the button, so it is switched on before an empty cancel
    // label can hide it again.
    _cancelButton->GetNode()->SetActive(true);
    ReadParams(params);
    _messageText->SetText(_messageContent);
    _confirmText->SetText(_confirmLabel);
    if (_cancelText.empty()) {
        _cancelButton->GetNode()->SetActive(false);
    } else {
        _cancelTextLabel->SetText(_cancelText);
    }
    if (_titleText) _titleText->GetNode()->SetActive(false);
    ShowCurrencies();
}

// The last of five or more parameters may name the balances to show: a list, or one currency.
void ConfirmPopupUI::ReadCurrencies(const UIParams& params) {
    _currencyTypes.clear();
    if (params.Count() < kFullForm) return;
    // With exactly five parameters the last one is normally the cancel action. It matches neither
    // currency type below, so the list stays empty.
    const size_t last = params.Count() - 1;
    if (const auto* list = params.Get<std::vector<ECurrencyType>>(last)) {
        _currencyTypes = *list;
    } else if (const auto* one = params.Get<ECurrencyType>(last)) {
        _currencyTypes = {*one};
    }
}

void ConfirmPopupUI::ShowCurrencies() {
    if (!_currencyBox) return;
    _currencyBox->GetNode()->SetActive(!_currencyTypes.empty());
    if (_currencyTypes.empty()) return;
    auto wallet = Managers::Find<CurrencyManager>();
    // One ark currency in the list is enough to switch the whole box to ark mode.
    _useArkCurrency = std::any_of(_currencyTypes.begin(), _currencyTypes.end(), IsArkCurrency);
    _currencyBox->Initialize(_currencyTypes, wallet.Get(), _useArkCurrency);
}

void ConfirmPopupUI::ReadParams(const UIParams& params) {
    // Clears what the previous question left behind. The short and default forms do not set every
    // member, and the flags have no place in the parameters at all.
    _onConfirm = {};
    _onCancel = {};
    _quitOnConfirm = false;
    _preventCloseOnCancel = false;
    _storeUrl.clear();
    ReadCurrencies(params);
    if (params.Count() >= kFullForm) {
        _messageContent = TextOr(params, kMessage, "confirm_default");
        _confirmLabel = TextOr(params, kConfirmLabel, "confirm");
        const auto* cancel = params.Get<std::string>(kCancelLabel);
        _cancelText = cancel ? *cancel : "";
        _onConfirm = ActionAt(params, kConfirmAction);
        _onCancel = ActionAt(params, kCancelAction);
    } else if (params.Count() == kShortForm) {
        _messageContent = TextOr(params, kMessage, "server_response_error");
        _confirmLabel = TextOr(params, kConfirmLabel, "confirm");
        _cancelText.clear();
        _onConfirm = ActionAt(params, kShortConfirmAction);
    } else {
        // Other counts, such as none or four, end here: default texts with both buttons, no
        // actions, and the given parameters ignored.
        _messageContent = UIText::Get("confirm_default");
        _confirmLabel = UIText::Get("confirm");
        _cancelText = UIText::Get("cancel");
    }
}

void ConfirmPopupUI::Closed(const UIParams& params) {
    UIBase::Closed(params);
    if (s_pending.empty()) return;
    // The request leaves the queue before it is shown, so a nested close cannot show it twice.
    // ShowNow is called directly because Submit would queue the request again if this popup still
    // counted as open.
    Request next = std::move(s_pending.front());
    s_pending.pop_front();
    ShowNow(std::move(next));
}

bool ConfirmPopupUI::CancelShown() const { return _cancelButton && _cancelButton->GetNode()->ActiveSelf(); }

void ConfirmPopupUI::OnConfirmClicked() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    // Read before hiding: the next waiting question may open in its place at once.
    UIAction onConfirm = _onConfirm;
    std::string storeUrl = _storeUrl;
    bool quit = _quitOnConfirm;
    if (auto ui = UIManager::Find()) ui->Hide(this);
    // The address is opened before the quit, since a required update needs both. Quitting takes
    // the place of the confirm action.
    if (!storeUrl.empty()) engine::AddressOpener::Open(storeUrl);
    if (quit) {
        QuitGame();
    } else if (onConfirm) {
        onConfirm();
    }
}

void ConfirmPopupUI::OnCancelClicked() {
    AudioUtils::PlayButtonClick();
    UIAction onCancel = _onCancel;
    // When closing is prevented, Closed does not run, so the queue stands still and the button can
    // be pressed again.
    if (!_preventCloseOnCancel)
        if (auto ui = UIManager::Find()) ui->Hide(this);
    // Run from the copy and after hiding, so a question asked by the action does not queue behind
    // the one just answered.
    if (onCancel) onCancel();
}

}  // namespace cb
