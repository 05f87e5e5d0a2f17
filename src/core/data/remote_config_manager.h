// The game's remote configuration, read once at start-up: the server addresses, the maintenance
// switch and message, purchase-report switches and the switches that close single features. Every
// value has a fallback, so the game always starts with a complete configuration.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/managers/base_manager.h"

namespace cb {

// Keeps a typed member for each setting that has a getter of its own, so reading a switch is a
// plain member read and not a key lookup. The member initialisers are the values seen before a
// load. The two server addresses differ: they may be empty, and their getters then put the
// built-in address in their place.
class RemoteConfigManager : public BaseManager {
public:
    // RemoteConfigService compares keys exactly, case included, so these strings must match the
    // names in the configuration document. A misspelt key raises no error there: the lookup just
    // finds no value.
    static constexpr std::string_view KEY_DEV_SERVER_URL = "dev_server_url";
    static constexpr std::string_view KEY_LIVE_SERVER_URL = "live_server_url";
    static constexpr std::string_view KEY_IS_MAINTENANCE = "is_maintenance";
    static constexpr std::string_view KEY_MAINTENANCE_MESSAGE = "maintenance_message";
    static constexpr std::string_view KEY_SEND_WEBLOG = "send_weblog";
    static constexpr std::string_view KEY_WEBLOG_URL = "weblog_url";
    static constexpr std::string_view KEY_REVIEW_POPUP = "review_popup";
    static constexpr std::string_view KEY_SEND_IAP_LOG_FOR_META = "send_iap_log_for_meta";
    static constexpr std::string_view KEY_SEND_IAP_LOG_FOR_FIREBASE = "send_iap_log_for_firebase";
    static constexpr std::string_view KEY_EQUIPMENT_PACKAGE_IOS = "equipmentpackage_ios";
    static constexpr std::string_view KEY_ARK_FORCE_CLOSE = "ark_force_close";
    static constexpr std::string_view KEY_IOS_COUPON_ENABLED = "ios_coupon_enabled";
    static constexpr std::string_view KEY_SEND_IAP_LOG_FOR_AIRBRIDGE = "send_iap_log_for_airbridge";
    // The string is worded differently from the constant and the getter; search for the string
    // when looking for the setting in a configuration file.
    static constexpr std::string_view KEY_USER_RANK_DETAIL_POPUP =
        "is_ranking_user_detail_popup_enabled_vexil";
    static constexpr std::string_view KEY_LIMITED_PACKAGE_ENABLED = "limited_package_enabled";
    static constexpr std::string_view KEY_IS_HORDE_RANKING_AGGREGATING = "is_horde_ranking_aggregating";
    static constexpr std::string_view KEY_IS_RACE_TOWER_ENABLED = "is_race_tower_enabled";
    static constexpr std::string_view KEY_IS_RELIC_GACHA_ENABLED = "is_relic_gacha_enabled";
    static constexpr std::string_view KEY_IS_MINION_SHOP_ENABLED = "is_minion_shop_enabled";
    static constexpr std::string_view KEY_IS_VANGUARD_ENABLED = "is_vanguard_enabled";
    // Same text as KEY_MAINTENANCE_MESSAGE but another role: this one is the starting value of the
    // message itself, not a name to look up.
    static constexpr std::string_view kMaintenanceFallbackKey = "maintenance_message";
    static constexpr std::string_view kMaintenanceDetectedMessage = "MaintenanceModeDetected";

    // The server address built into the game (a setting of the launch; ends in "/v1").
    static const std::string& BuiltInServerUrl();
    // The defaults of both address keys are the one built-in address.
    static const std::string& DEFAULT_DEV_SERVER_URL() { return BuiltInServerUrl(); }
    static const std::string& DEFAULT_LIVE_SERVER_URL() { return BuiltInServerUrl(); }
    // Static, so it can be called before a manager exists.
    static void SetBuiltInServerUrl(std::string url);

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // Returns a copy, while DevServerUrl and LiveServerUrl return references.
    std::string GetServerUrl() const;
    bool Initalized() const { return _isServiceInitialized; }
    bool IsRemoteConfigFetched() const { return _isRemoteConfigFetched; }

