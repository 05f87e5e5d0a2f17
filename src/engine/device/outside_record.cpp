#include "engine/device/outside_record.h"

#include <filesystem>
#include <fstream>

#include "engine/device/device.h"

namespace engine {

void OutsideRecord::Add(std::string line) {
    if (Device* device = Device::Current()) {
        std::filesystem::path file = device->Folder().File("logs") / fileName_;
        std::ofstream out(file, std::ios::app);
        if (out) out << line << '\n';
    }
    if (lines_.size() >= kMaxLinesKept) lines_.erase(lines_.begin());
    lines_.push_back(std::move(line));
}

}  // namespace engine
