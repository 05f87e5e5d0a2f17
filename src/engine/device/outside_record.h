// What the desktop forms of the outside services keep: the lines they were handed, in memory for
// tests and scenarios, and appended to a file in the data folder so that a player (or a developer)
// can read what would have left the machine. Nothing is sent anywhere.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/device.h"

namespace engine {

// For one thread at a time: its owner takes turns.
class OutsideRecord {
public:
    static constexpr size_t kMaxLinesKept = 2000;

    // `fileName` sits in the data folder's "logs" folder, e.g. "analytics.log".
    explicit OutsideRecord(std::string_view fileName) : file_(std::string(kFolder) + std::string(fileName)) {}
    ~OutsideRecord();
    OutsideRecord(const OutsideRecord&) = delete;
    OutsideRecord& operator=(const OutsideRecord&) = delete;

    // The line is in the file as this returns, after the lines before it.
    void Add(std::string line);
    // Where the lines are appended: in the open device's data folder, none while no device is open.
    std::optional<Device::CurrentFileOf> File() const;
    // The last lines taken, at most kMaxLinesKept, the oldest first.
    std::vector<std::string> Lines() const;
    void Clear();

private:
    static constexpr std::string_view kFolder = "logs/";

    // The open device's file, opened for a device opened since the last line: false while no
    // device is open or the file cannot be opened.
    bool FollowDevice();

    // In the data folder.
    std::string file_;
    // The last lines taken, in a ring once full: the oldest is at `oldest_`, where the next line
    // goes. Moving every line up for each one, when full, took a few microseconds a line.
    std::vector<std::string> lines_;
    std::size_t oldest_ = 0;
    // The file kept open for the device it was opened in, by its opening; none before.
    int open_ = -1;
    std::uint64_t openFor_ = 0;
};

}  // namespace engine
