/*
 * Shows which Apple and Google logins are linked to the account and lets the player link one,
 * switch to one or go on to the deletion popup. The list of links comes from the server manager's
 * cache or from a login by token, and decides for each button whether it links or switches. Both
 * ways start with a sign-in behind a waiting popup, which ends in a user id, empty when it failed.
 * Linking then asks the server about that login, may let the player compare two accounts, and
 * sends the link; switching goes to AccountSwitch.
 */
#include "boot/screens/account_management_popup_ui.h"

#include <memory>

#include "boot/account/account_outcomes.h"
#include "boot/account/account_switch.h"
#include "boot/account/account_text.h"
#include "boot/screens/account_data_comparison_popup_ui.h"
#include "boot/screens/account_delete_input_popup_ui.h"
#include "boot/screens/small_popup_show.h"
#include "boot/settings/boot_links.h"
#include "core/data/deep_link_manager.h"
#include "core/data/remote_config_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/device/outside_world.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "player/currency/currency_type.h"
#include "player/profile/player_data_manager.h"
#include "server/auth_token_helper.h"
#include "server/server_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(AccountManagementPopupUI);

// Holds what differs between the two logins, so that the link and switch flows are written once.
// Its members are views and a flag, which makes it cheap for the coroutines to take a Platform by
// value. Apple() and Google() fill it by position: a field added or moved here has to be added or
// moved there too.
struct AccountManagementPopupUI::Platform {
    std::string_view type;
    // The first is the panel's title while the login is linked, the second while it is not.
    std::string_view switchTitleKey, linkTitleKey;
    // Shown while the sign-in runs if the "loading" key has no text: the first when linking, the
    // second when switching.
    std::string_view linkLoadingFallback, switchLoadingFallback;
    // For a sign-in that gives no user id: this pair when linking, the next pair when switching.
    std::string_view loginFailedKey, loginFailedFallback;
    std::string_view checkFailedKey, checkFailedFallback;
    // When linking, the failed key is for a server answer without success, the error key for an
    // exception.
    std::string_view linkFailedKey, linkSuccessKey, linkErrorKey;
    // Decides whether the email goes along with the link request; otherwise an empty text is sent.
    bool sendsEmail = false;
};

// Built at the first call and kept, so the returned reference stays valid for later callers.
const AccountManagementPopupUI::Platform& AccountManagementPopupUI::Apple() {
    static const Platform apple{kApplePlatform,
                                "apple_account_switch",
                                "apple_account_link",
                                "Apple 로그인 중입니다...",
                                "Apple 계정 정보를 확인 중입니다...",
                                "apple_login_failed",
                                "Apple 로그인에 실패했습니다.",
                                "apple_login_failed_text",
                                "Apple 계정 확인에 실패했습니다.",
                                "apple_link_failed",
                                "apple_link_success",
                                "apple_link_error",
                                false};
    return apple;
}

const AccountManagementPopupUI::Platform& AccountManagementPopupUI::Google() {
    static const Platform google{kGooglePlatform,
                                 "google_account_switch",
                                 "google_account_link",
                                 "Google 로그인 중입니다...",
                                 "Google 계정 정보를 확인 중입니다...",
                                 "google_login_failed",
                                 "Google 로그인에 실패했습니다.",
                                 "google_login_failed_text",
                                 "Google 계정 확인에 실패했습니다.",
                                 "google_link_failed",
                                 "google_link_success",
                                 "google_link_error",
                                 true};
    return google;
}

namespace {

constexpr std::string_view kLoadingKey = "loading";

void Toast(const std::string& text) {
    ToastManager::ShowToast(text, AccountManagementPopupUI::kToastSeconds, ToastType::Default);
}

void ToastKey(std::string_view key) { Toast(UIText::Get(key)); }

void SetText(engine::UiText* text, const std::string& value) {
    if (text) text->SetText(value);
}

void ShowElement(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

// For components: what is switched is the node the component sits on, so everything else on that
// node goes with it. An empty reference does nothing.
template <class T>
void ShowElement(const engine::Ref<T>& component, bool active) {
    if (component) component->GetNode()->SetActive(active);
}

}  // namespace

// ---- Opening and drawing ----

void AccountManagementPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_appleAccountButton)
        _appleAccountButton->OnClick(this, &AccountManagementPopupUI::OnAppleAccountClicked);
    if (_googleAccountButton)
        _googleAccountButton->OnClick(this, &AccountManagementPopupUI::OnGoogleAccountClicked);
    if (_fsmrkaAccountButton)
        _fsmrkaAccountButton->OnClick(this, &AccountManagementPopupUI::OnDeleteAccountClicked);
    if (_closeButton) _closeButton->OnClick(this, &AccountManagementPopupUI::OnCloseClicked);
    if (_backgroundButton) _backgroundButton->OnClick(this, &AccountManagementPopupUI::OnCloseClicked);
    if (_popupContainer) _popupContainer->SetLocalScale(0.0f);
    if (_backgroundCanvasGroup) _backgroundCanvasGroup->alpha = 0;
    EventManager::Subscribe<AppleLoginEventData>(GameEventType::AppleLoginDeepLink, this,
                                                 &AccountManagementPopupUI::OnAppleLoginDeepLink);
}

