/*
 * Shows one row of the gift table and sends one gift of its grade. Opened copies the row from the
 * params and fills the view, or closes without one; OnShowWhileOpen can swap the row. A click on
 * send goes through OnSendClicked to SendAsync, which wraps SendCoreAsync in the loading popup,
 * the button's state and _isSending. SendCoreAsync checks the wallet, awaits the server and takes
 * a box off the local balance only after a good reply.
 */
#include "modes/guild/ui/gifts/guild_gift_send_confirm_popup.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "modes/guild/guild_manager.h"
#include "modes/guild/ui/guild_utils.h"
#include "player/currency/currency_manager.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

REGISTER_SCREEN(GuildGiftSendConfirmPopup, "_boxImage", "_rewardCurrencyImage", "_rewardAmountText",
                "_maxClaimersText", "_sendButton", "_closeButton", "_backgroundButton");

namespace {
constexpr const char* kSendingKey = "guild_gift_sending";
// Its localized text has a place for a number, which Bind fills with the row's amountCount.
constexpr const char* kMaxClaimersKey = "guild_gift_max_claimers_format";
constexpr const char* kNoBoxToast = "guild_gift_no_box";
constexpr const char* kSentToast = "guild_gift_send_success";
constexpr const char* kNoServiceToast = "server_error_default";
}  // namespace

void GuildGiftSendConfirmPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    GuildUtils::BindButton(_sendButton, [this] { OnSendClicked(); });
    GuildUtils::BindButton(_closeButton, [this] { Close(); });
    GuildUtils::BindButton(_backgroundButton, [this] { Close(); });
}

void GuildGiftSendConfirmPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* row = params.Get<ClanGiftDataData>(0);
    // The row is copied so that it outlives the params, and reset when none came, so that an
    // earlier kind cannot be sent by mistake.
    _row = row ? std::optional(*row) : std::nullopt;
    if (_row)
        Bind();
    else
        Close();
}

void GuildGiftSendConfirmPopup::OnShowWhileOpen(const UIParams& params) {
    UIBase::OnShowWhileOpen(params);
    // Empty params keep the row in hand, so a bare repeat of the show just redraws it.
    if (!params.Empty()) {
        const auto* row = params.Get<ClanGiftDataData>(0);
        _row = row ? std::optional(*row) : std::nullopt;
    }
    if (_row) Bind();
}

void GuildGiftSendConfirmPopup::Close() {
    if (auto ui = UIManager::Find()) ui->Hide<GuildGiftSendConfirmPopup>();
}

// _row must hold a value here, as it is read without a check; both callers test it first.
void GuildGiftSendConfirmPopup::Bind() {
    auto guild = Managers::Find<GuildManager>();
    const GuildGiftCatalogModule* catalog = guild ? guild->GiftCatalog() : nullptr;
    if (_boxImage) {
        const std::string sprite = catalog && catalog->IconConfig()
                                       ? catalog->IconConfig()->GetClosedSprite(_row->grade)
                                       : std::string();
        _boxImage->SetSprite(sprite);
        _boxImage->SetEnabled(!sprite.empty());
    }
    if (_rewardAmountText) _rewardAmountText->SetText(std::to_string(_row->amount));
    if (_maxClaimersText)
        _maxClaimersText->SetText(
            LocalizationManager::GetLocalizedTextFormat(kMaxClaimersKey, _row->amountCount));
    if (_rewardCurrencyImage) {
        auto wallet = Managers::Find<CurrencyManager>();
        // No wallet, no currency data, an empty path or a failed load all end the same way: an
        // empty sprite and a disabled image.
        const CurrencyDataSO* data = wallet ? wallet->GetCurrencyData(_row->rewardType) : nullptr;
        const std::optional<Sprite> icon =
            data && !data->iconPath.empty() ? ResourceUtility::LoadSprite(data->iconPath) : std::nullopt;
        _rewardCurrencyImage->SetSprite(icon ? std::string_view(icon->path) : std::string_view());
        _rewardCurrencyImage->SetEnabled(icon.has_value());
        ResourceUtility::ApplyCurrencyIconScale(_rewardCurrencyImage->GetNode(), data);
    }
    // A rebind during a send also enables the button, but _isSending still turns the click away.
    if (_sendButton) _sendButton->interactable = true;
}

void GuildGiftSendConfirmPopup::OnSendClicked() {
    // The flag allows one send at a time, and the row check protects SendCoreAsync, which reads
    // _row without testing it.
    if (_isSending || !_row) return;
    SendAsync().Forget();
}

// However the send ends, the loading popup goes and the button works again.
engine::Task<> GuildGiftSendConfirmPopup::SendAsync() {
    // The popup may be destroyed during the await; self turns empty then, and the members below
    // are left alone.
    engine::Ref<GuildGiftSendConfirmPopup> self(this);
    _isSending = true;
    if (_sendButton) _sendButton->interactable = false;
    ServerLoadingPopupUI::Show(LocalizationManager::GetLocalizedText(kSendingKey));
    std::exception_ptr failure;
    try {
        co_await SendCoreAsync();
    } catch (...) {
        // The exception is held back so that one cleanup serves both outcomes, and is thrown on at
        // the end.
        failure = std::current_exception();
    }
    // Stands outside the check of self, because the loading popup must go even when this popup no
    // longer exists.
    ServerLoadingPopupUI::Hide();
    if (self) {
        _isSending = false;
        if (_sendButton) _sendButton->interactable = true;
    }
    if (failure) std::rethrow_exception(failure);
}

engine::Task<> GuildGiftSendConfirmPopup::SendCoreAsync() {
    auto guild = Managers::Find<GuildManager>();
    auto wallet = Managers::Find<CurrencyManager>();
    if (!guild || !wallet) {
        GuildUtils::Toast(kNoServiceToast);
        co_return;
    }
    // Copied before the await: a new show can replace _row meanwhile, and the box taken off must
    // be of the kind that was sent.
    const ClanGiftDataData row = *_row;
    // Boxes are counted as a currency, one per kind; at 0 the send ends here with a toast and
    // without a server call.
    if (wallet->GetCurrency(row.currencyType) <= 0) {
        GuildUtils::Toast(kNoBoxToast);
        co_return;
    }
    engine::Ref<GuildGiftSendConfirmPopup> self(this);
    auto reply = co_await guild->SendGiftAsync(row.grade);
    // Success needs the whole chain, down to a gift in the data; any other reply goes to the error
    // toast.
    if (reply && !reply->hasError && reply->data && reply->data->gift) {
        // Looked up again because the manager may have gone during the await. A balance of 5
        // becomes 4 here, even if the popup itself is gone by now.
        if ((wallet = Managers::Find<CurrencyManager>()))
            wallet->ModifyCurrency(row.currencyType, -1, false, true);
        GuildUtils::Toast(kSentToast);
        if (self) Close();
        co_return;
    }
    GuildUtils::ShowErrorToast(reply);
}

}  // namespace cb
