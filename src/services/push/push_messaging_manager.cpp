/*
 * Start-up checks the service's dependencies and, only if they are usable, connects the token
 * listener and starts a token request in the background. Tokens from the listener and from the
 * request meet in RegisterTokenToAttribution, which keeps the latest one and passes it on. The
 * flag _isMessagingInitialized ties the parts together: the request loop tests it before each
 * attempt, and Cleanup clears it.
 */
#include "services/push/push_messaging_manager.h"

#include "engine/device/outside_world.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {
const ManagerRegistration<PushMessagingManager> kRow("PushMessagingManager");
}

engine::Task<> PushMessagingManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    co_await BaseManager::InitializeAsync();
    co_await InitializeMessagingAsync();
}

engine::Task<> PushMessagingManager::InitializeMessagingAsync() {
    try {
        bool available = co_await engine::OutsideWorld::Push().CheckDependenciesAsync();
        if (!available) co_return;
        // Connected before the request starts, so a token that arrives while the request is
        // running is not missed.
        _listener = engine::OutsideWorld::Push().onTokenReceived.Connect(
            this, &PushMessagingManager::OnTokenReceived);
        _isMessagingInitialized = true;
        // Not awaited, so initialisation does not wait for the token. The flag has to be set
        // first, because the loop gives up at once when it is false.
        RequestAndRegisterTokenAsync().Forget();
    } catch (const std::exception& error) {
        engine::Log::Debug("push messaging unavailable: {}", error.what());
        _isMessagingInitialized = false;
    }
}

engine::Task<> PushMessagingManager::RequestAndRegisterTokenAsync() {
    for (int attempt = 1; attempt <= TOKEN_REQUEST_MAX_ATTEMPTS; ++attempt) {
        // The listener may have brought a token meanwhile.
        if (!_isMessagingInitialized || _fcmToken) co_return;
        bool failed = false;
        try {
            std::string token = co_await engine::OutsideWorld::Push().GetTokenAsync();
            RegisterTokenToAttribution(token);
            co_return;  // an empty token ends the attempts too
        } catch (const std::exception& error) {
            engine::Log::Debug("push token request {} failed: {}", attempt, error.what());
            failed = true;
        }
        // There is no wait after the last attempt: three failures mean two waits of 3 seconds,
        // then the loop ends without a token.
        if (failed && attempt < TOKEN_REQUEST_MAX_ATTEMPTS)
            co_await engine::RealDelay(TOKEN_REQUEST_RETRY_DELAY_SECONDS, DestroyToken());
    }
}

void PushMessagingManager::OnTokenReceived(const std::string& token) { RegisterTokenToAttribution(token); }

void PushMessagingManager::RegisterTokenToAttribution(const std::string& token) {
    if (token.empty()) return;
    // Kept before it is passed on, so the token stays known even when the attribution call throws.
    // That exception is caught here and so never sets off a retry of the token request.
    _fcmToken = token;
    try {
        engine::OutsideWorld::Attribution().RegisterPushToken(token);
    } catch (const std::exception& error) {
        engine::Log::Debug("push token not registered: {}", error.what());
    }
}

void PushMessagingManager::Cleanup() {
    if (!IsInitialized()) return;
    engine::OutsideWorld::Push().onTokenReceived.Disconnect(_listener);
    _isMessagingInitialized = false;
    _fcmToken.reset();
    BaseManager::Cleanup();
}

}  // namespace cb