void AccountManagementPopupUI::OnDestroy() {
    EventManager::Unsubscribe<AppleLoginEventData>(GameEventType::AppleLoginDeepLink, this,
                                                   &AccountManagementPopupUI::OnAppleLoginDeepLink);
    StopWaitingForSignIn();
    SmallPopupShow::Stop(_showSequence);
}

void AccountManagementPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _serverManager = Managers::Find<ServerManager>();
    _uiManager = UIManager::Find();
    EventManager::Subscribe<AppleLoginEventData>(GameEventType::AppleLoginDeepLink, this,
                                                 &AccountManagementPopupUI::OnAppleLoginDeepLink);
    // Starts the load without waiting for it. The RefreshUI below draws what is already known, and
    // the load draws again when its answer comes.
    LoadAccountLinkData();
    RefreshUI();
    SmallPopupShow::Play(this, _showSequence, _backgroundCanvasGroup.Get(), _popupContainer.Get(),
                         _animationDuration);
}

// A pending Apple wait ends with nothing at its next poll.
void AccountManagementPopupUI::Closed(const UIParams& params) {
    EventManager::Unsubscribe<AppleLoginEventData>(GameEventType::AppleLoginDeepLink, this,
                                                   &AccountManagementPopupUI::OnAppleLoginDeepLink);
    StopWaitingForSignIn();
    SmallPopupShow::Stop(_showSequence);
    UIBase::Closed(params);
}

// Ends both halves of the Apple wait: the popup's own, which takes the event, and the link
// manager's. It runs on closing, on destruction and after a wait that failed with an exception.
void AccountManagementPopupUI::StopWaitingForSignIn() {
    _appleSignIn.Cancel();
    if (auto links = Managers::Find<DeepLinkManager>()) links->EndSignIn();
}

void AccountManagementPopupUI::LoadAccountLinkData() {
    // Hands over a reference to the popup, so that the coroutine can tell after its request
    // whether the popup still exists.
    LoadAccountLinkDataAsync(engine::Ref<AccountManagementPopupUI>(this)).Forget();
}

engine::Task<> AccountManagementPopupUI::LoadAccountLinkDataAsync(
    engine::Ref<AccountManagementPopupUI> self) {
    try {
        engine::Ref<ServerManager> server = self->_serverManager;
        if (!server) co_return;
        // Only a cached list with entries saves the request; a missing or empty one goes on to ask
        // the server.
        if (const auto& cached = server->GetCachedLinkAccountData(); cached && !cached->empty()) {
            self->ShowLinkedLogins(cached);
            co_return;
        }
        const std::string token = AuthTokenHelper::GetAccessToken();
        if (token.empty()) co_return;
        ServerReply<UserData> reply = co_await server->LoginAccountByTokenAsync(token);
        // The popup is tested first, as it may have been destroyed during the request. A failed
        // answer changes nothing: the panels keep what they show.
        if (!self || !reply || reply->hasError || !reply->data) co_return;
        self->ShowLinkedLogins(reply->data->linkAccountData);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the linked logins did not load: {}", error.what());
    }
}

void AccountManagementPopupUI::ShowLinkedLogins(std::optional<std::vector<LinkAccountData>> links) {
    _currentLinkAccounts = std::move(links);
    RefreshUI();
}

// The pointer leads into _currentLinkAccounts and dies when ShowLinkedLogins replaces the list, so
// use it before the next co_await and do not store it. No list, no entry and an inactive entry all
// give null: an Apple entry with active false makes the Apple panel offer linking.
const LinkAccountData* AccountManagementPopupUI::GetLinkedAccount(std::string_view platformType) const {
    if (!_currentLinkAccounts) return nullptr;
    for (const LinkAccountData& link : *_currentLinkAccounts)
        if (link.platform_type == platformType && link.active) return &link;
    return nullptr;
}

