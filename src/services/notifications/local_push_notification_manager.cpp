/*
 * Plans the device notifications for the time the player is away, and clears them on return.
 * Losing focus leads to ScheduleDynamicNotificationsOnAppExit, which removes what was planned
 * before and works out new fire times for full stamina, a full patrol and a comeback reminder;
 * gaining focus cancels them. The requests end in SendOn, which registers the channel and hands
 * the notification to the device. The seconds that one stamina takes to recover are read from a
 * table once and kept, with a default until then.
 */
#include "services/notifications/local_push_notification_manager.h"

#include "core/assets/game_assets.h"
#include "core/features/patrol_fill.h"
#include "core/text/localization_manager.h"
#include "core/time/server_time_manager.h"
#include "engine/assets/assets.h"
#include "engine/device/device.h"
#include "engine/device/outside_world.h"
#include "engine/log/log.h"
#include "engine/records/record_json.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"
#include "player/currency/currency_manager.h"
#include "player/currency/currency_type.h"
#include "player/save/save_data_manager.h"
#include "player/tables/currency_tables.h"

namespace cb {

namespace {

const ManagerRegistration<LocalPushNotificationManager> kRow("LocalPushNotificationManager");

constexpr const char* kStaminaSettingsPath = "tables/player/StaminaSettingData";
constexpr const char* kSmallIcon = "icon_0";
constexpr const char* kLargeIcon = "icon_1";
constexpr double kSecondsPerHour = 3600;

const engine::NotificationChannel kDynamic{LocalPushNotificationManager::kDynamicChannel, "Kestrel 동적 알림",
                                           "Kestrel 게임 상황별 알림"};
const engine::NotificationChannel kDefault{LocalPushNotificationManager::kDefaultChannel, "Kestrel 알림",
                                           "Kestrel 게임 알림"};

// Every call into the device's notifications is guarded: none of them may disturb the game.
template <class Fn>
bool Guarded(const char* what, Fn&& fn) {
    // The result says only whether the call ran to its end without a standard exception; a failure
    // is logged and goes no further.
    try {
        fn();
        return true;
    } catch (const std::exception& error) {
        engine::Log::Debug("notifications: {} failed: {}", what, error.what());
        return false;
    }
}

// The channel is registered before each send, and a refusal or an exception there leaves
// registered false, so nothing is sent on a channel the device does not have. True means that Send
// did not throw, not that the notification was shown.
bool SendOn(const engine::NotificationChannel& channel, const std::string& title, const std::string& text,
            engine::DateTime fireTime) {
    engine::LocalNotifications& service = engine::OutsideWorld::Notifications();
    bool registered = false;
    Guarded("channel", [&] { registered = service.RegisterChannel(channel); });
    if (!registered) return false;
    return Guarded("send",
                   [&] { service.Send({title, text, kSmallIcon, kLargeIcon, fireTime}, channel.id); });
}

}  // namespace

// The first row with the ID wins if there are duplicates. The row is returned as a copy, so
// changing it leaves the table as it was.
std::optional<PushNotificationDataData> PushNotificationDataSO::GetData(const std::string& pushNoteID) const {
    for (const PushNotificationDataData& row : dataList)
        if (row.pushNoteID == pushNoteID) return row;
    return std::nullopt;
}

std::vector<PushNotificationDataData> PushNotificationDataSO::GetActiveData() const {
    std::vector<PushNotificationDataData> active;
    for (const PushNotificationDataData& row : dataList)
        if (row.isActive) active.push_back(row);
    return active;
}

engine::DateTime LocalPushNotificationManager::UtcNow() { return engine::DateTime::SystemUtcNow(); }

engine::Task<> LocalPushNotificationManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    // Not awaited: the settings have a default, so start-up need not depend on them.
    CacheStaminaSettingsAsync().Forget();
    if (!GetManager<SaveDataManager>()) co_return;
    // The save service loads in an earlier group; this waits for it however long it takes.
    while (!IsSaveDataLoaded()) co_await engine::RealDelayMs(kLoadedPollMs, DestroyToken());
    CancelAllNotifications();
}

