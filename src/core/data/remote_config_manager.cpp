/*
 * Fetches the remote settings and copies them into typed fields, or fills the fields with built-in
 * defaults when the service or the fetch fails. InitializeAsync runs the steps in order: check the
 * service, register its defaults, fetch and activate, load the fields, then announce maintenance
 * if it is on. The keyed getters work differently: they ask the service on each call, and return
 * the caller's default until a fetch has succeeded.
 */
#include "core/data/remote_config_manager.h"

#include "core/data/build_flags.h"
#include "core/data/remote_config_service.h"
#include "core/events/event_manager.h"
#include "engine/app/reset_registry.h"
#include "engine/log/log.h"

namespace cb {
namespace {

const ManagerRegistration<RemoteConfigManager> kRow("RemoteConfigManager");

constexpr std::string_view kDefaultBuiltInUrl = "http://127.0.0.1/v1";
engine::Resettable<std::string> s_builtInUrl("built-in server address", std::string(kDefaultBuiltInUrl));

// The service's defaults: what a fetched configuration answers for a key it leaves out. The
// horde ranking switch has none and reads false.
std::map<std::string, RemoteConfigService::Value, std::less<>> ServiceDefaults() {
    using RC = RemoteConfigManager;
    // These are the same choices SetDefaultValues makes for the fields it sets. Change both
    // together, or a setting will differ between a failed fetch and a fetched configuration that
    // lacks the key.
    return {
        {std::string(RC::KEY_DEV_SERVER_URL), RC::DEFAULT_DEV_SERVER_URL()},
        {std::string(RC::KEY_LIVE_SERVER_URL), RC::DEFAULT_LIVE_SERVER_URL()},
        {std::string(RC::KEY_IS_MAINTENANCE), false},
        // The default message stands as a key; its Korean text is that key's "ko" entry.
        {std::string(RC::KEY_MAINTENANCE_MESSAGE), std::string(RC::kMaintenanceFallbackKey)},
        {std::string(RC::KEY_SEND_WEBLOG), false},
        {std::string(RC::KEY_WEBLOG_URL), std::string()},
        {std::string(RC::KEY_REVIEW_POPUP), false},
        {std::string(RC::KEY_SEND_IAP_LOG_FOR_META), false},
        {std::string(RC::KEY_SEND_IAP_LOG_FOR_FIREBASE), false},
        {std::string(RC::KEY_EQUIPMENT_PACKAGE_IOS), false},
        {std::string(RC::KEY_ARK_FORCE_CLOSE), false},
        {std::string(RC::KEY_IOS_COUPON_ENABLED), true},
        {std::string(RC::KEY_SEND_IAP_LOG_FOR_AIRBRIDGE), true},
        {std::string(RC::KEY_USER_RANK_DETAIL_POPUP), false},
        {std::string(RC::KEY_LIMITED_PACKAGE_ENABLED), true},
        {std::string(RC::KEY_IS_RELIC_GACHA_ENABLED), true},
        {std::string(RC::KEY_IS_MINION_SHOP_ENABLED), false},
        {std::string(RC::KEY_IS_RACE_TOWER_ENABLED), true},
        {std::string(RC::KEY_IS_VANGUARD_ENABLED), true},
    };
}

// Reads a service value as T, trying the exact type first. A whole number also reads as a double,
// and a boolean or whole number as text: 5 becomes 5.0 or "5", and true becomes "true". Nothing is
// converted to a boolean or a whole number, so the text "true" read as a boolean gives an empty
// result, just like a missing key.
template <typename T>
std::optional<T> As(const std::optional<RemoteConfigService::Value>& value) {
    if (!value) return std::nullopt;
    if (const T* v = std::get_if<T>(&*value)) return *v;
    if constexpr (std::is_same_v<T, double>)
        if (const int64_t* i = std::get_if<int64_t>(&*value)) return static_cast<double>(*i);
    if constexpr (std::is_same_v<T, std::string>) {
        if (const bool* b = std::get_if<bool>(&*value)) return std::string(*b ? "true" : "false");
        if (const int64_t* i = std::get_if<int64_t>(&*value)) return std::to_string(*i);
    }
    return std::nullopt;
}

}  // namespace

const std::string& RemoteConfigManager::BuiltInServerUrl() { return s_builtInUrl.Get(); }
void RemoteConfigManager::SetBuiltInServerUrl(std::string url) { s_builtInUrl = std::move(url); }

engine::Task<> RemoteConfigManager::InitializeAsync() {
    if (IsInitialized()) co_return;
    RemoteConfigService& service = RemoteConfigService::Instance();
    try {
        _isServiceInitialized = co_await service.CheckAndFixDependenciesAsync();
    } catch (...) {
        // A check that throws counts as an unavailable service, so start-up continues on the
        // defaults.
        _isServiceInitialized = false;
    }
    if (!_isServiceInitialized) {
        SetDefaultValues();
        co_await BaseManager::InitializeAsync();
        co_return;
    }
    try {
        // Registered before the fetch so that keys the server leaves out already have an answer
        // when the fields are loaded. If this step throws, the fetch is still tried.
        co_await service.SetDefaultsAsync(ServiceDefaults());
    } catch (...) {
    }
    // A successful fetch has already filled the fields, so the defaults are written only after a
    // failed one.
    if (!co_await FetchAndActivateAsync()) SetDefaultValues();
    co_await BaseManager::InitializeAsync();
    // Sent after the base initialisation has finished. The fallback defaults switch maintenance
    // off, so only a fetched configuration can raise this event.
    if (_isMaintenance)
        EventManager::DispatchText(GameEventType::SystemEvent, std::string(kMaintenanceDetectedMessage));
}

void RemoteConfigManager::Cleanup() {
    if (!IsInitialized()) return;
    // With these flags cleared the keyed getters return their callers' defaults again. The typed
    // fields keep their last values until the next initialisation writes them.
    _isServiceInitialized = false;
    _isRemoteConfigFetched = false;
    BaseManager::Cleanup();
}

engine::Task<bool> RemoteConfigManager::FetchAndActivateAsync() {
    if (!_isServiceInitialized) co_return false;
    RemoteConfigService& service = RemoteConfigService::Instance();
    try {
        // An unsuccessful fetch returns before anything is changed, so a failed repeat keeps the
        // earlier values and the fetched flag.
        if (!co_await service.FetchAsync()) co_return false;
        co_await service.ActivateAsync();
        // Must follow the activation, because it reads the service's current values. The fetched
        // flag is set last, so the getters do not consult the service before the fields are
        // loaded.
        LoadConfigValues();
        _isRemoteConfigFetched = true;
        co_return true;
    } catch (const std::exception& error) {
        engine::Log::Warn("remote configuration could not be fetched: {}", error.what());
        co_return false;
    }
}

void RemoteConfigManager::LoadConfigValues() {
    const RemoteConfigService& service = RemoteConfigService::Instance();
    // A missing or unconvertible value becomes empty text here and false in the flag reader below.
    // A flag sent as the number 1 therefore reads false, since only a real boolean counts.
    auto text = [&](std::string_view key) { return As<std::string>(service.Get(key)).value_or(""); };
    auto flag = [&](std::string_view key) { return As<bool>(service.Get(key)).value_or(false); };
    _devServerUrl = text(KEY_DEV_SERVER_URL);
    _liveServerUrl = text(KEY_LIVE_SERVER_URL);
    _isMaintenance = flag(KEY_IS_MAINTENANCE);
    _maintenanceMessage = text(KEY_MAINTENANCE_MESSAGE);
    _sendWeblog = flag(KEY_SEND_WEBLOG);
    _weblogUrl = text(KEY_WEBLOG_URL);
    _reviewPopup = flag(KEY_REVIEW_POPUP);
    _isSocialPurchaseLogEnabled = flag(KEY_SEND_IAP_LOG_FOR_META);
    _isAnalyticsPurchaseLogEnabled = flag(KEY_SEND_IAP_LOG_FOR_FIREBASE);
    _equipmentPackageIos = flag(KEY_EQUIPMENT_PACKAGE_IOS);
    _arkForceClose = flag(KEY_ARK_FORCE_CLOSE);
    _couponIosEnabled = flag(KEY_IOS_COUPON_ENABLED);
    _isAttributionPurchaseLogEnabled = flag(KEY_SEND_IAP_LOG_FOR_AIRBRIDGE);
    _userRankDetailPopupEnable = flag(KEY_USER_RANK_DETAIL_POPUP);
    _limitedPackageEnabled = flag(KEY_LIMITED_PACKAGE_ENABLED);
    _isHordeRankingAggregating = flag(KEY_IS_HORDE_RANKING_AGGREGATING);
    _isRaceTowerEnabled = flag(KEY_IS_RACE_TOWER_ENABLED);
    _isRelicGachaEnabled = flag(KEY_IS_RELIC_GACHA_ENABLED);
    _isMinionShopEnabled = flag(KEY_IS_MINION_SHOP_ENABLED);
    _isVanguardEnabled = flag(KEY_IS_VANGUARD_ENABLED);
}

void RemoteConfigManager::SetDefaultValues() {
    _devServerUrl = DEFAULT_DEV_SERVER_URL();
    _liveServerUrl = DEFAULT_LIVE_SERVER_URL();
    _isMaintenance = false;
    _maintenanceMessage = std::string(kMaintenanceFallbackKey);
    _reviewPopup = false;
    _equipmentPackageIos = false;
    _arkForceClose = false;
    _couponIosEnabled = true;
    _isAttributionPurchaseLogEnabled = true;
    _userRankDetailPopupEnable = false;
    _limitedPackageEnabled = true;
    _isHordeRankingAggregating = false;
    _isRaceTowerEnabled = true;
    _isRelicGachaEnabled = true;
    _isMinionShopEnabled = false;
    _isVanguardEnabled = true;
}

std::string RemoteConfigManager::GetServerUrl() const {
    // The choice is a compile-time constant; with isDev false this returns the live address.
    return PlatformUtil::isDev ? DevServerUrl() : LiveServerUrl();
}

std::string RemoteConfigManager::GetString(std::string_view key, std::string defaultValue) const {
    // Both flags are needed: a service that started but has fetched nothing still yields the
    // caller's default.
    if (!_isServiceInitialized || !_isRemoteConfigFetched) return defaultValue;
    return As<std::string>(RemoteConfigService::Instance().Get(key)).value_or(defaultValue);
}

bool RemoteConfigManager::GetBool(std::string_view key, bool defaultValue) const {
    if (!_isServiceInitialized || !_isRemoteConfigFetched) return defaultValue;
    // A value of another type counts as missing. If the key holds the text "true", the result is
    // defaultValue.
    return As<bool>(RemoteConfigService::Instance().Get(key)).value_or(defaultValue);
}

int64_t RemoteConfigManager::GetLong(std::string_view key, int64_t defaultValue) const {
    if (!_isServiceInitialized || !_isRemoteConfigFetched) return defaultValue;
    // A fractional value is not rounded: 2.5 is no whole number, so the caller gets defaultValue.
    return As<int64_t>(RemoteConfigService::Instance().Get(key)).value_or(defaultValue);
}

double RemoteConfigManager::GetDouble(std::string_view key, double defaultValue) const {
    if (!_isServiceInitialized || !_isRemoteConfigFetched) return defaultValue;
    // Whole numbers are accepted too, so a setting stored as 3 reads 3.0 and not the default.
    return As<double>(RemoteConfigService::Instance().Get(key)).value_or(defaultValue);
}

}  // namespace cb