void AccountManagementPopupUI::RefreshUI() {
    UpdateAppleAccountUI();
    UpdateGoogleAccountUI();
}

void AccountManagementPopupUI::UpdateAppleAccountUI() {
    ShowElement(_appleAccountPanel.Get(), true);
    UpdatePanel(Apple());
}

void AccountManagementPopupUI::UpdateGoogleAccountUI() {
    ShowElement(_googleAccountButton, true);
    ShowElement(_googleAccountTitleText, true);
    ShowElement(_googleAccountEmailText, true);
    // Comes last, because it hides the email text that was just switched on when no login is
    // linked.
    UpdatePanel(Google());
}

void AccountManagementPopupUI::UpdatePanel(const Platform& platform) {
    // Any type other than Apple takes the Google widgets.
    const bool apple = platform.type == kApplePlatform;
    engine::UiText* title = apple ? _appleAccountTitleText.Get() : _googleAccountTitleText.Get();
    const engine::Ref<engine::UiText>& email = apple ? _appleAccountEmailText : _googleAccountEmailText;
    const engine::Ref<engine::UiText>& notLinked = apple ? _appleNotLinkedText : _googleNotLinkedText;
    engine::Node* check = apple ? _appleCheckMark.Get() : _googleCheckMark.Get();
    if (const LinkAccountData* linked = GetLinkedAccount(platform.type)) {
        SetText(title, UIText::Get(platform.switchTitleKey));
        // The text is the email or, when the link has none, the user id. The Apple link request
        // carries an empty email, so the id matters there.
        ShowElement(email, true);
        // The account's address or id is the player's own, as their sign-in service gives it.
        if (email)
            email->ShowLiteralText(linked->platform_user_email.empty() ? linked->platform_user_id
                                                                       : linked->platform_user_email);
        ShowElement(notLinked, false);
        ShowElement(check, true);
    } else {
        SetText(title, UIText::Get(platform.linkTitleKey));
        ShowElement(email, false);
        SetText(notLinked.Get(), UIText::Get("not_linked"));
        ShowElement(notLinked, true);
        ShowElement(check, false);
    }
}

// ---- Buttons ----

void AccountManagementPopupUI::OnAppleAccountClicked() {
    // The link state at the moment of the press picks the flow: linked means switch, not linked
    // means link.
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    (GetLinkedAccount(kApplePlatform) ? SwitchToAppleAccountAsync() : LinkAppleAccountAsync()).Forget();
}

void AccountManagementPopupUI::OnGoogleAccountClicked() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    (GetLinkedAccount(kGooglePlatform) ? SwitchToGoogleAccountAsync() : LinkGoogleAccountAsync()).Forget();
}

void AccountManagementPopupUI::OnDeleteAccountClicked() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    if (auto ui = UIManager::Find()) ui->Show<AccountDeleteInputPopupUI>();
}

void AccountManagementPopupUI::OnCloseClicked() {
    AudioUtils::RequestPlaySFXUnscaled("ButtonClick");
    if (auto ui = UIManager::Find()) ui->Hide<AccountManagementPopupUI>();
}

// ---- Texts and the waiting popup ----

std::string AccountManagementPopupUI::GetLocalizedTextOrDefault(std::string_view key,
                                                                std::string_view fallback) {
    // An empty text and a text equal to its key both count as missing. If Get("loading") gives
    // back "loading", the player sees the fallback sentence instead.
    std::string text = UIText::Get(key);
    return text.empty() || text == key ? std::string(fallback) : text;
}

// Returns true only if it opened the popup itself, and the caller passes that value to
// HideServerLoadingPopup. A waiting popup that is already open belongs to another flow: it gets
// the new message and the result is false, so this flow does not close it.
bool AccountManagementPopupUI::TryShowServerLoadingPopup(std::string_view key, std::string_view fallback) {
    const std::string message = GetLocalizedTextOrDefault(key, fallback);
    auto ui = UIManager::Find();
    if (ServerLoadingPopupUI* open = ui ? ui->IsOpened<ServerLoadingPopupUI>() : nullptr) {
        open->SetMessage(message);
        return false;
    }
    ServerLoadingPopupUI::Show(message);
    return true;
}

void AccountManagementPopupUI::HideServerLoadingPopup(bool openedHere) {
    if (openedHere) ServerLoadingPopupUI::Hide();
}

