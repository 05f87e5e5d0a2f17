/*
 * Keeps channels, scheduled notifications and granted permissions in memory, and adds a line to
 * the record for sends, cancels and permission requests. A channel must be registered before Send
 * names it. A scheduled entry stays listed until CancelAllScheduled, since its fire time is only
 * stored and logged.
 */
#include "engine/device/local_notifications.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

bool DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) return false;
    // An id registered again replaces its channel in place, so each id has one entry.
    auto same = std::find_if(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channel.id; });
    if (same != channels_.end())
        *same = channel;
    else
        channels_.push_back(channel);
    return true;
}

int DesktopLocalNotifications::Send(const LocalNotification& notification, std::string_view channelId) {
    bool known = std::any_of(channels_.begin(), channels_.end(), [&](auto& c) { return c.id == channelId; });
    if (!known) throw std::runtime_error(fmt::format("no notification channel \"{}\"", channelId));
    // Taken after the channel check, so a refused send uses up no number. Cancelling does not
    // restart the count, so a number is not handed out twice.
    int id = nextId_++;
    pending_.push_back({id, std::string(channelId), notification});
    record_.Add(fmt::format("schedule {} {} at {}: {} / {}", id, channelId,
                            notification.fireTime.Format("yyyy-MM-dd HH:mm:ss").value_or("?"),
                            notification.title, notification.text));
    return id;
}

void DesktopLocalNotifications::CancelAllDisplayed() { record_.Add("cancel displayed"); }

void DesktopLocalNotifications::CancelAllScheduled() {
    pending_.clear();
    record_.Add("cancel scheduled");
}

bool DesktopLocalNotifications::HasPermission(std::string_view permission) const {
    return std::find(granted_.begin(), granted_.end(), permission) != granted_.end();
}

void DesktopLocalNotifications::RequestPermission(std::string_view permission) {
    // A desktop has no permission dialog for notifications: asking grants it.
    if (!HasPermission(permission)) granted_.emplace_back(permission);
    record_.Add(fmt::format("permission {}", permission));
}

}  // namespace engine
