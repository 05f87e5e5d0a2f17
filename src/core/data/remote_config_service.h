// The remote-configuration service as the desktop has it: the configuration is a JSON object in
// the data folder ("remote_config.json", written by the launcher or the local server), falling
// back to the packed copy (assets/tables/core/remote_config.json). Defaults registered before the
// fetch answer for keys that the fetched configuration leaves out.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/tasks/task.h"

namespace cb {

class RemoteConfigService {
public:
    using Value = std::variant<bool, std::string, int64_t, double>;
    static constexpr std::string_view kFileName = "remote_config.json";
    static constexpr std::string_view kPackedPath = "tables/core/remote_config";

    static RemoteConfigService& Instance();

    // Whether a configuration source exists on this device.
    engine::Task<bool> CheckAndFixDependenciesAsync();
    engine::Task<> SetDefaultsAsync(std::map<std::string, Value, std::less<>> defaults);
    // Reads the source; false when it cannot be read.
    engine::Task<bool> FetchAsync();
    engine::Task<bool> ActivateAsync();

    // The active value of a key: fetched, else the registered default; nothing when neither.
    std::optional<Value> Get(std::string_view key) const;

    // Tests and the local server hand over a configuration text; nothing goes back to the source.
    void UseSourceText(std::optional<std::string> text) { _overrideText = std::move(text); }
    void Reset();

private:
    std::optional<std::string> ReadSource() const;
    bool Fetch();

    std::optional<std::string> _overrideText;
    std::map<std::string, Value, std::less<>> _defaults;
    std::map<std::string, Value, std::less<>> _fetched;
    std::map<std::string, Value, std::less<>> _active;
    bool _hasFetched = false;
};

}  // namespace cb