// ---- Linking ----

engine::Task<> AccountManagementPopupUI::LinkAppleAccountAsync() { co_await LinkAccountAsync(Apple()); }
engine::Task<> AccountManagementPopupUI::LinkGoogleAccountAsync() { co_await LinkAccountAsync(Google()); }

// Each step can end the flow. A failed one shows a message; a popup that has gone, or a comparison
// that does not keep this device's account, ends it here without one.
engine::Task<> AccountManagementPopupUI::LinkAccountAsync(Platform platform) {
    engine::Ref<AccountManagementPopupUI> self(this);
    const std::string type(platform.type);
    try {
        const auto [userId, email] =
            co_await SignInBehindLoadingAsync(platform, std::string(platform.linkLoadingFallback));
        // The sign-in can take long; if the popup was destroyed meanwhile, its result is dropped
        // and nothing is linked.
        if (!self) co_return;
        if (userId.empty()) {
            Toast(GetLocalizedTextOrDefault(platform.loginFailedKey, platform.loginFailedFallback));
            co_return;
        }
        engine::Ref<ServerManager> server = Managers::Find<ServerManager>();
        if (!server) throw std::runtime_error("no server client");
        ServerReply<PlatformAccountData> lookup = co_await server->SearchPlatformLoginDataAsync(type, userId);
        switch (AccountOutcomes::ReadLookup(lookup)) {
            case LinkLookup::Failed:
                // Not knowing whose login it is, linking would skip the comparison.
                ToastKey(platform.linkFailedKey);
                co_return;
            case LinkLookup::HasProgress:
                // False means no link request: the player gave no answer, or the account switch
                // was run instead.
                if (!co_await KeepsGuestProgressAsync(type, userId, *lookup->data)) co_return;
                break;
            case LinkLookup::NoProgress:
                break;
        }
        // Looked up again, because the comparison waits for as long as the player takes and the
        // server manager may have gone since. The throw goes to the handler below and ends as the
        // link error message.
        if (!(server = Managers::Find<ServerManager>())) throw std::runtime_error("no server client");
        ServerReply<LinkAccountResponseData> linked =
            co_await server->LinkOtherPlatformAccountAsync(type, userId, platform.sendsEmail ? email : "");
        if (!linked || linked->hasError || !linked->data) {
            ToastKey(platform.linkFailedKey);
            co_return;
        }
        co_await FinishLinkAsync(self, platform, *linked->data);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("linking the login failed: {}", error.what());
        ToastKey(platform.linkErrorKey);
    }
}

// A failed sign-in is logged and leaves the pair empty, so callers only have to test the id. A
// cancellation is passed on, but the waiting popup is hidden on that way too; otherwise it would
// stay up with nobody left to close it.
engine::Task<std::pair<std::string, std::string>> AccountManagementPopupUI::SignInBehindLoadingAsync(
    Platform platform, std::string loadingFallback) {
    Toast(GetLocalizedTextOrDefault(kLoadingKey, loadingFallback));
    const bool opened = TryShowServerLoadingPopup(kLoadingKey, loadingFallback);
    std::pair<std::string, std::string> user;
    try {
        user = co_await SignInAsync(platform);
    } catch (const engine::TaskCanceled&) {
        HideServerLoadingPopup(opened);
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the sign-in failed: {}", error.what());
    }
    HideServerLoadingPopup(opened);
    co_return user;
}

// The login already has progress of its own: the player compares it with this guest's and keeps
// one. Keeping the login's switches to it; only keeping the guest's goes on to link.
engine::Task<bool> AccountManagementPopupUI::KeepsGuestProgressAsync(std::string type, std::string userId,
                                                                     PlatformAccountData found) {
    // Shared with the callback, which the popup stores and which may outlive this coroutine. It
    // starts as Cancel, so a popup that was closed without an answer, or never shown, counts as no
    // decision.
    auto choice = std::make_shared<EAccountDataChoice>(EAccountDataChoice::Cancel);
    AccountDataComparisonPopupUI::DecisionCallback decide = [choice](EAccountDataChoice given) {
        *choice = given;
    };
    auto ui = UIManager::Find();
    // Five values in the order in which Opened reads them; with fewer, the popup would close at
    // once.
    AccountDataComparisonPopupUI* popup =
        ui ? ui->Show<AccountDataComparisonPopupUI>(
                 {type, userId, found, AccountDataComparisonPopupUI::CreateCurrentGuestAccountData(), decide})
           : nullptr;
    engine::Ref<AccountDataComparisonPopupUI> shown(popup);
    // Waits frame by frame for as long as this very popup is the open one. The loop also ends if
    // the popup is destroyed or the UI manager goes.
    while (shown && (ui = UIManager::Find()) && ui->IsOpened<AccountDataComparisonPopupUI>() == shown.Get())
        co_await engine::NextFrame();
    if (*choice == EAccountDataChoice::Cancel) co_return false;
    if (*choice == EAccountDataChoice::UsePlatform) {
        // The switch takes the place of the link, so the caller is told not to go on.
        co_await SwitchAccount(type, userId);
        co_return false;
    }
    co_return true;
}

