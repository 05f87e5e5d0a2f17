#include "engine/device/crash_reporter.h"

#include <fmt/format.h>

#include "engine/device/device.h"
#include "engine/log/fatal_signal.h"

namespace engine {

void DesktopCrashReporter::SetCustomKey(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    keys_[std::string(key)] = value;
    FollowRecordFile();
    if (catchingFatalSignals_) ReadyFatalHead();
}

void DesktopCrashReporter::Log(std::string_view line) {
    std::lock_guard lock(mutex_);
    FollowRecordFile();
    record_.Add(fmt::format("log {}", line));
}

void DesktopCrashReporter::RecordException(std::string_view message, std::string_view stackTrace) {
    std::lock_guard lock(mutex_);
    FollowRecordFile();
    record_.Add(fmt::format("non-fatal{}\n{}\n{}", KeysText(), message, stackTrace));
}

void DesktopCrashReporter::SetUserId(std::string_view userId) {
    std::lock_guard lock(mutex_);
    FollowRecordFile();
    record_.Add(fmt::format("user {}", userId));
}

void DesktopCrashReporter::CatchFatalSignals() {
    std::lock_guard lock(mutex_);
    // A build without the report (the sanitizers') has neither a file nor a first line to ready.
    catchingFatalSignals_ = FatalSignalReport::kBuilt;
    if (!catchingFatalSignals_) return;
    ReadyFatalHead();
    FollowRecordFile();
}

std::string DesktopCrashReporter::KeysText() const {
    std::string keys;
    for (const auto& [key, value] : keys_) keys += fmt::format(" {}={}", key, value);
    return keys;
}

// Looked for as each report is written, since a launch opens its device after the reports were
// first asked for, and the driver opens one for each game it plays, often in a folder made anew.
// The file is opened again only for a device opened since: a device's folder stays its own while
// it is open, and a logged error alone sets four keys and writes a line.
void DesktopCrashReporter::FollowRecordFile() {
    if (!catchingFatalSignals_) return;
    const std::uint64_t opening = Device::CurrentOpening();
    if (opening == 0 || opening == followedDevice_) return;
    std::optional<Device::CurrentFileOf> file = record_.File();
    if (file && FatalSignalReport::WriteTo(file->path)) followedDevice_ = file->opening;
}

// Shaped as a non-fatal exception's first line, so that a reader of the file finds both alike.
void DesktopCrashReporter::ReadyFatalHead() const { FatalSignalReport::SetHead("fatal" + KeysText()); }

std::map<std::string, std::string, std::less<>> DesktopCrashReporter::Keys() const {
    std::lock_guard lock(mutex_);
    return keys_;
}

std::vector<std::string> DesktopCrashReporter::Lines() const {
    std::lock_guard lock(mutex_);
    return record_.Lines();
}

}  // namespace engine