    // An empty address counts as "not set". The default function must go on returning a reference:
    // if it returned a string by value, the conditional would make a temporary and the reference
    // returned here would dangle.
    const std::string& DevServerUrl() const {
        return _devServerUrl.empty() ? DEFAULT_DEV_SERVER_URL() : _devServerUrl;
    }
    // Same rule as DevServerUrl. With both members empty, the two getters return the same built-in
    // address.
    const std::string& LiveServerUrl() const {
        return _liveServerUrl.empty() ? DEFAULT_LIVE_SERVER_URL() : _liveServerUrl;
    }
    bool IsMaintenance() const { return _isMaintenance; }
    const std::string& MaintenanceMessage() const { return _maintenanceMessage; }
    bool SendWeblog() const { return _sendWeblog; }
    // Has no built-in replacement, unlike the server addresses, so a caller must be ready for an
    // empty string.
    const std::string& WeblogUrl() const { return _weblogUrl; }
    bool ReviewPopup() const { return _reviewPopup; }
    bool IsSocialPurchaseLogEnabled() const { return _isSocialPurchaseLogEnabled; }
    bool IsAnalyticsPurchaseLogEnabled() const { return _isAnalyticsPurchaseLogEnabled; }
    bool EquipmentPackageIos() const { return _equipmentPackageIos; }
    bool ArkForceClose() const { return _arkForceClose; }
    bool CouponIosEnabled() const { return _couponIosEnabled; }
    bool IsAttributionPurchaseLogEnabled() const { return _isAttributionPurchaseLogEnabled; }
    bool UserRankDetailPopupEnable() const { return _userRankDetailPopupEnable; }
    bool LimitedPackageEnabled() const { return _limitedPackageEnabled; }
    bool IsHordeRankingAggregating() const { return _isHordeRankingAggregating; }
    bool IsRaceTowerEnabled() const { return _isRaceTowerEnabled; }
    bool IsRelicGachaEnabled() const { return _isRelicGachaEnabled; }
    bool IsMinionShopEnabled() const { return _isMinionShopEnabled; }
    bool IsVanguardEnabled() const { return _isVanguardEnabled; }

    // Any key's current value, or the default when nothing has been fetched or it does not read.
    std::string GetString(std::string_view key, std::string defaultValue) const;
    // The fallback is the caller's argument, not the initialiser of the matching member, so a
    // lookup by key and the typed getter can disagree when no value was read.
    bool GetBool(std::string_view key, bool defaultValue) const;
    int64_t GetLong(std::string_view key, int64_t defaultValue) const;
    double GetDouble(std::string_view key, double defaultValue) const;

private:
    engine::Task<bool> FetchAndActivateAsync();
    void LoadConfigValues();
    void SetDefaultValues();

    // Separate from _isRemoteConfigFetched, so that a started service and a successful fetch can
    // be told apart.
    bool _isServiceInitialized = false;
    bool _isRemoteConfigFetched = false;
    // Empty stands for "use the built-in address"; the getters do the replacing, not this member.
    std::string _devServerUrl;
    std::string _liveServerUrl;
    bool _isMaintenance = false;
    // Starts as the literal "maintenance_message", so the message is not empty even before a load.
    std::string _maintenanceMessage = std::string(kMaintenanceFallbackKey);
    bool _sendWeblog = false;
    std::string _weblogUrl;
    bool _reviewPopup = false;
    bool _isSocialPurchaseLogEnabled = false;
    bool _isAnalyticsPurchaseLogEnabled = false;
    bool _equipmentPackageIos = false;
    bool _arkForceClose = false;
    // Starts on. For a switch that starts true, a missing configuration leaves the feature open,
    // and an explicit false is needed to close it.
    bool _couponIosEnabled = true;
    bool _isAttributionPurchaseLogEnabled = true;
    bool _userRankDetailPopupEnable = false;
    bool _limitedPackageEnabled = true;
    bool _isHordeRankingAggregating = false;
    bool _isRaceTowerEnabled = true;
    bool _isRelicGachaEnabled = true;
    // Starts off, unlike the neighbouring race tower, relic gacha and vanguard switches.
    bool _isMinionShopEnabled = false;
    bool _isVanguardEnabled = true;
};

}  // namespace cb