// The server linked the login. A new access token means it signed this device in again: the
// popup closes. Otherwise the linked logins are shown again, with the rewards of a first link.
engine::Task<> AccountManagementPopupUI::FinishLinkAsync(engine::Ref<AccountManagementPopupUI> self,
                                                         Platform platform, LinkAccountResponseData data) {
    engine::Ref<ServerManager> server;
    if (!data.access_token.empty()) {
        AuthTokenHelper::SaveAccessToken(data.access_token);
        // An empty list is not cached, so that it does not overwrite links already known.
        if (!data.linkAccountData.empty() && (server = Managers::Find<ServerManager>()))
            server->CacheLinkAccountData(data.linkAccountData);
        ToastKey(platform.linkSuccessKey);
        if (auto ui = UIManager::Find()) ui->Hide<AccountManagementPopupUI>();
        co_return;
    }
    ToastKey(platform.linkSuccessKey);
    if (self && (server = Managers::Find<ServerManager>()))
        self->ShowLinkedLogins(server->GetCachedLinkAccountData());
    ShowLinkAccountRewards(data.changedItems);
    // The server granted the rewards: the wallet is read again to show them.
    if (auto player = Managers::Find<PlayerDataManager>())
        co_await player->LoadAndApplyServerCurrencyDataAsync();
    // This way closes the popup too, but only after the wallet has been read again.
    if (auto ui = UIManager::Find()) ui->Hide<AccountManagementPopupUI>();
}

void AccountManagementPopupUI::ShowLinkAccountRewards(const std::vector<RewardItem>& items) {
    RewardClaimPopupUI::Rewards rewards;
    // Items whose id is not the name of a currency are left out, and if nothing remains no reward
    // popup opens.
    for (const RewardItem& item : items)
        if (auto currency = engine::ParseEnum<ECurrencyType>(item.item_id))
            rewards.InsertOrAssign(*currency, item.item_count);
    if (rewards.empty()) return;
    auto ui = UIManager::Find();
    if (RewardClaimPopupUI* popup = ui ? ui->Show<RewardClaimPopupUI>() : nullptr)
        popup->ShowAlreadyClaimedRewards(rewards, UIText::Get("account_link_reward_title"),
                                         UIText::Get("account_link_reward_desc"), {});
}

// ---- Switching ----

engine::Task<> AccountManagementPopupUI::SwitchToAppleAccountAsync() {
    co_await SwitchToPlatformAccountAsync(Apple());
}
engine::Task<> AccountManagementPopupUI::SwitchToGoogleAccountAsync() {
    co_await SwitchToPlatformAccountAsync(Google());
}

// The server decides which account the signed-in user reaches: the id is not compared with the
// linked login's.
engine::Task<> AccountManagementPopupUI::SwitchToPlatformAccountAsync(Platform platform) {
    // Without an active link there is nothing to switch to, and no sign-in is started.
    if (!GetLinkedAccount(platform.type)) co_return;
    engine::Ref<AccountManagementPopupUI> self(this);
    const std::string type(platform.type);
    const std::string userId =
        (co_await SignInBehindLoadingAsync(platform, std::string(platform.switchLoadingFallback))).first;
    if (userId.empty()) {
        Toast(GetLocalizedTextOrDefault(platform.checkFailedKey, platform.checkFailedFallback));
        co_return;
    }
    co_await SwitchAccount(type, userId);
}

engine::Task<> AccountManagementPopupUI::SwitchAccount(std::string platformType, std::string platformData) {
    co_await AccountSwitch::SwitchAccountAsync(std::move(platformType), std::move(platformData));
}

engine::Task<> AccountManagementPopupUI::SwitchToLinkedAccountAsync() {
    co_await AccountSwitch::SwitchToLinkedAccountAsync();
}

