#include "engine/device/outside_record.h"

#include <fstream>

namespace engine {

std::optional<Device::CurrentFileOf> OutsideRecord::File() const { return Device::CurrentFile(file_); }

void OutsideRecord::Add(std::string line) {
    if (std::optional<Device::CurrentFileOf> file = File()) {
        std::ofstream out(file->path, std::ios::app);
        if (out) out << line << '\n';
    }
    if (lines_.size() >= kMaxLinesKept) lines_.erase(lines_.begin());
    lines_.push_back(std::move(line));
}

}  // namespace engine