bool LocalPushNotificationManager::IsSaveDataLoaded() const {
    auto save = GetManager<SaveDataManager>();
    return save && save->IsDataLoaded;
}

void LocalPushNotificationManager::Start() { ManualInitializePushNotifications(); }

// Does nothing while the save is still loading; InitializeAsync does the same clearing once its
// wait is over. Clearing twice does no harm.
void LocalPushNotificationManager::ManualInitializePushNotifications() {
    if (IsSaveDataLoaded()) CancelAllNotifications();
}

engine::Task<> LocalPushNotificationManager::DelayedInitialization() {
    co_await engine::RealDelayMs(kDelayedStartMs, DestroyToken());
    if (IsSaveDataLoaded()) CancelAllNotifications();
}

engine::Task<> LocalPushNotificationManager::CacheStaminaSettingsAsync() {
    if (_isStaminaRecoveryTimeCached) co_return;
    // Set before the table is read, so a missing file, an unreadable one or one without the row
    // leaves a usable value.
    _cachedRecoveryTimePerStaminaSeconds = DefaultRecoveryTimePerStaminaSeconds;
    try {
        if (engine::Assets* assets = GameAssets()) {
            if (auto text = assets->TryLoad<engine::TextAsset>(kStaminaSettingsPath)) {
                auto raws = engine::ReadJsonText<std::vector<StaminaSettingDataJsonData>>(text->text);
                for (const StaminaSettingDataSO& row : StaminaSettingDataSOParser::FromJsonList(raws)) {
                    if (row.settingID != EStaminaSettingID::RECOVERY_TIME) continue;
                    // A value below 1 would make stamina look full at once, so the default stays.
                    // The search ends at the first recovery row even if its value was refused.
                    if (row.value >= 1) _cachedRecoveryTimePerStaminaSeconds = row.value;
                    break;
                }
            }
        }
    } catch (const std::exception& error) {
        engine::Log::Debug("notifications: stamina settings unreadable: {}", error.what());
    }
    // Marked as cached after a failure too, so the table is not tried again and the default holds
    // for the rest of the run.
    _isStaminaRecoveryTimeCached = true;
}

bool LocalPushNotificationManager::IsServerClockSynced() const {
    auto clock = GetManager<ServerTimeManager>();
    return clock && clock->IsServerTimeSynced();
}

void LocalPushNotificationManager::OnApplicationFocus(bool focused) {
    if (focused)
        CancelDynamicNotifications();
    else
        ScheduleDynamicNotificationsOnAppExit();
}

void LocalPushNotificationManager::ScheduleDynamicNotificationsOnAppExit() {
    // This check comes before the cancelling: without a synced clock, nothing is removed and
    // nothing is added.
    if (!IsServerClockSynced()) return;
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    // Notifications count as enabled when there is no settings store or the key was never written.
    int enabled = settings ? settings->GetInt(kEnabledKey, 1) : 1;
    // Cancelling before the switch is looked at clears older plans for a player who has turned
    // notifications off, and keeps repeated focus losses from piling up copies.
    CancelDynamicNotifications();
    if (enabled != 1) return;
    ScheduleStaminaFullNotification();
    SchedulePatrolFullNotification();
    ScheduleComebackNotification();
}

void LocalPushNotificationManager::ScheduleStaminaFullNotification() {
    auto wallet = GetManager<CurrencyManager>();
    if (!wallet) return;
    int current = wallet->GetCurrency(ECurrencyType::Stamina);
    int maximum = wallet->MaxStamina();
    // Stamina at or above the maximum has nothing left to recover, so no notification is planned.
    if (current >= maximum) return;
    int perStamina = DefaultRecoveryTimePerStaminaSeconds;
    if (_isStaminaRecoveryTimeCached)
        perStamina = _cachedRecoveryTimePerStaminaSeconds;
    else
        CacheStaminaSettingsAsync().Forget();
    // Widened before multiplying, so a large gap cannot overflow an int. With 300 s for each
    // stamina and 20 of 30 held, it fires after 10 * 300 = 3000 s, or 50 minutes.
    int64_t seconds = int64_t(perStamina) * (maximum - current);
    ScheduleSpecificNotification("STAMINA_FULL_DYNAMIC",
                                 LocalizationManager::GetLocalizedText("push_stamina_full_title"),
                                 LocalizationManager::GetLocalizedText("push_stamina_full_description"),
                                 UtcNow() + engine::TimeSpan::FromSeconds(double(seconds)));
}

