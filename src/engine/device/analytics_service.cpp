/*
 * Flattens an event and its parameters, in the order given, into one line for the record.
 */
#include "engine/device/analytics_service.h"

#include <fmt/format.h>

namespace engine {

void DesktopAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    std::string line(name);
    for (const auto& [key, value] : parameters) {
        // Text is quoted and numbers are not: mode="hard", but ratio=2.5.
        if (const auto* text = std::get_if<std::string>(&value))
            line += fmt::format(" {}=\"{}\"", key, *text);
        else
            line += fmt::format(" {}={}", key, std::get<double>(value));
    }
    record_.Add(std::move(line));
}

}  // namespace engine
