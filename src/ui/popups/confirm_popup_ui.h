// The shared two-button question: a message, a confirm button, an optional cancel button, an
// optional title and an optional strip of balances. The system notices (maintenance, update,
// expired session, banned account) are fixed forms of it whose confirm button ends the game.
//
// One question is on screen at a time. A request made while one is open waits its turn and is
// then shown with its own texts, actions and flags; a system notice goes before the questions.
//
//     ConfirmPopupUI::ShowConfirmPopup(text, UIText::Get("confirm"), UIText::Get("cancel"),
//                                      [this] { Buy(); }, nullptr);
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "player/currency/currency_type.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class TopCurrencyBoxComponent;

class ConfirmPopupUI : public UIBase {
public:
    engine::Ref<engine::UiText> _messageText;
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Button> _confirmButton;
    engine::Ref<engine::Button> _cancelButton;
    engine::Ref<engine::UiText> _confirmText;
    engine::Ref<engine::UiText> _cancelTextLabel;
    engine::Ref<TopCurrencyBoxComponent> _currencyBox;
    FIELDS(_messageText, _titleText, _confirmButton, _cancelButton, _confirmText, _cancelTextLabel,
           _currencyBox)

    // One question as asked: the open parameters and what the notice forms set on the popup.
    struct Request {
        UIParams params;
        std::optional<std::string> title;
        bool setsTitle = false;
        bool quitOnConfirm = false;
        bool preventCloseOnCancel = false;
        std::string storeUrl;
        bool systemNotice = false;
    };

    // The balances of `currencies` show above the question, so that the player sees what they hold.
    static void ShowConfirmPopup(std::string message, std::string confirmText, std::string cancelText,
                                 UIAction onConfirm, UIAction onCancel,
                                 std::vector<ECurrencyType> currencies = {});
    static void ShowConfirmPopupWithTitle(std::optional<std::string> title, std::string message,
                                          std::string confirmText, std::string cancelText, UIAction onConfirm,
                                          UIAction onCancel, std::vector<ECurrencyType> currencies = {});
    static void ShowExitConfirmPopup(UIAction onConfirm, UIAction onCancel);
    static void ShowSessionExpiredPopup(const std::string& localizeKey);
    static void ShowMaintenancePopup(const std::string& message, const std::string& startTime,
                                     const std::string& endTime);
    static void ShowUpdatePopup(bool required);
    static void ShowBannedUserPopup(const std::string& localizeKey, const std::string& bannedGamerId);
    static void HideConfirmPopup();
    static void HideExitConfirmPopup() { HideConfirmPopup(); }

    // The lines appended to a maintenance message: start and end in UTC, bold-labelled.
    static std::string FormatMaintenanceTime(const std::string& startTime, const std::string& endTime);

    // Requests waiting behind the open question, and dropping them (a new game).
    static size_t PendingCount();
    static void ClearPending();

    // The game's page in the app store, and how the inquiry mail is opened (the server client
    // installs it; without it the inquiry button does nothing).
    static constexpr std::string_view kStorePageUrl = "https://coilbreak.example/store";
    static void SetInquiryMailOpener(std::function<void(const std::string& gamerId)> opener);

    // State of the open question.
    bool QuitOnConfirm() const { return _quitOnConfirm; }
    bool CancelShown() const;
    const std::vector<ECurrencyType>& CurrencyTypes() const { return _currencyTypes; }
    bool UsesArkCurrency() const { return _useArkCurrency; }

    void OnConfirmClicked();
    void OnCancelClicked();

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void ReadParams(const UIParams& params);
    void ReadCurrencies(const UIParams& params);
    void ShowCurrencies();
    void Apply(const Request& request);

    static void Submit(Request request);
    static void ShowNow(Request request);

    std::string _messageContent;
    std::string _confirmLabel;
    std::string _cancelText;
    std::vector<ECurrencyType> _currencyTypes;
    bool _useArkCurrency = false;
    UIAction _onConfirm;
    UIAction _onCancel;
    std::string _storeUrl;
    bool _quitOnConfirm = false;
    bool _preventCloseOnCancel = false;
};

}  // namespace cb
