/*
 * Runs the nickname change from opening to server reply. Opened reads the opener's parameters and
 * decides whether this change is free; from then on each edit of the field goes through
 * RefreshConfirmButton, which decides whether confirming is possible. A confirm starts
 * ChangeNicknameAsync, which repeats the checks, sends the name and passes an accepted reply on to
 * TakeNewNickname and ApplyReplyData. _isProcessing spans the request and blocks a second confirm
 * and a cancel. _didConfirm carries the result to Closed, which in guild mode picks the callback
 * from it.
 */
#include "player/profile/screens/nickname_change_popup_ui.h"

#include <fmt/format.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/features/guild_profile_sync.h"
#include "core/text/localization_manager.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/invariant_text.h"
#include "engine/values/utf16.h"
#include "player/profile/player_data_manager.h"
#include "player/profile/screens/profile_popup_ui.h"
#include "server/server_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

// Apart from _costIcon, which the code here does not touch, the fields named in this list are
// tested for null before use. Others, such as _confirmButton and _popupContainer, are used
// directly, so a layout has to supply them.
REGISTER_SCREEN(NicknameChangePopupUI, "_backgroundCanvasGroup", "_backgroundButton", "_placeholderText",
                "_guideText", "_confirmButtonText", "_costIcon", "_guildModeContainer");

namespace {

constexpr const char* kTable = "LocalizationTables";
constexpr float kDimAlpha = 0.8f;
constexpr int kCloseDelayMs = 1000;
const engine::Color kAffordable{0, 1, 0, 1};
const engine::Color kUnaffordable{1, 0, 0, 1};

std::string Text(const char* key) { return LocalizationManager::GetLocalizedText(kTable, key); }

std::string Trimmed(const std::string& text) { return std::string(engine::TrimBlanks(text)); }

}  // namespace

// Judges the text exactly as given, without trimming: "Ab1" passes, "A" fails with 1 unit against
// the minimum of 2, and "Ab 1" fails on its space. The regex is static, so it is built once, and
// it must match the whole text, which also rules out accented letters and punctuation.
bool NicknameChangePopupUI::IsValidNickname(const std::string& text) {
    static const std::regex kNicknameValidationRegex("^[a-zA-Z0-9]+$");
    if (text.empty() || engine::IsBlank(text) || text.find(' ') != std::string::npos) return false;
    const size_t length = engine::Utf16Length(text);
    if (length < MIN_NICKNAME_LENGTH || length > MAX_NICKNAME_LENGTH) return false;
    return std::regex_match(text, kNicknameValidationRegex);
}

void NicknameChangePopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _nicknameInputField->characterLimit = MAX_NICKNAME_LENGTH;
    _nicknameInputField->onValueChanged.Connect(this, [this](const std::string&) { RefreshConfirmButton(); });
    // The field's own placeholder shows the hint when the layout gives it no text of its own.
    const std::string hint = Text("nickname_placeholder");
    if (_placeholderText)
        _placeholderText->SetText(hint);
    else
        _nicknameInputField->hint = hint;
    if (_guideText) _guideText->SetText(Text("nickname_guide"));
    if (_backgroundButton) _backgroundButton->OnClick(this, &NicknameChangePopupUI::OnCancelClicked);
    _confirmButton->OnClick(this, &NicknameChangePopupUI::OnConfirmClicked);
    _cancelButton->OnClick(this, &NicknameChangePopupUI::OnCancelClicked);
    // The container starts at scale zero and the dimmer at alpha zero, so nothing shows before
    // PlayShowAnimation brings them in.
    _popupContainer->SetLocalScale({0, 0});
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
}

void NicknameChangePopupUI::OnDestroy() {
    if (_showSequence) _showSequence->Kill();
}

void NicknameChangePopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // The state of an earlier opening is cleared before the parameters are read. An opener that
    // passes no callbacks would otherwise inherit those of the one before.
    _guildMode = false;
    _didConfirm = false;
    _onConfirmed = nullptr;
    _onCancelled = nullptr;
    // Parameters go by position: 0 is the guild flag, 1 the action after a change, 2 the action
    // after closing without one. Each may be absent.
    if (const bool* guild = params.Get<bool>(0)) _guildMode = *guild;
    if (const UIAction* confirmed = params.Get<UIAction>(1)) _onConfirmed = *confirmed;
    if (const UIAction* cancelled = params.Get<UIAction>(2)) _onCancelled = *cancelled;
    if (_guildModeContainer) _guildModeContainer->SetActive(_guildMode);
    _serverManager = Managers::Find<ServerManager>();
    _playerDataManager = Managers::Find<PlayerDataManager>();
    _isProcessing = false;
    // Decided once per opening. TakeNewNickname raises the count later, but this flag keeps
    // telling whether the change in hand was free, which ApplyReplyData still needs. Without
    // player data the change counts as paid.
    _isFreeChange = _playerDataManager && _playerDataManager->NicknameChangeCount == 0;
    // The name is the player's own text: markup in it shows as typed.
    if (auto* label = dynamic_cast<engine::UiText*>(_nicknameInputField->label.Get())) label->literal = true;
    _nicknameInputField->SetText(_playerDataManager ? _playerDataManager->UserNickname : std::string(),
                                 false);
    RefreshConfirmButton();
    ShowCost();
    PlayShowAnimation();
}

