// Brings the player back: when the game loses focus it schedules up to three notifications from
// the current state (stamina full, patrol storage full, a reminder a day later), and when focus
// returns it removes them, so a notification only fires while the player is away. The settings
// screen can switch them off ("NotificationEnabled").
#pragma once
#include <string>

#include "core/managers/base_manager.h"
#include "engine/values/date_time.h"
#include "services/notifications/push_notification_data.h"

namespace cb {

class LocalPushNotificationManager : public BaseManager {
public:
    static constexpr int DefaultRecoveryTimePerStaminaSeconds = 300;
    static constexpr const char* kEnabledKey = "NotificationEnabled";
    static constexpr const char* kDynamicChannel = "kestrel_dynamic_channel";
    static constexpr const char* kDefaultChannel = "kestrel_default_channel";
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
    static constexpr int kLoadedPollMs = 100;
    static constexpr int kDelayedStartMs = 2000;

    engine::Task<> InitializeAsync() override;

    void ScheduleDynamicNotificationsOnAppExit();
    void CancelDynamicNotifications();
    void CancelAllNotifications();
    void ScheduleStaminaFullNotification();
    void SchedulePatrolFullNotification();
    void ScheduleComebackNotification();
    void ScheduleSpecificNotification(const std::string& id, const std::string& title,
                                      const std::string& description, engine::DateTime targetTime);
    void ScheduleNotification(const std::string& id, const std::string& title, const std::string& description,
                              int pushTime, bool isFixedTime);
    engine::Task<> CacheStaminaSettingsAsync();
    void ManualInitializePushNotifications();
    void InitializePushNotifications() { CancelAllNotifications(); }
    engine::Task<> DelayedInitialization();
    void RequestNotificationPermission();

    // The device's clock, which tests move.
    static engine::DateTime UtcNow();

    PushNotificationDataSO pushNotificationData;
    int _cachedRecoveryTimePerStaminaSeconds = DefaultRecoveryTimePerStaminaSeconds;
    bool _isStaminaRecoveryTimeCached = false;

protected:
    // Whether the server clock has synchronised: nothing is scheduled or removed before.
    virtual bool IsServerClockSynced() const;

private:
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    bool IsSaveDataLoaded() const;
};

}  // namespace cb