void LocalPushNotificationManager::SchedulePatrolFullNotification() {
    const PatrolFill* patrol = GetManagerAs<PatrolFill>();
    if (!patrol) return;
    double accumulated = patrol->GetAccumulatedTime().TotalHours();
    double maximum = patrol->MaxAccumulationHours();
    if (accumulated >= maximum) return;
    // The remaining hours become seconds: 9.5 of 12 hours leave 2.5 * 3600 = 9000 s.
    int64_t seconds = engine::SaturatingCast<int64_t>((maximum - accumulated) * kSecondsPerHour);
    ScheduleSpecificNotification("PATROL_FULL_DYNAMIC",
                                 LocalizationManager::GetLocalizedText("push_patrol_title"),
                                 LocalizationManager::GetLocalizedText("push_patrol_des"),
                                 UtcNow() + engine::TimeSpan::FromSeconds(double(seconds)));
}

// Needs no game state. The 24 hours start again at each focus loss, and a return cancels the
// reminder, so it fires only after a full day away.
void LocalPushNotificationManager::ScheduleComebackNotification() {
    ScheduleSpecificNotification("COMEBACK_24H_DYNAMIC",
                                 LocalizationManager::GetLocalizedText("push_comeback_title"),
                                 LocalizationManager::GetLocalizedText("push_comeback_description"),
                                 UtcNow() + engine::TimeSpan::FromHours(24));
}

// The ID is not passed on, so a second call adds a notification and does not replace the first.
// Avoiding duplicates rests on the cancelling done before scheduling.
void LocalPushNotificationManager::ScheduleSpecificNotification(const std::string&, const std::string& title,
                                                                const std::string& description,
                                                                engine::DateTime targetTime) {
    SendOn(kDynamic, title, description, targetTime);
}

void LocalPushNotificationManager::ScheduleNotification(const std::string&, const std::string& title,
                                                        const std::string& description, int pushTime,
                                                        bool isFixedTime) {
    engine::DateTime now = UtcNow();
    // pushTime has two meanings. At 15:30 UTC, a pushTime of 9 fires at 09:00 UTC tomorrow if
    // fixed, or nine hours later, at 00:30, if not. The fixed form always means tomorrow, even
    // when that hour is still ahead today.
    engine::DateTime fire =
        isFixedTime ? now.Date() + engine::TimeSpan::FromDays(1) + engine::TimeSpan::FromHours(pushTime)
                    : now + engine::TimeSpan::FromHours(pushTime);
    SendOn(kDefault, title, description, fire);
}

// Clears everything shown or pending, on both channels, so what ScheduleNotification planned goes
// too. The two calls are guarded apart so that a failure of the first does not skip the second.
void LocalPushNotificationManager::CancelDynamicNotifications() {
    Guarded("cancel displayed", [] { engine::OutsideWorld::Notifications().CancelAllDisplayed(); });
    Guarded("cancel pending", [] { engine::OutsideWorld::Notifications().CancelAllScheduled(); });
}

void LocalPushNotificationManager::CancelAllNotifications() { CancelDynamicNotifications(); }

void LocalPushNotificationManager::RequestNotificationPermission() {
    engine::LocalNotifications& service = engine::OutsideWorld::Notifications();
    // Asks only when the permission is not already held, so calling this again after it was
    // granted does not prompt the player.
    if (!service.HasPermission(kPermission))
        Guarded("permission", [&] { service.RequestPermission(kPermission); });
}

}  // namespace cb
