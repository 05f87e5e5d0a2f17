/*
 * Keeps one set of connection settings for the whole process, read from the connection file on
 * first use. Reading, replacing the address and overriding all go through the same function-local
 * object, and each change of address is passed on to RemoteConfigManager.
 */
#include "server/server_settings.h"

#include "core/data/remote_config_manager.h"
#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"

namespace cb {
namespace {

struct ConnectionFile {
    std::string baseUrl;
    std::string encryptKey;
    std::string appVersion;
    std::string supportMail;
    std::string storePage;
    FIELDS(baseUrl, encryptKey, appVersion, supportMail, storePage)
};

ServerSettings Load() {
    ServerSettings settings;
    auto root = engine::Assets::FindRoot();
    // Without an assets folder the settings stay blank; nothing is thrown or logged.
    if (!root) return settings;
    std::string text = engine::ReadWholeFile(*root / "server" / "connection.json").value_or("");
    try {
        auto read = engine::ReadJsonText<ConnectionFile>(text);
        // Filled by position: all five are strings, so a changed order in ServerSettings would
        // compile and silently swap values.
        settings = {read.baseUrl, read.encryptKey, read.appVersion, read.supportMail, read.storePage};
    } catch (const std::exception& error) {
        engine::Log::Error("server/connection.json: {}", error.what());
    }
    return settings;
}

ServerSettings& Mutable() {
    static ServerSettings settings = [] {
        ServerSettings loaded = Load();
        // Runs while the static is still being initialised, so this call must not lead back into
        // ServerSettings.
        RemoteConfigManager::SetBuiltInServerUrl(loaded.baseUrl);
        return loaded;
    }();
    return settings;
}

}  // namespace

const ServerSettings& ServerSettings::Current() { return Mutable(); }

// Remote configuration falls back to the built-in address: keep the two the same.
void ServerSettings::SetBaseUrl(std::string url) {
    Mutable().baseUrl = url;
    RemoteConfigManager::SetBuiltInServerUrl(std::move(url));
}

void ServerSettings::Override(ServerSettings settings) {
    Mutable() = std::move(settings);
    // The argument has been moved from by now, so the address is read back from the stored
    // settings.
    RemoteConfigManager::SetBuiltInServerUrl(Mutable().baseUrl);
}

}  // namespace cb
