#include "engine/device/outside_record.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/device/atomic_file.h"

namespace engine {

OutsideRecord::~OutsideRecord() {
    if (open_ >= 0) close(open_);
}

std::optional<Device::CurrentFileOf> OutsideRecord::File() const { return Device::CurrentFile(file_); }

void OutsideRecord::Add(std::string line) {
    if (FollowDevice()) {
        // The line and its end in one write, which the system appends whole.
        line.push_back('\n');
        WriteAll(open_, line);
        line.pop_back();
    }
    if (lines_.size() < kMaxLinesKept) {
        lines_.push_back(std::move(line));
        return;
    }
    lines_[oldest_] = std::move(line);
    oldest_ = (oldest_ + 1) % lines_.size();
}

std::vector<std::string> OutsideRecord::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(lines_.size());
    lines.insert(lines.end(), lines_.begin() + static_cast<std::ptrdiff_t>(oldest_), lines_.end());
    lines.insert(lines.end(), lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(oldest_));
    return lines;
}

void OutsideRecord::Clear() {
    lines_.clear();
    oldest_ = 0;
}

// Kept open while its device is: a device's folder is its own while it is open. Opened for each
// line, the file took most of a logged error's time.
bool OutsideRecord::FollowDevice() {
    const std::uint64_t opening = Device::CurrentOpening();
    if (opening == openFor_ && open_ >= 0) return true;
    if (open_ >= 0) close(open_);
    open_ = -1;
    std::optional<Device::CurrentFileOf> file = File();
    if (!file) return false;
    // As a stream opened for appending makes it.
    open_ = open(file->path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    openFor_ = file->opening;
    return open_ >= 0;
}

}  // namespace engine