// ---- Sign-ins ----

engine::Task<std::pair<std::string, std::string>> AccountManagementPopupUI::SignInAsync(Platform platform) {
    // The Apple way yields no email, so the second half is empty; that fits sendsEmail being false
    // for it.
    if (platform.type == kApplePlatform) co_return std::pair{co_await GetAppleUserIdAsync(), std::string()};
    co_return co_await GetGoogleUserDataAsync();
}

// The web sign-in, whose end comes back as the app's link. Only a link that arrives while this
// wait runs is taken.
engine::Task<std::string> AccountManagementPopupUI::GetAppleUserIdAsync() {
    engine::Ref<AccountManagementPopupUI> self(this);
    // Ends an earlier wait, so that a second press starts afresh.
    _appleSignIn.Cancel();
    const std::string gamerId = AuthTokenHelper::GetGamerID();
    // The sign-in address is built from this id, so without it no page is opened and the caller
    // sees a failed sign-in.
    if (gamerId.empty()) co_return std::string();
    auto config = Managers::Find<RemoteConfigManager>();
    // The remote configuration's server address comes first; the boot setting serves when there is
    // no configuration manager.
    const std::string base = config ? config->GetServerUrl() : BootLinks::Current().signInBaseUrl;
    const std::string address = AccountText::AppleSignInAddress(base, gamerId);
    try {
        // Both waits start before the page opens: a link that comes back at once would otherwise
        // find nobody waiting.
        _appleSignIn.Begin();
        auto links = Managers::Find<DeepLinkManager>();
        if (links) links->BeginSignIn();
        std::string returned = co_await engine::OutsideWorld::SignIn().OpenWebSignInAsync(address);
        // The web sign-in may hand its closing link back as a result. It is then delivered through
        // the link manager, and the user id is still read from _appleSignIn below.
        if (!returned.empty()) DeepLinkManager::Deliver(returned);
        // Goes on until Poll reports the wait over or a user id is there. The popup is tested
        // again after each delay, because _appleSignIn is part of it and must not be touched once
        // it is gone.
        while (self && !self->_appleSignIn.Poll()) {
            co_await engine::DelayMs(AppleSignInWait::kPollMs);
            if (!self) co_return std::string();
            if (!self->_appleSignIn.UserId().empty()) break;
        }
        if (!self) co_return std::string();
        if ((links = Managers::Find<DeepLinkManager>())) links->EndSignIn();
        // Copied out before Cancel ends the wait that holds it.
        std::string userId = self->_appleSignIn.UserId();
        self->_appleSignIn.Cancel();
        co_return userId;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the Apple sign-in wait failed: {}", error.what());
        if (self) self->StopWaitingForSignIn();
        co_return std::string();
    }
}

void AccountManagementPopupUI::OnAppleLoginDeepLink(const AppleLoginEventData& data) {
    _appleSignIn.OnDeepLink(data);
}

engine::Task<std::pair<std::string, std::string>> AccountManagementPopupUI::GetGoogleUserDataAsync() {
    engine::Ref<AccountManagementPopupUI> self(this);
    try {
        engine::SocialSignIn& signIn = engine::OutsideWorld::SignIn();
        // Configured at the first sign-in; the flag keeps later ones from repeating it. The email
        // is requested because the Google link request sends it.
        if (!_isGoogleInitialized) {
            engine::SignInConfig config;
            config.webClientId = BootLinks::Current().signInClientId;
            config.useGameServices = false;
            config.requestServerAuthCode = false;
            config.requestEmail = true;
            config.requestIdToken = true;
            signIn.Configure(config);
            _isGoogleInitialized = true;
        }
        // The last user is signed out first, so that the player can pick a different Google
        // account. The short delay gives the sign-out time to settle before the next sign-in.
        signIn.SignOut();
        co_await engine::DelayMs(kGoogleSignOutSettleMs);
        std::optional<engine::SignedInUser> user = co_await engine::OutsideWorld::SignIn().SignInAsync();
        // No user becomes an empty pair, which the callers read as a failed sign-in.
        if (!user) co_return std::pair<std::string, std::string>{};
        co_return std::pair{user->userId, user->email};
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the Google sign-in failed: {}", error.what());
        co_return std::pair<std::string, std::string>{};
    }
}

engine::Task<std::string> AccountManagementPopupUI::GetGoogleUserIdAsync() {
    co_return (co_await GetGoogleUserDataAsync()).first;
}

}  // namespace cb
