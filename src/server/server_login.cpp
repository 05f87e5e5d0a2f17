// The start-up login, the automatic re-login and the facts of the current login.
#include "core/features/ranking_likes.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/device/outside_world.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "engine/values/invariant_text.h"
#include "server/auth_token_helper.h"
#include "server/network_prompts.h"
#include "server/server_manager.h"
#include "server/server_stops.h"
#include "server/services/auth_service.h"
#include "server/services/server_info_service.h"
#include "server/wire_format.h"

namespace cb {
namespace {

constexpr int kLoginAttempts = 10;
constexpr double kLoginPauseSeconds = 3;
constexpr int kConnectionInfoTries = 5;
constexpr int kReloginPollMs = 100;
constexpr int kReloginPolls = 100;
constexpr const char* kGuestPlatform = "GUEST";

std::optional<engine::DateTime> ParseUtc(const std::string& text) {
    if (text.empty()) return std::nullopt;
    auto parsed = engine::DateTime::ParseIso(text);
    if (!parsed) return std::nullopt;
    return parsed->Kind() == engine::DateTimeKind::Unspecified
               ? engine::DateTime(parsed->Ticks(), engine::DateTimeKind::Utc)
               : parsed->ToUniversalTime();
}

bool Succeeded(const auto& reply) { return reply && !reply->hasError; }

// Which requests earn a re-login: those whose token was refused or whose queue was emptied, and
// those that ran out of attempts with nobody to ask. Never after the player chose Exit, and never
// after a server stop.
bool WorthRelogin(NoReplyReason reason) {
    return reason == NoReplyReason::EntryRemoved || reason == NoReplyReason::NoPopup;
}

}  // namespace

void ServerManager::SetCurrentUserInfo(const UserInfo* userdata) {
    if (!_previousLoginUtc && userdata) _previousLoginUtc = ParseUtc(userdata->last_login_date);
    if (!userdata) {
        _returningExpiredDateRaw.clear();
        _isReturnedUser = false;
        _returningExpiredUtc.reset();
        _currentGamerId.clear();
        return;
    }
    _isReturnedUser = userdata->is_returned_user;
    _returningExpiredDateRaw = userdata->returning_expired_date;
    _returningExpiredUtc = ParseUtc(userdata->returning_expired_date);
    if (auto created = ParseUtc(userdata->createdAt)) _accountCreatedUtc = created;
    _currentGamerId = userdata->gamerId;
    // A crash report names the account it came from.
    if (!engine::IsBlank(_currentGamerId)) engine::OutsideWorld::CrashReports().SetUserId(_currentGamerId);
}

engine::Task<bool> ServerManager::AutoLoginAsync() {
    for (int attempt = 1; attempt <= kLoginAttempts; ++attempt) {
        try {
            if (!NetworkPrompts::HasConnectedNetwork()) {
                if (!co_await NetworkPrompts::ShowNetworkErrorPopupAndWaitAsync()) co_return false;
                if (!NetworkPrompts::HasConnectedNetwork()) continue;
            }
            LoginTry login = co_await SignInOnceAsync();
            if (!login.signedIn) {
                co_await engine::RealDelay(kLoginPauseSeconds);
                continue;
            }
            if (login.reply) co_await TakeLoginAsync(std::move(*login.reply));
            co_return co_await CheckConnectionInfoAsync();
        } catch (const std::exception& error) {
            engine::Log::Warn("Login attempt {} failed: {}", attempt, error.what());
        }
        co_await engine::RealDelay(kLoginPauseSeconds);
    }
    RequestQueue::Clear();
    co_return false;
}

// The debug gamer id's login, else the stored token's, else the device's guest account.
engine::Task<ServerManager::LoginTry> ServerManager::SignInOnceAsync() {
    ServerReply<UserData> login;
    bool done = false;
    if (!DebugGamerId.empty()) {
        login = co_await _authService->LoginAccountByGamerIdAsync(DebugGamerId, false);
        done = Succeeded(login);
    }
    if (!done && !_isLoggedIn && AuthTokenHelper::HasAccessToken()) {
        login = co_await _authService->LoginAccountByTokenAsync(AuthTokenHelper::GetAccessToken());
        done = Succeeded(login);
        if (!done && _isLoggedIn) {
            done = true;
            login.reset();
        } else if (!done && login) {
            // Only a refusal forgets the stored login: a server that is merely down must not send
            // the player into the guest account at the next launch.
            AuthTokenHelper::ClearAuthData();
        } else if (!done) {
            // No answer: the stored login stays, and so does the account it names. Signing in as
            // the guest now would put the guest's token in its place.
            co_return LoginTry{};
        }
    }
    if (!done && !_isLoggedIn) {
        login = co_await _authService->CreateAccountOrLoginAsync(kGuestPlatform, WireFormat::DeviceId(), "");
        done = Succeeded(login);
    }
    if (!done && !_isLoggedIn) co_return LoginTry{};
    co_return LoginTry{true, std::move(login)};
}

// What the login's reply says of the server and the account: a maintenance stops here for good.
engine::Task<> ServerManager::TakeLoginAsync(ServerResponse<UserData> login) {
    const UserData* data = login.data ? &*login.data : nullptr;
    if (data && data->maintenance) {
        ServerStops::HandleMaintenance(data);
        co_await engine::Until([] { return false; });
    }
    SetCurrentUserInfo(data && data->userData ? &*data->userData : nullptr);
    _isNewAccount = data && data->isNewAccount;
    // The account's country picks the language on an install's first login only: a language saved
    // before still wins.
    if (data && data->userData && !data->userData->countryCode.empty())
        co_await LocalizationManager::SetLocaleFromServerCountryAsync(data->userData->countryCode);
    auto rankings = Managers::FindAs<RankingLikes>();
    if (rankings && data && data->userData)
        rankings->SetClaimedDailyLikeReward(data->userData->claimed_daily_like_reward);
}

// The connection information, asked until it comes or the player gives up at the time-out popup.
// A required update stops here for good.
engine::Task<bool> ServerManager::CheckConnectionInfoAsync() {
    while (true) {
        for (int attemptInfo = 1; attemptInfo <= kConnectionInfoTries; ++attemptInfo) {
            ServerReply<ConnectionInfoData> info;
            try {
                info = co_await _serverInfoService->GetConnectionInfoAsync();
            } catch (const std::exception&) {
            }
            if (Succeeded(info)) {
                ConnectionInfoData facts = info->data.value_or(ConnectionInfoData{});
                if (facts.isRequiredUpdate || facts.existsOptionUpdate)
                    ServerStops::HandleUpdate(facts.isRequiredUpdate, facts.existsOptionUpdate);
                if (facts.isRequiredUpdate) co_await engine::Until([] { return false; });
                co_return true;
            }
            if (attemptInfo < kConnectionInfoTries) co_await engine::RealDelay(kLoginPauseSeconds);
        }
        // Online, the network popup would answer at once unseen and loop for ever: ask with the
        // time-out popup instead.
        if (!co_await NetworkPrompts::ShowNetworkTimeoutPopupAsync()) co_return false;
    }
}

engine::Task<QueueResult> ServerManager::RequestApiWithAutoReloginAsync(ApiCall call) {
    engine::Ref<ServerManager> manager = _current;
    if (!manager || !manager->_isServerInitialized)
        co_return QueueResult{std::nullopt, NoReplyReason::EntryRemoved};
    QueueResult result = co_await RequestQueue::RequestApiInternalAsync(call);
    if (result.reply) co_return result;
    // A withdrawal whose reply was lost has deleted the account its token named: signing in again
    // would make a new guest (or find the device's own account, not the one playing) and withdraw it.
    if (result.refusedAfterLostReply && WireFormat::EndsLogin(call.url)) co_return result;
    if (!WireFormat::RequiresAuthentication(call.url) || call.silentMode || !WorthRelogin(result.reason))
        co_return result;
    if (!co_await TryAutoReloginAsync()) co_return result;
    call.maxRetriesCount = 1;
    co_return co_await RequestQueue::RequestApiInternalAsync(call);
}

engine::Task<bool> ServerManager::TryAutoReloginAsync() {
    engine::Ref<ServerManager> manager = _current;
    if (!manager || !manager->_isServerInitialized || !manager->_authService) co_return false;
    if (_isReloggingIn) {
        for (int polls = 0; _isReloggingIn && polls < kReloginPolls; ++polls)
            co_await engine::RealDelayMs(kReloginPollMs);
        co_return AuthTokenHelper::HasAccessToken();
    }
    _isReloggingIn = true;
    bool reloggedIn = false;
    try {
        engine::Ref<AuthService> auth = manager->_authService;
        auto reply =
            co_await auth->RequestCreateAccountOrLoginAsync(kGuestPlatform, WireFormat::DeviceId(), "");
        if (Succeeded(reply)) {
            std::string gamerId = reply->data && reply->data->userData ? reply->data->userData->gamerId : "";
            std::string current = manager ? manager->_currentGamerId : std::string();
            if (!current.empty() && gamerId != current) {
                // The guest is another account than the one playing (the player switched): keeping
                // this login would write that account's save over the guest's.
                ServerStops::HandleSessionExpired();
            } else {
                auth->HandOverLogin(reply, true);
                RequestQueue::Clear();
                reloggedIn = true;
            }
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("Re-login failed: {}", error.what());
    }
    _isReloggingIn = false;
    co_return reloggedIn;
}

}  // namespace cb
