// How the server clock asks the game server for the time, and asks the player when it cannot.
// Kept apart so that the clock's rules read on their own and tests can stand in for the server.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/tasks/task.h"
#include "engine/values/date_time.h"

namespace cb {

class ServerTimeRequest {
public:
    static bool HasServer();
    // A server client exists and the device reports a network.
    static bool CanRequest();
    // The server's UTC time from one time request: the ISO text when it reads, else the Unix
    // seconds when above 0, else nothing (an unreadable text never passes for the device's time).
    static engine::Task<std::optional<engine::DateTime>> FetchAsync();
    static std::optional<engine::DateTime> TimeOfReply(bool hasError, const std::string& utcTimeString,
                                                       int64_t utcTime);
    // After a failed cycle: the network popup when offline, the time-out popup when online. True
    // means try again.
    static engine::Task<bool> AskToRetryAsync();
    static void ShowWaitingOverlay(bool show, const std::string& text);

    // Tests answer in place of the server and the player.
    struct Stand {
        std::function<std::optional<engine::DateTime>()> fetch;
        std::function<bool()> askToRetry;
    };
    static void StandInForTesting(std::optional<Stand> stand);
};

}  // namespace cb
