// The crash-reporting service: custom keys, log lines and non-fatal exceptions with their stack
// traces, and a fatal signal's report where the build makes one (FatalSignalReport). The desktop
// form writes them to logs/crash_reports.log. Safe to call from any thread.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/device/outside_record.h"

namespace engine {

class CrashReporter {
public:
    virtual ~CrashReporter() = default;
    virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
    virtual void Log(std::string_view line) = 0;
    virtual void RecordException(std::string_view message, std::string_view stackTrace) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    // From now on a fatal signal is reported too, with the custom keys of its moment.
    virtual void CatchFatalSignals() {}
};

class DesktopCrashReporter : public CrashReporter {
public:
    void SetCustomKey(std::string_view key, std::string_view value) override;
    void Log(std::string_view line) override;
    void RecordException(std::string_view message, std::string_view stackTrace) override;
    void SetUserId(std::string_view userId) override;
    // The report goes to the record's file, and follows it to the next device's data folder.
    void CatchFatalSignals() override;

    // Copies, taken under the lock.
    std::map<std::string, std::string, std::less<>> Keys() const;
    std::vector<std::string> Lines() const;

private:
    std::string KeysText() const;
    // While fatal signals are caught: their report's file, the record's own, and its first line,
    // the keys of the moment.
    void FollowRecordFile();
    void ReadyFatalHead() const;

    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> keys_;
    OutsideRecord record_{"crash_reports.log"};
    bool catchingFatalSignals_ = false;
    // The device whose record file the fatal signal's report was last given, by its opening; none
    // before.
    std::uint64_t followedDevice_ = 0;
};

}  // namespace engine