// Shows the owned gems against the price: 150 gems give "150/200" in red, 200 give "200/200" in
// green. A free change hides the whole container and leaves the text as it was.
void NicknameChangePopupUI::ShowCost() {
    _costContainer->SetActive(!_isFreeChange);
    if (_isFreeChange) return;
    const int32_t gems = _playerDataManager ? _playerDataManager->Gem() : 0;
    _costText->SetText(fmt::format("{}/{}", gems, NICKNAME_CHANGE_COST));
    _costText->color = gems >= NICKNAME_CHANGE_COST ? kAffordable : kUnaffordable;
}

void NicknameChangePopupUI::PlayShowAnimation() {
    // A show sequence left from an earlier opening is stopped first, so two of them never drive
    // the same container.
    if (_showSequence) _showSequence->Kill();
    _popupContainer->SetActive(true);
    AudioUtils::PlaySFXUnscaled("RewardPopup", 1, 1).Forget();
    engine::Sequence* show = UiTweens::PopupEntrance(this, _backgroundCanvasGroup.Get(),
                                                     _popupContainer.Get(), _animationDuration, kDimAlpha);
    _showSequence = engine::Ref<engine::Sequence>(show);
    // The field takes the focus only once the entrance has played to its end.
    show->OnComplete(this, [this] { _nicknameInputField->Focus(); });
}

// Works out the button anew from the field, the wallet and _isProcessing, so it has to run after a
// change to any of these. Validity is tested on the untrimmed text: " Bob" keeps the button off
// although its trimmed form would pass.
void NicknameChangePopupUI::RefreshConfirmButton() {
    const std::string text = _nicknameInputField ? _nicknameInputField->text : std::string();
    const std::string current = _playerDataManager ? _playerDataManager->UserNickname : std::string();
    const bool acceptable =
        !text.empty() && !engine::IsBlank(text) && Trimmed(text) != current && IsValidNickname(text);
    // Without player data neither side can hold, since Opened then leaves _isFreeChange false, and
    // the button stays off.
    const bool affordable =
        _isFreeChange || (_playerDataManager && _playerDataManager->Gem() >= NICKNAME_CHANGE_COST);
    const bool enabled = acceptable && affordable && !_isProcessing;
    _confirmButton->SetInteractable(enabled);
    if (!_confirmButtonText) return;
    // The processing label wins over the price: a free change under way reads "processing", not
    // the free label.
    _confirmButtonText->SetText(_isProcessing   ? Text("processing")
                                : _isFreeChange ? Text("nickname_change_free")
                                                : Text("nickname_change_confirm"));
    _confirmButtonText->color = enabled ? engine::Color::White() : _dimmedColor;
}

void NicknameChangePopupUI::OnCancelClicked() {
    // While a request runs, neither the cancel button nor the background closes the popup, so the
    // reply still finds it open.
    if (_isProcessing) return;
    AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
    if (auto ui = UIManager::Find()) ui->Hide<NicknameChangePopupUI>();
}

void NicknameChangePopupUI::OnConfirmClicked() {
    if (_isProcessing) return;
    AudioUtils::PlaySFXUnscaled("ButtonClick", 1, 1).Forget();
    ChangeNicknameAsync().Forget();
}

void NicknameChangePopupUI::Toast(const std::string& key) const {
    ToastManager::ShowToast(LocalizationManager::GetLocalizedText(kTable, key), 1, ToastType::Default);
}

