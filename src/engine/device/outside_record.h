// What the desktop forms of the outside services keep: the lines they were handed, in memory for
// tests and scenarios, and appended to a file in the data folder so that a player (or a developer)
// can read what would have left the machine. Nothing is sent anywhere.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/device.h"

namespace engine {

class OutsideRecord {
public:
    // `fileName` sits in the data folder's "logs" folder, e.g. "analytics.log".
    explicit OutsideRecord(std::string_view fileName) : file_(std::string(kFolder) + std::string(fileName)) {}

    void Add(std::string line);
    // Where the lines are appended: in the open device's data folder, none while no device is open.
    std::optional<Device::CurrentFileOf> File() const;
    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    static constexpr size_t kMaxLinesKept = 2000;
    static constexpr std::string_view kFolder = "logs/";

    // In the data folder.
    std::string file_;
    std::vector<std::string> lines_;
};

}  // namespace engine
