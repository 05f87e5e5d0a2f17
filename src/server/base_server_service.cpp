/*
 * Binds a service to its ServerManager between InitializeAsync and Cleanup, and passes its
 * requests on to the manager's re-login path. A request first deals with a missing network, then
 * gets its full address.
 */
#include "server/base_server_service.h"

#include "core/data/remote_config_manager.h"
#include "core/managers/managers.h"
#include "server/network_prompts.h"
#include "server/server_manager.h"
#include "server/server_settings.h"

namespace cb {

engine::Task<> BaseServerService::InitializeAsync(engine::Ref<ServerManager> serverManager) {
    if (_isInitialized) co_return;
    _serverManager = serverManager;
    _remoteConfigManager = Managers::Find<RemoteConfigManager>();
    // The hook runs with both references set but the flag still false: SendAsync called inside it
    // is refused, and if it throws, a later call runs the set-up again.
    co_await OnInitializeAsync();
    _isInitialized = true;
}

void BaseServerService::Cleanup() {
    if (!_isInitialized) return;
    // Runs before the references are dropped, so the hook can still use them.
    OnCleanup();
    _serverManager = {};
    _remoteConfigManager = {};
    _isInitialized = false;
}

std::string BaseServerService::BASE_URL() const {
    if (_remoteConfigManager && _remoteConfigManager->IsInitialized()) {
        std::string configured = _remoteConfigManager->GetServerUrl();
        if (!configured.empty()) return configured;
    }
    return ServerSettings::Current().baseUrl;
}

engine::Task<QueueResult> BaseServerService::RequestJsonAsync(std::string endpoint, engine::Json requestData,
                                                              int maxRetriesCount, bool skipQueueWait,
                                                              bool silentMode) {
    if (!NetworkPrompts::HasConnectedNetwork()) {
        if (silentMode) {
            LogWarning("no network connection; failing the silent request");
            co_return QueueResult{std::nullopt, NoReplyReason::NoNetwork};
        }
        LogWarning("no network connection; waiting for one");
        // This also returns when the player exits or no popup can be shown, so the network may
        // still be missing below.
        co_await NetworkPrompts::InfinityWaitNetworkConnectFlow();
    }
    // The address is read after the wait, so one configured meanwhile is used.
    ApiCall call{BASE_URL() + endpoint, std::move(requestData), maxRetriesCount, skipQueueWait, silentMode};
    co_return co_await ServerManager::RequestApiWithAutoReloginAsync(std::move(call));
}

}  // namespace cb