// Checks first, then the request. The checks repeat those of the button because the wallet or the
// name may have changed since its last refresh; each failed one ends with its own toast and sends
// nothing.
engine::Task<> NicknameChangePopupUI::ChangeNicknameAsync() {
    if (!_serverManager || !_playerDataManager || !_nicknameInputField ||
        engine::IsBlank(_nicknameInputField->text))
        co_return Toast("nickname_enter_name");
    // The trimmed name is checked and sent, and it is a copy, so edits to the field during the
    // wait do not alter it.
    const std::string nickname = Trimmed(_nicknameInputField->text);
    if (!IsValidNickname(nickname)) co_return Toast("server_error_2005");
    if (nickname == _playerDataManager->UserNickname) co_return Toast("nickname_same_as_current");
    if (!_isFreeChange && _playerDataManager->Gem() < NICKNAME_CHANGE_COST)
        co_return Toast("nickname_not_enough_gems");
    // Set before the first wait. A second tap on confirm then returns at once in OnConfirmClicked,
    // and RefreshConfirmButton turns the button off.
    _isProcessing = true;
    RefreshConfirmButton();
    std::string waiting = Text("nickname_changing");
    ServerLoadingPopupUI::Show(waiting.empty() ? std::string("닉네임 변경 중입니다...") : waiting);
    try {
        auto reply = co_await _serverManager->UpdateNicknameAsync(nickname);
        // An empty reply and a refusal are told apart: the first gets a general failure text, the
        // second one keyed by its code, so code 2005 gives "server_error_2005", the key the local
        // validity check also uses.
        if (!reply) {
            Toast("nickname_change_failed");
        } else if (reply->hasError) {
            Toast(fmt::format("server_error_{}", reply->code));
        } else {
            TakeNewNickname(reply->data ? &*reply->data : nullptr, nickname);
            // The popup stays for 1000 ms after success with _isProcessing still set, so the
            // player cannot confirm or cancel again before it hides itself.
            co_await engine::DelayMs(kCloseDelayMs);
            if (auto ui = UIManager::Find()) ui->Hide<NicknameChangePopupUI>();
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        Toast("nickname_change_error");
    }
    ServerLoadingPopupUI::Hide();
    _isProcessing = false;
    RefreshConfirmButton();
}

// The server took the name: the change is counted, the reply's data kept, and the profile and the
// guild's copy of the player shown it.
void NicknameChangePopupUI::TakeNewNickname(const engine::Json* data, const std::string& nickname) {
    Toast("nickname_change_success");
    // From the next opening on, the count is no longer zero and the change costs gems.
    _playerDataManager->IncrementNicknameChangeCount();
    // Closed reads this to choose between the two callbacks, so it has to be set before the popup
    // is hidden.
    _didConfirm = true;
    if (data) ApplyReplyData(*data, nickname);
    if (auto ui = UIManager::Find())
        if (auto* profile = ui->IsOpened<ProfilePopupUI>()) profile->RefreshNickname();
    if (auto* guild = Managers::FindAs<GuildProfileSync>(); guild && guild->HasGuild()) {
        // Both guild updates run on their own; the popup does not wait for them or show their
        // outcome.
        guild->SyncMyCombatPowerAsync().Forget();
        guild->SyncMyMinionInfoToServerAsync().Forget();
    }
}

void NicknameChangePopupUI::ApplyReplyData(const engine::Json& data, const std::string& nickname) {
    try {
        // Malformed data is thrown into the catch below, which fetches the wallet from the server
        // after a paid change.
        if (!data.IsObject()) throw std::runtime_error("the reply's data is no object");
        // Each amount is written only when the reply carries it; an absent gem or gold entry
        // leaves the player's present value.
        if (const engine::Json* wallet = data.Find("updatedUserCurrencyData")) {
            if (!wallet->IsObject()) throw std::runtime_error("the wallet is no object");
            if (const engine::Json* gem = wallet->Find("gem"))
                _playerDataManager->SetGem(static_cast<int32_t>(gem->AsInt()));
            if (const engine::Json* gold = wallet->Find("gold"))
                _playerDataManager->SetGold(static_cast<int32_t>(gold->AsInt()));
        }
        ProfileChangedEventData changed;
        changed.NicknameChanged = true;
        changed.NewNickname = nickname;
        changed.NewIconIndex = _playerDataManager->EquippedIconIndex;
        changed.NewFrameIndex = _playerDataManager->EquippedFrameIndex;
        changed.UpdateTimestamp();
        EventManager::Dispatch(GameEventType::ProfileChanged, changed);
    } catch (const std::exception&) {
        // The server took the gems; what the wallet holds now is its word.
        if (!_isFreeChange) _playerDataManager->LoadAndApplyServerCurrencyDataAsync().Forget();
    }
}

// Outside guild mode no callback is called. In guild mode the chosen one is copied and the members
// are cleared before it runs, so it meets a popup whose guild state is already reset and can be
// called only once per opening.
void NicknameChangePopupUI::Closed(const UIParams& params) {
    if (_showSequence) _showSequence->Kill();
    if (_guildMode) {
        UIAction callback = _didConfirm ? _onConfirmed : _onCancelled;
        _onConfirmed = nullptr;
        _onCancelled = nullptr;
        _guildMode = false;
        _didConfirm = false;
        if (_guildModeContainer) _guildModeContainer->SetActive(false);
        if (callback) callback();
    }
    UIBase::Closed(params);
}

}  // namespace cb
