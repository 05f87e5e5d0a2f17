#include "engine/device/crash_reporter.h"

#include <fmt/format.h>

namespace engine {

void DesktopCrashReporter::SetCustomKey(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    keys_[std::string(key)] = value;
}

void DesktopCrashReporter::Log(std::string_view line) {
    std::lock_guard lock(mutex_);
    record_.Add(fmt::format("log {}", line));
}

void DesktopCrashReporter::RecordException(std::string_view message, std::string_view stackTrace) {
    std::lock_guard lock(mutex_);
    std::string keys;
    for (const auto& [key, value] : keys_) keys += fmt::format(" {}={}", key, value);
    record_.Add(fmt::format("non-fatal{}\n{}\n{}", keys, message, stackTrace));
}

void DesktopCrashReporter::SetUserId(std::string_view userId) {
    std::lock_guard lock(mutex_);
    record_.Add(fmt::format("user {}", userId));
}

std::map<std::string, std::string, std::less<>> DesktopCrashReporter::Keys() const {
    std::lock_guard lock(mutex_);
    return keys_;
}

std::vector<std::string> DesktopCrashReporter::Lines() const {
    std::lock_guard lock(mutex_);
    return record_.Lines();
}

}  // namespace engine
