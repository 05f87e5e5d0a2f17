/*
 * Turns a JSON text into configuration values and answers lookups by key. Values pass through two
 * maps: a fetch fills a staging map that lookups do not see, and activation copies it to the
 * active one. Lookups try the active map, then the registered defaults. The work is done before a
 * task is returned, and all state sits in one shared instance without locking.
 */
#include "core/data/remote_config_service.h"

#include "core/assets/game_assets.h"
#include "engine/app/reset_registry.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/assets.h"
#include "engine/device/device.h"
#include "engine/records/json.h"

namespace cb {
namespace {
// Goes through Instance() inside the callback, so the service is built on first use, whatever the
// order of static initialisation.
const engine::ResetRegistration kReset("remote configuration",
                                       [] { RemoteConfigService::Instance().Reset(); });
}  // namespace

RemoteConfigService& RemoteConfigService::Instance() {
    static RemoteConfigService service;
    return service;
}

// Drops the defaults and the override text as well, so both must be handed over again afterwards.
void RemoteConfigService::Reset() {
    _overrideText.reset();
    _defaults.clear();
    _fetched.clear();
    _active.clear();
    _hasFetched = false;
}

std::optional<std::string> RemoteConfigService::ReadSource() const {
    // Tests the optional, not the text: an empty override still hides the file and the packed
    // copy.
    if (_overrideText) return _overrideText;
    if (engine::Device* device = engine::Device::Current())
        if (auto text = device->Folder().ReadFile(kFileName)) return text;
    engine::Assets* assets = GameAssets();
    if (auto packed = assets ? assets->TryLoad<engine::TextAsset>(kPackedPath) : nullptr) return packed->text;
    return std::nullopt;
}

// The desktop source answers at once; the operations stay tasks because a networked source does not.
engine::Task<bool> RemoteConfigService::CheckAndFixDependenciesAsync() {
    return engine::Task<bool>::FromResult(ReadSource().has_value());
}

engine::Task<> RemoteConfigService::SetDefaultsAsync(std::map<std::string, Value, std::less<>> defaults) {
    _defaults = std::move(defaults);
    return engine::Task<>::Completed();
}

engine::Task<bool> RemoteConfigService::FetchAsync() {
    // An exception while reading or parsing travels in the task instead of leaving this call.
    try {
        return engine::Task<bool>::FromResult(Fetch());
    } catch (...) {
        return engine::Task<bool>::FromError(std::current_exception());
    }
}

bool RemoteConfigService::Fetch() {
    std::optional<std::string> text = ReadSource();
    if (!text) return false;
    engine::Json document = engine::Json::Parse(*text);
    if (!document.IsObject()) return false;
    // Cleared after the text has proved to be an object, so a failed fetch keeps the earlier
    // values.
    _fetched.clear();
    for (const auto& [key, value] : document.AsObject()) {
        // Integers are tested before general numbers, so 3 is stored as int64_t and 3.5 as double.
        // Null, array and object values are skipped, which lets the default answer for that key.
        if (value.IsBool())
            _fetched[key] = value.AsBool();
        else if (value.IsString())
            _fetched[key] = value.AsString();
        else if (value.IsInt())
            _fetched[key] = value.AsInt();
        else if (value.IsNumber())
            _fetched[key] = value.AsDouble();
    }
    _hasFetched = true;
    return true;
}

engine::Task<bool> RemoteConfigService::ActivateAsync() {
    if (!_hasFetched) return engine::Task<bool>::FromResult(false);
    // A copy, so the fetched values remain and a later activation works without a new fetch.
    _active = _fetched;
    return engine::Task<bool>::FromResult(true);
}

std::optional<RemoteConfigService::Value> RemoteConfigService::Get(std::string_view key) const {
    if (auto found = _active.find(key); found != _active.end()) return found->second;
    if (auto found = _defaults.find(key); found != _defaults.end()) return found->second;
    return std::nullopt;
}

}  // namespace cb
