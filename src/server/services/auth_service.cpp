/*
 * Runs the account requests and spreads a successful login over the client. The login paths end in
 * HandOverLogin, which stores the token and gamer id, caches linked accounts, fills the player and
 * ranking data and announces unread mail. LoginWithTokenRetryAndFallbackAsync ties them together:
 * it tries the stored token first and creates an account or logs in by platform only after
 * refusals. Exceptions from a request are turned into error replies, so callers read the outcome
 * from the reply.
 */
#include "server/services/auth_service.h"

#include "core/events/event_manager.h"
#include "core/features/ranking_likes.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/device/device.h"
#include "engine/tasks/waits.h"
#include "player/profile/player_data_manager.h"
#include "server/auth_token_helper.h"
#include "server/request_api.h"
#include "server/server_manager.h"

namespace cb {
namespace {

constexpr int kRetries = 3;
// Counts whole token logins, while kRetries is handed to each single request, so the two limits
// work on different levels.
constexpr int kTokenLoginAttempts = 3;
constexpr int kTokenLoginPauseMs = 1000;

// The app's language, as the account endpoints report it.
std::string CurrentLanguage() { return LocalizationManager::GetCurrentLanguageCultureCode(); }

// True for an answered request without an error. It says nothing about data, which may still be
// absent, so code that reads the payload tests that as well.
bool Succeeded(const auto& reply) { return reply && !reply->hasError; }

void SaveArkRewardInfoToPlayerDataManager(PlayerDataManager& player, const UserInfo& user) {
    player.SetHasUnReceivedArkReward(user.hasUnReceivedArkReward);
}

// Does nothing when the reply has no user or the player manager does not exist; the login itself
// still counts as successful.
void SaveUserInfoToPlayerDataManager(const std::optional<UserInfo>& user) {
    auto player = Managers::Find<PlayerDataManager>();
    if (!user || !player) return;
    player->SetUserInfo(user->nick_name, user->gamerId, user->nick_name_change_count);
    SaveArkRewardInfoToPlayerDataManager(*player, *user);
}

void SaveUserLikeGamerIdsToRankingManager(const std::optional<UserInfo>& user) {
    auto rankings = Managers::FindAs<RankingLikes>();
    if (!user || !rankings) return;
    // Hands over today's likes as the server knows them, even when the list is empty.
    rankings->SetUserInfo(user->daily_ranking_like_gamer_id);
}

// An empty text becomes a default JSON value, so the key stays in the body without a text. The
// optional e-mail is treated differently: its key is left out.
engine::Json NullIfEmpty(const std::string& text) {
    return text.empty() ? engine::Json() : engine::Json(text);
}

}  // namespace

// Shared end of the login paths. A failed reply, or one without data, changes nothing, so an
// earlier login and its caches survive a failed attempt.
void AuthService::HandOverLogin(const ServerReply<UserData>& reply, bool saveToken) {
    if (!Succeeded(reply) || !reply->data) return;
    const UserData& data = *reply->data;
    // With saveToken false the stored login stays as it was, but everything below still runs.
    // Token and gamer id are saved as a pair so that they name the same account.
    if (saveToken && data.userData) {
        AuthTokenHelper::SaveAccessToken(data.userData->access_token);
        AuthTokenHelper::SaveGamerID(data.userData->gamerId);
    }
    // An empty list does not clear the cache: accounts cached earlier stay.
    if (!data.linkAccountData.empty() && _serverManager)
        _serverManager->CacheLinkAccountData(data.linkAccountData);
    SaveUserInfoToPlayerDataManager(data.userData);
    SaveUserLikeGamerIdsToRankingManager(data.userData);
    // Comes last, so a listener finds the token, profile and likes already in place.
    if (data.hasUnreadMail) EventManager::Dispatch(GameEventType::UnreadMailAvailable);
}

// Taken by value because the coroutine still needs the text after it has been suspended.
engine::Task<ServerReply<UserData>> AuthService::LoginAccountByTokenAsync(std::string token) {
    // NotReady is used the other way round from a server reply: empty means go ahead, and a filled
    // one is the refusal to return.
    if (auto refused = NotReady<UserData>()) co_return refused;
    if (token.empty()) co_return ErrorReply<UserData>("Token is empty");
    try {
        engine::Json body = engine::Json::MakeObject();
        body["token"] = token;
        body["language"] = CurrentLanguage();
        auto reply = co_await RequestApiAsync<UserData>("/account/loginAccountByToken", body, kRetries, false,
                                                        false, false);
        // Saves the token from the reply, not the one that was sent, so a renewed token replaces
        // the old one.
        HandOverLogin(reply, true);
        co_return reply;
    } catch (const std::exception& error) {
        co_return ErrorReply<UserData>(error.what());
    }
}

engine::Task<ServerReply<UserData>> AuthService::LoginAccountByGamerIdAsync(std::string gamerId,
                                                                            bool saveToken) {
    if (auto refused = NotReady<UserData>()) co_return refused;
    if (gamerId.empty()) co_return ErrorReply<UserData>("GamerId is empty");
    try {
        engine::Json body = engine::Json::MakeObject();
        body["gamerId"] = gamerId;
        auto reply = co_await RequestApiAsync<UserData>("/account/loginByGamerId", body, kRetries, false,
                                                        false, false);
        // The caller chooses whether this login replaces the stored one; the profile and likes are
        // taken over either way.
        HandOverLogin(reply, saveToken);
        co_return reply;
    } catch (const std::exception& error) {
        co_return ErrorReply<UserData>(error.what());
    }
}

// Just sends the request: it neither hands over the login nor catches exceptions.
// CreateAccountOrLoginAsync adds both.
engine::Task<ServerReply<UserData>> AuthService::RequestCreateAccountOrLoginAsync(std::string platformType,
                                                                                  std::string platformData,
                                                                                  std::string platformEmail) {
    if (auto refused = NotReady<UserData>()) co_return refused;
    engine::Json body = engine::Json::MakeObject();
    body["platform_type"] = NullIfEmpty(platformType);
    body["platform_data"] = NullIfEmpty(platformData);
    body["language"] = CurrentLanguage();
    body["originalSystemCode"] = "English";
    if (!platformEmail.empty()) body["platform_user_email"] = platformEmail;
    co_return co_await RequestApiAsync<UserData>("/account/createAccountOrLogin", body, kRetries, false,
                                                 false, false);
}

engine::Task<ServerReply<UserData>> AuthService::CreateAccountOrLoginAsync(std::string platformType,
                                                                           std::string platformData,
                                                                           std::string platformEmail) {
    // The readiness check sits inside the awaited function. Its refusal comes back as an error
    // reply, which HandOverLogin ignores.
    try {
        auto reply = co_await RequestCreateAccountOrLoginAsync(platformType, platformData, platformEmail);
        HandOverLogin(reply, true);
        co_return reply;
    } catch (const std::exception& error) {
        co_return ErrorReply<UserData>(error.what());
    }
}

engine::Task<ServerReply<UserData>> AuthService::LoginWithTokenRetryAndFallbackAsync(
    std::string platformType, std::string platformData) {
    if (auto refused = NotReady<UserData>()) co_return refused;
    // Nothing is stored, so there is no token to try or to expire.
    if (!AuthTokenHelper::HasAccessToken())
        co_return co_await CreateAccountOrLoginAsync(platformType, platformData, "");
    // Read once before the loop, so all attempts send the same token.
    std::string token = AuthTokenHelper::GetAccessToken();
    for (int attempt = 1;; ++attempt) {
        auto reply = co_await LoginAccountByTokenAsync(token);
        if (Succeeded(reply)) co_return reply;
        // No answer is no refusal: the stored login stays, and the guest's must not replace it.
        if (!reply) co_return reply;
        // Reached only after a refusal. Refusals one and two are each followed by a pause and the
        // third leaves the loop, so the worst case is three logins and two pauses of 1000 ms, 2
        // seconds of waiting in all.
        if (attempt >= kTokenLoginAttempts) break;
        co_await engine::DelayMs(kTokenLoginPauseMs);
    }
    // The refused token is dealt with before the new login, whose handover then saves a fresh one.
    // The other order would let the expiry handling act on the new login.
    AuthTokenHelper::HandleTokenExpired();
    co_return co_await CreateAccountOrLoginAsync(platformType, platformData, "");
}

// More than a check: a valid token performs a full login, with the saved token, profile and mail
// event that go with it. False also covers a request that got no answer, so it does not prove that
// the token is bad.
engine::Task<bool> AuthService::ValidateTokenAsync(std::string token) {
    if (!IsInitialized() || token.empty()) co_return false;
    try {
        co_return Succeeded(co_await LoginAccountByTokenAsync(token));
    } catch (const std::exception&) {
        co_return false;
    }
}

engine::Task<ServerReply<LinkAccountResponseData>> AuthService::LinkOtherPlatformAccountAsync(
    std::string platformType, std::string platformData, std::string platformEmail) {
    if (auto refused = NotReady<LinkAccountResponseData>()) co_return refused;
    // Both parts are needed to name a platform account, so nothing is sent without them. Account
    // creation, by contrast, accepts empty ones.
    if (platformType.empty() || platformData.empty())
        co_return ErrorReply<LinkAccountResponseData>("Platform type or data is empty");
    try {
        engine::Json body = engine::Json::MakeObject();
        body["platform_type"] = platformType;
        body["platform_data"] = platformData;
        if (!platformEmail.empty()) body["platform_user_email"] = platformEmail;
        auto reply = co_await RequestApiAsync<LinkAccountResponseData>("/account/linkOtherPlatformAccount",
                                                                       body, kRetries, false, false, false);
        // The reply's list replaces the cache only when it holds something. A failed link leaves
        // the cached accounts alone.
        if (Succeeded(reply) && reply->data && !reply->data->linkAccountData.empty() && _serverManager)
            _serverManager->CacheLinkAccountData(reply->data->linkAccountData);
        co_return reply;
    } catch (const std::exception& error) {
        co_return ErrorReply<LinkAccountResponseData>(error.what());
    }
}

engine::Task<ServerReply<>> AuthService::WithdrawAccountAsync() {
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    try {
        // Uses the raw queue result instead of RequestApiAsync because the test below needs
        // refusedAfterLostReply, which the finished reply does not carry.
        QueueResult result = co_await RequestJsonAsync("/account/withdrawAccount", engine::Json::MakeObject(),
                                                       kRetries, false, false);
        ServerReply<> reply = ReplyRecord<engine::Json>("/account/withdrawAccount", result);
        // Both conditions matter: a refusal without a lost reply before it stays a failure. The
        // replacement is a default envelope, whose hasError is false, so it passes Succeeded
        // below.
        if (!result.reply && result.refusedAfterLostReply) {
            // The first attempt deleted the account and its reply was lost; the token the next one
            // carried named no account any more. That is the withdrawal done.
            reply = ServerResponse<engine::Json>{};
        }
        // Local login data is erased only once the withdrawal counts as done; after a failure the
        // player is still logged in and can try again.
        if (Succeeded(reply)) AuthTokenHelper::ClearAuthData();
        co_return reply;
    } catch (const std::exception& error) {
        co_return ErrorReply<>(error.what());
    }
}

// The local name changes only after the server has accepted it, so a rejected nickname does not
// show up in the player data. The user id is passed back unchanged.
engine::Task<ServerReply<>> AuthService::UpdateNicknameAsync(std::string nickName) {
    if (auto refused = NotReady<engine::Json>()) co_return refused;
    if (nickName.empty()) co_return ErrorReply<>("Nickname is empty");
    try {
        engine::Json body = engine::Json::MakeObject();
        body["nick_name"] = nickName;
        auto reply = co_await RequestApiAsync<engine::Json>("/account/updateNickName", body, kRetries, false,
                                                            false, false);
        // -1 keeps the change count: the nickname screen counts the change itself.
        if (Succeeded(reply))
            if (auto player = Managers::Find<PlayerDataManager>())
                player->SetUserInfo(nickName, player->UserID, -1);
        co_return reply;
    } catch (const std::exception& error) {
        co_return ErrorReply<>(error.what());
    }
}

// Looks up what is saved under a platform account without logging in to it: no token, profile or
// cache is touched, and the result goes to the caller alone.
engine::Task<ServerReply<PlatformAccountData>> AuthService::SearchPlatformLoginDataAsync(
    std::string platformType, std::string platformData) {
    if (auto refused = NotReady<PlatformAccountData>()) co_return refused;
    if (platformType.empty() || platformData.empty())
        co_return ErrorReply<PlatformAccountData>("Platform type or data is empty");
    try {
        engine::Json body = engine::Json::MakeObject();
        body["platform_type"] = platformType;
        body["platform_data"] = platformData;
        co_return co_await RequestApiAsync<PlatformAccountData>("/account/searchPlatformLoginData", body,
                                                                kRetries, false, false, false);
    } catch (const std::exception& error) {
        co_return ErrorReply<PlatformAccountData>(error.what());
    }
}

// Sends an empty body and returns the user data without HandOverLogin, so a check does not
// overwrite the stored login or the player data. A caller that wants to act on the reply has to do
// so itself.
engine::Task<ServerReply<UserData>> AuthService::SessionCheckAsync() {
    if (auto refused = NotReady<UserData>()) co_return refused;
    try {
        co_return co_await RequestApiAsync<UserData>("/account/sessionCheck", engine::Json::MakeObject(),
                                                     kRetries, false, false, false);
    } catch (const std::exception& error) {
        co_return ErrorReply<UserData>(error.what());
    }
}

}  // namespace cb
