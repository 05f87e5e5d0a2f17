// The base of every endpoint family: set-up and clean-up with the owning ServerManager, the base
// address, and the one entry into the request pipeline (RequestApiAsync, in request_api.h, which
// only the services' own files include).
#pragma once
#include <string>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/records/json.h"
#include "engine/tasks/task.h"
#include "server/request_queue.h"
#include "server/server_response.h"

namespace cb {

class ServerManager;
class RemoteConfigManager;

// How one endpoint sends: its attempts, whether it skips the queue's wait, and whether it fails
// quietly instead of asking the player.
struct RequestOptions {
    int retries = 3;
    bool skipQueueWait = false;
    bool silentMode = false;
};

class BaseServerService : public engine::Object {
public:
    virtual bool IsInitialized() const { return _isInitialized; }
    virtual engine::Task<> InitializeAsync(engine::Ref<ServerManager> serverManager);
    virtual void Cleanup();

    // Evaluated for every request, so the remotely configured address takes over as soon as remote
    // configuration is ready; until then the built-in one of the settings.
    std::string BASE_URL() const;

protected:
    // One request through the network wait, the re-login and the queue; an empty result means it
    // failed for good. `autoRetryInfinity` is accepted and has no effect.
    template <typename T>
    engine::Task<ServerReply<T>> RequestApiAsync(std::string endpoint, engine::Json requestData,
                                                 int maxRetriesCount, bool autoRetryInfinity,
                                                 bool skipQueueWait, bool silentMode);
    engine::Task<QueueResult> RequestJsonAsync(std::string endpoint, engine::Json requestData,
                                               int maxRetriesCount, bool skipQueueWait, bool silentMode);
    // The common road of an endpoint: the service's guard, then the request; an exception on the way
    // becomes an envelope with hasError and its message, so callers see no exceptions.
    template <typename T>
    engine::Task<ServerReply<T>> SendAsync(std::string endpoint, engine::Json body,
                                           RequestOptions options = {});
    // The service's guard: the not-initialised envelope, or nothing when ready.
    template <typename T>
    ServerReply<T> NotReady() const {
        if (_isInitialized) return std::nullopt;
        LogError("the service is not initialised");
        return ErrorReply<T>(kServiceNotInitialized);
    }

    // A grant's own id, for the server to answer a retry of it with the same items; an empty id
    // adds nothing, so the request is as it always was.
    static void WithRequestId(engine::Json& body, const std::string& requestId) {
        if (!requestId.empty()) body["request_id"] = requestId;
    }

    virtual engine::Task<> OnInitializeAsync() { return engine::Task<>::Completed(); }
    virtual void OnCleanup() {}

    // Logging hooks: the labels reach no output.
    void LogInfo(const std::string&) const {}
    void LogWarning(const std::string&) const {}
    void LogError(const std::string&) const {}

    engine::Ref<ServerManager> _serverManager;
    engine::Ref<RemoteConfigManager> _remoteConfigManager;

private:
    bool _isInitialized = false;
};

}  // namespace cb
