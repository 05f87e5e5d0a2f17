// The device's local notifications: channels, notifications scheduled for a UTC time, cancelling,
// and the permission to post. The desktop form keeps the schedule in memory and records every
// call in logs/notifications.log; nothing pops up.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/outside_record.h"
#include "engine/values/date_time.h"

namespace engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // default level
    bool badge = false;
    bool lights = false;
    bool vibration = false;
    bool lockScreenPrivate = true;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    DateTime fireTime;  // UTC
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    // False when the channel cannot be registered.
    virtual bool RegisterChannel(const NotificationChannel& channel) = 0;
    // The service's number of the notification; throws when it cannot be sent.
    virtual int Send(const LocalNotification& notification, std::string_view channelId) = 0;
    virtual void CancelAllDisplayed() = 0;
    virtual void CancelAllScheduled() = 0;
    virtual bool HasPermission(std::string_view permission) const = 0;
    virtual void RequestPermission(std::string_view permission) = 0;
};

class DesktopLocalNotifications : public LocalNotifications {
public:
    struct Scheduled {
        int id;
        std::string channel;
        LocalNotification notification;
    };

    bool RegisterChannel(const NotificationChannel& channel) override;
    int Send(const LocalNotification& notification, std::string_view channelId) override;
    void CancelAllDisplayed() override;
    void CancelAllScheduled() override;
    bool HasPermission(std::string_view permission) const override;
    void RequestPermission(std::string_view permission) override;

    const std::vector<Scheduled>& Pending() const { return pending_; }
    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    const OutsideRecord& Record() const { return record_; }

private:
    std::vector<NotificationChannel> channels_;
    std::vector<Scheduled> pending_;
    std::vector<std::string> granted_;
    int nextId_ = 1;
    OutsideRecord record_{"notifications.log"};
};

}  // namespace engine
